#pragma once
// Engine objects under keys, retained while they are held. Keys are texts or integers (a
// pointer's address serves as an integer key: a touch, for instance).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Dictionary : public Ref {
  public:
    static Dictionary* create();
    ~Dictionary() override;

    // Stores `object` under the key, replacing (and releasing) what was there; null removes.
    void setObject(Ref* object, const std::string& key);
    void setObject(Ref* object, std::intptr_t key);
    Ref* objectForKey(const std::string& key) const;
    Ref* objectForKey(std::intptr_t key) const;
    void removeObjectForKey(const std::string& key);
    void removeObjectForKey(std::intptr_t key);
    void removeAllObjects();

    std::size_t count() const { return mByText.size() + mByNumber.size(); }
    std::vector<std::string> allTextKeys() const;
    std::vector<std::intptr_t> allIntegerKeys() const;

  private:
    Dictionary() = default;
    template <class Map, class Key>
    static void put(Map& map, const Key& key, Ref* object);

    std::map<std::string, Ref*> mByText;      // retained values
    std::map<std::intptr_t, Ref*> mByNumber;  // retained values
};

}  // namespace engine
