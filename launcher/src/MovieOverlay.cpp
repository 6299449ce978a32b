#include "launcher/MovieOverlay.h"

#include <algorithm>

#include "engine/render/BlendFunc.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "launcher/MoviePlayer.h"

namespace launcher {

MovieOverlay::~MovieOverlay() {
    clear();
}

void MovieOverlay::clear() {
    if (mTexture) mTexture->release();
    mTexture = nullptr;
    mSerial = 0;
}

void MovieOverlay::draw(engine::GLRenderer& renderer, const MoviePlayer& movie) {
    if (movie.getFrame().empty()) return;
    if (!mTexture || mSerial != movie.getFrameSerial()) {
        engine::Image image;
        // Movie pictures are opaque, so premultiplied or not they are the same pixels.
        if (!image.initWithRGBA(movie.getWidth(), movie.getHeight(), movie.getFrame().data(), true)) return;
        engine::Texture2D* texture = engine::Texture2D::createWithImage(image);
        if (!texture) return;
        texture->retain();
        clear();
        mTexture = texture;
        mSerial = movie.getFrameSerial();
    }
    const engine::Size& design = renderer.getDesignResolution();
    float scale = std::min(design.width / movie.getWidth(), design.height / movie.getHeight());
    float w = movie.getWidth() * scale, h = movie.getHeight() * scale;
    float x = (design.width - w) / 2, y = (design.height - h) / 2;

    renderer.drawFullScreenQuad(engine::Color4B(0, 0, 0, 255));
    auto corner = [](float px, float py, float u, float v) {
        engine::V2F_C4B_T2F out;
        out.x = px;
        out.y = py;
        out.r = out.g = out.b = out.a = 255;
        out.u = u;
        out.v = v;
        return out;
    };
    // Image rows run from the top, so the top of the picture is v = 0.
    engine::Quad quad;
    quad.bl = corner(x, y, 0, 1);
    quad.br = corner(x + w, y, 1, 1);
    quad.tl = corner(x, y + h, 0, 0);
    quad.tr = corner(x + w, y + h, 1, 0);
    renderer.drawQuads(mTexture, renderer.getProgram(engine::GLProgram::kPositionTextureColor),
                       engine::BlendFunc::kAlphaPremultiplied, &quad, 1);
    renderer.flush();
}

}  // namespace launcher
