#pragma once
// The drawing surface: an SDL2 window (or SDL's offscreen surface when there is no display)
// with an OpenGL ES 2.0 context that has 8 stencil bits, which stencil clipping needs.
//
// Headless runs set SDL_VIDEODRIVER=offscreen (Mesa then renders in software); a window asked
// for with no display to show it on falls back to the offscreen driver on its own.

#include <memory>
#include <string>

#include "engine/platform/GLView.h"

struct SDL_Window;

namespace engine {

class GLWindow {
  public:
    struct Options {
        int width = static_cast<int>(GLView::kDefaultDesignWidth);
        int height = static_cast<int>(GLView::kDefaultDesignHeight);
        std::string title = "Beatling";
        // Shown on screen; a hidden window still renders (the offscreen driver never shows).
        bool visible = false;
        bool vsync = false;
    };

    // Answers null, with a logged reason, when no GL ES 2.0 context with a stencil buffer can
    // be made.
    static std::unique_ptr<GLWindow> create(const Options& options);
    ~GLWindow();
    GLWindow(const GLWindow&) = delete;
    GLWindow& operator=(const GLWindow&) = delete;

    void makeCurrent();
    void swapBuffers();

    // The size of the default framebuffer in pixels (the GL view's frame size).
    int getDrawableWidth() const;
    int getDrawableHeight() const;
    int getStencilBits() const { return mStencilBits; }
    // True when running on SDL's offscreen driver.
    bool isHeadless() const { return mHeadless; }
    SDL_Window* getSDLWindow() const { return mWindow; }

  private:
    GLWindow() = default;

    SDL_Window* mWindow = nullptr;
    void* mContext = nullptr;
    int mStencilBits = 0;
    bool mHeadless = false;
};

}  // namespace engine
