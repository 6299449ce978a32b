/*
 * Wraps the renderer's stencil calls in a scoped object and counts open layers across all
 * instances, so the depth limit holds for nested clips together.
 */
#include "toolkit/TamoStencil.h"

#include "engine/render/GLRenderer.h"

namespace {
int g_openLayers = 0;
}

TamoStencil::TamoStencil(engine::GLRenderer* renderer, float alphaThreshold)
    : mRenderer(renderer), mAlphaThreshold(alphaThreshold) {}

TamoStencil::~TamoStencil() {
    // A stencil left open would clip everything drawn after it.
    if (mActive) end();
}

bool TamoStencil::begin_before_draw_mask() {
    mActive = false;
    if (!mRenderer || g_openLayers >= kMaxLayers) return false;
    if (!mRenderer->beginStencilLayer(false, mAlphaThreshold)) return false;
    // Counted only once the renderer has accepted the layer, so a refused begin leaves nothing for
    // end() to undo.
    ++g_openLayers;
    mActive = true;
    return true;
}

void TamoStencil::process_before_draw_child() {
    if (mActive) mRenderer->beginStencilContent();
}

void TamoStencil::end() {
    // Lets the destructor follow an explicit end() without lowering the shared count twice.
    if (!mActive) return;
    mRenderer->endStencilLayer();
    --g_openLayers;
    mActive = false;
}

int TamoStencil::currentLayerCount() {
    return g_openLayers;
}
