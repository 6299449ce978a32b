#include "launcher/Launcher.h"

#include <SDL.h>
#include <dlfcn.h>
#include <sys/resource.h>
#include <unistd.h>

#include <json/json.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/GameApplication.h"
#include "app/NativeInit.h"
#include "bridge/HostJvm.h"
#include "bridge/JniCall.h"
#include "common/BaseLayer.h"
#include "common/Constants.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Services.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/FixedStepClock.h"
#include "engine/platform/GLView.h"
#include "engine/platform/SteadyClock.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/GLWindow.h"
#include "engine/render/ResourceResolver.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "gameplay/GameDataManager.h"
#include "gameplay/ParentSettings.h"
#include "launcher/AutoplayBot.h"
#include "launcher/BackdropRenderer.h"
#include "launcher/DataDirectory.h"
#include "launcher/FrameLoop.h"
#include "launcher/InputMapper.h"
#include "launcher/InputRouter.h"
#include "launcher/InputScript.h"
#include "launcher/MediaServices.h"
#include "launcher/MixBus.h"
#include "launcher/MovieOverlay.h"
#include "launcher/PlayStarter.h"
#include "launcher/PlayStats.h"
#include "launcher/PlayWatcher.h"
#include "launcher/WindowEvents.h"
#include "play/GameMainLayer.h"
#include "play/GameMoviePlayer.h"
#include "play/GameMoviePlayerForAndroid.h"
#include "start/TitleMainLayer.h"

#ifndef BEATLING_DEFAULT_ASSETS
#define BEATLING_DEFAULT_ASSETS ""
#endif
#ifndef BEATLING_DEFAULT_CONTENT
#define BEATLING_DEFAULT_CONTENT ""
#endif
#ifndef BEATLING_VERSION
#define BEATLING_VERSION "0.0.0"
#endif

namespace fs = std::filesystem;

namespace launcher {
namespace {

const char* const kTag = "launcher";
// Frames a run with --until-result goes on after the play's end when no result dialog finishes
// its count-up (a play abandoned from the pause dialog, or a result layout that did not load),
// in sixtieths of a second.
constexpr long kFramesAfterResult = 200;

// The director takes its delta from here; the media players advance by the same delta at the
// same moment, so the song position the game reads in a frame belongs to that frame.
class MediaClock : public engine::FrameClock {
  public:
    MediaClock(std::unique_ptr<engine::FrameClock> inner, MediaServices& media)
        : mInner(std::move(inner)), mMedia(media) {}
    double nextDelta() override {
        double delta = mInner->nextDelta();
        mMedia.advance(delta);
        return delta;
    }
    void reset() override { mInner->reset(); }
    double tickTime() const override { return mInner->tickTime(); }

  private:
    std::unique_ptr<engine::FrameClock> mInner;
    MediaServices& mMedia;
};

// User and system CPU time of the whole process (every thread, the Java host's included).
double processCpuSeconds() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0.0;
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long peakResidentKilobytes() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return -1;
    return usage.ru_maxrss;
}

long residentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return -1;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

std::string languageFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && std::strlen(value) >= 2 && std::isalpha(static_cast<unsigned char>(value[0])) &&
            std::isalpha(static_cast<unsigned char>(value[1])) && std::strcmp(value, "C") != 0 &&
            std::strncmp(value, "POSIX", 5) != 0)
            return std::string(value, 2);
    }
    return "en";
}

// The folder name of a language's assets: its two-letter code in lower case ("ko" for "ko_KR"),
// empty for English, whose assets are the folders themselves, and for anything else.
std::string assetLanguage(const std::string& code) {
    if (code.size() < 2 || (code.size() > 2 && std::isalpha(static_cast<unsigned char>(code[2])))) return {};
    std::string language;
    for (char c : code.substr(0, 2)) {
        if (!std::isalpha(static_cast<unsigned char>(c))) return {};
        language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return language == "en" ? std::string() : language;
}

DemoSceneFactory g_demoSceneFactory = nullptr;

}  // namespace

void setDemoSceneFactory(DemoSceneFactory factory) {
    g_demoSceneFactory = factory;
}

std::string currentModulePath() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&currentModulePath), &info) == 0 || !info.dli_fname) return {};
    std::error_code ec;
    fs::path path = fs::canonical(info.dli_fname, ec);
    return ec ? std::string(info.dli_fname) : path.string();
}

