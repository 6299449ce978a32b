/*
 * Holds pictures as GL textures, together with per-row lists of their opaque and clear pixels that
 * let drawing skip blending or whole areas. A texture either uploads its pixels at creation or
 * sets them aside, and then the first call that needs the GL name or the opacity uploads them.
 * Each upload scans the pixels into run lists before handing them to GL, and the questions about
 * areas are answered from those lists. Textures enter one shared set when uploaded or deferred and
 * leave it when destroyed, so that all of them can be reloaded together. Uploading, reloading and
 * destroying need the GL context to be current.
 */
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

// The result has a size and a path but no pixels and no GL name yet. A picture with an empty side
// gives null, which both callers pass on.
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
    // Without a path, reload has no file to read the picture from again, so a copy of the pixels
    // stays in memory.
    if (sourcePath.empty()) texture->mKeptPixels = image.getData();
    return finishCreate(texture, texture->upload(image.getData().data()));
}

Texture2D* Texture2D::createDeferred(Image&& image, const std::string& sourcePath) {
    Texture2D* texture = describing(image, sourcePath);
    if (!texture) return nullptr;
    // The buffer changes hands without a copy, and the caller's image is left without pixels. A
    // non-empty mDeferredPixels is what marks a texture as not yet uploaded.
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

void TexelRuns::clear() {
    mRowStart.clear();
    mRowStart.shrink_to_fit();
    mRuns.clear();
    mRuns.shrink_to_fit();
}

// Both ends are inclusive and are stored in 16 bits, so neither may exceed 65535.
void TexelRuns::add(int first, int last) {
    mRuns.push_back(static_cast<std::uint16_t>(first));
    mRuns.push_back(static_cast<std::uint16_t>(last));
}

bool TexelRuns::finish(int width) {
    // The closing entry lets the last row, too, be read as the range from mRowStart[y] to
    // mRowStart[y + 1]. The result is true when each row is one run over the full width, which for
    // width 4 means just the values 0 and 3.
    mRowStart.push_back(static_cast<std::uint32_t>(mRuns.size()));
    for (std::size_t y = 0; y + 1 < mRowStart.size(); ++y)
        if (mRowStart[y + 1] - mRowStart[y] != 2 || mRuns[mRowStart[y]] != 0 ||
            mRuns[mRowStart[y] + 1] != width - 1)
            return false;
    return true;
}

bool TexelRuns::runAt(int y, int x, int& first, int& last) const {
    // The + 1 also makes an emptied list answer false for any row.
    if (y < 0 || static_cast<std::size_t>(y) + 1 >= mRowStart.size()) return false;
    const std::uint16_t* runs = mRuns.data() + mRowStart[static_cast<std::size_t>(y)];
    const std::size_t count =
        (mRowStart[static_cast<std::size_t>(y) + 1] - mRowStart[static_cast<std::size_t>(y)]) / 2;
    std::size_t lo = 0, hi = count;  // the first run starting after x
    // With the runs 0-2 and 5-9, x = 6 ends at lo = 2 and finds 5-9. For x = 4, lo ends at 1, and
    // the run before it stops at 2, left of x, so there is no hit.
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (runs[mid * 2] <= x)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == 0 || runs[(lo - 1) * 2 + 1] < x) return false;
    first = runs[(lo - 1) * 2];
    last = runs[(lo - 1) * 2 + 1];
    return true;
}

bool TexelRuns::covers(int x0, int y0, int x1, int y1) const {
    // One run has to span the whole width asked about. That is enough because the scan makes each
    // run as long as it can be, so two runs of a row never touch.
    for (int y = y0; y <= y1; ++y) {
        int first, last;
        if (!runAt(y, x0, first, last) || last < x1) return false;
    }
    return true;
}

void Texture2D::findOpaqueAndClearPixels(const unsigned char* rgba) {
    // Opaque pictures can be drawn without blending and hide what lies under them; so can the
    // opaque parts of the others. Clear parts add nothing and need not be drawn.
    mOpaque = false;
    // A reload scans again, so answers drawn from the former pixels have to go, the remembered
    // mParts included.
    mOpaqueRuns.clear();
    mClearRuns.clear();
    mParts.clear();
    if (!rgba) return;
    for (int y = 0; y < mHeight; ++y) {
        mOpaqueRuns.beginRow();
        mClearRuns.beginRow();
        const unsigned char* row = rgba + static_cast<std::size_t>(y) * static_cast<std::size_t>(mWidth) * 4;
        for (int x = 0; x < mWidth;) {
            const unsigned char alpha = row[x * 4 + 3];
            const int first = x;
            // Alphas of 255 255 0 128 128 give the opaque run 0-1 and the clear run 2-2; the half
            // transparent pair goes into neither list.
            while (x < mWidth && row[x * 4 + 3] == alpha)
                ++x;
            if (alpha == 255) mOpaqueRuns.add(first, x - 1);
            if (alpha == 0) mClearRuns.add(first, x - 1);
        }
    }
    mOpaque = mOpaqueRuns.finish(mWidth);
    mClearRuns.finish(mWidth);
    // Nothing to look up where the answer is the same everywhere.
    if (mOpaque || mOpaqueRuns.empty()) mOpaqueRuns.clear();
    if (mClearRuns.empty()) mClearRuns.clear();
}

// Corners are inclusive. An area outside the picture comes out inverted, which callers test for:
// with width 10, columns 12-15 become 12-9.
void Texture2D::clampToPicture(int& x0, int& y0, int& x1, int& y1) const {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, mWidth - 1);
    y1 = std::min(y1, mHeight - 1);
}

