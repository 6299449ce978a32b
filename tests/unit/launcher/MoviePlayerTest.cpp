/*
 * Plays a short movie that the suite encodes itself and checks pictures, sound, clock and failures
 * against known values. A test opens the file, calls play and then drives time with advance until
 * isFinished, with a step limit so that a stalled player fails instead of hanging. Sound is
 * observed from outside the player by a second source on the shared mix bus. The movie file and
 * the result of making it are static, so they are produced once and each test that needs them
 * asserts them first.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "MediaFiles.h"
#include "launcher/MixBus.h"
#include "launcher/MoviePlayer.h"

namespace {

using launcher::MoviePlayer;

class MoviePlayerTest : public testing::Test {
  protected:
    // A failed encoding is only noted here; the tests that need the file then fail with the
    // encoder's own message, while the one for bad files can still run.
    static void SetUpTestSuite() {
        path = media_files::tempPath("movie.mp4");
        std::string error;
        made = media_files::writeMp4(path, 64, 48, 10, 5, true, &error);  // 0.5 s
        if (!made) why = error;
    }
    static void TearDownTestSuite() { std::remove(path.c_str()); }
    static inline std::string path;
    static inline bool made = false;
    static inline std::string why;
};

TEST_F(MoviePlayerTest, ShowsEachPictureOnTimeAndFinishesAfterItsDuration) {
    ASSERT_TRUE(made) << why;
    MoviePlayer movie;
    std::string error;
    ASSERT_TRUE(movie.open(path, error)) << error;
    EXPECT_EQ(64, movie.getWidth());
    EXPECT_EQ(48, movie.getHeight());
    EXPECT_NEAR(0.5, movie.getDuration(), 0.05);
    movie.play();

    int steps = 0;
    // Starts at a level no pixel can have, so the first picture counts as a change and five
    // pictures give five changes.
    int lastLevel = -1, changes = 0;
    while (!movie.isFinished() && steps < 600) {
        movie.advance(1.0 / 60.0);
        ++steps;
        // Four bytes for each pixel, rows without padding.
        ASSERT_EQ(64u * 48u * 4u, movie.getFrame().size());
        int level = movie.getFrame()[0];  // grey: red is the video-range luma 40 + 20 * i, widened
        if (level != lastLevel) {
            ++changes;
            lastLevel = level;
        }
        // Picture i is due from i / 10 s on (the clock's sums of 1/60 land a hair off the
        // boundaries, so those frames are not checked).
        double tenths = movie.getPosition() * 10;
        // Position 0.25 s gives 2.5 tenths and so picture 2; the limit of 4 keeps the last picture
        // expected if the file runs slightly longer than 0.5 s.
        int expectedPicture = std::min(4, static_cast<int>(tenths));
        bool nearBoundary = std::abs(tenths - std::round(tenths)) < 1e-6;
        if (!movie.isFinished() && !nearBoundary) {
            // Widening maps video levels 16 to 235 onto 0 to 255: picture 1 has luma 60 and is
            // expected near (60 - 16) * 255 / 219, about 51. Neighbouring pictures lie some 23
            // apart, so a tolerance of 6 absorbs coding loss without letting a wrong picture pass.
            EXPECT_NEAR((40 + 20 * expectedPicture - 16) * 255.0 / 219.0, level, 6)
                << "at " << movie.getPosition();
        }
    }
    EXPECT_TRUE(movie.isFinished());
    EXPECT_NEAR(movie.getDuration() * 60, steps, 1.0);
    EXPECT_EQ(5u, movie.getFramesDecoded());
    EXPECT_EQ(5, changes);
}

// Sits after the movie on the mix bus and notes whether the device buffers carry sound.
class LoudnessProbe : public launcher::MixSource {
  public:
    // Only reads the stream, so the sound is left as it was. The byte count is halved because
    // samples are 16-bit, and a buffer of another format is ignored because the cast would misread
    // it.
    void mixInto(std::uint8_t* stream, int bytes, const launcher::MixFormat& format) override {
        if (format.format != AUDIO_S16SYS) return;
        const std::int16_t* samples = reinterpret_cast<const std::int16_t*>(stream);
        for (int i = 0; i < bytes / 2; ++i)
            peak = std::max<int>(peak, std::abs(samples[i]));
        ++buffers;
    }
    // Atomic because the device's callback writes them while the test's loop reads them.
    std::atomic<int> peak{0};
    std::atomic<int> buffers{0};
};

TEST_F(MoviePlayerTest, ItsSoundTrackReachesTheDevice) {
    ASSERT_TRUE(made) << why;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    launcher::MixBus* bus = launcher::MixBus::getInstance();
    ASSERT_NE(nullptr, bus);
    if (bus->format().format != AUDIO_S16SYS) GTEST_SKIP() << "the device does not mix 16-bit samples";
    MoviePlayer movie;
    std::string error;
    ASSERT_TRUE(movie.open(path, error)) << error;
    LoudnessProbe probe;
    movie.play();
    bus->add(&probe);  // after the movie, so it hears what the movie added
    // The movie's clock is stepped by hand but the device pulls its buffers in real time, so each
    // step sleeps a millisecond to let it run. A movie of 0.5 s ends after about 300 steps; the
    // loop normally stops earlier, once the tone is heard.
    for (int i = 0; i < 4000 && probe.peak < 1000 && !movie.isFinished(); ++i) {
        movie.advance(1.0 / 600.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The bus was given the address of a local object, so it must be taken off before the scope
    // ends.
    bus->remove(&probe);
    EXPECT_GT(probe.peak, 1000);  // the tone is written at about a third of full scale
}

TEST_F(MoviePlayerTest, WithoutPicturesOnlyTheClockRuns) {
    ASSERT_TRUE(made) << why;
    MoviePlayer movie;
    // Both switches are set before open, and the count of one decoded picture below shows that
    // opening still decodes the first.
    movie.setDecodePictures(false);
    movie.setSoundEnabled(false);
    std::string error;
    ASSERT_TRUE(movie.open(path, error)) << error;
    movie.play();
    int steps = 0;
    while (!movie.isFinished() && steps < 600) {
        movie.advance(1.0 / 60.0);
        ++steps;
    }
    EXPECT_NEAR(movie.getDuration() * 60, steps, 1.0);
    EXPECT_EQ(1u, movie.getFramesDecoded());  // only the first, decoded to check the file
}

TEST_F(MoviePlayerTest, AMissingOrUndecodableFileFailsAtOnce) {
    MoviePlayer movie;
    std::string error;
    EXPECT_FALSE(movie.open(media_files::tempPath("nothing.mp4"), error));
    EXPECT_NE(std::string::npos, error.find("no movie file"));

    std::string junk = media_files::tempPath("junk.mp4");
    std::FILE* f = std::fopen(junk.c_str(), "wb");
    for (int i = 0; i < 200; ++i)
        std::fputs("not a movie at all ", f);
    std::fclose(f);
    // Cleared so that the text checked next must come from the second open and not from the one
    // before.
    error.clear();
    EXPECT_FALSE(movie.open(junk, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(MoviePlayer::State::Closed, movie.getState());
    movie.advance(1.0);  // a closed player ignores the clock
    EXPECT_FALSE(movie.isFinished());
    std::remove(junk.c_str());
}

}  // namespace
