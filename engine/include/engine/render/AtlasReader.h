#pragma once
// Reads a sprite atlas description: an XML property list that names the atlas picture and,
// for each frame, where it lies in the picture, whether it is stored turned a quarter turn,
// and how it was trimmed. docs/atlas-format.md describes the format.
//
// The reader takes bytes so it can be fed anything (the fuzz target does); it never throws
// and answers false with a readable reason for every broken input.

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

struct AtlasFrame {
    std::string name;
    // Where the frame's pixels lie in the picture, in pixels from the top left. For a rotated
    // frame, width and height are those of the upright frame; in the picture it covers
    // height x width.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool rotated = false;
    // How far the centre of the trimmed frame lies from the centre of the untrimmed picture,
    // in pixels, y pointing up.
    float offsetX = 0;
    float offsetY = 0;
    // The untrimmed size.
    int sourceWidth = 0;
    int sourceHeight = 0;
};

struct AtlasDocument {
    std::string textureFileName;  // empty: the description's own name with ".png"
    int textureWidth = 0;         // 0 when the file does not say
    int textureHeight = 0;
    std::vector<AtlasFrame> frames;
};

class AtlasReader {
  public:
    static bool parse(const unsigned char* bytes, std::size_t size, AtlasDocument& document,
                      std::string* error);
    static bool parseFile(const std::string& path, AtlasDocument& document, std::string* error);
};

}  // namespace engine
