/*
 * Checks a delegate that binds an object to one of its member functions and is then called like a
 * plain function. Counter and LoudCounter provide plain, const and virtual targets whose effect
 * shows in total. The delegate refers to the bound object and does not copy it, so a copied
 * delegate changes the same counter.
 */
#include "engine/base/FastDelegate.h"

#include <gtest/gtest.h>

#include <map>

namespace {

struct Counter {
    int total = 0;
    void add(int n) { total += n; }
    void addTwice(int n) { total += 2 * n; }
    int sum(int a, int b, int c) const { return a + b + c + total; }
    virtual void bump() { total += 1; }
    virtual ~Counter() = default;
};

struct LoudCounter : Counter {
    void bump() override { total += 100; }
};

TEST(FastDelegate, CallsTheBoundMemberAndCopiesByValue) {
    Counter counter;
    FastDelegate<void(int)> add(&counter, &Counter::add);
    FastDelegate<void(int)> copy = add;
    add(3);
    copy(4);
    EXPECT_EQ(counter.total, 7);

    FastDelegate<int(int, int, int)> sum(&counter, &Counter::sum);
    // The two calls above left total at 7, so the const member answers 1 + 2 + 3 + 7 = 13.
    EXPECT_EQ(sum(1, 2, 3), 13);
}

TEST(FastDelegate, UnboundDoesNothingAndAnswersDefault) {
    FastDelegate<void(bool)> none;
    FastDelegate<int(int, int, int)> noValue;
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(static_cast<bool>(none));
    none(true);
    EXPECT_EQ(noValue(1, 2, 3), 0);
}

TEST(FastDelegate, VirtualMethodsDispatchToTheOverride) {
    LoudCounter loud;
    // The cast makes the object's type match &Counter::bump; the call still goes through the
    // virtual table and adds 100, not 1.
    FastDelegate<void()> bump(static_cast<Counter*>(&loud), &Counter::bump);
    bump();
    EXPECT_EQ(loud.total, 100);
}

TEST(FastDelegate, ComparesByObjectAndMethod) {
    Counter a;
    Counter b;
    FastDelegate<void(int)> aAdd(&a, &Counter::add);
    FastDelegate<void(int)> aAdd2 = MakeDelegate(&a, &Counter::add);
    FastDelegate<void(int)> aTwice(&a, &Counter::addTwice);
    FastDelegate<void(int)> bAdd(&b, &Counter::add);
    EXPECT_EQ(aAdd, aAdd2);
    EXPECT_NE(aAdd, aTwice);
    EXPECT_NE(aAdd, bAdd);
    EXPECT_NE(aAdd, FastDelegate<void(int)>());

    std::map<FastDelegate<void(int)>, int> byDelegate;
    byDelegate[aAdd] = 1;
    byDelegate[aTwice] = 2;
    // aAdd2 is equivalent to aAdd under the map's ordering, so this overwrites the 1 and the map
    // stays at two entries.
    byDelegate[aAdd2] = 3;
    EXPECT_EQ(byDelegate.size(), 2u);
    EXPECT_EQ(byDelegate[aAdd], 3);
}

}  // namespace
