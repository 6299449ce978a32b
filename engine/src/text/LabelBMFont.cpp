/*
 * Loads bitmap fonts and draws text with them as one textured quad per visible glyph. A font and
 * its pictures are read once, checked, cached by full path and shared between labels. Each setter
 * stores its value and calls layout, which rebuilds the quads in the label's own coordinates and
 * sets the content size. Drawing then only copies, transforms and tints those quads, so opacity
 * and position changes need no new layout.
 */
#include "engine/text/LabelBMFont.h"

#include <algorithm>
#include <map>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Services.h"
#include "engine/render/GLProgram.h"
#include "engine/render/ResourceResolver.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/text/BMFontReader.h"
#include "engine/text/Utf8.h"

namespace engine {

namespace {
const char* kTag = "LabelBMFont";
}

// One loaded font, shared by the cache and the labels that use it. The pictures stand in the order
// of document.pages, because a glyph names its picture by index.
struct LabelBMFont::Font {
    BMFontDocument document;
    std::vector<RefPtr<Texture2D>> pages;
};

namespace {

using FontCache = std::map<std::string, std::shared_ptr<LabelBMFont::Font>>;

// Fonts by full path, with their pictures; one of the engine's services, so the pictures go
// with the other caches' while the GL context is current.
FontCache& fontCache() {
    return *static_cast<FontCache*>(Services::reach(
        Service::BitmapFonts, []() -> void* { return new FontCache(); },
        [](void* p) { delete static_cast<FontCache*>(p); }));
}

}  // namespace

// Reads a font and its pictures, checking that every glyph lies inside its picture.
static std::shared_ptr<LabelBMFont::Font> loadFont(const std::string& fntFile) {
    std::string path = ResourceResolver::fullPath(fntFile);
    auto it = fontCache().find(path);
    // A cached font was checked when it was loaded, so it is returned without reading the file or
    // the pictures again.
    if (it != fontCache().end()) return it->second;
    auto font = std::make_shared<LabelBMFont::Font>();
    std::string error;
    if (!BMFontReader::parseFile(path, font->document, &error)) {
        log::error(kTag, "cannot read font: %s", error.c_str());
        return nullptr;
    }
    size_t slash = path.find_last_of('/');
    // Keeps the trailing slash so that picture names can be appended: "fonts/a.fnt" gives
    // "fonts/", and the page "a.png" becomes "fonts/a.png". A page name that begins with '/' is
    // used as it is.
    std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    for (const std::string& page : font->document.pages) {
        Texture2D* texture = TextureCache::getInstance()->addImage(page[0] == '/' ? page : dir + page);
        if (!texture) {
            log::error(kTag, "font '%s' lacks its picture '%s'", fntFile.c_str(), page.c_str());
            return nullptr;
        }
        font->pages.push_back(texture);
    }
    for (const auto& entry : font->document.glyphs) {
        const BMFontGlyph& g = entry.second;
        Texture2D* page = font->pages[static_cast<size_t>(g.page)];
        // The far edges are exclusive: in a picture 256 wide, x 246 with width 10 just fits, while
        // x 250 with width 10 reaches 260 and rejects the whole font.
        if (g.x + g.width > page->getPixelsWide() || g.y + g.height > page->getPixelsHigh()) {
            log::error(kTag, "font '%s': glyph %u lies outside its picture", fntFile.c_str(), entry.first);
            return nullptr;
        }
    }
    // Stored only after the checks have passed, so a font that failed is not cached and the next
    // request tries it again.
    fontCache()[path] = font;
    return font;
}

LabelBMFont* LabelBMFont::create() {
    LabelBMFont* label = new LabelBMFont();
    return finishCreate(label, label->init());
}

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile, float width,
                                 TextHAlignment alignment) {
    LabelBMFont* label = new LabelBMFont();
    return finishCreate(label, label->initWithString(text, fntFile, width, alignment));
}

bool LabelBMFont::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    return true;
}

