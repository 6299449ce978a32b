// Whole plays through the real launcher: headless, fixed-step, no drawing, the real Java host in
// the process fetching the song from the bundled content.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <json/json.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bridge/LoopbackServer.h"
#include "gameplay/GameDataManager.h"
#include "gameplay/Song.h"
#include "support/TempDataDir.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCategoryDrum = int(Song::NoteCategory::Drum);
constexpr int kCategoryContinuous = int(Song::NoteCategory::Continuous);

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The chart as the game reads it.
Song::NoteInfo loadChart(const std::string& song, const std::string& level) {
    GameDataManager* data = GameDataManager::Inst();
    data->loadNoteData(readFile(fs::path(testing_support::sourceDir()) / "content" / "songs" / song /
                                (song + "_" + level + ".json"))
                           .c_str());
    Song::NoteInfo* info = data->getNoteInfoById(song + "_" + level);
    return info ? *info : Song::NoteInfo();
}

// The judgements a chart asks for: every tap note and both points of every held note.
int judgementsOf(const Song::NoteInfo& chart) {
    int n = 0;
    for (const Song::Note& note : chart.notes)
        if (note.category != kCategoryDrum) ++n;
    return n;
}

// The notes of a chart: a held note is one note however many points it has.
int notesOf(const Song::NoteInfo& chart) {
    int n = 0, held = 0;
    for (const Song::Note& note : chart.notes) {
        if (note.category == kCategoryContinuous)
            ++held;
        else if (note.category != kCategoryDrum)
            ++n;
    }
    return n + held / 2;
}

bool hasDrum(const Song::NoteInfo& chart) {
    for (const Song::Note& note : chart.notes)
        if (note.category == kCategoryDrum) return true;
    return false;
}

// What an all-perfect play of each demo chart scores, drum hits aside (each counted drum hit
// adds 100 more), and how many judgements it makes, as the bot's perfect plays scored when the
// charts last changed (each now opens on the intro's first chord and ends on a held last chord,
// three judgements more than before). The rules behind the numbers: every tap note and both
// ends of every held note are judged perfect on the frame nearest their time; each scores its
// base (20 for a normal or held-note point, 200 for a special note) plus half of it for the
// perfect, plus 100 per step of the combo before it (250 during fever); a double note (one in each lane, same
// time slot and type) takes one combo step for its two scores; a fever starts when a run of combo steps
// reaches the level's threshold (20, 30, 40) and ends once more than five seconds of frame time (1/60 s a
// frame, summed in single precision) have passed; three or more judgements in one frame score nothing; and
// the three bonus notes a chart with four or more candidates gets turn a normal note's 30 into a special
// note's 300 each, wherever they fall, so they add 3 x 270.
struct ChartScore {
    const char* song;
    const char* level;
    int score;       // without the drum hits
    int judgements;  // perfect judgements of the play
};

const ChartScore kChartScores[] = {
    {"frerejacques", "easy", 170040, 51},    {"frerejacques", "normal", 680700, 113},
    {"frerejacques", "hard", 1101860, 138},  {"hotcrossbuns", "easy", 170040, 51},
    {"hotcrossbuns", "normal", 730620, 117}, {"hotcrossbuns", "hard", 1520960, 163},
    {"jinglebells", "easy", 134940, 46},     {"jinglebells", "normal", 420850, 88},
    {"jinglebells", "hard", 956620, 124},    {"londonbridge", "easy", 148200, 48},
    {"londonbridge", "normal", 457050, 93},  {"londonbridge", "hard", 1023610, 132},
    {"macdonald", "easy", 143470, 47},       {"macdonald", "normal", 565380, 99},
    {"macdonald", "hard", 1029410, 129},     {"mary", "easy", 148200, 48},
    {"mary", "normal", 537840, 96},          {"mary", "hard", 855700, 120},
    {"odetojoy", "easy", 170040, 51},        {"odetojoy", "normal", 645500, 103},
    {"odetojoy", "hard", 815040, 114},       {"popweasel", "easy", 70810, 35},
    {"popweasel", "normal", 322850, 83},     {"popweasel", "hard", 1060670, 133},
    {"rowboat", "easy", 67510, 35},          {"rowboat", "normal", 290910, 75},
    {"rowboat", "hard", 1030480, 132},       {"thisoldman", "easy", 170040, 51},
    {"thisoldman", "normal", 715290, 111},   {"thisoldman", "hard", 1078760, 132},
    {"twinkle", "easy", 85530, 39},          {"twinkle", "normal", 424680, 84},
    {"twinkle", "hard", 494250, 97},         {"yankeedoodle", "easy", 170040, 51},
    {"yankeedoodle", "normal", 608540, 101}, {"yankeedoodle", "hard", 879810, 118},
};

