/*
 * Shows text as a sprite whose texture is a picture of the whole text. The setters store one
 * property and call updateTexture, which renders the picture again at once, so changing several
 * properties renders several times. Initialisation stores them all first and renders once.
 */
#include "engine/text/LabelTTF.h"

#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/text/TTFTextRenderer.h"

namespace engine {

LabelTTF* LabelTTF::create() {
    LabelTTF* label = new LabelTTF();
    return finishCreate(label, label->init());
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
    LabelTTF* label = new LabelTTF();
    return finishCreate(label, label->initWithString(text, fontName, fontSize, Size(), TextHAlignment::Left,
                                                     TextVAlignment::Top));
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    LabelTTF* label = new LabelTTF();
    return finishCreate(label,
                        label->initWithString(text, fontName, fontSize, dimensions, hAlignment, vAlignment));
}

bool LabelTTF::init() {
    return initWithString("", "", 24, Size(), TextHAlignment::Left, TextVAlignment::Top);
}

bool LabelTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                              const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    // Starts as a sprite without a texture; updateTexture supplies one when there is text to show.
    if (!Sprite::initWithTexture(nullptr, Rect(), false)) return false;
    mText = text;
    mFontName = fontName;
    mFontSize = fontSize;
    mDimensions = dimensions;
    mHAlignment = hAlignment;
    mVAlignment = vAlignment;
    updateTexture();
    return true;
}

void LabelTTF::setString(const std::string& text) {
    // Unchanged text is skipped only if its picture exists or none is needed. When an earlier
    // rendering failed, setting the same text again retries it.
    if (text == mText && (mTexture || text.empty())) return;
    mText = text;
    updateTexture();
}

void LabelTTF::setFontName(const std::string& fontName) {
    mFontName = fontName;
    updateTexture();
}

void LabelTTF::setFontSize(float size) {
    mFontSize = size;
    updateTexture();
}

void LabelTTF::setDimensions(const Size& dimensions) {
    mDimensions = dimensions;
    updateTexture();
}

void LabelTTF::setHorizontalAlignment(TextHAlignment alignment) {
    mHAlignment = alignment;
    updateTexture();
}

void LabelTTF::setVerticalAlignment(TextVAlignment alignment) {
    mVAlignment = alignment;
    updateTexture();
}

// Copies the properties into a style, renders to an image and makes the texture from it. Empty
// text or a failed rendering leaves the texture null.
void LabelTTF::updateTexture() {
    TTFTextRenderer::Style style;
    style.fontName = mFontName;
    style.fontSize = mFontSize;
    // The fraction is dropped: 99.7 becomes 99. A side that is zero here lets the renderer size
    // the picture by the text.
    style.boxWidth = static_cast<int>(mDimensions.width);
    style.boxHeight = static_cast<int>(mDimensions.height);
    style.hAlignment = mHAlignment;
    style.vAlignment = mVAlignment;
    Image image;
    Texture2D* texture = nullptr;
    if (!mText.empty() && TTFTextRenderer::render(mText, style, image))
        texture = Texture2D::createWithImage(image);
    setTexture(texture);
    // Without a picture the label takes the size of the requested box.
    if (!texture) setContentSize(mDimensions);
}

}  // namespace engine
