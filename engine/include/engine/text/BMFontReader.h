#pragma once
// Reads a bitmap font description in the common text ".fnt" form: lines of a tag followed by
// key=value pairs ("common lineHeight=40 base=32 scaleW=256 scaleH=256 pages=1",
// "page id=0 file=\"digits.png\"", "char id=48 x=0 y=0 width=20 height=30 xoffset=1
// yoffset=2 xadvance=22 page=0", "kerning first=49 second=48 amount=-2"). docs/bitmap-font-format.md
// describes what is read and what is refused.
//
// Takes bytes so it can be fed anything; never throws, answers false with a reason.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

struct BMFontGlyph {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int xOffset = 0;
    int yOffset = 0;
    int xAdvance = 0;
    int page = 0;
};

struct BMFontDocument {
    int lineHeight = 0;
    int base = 0;
    int scaleW = 0;
    int scaleH = 0;
    std::vector<std::string> pages;  // picture file names, relative to the .fnt file
    std::map<uint32_t, BMFontGlyph> glyphs;
    std::map<uint64_t, int> kerning;  // (first << 32 | second) -> amount

    int kerningAmount(uint32_t first, uint32_t second) const;
};

class BMFontReader {
  public:
    static bool parse(const unsigned char* bytes, std::size_t size, BMFontDocument& document,
                      std::string* error);
    static bool parseFile(const std::string& path, BMFontDocument& document, std::string* error);
};

}  // namespace engine