void PrintTo(const ChartScore& chart, std::ostream* out) {
    *out << chart.song << " " << chart.level;
}

const ChartScore& chartScore(const std::string& song, const std::string& level) {
    for (const ChartScore& c : kChartScores)
        if (song == c.song && level == c.level) return c;
    ADD_FAILURE() << "no pinned score for " << song << " " << level;
    static const ChartScore none{"", "", -1, -1};
    return none;
}

class PlayRun : public testing::Test {
  protected:
    void SetUp() override {
        scratch = std::make_unique<testing_support::TempDataDir>("play");
        dir = scratch->path();
    }
    void TearDown() override { scratch.reset(); }

    // Runs the launcher with its own data folder; the arguments are ours, never outside text.
    int launch(const std::string& args, std::string* output = nullptr) {
        std::string log = (dir / "run.log").string();
        std::string command = std::string("SDL_AUDIODRIVER=dummy '") + BEATLING_LAUNCHER +
                              "' --headless --fixed-step --no-draw --seed 7 --data-dir '" +
                              (dir / "data").string() + "' " + args + " > '" + log + "' 2>&1";
        int status = std::system(command.c_str());
        if (output) *output = readFile(log);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // A play's summary, or an empty object when the run wrote none.
    Json::Value summary(const std::string& args, int& code, std::string& output) {
        fs::remove(dir / "summary.json");
        code = launch(args + " --summary '" + (dir / "summary.json").string() + "'", &output);
        Json::Value value(Json::objectValue);
        std::istringstream in(readFile(dir / "summary.json"));
        Json::CharReaderBuilder builder;
        std::string errors;
        if (!Json::parseFromStream(builder, in, &value, &errors)) value = Json::Value(Json::objectValue);
        return value;
    }
    Json::Value progress() {
        std::string output;
        launch("--dump-progress", &output);
        // The JSON object is the last thing printed; the log lines come before it.
        std::size_t at = output.rfind("\n{");
        std::istringstream in(at == std::string::npos ? output : output.substr(at + 1));
        Json::Value value;
        Json::CharReaderBuilder builder;
        std::string errors;
        Json::parseFromStream(builder, in, &value, &errors);
        return value;
    }
    void script(const std::string& text) { std::ofstream(dir / "input.txt") << text; }
    std::string scriptArg() const { return "--input '" + (dir / "input.txt").string() + "'"; }

    std::unique_ptr<testing_support::TempDataDir> scratch;
    fs::path dir;
};

// Every level at every speed: the bot's play is all perfect, and its score is the one the rules
// give for the chart (the scroll speed changes when notes appear, not when they are due).
TEST_F(PlayRun, TheBotPlaysEveryLevelAtEverySpeedPerfectlyForTheChartsScore) {
    for (const char* level : {"easy", "normal", "hard"}) {
        const Song::NoteInfo chart = loadChart("twinkle", level);
        ASSERT_FALSE(chart.notes.empty()) << level;
        const ChartScore& expected = chartScore("twinkle", level);
        for (int speed = 1; speed <= 3; ++speed) {
            SCOPED_TRACE(std::string(level) + " at speed " + std::to_string(speed));
            int code = -1;
            std::string output;
            Json::Value s = summary(std::string("--play twinkle --level ") + level + " --speed " +
                                        std::to_string(speed) + " --autoplay --until-result --frames 20000",
                                    code, output);
            ASSERT_EQ(0, code) << output;
            EXPECT_EQ("twinkle", s["song"].asString());
            EXPECT_EQ(level, s["level"].asString());
            EXPECT_EQ(speed, s["speed"].asInt());
            EXPECT_EQ(judgementsOf(chart), s["notes"].asInt());
            EXPECT_EQ(expected.judgements, s["perfect"].asInt());
            EXPECT_EQ(0, s["good"].asInt());
            EXPECT_EQ(0, s["miss"].asInt());
            EXPECT_EQ(3, s["stars"].asInt());
            if (hasDrum(chart)) {
                EXPECT_GT(s["drumHits"].asInt(), 0);
            }
            EXPECT_EQ(expected.score + 100 * s["drumHits"].asInt(), s["score"].asInt());
            fs::remove_all(dir / "data");
        }
    }
}

// Every demo chart, played by the bot at 1x: all perfect, for the score pinned above.
class PlayRunChart : public PlayRun, public testing::WithParamInterface<ChartScore> {};

TEST_P(PlayRunChart, TheBotPlaysTheChartPerfectlyForItsPinnedScore) {
    const ChartScore& chart = GetParam();
    // A player who can pay for every song: a paid play never starts without the points.
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "properties.txt") << "beatling-properties 1\nint\tpoint\t10000\n";
    int code = -1;
    std::string output;
    Json::Value s = summary(std::string("--play ") + chart.song + " --level " + chart.level +
                                " --autoplay --until-result --frames 30000",
                            code, output);
    ASSERT_EQ(0, code) << output;
    EXPECT_EQ(chart.judgements, s["perfect"].asInt());
    EXPECT_EQ(chart.judgements, s["notes"].asInt());
    EXPECT_EQ(chart.score + 100 * s["drumHits"].asInt(), s["score"].asInt());
    // The run stops as soon as the result dialog reports that it has counted up (2.5 s, 150
    // frames after it opened), not after the 200 frames a run waits when no dialog reports.
    EXPECT_GT(s["resultFrame"].asInt64(), 0);
    EXPECT_GE(s["frames"].asInt64() - s["resultFrame"].asInt64(), 150);
    EXPECT_LT(s["frames"].asInt64() - s["resultFrame"].asInt64(), 200);
}

