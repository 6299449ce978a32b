#pragma once
// A test fixture that starts and ends every test with a fresh director stepping 1/60 s per
// frame, and runs frames on request.

#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "support/ManualClock.h"

namespace testing_support {

class DirectorFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        director = engine::Director::getInstance();
        director->end();
        director->setClock(&clock);
    }
    void TearDown() override { director->end(); }

    // Runs `count` frames.
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            director->mainLoop();
    }

    engine::Director* director = nullptr;
    ManualClock clock;
};

}  // namespace testing_support
