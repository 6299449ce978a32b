#include "app/GameApplication.h"

#include <json/json.h>

#include <cstdlib>
#include <ctime>

#include "app/NativeInit.h"
#include "app/RegisterNodeLoader.h"
#include "bridge/NuGameAudioPlayer.h"
#include "common/BaseLayer.h"
#include "common/Constants.h"
#include "common/IntroScene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "gameplay/JsonRead.h"
#include "home/HomeMainLayer.h"
#include "play/GameMainLayer.h"
#include "toolkit/TamoRandomSeed.h"

namespace {

const char* const kTag = "main";
std::optional<long> g_seedOverride;

// A member's value as the text the map keeps: strings as they are, numbers and booleans in
// their usual spelling, null as "", objects and arrays as compact JSON.
std::string asText(const Json::Value& value) {
    if (value.isString()) return value.asString();
    if (value.isNull()) return "";
    if (value.isObject() || value.isArray()) {
        Json::StreamWriterBuilder builder;
        builder["indentation"] = "";
        return Json::writeString(builder, value);
    }
    return value.asString();
}

}  // namespace

GameApplication::GameApplication() = default;
GameApplication::~GameApplication() = default;

GameApplication* GameApplication::getInstance() {
    return dynamic_cast<GameApplication*>(engine::Application::getInstance());
}

void GameApplication::setRandomSeedOverride(std::optional<long> seed) {
    g_seedOverride = seed;
    // The toolkit's generator (bonus notes, slideshow) seeds itself on its first draw; the same
    // seed replaces the time there too, so a seeded run repeats its bonus notes.
    if (seed)
        TamoRandomSeed::set(*seed);
    else
        TamoRandomSeed::clear();
}

bool GameApplication::applicationDidFinishLaunching() {
    srand48(g_seedOverride ? *g_seedOverride : static_cast<long>(time(nullptr)));

    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = sharedGLView();
    director->setOpenGLView(view);
    director->setProjection(engine::Projection::TwoD);
    view->setDesignResolutionSize(Constants::Define::ScreenWidth, Constants::Define::ScreenHeight,
                                  engine::ResolutionPolicy::ShowAll);
    director->setDisplayStats(Constants::Define::DevMode);
    director->setAnimationInterval(Constants::Define::FrameRate);

    // Every screen reads its layouts through the shared registry, so the game's classes go in
    // before the first one.
    RegisterNodeLoader::Inst();
    engine::Scene* scene = createFirstScene();
    if (!scene) return false;
    director->runWithScene(scene);
    return true;
}

engine::Scene* GameApplication::createFirstScene() {
    // The game always starts at the intro; a layout that cannot be read leaves the scene empty
    // (and says so) rather than stopping the app.
    engine::Scene* scene = engine::Scene::create();
    if (IntroScene* intro = IntroScene::create()) {
        scene->addChild(intro);
        if (!intro->getBaseNode())
            engine::log::error(kTag, "the intro screen's layout gave nothing: the first scene is empty");
    }
    return scene;
}

void GameApplication::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    engine::AudioEngine::getInstance()->pauseBackgroundMusic();
    // The host's audio player is paused on every screen: on the play screen too, so a song never
    // keeps playing in the background while the play waits in a state the pause button ignores.
    // The play screen opens its pause dialog when a song plays, and otherwise stops its clock
    // and the song itself, so a play never goes on in the background whatever its state.
    if (GameMainLayer* game = getGameLayer())
        game->onAppEnterBackground();
    else
        NuGameAudioPlayer::sharedInstance()->pause();
    engine::NotificationCenter::getInstance()->postNotification("come_to_background");
}

void GameApplication::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    engine::AudioEngine::getInstance()->resumeBackgroundMusic();
    // A play stays paused: only what the background itself stopped starts again.
    if (GameMainLayer* game = getGameLayer())
        game->onAppEnterForeground();
    else
        NuGameAudioPlayer::sharedInstance()->resume();
    if (HomeMainLayer* home = getHomeLayer()) home->showKatalkFriendRewardDlgFromExternal();
    engine::NotificationCenter::getInstance()->postNotification("come_to_foreground");
}

void GameApplication::applicationOpenedThroughLink() {
    if (HomeMainLayer* home = getHomeLayer()) home->showKatalkFriendRewardDlgFromExternal();
}

void GameApplication::setEnvJson(const std::string& json) {
    Json::Value root;
    if (!json_read::parseDocument(json.c_str(), kTag, "the environment", root) || !root.isObject()) return;
    for (const std::string& name : root.getMemberNames())
        setKey2Str(name, asText(root[name]));
}

void GameApplication::setKey2Str(const std::string& key, const std::string& value) {
    mEnv[key] = value;
}

const char* GameApplication::getKey2Str(const std::string& key, const char* defaultValue) const {
    auto it = mEnv.find(key);
    return it == mEnv.end() ? defaultValue : it->second.c_str();
}

GameMainLayer* getGameLayer() {
    return dynamic_cast<GameMainLayer*>(BaseLayer::getRunningLayer());
}

HomeMainLayer* getHomeLayer() {
    return dynamic_cast<HomeMainLayer*>(BaseLayer::getRunningLayer());
}