// The table above speaks for every chart the demo content has, and for nothing else.
TEST(PlayRunCharts, EveryDemoChartHasItsPinnedScore) {
    std::vector<std::string> charts;
    for (const auto& song :
         fs::directory_iterator(fs::path(testing_support::sourceDir()) / "content" / "songs"))
        for (const char* level : {"easy", "normal", "hard"})
            if (fs::exists(song.path() / (song.path().filename().string() + "_" + level + ".json")))
                charts.push_back(song.path().filename().string() + " " + level);
    std::sort(charts.begin(), charts.end());
    std::vector<std::string> pinned;
    for (const ChartScore& c : kChartScores)
        pinned.push_back(std::string(c.song) + " " + c.level);
    std::sort(pinned.begin(), pinned.end());
    EXPECT_EQ(charts, pinned);
}

INSTANTIATE_TEST_SUITE_P(DemoCharts, PlayRunChart, testing::ValuesIn(kChartScores),
                         [](const testing::TestParamInfo<ChartScore>& info) {
                             return std::string(info.param.song) + "_" + info.param.level;
                         });

// Nobody touches the screen: every note is missed (a held note once), the rating is one star and
// nothing scores.
TEST_F(PlayRun, WithNoInputEveryNoteIsAMissAndTheRatingIsOneStar) {
    const Song::NoteInfo chart = loadChart("twinkle", "normal");
    int code = -1;
    std::string output;
    Json::Value s = summary("--play twinkle --level normal --until-result --frames 20000", code, output);
    ASSERT_EQ(0, code) << output;
    EXPECT_EQ(notesOf(chart), s["miss"].asInt());
    EXPECT_EQ(notesOf(chart), s["notes"].asInt());
    EXPECT_EQ(0, s["perfect"].asInt());
    EXPECT_EQ(0, s["good"].asInt());
    EXPECT_EQ(0, s["score"].asInt());
    EXPECT_EQ(1, s["stars"].asInt());
    EXPECT_FALSE(s["newRecord"].asBool());
    // The run went on until the result dialog had shown and stored the stars.
    EXPECT_EQ(1, progress()["starrate_twinkle_normal"].asInt());
}

