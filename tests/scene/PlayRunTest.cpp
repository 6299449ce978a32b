// Whole plays through the real launcher: headless, fixed-step, no drawing, the real Java host in
// the process fetching the song from the bundled content.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <json/json.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bridge/LoopbackServer.h"
#include "gameplay/GameDataManager.h"
#include "gameplay/GameScoreManager.h"
#include "gameplay/Song.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

constexpr double kStep = 1.0 / 60.0;
constexpr int kCategoryNormal = 1;
constexpr int kCategoryDrum = 200;
constexpr int kCategoryContinuous = 300;
// A normal note made a bonus note scores 200 instead of 20, and half of that again when perfect.
constexpr int kBonusExtra = (200 + 100) - (20 + 10);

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

// The score of a play in which every note is hit perfectly on the frame nearest its time, by
// the score manager's own rules: base score, perfect bonus, combo bonus (fever included, which
// lasts five seconds of frames), one combo step for a double note, the three bonus notes the
// player makes of normal notes, and 100 per counted drum hit.
int expectedScore(const Song::NoteInfo& chart, Song::Level level, int drumHits) {
    struct Hit {
        Song::Note note;
        bool up;  // the end point of a held note, judged on release
    };
    std::map<long, std::vector<Hit>> byFrame;
    auto frameOf = [](double time) { return static_cast<long>(std::floor(time / kStep - 0.5)) + 1; };
    std::vector<std::size_t> candidates;
    bool open[3] = {false, false, false};
    for (std::size_t i = 0; i < chart.notes.size(); ++i) {
        const Song::Note& note = chart.notes[i];
        if (note.category == kCategoryDrum) continue;
        bool up = false;
        if (note.category == kCategoryContinuous) {
            up = open[note.direction == 1 ? 1 : 2];
            open[note.direction == 1 ? 1 : 2] = !up;
        }
        byFrame[frameOf(note.time)].push_back({note, up});
    }
    for (std::size_t i = 0; i < chart.notes.size(); ++i) {
        if (chart.notes[i].category != kCategoryNormal) continue;
        const Song::Note& a = chart.notes[i];
        if (i + 1 < chart.notes.size() && a.timeSlot == chart.notes[i + 1].timeSlot &&
            a.type == chart.notes[i + 1].type && chart.notes[i + 1].category != kCategoryContinuous) {
            ++i;
            continue;
        }
        candidates.push_back(i);
    }
    const int bonusNotes = candidates.size() / 4 >= 5 ? 3 : 0;

    GameScoreManager scores;
    Song::PlayItem item;
    item.level = level;
    scores.setPlayItem(item);
    if (byFrame.empty()) return drumHits * 100;
    for (long frame = byFrame.begin()->first; frame <= byFrame.rbegin()->first; ++frame) {
        auto hits = byFrame.find(frame);
        if (hits != byFrame.end()) {
            std::vector<bool> paired(hits->second.size(), false);
            for (std::size_t i = 0; i < hits->second.size(); ++i) {
                bool noCombo = false;
                const Song::Note& b = hits->second[i].note;
                for (std::size_t j = 0; j < i && !noCombo; ++j) {
                    const Song::Note& a = hits->second[j].note;
                    if (paired[j] || (a.direction == 1) == (b.direction == 1)) continue;
                    if (a.timeSlot == b.timeSlot && a.type == b.type && a.category != kCategoryContinuous &&
                        b.category != kCategoryContinuous)
                        paired[j] = paired[i] = noCombo = true;
                }
                scores.addScoreByNote(b, 3, false, noCombo);
            }
        }
        scores.updateGame(static_cast<float>(kStep));
    }
    return scores.getScore() + bonusNotes * kBonusExtra + drumHits * 100;
}

class PlayRun : public testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("beatling-play-" + std::to_string(::getpid()) + "-" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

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

    fs::path dir;
};

// Every level at every speed: the bot's play is all perfect, and its score is what the rules
// give for the chart.
TEST_F(PlayRun, TheBotPlaysEveryLevelAtEverySpeedPerfectlyForTheChartsScore) {
    const char* const levels[] = {"easy", "normal", "hard"};
    for (int l = 0; l < 3; ++l) {
        const Song::NoteInfo chart = loadChart("twinkle", levels[l]);
        ASSERT_FALSE(chart.notes.empty()) << levels[l];
        for (int speed = 1; speed <= 3; ++speed) {
            SCOPED_TRACE(std::string(levels[l]) + " at speed " + std::to_string(speed));
            int code = -1;
            std::string output;
            Json::Value s = summary(std::string("--play twinkle --level ") + levels[l] + " --speed " +
                                        std::to_string(speed) + " --autoplay --until-result --frames 20000",
                                    code, output);
            ASSERT_EQ(0, code) << output;
            EXPECT_EQ("twinkle", s["song"].asString());
            EXPECT_EQ(levels[l], s["level"].asString());
            EXPECT_EQ(speed, s["speed"].asInt());
            EXPECT_EQ(judgementsOf(chart), s["notes"].asInt());
            EXPECT_EQ(judgementsOf(chart), s["perfect"].asInt());
            EXPECT_EQ(0, s["good"].asInt());
            EXPECT_EQ(0, s["miss"].asInt());
            EXPECT_EQ(3, s["stars"].asInt());
            if (hasDrum(chart)) {
                EXPECT_GT(s["drumHits"].asInt(), 0);
            }
            EXPECT_EQ(expectedScore(chart, Song::Level(l + 1), s["drumHits"].asInt()), s["score"].asInt());
            fs::remove_all(dir / "data");
        }
    }
}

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

    // The result dialog opens 200 frames before the single play's run ends; replay 70 frames in.
    const long resultFrame = once["frames"].asInt64() - 200;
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
    const long resultFrame = once["frames"].asInt64() - 200;
    script(std::to_string(resultFrame + 70) + " tap 510 100\n");
    code =
        launch("--play twinkle --frames " + std::to_string(resultFrame + 200) + " " + scriptArg(), &output);
    ASSERT_EQ(0, code) << output;
    EXPECT_NE(std::string::npos, output.find("on the home screen")) << output;
    EXPECT_LT(output.find("play ended"), output.find("on the home screen")) << output;
}

}  // namespace
