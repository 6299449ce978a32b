/*
 * Counts references to an object and deletes it when the last one is released. autorelease hands
 * one reference to the current pool, which releases it when drained, so the caller must own that
 * reference.
 */
#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

namespace engine {

Ref::Ref() = default;

Ref::~Ref() = default;

void Ref::retain() {
    ENGINE_ASSERT(mReferenceCount > 0, "retain on an object that was already destroyed");
    ++mReferenceCount;
}

void Ref::release() {
    ENGINE_ASSERT(mReferenceCount > 0, "release on an object that was already destroyed");
    if (--mReferenceCount == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    PoolManager::getInstance()->getCurrentPool()->addObject(this);
    return this;
}

}  // namespace engine
