#include "engine/platform/Application.h"

#include "engine/base/Log.h"

namespace engine {
namespace {
Application* g_application = nullptr;
}

Application::Application() {
    // A second application would split the game's lifecycle between two objects.
    ENGINE_ASSERT(g_application == nullptr,
                  "a second application object was made; the first one stays current");
    if (!g_application) g_application = this;
}

Application::~Application() {
    if (g_application == this) g_application = nullptr;
}

Application* Application::getInstance() {
    return g_application;
}

bool Application::run() {
    if (mLaunched) return mLaunchResult;
    mLaunched = true;
    mLaunchResult = applicationDidFinishLaunching();
    return mLaunchResult;
}

}  // namespace engine
