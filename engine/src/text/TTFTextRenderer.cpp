/*
 * Renders UTF-8 text into an RGBA image with SDL_ttf. The text is split at line breaks, wrapped to
 * the box width and cut to fixed limits, and only then is the image sized and each line copied in
 * at its aligned position. Opened fonts stay in a map shared by all calls until closeFonts empties
 * it.
 */
#include "engine/text/TTFTextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/text/FontLocator.h"

namespace engine {

namespace {
const char* kTag = "LabelTTF";

// Keyed by file path and point size, since a TTF_Font is opened at one size. The map owns the
// fonts, so callers must not close them. It is allocated once and never destroyed, so no
// destructor touches SDL_ttf at exit.
std::map<std::pair<std::string, int>, TTF_Font*>& openFonts() {
    static auto* fonts = new std::map<std::pair<std::string, int>, TTF_Font*>();
    return *fonts;
}

// Starts SDL_ttf on first use and returns the font from the map, opening it if needed. Returns
// null if the library, the file lookup or the opening fails; failures are not remembered, so a
// later call tries again.
TTF_Font* openFont(const std::string& name, int size) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log::error(kTag, "cannot start the font renderer: %s", TTF_GetError());
        return nullptr;
    }
    std::string path = FontLocator::findFontFile(name);
    if (path.empty()) return nullptr;
    auto key = std::make_pair(path, size);
    auto it = openFonts().find(key);
    if (it != openFonts().end()) return it->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    if (!font) {
        log::error(kTag, "cannot open font '%s': %s", path.c_str(), TTF_GetError());
        return nullptr;
    }
    openFonts()[key] = font;
    return font;
}

// Gives the width in pixels, or 0 for empty text and when SDL_ttf cannot measure it, which callers
// treat as a line that fits.
int measure(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

// The byte length of the UTF-8 sequence that starts with `lead` (1 for stray bytes, so broken
// text still advances).
size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Appends the paragraph to lines, filling each with as many words as fit. A width of zero or less
// turns wrapping off. An empty paragraph is appended as an empty line, so blank lines in the text
// keep their height.
void wrapParagraph(TTF_Font* font, const std::string& paragraph, int width, std::vector<std::string>& lines) {
    if (width <= 0 || measure(font, paragraph) <= width) {
        lines.push_back(paragraph);
        return;
    }
    std::string line;
    size_t i = 0;
    while (i < paragraph.size()) {
        size_t space = paragraph.find(' ', i);
        std::string word = paragraph.substr(i, space == std::string::npos ? std::string::npos : space - i);
        i = space == std::string::npos ? paragraph.size() : space + 1;
        std::string candidate = line.empty() ? word : line + " " + word;
        // With a width of 100, a line of 70 that would measure 95 with the next word takes it; at
        // 105 the line is stored and the word is handled on its own below.
        if (measure(font, candidate) <= width) {
            line = candidate;
            continue;
        }
        if (!line.empty()) lines.push_back(line);
        line.clear();
        // The word alone is too wide: break it between characters.
        size_t j = 0;
        while (j < word.size()) {
            // Whole sequences are moved so that a character is not split between lines; the
            // minimum keeps a sequence cut off at the end within the word.
            size_t len = std::min(sequenceLength(static_cast<unsigned char>(word[j])), word.size() - j);
            std::string next = line + word.substr(j, len);
            // An empty line accepts its first character even if that alone is too wide, so no
            // empty lines are stored here and each step advances. What remains of the word stays
            // in line, where the next word may join it.
            if (!line.empty() && measure(font, next) > width) {
                lines.push_back(line);
                line = word.substr(j, len);
            } else {
                line = next;
            }
            j += len;
        }
    }
    if (!line.empty()) lines.push_back(line);
}

// Cuts a line to what fits in the widest picture we make, so outside text of any length can
// never ask for a gigantic surface.
void fitLine(TTF_Font* font, std::string& line) {
    if (measure(font, line) <= Image::kMaxSide) return;
    std::string kept;
    size_t i = 0;
    while (i < line.size()) {
        size_t len = std::min(sequenceLength(static_cast<unsigned char>(line[i])), line.size() - i);
        std::string next = kept + line.substr(i, len);
        if (measure(font, next) > Image::kMaxSide) break;
        kept.swap(next);
        i += len;
    }
    line.swap(kept);
}

constexpr size_t kMaxTextBytes = 16384;
constexpr float kMaxFontSize = 512;

}  // namespace