struct Launcher::State : FrameStages {
    LaunchOptions options;
    std::unique_ptr<engine::GLWindow> window;
    std::unique_ptr<engine::GLRenderer> renderer;
    std::unique_ptr<MediaClock> clock;
    MediaServices media;
    MovieOverlay overlay;
    InputMapper mapper;
    InputRouter router;
    AutoplayBot bot;
    PlayStarter playStarter;
    std::string contentDir;  // the local content folder, or empty for a server
    // The play on screen: its start, the high score it has to beat, and its result.
    PlayWatcher watcher;
    bool onHome = false;  // the home screen was running last frame
    // Fixed-step runs: the title screen whose patching was waited for (compared, never used), and
    // the clock that counts the title's patch timeout in frames.
    const TitleMainLayer* waitedTitle = nullptr;
    engine::FixedStepClock patchWaitClock{Constants::Define::FrameRate};
    // --clock-log: the play clock against the audio position, one line per frame.
    std::ofstream clockLog;
    // --clock-log and --stats: the play clock minus the audio position at each frame of a play
    // after the clock's first snap to the audio (ms), and the later snaps that moved it 1 ms or
    // more.
    std::vector<double> clockErrors;
    int clockSnaps = 0;
    int syncsSeen = -1;         // the song player's snaps counted so far in this play (-1: none yet)
    bool clockFollows = false;  // the clock has made its first snap of the play
    void measureClock(GameMainLayer* game);
    std::string clockSummary() const;
    // --stats: process CPU time over the frames of the play, from its start to its end.
    double playCpuStart = -1.0;
    unsigned int playFrameStart = 0;
    double playCpu = -1.0;
    unsigned int playFrames = 0;
    PlayStats frameStats;
    InputScript script;
    std::size_t nextSongTimeEvent = 0;  // the first of the script's song-time events not yet given
    std::vector<InputAction> actions;
    bool hostRunning = false;
    bool drawing = true;
    bool stop = false;
    std::string endReason;     // why the frames ended, when a run with --until-result got no result
    bool endAtResult = false;  // --until-result's stop without being asked: nobody can go on
    int exitCode = kExitOk;
    std::chrono::steady_clock::time_point started;
    double startupSeconds = -1.0;
    long residentAfterStartup = -1;
    std::chrono::steady_clock::time_point nextFrameAt;

    engine::GLView* view() const { return engine::Director::getInstance()->getOpenGLView(); }

    // ---- start-up ------------------------------------------------------------------------------
    int start();
    int prepareData();
    int openSurface();
    int addSearchPaths();
    int startServices();
    int setUpMediaAndClock();
    int startGame();
    int beginRequestedRun();
    bool startHost();
    std::string environmentJson() const;

    // ---- the frame's stages --------------------------------------------------------------------
    void input(long frame) override;
    void hostQueue(long frame) override;
    void directorFrame(long frame) override;
    void capture(long frame) override;
    void present(long frame) override;
    bool wantsToStop() const override { return stop || router.isQuitRequested(); }

    void finish();
    // The end of the run, in its order: the launcher's players leave the sound hook and its GL
    // objects go, then the engine's services are torn down in theirs (engine/base/Services.h)
    // while the GL context is still current; the window and its context go last.
    void shutDown();
    void failedOutput(const char* what, const std::string& file);
    void addSongTimeEvents();
    void waitForPatching();
    void watchPlay();
    int showDemo();
    bool loadLocalCatalog();
    void dumpProgress();
};

// The result of the play on screen once it has ended: what the result dialog shows.
void Launcher::State::watchPlay() {
    GameMainLayer* game = getGameLayer();
    const bool endsAtResult = options.untilResult || endAtResult;
    const PlayWatcher::Step step = watcher.watch(game, endsAtResult, options.runFrame(kFramesAfterResult));
    if (step == PlayWatcher::Step::Began)
        engine::log::debug(kTag, "a play of %s began at frame %u",
                           watcher.chartId().empty() ? "?" : watcher.chartId().c_str(),
                           engine::Director::getInstance()->getTotalFrames());
    if (game && game->getCurrentGameState() == GameState::Start && game->getMoviePlayer()) {
        if (playCpuStart < 0.0) {
            // The meter's own reading of the page tables is not the play's work.
            playCpuStart = processCpuSeconds() - frameStats.samplingSeconds();
            playFrameStart = engine::Director::getInstance()->getTotalFrames();
        }
        measureClock(game);
    }
    if (step == PlayWatcher::Step::AfterResult) {
        // Stop once the result dialog has counted everything up and stored the stars.
        if (endsAtResult && watcher.resultDone()) stop = true;
        return;
    }
    if (game && !game->getRefusal().empty() && endsAtResult && !stop) {
        // The play screen showed a box instead of the play, and a run that waits for a result
        // would wait there forever.
        engine::log::error(kTag, "the play did not start: %s", game->getRefusal().c_str());
        std::fprintf(stderr, "beatling: the play did not start: %s\n", game->getRefusal().c_str());
        if (exitCode == kExitOk) exitCode = kExitPlay;
        endReason = "the play did not start";
        stop = true;
        return;
    }
    if (step != PlayWatcher::Step::Ended) return;
    const Json::Value& result = watcher.summary();
    if (playCpuStart >= 0.0 && playCpu < 0.0) {
        playCpu = processCpuSeconds() - frameStats.samplingSeconds() - playCpuStart;
        playFrames = engine::Director::getInstance()->getTotalFrames() - playFrameStart;
    }
    engine::log::debug(kTag, "play ended at frame %u: score %d, %d perfect, %d good, %d miss, %d stars",
                       engine::Director::getInstance()->getTotalFrames(), result["score"].asInt(),
                       result["perfect"].asInt(), result["good"].asInt(), result["miss"].asInt(),
                       result["stars"].asInt());
}

