// The song player against the real host audio player: the play clock starts just before zero,
// runs on the frame times and snaps to the audio's position whenever the audio has moved a whole
// second since the last snap; the song ends when the clock passes the audio's length, and a song
// whose length never becomes known ends three seconds after its last note.
#include <vector>

#include "PlayFixture.h"
#include "bridge/NuGameAudioPlayer.h"
#include "gameplay/ParentSettings.h"
#include "launcher/MediaServices.h"
#include "play/GameMoviePlayer.h"
#include "play/GameMoviePlayerForAndroid.h"

namespace {

class Events : public GameMoviePlayerEventHandler {
  public:
    void onGameMoviePlayerPlayState(EventState state) override { states.push_back(state); }
    int countOf(EventState state) const {
        int n = 0;
        for (EventState s : states)
            n += s == state;
        return n;
    }
    std::vector<EventState> states;
};

class SongPlayerTest : public PlayFixture {
  protected:
    void SetUp() override {
        PlayFixture::SetUp();
        movie.songFile.url = "songs/unit/song.wav";
        chart.id = "unit_easy";
        Song::Note last;
        last.time = 1.0;
        chart.notes = {last};
        item.itemInfo = &info;
        item.movieInfo = &movie;
        item.noteInfo = &chart;
        item.level = Song::Level::Easy;
        item.valid = true;
        player.setHandler(&events);
    }
    void TearDown() override {
        player.releasePlayer();
        removeStored(movie.songFile.url);
        PlayFixture::TearDown();
    }
    // A frame as the play screen gives it: the audio moves on, then the player updates.
    void step(double elapsed = kStep) {
        services->advance(kStep);
        player.update(elapsed);
    }
    double audio() { return NuGameAudioPlayer::sharedInstance()->getCurrentPlayTime(); }
    void runUntilSnapped() {
        for (int i = 0; i < 120 && player.getCurrentPlayTime() != audio(); ++i)
            step();
        ASSERT_EQ(player.getCurrentPlayTime(), audio());
    }