// --play meets the price like every other start: without the points the play does not start, the
// run ends without a result and the balance is as it was.
TEST_F(PlayRun, APaidPlayWithoutThePointsDoesNotStartAndChargesNothing) {
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "properties.txt")
        << "beatling-properties 1\nint\tpoint\t40\nint\tfreesongtutorial\t1\n";
    std::string output;
    const int code = launch("--play mary --until-result --frames 1200", &output);
    EXPECT_NE(0, code) << output;
    EXPECT_NE(output.find("costs 100 points and the player has 40"), std::string::npos) << output;
    EXPECT_EQ(40, progress()["point"].asInt());
}

// A content server too slow to patch the catalog in time (it trickles in for minutes) does not
// cost the play when a good catalog is cached: after the patch's time, the play goes on from it.
TEST_F(PlayRun, ASlowServerPlaysFromTheCachedCatalog) {
    std::string output;
    ASSERT_EQ(0, launch("--play twinkle --autoplay --until-result --frames 20000", &output)) << output;
    const fs::path content = fs::path(testing_support::sourceDir()) / "content";
    bridgetest::LoopbackServer server;
    bridgetest::Route slow;
    slow.body = readFile(content / "catalog.json");
    slow.dripMs = 12;  // more than a kilobyte in every 15 s: never stalled, minutes to the end
    server.route("/content/catalog.json", slow);
    const int code = launch(
        "--content " + server.url("/content/") + " --play twinkle --autoplay --until-result --frames 20000",
        &output);
    EXPECT_EQ(0, code) << output;
    EXPECT_NE(output.find("playing from the last good one"), std::string::npos) << output;
    server.release();
}

// A replay from the result dialog plays the song again and charges its price a second time.
TEST_F(PlayRun, AReplayPlaysTheSongAgainAndChargesItsPriceTwice) {
    // A player with 500 points who has done the free-song tutorial (replay asks for both).
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "properties.txt")
        << "beatling-properties 1\nint\tpoint\t500\nint\tfreesongtutorial\t1\n";
    int code = -1;
    std::string output;
    Json::Value once = summary("--play mary --until-result --frames 20000", code, output);
    ASSERT_EQ(0, code) << output;
    const int price = 100;  // mary's price in the bundled catalog
    EXPECT_EQ(500 - price, progress()["point"].asInt());

    // Replay 70 frames after the result dialog opened.
    const long resultFrame = once["resultFrame"].asInt64();
    ASSERT_GT(resultFrame, 0);
    script(std::to_string(resultFrame + 70) + " tap 710 100\n");
    Json::Value twice = summary("--play mary --until-result --frames 20000 " + scriptArg(), code, output);
    ASSERT_EQ(0, code) << output;
    EXPECT_EQ(2, [&] {
        int n = 0;
        for (std::size_t at = output.find("play ended"); at != std::string::npos;
             at = output.find("play ended", at + 1))
            ++n;
        return n;
    }()) << output;
    EXPECT_GT(twice["frames"].asInt64(), 2 * resultFrame);
    // The same player: one price for the first run, two for the play and its replay.
    EXPECT_EQ(500 - 3 * price, progress()["point"].asInt());
}

// The back key on the play screen pauses it (the song stops, no result comes); the back key on
// the pause dialog resumes after the countdown and the bot still plays every note perfectly.
TEST_F(PlayRun, TheBackKeyPausesThePlayAndOnThePauseDialogResumesIt) {
    const Song::NoteInfo chart = loadChart("twinkle", "easy");
    int code = -1;
    std::string output;
    Json::Value plain = summary("--play twinkle --autoplay --until-result --frames 20000", code, output);
    ASSERT_EQ(0, code) << output;

    script("900 back\n");
    summary("--play twinkle --autoplay --until-result --frames " +
                std::to_string(plain["frames"].asInt() + 600) + " " + scriptArg(),
            code, output);
    EXPECT_EQ(8, code) << output;  // paused for good: no result

    script("900 back\n1000 back\n");
    Json::Value resumed =
        summary("--play twinkle --autoplay --until-result --frames 20000 " + scriptArg(), code, output);
    ASSERT_EQ(0, code) << output;
    // Paused for 100 frames, then the three-second countdown.
    EXPECT_GE(resumed["frames"].asInt(), plain["frames"].asInt() + 100 + 180);
    EXPECT_EQ(judgementsOf(chart), resumed["perfect"].asInt());
    EXPECT_EQ(0, resumed["miss"].asInt());
}

