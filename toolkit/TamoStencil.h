#pragma once
// One nested stencil clip for the length of one drawing of one clipping node.
//
// Up to eight stencils can be open at once (one stencil bit each); a ninth refuses to begin, and
// its node then draws none of its clipped content. Usage:
//
//     TamoStencil stencil(renderer);
//     if (stencil.begin_before_draw_mask()) {
//         ...draw the mask shape...
//         stencil.process_before_draw_child();
//         ...draw the clipped content...
//         stencil.end();
//     }
//
// The stencil state itself lives in the GL renderer, which saves and restores it per layer.

namespace engine {
class GLRenderer;
}

class TamoStencil {
  public:
    static constexpr int kMaxLayers = 8;

    // Fragments of the mask with alpha at or below the threshold do not count.
    explicit TamoStencil(engine::GLRenderer* renderer, float alphaThreshold = 1.0f);
    ~TamoStencil();
    TamoStencil(const TamoStencil&) = delete;
    TamoStencil& operator=(const TamoStencil&) = delete;

    // Opens the next layer; what is drawn next marks where the content may show. False, with
    // nothing changed, when eight layers are open already.
    bool begin_before_draw_mask();
    // What is drawn next shows only inside the marks of this and every enclosing layer.
    void process_before_draw_child();
    // Closes the layer and restores the state from before it.
    void end();

    bool isActive() const { return mActive; }
    // How many stencils are open now.
    static int currentLayerCount();

  private:
    engine::GLRenderer* mRenderer;  // not owned
    float mAlphaThreshold;
    bool mActive = false;
};