bool LabelBMFont::initWithString(const std::string& text, const std::string& fntFile, float width,
                                 TextHAlignment alignment) {
    if (!init()) return false;
    // An empty font name is allowed: the label then has no glyphs until setFntFile succeeds. A
    // name that cannot be loaded makes the initialisation fail.
    if (!fntFile.empty() && !setFntFile(fntFile)) return false;
    // Width and alignment are stored directly because the setString below does the layout that
    // uses them.
    mWidth = width;
    mAlignment = alignment;
    setString(text);
    return true;
}

LabelBMFont::~LabelBMFont() = default;

void LabelBMFont::purgeCachedData() {
    // Labels hold their own shared pointer to the font, so those already on screen keep drawing.
    // Only later loads read the files again.
    fontCache().clear();
}

void LabelBMFont::setString(const std::string& text) {
    mText = text;
    layout();
}

bool LabelBMFont::setFntFile(const std::string& fntFile) {
    // Loaded into a local first: on failure the label keeps its former font, name and quads.
    std::shared_ptr<Font> font = loadFont(fntFile);
    if (!font) return false;
    mFont = font;
    mFntFile = fntFile;
    layout();
    return true;
}

void LabelBMFont::setAlignment(TextHAlignment alignment) {
    mAlignment = alignment;
    layout();
}

void LabelBMFont::setWidth(float width) {
    mWidth = width;
    layout();
}

float LabelBMFont::getLineHeight() const {
    return mFont ? static_cast<float>(mFont->document.lineHeight) : 0.0f;
}

// The index counts stored quads, not characters: line breaks, characters the font lacks and glyphs
// without area have none. In "a\nb" the index of "b" is 1. An index past the end gives a default
// Rect.
Rect LabelBMFont::getGlyphRect(std::size_t index) const {
    if (index >= mGlyphs.size()) return Rect();
    const Quad& q = mGlyphs[index].quad;
    return Rect(q.bl.x, q.bl.y, q.tr.x - q.bl.x, q.tr.y - q.bl.y);
}