    Song::ItemInfo info;
    Song::MovieInfo movie;
    Song::NoteInfo chart;
    Song::PlayItem item;
    Events events;
    GameMoviePlayerForAndroid player;
};

// A parent's music volume reaches the host's player of the song, and so does turning it back up.
TEST_F(SongPlayerTest, TheSongPlaysAtTheMusicVolumeAParentSet) {
    storeSilence(movie.songFile.url, 2.0);
    for (int percent : {40, 100}) {
        SCOPED_TRACE(percent);
        ParentSettings::setMusicVolume(percent);
        player.playMovie(item);
        step();
        EXPECT_FLOAT_EQ(services->audio().getVolume(), float(percent) / 100.0f);
        player.releasePlayer();
    }
}

TEST_F(SongPlayerTest, TheFactoryMakesTheAudioPlayer) {
    GameMoviePlayer* made = GameMoviePlayer::createInstance();
    EXPECT_NE(dynamic_cast<GameMoviePlayerForAndroid*>(made), nullptr);
    delete made;
}

TEST_F(SongPlayerTest, TheFirstUpdateReportsTheStartAndTheClockFirstSnapsAtNineTenths) {
    storeSilence(movie.songFile.url, 5.0);
    player.playMovie(item);
    EXPECT_EQ(player.getState(), 0);
    step();  // the ready state's frame: the audio has already started
    ASSERT_EQ(events.states, std::vector<EventState>{GameMoviePlayerEventHandler::kPlayStarted});
    EXPECT_EQ(player.getState(), 1);
    EXPECT_NEAR(player.getTotalPlayTime(), 5.0, 1e-3);

    player.resetElapsedTime();
    EXPECT_EQ(player.getCurrentPlayTime(), double(-0.1f));
    int snapFrame = -1;
    for (int frame = 1; frame <= 90 && snapFrame < 0; ++frame) {
        step();
        if (audio() - double(-0.1f) >= 1.0) {
            snapFrame = frame;
            EXPECT_EQ(player.getCurrentPlayTime(), audio());
        } else {
            // Until then the clock runs on the frame times alone, a frame behind the audio.
            EXPECT_NEAR(player.getCurrentPlayTime(), double(-0.1f) + frame * kStep, 1e-9) << frame;
        }
    }
    EXPECT_NEAR(audio(), 0.9, kStep + 1e-9);
    // 54 frames of audio make 0.9 s; rounding in the sums may leave it for the next frame.
    EXPECT_GE(snapFrame, 53);
    EXPECT_LE(snapFrame, 54);
    EXPECT_EQ(events.countOf(GameMoviePlayerEventHandler::kPlayEnded), 0);
}

TEST_F(SongPlayerTest, TheClockRunsOnFrameTimesAndSnapsBackOnceTheAudioMovedAWholeSecond) {
    storeSilence(movie.songFile.url, 10.0);
    player.playMovie(item);
    step();
    player.resetElapsedTime();
    runUntilSnapped();
    const double synced = player.getCurrentPlayTime();

    // The audio stalls for half a second while the frames go on: the clock does not wait for it.
    NuGameAudioPlayer::sharedInstance()->pause();
    for (int i = 0; i < 30; ++i)
        step();
    EXPECT_NEAR(player.getCurrentPlayTime(), synced + 0.5, 1e-9);
    NuGameAudioPlayer::sharedInstance()->resume();

    // Less than a second of audio since the snap: still on the frame clock, half a second ahead.
    for (int i = 0; i < 50; ++i)
        step();
    EXPECT_NEAR(player.getCurrentPlayTime() - audio(), 0.5, 1e-9);
    // Once the audio is a whole second past the last snap, the clock takes its position.
    while (audio() - synced < 1.0)
        step();
    EXPECT_EQ(player.getCurrentPlayTime(), audio());
}

TEST_F(SongPlayerTest, TheSongEndsWhenTheClockPassesTheAudioLengthAndSaysSoEveryUpdate) {
    storeSilence(movie.songFile.url, 2.0);
    player.playMovie(item);
    step();
    player.resetElapsedTime();
    int frames = 0;
    while (player.getState() != 2 && frames < 600) {
        step();
        ++frames;
    }
    ASSERT_EQ(player.getState(), 2);
    EXPECT_GT(player.getCurrentPlayTime(), 2.0);
    EXPECT_LE(player.getCurrentPlayTime(), 2.0 + kStep + 1e-9);
    EXPECT_EQ(events.countOf(GameMoviePlayerEventHandler::kPlayEnded), 1);
    for (int i = 0; i < 3; ++i)
        step();
    EXPECT_EQ(events.countOf(GameMoviePlayerEventHandler::kPlayEnded), 4);
    EXPECT_EQ(events.countOf(GameMoviePlayerEventHandler::kPlayStarted), 1);
}

TEST_F(SongPlayerTest, ASongWithoutKnownLengthEndsThreeSecondsAfterItsLastNote) {
    removeStored(movie.songFile.url);  // the host has no file to play: no length ever
    player.playMovie(item);
    step();
    EXPECT_LE(player.getTotalPlayTime(), 0.0);
    EXPECT_DOUBLE_EQ(player.getFallbackEndTime(), 1.0 + GameMoviePlayerForAndroid::kEndMarginSeconds);
    player.resetElapsedTime();
    while (player.getCurrentPlayTime() + kStep <= 4.0)
        step();
    EXPECT_EQ(player.getState(), 1);
    EXPECT_EQ(events.countOf(GameMoviePlayerEventHandler::kPlayEnded), 0);
    step();
    step();
    EXPECT_EQ(player.getState(), 2);
    EXPECT_GE(events.countOf(GameMoviePlayerEventHandler::kPlayEnded), 1);
}

TEST_F(SongPlayerTest, ALengthTheHostLearnsLaterIsReadAgain) {
    chart.notes[0].time = 30.0;  // the chart alone would end the song at 33 s
    removeStored(movie.songFile.url);
    player.playMovie(item);
    step();
    EXPECT_LE(player.getTotalPlayTime(), 0.0);
    // The host's audio becomes ready after the first frame.
    storeSilence(movie.songFile.url, 2.0);
    NuGameAudioPlayer::sharedInstance()->playAudio(storePath(movie.songFile.url).c_str(), false);
    player.resetElapsedTime();
    int frames = 0;
    while (player.getState() != 2 && frames < 600) {
        step();
        ++frames;
    }
    EXPECT_EQ(player.getState(), 2);
    EXPECT_NEAR(player.getCurrentPlayTime(), 2.0, kStep + 1e-9);
}

TEST_F(SongPlayerTest, PauseHoldsTheAudioAndReleaseStopsIt) {
    storeSilence(movie.songFile.url, 5.0);
    player.playMovie(item);
    for (int i = 0; i < 30; ++i)
        step();
    player.pause();
    const double held = audio();
    services->advance(1.0);
    EXPECT_EQ(audio(), held);
    player.resume();
    services->advance(0.25);
    EXPECT_NEAR(audio(), held + 0.25, 1e-9);
    player.releasePlayer();
    EXPECT_LE(player.getTotalPlayTime(), 0.0);
}

}  // namespace