// The play clock of this frame against the audio position at the frame's tick (what the audio
// position was when the frame's time was taken; in fixed-step runs the position of the frame).
void Launcher::State::measureClock(GameMainLayer* game) {
    const double play = game->getMoviePlayer()->getCurrentPlayTime();
    const double audio =
        options.fixedStep
            ? media.audio().getCurrentPlayTime()
            : media.audio().getCurrentPlayTimeAt(engine::Director::getInstance()->getFrameTime());
    if (clockLog.is_open())
        clockLog << engine::Director::getInstance()->getTotalFrames() << ' ' << play << ' ' << audio << ' '
                 << engine::Director::getInstance()->getFrameTime()
                 << std::endl;  // at once, to follow the song from outside
    auto* song = dynamic_cast<GameMoviePlayerForAndroid*>(game->getMoviePlayer());
    if (!song) return;
    // Only the snaps made while the song plays count: the first one starts the measure.
    if (syncsSeen < 0 || song->getSyncCount() < syncsSeen) {
        syncsSeen = song->getSyncCount();
        clockFollows = false;
    }
    if (song->getSyncCount() != syncsSeen) {
        if (clockFollows && std::fabs(song->getLastSyncJump()) >= 0.001) ++clockSnaps;
        clockFollows = true;
        syncsSeen = song->getSyncCount();
    }
    // A paused song, or one past its end, has no position to follow.
    if (clockFollows && media.audio().isPlaying()) clockErrors.push_back((play - audio) * 1000.0);
}

std::string Launcher::State::clockSummary() const {
    std::vector<double> sizes;
    for (double e : clockErrors)
        sizes.push_back(std::fabs(e));
    std::sort(sizes.begin(), sizes.end());
    auto at = [&](double q) {
        return sizes.empty() ? -1.0
                             : sizes[std::min(sizes.size() - 1, std::size_t(q * double(sizes.size())))];
    };
    MixBus* bus = MixBus::getInstance();
    char text[256];
    std::snprintf(text, sizeof text,
                  " audio_latency_ms=%.1f clock_frames=%zu clock_err_p50_ms=%.3f clock_err_p99_ms=%.3f "
                  "clock_err_max_ms=%.3f clock_snaps=%d",
                  bus ? bus->latencySeconds() * 1000.0 : -1.0, sizes.size(), at(0.5), at(0.99),
                  sizes.empty() ? -1.0 : sizes.back(), clockSnaps);
    return text;
}

Launcher::Launcher(LaunchOptions options) : mState(std::make_unique<State>()) {
    mState->options = std::move(options);
}

Launcher::~Launcher() {
    mState->shutDown();
}

void Launcher::State::shutDown() {
    media.close();
    overlay.clear();
    engine::Director::getInstance()->setRenderer(nullptr);
    renderer.reset();
    engine::Services::end();
}

double Launcher::getStartupSeconds() const {
    return mState->startupSeconds;
}

long Launcher::getResidentKilobytesAfterStartup() const {
    return mState->residentAfterStartup;
}

int Launcher::run() {
    State& s = *mState;
    s.started = std::chrono::steady_clock::now();
    int code = s.start();
    if (code != kExitOk) return code;
    if (s.stop) return s.exitCode;  // --dump-progress: nothing to run
    FrameLoop loop(s);
    long limit = s.options.frames.value_or(0);
    if (s.script.quitFrame() >= 0 && (!s.options.frames || s.script.quitFrame() + 1 < limit))
        limit = s.script.quitFrame() + 1;
    loop.run(limit > 0 ? std::optional<long>(limit) : std::nullopt);
    if (s.endReason.empty())
        s.endReason = s.router.isQuitRequested() ? "the window was closed"
                      : limit > 0 && loop.getFrame() >= limit
                          ? "the run reached its last frame (--frames or the "
                            "input script's quit)"
                          : "the run stopped";
    s.endReason +=
        s.watcher.watchedGame() ? ", with a play started that did not end" : ", with no play started";
    // A picture asked for a frame the run never reached was not written: that is a failure.
    for (const ScreenshotRequest& shot : s.options.screenshots) {
        if (shot.frame < loop.getFrame()) continue;
        engine::log::error(kTag, "the run ended after %ld frames, before frame %ld of %s", loop.getFrame(),
                           shot.frame, shot.file.c_str());
        if (s.exitCode == kExitOk) s.exitCode = kExitScreenshot;
    }
    s.finish();
    return s.exitCode;
}

