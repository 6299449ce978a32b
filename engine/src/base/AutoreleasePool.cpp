/*
 * Postpones the release of objects by listing raw pointers in pools, each entry standing for one
 * release() still owed. The manager keeps the pools as a stack whose last element is the current
 * one. Its constructor pushes the first pool, and pop() drains that one but leaves it in place, so
 * getCurrentPool() has something to return until the manager is destroyed.
 */
#include "engine/base/AutoreleasePool.h"

#include <algorithm>

#include "engine/base/Ref.h"
#include "engine/base/Services.h"

namespace engine {

void AutoreleasePool::addObject(Ref* object) {
    // Duplicates are kept on purpose: an object added twice is released twice by clear().
    mObjects.push_back(object);
}

void AutoreleasePool::clear() {
    mClearing = true;
    // A release may destroy an object whose destructor autoreleases others; those are appended
    // and drained in this same pass, so index instead of iterating.
    for (std::size_t i = 0; i < mObjects.size(); ++i) {
        mObjects[i]->release();
    }
    mObjects.clear();
    mClearing = false;
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(mObjects.begin(), mObjects.end(), object) != mObjects.end();
}

PoolManager* PoolManager::getInstance() {
    return static_cast<PoolManager*>(Services::reach(
        Service::ReleasePool, []() -> void* { return new PoolManager(); },
        [](void* p) { delete static_cast<PoolManager*>(p); }));
}

PoolManager::PoolManager() {
    mPools.push_back(new AutoreleasePool());
}

PoolManager::~PoolManager() {
    while (!mPools.empty()) {
        mPools.back()->clear();
        delete mPools.back();
        mPools.pop_back();
    }
}

AutoreleasePool* PoolManager::getCurrentPool() {
    return mPools.back();
}

void PoolManager::push() {
    mPools.push_back(new AutoreleasePool());
}

void PoolManager::pop() {
    if (mPools.size() <= 1) {
        mPools.back()->clear();
        return;
    }
    AutoreleasePool* pool = mPools.back();
    // Drained while still on the stack, so objects added to the current pool meanwhile land here
    // and not in the pool below.
    pool->clear();
    mPools.pop_back();
    delete pool;
}

bool PoolManager::isObjectInPools(const Ref* object) const {
    return std::any_of(mPools.begin(), mPools.end(),
                       [object](const AutoreleasePool* p) { return p->contains(object); });
}

}  // namespace engine
