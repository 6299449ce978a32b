/*
 * Keeps an ordered list of reference-counted objects. Adding or inserting retains the object and
 * taking it out releases it, so the array owns one reference per slot; null objects are not
 * stored.
 */
#include "engine/base/Array.h"

#include <algorithm>

namespace engine {

Array* Array::create() {
    auto* array = new Array();
    return finishCreate(array, true);
}

Array::~Array() {
    removeAllObjects();
}

void Array::addObject(Ref* object) {
    if (!object) return;
    object->retain();
    mObjects.push_back(object);
}

void Array::insertObject(Ref* object, std::size_t index) {
    if (!object) return;
    object->retain();
    // An index past the end is clamped, so inserting at 9 into three objects appends at 3.
    mObjects.insert(mObjects.begin() + static_cast<std::ptrdiff_t>(std::min(index, mObjects.size())), object);
}

void Array::removeObject(Ref* object) {
    auto it = std::find(mObjects.begin(), mObjects.end(), object);
    if (it == mObjects.end()) return;
    mObjects.erase(it);
    object->release();
}

void Array::removeObjectAtIndex(std::size_t index) {
    if (index >= mObjects.size()) return;
    Ref* object = mObjects[index];
    mObjects.erase(mObjects.begin() + static_cast<std::ptrdiff_t>(index));
    object->release();
}

void Array::removeAllObjects() {
    std::vector<Ref*> objects;
    // The list is emptied before the first release, because a destructor run by it may call back
    // into this array.
    objects.swap(mObjects);
    for (Ref* object : objects)
        object->release();
}

bool Array::containsObject(const Ref* object) const {
    return indexOfObject(object) < mObjects.size();
}

std::size_t Array::indexOfObject(const Ref* object) const {
    // A miss yields the size, which is what containsObject tests for.
    return static_cast<std::size_t>(std::find(mObjects.begin(), mObjects.end(), object) - mObjects.begin());
}

}  // namespace engine
