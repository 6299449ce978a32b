#pragma once
// A label drawn from a bitmap font (docs/bitmap-font-format.md): UTF-8 text, "\n" line breaks,
// kerning, left / centre / right alignment of lines, an optional line width that lines are
// aligned within. Characters the font lacks are skipped. The content size is the text's box:
// the widest line (or the set width) by the line height times the line count.
//
// Fonts are read once and shared between labels; a broken font logs an error and the label
// shows nothing.

#include <memory>
#include <string>
#include <vector>

#include "engine/render/BlendFunc.h"
#include "engine/render/GLRenderer.h"
#include "engine/scene/Node.h"
#include "engine/text/TextAlignment.h"

namespace engine {

struct BMFontDocument;
class Texture2D;

class LabelBMFont : public Node {
  public:
    static LabelBMFont* create();
    // Null, logged, when the font cannot be read.
    static LabelBMFont* create(const std::string& text, const std::string& fntFile, float width = 0,
                               TextHAlignment alignment = TextHAlignment::Left);
    bool init() override;
    bool initWithString(const std::string& text, const std::string& fntFile, float width,
                        TextHAlignment alignment);
    ~LabelBMFont() override;

    virtual void setString(const std::string& text);
    const std::string& getString() const { return mText; }
    // Changes the font; false (logged) when it cannot be read, the old font then stays.
    bool setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return mFntFile; }
    void setAlignment(TextHAlignment alignment);
    TextHAlignment getAlignment() const { return mAlignment; }
    // 0: lines align within the widest line.
    void setWidth(float width);
    float getWidth() const { return mWidth; }
    float getLineHeight() const;

    void setBlendFunc(const BlendFunc& blend) { mBlend = blend; }
    const BlendFunc& getBlendFunc() const { return mBlend; }

    // Glyph quads drawn, for tests and layout checks.
    std::size_t getGlyphCount() const { return mGlyphs.size(); }
    // The bounds of glyph i in node space.
    Rect getGlyphRect(std::size_t index) const;

    // Forgets every shared font (they are read again on next use).
    static void purgeCachedData();

    // A font read once and shared by every label that uses it (defined in the source).
    struct Font;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

  protected:
    LabelBMFont() = default;
    void layout();

    struct Glyph {
        Quad quad;  // node space, colours filled at draw time
        std::size_t page;
    };

    std::string mText;
    std::string mFntFile;
    std::shared_ptr<Font> mFont;
    TextHAlignment mAlignment = TextHAlignment::Left;
    float mWidth = 0;
    BlendFunc mBlend = BlendFunc::kAlphaPremultiplied;
    std::vector<Glyph> mGlyphs;
};

}  // namespace engine