bool Texture2D::isOpaqueArea(int x0, int y0, int x1, int y1) {
    // This has to come first: it uploads deferred pixels, without which there are no runs, and a
    // wholly opaque picture has its run list emptied.
    if (isOpaque()) return true;
    clampToPicture(x0, y0, x1, y1);
    if (mOpaqueRuns.empty() || x0 > x1 || y0 > y1) return false;
    return mOpaqueRuns.covers(x0, y0, x1, y1);
}

namespace {
// The largest rectangle of `runs` about (cx, cy), of half sizes in the proportion halfW : halfH,
// as its half sizes; false when not even the middle pixel is in a run.
bool largestAbout(const TexelRuns& runs, int cx, int cy, int halfW, int halfH, int& dx, int& dy) {
    if (!runs.covers(cx, cy, cx, cy)) return false;
    const int steps = std::max({halfW, halfH, 1});  // a pixel a step along the longer side
    int lo = 0, hi = steps;                         // the largest step whose rectangle lies in the runs
    while (lo < hi) {
        // Rounding up keeps the search moving when hi is lo + 1. Half sizes 10 and 4 give 10
        // steps, and the first try, mid = 5, tests a rectangle reaching 5 pixels sideways and 2 up
        // and down.
        const int mid = (lo + hi + 1) / 2;
        const int mx = halfW * mid / steps, my = halfH * mid / steps;
        if (runs.covers(cx - mx, cy - my, cx + mx, cy + my))
            lo = mid;
        else
            hi = mid - 1;
    }
    dx = halfW * lo / steps;
    dy = halfH * lo / steps;
    // A rectangle a single pixel wide or high counts as none.
    return dx > 0 && dy > 0;
}
}  // namespace

Texture2D::Parts Texture2D::partsOf(int x0, int y0, int x1, int y1) {
    Parts parts;
    clampToPicture(x0, y0, x1, y1);
    parts.seen = {x0, y0, x1, y1};
    if (isOpaque() || x0 > x1 || y0 > y1 || (mClearRuns.empty() && mOpaqueRuns.empty())) return parts;
    // Four 16-bit fields form the key, so the corners must lie between 0 and 65535. Clamping and
    // the test above have already ruled out negative ones.
    const std::uint64_t key = static_cast<std::uint64_t>(x0) | static_cast<std::uint64_t>(y0) << 16 |
                              static_cast<std::uint64_t>(x1) << 32 | static_cast<std::uint64_t>(y1) << 48;
    auto known = mParts.find(key);
    if (known != mParts.end()) return known->second;

    // The smallest rectangle holding what is not clear: each row's first and last such pixel.
    Box& seen = parts.seen;
    // Starts inverted, so the first row that is not clear sets all four sides. If every row is
    // clear it stays inverted, and `any` becomes false.
    seen = {x1 + 1, y1 + 1, x0 - 1, y0 - 1};
    for (int y = y0; y <= y1; ++y) {
        int first, last;
        int from = x0, to = x1;
        // For columns 0-9 with clear runs 0-2 and 8-9, from becomes 3 and to becomes 7.
        if (mClearRuns.runAt(y, x0, first, last)) from = last + 1;
        if (from > x1) continue;  // a clear row
        if (mClearRuns.runAt(y, x1, first, last)) to = first - 1;
        seen = {std::min(seen.x0, from), std::min(seen.y0, y), std::max(seen.x1, to), std::max(seen.y1, y)};
    }
    parts.any = seen.x0 <= seen.x1;
    if (parts.any) {
        // Both boxes grow from this centre, so at most one of them exists: the middle pixel cannot
        // be clear and opaque at once.
        const int cx = (seen.x0 + seen.x1) / 2, cy = (seen.y0 + seen.y1) / 2;
        const int halfW = (seen.x1 - seen.x0) / 2, halfH = (seen.y1 - seen.y0) / 2;
        int dx, dy;
        if ((parts.hole = largestAbout(mClearRuns, cx, cy, halfW, halfH, dx, dy)))
            parts.holeBox = {cx - dx, cy - dy, cx + dx, cy + dy};
        if ((parts.solid = largestAbout(mOpaqueRuns, cx, cy, halfW, halfH, dx, dy)))
            parts.solidBox = {cx - dx, cy - dy, cx + dx, cy + dy};
    }
    // Frames of an atlas are few; a picture whose texture coordinates move (one that scrolls)
    // asks about new rectangles every frame.
    if (mParts.size() >= 512) mParts.clear();
    mParts.emplace(key, parts);
    return parts;
}

void Texture2D::uploadDeferred() {
    // Emptied before the upload, so a failure is reported once and not tried again at each request
    // for the name.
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
    // Without pixels GL reserves storage whose contents are undefined until something is written
    // there.
    return finishCreate(texture, texture->upload(nullptr));
}

bool Texture2D::upload(const unsigned char* rgba) {
    // Entered even if a step below fails, so that reloadAll tries this texture again.
    liveTextures().insert(this);
    findOpaqueAndClearPixels(rgba);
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
        // The cache hears of it before the name is freed, since GL may give the same number to a
        // later texture.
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
    // Remembered because a reload makes a new GL name, to which upload applies the filter again.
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
        // The size must match: upload works with mWidth and mHeight and would read past the data
        // of a smaller picture.
        if (image.initWithFile(mSourcePath, &error) && image.getWidth() == mWidth &&
            image.getHeight() == mHeight)
            return upload(image.getData().data());
        log::error("Texture2D", "cannot reload '%s': %s", mSourcePath.c_str(), error.c_str());
        return upload(nullptr);
    }
    return upload(mKeptPixels.empty() ? nullptr : mKeptPixels.data());
}

void Texture2D::reloadAll() {
    // reload inserts the texture into the set being walked here; it is already a member, so the
    // set does not change.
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
