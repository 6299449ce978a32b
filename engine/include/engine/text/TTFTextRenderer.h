#pragma once
// Renders UTF-8 text with a TrueType font (SDL2_ttf over FreeType) into an image: white glyphs
// with alpha, premultiplied, so a label tints them with its colour.
//
// Lines break at "\n"; with a box width set, words also wrap to fit it (a word longer than the
// box is split between characters). With a box, lines are aligned inside it; without one the
// image is as large as the text.

#include <string>

#include "engine/text/TextAlignment.h"

namespace engine {

class Image;

class TTFTextRenderer {
  public:
    struct Style {
        std::string fontName;
        float fontSize = 24;
        int boxWidth = 0;   // 0: as wide as the longest line
        int boxHeight = 0;  // 0: as tall as the lines
        TextHAlignment hAlignment = TextHAlignment::Left;
        TextVAlignment vAlignment = TextVAlignment::Top;
    };

    // False with a logged reason when no font can be opened. Empty text gives a false answer
    // too (there is nothing to draw); the label then shows nothing.
    static bool render(const std::string& text, const Style& style, Image& image);
    // Closes every open font (before SDL_ttf shuts down).
    static void closeFonts();
};

}  // namespace engine