// Makes the folders an output file goes into (the options have checked they can be made).
void makeParentFolders(const std::string& file) {
    std::error_code ec;
    const fs::path parent = fs::absolute(file, ec).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
}

// Start-up, in its steps; each answers an exit code (kExitOk to go on).
int Launcher::State::start() {
    // Frame numbers on the command line count sixtieths of a second whatever the frame rate.
    if (options.frames) options.frames = std::max(1L, options.runFrame(*options.frames));
    for (ScreenshotRequest& shot : options.screenshots)
        shot.frame = options.runFrame(shot.frame);
    patchWaitClock.setStep(options.frameStep());
    if (!options.logFile.empty()) {
        makeParentFolders(options.logFile);
        engine::log::setFile(options.logFile);
    }
    for (int (State::*step)() :
         {&State::prepareData, &State::openSurface, &State::startServices, &State::addSearchPaths,
          &State::setUpMediaAndClock, &State::startGame, &State::beginRequestedRun}) {
        const int code = (this->*step)();
        if (code != kExitOk || stop) return code;
    }
    // The window's events: background and foreground reach the app, a resize the renderer.
    routeWindowEvents(router, view(), *clock, *renderer, mapper);
    nextFrameAt = std::chrono::steady_clock::now();
    return kExitOk;
}

// The data folder (made when missing) and the input script.
int Launcher::State::prepareData() {
    const LaunchOptions& o = options;
    std::string dataDir =
        DataDirectory::resolve(o.dataDir, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    std::string error;
    if (!DataDirectory::prepare(dataDir, error)) {
        engine::log::error(kTag, "%s", error.c_str());
        return kExitData;
    }
    options.dataDir = DataDirectory::absolute(dataDir);
    if (!o.inputScript.empty() && !script.load(o.inputScript, error)) {
        engine::log::error(kTag, "bad input script: %s", error.c_str());
        return kExitInput;
    }
    script.remapFrames([this](long frame) { return options.runFrame(frame); });
    return kExitOk;
}

// The window (or the offscreen surface), the GL renderer and the input mapping.
int Launcher::State::openSurface() {
    const LaunchOptions& o = options;
    // Headless runs draw on SDL's offscreen driver and, unless told otherwise, play sound into
    // the dummy driver, so they behave the same on every machine.
    if (o.headless) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // The software rasteriser draws a 960 x 640 frame on the calling thread: its worker
        // threads cost more CPU time and memory than they save at that size.
        setenv("LP_NUM_THREADS", "0", 0);
    }
    drawing = !o.noDraw;
    engine::GLWindow::Options windowOptions;
    windowOptions.width = Constants::Define::ScreenWidth;
    windowOptions.height = Constants::Define::ScreenHeight;
    windowOptions.visible = !o.headless;
    // The display paces a window at its own rate, which is the default 60 frames a second; another
    // --fps keeps its own interval.
    windowOptions.vsync = !o.headless && o.fps == LaunchOptions::kDefaultFps;
    window = engine::GLWindow::create(windowOptions);
    if (!window) {
        engine::log::error(kTag, "no window and no offscreen GL ES 2 surface could be made");
        return kExitSurface;
    }
    auto backdrop = std::make_unique<BackdropRenderer>();
    // The movie goes beneath the scene, so what the screen shows over it stays in sight.
    backdrop->setBackdrop([this](engine::GLRenderer& target) {
        if (drawing && media.isMovieShowing()) overlay.draw(target, media.movie());
    });
    renderer = std::move(backdrop);
    if (!renderer->init()) {
        engine::log::error(kTag, "the GL renderer did not start");
        return kExitSurface;
    }
    int width = window->getDrawableWidth(), height = window->getDrawableHeight();
    renderer->setFrameSize(width, height);
    renderer->setDesignResolution(
        engine::Size(Constants::Define::ScreenWidth, Constants::Define::ScreenHeight));
    int windowWidth = width, windowHeight = height;
    if (window->getSDLWindow()) SDL_GetWindowSize(window->getSDLWindow(), &windowWidth, &windowHeight);
    mapper.setPixelRatio(windowWidth > 0 ? static_cast<float>(width) / static_cast<float>(windowWidth)
                                         : 1.0f);
    mapper.setFrameSize(static_cast<float>(width), static_cast<float>(height));
    return kExitOk;
}

// The engine's services, in their order, once the surface and the drivers are chosen.
int Launcher::State::startServices() {
    engine::Services::start();
    return kExitOk;
}

