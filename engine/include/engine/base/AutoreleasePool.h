#pragma once
// The deferred-release pool: objects handed to it are released once when it is drained.
// The director drains the pool after every frame. Pools nest: `PoolManager::push` opens a
// pool that catches autoreleases until it is popped (tests use this to scope objects).

#include <vector>

namespace engine {

class Ref;

class AutoreleasePool {
  public:
    void addObject(Ref* object);
    // Releases every object once, in the order they were added. Objects autoreleased while
    // draining land in this same pool and are released in the same drain.
    void clear();
    bool contains(const Ref* object) const;
    std::size_t size() const { return mObjects.size(); }

  private:
    std::vector<Ref*> mObjects;
    bool mClearing = false;
};

class PoolManager {
  public:
    static PoolManager* getInstance();
    // Drains and frees every pool.
    ~PoolManager();

    AutoreleasePool* getCurrentPool();
    void push();
    // Drains and removes the innermost pool; the outermost pool is never removed.
    void pop();
    bool isObjectInPools(const Ref* object) const;

  private:
    PoolManager();
    std::vector<AutoreleasePool*> mPools;
};

}  // namespace engine