// From a content server on loopback: the catalog is patched and the song's files are fetched
// over HTTP before the play; a chart the server does not have ends the run with code 9.
TEST_F(PlayRun, PlaysASongFromAContentServerAndFailsClearlyWhenItsChartIsMissing) {
    const fs::path content = fs::path(testing_support::sourceDir()) / "content";
    bridgetest::LoopbackServer server;
    server.route("/content/catalog.json", {200, readFile(content / "catalog.json")});
    server.route("/content/songs/twinkle/song.mp3", {200, readFile(content / "songs/twinkle/song.mp3")});
    server.route("/content/songs/twinkle/twinkle_easy.json",
                 {200, readFile(content / "songs/twinkle/twinkle_easy.json")});
    server.route("/content/songs/twinkle/twinkle_hard.json", {404, "gone"});
    const std::string base = "--content " + server.url("/content/") + " --until-result --frames 20000 ";
    int code = -1;
    std::string output;
    Json::Value s = summary(base + "--play twinkle --autoplay", code, output);
    ASSERT_EQ(0, code) << output;
    EXPECT_EQ(1, server.hits("/content/catalog.json"));
    EXPECT_EQ(1, server.hits("/content/songs/twinkle/song.mp3"));
    EXPECT_EQ(judgementsOf(loadChart("twinkle", "easy")), s["perfect"].asInt());

    code = launch(base + "--play twinkle --level hard", &output);
    EXPECT_EQ(9, code) << output;
    EXPECT_NE(std::string::npos, output.find("cannot play 'twinkle'")) << output;
}

// Without --until-result the play goes on as in the app: the result dialog's home button leads
// to the home screen.
TEST_F(PlayRun, AfterThePlayTheResultsHomeButtonGoesToTheHomeScreen) {
    int code = -1;
    std::string output;
    Json::Value once = summary("--play twinkle --until-result --frames 20000", code, output);
    ASSERT_EQ(0, code) << output;
    const long resultFrame = once["resultFrame"].asInt64();
    ASSERT_GT(resultFrame, 0);
    script(std::to_string(resultFrame + 70) + " tap 510 100\n");
    code =
        launch("--play twinkle --frames " + std::to_string(resultFrame + 200) + " " + scriptArg(), &output);
    ASSERT_EQ(0, code) << output;
    EXPECT_NE(std::string::npos, output.find("on the home screen")) << output;
    EXPECT_LT(output.find("play ended"), output.find("on the home screen")) << output;
}

// --- the parents' settings for one run and the records of finished plays ----------------------

// Taps that all come 90 ms late (the bot hearing the song late) at 2x, where the perfect window
// is 37.5 points (61 ms at this chart's lane speed): every press is good without an offset, and
// perfect with --audio-offset 90. The releases of held notes are judged by the tail, late or not.
TEST_F(PlayRun, TapsNinetyMillisecondsLateAreGoodWithoutTheOffsetAndPerfectWithIt) {
    const Song::NoteInfo chart = loadChart("twinkle", "normal");
    int held = 0;
    for (const Song::Note& note : chart.notes)
        held += note.category == kCategoryContinuous;
    const int presses = judgementsOf(chart) - held / 2;
    const std::string play =
        "--play twinkle --level normal --speed 2 --autoplay --autoplay-late 90 "
        "--until-result --frames 30000";
    int code = -1;
    std::string output;
    Json::Value late = summary(play, code, output);
    ASSERT_EQ(0, code) << output;
    EXPECT_EQ(presses, late["good"].asInt());
    EXPECT_EQ(0, late["miss"].asInt());
    Json::Value offset = summary(play + " --audio-offset 90", code, output);
    ASSERT_EQ(0, code) << output;
    EXPECT_EQ(judgementsOf(chart), offset["perfect"].asInt());
    EXPECT_EQ(0, offset["good"].asInt());
    EXPECT_EQ(0, progress()["audio_offset_ms"].asInt()) << "a run's offset is never stored";
}

