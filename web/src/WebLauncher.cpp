// The page's launcher: what `beatling` does on the desktop, for the browser. The page turns its
// parameters into the launcher's options (web/page/index.html), mounts the persistent data folder
// and the host (web/host/), then starts this program, which runs the same frame as the desktop
// (input, host queue, director, capture, present) once per animation frame of the page.
//
// What differs: the host is the page's JavaScript, reached through the same bridge; waits that
// block on the desktop (the --play downloads, a fixed-step title waiting for its patch) hold the
// frame count still instead, so the same seed and input give the same frames; screenshots and
// the summary go to the page (window.beatling) instead of files.

#include <SDL.h>
#include <emscripten.h>

#include <json/json.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "app/NativeInit.h"
#include "bridge/HostJvm.h"
#include "common/BaseLayer.h"
#include "common/Constants.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/FixedStepClock.h"
#include "engine/platform/GLView.h"
#include "engine/platform/SteadyClock.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/GLWindow.h"
#include "engine/render/ResourceResolver.h"
#include "engine/scene/Director.h"
#include "gameplay/GameDataManager.h"
#include "gameplay/ParentSettings.h"
#include "launcher/AutoplayBot.h"
#include "launcher/FrameLoop.h"
#include "launcher/InputMapper.h"
#include "launcher/InputRouter.h"
#include "launcher/InputScript.h"
#include "launcher/LaunchOptions.h"
#include "launcher/PlayStarter.h"
#include "launcher/PlayWatcher.h"
#include "launcher/WindowEvents.h"
#include "play/GameMainLayer.h"
#include "play/GameMoviePlayer.h"
#include "start/TitleMainLayer.h"

#ifndef BEATLING_VERSION
#define BEATLING_VERSION "0.0.0"
#endif

// clang-format off
EM_JS(void, beatling_page_advance, (double seconds), {
    if (Module.beatlingHost) Module.beatlingHost.advance(seconds);
});
EM_JS(void, beatling_page_frame, (int frame, int drawn, double playTime), {
    if (Module.beatlingPage) Module.beatlingPage.frame(frame, drawn, playTime);
});
// Whether the page lets frame `frame` run now: a script may hold the game before a frame
// (window.beatling.holdBefore), to give the input of that frame at leisure.
EM_JS(int, beatling_page_may_run, (int frame), {
    var b = typeof window !== 'undefined' ? window.beatling : null;
    return b && typeof b.holdBefore === 'number' && frame >= b.holdBefore ? 0 : 1;
});
EM_JS(void, beatling_page_screenshot, (int frame), {
    if (Module.beatlingPage) Module.beatlingPage.screenshot(frame);
});
EM_JS(void, beatling_page_summary, (const char* json), {
    if (Module.beatlingPage) Module.beatlingPage.summary(UTF8ToString(json));
});
EM_JS(void, beatling_page_ended, (int code, const char* why), {
    if (Module.beatlingPage) Module.beatlingPage.ended(code, UTF8ToString(why));
});
// clang-format on

namespace {

using namespace launcher;

const char* const kTag = "web";
constexpr long kFramesAfterResult = 200;

// The director's clock; the page's audio player follows the same deltas in fixed-step runs.
class PageClock : public engine::FrameClock {
  public:
    explicit PageClock(std::unique_ptr<engine::FrameClock> inner) : mInner(std::move(inner)) {}
    double nextDelta() override {
        double delta = mInner->nextDelta();
        beatling_page_advance(delta);
        return delta;
    }
    void reset() override { mInner->reset(); }

