#include "engine/render/Texture2D.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <set>

#include "engine/base/Log.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Image.h"

namespace engine {

namespace {
// Never destroyed: textures still alive while the program exits must find it.
std::set<Texture2D*>& liveTextures() {
    static auto* textures = new std::set<Texture2D*>();
    return *textures;
}
}  // namespace

Texture2D* Texture2D::describing(const Image& image, const std::string& sourcePath) {
    if (image.getWidth() <= 0 || image.getHeight() <= 0) return nullptr;
    Texture2D* texture = new Texture2D();
    texture->mWidth = image.getWidth();
    texture->mHeight = image.getHeight();
    texture->mPremultiplied = image.isPremultiplied();
    texture->mSourcePath = sourcePath;
    return texture;
}

Texture2D* Texture2D::createWithImage(const Image& image, const std::string& sourcePath) {
    Texture2D* texture = describing(image, sourcePath);
    if (!texture) return nullptr;
    if (sourcePath.empty()) texture->mKeptPixels = image.getData();
    return finishCreate(texture, texture->upload(image.getData().data()));
}

Texture2D* Texture2D::createDeferred(Image&& image, const std::string& sourcePath) {
    Texture2D* texture = describing(image, sourcePath);
    if (!texture) return nullptr;
    texture->mDeferredPixels.swap(image.getData());
    liveTextures().insert(texture);
    texture->autorelease();
    return texture;
}

unsigned int Texture2D::getName() {
    if (!mDeferredPixels.empty()) uploadDeferred();
    return mName;
}

bool Texture2D::isOpaque() {
    if (!mDeferredPixels.empty()) uploadDeferred();
    return mOpaque;
}

void Texture2D::findOpaquePixels(const unsigned char* rgba) {
    // Opaque pictures can be drawn without blending and hide what lies under them; so can the
    // opaque parts of the others.
    mOpaque = false;
    mOpaqueRowStart.clear();
    mOpaqueRuns.clear();
    if (!rgba) return;
    bool whole = true;  // every row one run from edge to edge
    mOpaqueRowStart.reserve(static_cast<std::size_t>(mHeight) + 1);
    for (int y = 0; y < mHeight; ++y) {
        const std::size_t rowStart = mOpaqueRuns.size();
        mOpaqueRowStart.push_back(static_cast<std::uint32_t>(rowStart));
        const unsigned char* row = rgba + static_cast<std::size_t>(y) * static_cast<std::size_t>(mWidth) * 4;
        for (int x = 0; x < mWidth;) {
            if (row[x * 4 + 3] != 255) {
                ++x;
                continue;
            }
            const int first = x;
            while (x < mWidth && row[x * 4 + 3] == 255)
                ++x;
            mOpaqueRuns.push_back(static_cast<std::uint16_t>(first));
            mOpaqueRuns.push_back(static_cast<std::uint16_t>(x - 1));
        }
        whole = whole && mOpaqueRuns.size() == rowStart + 2 && mOpaqueRuns[rowStart] == 0 &&
                mOpaqueRuns[rowStart + 1] == mWidth - 1;
    }
    mOpaqueRowStart.push_back(static_cast<std::uint32_t>(mOpaqueRuns.size()));
    mOpaque = whole;
    if (whole || mOpaqueRuns.empty()) {
        // Nothing to look up: the answer is the same everywhere.
        mOpaqueRowStart.clear();
        mOpaqueRowStart.shrink_to_fit();
        mOpaqueRuns.clear();
        mOpaqueRuns.shrink_to_fit();
    }
}

bool Texture2D::isOpaqueArea(int x0, int y0, int x1, int y1) {
    if (isOpaque()) return true;
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, mWidth - 1);
    y1 = std::min(y1, mHeight - 1);
    if (mOpaqueRowStart.empty() || x0 > x1 || y0 > y1) return false;
    for (int y = y0; y <= y1; ++y) {
        // The row's runs are in order: the last one starting at or before x0 must reach x1.
        const std::uint16_t* first = mOpaqueRuns.data() + mOpaqueRowStart[static_cast<std::size_t>(y)];
        const std::uint16_t* last = mOpaqueRuns.data() + mOpaqueRowStart[static_cast<std::size_t>(y) + 1];
        const std::size_t runs = static_cast<std::size_t>(last - first) / 2;
        std::size_t lo = 0, hi = runs;  // the first run starting after x0
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            if (first[mid * 2] <= x0)
                lo = mid + 1;
            else
                hi = mid;
        }
        if (lo == 0 || first[(lo - 1) * 2 + 1] < x1) return false;
    }
    return true;
}

void Texture2D::uploadDeferred() {
    std::vector<unsigned char> pixels;
    pixels.swap(mDeferredPixels);
    if (!upload(pixels.data()))
        log::error("Texture2D", "'%s' could not be uploaded: it draws as nothing", mSourcePath.c_str());
}

Texture2D* Texture2D::createEmpty(int width, int height) {
    if (width <= 0 || height <= 0 || width > Image::kMaxSide || height > Image::kMaxSide) return nullptr;
    Texture2D* texture = new Texture2D();
    texture->mWidth = width;
    texture->mHeight = height;
    return finishCreate(texture, texture->upload(nullptr));
}

bool Texture2D::upload(const unsigned char* rgba) {
    liveTextures().insert(this);
    findOpaquePixels(rgba);
    glGenTextures(1, &mName);
    if (!mName) {
        log::error("Texture2D", "cannot make a GL texture");
        return false;
    }
    GLStateCache* cache = GLStateCache::getInstance();
    cache->bindTexture2D(mName);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, mWidth, mHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Non-power-of-two textures in GL ES 2 need clamping and no mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    applyFilter();
    if (glGetError() != GL_NO_ERROR) {
        log::error("Texture2D", "cannot upload a %dx%d texture", mWidth, mHeight);
        cache->deleteTexture(mName);
        glDeleteTextures(1, &mName);
        mName = 0;
        return false;
    }
    return true;
}

void Texture2D::applyFilter() {
    // A deferred picture takes its filter when it is uploaded.
    if (!mName) return;
    GLStateCache::getInstance()->bindTexture2D(mName);
    GLint filter = mLinear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void Texture2D::setAntiAliasTexParameters() {
    mLinear = true;
    applyFilter();
}

void Texture2D::setAliasTexParameters() {
    mLinear = false;
    applyFilter();
}

bool Texture2D::reload() {
    if (!mDeferredPixels.empty()) return true;  // uploaded on the new context when first drawn
    if (mName) {
        GLStateCache::getInstance()->deleteTexture(mName);
        glDeleteTextures(1, &mName);
        mName = 0;
    }
    if (!mSourcePath.empty()) {
        Image image;
        std::string error;
        if (image.initWithFile(mSourcePath, &error) && image.getWidth() == mWidth &&
            image.getHeight() == mHeight)
            return upload(image.getData().data());
        log::error("Texture2D", "cannot reload '%s': %s", mSourcePath.c_str(), error.c_str());
        return upload(nullptr);
    }
    return upload(mKeptPixels.empty() ? nullptr : mKeptPixels.data());
}

void Texture2D::reloadAll() {
    for (Texture2D* texture : liveTextures())
        texture->reload();
}

std::size_t Texture2D::getLiveCount() {
    return liveTextures().size();
}

Texture2D::~Texture2D() {
    liveTextures().erase(this);
    if (mName) {
        GLStateCache::getInstance()->deleteTexture(mName);
        glDeleteTextures(1, &mName);
    }
}

}  // namespace engine
