/*
 * Opens an SDL window with an OpenGL ES 2.0 context and releases both with the object. create()
 * depends on its order: choose the video driver, start SDL video, set the GL attributes, open the
 * window, create the context, make it current, then query it. If SDL video, the window or the
 * context fails, it logs SDL's error and returns null.
 */
#include "engine/render/GLWindow.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {

namespace {
const char* kTag = "GLWindow";

bool hasDisplay() {
#if defined(__EMSCRIPTEN__)
    return true;  // the page's canvas
#else
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x && *x) || (wayland && *wayland);
#endif
}
}  // namespace

std::unique_ptr<GLWindow> GLWindow::create(const Options& options) {
    // With no driver chosen and nothing to show a window on, use the offscreen driver so the
    // same program runs on a build machine.
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if ((!chosen || !*chosen) && !hasDisplay()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log::error(kTag, "cannot start SDL video: %s", SDL_GetError());
        return nullptr;
    }
    // From here on an early return destroys this object, and its destructor undoes what has been
    // done so far. The failed start above returns before the object exists, so SDL video is not
    // shut down for a start that never happened.
    std::unique_ptr<GLWindow> window(new GLWindow());
    const char* driver = SDL_GetCurrentVideoDriver();
    // Asks which driver is really running, so "offscreen" chosen through the environment counts as
    // headless too.
    window->mHeadless = driver && std::strcmp(driver, "offscreen") == 0;

    // SDL reads these attributes when it creates the window and context; set later, they would not
    // affect this one.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
#if defined(__EMSCRIPTEN__)
    // A page composites a canvas that has alpha over what lies beneath it, and its pictures
    // keep the alpha the blending left behind: the window shows no alpha, so neither does the canvas.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
#endif
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | (options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    window->mWindow = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, flags);
    if (!window->mWindow) {
        log::error(kTag, "cannot create a %dx%d window: %s", options.width, options.height, SDL_GetError());
        return nullptr;
    }
    window->mContext = SDL_GL_CreateContext(window->mWindow);
    if (!window->mContext) {
        log::error(kTag, "cannot create an OpenGL ES 2.0 context: %s", SDL_GetError());
        return nullptr;
    }
    // The swap interval and the GL queries below act on the current context, so this has to come
    // first.
    SDL_GL_MakeCurrent(window->mWindow, window->mContext);
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    GLint stencil = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    window->mStencilBits = stencil;
    // Too few stencil bits are logged but do not fail the creation; mStencilBits keeps the count
    // that was really granted.
    if (stencil < 8) log::error(kTag, "the GL surface has %d stencil bits; clipping needs 8", stencil);
    log::debug(kTag, "%s on %s (%s), %dx%d", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)), driver ? driver : "?",
               window->getDrawableWidth(), window->getDrawableHeight());
    return window;
}

GLWindow::~GLWindow() {
    // The context goes before its window. Either may be missing when create() gave up halfway, but
    // SDL video was started by then, so it is always released.
    if (mContext) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(mContext));
    if (mWindow) SDL_DestroyWindow(mWindow);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GLWindow::makeCurrent() {
    SDL_GL_MakeCurrent(mWindow, static_cast<SDL_GLContext>(mContext));
}

void GLWindow::swapBuffers() {
    SDL_GL_SwapWindow(mWindow);
}

int GLWindow::getDrawableWidth() const {
    int w = 0, h = 0;
    // Size of the GL surface in pixels, asked of SDL on each call rather than remembered from the
    // options.
    SDL_GL_GetDrawableSize(mWindow, &w, &h);
    return w;
}

int GLWindow::getDrawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(mWindow, &w, &h);
    return h;
}

}  // namespace engine