// Returns false for empty text or when no font can be opened, leaving the image untouched. A
// single line that cannot be rendered is logged and left out, and the result is still true.
bool TTFTextRenderer::render(const std::string& fullText, const Style& style, Image& image) {
    if (fullText.empty()) return false;
    std::string text = fullText.substr(0, kMaxTextBytes);
    // The size is capped at 512, and NaN or infinity becomes 24. Rounding follows, so 12.5 gives
    // 13, and a size of 0 is raised to 1.
    float fontSize = std::isfinite(style.fontSize) ? std::min(style.fontSize, kMaxFontSize) : 24.0f;
    int size = std::max(1, static_cast<int>(std::lround(fontSize)));
    TTF_Font* font = openFont(style.fontName, size);
    if (!font) return false;

    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        wrapParagraph(font, text.substr(start, nl == std::string::npos ? std::string::npos : nl - start),
                      style.boxWidth, lines);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    // Comes before fitting and measuring, so those loops and textHeight are bounded however many
    // line breaks the text holds.
    if (lines.size() > 256) lines.resize(256);
    for (std::string& line : lines)
        fitLine(font, line);
    int lineSkip = std::max(1, TTF_FontLineSkip(font));
    int textWidth = 0;
    for (const std::string& line : lines)
        textWidth = std::max(textWidth, measure(font, line));
    int textHeight = lineSkip * static_cast<int>(lines.size());
    // A positive box side wins over the measured text. Both sides end up between 1 and
    // Image::kMaxSide.
    int width = std::min(Image::kMaxSide, std::max(1, style.boxWidth > 0 ? style.boxWidth : textWidth));
    int height = std::min(Image::kMaxSide, std::max(1, style.boxHeight > 0 ? style.boxHeight : textHeight));
    image.initWithRGBA(width, height, nullptr, true);
    std::vector<unsigned char>& out = image.getData();

    int top = 0;
    // In a height of 100 with 60 of text, Center starts at 20 and Bottom at 40. Text taller than
    // the image gives a negative top, and the rows outside are skipped while copying.
    if (style.vAlignment == TextVAlignment::Center)
        top = (height - textHeight) / 2;
    else if (style.vAlignment == TextVAlignment::Bottom)
        top = height - textHeight;
    SDL_Color white = {255, 255, 255, 255};
    for (size_t n = 0; n < lines.size(); ++n) {
        // A blank line has nothing to render, but its index n still counts in lineTop, which
        // leaves the gap.
        if (lines[n].empty()) continue;
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, lines[n].c_str(), white);
        if (!rendered) {
            log::error(kTag, "cannot render a line of text: %s", TTF_GetError());
            continue;
        }
        // RGBA32 puts the bytes in memory as R, G, B, A on any platform, so alpha is at offset 3.
        // The first surface is freed whether or not the conversion succeeds.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        if (!rgba) continue;
        int left = 0;
        if (style.hAlignment == TextHAlignment::Center)
            left = (width - rgba->w) / 2;
        else if (style.hAlignment == TextHAlignment::Right)
            left = width - rgba->w;
        int lineTop = top + static_cast<int>(n) * lineSkip;
        SDL_LockSurface(rgba);
        for (int y = 0; y < rgba->h; ++y) {
            int dy = lineTop + y;
            if (dy < 0 || dy >= height) continue;
            // Rows are found by pitch because SDL may pad them beyond w * 4 bytes.
            const unsigned char* src = static_cast<const unsigned char*>(rgba->pixels) + y * rgba->pitch;
            for (int x = 0; x < rgba->w; ++x) {
                int dx = left + x;
                if (dx < 0 || dx >= width) continue;
                unsigned char a = src[x * 4 + 3];
                unsigned char* d =
                    out.data() +
                    (static_cast<size_t>(dy) * static_cast<size_t>(width) + static_cast<size_t>(dx)) * 4;
                // Writes white multiplied by its alpha, so all four channels are equal. Where
                // neighbouring lines overlap the larger value stays, so a line's transparent edge
                // does not erase the one above.
                if (a > d[3]) d[0] = d[1] = d[2] = d[3] = a;
            }
        }
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
    }
    return true;
}

// Invalidates the font pointers handed out so far. Clearing the map makes the next openFont open
// its file afresh instead of finding a closed font.
void TTFTextRenderer::closeFonts() {
    for (auto& entry : openFonts())
        TTF_CloseFont(entry.second);
    openFonts().clear();
}

}  // namespace engine
