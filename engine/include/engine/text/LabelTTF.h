#pragma once
// A label drawn with a system or bundled TrueType font (see FontLocator): UTF-8 text, Korean
// included, at a font size, optionally inside a box of given dimensions with horizontal and
// vertical alignment (the text wraps at the box width). The text is rendered to a texture of
// its own when it changes; empty text shows nothing.

#include <string>

#include "engine/render/Sprite.h"
#include "engine/text/TextAlignment.h"

namespace engine {

class LabelTTF : public Sprite {
  public:
    static LabelTTF* create();
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment,
                            TextVAlignment vAlignment = TextVAlignment::Top);
    bool init() override;
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                        const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);

    virtual void setString(const std::string& text);
    const std::string& getString() const { return mText; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return mFontName; }
    void setFontSize(float size);
    float getFontSize() const { return mFontSize; }
    // (0, 0): as large as the text.
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return mDimensions; }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return mHAlignment; }
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return mVAlignment; }

  protected:
    LabelTTF() = default;
    void updateTexture();

    std::string mText;
    std::string mFontName;
    float mFontSize = 24;
    Size mDimensions;
    TextHAlignment mHAlignment = TextHAlignment::Left;
    TextVAlignment mVAlignment = TextVAlignment::Top;
};

}  // namespace engine
