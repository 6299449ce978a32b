/*
 * Plays a shipped song from its first note to past its last without a person, and checks that
 * well-timed input earns the full result. The catalog and the chart go through GameDataManager,
 * and the chart found there is copied into the fixture before the game starts. From then on
 * playFrame() looks at the active notes, sends the input they call for and steps the game by one
 * frame. The scores are read after the loop.
 */
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "gameplay/GameDataManager.h"
#include "support/NotePlayerFixture.h"
#include "support/TestPaths.h"

namespace {

// A file that cannot be opened gives an empty string and no error.
std::string readContent(const std::string& path) {
    std::ifstream in(testing_support::sourceDir() + "/content/" + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A whole demo song at hard, from the shipped catalog and chart, played by a bot that presses a
// lane when a note will be near the line in the next frame, releases a held note when its tail
// will be near the head, and drums while the drum shows.
class AutoplayTest : public NotePlayerFixture {
  protected:
    void playFrame() {
        const double v = player->getLaneSpeed();
        // The distance a note falls in one frame. It is taken off the positions below because the
        // input is sent before frame() moves the notes.
        const float step = float(v * kStep);
        bool pressLeft = false, pressRight = false, releaseLeft = false, releaseRight = false;
        for (NoteNode* record : active()) {
            if (record->fail || record->finish || record->view == nullptr) continue;
            const bool left = record->note.direction == 1;
            // No hit yet, so the head is aimed at 150, give or take 15. With a step of 5, a note
            // at 168 would land on 163 and is pressed now; one at 172 would land on 167 and waits.
            if (record->hitCnt == 0) {
                const float next = record->view->getPositionY() - step;
                if (std::fabs(next - 150.0f) < 15.0f) (left ? pressLeft : pressRight) = true;
            } else if (auto* cont = dynamic_cast<GameNoteCont*>(record->view)) {
                // A held note is let go once its tail's next position is under 20: with a step of
                // 5, a tail at 24 counts as 19 and is released.
                if (cont->getTail()->getPositionY() - step < 20.0f)
                    (left ? releaseLeft : releaseRight) = true;
            }
        }
        // The flags are gathered over all notes first, so a lane gets at most one press and one
        // release per frame.
        if (pressLeft) player->touchLeftController(NotePlayer::kEventTouchDown);
        if (pressRight) player->touchRightController(NotePlayer::kEventTouchDown);
        if (releaseLeft) player->touchLeftController(NotePlayer::kEventTouchUpInside);
        if (releaseRight) player->touchRightController(NotePlayer::kEventTouchUpInside);
        GameNoteDrum* drum = player->getDrumNote();
        // Limits the drumming to one slot in nine sixtieths of a second. The touch begins and ends
        // within the frame, so none stays held.
        if (drum != nullptr && drum->isVisible() && !drum->isInOutro() && int(playTime * 60) % 9 == 0) {
            engine::Touch* touch = engine::Touch::create();
            touch->setTouchInfo(1, engine::Point(480.0f, 320.0f), 640.0f);
            engine::Director::getInstance()->getTouchDispatcher()->touchesBegan({touch});
            engine::Director::getInstance()->getTouchDispatcher()->touchesEnded({touch});
        }
        frame();
    }
};

TEST_F(AutoplayTest, APerfectBotClearsADemoSongWithThreeStars) {
    GameDataManager store;
    const std::string catalog = readContent("catalog.json");
    store.loadItemData(catalog.c_str());
    const std::string chartText = readContent("songs/twinkle/twinkle_hard.json");
    store.loadNoteData(chartText.c_str());
    Song::PlayItem item = store.getPlayItemByItemId("twinkle", Song::Level::Hard);
    ASSERT_TRUE(item.valid) << "the shipped catalog names the shipped chart";
    const Song::NoteInfo* song = item.noteInfo;
    ASSERT_GT(song->notes.size(), 50u);
    chart = *song;
    start(1.0, Song::Level::Hard);

    // The six extra seconds give the last notes time to leave the active list, which has to be
    // empty below.
    const double end = song->notes.back().time + 6.0;
    bool drumShown = false;
    while (playTime < end) {
        playFrame();
        // Sampled after each frame, since the drum may be hidden again by the end.
        drumShown = drumShown || player->getDrumNote()->isVisible();
    }
    for (const Song::Note& n : player->getNotes())
        EXPECT_TRUE(n.enqueued) << "every note was taken, at " << n.time;
    EXPECT_TRUE(active().empty());
    EXPECT_TRUE(drumShown);
    EXPECT_EQ(scores.getHitTypeCnt(1), 0) << "no misses";
    EXPECT_GT(scores.getHitTypeCnt(3), 60);
    EXPECT_GE(scores.getScoreInfo().maxCombo, 60);
    EXPECT_EQ(scores.calcStarRate(), 3);
}

}  // namespace
