#pragma once
// The engine's process-wide services and the one order they live in.
//
// A service is reached one way, `X::getInstance()`, and is made on its first use. The list below
// is the order they start (`Services::start` makes them all, in this order, at start-up) and,
// read from the bottom up, the order they are torn down (`Services::end`, at the end of the run,
// while the GL context is still current): each goes before everything it may still use as it
// goes. The director leaves its scenes first, whose nodes let go of sprites, frames and textures,
// stop their sounds and drop their observers; the sound device and its thread stop before the
// caches empty; the caches free their GL objects through the GL state, which goes after them;
// the release pool and the file search paths go last.
//
// Services from outside the engine (the launcher's sound hook) join with `add`: they start after
// the engine's and are torn down before them, the newest first.
//
// Reaching a service that was torn down is a fault: it is logged with the service's name and
// the process stops, rather than a freed object being used or a new one made that nothing frees.

#include <string>
#include <vector>

namespace engine {

enum class Service {
    Files,          // FileUtils: search paths and the writable folder
    ReleasePool,    // PoolManager
    Notifications,  // NotificationCenter
    GLState,        // GLStateCache: every GL object is freed through it
    Shaders,        // ShaderCache
    Textures,       // TextureCache
    SpriteFrames,   // SpriteFrameCache: its frames hold textures
    BitmapFonts,    // the bitmap fonts of LabelBMFont, with their pictures
    Loaders,        // NodeLoaderLibrary
    Layouts,        // LayoutDocumentCache
    Audio,          // AudioEngine: the sound device and its thread
    Director,       // Director: the scenes, the scheduler, the input dispatchers
    Count
};

class Services {
  public:
    using Make = void* (*)();
    using Teardown = void (*)(void* service);

    // Makes every engine service in the order of the list (those made already stay as they are).
    // Defined with the engine's top library, which sees them all.
    static void start();
    // Tears down every service made, outside ones first (newest first), then the engine's from
    // the bottom of the list up. After this every service is gone for good.
    static void end();
    static bool hasEnded() { return state().ended; }

    // A service from outside the engine, made and joined to the list; torn down before every
    // engine service.
    static void add(const char* name, void* service, Teardown teardown);
    // For a service from outside the engine, at each use: after `end` this logs the fault and
    // stops the process.
    static void checkReachable(const char* name) {
        if (state().ended) usedAfterTeardown(name);
    }

    // The name of a service ("Director").
    static const char* nameOf(Service service);
    // The names of the services torn down so far, in the order they went (the log says it too).
    static const std::vector<std::string>& teardownOrder() { return state().torn; }

    // The one instance of `service`, made by `make` on first use. After `end` (or while the service
    // itself is being torn down, or once it went), this logs the fault and stops the process.
    static void* reach(Service service, Make make, Teardown teardown);
    // Tears down one engine service now; its next use makes it anew. Only for a service that
    // nothing else holds on to (the audio engine's own `end`, which tests use).
    static void drop(Service service);

  private:
    struct Slot {
        void* object = nullptr;
        Teardown teardown = nullptr;
        bool gone = false;
    };
    struct Outside {
        std::string name;
        void* object;
        Teardown teardown;
    };
    struct State {
        Slot slots[static_cast<int>(Service::Count)];
        std::vector<Outside> outside;
        std::vector<std::string> torn;
        bool ended = false;
    };
    static State& state();
    [[noreturn]] static void usedAfterTeardown(const char* name);
};

}  // namespace engine
