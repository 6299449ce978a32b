#pragma once
// A GL texture of RGBA pixels. It remembers where its pixels came from (a file, or a copy of
// the pixels for textures made in memory, such as text), so `reload` can upload them again on
// a new GL context.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Image;

// The runs of pixels of each row of a picture that share a property (fully opaque, or clear):
// row y's runs are runs[rowStart[y]] up to the next row's start, as first and last x, in order.
class TexelRuns {
  public:
    void clear();
    bool empty() const { return mRuns.empty(); }
    void beginRow() { mRowStart.push_back(static_cast<std::uint32_t>(mRuns.size())); }
    void add(int first, int last);
    // Closes the last row; answers whether every row was one run from 0 to width - 1.
    bool finish(int width);
    // Whether every pixel from (x0, y0) to (x1, y1), both included, lies in a run.
    bool covers(int x0, int y0, int x1, int y1) const;
    // The run of row y that holds x, if one does.
    bool runAt(int y, int x, int& first, int& last) const;

  private:
    std::vector<std::uint32_t> mRowStart;
    std::vector<std::uint16_t> mRuns;
};

class Texture2D : public Ref {
  public:
    // Autoreleased; null when the image is empty or the upload fails.
    static Texture2D* createWithImage(const Image& image, const std::string& sourcePath = "");
    // A picture of a file, taking the image's pixels: uploaded when first drawn, so a screen
    // that makes several pictures at once does not upload them all in one frame.
    static Texture2D* createDeferred(Image&& image, const std::string& sourcePath);
    // An uninitialised texture (render targets draw into it).
    static Texture2D* createEmpty(int width, int height);

    // The GL name; a deferred picture is uploaded now.
    unsigned int getName();
    int getPixelsWide() const { return mWidth; }
    int getPixelsHigh() const { return mHeight; }
    bool hasPremultipliedAlpha() const { return mPremultiplied; }
    const std::string& getSourcePath() const { return mSourcePath; }
    // Every pixel fully opaque (known for pictures; an empty texture, drawn into, is not).
    bool isOpaque();
    // Every pixel of the rectangle from (x0, y0) to (x1, y1), both included, fully opaque: a
    // part of a picture with see-through parts elsewhere (a panel's middle in an atlas).
    bool isOpaqueArea(int x0, int y0, int x1, int y1);
    // What lies in the rectangle from (x0, y0) to (x1, y1), both included: the smallest
    // rectangle holding all of its pixels that are not clear (alpha 0), and, about that one's
    // middle and of its proportions, the largest clear rectangle (a ring's hole) and the largest
    // opaque one (a rounded icon's body), where there are such. Textures drawn into are not
    // known: all of them shows, none of it opaque.
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    struct Parts {
        bool any = true;  // false: every pixel clear
        Box seen;
        bool hole = false, solid = false;
        Box holeBox, solidBox;
    };
    Parts partsOf(int x0, int y0, int x1, int y1);
    // Declares that the picture hides what lies under it wherever it is drawn at full opacity:
    // it is then drawn without blending and its alpha is ignored (a render texture holding a
    // whole screen, for one).
    void setOpaque(bool opaque) { mOpaque = opaque; }

    // Linear filtering (smooth) or nearest (crisp pixels). Linear by default.
    void setAntiAliasTexParameters();
    void setAliasTexParameters();
    bool isAntiAliased() const { return mLinear; }

    // Makes a new GL texture with the same pixels (after a context loss). Textures that were
    // drawn into are made again empty.
    bool reload();
    // Reloads every live texture, cached or not (labels and render targets too).
    static void reloadAll();
    // How many textures are alive right now, cached or not. Screens that make and drop pictures
    // every frame must bring this back to where it was, or GL memory grows without end.
    static std::size_t getLiveCount();

    ~Texture2D() override;

  private:
    Texture2D() = default;
    // A texture of the image's size and kind, nothing uploaded yet; null for an empty image.
    static Texture2D* describing(const Image& image, const std::string& sourcePath);
    bool upload(const unsigned char* rgba);
    void findOpaqueAndClearPixels(const unsigned char* rgba);
    // Cuts a rectangle of pixels, both corners included, down to the picture.
    void clampToPicture(int& x0, int& y0, int& x1, int& y1) const;
    void applyFilter();
    void uploadDeferred();

    unsigned int mName = 0;
    int mWidth = 0;
    int mHeight = 0;
    bool mPremultiplied = true;
    bool mLinear = true;
    bool mOpaque = false;
    std::string mSourcePath;
    std::vector<unsigned char> mKeptPixels;
    std::vector<unsigned char> mDeferredPixels;  // not uploaded yet
    // Of a picture that is not opaque throughout: its opaque pixels and its clear ones, and the
    // parts already asked about (the same frames of an atlas are asked every frame).
    TexelRuns mOpaqueRuns;
    TexelRuns mClearRuns;
    std::unordered_map<std::uint64_t, Parts> mParts;
};

}  // namespace engine
