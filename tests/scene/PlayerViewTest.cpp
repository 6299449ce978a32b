// What a child sees and touches in the real launcher, headless: the intro's skip arrow over the
// first-run movie, taps anywhere on a hit circle judged (and the drum's taps left to the drum),
// notes that stand out from the slideshow behind the lanes, and the game in the child's language.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <json/json.h>

#include "engine/render/Image.h"
#include "support/TempDataDir.h"

namespace {

namespace fs = std::filesystem;

// WCAG relative luminance of an sRGB colour.
double luminance(int r, int g, int b) {
    auto linear = [](int c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

double contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

class PlayerView : public testing::Test {
  protected:
    // A headless fixed-step run with its own data folder; the arguments are ours.
    int launch(const std::string& args) {
        const std::string command = std::string("SDL_AUDIODRIVER=dummy '") + BEATLING_LAUNCHER +
                                    "' --headless --fixed-step --data-dir '" + file("data") + "' " + args +
                                    " > '" + file("run.log") + "' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string file(const std::string& name) const { return (dir / name).string(); }
    void forgetProgress() const { fs::remove_all(dir / "data"); }
    std::string log() const {
        std::ifstream in(file("run.log"));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    Json::Value summary() const {
        Json::Value value;
        std::ifstream in(file("summary.json"));
        Json::Reader().parse(in, value);
        return value;
    }
    engine::Image shot(const std::string& name) const {
        engine::Image image;
        std::string error;
        EXPECT_TRUE(image.initWithFile(file(name), &error)) << error;
        return image;
    }
    // Taps at two points, one after the other every `every` frames, for `frames` frames.
    std::string tapScript(int x1, int x2, int frames, int every) const {
        std::ofstream out(file("taps.txt"));
        for (int f = 0; f < frames; f += every)
            out << f << " tap " << x1 << " 150\n" << f + every / 2 << " tap " << x2 << " 150\n";
        return file("taps.txt");
    }

    testing_support::TempDataDir folder;
    fs::path dir{folder.path()};
};

// Pixel (x, y) of a screenshot, y from the top.
struct Pixel {
    int r, g, b;
};
Pixel at(const engine::Image& image, int x, int y) {
    const unsigned char* p = image.getData().data() + (std::size_t(y) * image.getWidth() + x) * 4;
    return {p[0], p[1], p[2]};
}

TEST_F(PlayerView, TheIntroSkipArrowShowsOverTheFirstRunMovie) {
    ASSERT_EQ(0, launch("--frames 121 --screenshot 120:'" + file("intro.png") + "'")) << log();
    ASSERT_NE(std::string::npos, log().find("playing first_intro.mp4")) << log();
    engine::Image image = shot("intro.png");
    // The arrow is an orange disc at (880, 80), 116 points across.
    int orange = 0;
    for (int y = 560 - 50; y < 560 + 50; ++y)
        for (int x = 880 - 50; x < 880 + 50; ++x) {
            const Pixel p = at(image, x, y);
            if (p.r > 230 && p.g > 120 && p.g < 190 && p.b < 100) ++orange;
        }
    EXPECT_GT(orange, 2500) << "the skip arrow is hidden under the movie";
    // ... and the movie plays around it.
    const Pixel middle = at(image, 480, 320);
    EXPECT_GT(middle.r + middle.g + middle.b, 90) << "the movie is not shown";
}

// Taps on the hit circles away from their middles: x 200 is inside the left circle (74..224),
// x 760 inside the right one (734..884). Every tap note and the press of the held last chord
// are judged; quick taps let go of the held chord at once, which misses its release alone.
TEST_F(PlayerView, ATapAnywhereOnAHitCircleIsJudged) {
    ASSERT_EQ(0, launch("--no-draw --play twinkle:easy:1 --until-result --frames 8000 --input '" +
                        tapScript(200, 760, 8000, 4) + "' --summary '" + file("summary.json") + "'"))
        << log();
    Json::Value play = summary();
    ASSERT_GT(play["notes"].asInt(), 20);
    EXPECT_EQ(1, play["miss"].asInt()) << play.toStyledString();
    EXPECT_EQ(play["notes"].asInt() - 1, play["perfect"].asInt() + play["good"].asInt());
}

// Where the lane buttons reach into the drum's zone the drum still takes the taps of its section.
TEST_F(PlayerView, DuringADrumSectionTheDrumTakesTheTapsOnTheCircles) {
    ASSERT_EQ(0, launch("--no-draw --play twinkle:hard:1 --until-result --frames 12000 --input '" +
                        tapScript(200, 760, 12000, 4) + "' --summary '" + file("summary.json") + "'"))
        << log();
    Json::Value play = summary();
    EXPECT_GT(play["drumHits"].asInt(), 5) << play.toStyledString();
    EXPECT_GT(play["perfect"].asInt() + play["good"].asInt(), play["notes"].asInt() / 2);
}

// Before the first note comes down, the lanes show what the slideshow looks like through them;
// every note's fill must keep a 3:1 contrast with the brightest of it. (The first note, on the
// intro's first chord, enters the lanes a little after "go!", frame 80.)
TEST_F(PlayerView, NotesStandOutFromTheSlideshowBehindTheLanes) {
    ASSERT_EQ(0, launch("--play twinkle:hard:1 --frames 81 --screenshot 80:'" + file("lanes.png") + "'"))
        << log();
    engine::Image image = shot("lanes.png");
    double brightestOutside = 0.0, brightestLane = 0.0;
    for (int y = 130; y < 400; ++y) {
        for (int x = 0; x < 960; ++x) {
            const Pixel p = at(image, x, y);
            const double l = luminance(p.r, p.g, p.b);
            const bool lane = (x >= 75 && x <= 223) || (x >= 735 && x <= 883);
            if (lane)
                brightestLane = std::max(brightestLane, l);
            else if (x > 260 && x < 700)
                brightestOutside = std::max(brightestOutside, l);
        }
    }
    ASSERT_GT(brightestOutside, 0.6) << "the slideshow's bright pictures are up";
    // The fills of the note pictures: the three looks, the heart, the star, the held note and
    // the fever note.
    const struct {
        const char* note;
        Pixel fill;
    } fills[] = {{"red look", {255, 85, 85}}, {"blue look", {70, 160, 255}}, {"green look", {100, 210, 90}},
                 {"heart", {255, 120, 190}},  {"star", {255, 215, 40}},      {"held", {255, 160, 50}},
                 {"fever", {255, 120, 190}}};
    for (const auto& note : fills)
        EXPECT_GE(contrast(luminance(note.fill.r, note.fill.g, note.fill.b), brightestLane), 3.0)
            << note.note << " against a lane of luminance " << brightestLane;
}

// The words of the pictures (here the play's "ready" word) and the narration come in the player's
// language where the game has it, and in English otherwise.
TEST_F(PlayerView, EachLanguageShowsItsOwnWordsAndTakesItsOwnVoices) {
    std::map<std::string, std::vector<unsigned char>> words, whole;
    std::map<std::string, std::string> logs;
    for (const char* language : {"en", "ko", "ja", "fr"}) {
        forgetProgress();
        const std::string name = std::string(language) + ".png";
        ASSERT_EQ(0, launch(std::string("--seed 7 --play twinkle:easy:1 --lang ") + language +
                            " --frames 41 --screenshot 40:'" + file(name) + "'"))
            << log();
        engine::Image image = shot(name);
        whole[language] = image.getData();
        for (int y = 200; y < 340; ++y)
            for (int x = 300; x < 660; ++x) {
                const Pixel p = at(image, x, y);
                words[language].insert(words[language].end(),
                                       {(unsigned char)p.r, (unsigned char)p.g, (unsigned char)p.b});
            }
        logs[language] = log();
    }
    EXPECT_NE(words["en"], words["ko"]);
    EXPECT_NE(words["en"], words["ja"]);
    EXPECT_NE(words["ko"], words["ja"]);
    EXPECT_EQ(whole["en"], whole["fr"]) << "a language the game lacks plays in English";
    EXPECT_NE(std::string::npos, logs["ko"].find("sounds/ko")) << logs["ko"];
    EXPECT_NE(std::string::npos, logs["ja"].find("sounds/ja")) << logs["ja"];
    EXPECT_EQ(std::string::npos, logs["fr"].find("player's language")) << logs["fr"];
}

}  // namespace