// The bundled assets (the option, else the tree this launcher was built from), then the data
// folder, on the search path.
int Launcher::State::addSearchPaths() {
    const LaunchOptions& o = options;
    std::string assets = o.assetsDir.empty() ? BEATLING_DEFAULT_ASSETS : o.assetsDir;
    if (!assets.empty() && fs::is_directory(assets)) {
        engine::ResourceResolver::addSearchPath(assets);
        std::ifstream searchPaths(fs::path(assets) / "search_paths.txt");
        const std::string language = assetLanguage(o.lang.empty() ? languageFromEnvironment() : o.lang);
        std::string localizedFolders;
        for (std::string line; std::getline(searchPaths, line);) {
            if (line.empty() || line == "." || line.find("..") != std::string::npos || line[0] == '/')
                continue;
            // A folder's files in the player's language (sounds/ko/...) come before its own.
            std::error_code ec;
            const fs::path localized = fs::path(assets) / line / language;
            if (!language.empty() && fs::is_directory(localized, ec)) {
                engine::ResourceResolver::addSearchPath(localized.string());
                localizedFolders += " " + line + "/" + language;
            }
            engine::ResourceResolver::addSearchPath((fs::path(assets) / line).string());
        }
        if (!localizedFolders.empty())
            engine::log::debug(kTag, "assets in the player's language first:%s", localizedFolders.c_str());
    } else {
        engine::log::error(kTag, "no assets folder found (pass --assets DIR): screens will be empty");
    }
    engine::ResourceResolver::addSearchPath(options.dataDir);
    return kExitOk;
}

// The clock log of --clock-log, the media services and the director's clock.
int Launcher::State::setUpMediaAndClock() {
    const LaunchOptions& o = options;
    if (!o.clockLog.empty()) {
        makeParentFolders(o.clockLog);
        clockLog.open(o.clockLog);
        if (!clockLog) {
            engine::log::error(kTag, "cannot write the clock log %s", o.clockLog.c_str());
            return kExitData;
        }
        clockLog << "# frame play_clock_s audio_position_s frame_tick_s\n";
        clockLog.precision(6);
        clockLog.setf(std::ios::fixed);
    }
    media.setFixedStep(o.fixedStep);
    media.setDrawing(drawing);
    // A window asked for with no display to show it on runs offscreen: nobody can answer a box.
    media.messageBox().setHeadless(o.headless || window->isHeadless());
    media.messageBox().setWindow(window->getSDLWindow());
    media.messageBox().setScriptedAnswers(o.msgBoxAnswers);
    media.setResolver([](const std::string& name) -> std::string {
        // A movie is a bundled asset, named without folders.
        if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
            return {};
        std::string path = engine::ResourceResolver::fullPath(name);
        std::error_code ec;
        return fs::is_regular_file(path, ec) ? path : std::string();
    });

    engine::Director* director = engine::Director::getInstance();
    std::unique_ptr<engine::FrameClock> inner;
    if (o.fixedStep)
        inner = std::make_unique<engine::FixedStepClock>(o.frameStep());
    else
        inner = std::make_unique<engine::SteadyClock>(o.frameStep());
    // Window events carry their own moments in real time; a fixed-step run's time is its frames.
    // In a window the X server tells each key's and button's own time.
    mapper.setStamping(!o.fixedStep);
    if (!o.fixedStep && window->getSDLWindow()) SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    clock = std::make_unique<MediaClock>(std::move(inner), media);
    director->setClock(clock.get());
    if (o.fixedStep) TitleMainLayer::setPatchWaitClock(&patchWaitClock);
    director->setRenderer(drawing ? renderer.get() : nullptr);
    if (o.seed) GameApplication::setRandomSeedOverride(static_cast<long>(*o.seed));
    ParentSettings::overrideAudioOffsetMs(o.audioOffsetMs);
    if (o.gentle) ParentSettings::overrideGentle(true);
    bot.setLateBy(o.autoplayLateMs / 1000.0);
    // The game asks the application for the device language; --lang stands in for the locale.
    if (!o.lang.empty()) engine::Application::setLocaleOverride(o.lang);
    return kExitOk;
}

// The Java host, which loads the game library, then the renderer's native initialisation.
int Launcher::State::startGame() {
    const LaunchOptions& o = options;
    hostRunning = startHost();
    if (!hostRunning) return kExitHost;
    nativeInit(window->getDrawableWidth(), window->getDrawableHeight(), environmentJson().c_str());
    if (!view()) {
        engine::log::error(kTag, "the game did not start: no GL view after the native initialisation");
        return kExitHost;
    }
    // One frame-to-design mapping for drawing and touches: the director's view.
    renderer->setGLView(engine::Director::getInstance()->getOpenGLView());
    engine::log::debug(kTag, "running %s%s%s, %dx%d, data in %s", o.headless ? "headless" : "in a window",
                       o.fixedStep ? ", fixed step" : "", drawing ? "" : ", not drawing",
                       window->getDrawableWidth(), window->getDrawableHeight(), options.dataDir.c_str());
    return kExitOk;
}

