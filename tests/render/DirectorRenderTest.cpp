// The director drawing through the GL renderer: the running scene shows after one frame, and
// with no renderer nothing is drawn.

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/LayerColor.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;
using namespace rendertest;

Scene* colouredScene(const Color4B& color) {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(color));
    return scene;
}

class DirectorRenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gl = context().renderer.get();
        Director::getInstance()->end();
    }
    void TearDown() override {
        Director::getInstance()->setRenderer(nullptr);
        Director::getInstance()->end();
    }
    GLRenderer* gl = nullptr;
};

TEST_F(DirectorRenderTest, OneFrameDrawsTheRunningScene) {
    Director* director = Director::getInstance();
    director->setRenderer(gl);
    director->runWithScene(colouredScene(Color4B(0, 255, 0, 255)));
    director->mainLoop();
    EXPECT_EQ(hex(gl->readPixel(480, 320)), hex(kGreen));
    EXPECT_EQ(gl->getDrawCallsLastFrame(), 1u);

    // Drawing off: the frame runs, the picture stays as it was.
    director->setRenderer(nullptr);
    director->replaceScene(colouredScene(Color4B(255, 0, 0, 255)));
    director->mainLoop();
    EXPECT_EQ(hex(gl->readPixel(480, 320)), hex(kGreen));
    director->setRenderer(gl);
    director->mainLoop();
    EXPECT_EQ(hex(gl->readPixel(480, 320)), hex(kRed));
}

}  // namespace
