#pragma once
// Draws the movie's current picture over the game: full screen, letterboxed (view mode 5, the
// one the game uses): the picture is scaled as large as fits the design area at its own aspect
// ratio and centred, with black around it.

#include <cstdint>

namespace engine {
class GLRenderer;
class Texture2D;
}  // namespace engine

namespace launcher {

class MoviePlayer;

class MovieOverlay {
  public:
    ~MovieOverlay();
    // Call after the director's frame, before the screenshot and the swap.
    void draw(engine::GLRenderer& renderer, const MoviePlayer& movie);
    void clear();

  private:
    engine::Texture2D* mTexture = nullptr;  // retained
    std::uint64_t mSerial = 0;
};

}  // namespace launcher
