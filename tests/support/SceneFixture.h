#pragma once
// A director fixture whose director already runs an empty scene: the first frame has entered it,
// so what a test adds to `scene` is running at once and its callbacks start with the next frame.

#include "engine/scene/Scene.h"
#include "support/DirectorFixture.h"

namespace testing_support {

class SceneFixture : public DirectorFixture {
  protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        scene = engine::Scene::create();
        director->runWithScene(scene);
        frames(1);
        frame = 0;
    }

    // Runs frames and counts them in `frame`, so callbacks can note the frame they ran on.
    void run(int count) {
        for (int i = 0; i < count; ++i) {
            ++frame;
            director->mainLoop();
        }
    }

    engine::Scene* scene = nullptr;  // retained by the director
    int frame = 0;                   // frames run by `run` since the scene entered
};

}  // namespace testing_support