// Taps given at moments of the song (@MS lines) are judged by their own distance from the note,
// whatever frame they reach the game in: each note of a chart is pressed at one of a set of
// offsets, 8 ms to either side of each bound of the windows (never within 6 ms of any bound),
// and the counts are what the offsets say, at 30, 60 and 144 frames a second alike. Judged at the
// frame that takes them instead, taps near a bound land on its other side as soon as the frame
// comes later than the bound's margin.
TEST_F(PlayRun, TapsAtSongTimesAreJudgedByTheirOwnOffsetsAtEveryFrameRate) {
    const Song::NoteInfo chart = loadChart("twinkle", "easy");
    ASSERT_FALSE(chart.notes.empty());
    // The lane's speed in points a second: the screen's 640 points in four beats (a beat being a
    // minute over the tempo, over 1.6 for a chart in fours), at 1, 1.5 or 2 times for 1x to 3x.
    ASSERT_EQ(4, chart.beat);
    auto laneSpeed = [&](int speed) {
        const double beat = 60.0 / chart.bpm / double(1.6f);
        return 640.0 / (beat * 4.0 / (speed == 1 ? 1.0 : speed == 2 ? 1.5 : 2.0));
    };
    struct Mode {
        int speed;
        bool gentle;
    };
    for (const Mode mode : {Mode{1, false}, Mode{2, false}, Mode{3, false}, Mode{1, true}}) {
        // The bounds in milliseconds: perfect, good, and on the late side the fail line (60
        // points below the line; gentle: the good bound).
        const double v = laneSpeed(mode.speed);
        const double perfect = mode.gentle ? 100.0
                                           : 1000.0 *
                                                 (mode.speed == 1   ? 30.0
                                                  : mode.speed == 2 ? 37.5
                                                                    : 45.0) /
                                                 v;
        const double good = mode.gentle ? 200.0
                                        : 1000.0 *
                                              (mode.speed == 1   ? 60.0
                                               : mode.speed == 2 ? 75.0
                                                                 : 90.0) /
                                              v;
        const double failed = mode.gentle ? 200.0 : std::min(good, 1000.0 * 60.0 / v);
        std::vector<double> offsets = {0.0};
        for (double side : {-8.0, 8.0}) {
            for (double bound : {perfect, good})
                offsets.push_back(-(bound + side));  // early
            for (double bound : {perfect, good, failed})
                offsets.push_back(bound + side);  // late
        }
        std::sort(offsets.begin(), offsets.end());
        offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
        int want[4] = {0, 0, 0, 0};  // by hit type: 1 miss, 2 good, 3 perfect
        std::ostringstream lines;
        lines.setf(std::ios::fixed);
        lines.precision(1);
        std::size_t k = 0;
        int held = 0;
        for (const Song::Note& note : chart.notes) {
            // The taps are the test: the drum section needs no tap, and the held last chord is
            // left alone, so it fails once as it passes the line (its two ends count as one note).
            if (note.category == kCategoryDrum) continue;
            if (note.category == 300) {
                if (held++ % 2 == 0) ++want[1];
                continue;
            }
            ASSERT_EQ(1, note.category) << "taps, a drum section and a held chord only";
            const double e = offsets[k++ % offsets.size()];
            for (double bound : {perfect, good, failed})
                ASSERT_GE(std::fabs(std::fabs(e) - bound), 6.0) << e;
            const double d = std::fabs(e);
            const int type = e > failed ? 1 : d < perfect ? 3 : d < good ? 2 : 1;
            ++want[type];
            const char* lane = note.direction == 1 ? "left" : "right";
            lines << '@' << note.time * 1000.0 + e << " press " << lane << '\n'
                  << '@' << note.time * 1000.0 + e + 40.0 << " release " << lane << '\n';
        }
        script(lines.str());
        for (int fps : {30, 60, 144}) {
            SCOPED_TRACE("speed " + std::to_string(mode.speed) + (mode.gentle ? " gentle" : "") + " at " +
                         std::to_string(fps) + " fps");
            int code = -1;
            std::string output;
            Json::Value s = summary("--play twinkle --level easy --speed " + std::to_string(mode.speed) +
                                        (mode.gentle ? " --gentle" : "") + " --fps " + std::to_string(fps) +
                                        " " + scriptArg() + " --until-result --frames 20000",
                                    code, output);
            ASSERT_EQ(0, code) << output;
            EXPECT_EQ(want[3], s["perfect"].asInt());
            EXPECT_EQ(want[2], s["good"].asInt());
            EXPECT_EQ(want[1], s["miss"].asInt());
            fs::remove_all(dir / "data");
        }
    }
}

