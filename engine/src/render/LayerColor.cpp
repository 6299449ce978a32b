/*
 * Draws one untextured rectangle as large as the node's content size. The create functions lead
 * through the init functions to the three-argument initWithColor, which splits the colour into
 * node colour and opacity and stores the size. At each draw, cornerColors supplies four colours
 * and draw joins them with the transformed corners into a single quad. LayerGradient reuses this
 * path with its own cornerColors.
 */
#include "engine/render/LayerColor.h"

#include "engine/render/GLProgram.h"
#include "engine/render/GLRenderer.h"
#include "engine/scene/Director.h"

namespace engine {

LayerColor* LayerColor::create() {
    LayerColor* layer = new LayerColor();
    return finishCreate(layer, layer->init());
}

LayerColor* LayerColor::create(const Color4B& color) {
    LayerColor* layer = new LayerColor();
    return finishCreate(layer, layer->initWithColor(color));
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    LayerColor* layer = new LayerColor();
    return finishCreate(layer, layer->initWithColor(color, width, height));
}

// Alpha 0 makes a layer that covers the window but shows nothing until it is given an opacity.
bool LayerColor::init() {
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidth(float width) {
    setContentSize(Size(width, mContentSize.height));
}

void LayerColor::changeHeight(float height) {
    setContentSize(Size(mContentSize.width, height));
}

void LayerColor::changeWidthAndHeight(float width, float height) {
    setContentSize(Size(width, height));
}

void LayerColor::cornerColors(Color4B corners[4]) const {
    Color4B c(getDisplayedColor(), getDisplayedOpacity());
    for (int i = 0; i < 4; ++i)
        corners[i] = c;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    GLRenderer* gl = dynamic_cast<GLRenderer*>(&renderer);
    if (!gl || mContentSize.width <= 0 || mContentSize.height <= 0) return;
    Color4B c[4];
    cornerColors(c);
    const Point corners[4] = {Point(0, 0), Point(mContentSize.width, 0), Point(0, mContentSize.height),
                              Point(mContentSize.width, mContentSize.height)};
    Quad q;
    // The pointers follow the order of the corner points: bottom left, bottom right, top left, top
    // right. cornerColors must fill its array in this order too, or colours land on the wrong
    // corners.
    V2F_C4B_T2F* v[4] = {&q.bl, &q.br, &q.tl, &q.tr};
    for (int i = 0; i < 4; ++i) {
        Point p = nodeToWorld.apply(corners[i]);
        *v[i] = {p.x, p.y, c[i].r, c[i].g, c[i].b, c[i].a, 0.0f, 0.0f};
    }
    // The position-colour program reads no texture coordinates, so the null texture and the zero u
    // and v have no effect on the picture.
    gl->drawQuads(nullptr, gl->getProgram(GLProgram::kPositionColor), mBlend, &q, 1);
}

}  // namespace engine
