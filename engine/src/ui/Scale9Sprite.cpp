/*
 * Draws a sprite frame cut into a three by three grid, so that it can be resized while its corners
 * keep their size. The create methods lead to initWithSpriteFrame, which stores the centre
 * rectangle and takes the frame's size as the content size. Each draw rebuilds the quads from the
 * current frame, insets and content size, so the setters have no cached geometry to refresh.
 */
#include "engine/ui/Scale9Sprite.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

Scale9Sprite* Scale9Sprite::create() {
    Scale9Sprite* s = new Scale9Sprite();
    return finishCreate(s, s->init());
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) return nullptr;
    return createWithSpriteFrame(
        SpriteFrame::create(texture, Rect(0, 0, static_cast<float>(texture->getPixelsWide()),
                                          static_cast<float>(texture->getPixelsHigh()))),
        capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) return nullptr;
    Scale9Sprite* s = new Scale9Sprite();
    return finishCreate(s, s->initWithSpriteFrame(frame, capInsets));
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log::error("Scale9Sprite", "no sprite frame named '%s'", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame, capInsets);
}

bool Scale9Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    return true;
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!init()) return false;
    mCapInsets = capInsets;
    setSpriteFrame(frame);
    return true;
}

Scale9Sprite::~Scale9Sprite() = default;

// A new frame resets the content size to its own, so a stretched size has to be set again
// afterwards. A null frame leaves the size as it was, and nothing is drawn.
void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    mFrame = frame;
    if (frame) setContentSize(frame->getRect().size);
}

// The rectangle is the stretchable centre in frame coordinates, y down from the top, not four
// margins.
void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    mCapInsets = capInsets;
}

Size Scale9Sprite::getOriginalSize() const {
    return mFrame ? mFrame->getRect().size : Size();
}

std::vector<Quad> Scale9Sprite::getQuads() const {
    std::vector<Quad> quads;
    if (!mFrame || !mFrame->getTexture()) return quads;
    const Rect& rect = mFrame->getRect();
    float fw = rect.size.width, fh = rect.size.height;
    if (fw <= 0 || fh <= 0) return quads;
    Rect centre = mCapInsets;
    // An empty centre means equal thirds: a 30 x 30 frame is cut at 10 and 20 on both axes.
    if (centre.size.width <= 0 || centre.size.height <= 0) centre = Rect(fw / 3, fh / 3, fw / 3, fh / 3);
    // Slice edges in the frame (x right, y down from the top) ...
    float sx[4] = {0, std::clamp(centre.getMinX(), 0.0f, fw), std::clamp(centre.getMaxX(), 0.0f, fw), fw};
    float sy[4] = {0, std::clamp(centre.getMinY(), 0.0f, fh), std::clamp(centre.getMaxY(), 0.0f, fh), fh};
    // ... and where they land in the content (x right, y up from the bottom).
    float w = mContentSize.width, h = mContentSize.height;
    // These are the border thicknesses, which keep their size while the centre takes up the rest.
    // With the 30 x 30 frame and a content size of 100 x 50, dx is 0, 10, 90, 100 and dy is 50,
    // 40, 10, 0.
    float left = sx[1], right = fw - sx[2], top = sy[1], bottom = fh - sy[2];
    // When the content is narrower than both borders together, they shrink in proportion instead
    // of overlapping. Borders of 10 and 10 in a width of 10 give kx 0.5, so dx is 0, 5, 5, 10 and
    // the middle column vanishes.
    float kx = left + right > w && left + right > 0 ? w / (left + right) : 1.0f;
    float ky = top + bottom > h && top + bottom > 0 ? h / (top + bottom) : 1.0f;
    float dx[4] = {0, left * kx, w - right * kx, w};
    float dy[4] = {h, h - top * ky, bottom * ky, 0};  // indexed like sy: from the top down

    Texture2D* texture = mFrame->getTexture();
    float tw = static_cast<float>(texture->getPixelsWide()),
          th = static_cast<float>(texture->getPixelsHigh());
    bool rotated = mFrame->isRotated();
    // Texture coordinates of a point of the upright frame.
    auto uv = [&](float fx, float fy, float& u, float& v) {
        // The rect keeps the upright size, so height runs along u here. A 40 x 20 frame at (100,
        // 200) has its upright top left at texel (120, 200) and its bottom right at (100, 240).
        if (rotated) {
            // Stored a quarter turn clockwise: upright (x, y) lies at (height - y, x).
            u = (rect.origin.x + (fh - fy)) / tw;
            v = (rect.origin.y + fx) / th;
        } else {
            u = (rect.origin.x + fx) / tw;
            v = (rect.origin.y + fy) / th;
        }
    };
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // Skip slices with no source area, such as the left column when the centre starts at x
            // 0.
            if (sx[col + 1] <= sx[col] || sy[row + 1] <= sy[row]) continue;
            // Skip slices squeezed to nothing in the content; the row test is reversed because dy
            // falls as the row number rises.
            if (dx[col + 1] <= dx[col] || dy[row] <= dy[row + 1]) continue;
            Quad q;
            // The four arrays below follow this corner order. The bottom corners use row + 1,
            // since rows count down from the top.
            V2F_C4B_T2F* corners[4] = {&q.bl, &q.br, &q.tl, &q.tr};
            const float fx[4] = {sx[col], sx[col + 1], sx[col], sx[col + 1]};
            const float fy[4] = {sy[row + 1], sy[row + 1], sy[row], sy[row]};
            const float px[4] = {dx[col], dx[col + 1], dx[col], dx[col + 1]};
            const float py[4] = {dy[row + 1], dy[row + 1], dy[row], dy[row]};
            for (int i = 0; i < 4; ++i) {
                float u, v;
                uv(fx[i], fy[i], u, v);
                *corners[i] = {px[i], py[i], 255, 255, 255, 255, u, v};
            }
            quads.push_back(q);
        }
    return quads;
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    GLRenderer* gl = dynamic_cast<GLRenderer*>(&renderer);
    // With any other kind of renderer the sprite draws nothing.
    if (!gl || !mFrame) return;
    std::vector<Quad> quads = getQuads();
    if (quads.empty()) return;
    const Color4B color = premultipliedColor(getDisplayedColor(), getDisplayedOpacity());
    for (Quad& q : quads) {
        // The quads are this call's own copy in node space, so they can be moved to world space in
        // place.
        q.transform(nodeToWorld);
        q.tint(color);
    }
    gl->drawQuads(mFrame->getTexture(),
                  ShaderCache::getInstance()->getProgram(GLProgram::kPositionTextureColor), mBlend,
                  quads.data(), quads.size());
}

}  // namespace engine
