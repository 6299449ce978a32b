/*
 * Checks the stack of handlers that receive the back key: the top one gets the press, and popping
 * works by handler, not by position. The manager is a singleton that stores plain pointers, so
 * each test has to hand back an empty stack.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/BackBtnManager.h"

namespace {

struct Handler : BackBtnHandler {
    int presses = 0;
    void onBackBtnClicked() override { ++presses; }
};

class BackBtnManagerTest : public ::testing::Test {
  protected:
    void TearDown() override {
        // The handlers are members of the fixture and die with it, so any pointer left in the
        // manager would dangle in the next test.
        for (Handler* h : {&a, &b, &c})
            manager->popHandler(h);
        manager->popHandler(nullptr);
    }
    BackBtnManager* manager = BackBtnManager::Inst();
    Handler a, b, c;
};

TEST_F(BackBtnManagerTest, TheTopHandlerGetsTheBackKey) {
    manager->pushHandler(&a);
    manager->pushHandler(&b);
    manager->process();
    EXPECT_EQ(b.presses, 1);
    EXPECT_EQ(a.presses, 0);
    EXPECT_EQ(manager->getCurrHandler(), &b);
}

TEST_F(BackBtnManagerTest, EmptyStackOrNullTopDoesNothing) {
    EXPECT_EQ(manager->getCurrHandler(), nullptr);
    manager->process();
    manager->pushHandler(&a);
    // A null entry on top shields the handlers beneath it: the press is not passed down to a.
    manager->pushHandler(nullptr);
    manager->process();
    EXPECT_EQ(a.presses, 0);
}

TEST_F(BackBtnManagerTest, PopRemovesEveryOccurrenceAndKeepsTheOrder) {
    manager->pushHandler(&a);
    manager->pushHandler(&b);
    manager->pushHandler(&c);
    manager->pushHandler(&b);
    manager->popHandler(&b);  // pushed twice, popped once: gone
    EXPECT_EQ(manager->getHandlers(), (std::vector<BackBtnHandler*>{&a, &c}));
    manager->popHandler(&a);  // below the top
    manager->popHandler(&b);  // absent: ignored
    EXPECT_EQ(manager->getHandlers(), (std::vector<BackBtnHandler*>{&c}));
}

}  // namespace