// A gentle run's high score is kept apart from the normal one, and the summary compares it with
// the gentle one.
TEST_F(PlayRun, AGentleRunKeepsItsHighScoreApart) {
    int code = -1;
    std::string output;
    Json::Value gentle =
        summary("--play twinkle --autoplay --gentle --until-result --frames 20000", code, output);
    ASSERT_EQ(0, code) << output;
    EXPECT_TRUE(gentle["newRecord"].asBool());
    Json::Value stored = progress();
    EXPECT_EQ(gentle["score"].asInt(), stored["highscore_gentle_twinkle_easy"].asInt());
    EXPECT_EQ(0, stored["highscore_twinkle_easy"].asInt());
    EXPECT_FALSE(stored["gentle_mode"].asBool()) << "--gentle is for one run";
    Json::Value normal = summary("--play twinkle --autoplay --until-result --frames 20000", code, output);
    EXPECT_TRUE(normal["newRecord"].asBool()) << "the gentle score is not the one to beat";
    EXPECT_EQ(normal["score"].asInt(), progress()["highscore_twinkle_easy"].asInt());
}

// A play played to its end is recorded once (the song's count and the day's seconds); one left
// through the pause dialog is not; and the record is in the store as soon as the play has ended,
// so killing the app at once keeps it.
TEST_F(PlayRun, AFinishedPlayIsRecordedOnceAnAbandonedOneNeverAndAKillKeepsTheRecord) {
    int code = -1;
    std::string output;
    Json::Value before = progress();
    EXPECT_EQ(0, before["playcount_twinkle"].asInt());
    Json::Value once = summary("--play twinkle --autoplay --until-result --frames 20000", code, output);
    ASSERT_EQ(0, code) << output;
    Json::Value after = progress();
    EXPECT_EQ(1, after["playcount_twinkle"].asInt());
    int seconds = 0;
    for (const std::string& key : after.getMemberNames())
        if (key.rfind("playseconds_", 0) == 0) seconds += after[key].asInt();
    EXPECT_NEAR(seconds, once["frames"].asInt() / 60, 8) << "the song's length, about a minute";

    // Paused with the back key, then home from the pause dialog.
    script("600 back\n680 tap 588 262\n");
    code = launch("--play twinkle --autoplay --frames 900 " + scriptArg(), &output);
    ASSERT_EQ(0, code) << output;
    EXPECT_NE(std::string::npos, output.find("on the home screen")) << output;
    EXPECT_EQ(1, progress()["playcount_twinkle"].asInt());

    // To the end and home, then killed.
    script(std::to_string(once["resultFrame"].asInt64() + 70) + " tap 510 100\n");
    const fs::path log = dir / "killed.log";
    const std::string command = std::string("SDL_AUDIODRIVER=dummy exec '") + BEATLING_LAUNCHER +
                                "' --headless --fixed-step --no-draw --seed 7 --data-dir '" +
                                (dir / "data").string() + "' --play twinkle --autoplay --frames 1000000 " +
                                scriptArg() + " > '" + log.string() + "' 2>&1";
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    bool home = false;
    for (int wait = 0; wait < 1200 && !home; ++wait) {
        usleep(50000);
        home = readFile(log).find("on the home screen") != std::string::npos;
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(home) << readFile(log);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(2, progress()["playcount_twinkle"].asInt());
}

}  // namespace
