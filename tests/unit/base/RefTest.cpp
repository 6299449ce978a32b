/*
 * Checks manual reference counting, the autorelease pool and the slot helpers safeAssign and
 * safeRelease. Tracked raises a counter owned by the test when built and lowers it when destroyed,
 * so alive shows how many objects still exist. A new object starts with a count of 1, which its
 * creator must release or hand to a pool.
 */
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"

namespace {

using engine::PoolManager;
using engine::Ref;

struct Tracked : Ref {
    explicit Tracked(int* alive) : mAlive(alive) { ++*mAlive; }
    ~Tracked() override {
        --*mAlive;
        // An object released by the drain may hand another one to the pool: same drain.
        if (mChild) mChild->autorelease();
    }
    int* mAlive;
    Tracked* mChild = nullptr;
};

TEST(Ref, RetainAndReleaseCountReferences) {
    int alive = 0;
    auto* t = new Tracked(&alive);
    EXPECT_EQ(t->getReferenceCount(), 1u);
    t->retain();
    EXPECT_EQ(t->getReferenceCount(), 2u);
    t->release();
    EXPECT_EQ(alive, 1);
    t->release();
    EXPECT_EQ(alive, 0);
}

TEST(Ref, ThePoolReleasesOnceWhenDrainedSoRetainedObjectsSurvive) {
    int alive = 0;
    PoolManager::getInstance()->push();
    auto* dropped = new Tracked(&alive);
    auto* kept = new Tracked(&alive);
    dropped->autorelease();
    kept->autorelease();
    kept->retain();
    // The child is not in the pool yet; it gets there when dropped is destroyed during the drain.
    // Of three live objects, pop() thus leaves just kept, whose count goes from 2 to 1.
    dropped->mChild = new Tracked(&alive);
    EXPECT_TRUE(PoolManager::getInstance()->isObjectInPools(kept));
    PoolManager::getInstance()->pop();
    EXPECT_EQ(alive, 1) << "the dropped one and the child it autoreleased while dying are gone";
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(alive, 0);
}

TEST(Ref, SafeAssignRetainsTheNewAndReleasesTheOld) {
    int alive = 0;
    auto* a = new Tracked(&alive);
    auto* b = new Tracked(&alive);
    Tracked* slot = nullptr;
    engine::safeAssign(slot, a);
    // Assigning the object already in the slot must not add a reference: the count stays at 2, one
    // for the creator and one for the slot.
    engine::safeAssign(slot, a);
    EXPECT_EQ(a->getReferenceCount(), 2u);
    engine::safeAssign(slot, b);
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_EQ(b->getReferenceCount(), 2u);
    // Gives up the slot's reference to b and clears the pointer; the creator's references are
    // released separately below.
    engine::safeRelease(slot);
    EXPECT_EQ(slot, nullptr);
    a->release();
    b->release();
    EXPECT_EQ(alive, 0);
}

}  // namespace
