#pragma once
// What the toolkit's scene tests share: a running scene on the director in fixed-step time, a
// manual millisecond clock, and touches placed in design points (origin bottom left).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/TestPaths.h"
#include "toolkit/TamoUtil.h"

namespace toolkit_test {

constexpr float kViewHeight = 640.0f;

// The folder of the toolkit's test files.
inline std::string dataFolder() {
    return testing_support::testDataDir() + "/toolkit";
}

class SceneFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        TamoUtil::setMillisecondSource([this] { return mNow; });
        mScene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(mScene);
        frame();
    }

    void TearDown() override {
        for (engine::Touch* touch : mTouches)
            touch->release();
        engine::Director::getInstance()->end();
        TamoUtil::setMillisecondSource(nullptr);
    }

    // One director frame of 1/60 s; the manual clock moves with it.
    void frame() {
        engine::Director::getInstance()->mainLoop();
        mNow += 16;
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            frame();
    }

    engine::Touch* makeTouch(int id, engine::Point location) {
        engine::Touch* touch = engine::Touch::create();
        touch->retain();
        touch->setTouchInfo(id, engine::Point(location.x, kViewHeight - location.y), kViewHeight);
        mTouches.push_back(touch);
        return touch;
    }
    static void moveTouch(engine::Touch* touch, engine::Point location) {
        touch->moveTo(engine::Point(location.x, kViewHeight - location.y));
    }

    engine::Scene* mScene = nullptr;
    int mNow = 100000;

  private:
    std::vector<engine::Touch*> mTouches;
};

}  // namespace toolkit_test
