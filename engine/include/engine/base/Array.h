#pragma once
// An ordered list of engine objects that retains what it holds; itself an engine object, so it
// can be stored as a node's user object (a shared pool of render textures, say).

#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Array : public Ref {
  public:
    static Array* create();
    ~Array() override;

    void addObject(Ref* object);
    void insertObject(Ref* object, std::size_t index);
    // Removes the first occurrence.
    void removeObject(Ref* object);
    void removeObjectAtIndex(std::size_t index);
    void removeAllObjects();

    std::size_t count() const { return mObjects.size(); }
    // Null when the index is out of range.
    Ref* objectAtIndex(std::size_t index) const {
        return index < mObjects.size() ? mObjects[index] : nullptr;
    }
    Ref* lastObject() const { return mObjects.empty() ? nullptr : mObjects.back(); }
    bool containsObject(const Ref* object) const;
    // The index of the first occurrence, or count() when absent.
    std::size_t indexOfObject(const Ref* object) const;

    std::vector<Ref*>::const_iterator begin() const { return mObjects.begin(); }
    std::vector<Ref*>::const_iterator end() const { return mObjects.end(); }

  private:
    Array() = default;
    std::vector<Ref*> mObjects;  // retained
};

}  // namespace engine