// Rebuilds the quads from mText, mFont, mWidth and mAlignment. It works in two passes, since a
// line's shift depends on its full width, and for an unset mWidth on the widest line too. Text
// breaks only at '\n'; mWidth affects alignment and content size but wraps nothing.
void LabelBMFont::layout() {
    mGlyphs.clear();
    if (!mFont || mText.empty()) {
        setContentSize(Size(mWidth > 0 ? mWidth : 0, 0));
        return;
    }
    const BMFontDocument& doc = mFont->document;
    std::vector<std::uint32_t> codes = utf8::decode(mText);
    // Counts the same '\n' codes that advance the line index below, so the index stays within
    // lineWidths. There is at least one line, which max_element relies on.
    std::size_t lineCount = 1 + static_cast<std::size_t>(std::count(codes.begin(), codes.end(), '\n'));
    float lineHeight = static_cast<float>(doc.lineHeight);
    float height = lineHeight * static_cast<float>(lineCount);

    // First pass in pen coordinates; lines are shifted for alignment once their widths are known.
    std::vector<float> lineWidths(lineCount, 0.0f);
    // Runs parallel to mGlyphs: entry i is the line of glyph i, so both must be pushed together.
    std::vector<std::size_t> glyphLine;
    float pen = 0;
    std::size_t line = 0;
    // Zero means there is no left neighbour to kern against, as at the start of a line.
    std::uint32_t previous = 0;
    for (std::uint32_t code : codes) {
        if (code == '\n') {
            lineWidths[line] = pen;
            ++line;
            pen = 0;
            previous = 0;
            continue;
        }
        auto found = doc.glyphs.find(code);
        // A character the font lacks takes no room and leaves previous alone, so the glyphs on
        // either side of it are kerned as neighbours.
        if (found == doc.glyphs.end()) continue;
        const BMFontGlyph& g = found->second;
        if (previous) pen += static_cast<float>(doc.kerningAmount(previous, code));
        previous = code;
        Texture2D* page = mFont->pages[static_cast<std::size_t>(g.page)];
        float tw = static_cast<float>(page->getPixelsWide()), th = static_cast<float>(page->getPixelsHigh());
        float x0 = pen + static_cast<float>(g.xOffset);
        float top = height - lineHeight * static_cast<float>(line) - static_cast<float>(g.yOffset);
        float x1 = x0 + static_cast<float>(g.width), y0 = top - static_cast<float>(g.height);
        // Turns pixels into fractions of the picture: x 64 and width 32 in a picture 256 wide give
        // u0 0.25 and u1 0.375. The glyph's y is measured from its upper edge, so v0 goes to the
        // top corners.
        float u0 = static_cast<float>(g.x) / tw, u1 = static_cast<float>(g.x + g.width) / tw;
        float v0 = static_cast<float>(g.y) / th, v1 = static_cast<float>(g.y + g.height) / th;
        Glyph glyph;
        glyph.page = static_cast<std::size_t>(g.page);
        glyph.quad.bl = {x0, y0, 255, 255, 255, 255, u0, v1};
        glyph.quad.br = {x1, y0, 255, 255, 255, 255, u1, v1};
        glyph.quad.tl = {x0, top, 255, 255, 255, 255, u0, v0};
        glyph.quad.tr = {x1, top, 255, 255, 255, 255, u1, v0};
        // Glyphs without area, as a space often is, get no quad but still move the pen below.
        if (g.width > 0 && g.height > 0) {
            mGlyphs.push_back(glyph);
            glyphLine.push_back(line);
        }
        pen += static_cast<float>(g.xAdvance);
    }
    // The last line has no '\n' after it, so its width is recorded here.
    lineWidths[line] = pen;
    float widest = *std::max_element(lineWidths.begin(), lineWidths.end());
    float width = mWidth > 0 ? mWidth : widest;
    for (std::size_t i = 0; i < mGlyphs.size(); ++i) {
        float shift = 0;
        float lineWidth = lineWidths[glyphLine[i]];
        // For a width of 200 and a line of 120, Center shifts by 40 and Right by 80. A line wider
        // than mWidth gets a negative shift and sticks out on the left.
        if (mAlignment == TextHAlignment::Center)
            shift = (width - lineWidth) / 2;
        else if (mAlignment == TextHAlignment::Right)
            shift = width - lineWidth;
        for (V2F_C4B_T2F* v :
             {&mGlyphs[i].quad.bl, &mGlyphs[i].quad.br, &mGlyphs[i].quad.tl, &mGlyphs[i].quad.tr})
            v->x += shift;
    }
    setContentSize(Size(width, height));
}

void LabelBMFont::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    GLRenderer* gl = dynamic_cast<GLRenderer*>(&renderer);
    if (!gl || !mFont || mGlyphs.empty()) return;
    const Color3B& c = getDisplayedColor();
    // Font pictures are premultiplied: opacity scales the colour too.
    Color4B color = premultipliedColor(c, getDisplayedOpacity());
    GLProgram* program = ShaderCache::getInstance()->getProgram(GLProgram::kPositionTextureColor);
    std::vector<Quad> quads;
    quads.reserve(mGlyphs.size());
    // Quads drawn in one call share one texture, so each picture gets its own pass over the glyphs
    // and at most one draw call.
    for (std::size_t page = 0; page < mFont->pages.size(); ++page) {
        quads.clear();
        for (const Glyph& glyph : mGlyphs) {
            if (glyph.page != page) continue;
            // Works on a copy: the stored quads must stay in node coordinates and untinted for the
            // next frame.
            Quad q = glyph.quad;
            q.transform(nodeToWorld);
            q.tint(color);
            quads.push_back(q);
        }
        if (!quads.empty()) gl->drawQuads(mFont->pages[page], program, mBlend, quads.data(), quads.size());
    }
}

}  // namespace engine