  private:
    std::unique_ptr<engine::FrameClock> mInner;
};

// The folder name of a language's assets ("ko" for "ko_KR"), empty for English and anything else.
std::string assetLanguage(const std::string& code) {
    if (code.size() < 2 || (code.size() > 2 && std::isalpha(static_cast<unsigned char>(code[2])))) return {};
    std::string language;
    for (char c : code.substr(0, 2)) {
        if (!std::isalpha(static_cast<unsigned char>(c))) return {};
        language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return language == "en" ? std::string() : language;
}

bool isDirectory(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

struct Page : FrameStages {
    LaunchOptions options;
    std::unique_ptr<engine::GLWindow> window;
    std::unique_ptr<engine::GLRenderer> renderer;
    std::unique_ptr<PageClock> clock;
    InputMapper mapper;
    InputRouter router;
    AutoplayBot bot;
    PlayStarter playStarter;
    InputScript script;
    std::vector<InputAction> actions;
    FrameLoop loop{*this};
    long limit = 0;
    bool playing = false;  // --play: the song's files are in and the play screen started
    PlayWatcher watcher;   // the play on screen: its start, the high score to beat, its result
    const TitleMainLayer* waitedTitle = nullptr;
    std::chrono::steady_clock::time_point titleWaitUntil;
    engine::FixedStepClock patchWaitClock{Constants::Define::FrameRate};
    bool stop = false;
    bool ended = false;
    int exitCode = kExitOk;

    int start();
    void tick();
    void end(const std::string& why);
    void watchPlay();
    bool holdForHost();

    void input(long frame) override;
    void hostQueue(long frame) override;
    void directorFrame(long frame) override;
    void capture(long frame) override;
    void present(long frame) override;
    bool wantsToStop() const override { return stop; }
};

Page* g_page = nullptr;

int Page::start() {
    if (!options.logFile.empty()) engine::log::setFile(options.logFile);
    if (!options.inputScript.empty()) {
        std::string error;
        if (!script.load(options.inputScript, error)) {
            engine::log::error(kTag, "bad input script: %s", error.c_str());
            return kExitInput;
        }
    }
    engine::GLWindow::Options windowOptions;
    windowOptions.width = Constants::Define::ScreenWidth;
    windowOptions.height = Constants::Define::ScreenHeight;
    window = engine::GLWindow::create(windowOptions);
    if (!window) {
        engine::log::error(kTag, "the page has no WebGL canvas");
        return kExitSurface;
    }
    renderer = std::make_unique<engine::GLRenderer>();
    if (!renderer->init()) {
        engine::log::error(kTag, "the GL renderer did not start");
        return kExitSurface;
    }
    const int width = window->getDrawableWidth(), height = window->getDrawableHeight();
    renderer->setFrameSize(width, height);
    renderer->setDesignResolution(
        engine::Size(Constants::Define::ScreenWidth, Constants::Define::ScreenHeight));
    mapper.setFrameSize(static_cast<float>(width), static_cast<float>(height));

    // The bundled assets are preloaded at /assets, the data folder is the persistent /data.
    const std::string assets = options.assetsDir.empty() ? "/assets" : options.assetsDir;
    engine::ResourceResolver::addSearchPath(assets);
    const std::string language = assetLanguage(options.lang.empty() ? "en" : options.lang);
    std::ifstream searchPaths(assets + "/search_paths.txt");
    for (std::string line; std::getline(searchPaths, line);) {
        if (line.empty() || line == "." || line.find("..") != std::string::npos || line[0] == '/') continue;
        if (!language.empty() && isDirectory(assets + "/" + line + "/" + language))
            engine::ResourceResolver::addSearchPath(assets + "/" + line + "/" + language);
        engine::ResourceResolver::addSearchPath(assets + "/" + line);
    }
    options.dataDir = options.dataDir.empty() ? "/data" : options.dataDir;
    engine::ResourceResolver::addSearchPath(options.dataDir);

    engine::Director* director = engine::Director::getInstance();
    std::unique_ptr<engine::FrameClock> inner;
    if (options.fixedStep)
        inner = std::make_unique<engine::FixedStepClock>(Constants::Define::FrameRate);
    else
        inner = std::make_unique<engine::SteadyClock>(Constants::Define::FrameRate);
    clock = std::make_unique<PageClock>(std::move(inner));
    director->setClock(clock.get());
    if (options.fixedStep) TitleMainLayer::setPatchWaitClock(&patchWaitClock);
    director->setRenderer(renderer.get());
    if (options.seed) GameApplication::setRandomSeedOverride(static_cast<long>(*options.seed));
    ParentSettings::overrideAudioOffsetMs(options.audioOffsetMs);
    if (options.gentle) ParentSettings::overrideGentle(true);
    bot.setLateBy(options.autoplayLateMs / 1000.0);
    if (!options.lang.empty()) engine::Application::setLocaleOverride(options.lang);

    Json::Value env(Json::objectValue);
    env["app_version"] = BEATLING_VERSION;
    env["platform"] = "web";
    env["language"] = options.lang.empty() ? "en" : options.lang;
    env["headless"] = "false";
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    nativeInit(width, height, Json::writeString(builder, env).c_str());
    engine::GLView* view = director->getOpenGLView();
    if (!view) {
        engine::log::error(kTag, "the game did not start: no GL view after the native initialisation");
        return kExitHost;
    }
    renderer->setGLView(view);
    if (!options.play.empty() && !playStarter.begin(options.play)) return kExitPlay;

    routeWindowEvents(router, view, *clock, *renderer, mapper);
    limit = options.frames.value_or(0);
    if (script.quitFrame() >= 0 && (!options.frames || script.quitFrame() + 1 < limit))
        limit = script.quitFrame() + 1;
    return kExitOk;
}

// Waits that block on the desktop hold the frame here: the song's files of --play, and in
// fixed-step runs the title's patch (up to the title's own timeout in real time). Answers
// whether this animation frame is held.
bool Page::holdForHost() {
    if (!options.play.empty() && !playing) {
        HostJvm::drainHostQueue();
        playStarter.update();
        switch (playStarter.getState()) {
            case PlayStarter::State::Failed:
                exitCode = kExitPlay;
                end("the song cannot be played: " + playStarter.getError());
                return true;
            case PlayStarter::State::Patching:
            case PlayStarter::State::Fetching:
                return true;
            default:
                playing = true;
                return false;
        }
    }
    if (!options.fixedStep) return false;
    auto* title = dynamic_cast<TitleMainLayer*>(BaseLayer::getRunningLayer());
    if (!title || title->isPatchDone() || title == waitedTitle) return false;
    const auto now = std::chrono::steady_clock::now();
    if (titleWaitUntil.time_since_epoch().count() == 0)
        titleWaitUntil =
            now + std::chrono::milliseconds(static_cast<long>(TitleMainLayer::kPatchTimeout * 1000));
    HostJvm::drainHostQueue();
    if (!title->isPatchDone() && now < titleWaitUntil) return true;
    if (!title->isPatchDone())
        engine::log::error(kTag, "the patcher did not answer: the title times out by frames");
    waitedTitle = title;
    return false;
}

// One animation frame of the page: one frame of the game in real time; in fixed-step runs as
// many as fit in a slice of the animation frame, since those go as fast as they can (as on the
// desktop) while the page still hands control back to the browser every animation frame.
void Page::tick() {
    constexpr auto kFixedStepSlice = std::chrono::milliseconds(10);
    const auto sliceEnd = std::chrono::steady_clock::now() + kFixedStepSlice;
    do {
        if (ended || holdForHost() || ended) return;
        if (!beatling_page_may_run(static_cast<int>(loop.getFrame()))) return;
        loop.runFrame();
        if (stop || (limit > 0 && loop.getFrame() >= limit)) {
            std::string why = stop ? "the run stopped" : "the run reached its last frame";
            if (options.untilResult && !watcher.played() && exitCode == kExitOk) exitCode = kExitNoResult;
            end(why);
            return;
        }
    } while (options.fixedStep && std::chrono::steady_clock::now() < sliceEnd);
}

void Page::end(const std::string& why) {
    if (ended) return;
    ended = true;
    emscripten_cancel_main_loop();
    if (!watcher.played() && options.untilResult)
        engine::log::error(kTag, "--until-result: no play reached its result");
    engine::log::debug(kTag, "ended after %u director frames: %s",
                       engine::Director::getInstance()->getTotalFrames(), why.c_str());
    beatling_page_ended(exitCode, why.c_str());
}

// The result of the play on screen once it has ended, as the desktop's --summary gives it.
void Page::watchPlay() {
    const PlayWatcher::Step step = watcher.watch(getGameLayer(), true, kFramesAfterResult);
    const bool done = step == PlayWatcher::Step::AfterResult && options.untilResult && watcher.resultDone();
    if (step != PlayWatcher::Step::Ended && !done) return;
    Json::Value summary = watcher.summary();
    summary["frames"] = engine::Director::getInstance()->getTotalFrames();
    beatling_page_summary(summary.toStyledString().c_str());
    if (done) stop = true;
}

void Page::input(long frame) {
    actions.clear();
    SDL_Event event;
    while (SDL_PollEvent(&event))
        mapper.map(event, actions);
    const std::vector<InputAction>& scripted = script.eventsAt(frame);
    actions.insert(actions.end(), scripted.begin(), scripted.end());
    for (const InputAction& action : actions)
        router.apply(action);
    if (options.autoplay && !router.isInBackground()) bot.step(getGameLayer(), Constants::Define::FrameRate);
}

void Page::hostQueue(long) {
    if (HostJvm::drainHostQueue() < 0) engine::log::error(kTag, "the page's host cannot be reached");
    playStarter.update();
}

void Page::directorFrame(long) {
    engine::Director::getInstance()->mainLoop();
    watchPlay();
}

void Page::capture(long frame) {
    for (const ScreenshotRequest& shot : options.screenshots)
        if (shot.frame == frame) beatling_page_screenshot(static_cast<int>(frame));
}

void Page::present(long frame) {
    window->swapBuffers();
    // The play clock of a play on screen (-1 elsewhere), for scripts that touch in time.
    GameMainLayer* game = getGameLayer();
    const double playTime = game && game->getCurrentGameState() == GameState::Start && game->getMoviePlayer()
                                ? game->getMoviePlayer()->getCurrentPlayTime()
                                : -1.0;
    beatling_page_frame(static_cast<int>(frame), static_cast<int>(renderer->getDrawCallsLastFrame()),
                        playTime);
    if (HostJvm::exitRequested()) stop = true;
}

}  // namespace

// The page's input events that SDL does not see: the tab hidden or shown again.
extern "C" EMSCRIPTEN_KEEPALIVE void beatling_page_visibility(int visible) {
    if (!g_page) return;
    InputAction action;
    action.kind = visible ? InputAction::Kind::Foreground : InputAction::Kind::Background;
    g_page->router.apply(action);
}

// The browser's back: the game's back key.
extern "C" EMSCRIPTEN_KEEPALIVE void beatling_page_back() {
    if (!g_page) return;
    InputAction action;
    action.kind = InputAction::Kind::Back;
    g_page->router.apply(action);
}

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = parseLaunchOptions(args);
    if (!parsed.ok) {
        engine::log::error(kTag, "%s", parsed.error.c_str());
        beatling_page_ended(kExitUsage, parsed.error.c_str());
        return kExitUsage;
    }
    static Page page;
    g_page = &page;
    page.options = parsed.options;
    const int code = page.start();
    if (code != kExitOk) {
        page.exitCode = code;
        page.ended = true;
        beatling_page_ended(code, "the game did not start");
        return code;
    }
    emscripten_set_main_loop([] { g_page->tick(); }, 0, 0);
    return 0;
}
