#include "app/NativeInit.h"

#include <string>

#include "app/GameApplication.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/platform/GLView.h"
#include "engine/render/GLRenderer.h"
#include "engine/scene/Director.h"

namespace {
const char* const kTag = "main";
}

engine::GLView* sharedGLView() {
    static engine::GLView* view = new engine::GLView();  // lives as long as the process
    return view;
}

void nativeInit(int width, int height, const char* envJson) {
    engine::Director* director = engine::Director::getInstance();
    if (!director->getOpenGLView()) {
        engine::log::debug(kTag, "nativeInit : first..");
        sharedGLView()->setFrameSize(static_cast<float>(width), static_cast<float>(height));
        // The application lives until the process ends.
        GameApplication* app = GameApplication::getInstance();
        if (!app) app = new GameApplication();
        app->setEnvJson(envJson ? envJson : "");
        app->run();
        return;
    }
    engine::log::debug(kTag, "nativeInit : second..");
    // Everything GL is made again on the new context; the scenes and the game state stay.
    if (auto* renderer = dynamic_cast<engine::GLRenderer*>(director->getRenderer())) renderer->rebuild();
    engine::NotificationCenter::getInstance()->postNotification("event_come_to_foreground");
    // The director's GL defaults on the new context: the 2D projection (the rebuild above has set
    // blending, depth and scissor states back to theirs).
    director->setProjection(engine::Projection::TwoD);
}