// What the options ask for instead of the plain app: the progress dump, a song, a demo scene.
int Launcher::State::beginRequestedRun() {
    const LaunchOptions& o = options;
    if (o.dumpProgress) {
        dumpProgress();
        stop = true;
        return exitCode;
    }
    if (!o.play.empty() && !(playStarter.begin(o.play) && playStarter.waitForFiles(30000))) return kExitPlay;
    if (!o.demo.empty()) return showDemo();
    // Offscreen with no input script, nobody can press the result screen's buttons: a run that
    // would wait there forever ends at the result instead, as --until-result does. A run that
    // counts its frames or takes pictures keeps going to its last frame.
    const bool nobodyCanAnswer = (o.headless || window->isHeadless()) && o.inputScript.empty();
    if (nobodyCanAnswer && !o.untilResult && !o.frames && o.screenshots.empty()) {
        endAtResult = true;
        engine::log::info(kTag, "no display and no input script: the run ends at the play's result");
    }
    return kExitOk;
}

bool Launcher::State::startHost() {
    const LaunchOptions& o = options;
    HostJvmOptions jvm;
    const char* jarOverride = std::getenv("BEATLING_HOST_JAR");
    jvm.classPath.push_back(jarOverride && *jarOverride ? jarOverride : HostJvm::hostJarPath());
    // A small heap, the serial collector, one compiler thread and no shared class archive
    // (whose mapping costs more resident memory than it saves here) keep the whole app, VM
    // included, under 150 MB.
    jvm.maxHeap = "64m";
    jvm.extraOptions = {"-Xms8m",
                        "-XX:+UseSerialGC",
                        "-XX:TieredStopAtLevel=1",
                        "-XX:ReservedCodeCacheSize=32m",
                        "-XX:MaxMetaspaceSize=64m",
                        "-Xss512k",
                        "-XX:-UsePerfData",
                        "-XX:CICompilerCount=1",
                        "-Xshare:off"};
    jvm.properties["beatling.dataDir"] = options.dataDir;
    std::string content = o.content.empty() ? BEATLING_DEFAULT_CONTENT : o.content;
    if (!content.empty() && content.find("://") == std::string::npos) {
        content = DataDirectory::absolute(content);
        if (fs::is_regular_file(fs::path(content) / "catalog.json") &&
            !fs::exists(fs::path(content) / "item_list.json"))
            jvm.properties["beatling.catalogName"] = "catalog.json";
    }
    jvm.properties["beatling.contentBase"] = content;
    if (content.find("://") == std::string::npos) contentDir = content;
    jvm.properties["beatling.contentUrlPrefix"] = Constants::Define::ContentServerBase;
    jvm.properties["beatling.headless"] = o.headless ? "true" : "false";
    std::string error;
    if (!HostJvm::start(jvm, &error)) {
        engine::log::error(kTag, "the Java host did not start: %s", error.c_str());
        return false;
    }
    std::string library = currentModulePath();
    if (library.size() < 3 || library.compare(library.size() - 3, 3, ".so") != 0) {
        engine::log::error(kTag,
                           "the game is not running from its shared library (%s): the host cannot load it",
                           library.c_str());
        return false;
    }
    if (!HostJvm::loadLibrary(library, &error)) {
        engine::log::error(kTag, "the host did not load the game library: %s", error.c_str());
        return false;
    }
    if (!media.registerNatives(HostJvm::env(), error)) {
        engine::log::error(kTag, "the media services are not available to the host: %s", error.c_str());
        return false;
    }
    return true;
}

std::string Launcher::State::environmentJson() const {
    Json::Value env(Json::objectValue);
    env["app_version"] = BEATLING_VERSION;
    env["platform"] = "linux";
    env["language"] = options.lang.empty() ? languageFromEnvironment() : options.lang;
    env["headless"] = options.headless ? "true" : "false";
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, env);
}

void Launcher::State::input(long frame) {
    if (options.stats) frameStats.frameStarted();
    actions.clear();
    SDL_Event event;
    if (router.isInBackground() && !options.headless) {
        // Nothing draws while in the background; wait for the window instead of spinning.
        if (SDL_WaitEventTimeout(&event, 100)) mapper.map(event, actions);
    }
    while (SDL_PollEvent(&event))
        mapper.map(event, actions);
    const std::vector<InputAction>& scripted = script.eventsAt(frame);
    actions.insert(actions.end(), scripted.begin(), scripted.end());
    addSongTimeEvents();
    for (const InputAction& action : actions)
        router.apply(action);
    if (options.autoplay && !router.isInBackground()) bot.step(getGameLayer(), options.frameStep());
}

