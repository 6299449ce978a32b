#pragma once
// Finds the font file for a system-font label's font name.
//
// A name that is a font file ("fonts/kids.ttf") is resolved like any resource. Otherwise a
// bundled "fonts/<name>.ttf" wins, then the default font file when one is set (an empty name
// always means the default), then the system's fonts are asked through fontconfig for the best
// match of the family that also covers Korean, so Korean text always has glyphs. The answer is
// cached per name.

#include <string>

namespace engine {

class FontLocator {
  public:
    // The host path of a font file, or empty when the system has no font at all.
    static std::string findFontFile(const std::string& fontName);
    // The bundled font for labels that name none or a font we lack (a resource name or a host
    // path); empty leaves it to the system.
    static void setDefaultFontFile(const std::string& file);
};

}  // namespace engine
