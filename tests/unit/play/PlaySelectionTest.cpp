// The play selection: held by the song's id and looked up in the catalog when read, so a catalog
// read again in between gives the new records (never the old ones); a chart made in code stays
// as it was given.
#include <gtest/gtest.h>

#include "gameplay/GameDataManager.h"
#include "gameplay/PlaySelection.h"
#include "play/NotePlayer.h"

namespace {

const char* catalog(const char* title) {
    static std::string text;
    text = std::string(R"({"item_list": [{"id": "song", "title": ")") + title +
           R"(", "movie_id": "m", "levels": [{"level": 3, "note_id": "song_hard"}]}]})";
    return text.c_str();
}

class PlaySelectionTest : public testing::Test {
  protected:
    void TearDown() override {
        NotePlayer::setPlayItem(Song::PlayItem(), 1.0);
        GameDataManager::Inst()->loadItemData(R"({"item_list": []})");
    }
};

TEST_F(PlaySelectionTest, SetPlayItemStoresTheSelection) {
    EXPECT_EQ(NotePlayer::getSpeed(), 1.0) << "1x before anything sets it";
    Song::PlayItem item;
    item.level = Song::Level::Hard;
    item.valid = true;
    NotePlayer::setPlayItem(item, 3.0);
    EXPECT_EQ(NotePlayer::getSpeed(), 3.0);
    EXPECT_EQ(NotePlayer::getPlayItem().level, Song::Level::Hard);
    EXPECT_TRUE(NotePlayer::getPlayItem().valid);
}

TEST_F(PlaySelectionTest, ACatalogReadAgainGivesTheNewRecordsOfTheSelectedSong) {
    GameDataManager* data = GameDataManager::Inst();
    data->loadItemData(catalog("Old title"));
    data->loadNoteData(R"({"note_info": {"id": "song_hard", "bpm": 100}})");
    NotePlayer::setPlayItem(data->getPlayItemByItemId("song", Song::Level::Hard), 2.0);
    EXPECT_EQ("song", NotePlayer::getPlaySelection().getSongId());
    EXPECT_EQ(Song::Level::Hard, NotePlayer::getPlaySelection().getLevel());
    ASSERT_TRUE(NotePlayer::getPlayItem().valid);
    EXPECT_EQ("Old title", NotePlayer::getPlayItem().itemInfo->title);

    // The title screen reads the catalog again: the selection reads the new one.
    data->loadItemData(catalog("New title"));
    const Song::PlayItem now = NotePlayer::getPlayItem();
    ASSERT_TRUE(now.valid);
    EXPECT_EQ(now.itemInfo, data->getItemInfoById("song"));
    EXPECT_EQ("New title", now.itemInfo->title);
    EXPECT_EQ(now.noteInfo, data->getNoteInfoById("song_hard"));
    EXPECT_EQ(2.0, NotePlayer::getSpeed());

    // A catalog without the song: nothing to play, and nothing left pointing at it.
    data->loadItemData(R"({"item_list": []})");
    EXPECT_FALSE(NotePlayer::getPlayItem().valid);
    EXPECT_EQ(nullptr, NotePlayer::getPlayItem().itemInfo);
}

TEST_F(PlaySelectionTest, AChartMadeInCodeStaysAsItWasGiven) {
    Song::NoteInfo chart;
    chart.id = "made";
    Song::PlayItem item;
    item.noteInfo = &chart;
    item.level = Song::Level::Easy;
    item.valid = true;
    const PlaySelection selection = PlaySelection::of(item, 1.0);
    EXPECT_TRUE(selection.getSongId().empty());
    GameDataManager::Inst()->loadItemData(catalog("Any"));
    EXPECT_EQ(&chart, selection.resolve().noteInfo);
    EXPECT_TRUE(selection.resolve().valid);
}

}  // namespace