// The script's events at moments of the song whose moment falls before this frame's tick: the
// song's position and the clock's time at that tick (a fixed step ahead in fixed-step runs, now
// in real time, as the tick follows at once), and each event stamped that much before it.
void Launcher::State::addSongTimeEvents() {
    const std::vector<InputScript::SongTimeEvent>& events = script.songTimeEvents();
    if (nextSongTimeEvent >= events.size()) return;
    GameMainLayer* game = getGameLayer();
    AudioPlayer& audio = media.audio();
    if (!game || game->getCurrentGameState() != GameState::Start || !audio.isLoaded()) return;
    double song = audio.getCurrentPlayTime();
    double tick = engine::SteadyClock::now();
    if (options.fixedStep) {
        if (audio.isPlaying()) song += options.frameStep();
        tick = clock->tickTime() + options.frameStep();
    }
    while (nextSongTimeEvent < events.size() && events[nextSongTimeEvent].seconds <= song) {
        InputAction action = events[nextSongTimeEvent++].action;
        action.time = tick - (song - events[nextSongTimeEvent - 1].seconds);
        actions.push_back(action);
    }
}

void Launcher::State::hostQueue(long) {
    if (HostJvm::drainHostQueue() < 0) engine::log::error(kTag, "the host queue cannot be reached");
    if (options.fixedStep) waitForPatching();
    playStarter.update();
    if (playStarter.getState() == PlayStarter::State::Failed && exitCode == kExitOk) {
        exitCode = kExitPlay;
        stop = true;
    }
}

void Launcher::State::directorFrame(long) {
    engine::Director::getInstance()->mainLoop();
    media.update(HostJvm::env());
    watchPlay();
    const bool home = getHomeLayer() != nullptr;
    if (home && !onHome)
        engine::log::debug(kTag, "on the home screen at frame %u",
                           engine::Director::getInstance()->getTotalFrames());
    onHome = home;
    if (!media.isMovieShowing()) overlay.clear();
}

void Launcher::State::capture(long frame) {
    for (const ScreenshotRequest& shot : options.screenshots) {
        if (shot.frame != frame) continue;
        if (!drawing || !renderer->screenshot(shot.file)) {
            engine::log::error(kTag, "the screenshot of frame %ld was not written to %s", frame,
                               shot.file.c_str());
            exitCode = kExitScreenshot;
            stop = true;
        } else {
            engine::log::debug(kTag, "frame %ld written to %s", frame, shot.file.c_str());
        }
    }
}

void Launcher::State::present(long frame) {
    if (drawing) window->swapBuffers();
    if (frame == 0) {
        startupSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        residentAfterStartup = residentKilobytes();
        engine::log::debug(kTag, "first frame after %.3f s, resident memory %.1f MB", startupSeconds,
                           static_cast<double>(residentAfterStartup) / 1024.0);
    }
    if (HostJvm::exitRequested()) {
        engine::log::debug(kTag, "the game asked to end");
        endReason = "the game asked to end";
        stop = true;
    }
    if (!options.fixedStep) {
        // Real-time runs keep the frame interval, headless or not; fixed-step runs go as fast as
        // they can.
        nextFrameAt += std::chrono::microseconds(static_cast<long>(options.frameStep() * 1e6));
        auto now = std::chrono::steady_clock::now();
        if (nextFrameAt > now)
            std::this_thread::sleep_until(nextFrameAt);
        else
            nextFrameAt = now;
    }
    if (options.stats) {
        GameMainLayer* game = playCpu < 0.0 ? getGameLayer() : nullptr;
        const GameState state = game ? game->getCurrentGameState() : GameState::Exit;
        const bool inPlay = state == GameState::Ready || state == GameState::Start;
        frameStats.frameEnded(inPlay);
        frameStats.samplePss();
        if (drawing)
            frameStats.addDrawing(inPlay   ? PlayStats::Screen::Play
                                  : onHome ? PlayStats::Screen::Home
                                           : PlayStats::Screen::Other,
                                  renderer->getDrawCallsLastFrame(), renderer->getCoveredPixelsLastFrame(),
                                  renderer->getStateCallsLastFrame());
    }
}

// Loads the catalog of a local content folder ("catalog.json", else "item_list.json") into the
// game's catalog; false when there is no local folder or neither file reads.
bool Launcher::State::loadLocalCatalog() {
    if (contentDir.empty()) return false;
    std::string catalog;
    for (const char* name : {"catalog.json", "item_list.json"}) {
        if (engine::FileUtils::readWholeFile((fs::path(contentDir) / name).string(), catalog, nullptr)) {
            GameDataManager::Inst()->loadItemData(catalog.c_str());
            return true;
        }
    }
    return false;
}

