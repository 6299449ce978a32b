#include "launcher/MovieOverlay.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "engine/render/BlendFunc.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/GLStateCache.h"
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
    // One texture of the movie's size, its pixels replaced in place when the picture changes:
    // a texture per picture would churn GL objects 24 times a second.
    if (mTexture &&
        (mTexture->getPixelsWide() != movie.getWidth() || mTexture->getPixelsHigh() != movie.getHeight()))
        clear();
    if (!mTexture) {
        mTexture = engine::Texture2D::createEmpty(movie.getWidth(), movie.getHeight());
        if (!mTexture) return;
        mTexture->retain();
        mSerial = 0;
    }
    if (mSerial != movie.getFrameSerial()) {
        renderer.flush();
        engine::GLStateCache::getInstance()->bindTexture2D(mTexture->getName());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, movie.getWidth(), movie.getHeight(), GL_RGBA,
                        GL_UNSIGNED_BYTE, movie.getFrame().data());
        mSerial = movie.getFrameSerial();
    }
    const engine::Size& design = renderer.getDesignResolution();
    const float movieWidth = static_cast<float>(movie.getWidth());
    const float movieHeight = static_cast<float>(movie.getHeight());
    float scale = std::min(design.width / movieWidth, design.height / movieHeight);
    float w = movieWidth * scale, h = movieHeight * scale;
    float x = (design.width - w) / 2, y = (design.height - h) / 2;

    renderer.drawFullScreenQuad(engine::Color4B(0, 0, 0, 255));
    // Image rows run from the top, so the top of the picture is v = 0.
    const engine::Quad quad = engine::Quad::picture(engine::Rect(x, y, w, h), 0, 1, 1, 0);
    renderer.drawQuads(mTexture, renderer.getProgram(engine::GLProgram::kPositionTextureColor),
                       engine::BlendFunc::kAlphaPremultiplied, &quad, 1);
    renderer.flush();
}

}  // namespace launcher
