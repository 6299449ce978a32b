#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "MediaFiles.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/GLWindow.h"
#include "launcher/MovieOverlay.h"
#include "launcher/MoviePlayer.h"
#include "support/HeadlessSurface.h"

namespace {

// Reads back what the offscreen GL drew: the movie fills the design area at its own aspect
// ratio, centred, with black bars (view mode 5).
TEST(MovieOverlay, DrawsTheMovieLetterboxedOverTheGame) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::GLWindow::Options options;
    auto window = engine::GLWindow::create(options);
    testing_support::keepLoadedLibraries();
    ASSERT_NE(nullptr, window);
    engine::GLRenderer renderer;
    ASSERT_TRUE(renderer.init());
    renderer.setFrameSize(960, 640);
    renderer.setDesignResolution(engine::Size(960, 640));

    // A 2:1 movie in a 3:2 area: 960 x 480 with 80-point bars above and below.
    std::string path = media_files::tempPath("wide.mp4");
    std::string error;
    ASSERT_TRUE(media_files::writeMp4(path, 64, 32, 10, 2, false, &error)) << error;
    launcher::MoviePlayer movie;
    movie.setSoundEnabled(false);
    ASSERT_TRUE(movie.open(path, error)) << error;
    movie.play();

    renderer.setClearColor(1, 0, 0, 1);  // the "game" under the movie is red
    renderer.beginFrame();
    renderer.endFrame();
    launcher::MovieOverlay overlay;
    overlay.draw(renderer, movie);

    auto red = [](std::uint32_t rgba) { return static_cast<int>(rgba >> 24); };
    auto green = [](std::uint32_t rgba) { return static_cast<int>((rgba >> 16) & 0xff); };
    std::uint32_t middle = renderer.readPixel(480, 320);
    std::uint32_t topBar = renderer.readPixel(480, 600);
    std::uint32_t bottomBar = renderer.readPixel(480, 40);
    std::uint32_t pictureTop = renderer.readPixel(480, 555);
    // The first picture is a flat grey of video level 40 (about 28 in full range).
    EXPECT_NEAR(28, red(middle), 6);
    EXPECT_NEAR(red(middle), green(middle), 3);
    EXPECT_EQ(0u, topBar >> 8);  // black, not the red game
    EXPECT_EQ(0u, bottomBar >> 8);
    EXPECT_NEAR(28, red(pictureTop), 6);
    std::remove(path.c_str());
}

}  // namespace