// Fixed-step frames race ahead of the host, which patches in real time: left alone, the frame at
// which patching ends (and with it the title's progress and the frame it leaves at) would change
// from run to run. So the title's first frame waits for the host's answer, up to the title's own
// timeout in real time; after that the title's timeout, counted in frames, decides.
void Launcher::State::waitForPatching() {
    auto* title = dynamic_cast<TitleMainLayer*>(BaseLayer::getRunningLayer());
    if (!title || title->isPatchDone() || title == waitedTitle) return;
    waitedTitle = title;
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::milliseconds(static_cast<long>(TitleMainLayer::kPatchTimeout * 1000));
    while (!title->isPatchDone() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (HostJvm::drainHostQueue() < 0) break;
    }
    if (!title->isPatchDone())
        engine::log::error(kTag, "the patcher did not answer: the title times out by frames");
}

// The toolkit's demo: the catalog's song titles in a scrolling table inside a clip layer.
int Launcher::State::showDemo() {
    if (!loadLocalCatalog()) {
        engine::log::error(kTag, "the demo needs the catalog of a local content folder ('%s' has none)",
                           contentDir.c_str());
        return kExitDemo;
    }
    std::vector<std::string> titles;
    for (Song::ItemInfo* item : GameDataManager::Inst()->getItemInfoList())
        if (item) titles.push_back(item->title.empty() ? item->id : item->title);
    if (titles.empty()) {
        engine::log::error(kTag, "the catalog has no songs to show");
        return kExitDemo;
    }
    engine::Scene* scene = g_demoSceneFactory ? g_demoSceneFactory(titles) : nullptr;
    if (!scene) {
        engine::log::error(kTag, "the toolkit demo scene could not be made");
        return kExitDemo;
    }
    engine::Director::getInstance()->replaceScene(scene);
    engine::log::debug(kTag, "toolkit demo with %zu titles", titles.size());
    return kExitOk;
}

// Every key the progress store holds, with the value and type it was written with, read
// through the host's store itself (a key never written is not there).
void Launcher::State::dumpProgress() {
    const std::string text =
        jnicall::callStatic<std::string>("NuGameProperty", "org/beatling/host/NuGameProperty", "dumpJson",
                                         "()Ljava/lang/String;", std::string());
    Json::Value progress;
    if (text.empty() || !Json::Reader().parse(text, progress) || !progress.isObject()) {
        engine::log::error(kTag, "the progress store cannot be read");
        exitCode = kExitData;
        return;
    }
    std::printf("%s", progress.toStyledString().c_str());
    std::fflush(stdout);
}

// An output file that could not be written at the end is a failed run, like one found
// unwritable at the start: the run says so and exits with the same code.
void Launcher::State::failedOutput(const char* what, const std::string& file) {
    std::fprintf(stderr, "beatling: cannot write %s to %s: %s\n", what, file.c_str(),
                 errno != 0 ? std::strerror(errno) : "write failed");
    engine::log::error(kTag, "cannot write %s to %s", what, file.c_str());
    if (exitCode == kExitOk) exitCode = kExitUsage;
}

void Launcher::State::finish() {
    unsigned int frames = engine::Director::getInstance()->getTotalFrames();
    engine::log::debug(kTag, "ended after %u director frames", frames);
    if (!options.summaryFile.empty()) {
        if (watcher.played()) {
            Json::Value summary = watcher.summary();
            summary["frames"] = frames;
            makeParentFolders(options.summaryFile);
            std::ofstream out(options.summaryFile);
            out << summary.toStyledString();
            out.close();
            if (!out) failedOutput("the summary", options.summaryFile);
        } else {
            engine::log::error(kTag, "no play ended: no summary written to %s", options.summaryFile.c_str());
        }
    }
    if (clockLog.is_open()) {
        clockLog.close();
        if (!clockLog) failedOutput("the clock log", options.clockLog);
    }
    if (!options.logFile.empty() && engine::log::fileFailed()) failedOutput("the log", options.logFile);
    if (const int cut = engine::AudioEngine::getInstance()->getEffectsCutShort(); cut > 1)
        engine::log::warn(kTag, "%d sound effects in all gave way to newer ones for want of a free channel",
                          cut);
    if (options.stats) {
        // One line for scripts: the play's CPU time per frame and the run's peak resident memory.
        frameStats.samplePss(true);
        std::printf("stats: play_frames=%u cpu_ms_per_frame=%.4f peak_rss_mb=%.1f%s%s\n", playFrames,
                    playFrames > 0 && playCpu >= 0.0 ? playCpu * 1000.0 / playFrames : -1.0,
                    static_cast<double>(peakResidentKilobytes()) / 1024.0, frameStats.summary().c_str(),
                    clockSummary().c_str());
        std::fflush(stdout);
    } else if (clockLog.is_open()) {
        std::printf("clock:%s\n", clockSummary().c_str());
        std::fflush(stdout);
    }
    if (options.untilResult && !watcher.played() && exitCode == kExitOk) {
        exitCode = kExitNoResult;
        engine::log::error(kTag, "--until-result: no play reached its result in %u director frames: %s",
                           frames, endReason.c_str());
    }
}

}  // namespace launcher
