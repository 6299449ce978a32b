/*
 * Maps keys to reference-counted objects in two separate maps, so the text "1" and the number 1
 * are different entries. Setting and removing both go through put, which keeps one reference per
 * stored entry. A lookup returns the bare pointer without retaining it, or null when the key is
 * absent.
 */
#include "engine/base/Dictionary.h"

namespace engine {

Dictionary* Dictionary::create() {
    auto* dictionary = new Dictionary();
    return finishCreate(dictionary, true);
}

Dictionary::~Dictionary() {
    removeAllObjects();
}

// A null object erases the entry, so removal is just a put of null.
template <class Map, class Key>
void Dictionary::put(Map& map, const Key& key, Ref* object) {
    auto it = map.find(key);
    if (it != map.end() && it->second == object) return;
    // The new object is retained first and the old one released last, when the map is already up
    // to date, since that release may run a destructor that uses this dictionary.
    if (object) object->retain();
    Ref* old = nullptr;
    if (it != map.end()) {
        old = it->second;
        if (object) {
            it->second = object;
        } else {
            map.erase(it);
        }
    } else if (object) {
        map.emplace(key, object);
    }
    if (old) old->release();
}

void Dictionary::setObject(Ref* object, const std::string& key) {
    put(mByText, key, object);
}

void Dictionary::setObject(Ref* object, std::intptr_t key) {
    put(mByNumber, key, object);
}

Ref* Dictionary::objectForKey(const std::string& key) const {
    auto it = mByText.find(key);
    return it == mByText.end() ? nullptr : it->second;
}

Ref* Dictionary::objectForKey(std::intptr_t key) const {
    auto it = mByNumber.find(key);
    return it == mByNumber.end() ? nullptr : it->second;
}

void Dictionary::removeObjectForKey(const std::string& key) {
    put(mByText, key, nullptr);
}

void Dictionary::removeObjectForKey(std::intptr_t key) {
    put(mByNumber, key, nullptr);
}

void Dictionary::removeAllObjects() {
    std::map<std::string, Ref*> text;
    std::map<std::intptr_t, Ref*> numbers;
    // Swapped out first, so destructors run by the releases see an emptied dictionary.
    text.swap(mByText);
    numbers.swap(mByNumber);
    for (auto& [key, object] : text)
        object->release();
    for (auto& [key, object] : numbers)
        object->release();
}

std::vector<std::string> Dictionary::allTextKeys() const {
    std::vector<std::string> keys;
    for (auto& [key, object] : mByText)
        keys.push_back(key);
    return keys;
}

std::vector<std::intptr_t> Dictionary::allIntegerKeys() const {
    std::vector<std::intptr_t> keys;
    for (auto& [key, object] : mByNumber)
        keys.push_back(key);
    return keys;
}

}  // namespace engine
