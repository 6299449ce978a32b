/*
 * Checks the reference counts behind engine objects, from manual retain and release through pool
 * draining and slot assignment to smart pointers and delegates. An object starts with a count of
 * one, owned by its creator, so each test pairs that reference with a release, a pool or an
 * adopting pointer. A counter on the test's stack rises and falls with the objects, which shows
 * destruction without touching freed memory.
 */
#include "engine/base/Ref.h"

#include <gtest/gtest.h>
#include <utility>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/FastDelegate.h"
#include "engine/base/RefPtr.h"

namespace {

using engine::PoolManager;
using engine::Ref;

// The counter is borrowed, so it must outlive the object: the destructor still writes to it.
struct Tracked : Ref {
    explicit Tracked(int* alive) : mAlive(alive) { ++*mAlive; }
    ~Tracked() override {
        --*mAlive;
        // An object released by the drain may hand another one to the pool: same drain.
        if (mChild) mChild->autorelease();
    }
    int* mAlive;
    // Holds the child's creator reference without retaining; the destructor passes that reference
    // to the pool.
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
    // Raises the count to 2, so the pool's single release leaves 1.
    kept->retain();
    // Three objects are now alive; the pop destroys the dropped one and then its child, leaving 1.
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
    // Assigning the same object again must leave the count at 2: the creator's reference plus the
    // slot's.
    engine::safeAssign(slot, a);
    EXPECT_EQ(a->getReferenceCount(), 2u);
    engine::safeAssign(slot, b);
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_EQ(b->getReferenceCount(), 2u);
    engine::safeRelease(slot);
    EXPECT_EQ(slot, nullptr);
    a->release();
    b->release();
    EXPECT_EQ(alive, 0);
}

}  // namespace

namespace {

using engine::RefPtr;

// What each way of filling a RefPtr does to the counts of the objects involved.
TEST(RefPtr, HoldsOneReferenceForAsLongAsItPointsAtTheObject) {
    int alive = 0;
    auto* a = new Tracked(&alive);
    auto* b = new Tracked(&alive);
    {
        RefPtr<Tracked> p(a);
        EXPECT_EQ(a->getReferenceCount(), 2u);
        RefPtr<Tracked> copy = p;
        EXPECT_EQ(a->getReferenceCount(), 3u);
        RefPtr<Tracked> moved = std::move(copy);
        EXPECT_EQ(copy.get(), nullptr) << "a move hands the reference on";
        EXPECT_EQ(a->getReferenceCount(), 3u);
        p = p.get();
        EXPECT_EQ(a->getReferenceCount(), 3u) << "assigning what it holds changes nothing";
        // Gives up a, 3 to 2, and retains b, 1 to 2.
        moved = b;
        EXPECT_EQ(a->getReferenceCount(), 2u);
        EXPECT_EQ(b->getReferenceCount(), 2u);
        RefPtr<Ref> base = moved;
        EXPECT_EQ(b->getReferenceCount(), 3u);
    }
    // The scope's end removed p from a and both moved and base from b, leaving the creators'
    // references.
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_EQ(b->getReferenceCount(), 1u);
    // No retain happens here, so the reset destroys a and a further release of it would be wrong.
    RefPtr<Tracked> last = RefPtr<Tracked>::adopt(a);
    EXPECT_EQ(a->getReferenceCount(), 1u) << "adopting takes over the creator's reference";
    last.reset();
    EXPECT_EQ(alive, 1);
    b->release();
    EXPECT_EQ(alive, 0);
}

// An object whose last other reference goes inside a call survives the call when the caller
// holds it, and goes when the caller lets go.
TEST(RefPtr, KeepsACallbacksObjectAliveForTheCall) {
    int alive = 0;
    auto* target = new Tracked(&alive);
    struct Handler {
        Tracked* target;
        int* alive;
        int seenAlive = 0;
        void onEvent(int) {
            target->release();  // the tree lets it go
            seenAlive = *alive;
        }
    } handler{target, &alive};
    FastDelegate<void(int)> callback(&handler, &Handler::onEvent);
    EXPECT_EQ(callback.ref(), nullptr) << "not an engine object: nothing to keep";
    // Never invoked, only asked for its object, so the count stays at 1.
    FastDelegate<void()> bound(target, &Tracked::retain);
    EXPECT_EQ(bound.ref(), target);
    {
        // Must exist before the call: it makes the count 2, the handler's release leaves 1, and
        // the scope's end destroys the target.
        const RefPtr<Ref> keep(bound.ref());
        callback(1);
        EXPECT_EQ(handler.seenAlive, 1);
    }
    EXPECT_EQ(alive, 0);
}

}  // namespace
