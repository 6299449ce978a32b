// The parents' area on the real home screen with the real host's property store: the gate in
// front of it (answered with real touches on its pad, wrong answers, given up, closed, the back
// key), the gate in front of
// the cross-promotion button, the settings stored at once, a scripted calibration, the progress
// page drawn from the records, and the break screen once the day's play time is used up.

#include <algorithm>
#include <cmath>
#include <vector>

#include "HomeFixture.h"
#include "bridge/NuGameMsgBox.h"
#include "bridge/NuGameProperty.h"
#include "common/BackBtnManager.h"
#include "common/UserInfoManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/text/LabelBMFont.h"
#include "engine/ui/Control.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/Scale9Sprite.h"
#include "gameplay/GameDataManager.h"
#include "gameplay/ParentSettings.h"
#include "gameplay/PlayRecords.h"
#include "home/HomeDlgBreakTime.h"
#include "home/HomeDlgExitGame.h"
#include "home/HomeDlgParentCalibration.h"
#include "home/HomeDlgParentGate.h"
#include "home/HomeDlgParentProgress.h"
#include "home/HomeDlgParents.h"
#include "home/HomeMainLayer.h"
#include "home/HomeParentsButton.h"
#include "home/HomeReadyGame.h"
#include "home/HomeSongItem.h"
#include "support/NodeSearch.h"
#include "support/TouchScript.h"

namespace {

// Opens the parents' dialogs on a running home screen and checks what they leave behind in the
// property store, the audio engine and the song page. Most tests go in through the cog and the
// gate, which they answer by touch; others open a dialog directly or set a value before entering
// home. Settings, scores, play records and the gate's streak are shared by all tests in the
// process, so SetUp resets the settings and the streak, while tests on records measure from the
// values they find.
class ParentsAreaTest : public HomeFixture {
  protected:
    // A fatal failure in the base SetUp returns only from that function, so it is checked here
    // before anything else is used. The streak is replaced as well, because wrong answers counted
    // in one test would otherwise lengthen the pauses in the next.
    void SetUp() override {
        HomeFixture::SetUp();
        if (HasFatalFailure()) return;
        // Every setting at its default, as on a fresh install.
        ParentSettings::setGentle(false);
        ParentSettings::setFreePlay(false);
        ParentSettings::setMusicVolume(100);
        ParentSettings::setEffectsVolume(100);
        ParentSettings::setDailyLimitMinutes(0);
        ParentSettings::setAudioOffsetMs(0);
        HomeDlgParentGate::streak() = ParentGate::Streak();
    }

    // Enters home anew at each call, so an earlier dialog is not in the way, and then presses the
    // cog through its handler. Null comes back if the cog or the gate is missing, and callers must
    // check for it.
    HomeDlgParentGate* openGate() {
        HomeMainLayer* layer = enterHome();
        auto* cog = find<HomeParentsButton>(layer);
        EXPECT_NE(cog, nullptr) << "the cog is on home";
        if (!cog) return nullptr;
        cog->onBtnParents(nullptr, 0);
        frame();
        return find<HomeDlgParentGate>(layer);
    }
    // Taps `digits` on the gate's pad with real touches, one frame apart, as a grown-up does.
    void tapKeys(HomeDlgParentGate* gate, const std::string& digits) {
        testing_support::TouchScript touches(engine::Director::getInstance()->getTouchDispatcher());
        for (char c : digits) {
            // The digit character becomes its number, '7' - '0' being 7, and the gate itself says
            // where that key lies, so the taps follow the pad if its layout changes.
            const engine::Point at = gate->keyCentre(c - '0');
            touches.began(1, at);
            // Each digit takes 12 frames, 0.2 s in all: six with the finger down and six with it
            // up. The touches never overlap, which the gate would count as a wrong answer.
            runFrames(6);
            touches.ended(1, at);
            runFrames(6);
        }
    }
    void answer(HomeDlgParentGate* gate) {
        runFrames(15);  // the dialog's pop-in is over
        // The number comes from the gate's own state and not from the words on the label, so
        // answering does not depend on how the number is written out.
        tapKeys(gate, std::to_string(gate->getGate().getNumber()));
    }
    // The settings as the store has them, to see that a closed gate changed nothing.
    static std::string settingsNow() {
        // Joins the values in a fixed order into one text that can be compared before and after.
        // With the defaults from SetUp it reads "0,100,100,0,0,0,". The fallback of -7 keeps a
        // missing number apart from a stored 0.
        NuGameProperty* store = NuGameProperty::sharedInstance();
        std::string all;
        for (const char* key : {ParentSettings::kAudioOffsetKey, ParentSettings::kMusicVolumeKey,
                                ParentSettings::kEffectsVolumeKey, ParentSettings::kDailyLimitKey})
            all += std::to_string(store->getInt(key, -7)) + ",";
        for (const char* key : {ParentSettings::kGentleKey, ParentSettings::kFreePlayKey})
            all += store->getBool(key, false) ? "1," : "0,";
        return all;
    }
    // Goes the whole way a parent goes: cog, gate, number, settings. The last digit passes the
    // gate, and the extra frame lets the settings take its place. Null means that the gate did not
    // open or did not pass.
    HomeDlgParents* openSettings() {
        HomeDlgParentGate* gate = openGate();
        if (!gate) return nullptr;
        answer(gate);
        frame();
        return find<HomeDlgParents>(home());
    }
};

TEST_F(ParentsAreaTest, TheNumberReadAndTappedOnThePadOpensTheSettings) {
    HomeDlgParentGate* gate = openGate();
    ASSERT_NE(gate, nullptr);
    // Copied before any tap, because the gate is gone once the number is complete.
    const std::string number = std::to_string(gate->getGate().getNumber());
    const std::string words = gate->getLabel("mLbNumber")->getString();
    EXPECT_NE(words.find("thousand"), std::string::npos) << words;
    EXPECT_EQ(words.find_first_of("0123456789"), std::string::npos)
        << "the number is given in words: " << words;
    // No key lies where the desktop's lane and drum keys touch.
    for (const engine::Point& key :
         {engine::Point(95, 260), engine::Point(865, 260), engine::Point(480, 320)})
        EXPECT_EQ(gate->keyAt(key), -1);
    // Finding a key by its centre must lead back to the same digit for all ten keys, or the
    // touches made by tapKeys would enter other numbers.
    for (int digit = 0; digit <= 9; ++digit)
        EXPECT_EQ(gate->keyAt(gate->keyCentre(digit)), digit);
    runFrames(15);
    tapKeys(gate, number.substr(0, 3));
    EXPECT_EQ(gate->getGate().getEntry(), number.substr(0, 3));
    // The entry shows the digits typed so far with spaces between them and a dash for the missing
    // one: for 4821 it reads "4 8 2 -".
    EXPECT_EQ(gate->getLabel("mLbEntry")->getString(),
              std::string() + number[0] + " " + number[1] + " " + number[2] + " -");
    EXPECT_EQ(find<HomeDlgParents>(home()), nullptr);
    // Only the last digit is left. Entering it passes the gate by itself, with no further button
    // to press.
    tapKeys(gate, number.substr(3));
    frame();
    EXPECT_EQ(find<HomeDlgParentGate>(home()), nullptr);
    EXPECT_NE(find<HomeDlgParents>(home()), nullptr);
}

TEST_F(ParentsAreaTest, TwoFingersAPalmOrATouchBesideTheKeysIsAWrongAnswer) {
    HomeDlgParentGate* gate = openGate();
    ASSERT_NE(gate, nullptr);
    runFrames(15);
    testing_support::TouchScript touches(engine::Director::getInstance()->getTouchDispatcher());
    const int first = gate->getGate().getNumber();
    const std::string digits = std::to_string(first);
    // Both lane keys held together, as a child leaning on the keyboard does.
    touches.began(1, engine::Point(95, 260));
    // The second finger goes down while the first is still held. Neither point lies on a key of
    // the pad, yet the touches count as an answer and send the gate to rest.
    touches.began(2, engine::Point(865, 260));
    runFrames(10);
    touches.ended(1, engine::Point(95, 260));
    touches.ended(2, engine::Point(865, 260));
    EXPECT_EQ(gate->getGate().getState(), ParentGate::State::Resting);
    // While the gate rests it must say so, or a grown-up would not know why the keys do nothing.
    EXPECT_NE(gate->getLabel("mLbRest")->getString(), "");
    // Waits out the rest after the first wrong answer. The conversion to int drops part of a
    // frame, and the two extra frames make up for it.
    runFrames(int(ParentGate::kFirstPause * 60) + 2);
    // Two fingers on two keys at once, then one key held far too long, then a swipe over a key.
    touches.began(1, gate->keyCentre(digits[0] - '0'));
    // Both keys are correct digits of the number, so it is the overlap of the two touches that
    // makes this wrong and not the digits.
    touches.began(2, gate->keyCentre(digits[1] - '0'));
    touches.ended(1, gate->keyCentre(digits[0] - '0'));
    touches.ended(2, gate->keyCentre(digits[1] - '0'));
    // Two fingers together add one wrong answer and not two: the count goes from 1 to 2.
    EXPECT_EQ(gate->getGate().getWrongAnswers(), 2);
    // The pause depends on how many answers were wrong, so the wait is worked out for two.
    runFrames(int(ParentGate::pauseAfter(2) * 60) + 2);
    touches.began(1, gate->keyCentre(1));
    // Holds the key five frames beyond the longest time that still counts as a tap.
    runFrames(int(HomeDlgParentGate::kLongestTap * 60) + 5);
    touches.ended(1, gate->keyCentre(1));
    EXPECT_EQ(gate->getGate().getWrongAnswers(), 3);
    EXPECT_EQ(find<HomeDlgParentGate>(home()), gate) << "a wrong answer rests the gate, it does not close it";
    EXPECT_EQ(find<HomeDlgParents>(home()), nullptr);
}

TEST_F(ParentsAreaTest, AFailedClosedOrBackedOutGateReturnsHomeWithNothingChanged) {
    const std::string before = settingsNow();
    // Failed: left unanswered until the gate gives up.
    HomeDlgParentGate* gate = openGate();
    ASSERT_NE(gate, nullptr);
    // Nobody touches the pad for the whole timeout, plus two frames to cover the part of a frame
    // lost in the conversion to int.
    runFrames(int(ParentGate::kTimeoutSeconds * 60) + 2);
    EXPECT_EQ(find<HomeDlgParentGate>(home()), nullptr);
    EXPECT_EQ(find<HomeDlgParents>(home()), nullptr);
    // Closed.
    gate = openGate();
    ASSERT_NE(gate, nullptr);
    // Closing takes effect on the next frame, which is why a frame runs before the gate is looked
    // for.
    gate->onBtnClose(nullptr, 0);
    frame();
    EXPECT_EQ(find<HomeDlgParentGate>(home()), nullptr);
    EXPECT_EQ(find<HomeDlgParents>(home()), nullptr);
    // The back key closes the gate, and only the gate: home's exit question does not open.
    gate = openGate();
    ASSERT_NE(gate, nullptr);
    // The back key goes to the current handler alone. If the gate had not put itself there, the
    // key would reach home and open the exit question.
    EXPECT_EQ(BackBtnManager::Inst()->getCurrHandler(), gate);
    BackBtnManager::Inst()->process();
    frame();
    EXPECT_EQ(find<HomeDlgParentGate>(home()), nullptr);
    EXPECT_EQ(find<HomeDlgParents>(home()), nullptr);
    EXPECT_EQ(find<HomeDlgExitGame>(home()), nullptr);
    // The closed gate must hand the back key back to home. A handler left pointing at the removed
    // gate would be called on the next press.
    EXPECT_EQ(BackBtnManager::Inst()->getCurrHandler(), home());
    EXPECT_EQ(settingsNow(), before);
}

TEST_F(ParentsAreaTest, TheCrossPromotionOfferWaitsBehindTheGate) {
    HomeMainLayer* layer = enterHome();
    // Each message box raises this number, so comparing it with the starting value tells whether
    // an offer was shown without having to find the box.
    const int seqBefore = NuGameMsgBox::getCurrentSeqId();
    layer->onBtnAppJumpGated(nullptr, 0);
    frame();
    auto* gate = find<HomeDlgParentGate>(layer);
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(NuGameMsgBox::getCurrentSeqId(), seqBefore) << "no store offer before the gate";
    gate->onBtnClose(nullptr, 0);
    frame();
    EXPECT_EQ(NuGameMsgBox::getCurrentSeqId(), seqBefore) << "nor after closing it";

    layer->onBtnAppJumpGated(nullptr, 0);
    frame();
    gate = find<HomeDlgParentGate>(layer);
    ASSERT_NE(gate, nullptr);
    // The offer must follow from a passed gate only: closing it above left the number as it was,
    // and the right answer here raises it by exactly one.
    answer(gate);
    frame();
    // The sibling app is not installed here: passing the gate shows the install offer.
    EXPECT_EQ(NuGameMsgBox::getCurrentSeqId(), seqBefore + 1);
}

TEST_F(ParentsAreaTest, EverySettingIsStoredAtOnceAndTheVolumesReachTheEngine) {
    HomeDlgParents* settings = openSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->getLabel("mLbGentle")->getString(), "Off");
    EXPECT_EQ(settings->getLabel("mLbLimit")->getString(), "No limit");
    // A handler name that does not exist returns false, so a misspelt name can be told from a
    // press that worked.
    EXPECT_FALSE(settings->press("onBtnNothing:"));
    EXPECT_TRUE(settings->press("onBtnGentle:"));
    settings->press("onBtnFreePlay:");
    // Each press moves a volume by 10: two presses take the music from 100 to 80, and one takes
    // the effects to 90.
    settings->press("onBtnMusicDown:");
    settings->press("onBtnMusicDown:");
    settings->press("onBtnEffectsDown:");
    settings->press("onBtnLimitUp:");
    settings->press("onBtnLimitUp:");
    settings->press("onBtnLimitUp:");
    // Three presses up and one down leave the limit two steps above "No limit", at 30 minutes, so
    // both directions are exercised.
    settings->press("onBtnLimitDown:");
    NuGameProperty* store = NuGameProperty::sharedInstance();
    // The store is read under the written-out key names and not through ParentSettings, so
    // renaming a key, which would lose the settings already stored, fails here.
    EXPECT_TRUE(store->getBool("gentle_mode", false));
    EXPECT_TRUE(store->getBool("free_play", false));
    EXPECT_EQ(store->getInt("music_volume", 0), 80);
    EXPECT_EQ(store->getInt("effects_volume", 0), 90);
    EXPECT_EQ(store->getInt("daily_limit_minutes", 0), 30);
    EXPECT_EQ(settings->getLabel("mLbGentle")->getString(), "On");
    EXPECT_EQ(settings->getLabel("mLbMusic")->getString(), "80%");
    EXPECT_EQ(settings->getLabel("mLbLimit")->getString(), "30 min");
    // The engine takes volumes from 0 to 1, so a stored 80 must arrive as 0.8 while the dialog is
    // still open.
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.8f);
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getEffectsVolume(), 0.9f);
    // From 80 it takes eight presses to reach 0. The other seven would go below it if the value
    // were not held there.
    for (int i = 0; i < 15; ++i)
        settings->press("onBtnMusicDown:");
    EXPECT_EQ(ParentSettings::musicVolume(), 0) << "volumes stop at 0";
    // Free play: a paid song costs nothing and shows free.
    EXPECT_EQ(ParentSettings::priceOf(300), 0);
    // The switch changes the price that is asked and not the song's own cost, so turning it off
    // gives 300 again.
    settings->press("onBtnFreePlay:");
    EXPECT_EQ(ParentSettings::priceOf(300), 300);
    // Home applies the stored volumes each time it is entered.
    enterHome();
    // The volume stored last was 0, and the engine must still have it after home is entered anew.
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.0f);
    // Writes the stored value without going through the dialog, so it can reach the engine only
    // when home is entered.
    ParentSettings::setMusicVolume(100);
    ParentSettings::setEffectsVolume(100);
    enterHome();
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getBackgroundMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getEffectsVolume(), 1.0f);
}

// Every cell's free badge under free play, and the paid songs' badges without it.
std::vector<bool> freeBadges(engine::Node* node) {
    // Walks the tree depth first, each node before its children, so the same page gives its cells
    // in the same order. That lets two results be compared cell by cell as well as counted.
    std::vector<bool> shown;
    if (auto* cell = dynamic_cast<HomeSongItem*>(node)) shown.push_back(cell->getFreeBadge()->isVisible());
    for (engine::Node* child : node->getChildren())
        for (bool one : freeBadges(child))
            shown.push_back(one);
    return shown;
}

// A toggle looks on or off without its word: its picture follows the setting both ways.
TEST_F(ParentsAreaTest, TheTogglesPictureSaysOnOrOff) {
    HomeDlgParents* settings = openSettings();
    ASSERT_NE(settings, nullptr);
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    engine::SpriteFrame* on = frames->findSpriteFrame(HomeDlgParents::kToggleOnFrame);
    engine::SpriteFrame* off = frames->findSpriteFrame(HomeDlgParents::kToggleOffFrame);
    ASSERT_NE(on, nullptr);
    ASSERT_NE(off, nullptr);
    auto shown = [&](const char* button) {
        // The picture is compared by its frame in the shared cache. A button without a background
        // gives null, which matches neither picture, as both were checked above.
        engine::Scale9Sprite* background = settings->getButtonMap().at(button)->getBackgroundSprite();
        return background ? background->getSpriteFrame() : nullptr;
    };
    EXPECT_EQ(shown("mBtnGentle"), off);
    EXPECT_EQ(shown("mBtnFreePlay"), off);
    // Only one switch is pressed at first, so a picture that followed the wrong setting would show
    // up on the other button.
    settings->press("onBtnFreePlay:");
    EXPECT_EQ(shown("mBtnFreePlay"), on);
    EXPECT_EQ(shown("mBtnGentle"), off);
    settings->press("onBtnGentle:");
    settings->press("onBtnFreePlay:");
    EXPECT_EQ(shown("mBtnGentle"), on);
    EXPECT_EQ(shown("mBtnFreePlay"), off);
}

// Free play turned on in the settings shows on the page of songs behind them as soon as they
// close, and turned off again brings the prices back.
TEST_F(ParentsAreaTest, FreePlayShowsOnTheSongsAsSoonAsTheSettingsClose) {
    HomeDlgParents* settings = openSettings();
    ASSERT_NE(settings, nullptr);
    // Taken while the settings are open: the search starts at home and reaches the song cells
    // behind the dialog.
    const std::vector<bool> before = freeBadges(home());
    ASSERT_EQ(before.size(), 8u);
    // At least one song must show a price at first, or turning free play on would change nothing
    // that can be seen.
    ASSERT_NE(std::count(before.begin(), before.end(), false), 0);
    settings->press("onBtnFreePlay:");
    settings->onBtnClose(nullptr, 0);
    // Half a second of frames lets the dialog go and the page behind it take up the new setting.
    runFrames(30);
    const std::vector<bool> after = freeBadges(home());
    EXPECT_EQ(std::count(after.begin(), after.end(), true), 8);
    settings = openSettings();
    ASSERT_NE(settings, nullptr);
    settings->press("onBtnFreePlay:");
    settings->onBtnClose(nullptr, 0);
    runFrames(30);
    // Compares every cell in order, so a badge that moved to another song would fail even if the
    // number of badges were right.
    EXPECT_EQ(freeBadges(home()), before);
}

TEST_F(ParentsAreaTest, FreePlayShowsEverySongFreeAndStartsAPaidSongWithNoCoins) {
    const std::vector<bool> before = freeBadges(enterHome());
    ASSERT_EQ(before.size(), 8u);
    EXPECT_NE(std::count(before.begin(), before.end(), false), 0) << "the first page has paid songs";
    ParentSettings::setFreePlay(true);
    // Home is entered again after the switch was stored, so this covers a page built with free
    // play already on, not one refreshed by the settings dialog.
    HomeMainLayer* layer = enterHome();
    const std::vector<bool> free = freeBadges(layer);
    EXPECT_EQ(std::count(free.begin(), free.end(), true), 8);
    layer->showDialogToPlay(GameDataManager::Inst()->getItemInfoById("frerejacques"));  // costs 300
    auto* dialog = find<HomeReadyGame>(layer);
    ASSERT_NE(dialog, nullptr);
    dialog->onBtnStart(nullptr, 0);
    // Reaching the start step means that the balance check let a song costing 300 through, because
    // its price now counts as 0.
    EXPECT_TRUE(runUntil([&] { return dialog->getStep() == HomeReadyGame::StepStart; }))
        << "no need-point box with 0 coins";
}

TEST_F(ParentsAreaTest, ACalibrationTappedNinetyMillisecondsLateStoresAboutNinety) {
    HomeDlgParents* settings = openSettings();
    ASSERT_NE(settings, nullptr);
    settings->press("onBtnCalibrate:");
    frame();
    auto* calibration = find<HomeDlgParentCalibration>(home());
    ASSERT_NE(calibration, nullptr);
    calibration->onBtnStart(nullptr, 0);
    EXPECT_EQ(calibration->getStep(), HomeDlgParentCalibration::Step::Running);
    // A tap lands on the frame after it is made, at that frame's clock: tap on the frame before
    // the one whose clock is nearest 90 ms after each click.
    int next = 0;
    // The limit of 2000 frames, about 33 s of game time, ends the loop if the calibration never
    // finishes, and the check after it then fails.
    for (int guard = 0; guard < 2000 && calibration->getStep() == HomeDlgParentCalibration::Step::Running;
         ++guard) {
        // This is the clock the next frame will show, which is the time the tap will be given.
        const double after = calibration->getClock() + 1.0 / 60.0;
        // The test on `next` comes first, so no click beyond the last is asked for. Frames are
        // 16.7 ms apart, so one of them lies within 8.3 ms of the aimed 90 ms. The tiny addition
        // keeps a frame exactly halfway from being lost to rounding.
        if (next < AudioCalibration::kClicks &&
            std::fabs(after - (AudioCalibration::clickTime(next) + 0.090)) <= 0.5 / 60.0 + 1e-9) {
            calibration->onBtnTap(nullptr, 0);
            ++next;
        }
        frame();
    }
    ASSERT_EQ(calibration->getStep(), HomeDlgParentCalibration::Step::Done);
    // No tap may be thrown away: one tap was made for each click, so both numbers must agree.
    EXPECT_EQ(calibration->getCalibration().usableTaps(), AudioCalibration::kClicks);
    // The offset is an optional value, so it must be known to be there before the next line reads
    // it.
    ASSERT_TRUE(calibration->getCalibration().offsetMs());
    // The frame grid alone can put a tap 8.3 ms off, so the result is allowed to lie 9 ms to
    // either side of 90.
    EXPECT_NEAR(*calibration->getCalibration().offsetMs(), 90, 9);
    EXPECT_EQ(ParentSettings::audioOffsetMs(), 0) << "nothing is stored before OK";
    // Copied out now, because OK closes the calibration and its result cannot be read from it
    // afterwards.
    const int found = *calibration->getCalibration().offsetMs();
    calibration->onBtnOk(nullptr, 0);
    frame();  // the dialog is gone after this frame
    EXPECT_NEAR(NuGameProperty::sharedInstance()->getInt("audio_offset_ms", 0), 90, 9);
    EXPECT_EQ(ParentSettings::audioOffsetMs(), found);
    // The settings are searched for again, since the pointer from before the calibration may
    // belong to a dialog that is gone.
    settings = find<HomeDlgParents>(home());
    ASSERT_NE(settings, nullptr) << "OK returns to the settings";
    EXPECT_EQ(settings->getLabel("mLbOffset")->getString(),
              std::to_string(ParentSettings::audioOffsetMs()) + " ms");
}

TEST_F(ParentsAreaTest, ClosingACalibrationKeepsTheStoredOffset) {
    // An offset of 40 differs from the default of 0, so the check at the end can tell a kept value
    // from one that was reset.
    ParentSettings::setAudioOffsetMs(40);
    HomeMainLayer* layer = enterHome();
    auto* calibration = HomeParentsDialog::open<HomeDlgParentCalibration>(layer);
    ASSERT_NE(calibration, nullptr);
    frame();
    calibration->onBtnStart(nullptr, 0);
    runFrames(100);
    // Ten taps, 0.6 s apart, give the calibration something it could store. Without them, closing
    // it would have nothing to throw away.
    for (int i = 0; i < 10; ++i) {
        calibration->onBtnTap(nullptr, 0);
        runFrames(36);
    }
    calibration->onBtnClose(nullptr, 0);
    frame();
    EXPECT_EQ(find<HomeDlgParentCalibration>(layer), nullptr);
    EXPECT_EQ(ParentSettings::audioOffsetMs(), 40);
}

TEST_F(ParentsAreaTest, TheProgressPageShowsTheMostPlayedSongFirstAndTodaysMinutes) {
    UserInfoManager* user = UserInfoManager::Inst();
    const int day = PlayRecords::today();
    ASSERT_GT(day, 20000000);
    // Play records outlast a single test, so the day's seconds and the song's plays are read first
    // and the later checks build on them.
    const int todayBefore = PlayRecords::secondsPlayedOn(day);
    const int twinkleBefore = PlayRecords::playCount("twinkle");
    // Three plays of 60 s add 180 s to today, which is the difference expected further down.
    for (int i = 0; i < 3; ++i)
        PlayRecords::recordFinishedPlay("mary", 60.0);
    // Tops the song up to five plays: with 2 already recorded, three are added. They last 0 s, so
    // they leave the day's time alone.
    for (int i = 0; i < 5 - twinkleBefore; ++i)
        PlayRecords::recordFinishedPlay("twinkle", 0.0);
    // Scores are kept under the song and level, with "gentle_" in front for gentle play, so the
    // two bests must come back in separate columns.
    user->setHighScore("twinkle_easy", 5000);
    user->setHighScore("gentle_twinkle_easy", 7000);
    user->setStarRate("twinkle", 1, 3);
    const std::vector<HomeDlgParentProgress::Row> rows = HomeDlgParentProgress::readRows();
    ASSERT_GE(rows.size(), 2u);
    // The order goes by plays, so five put this song ahead of the other, although that one has
    // more time played.
    EXPECT_EQ(rows[0].songId, "twinkle");
    EXPECT_EQ(rows[0].plays, 5);
    EXPECT_EQ(rows[0].stars[0], 3);
    EXPECT_EQ(rows[0].best[0], 5000);
    EXPECT_EQ(rows[0].gentleBest[0], 7000);
    EXPECT_EQ(rows[1].songId, "mary");
    // Other tests may have recorded plays of this song too, so three is a lower bound and not the
    // exact count.
    EXPECT_GE(rows[1].plays, 3);
    EXPECT_EQ(PlayRecords::secondsPlayedOn(day), todayBefore + 180);

    // The page is opened after the records are written, so its bars and rows include them.
    HomeDlgParentProgress* page = HomeParentsDialog::open<HomeDlgParentProgress>(enterHome());
    ASSERT_NE(page, nullptr);
    frame();
    ASSERT_EQ(page->getBars().size(), std::size_t(HomeDlgParentProgress::kDays));
    const std::vector<int> minutes = HomeDlgParentProgress::readMinutes();
    // Seconds are rounded to the nearest minute and not cut off: 100 s from before plus 180 make
    // 280 s, which shows as 5.
    EXPECT_EQ(minutes.back(), int(std::lround((todayBefore + 180) / 60.0)));
    // Today's bar is the last, as high as the chart when it is the busiest day.
    const float highest = page->getBars().back()->getContentSize().height;
    for (engine::Node* bar : page->getBars())
        EXPECT_LE(bar->getContentSize().height, highest + 0.01f);
    // The busiest day fills the whole chart height and the other bars are drawn in proportion to
    // it.
    EXPECT_FLOAT_EQ(highest, HomeDlgParentProgress::kChartHeight);
    EXPECT_NE(find<engine::LabelBMFont>(page->getNode("mNodeList")), nullptr);
}

// The list reads evenly: every title at one size (a long one cut short with "..."), and a level
// played only gently shows its gentle best after the gentle heart, with no empty best before it.
TEST_F(ParentsAreaTest, TheProgressListHasOneTitleSizeAndShowsAGentleBestAfterItsHeart) {
    UserInfoManager* user = UserInfoManager::Inst();
    // A best of 0 stands for a level without a normal score, so only the gentle best should be
    // drawn for it.
    user->setHighScore("twinkle_easy", 0);
    user->setHighScore("gentle_twinkle_easy", 154500);
    HomeDlgParentProgress* page = HomeParentsDialog::open<HomeDlgParentProgress>(enterHome());
    ASSERT_NE(page, nullptr);
    frame();
    engine::Node* list = page->getNode("mNodeList");
    ASSERT_NE(list, nullptr);
    std::vector<engine::LabelBMFont*> labels;
    // Gathers the labels below the list, and then the sprites, because the drawn cells have no
    // names and must be told apart by text, picture and position.
    testing_support::collect(list, labels);
    std::vector<engine::Sprite*> sprites;
    testing_support::collect(list, sprites);
    engine::SpriteFrame* heart =
        engine::SpriteFrameCache::getInstance()->findSpriteFrame(HomeDlgParentProgress::kGentleMark);
    ASSERT_NE(heart, nullptr);
    engine::LabelBMFont* gentle = nullptr;
    for (engine::LabelBMFont* label : labels) {
        const std::string text = label->getString();
        EXPECT_EQ(text.find('('), std::string::npos) << text;
        // Titles are recognised by their x of 0. For each, the scale must be the common one and
        // the scaled width must fit the column, with half a point allowed for rounding.
        if (label->getPositionX() == 0.0f) {  // the titles' column
            EXPECT_FLOAT_EQ(label->getScale(), HomeDlgParentProgress::kTitleScale) << text;
            EXPECT_LE(label->getContentSize().width * label->getScale(),
                      HomeDlgParentProgress::kTitleWidth + 0.5f)
                << text;
        }
        // Scores are drawn with commas between thousands, so 154500 has to be looked for as
        // "154,500".
        if (text == "154,500") gentle = label;
    }
    ASSERT_NE(gentle, nullptr) << "the gentle best is shown";
    bool marked = false, zeroBeside = false;
    // Looks for a heart on the same line, within 1 point in height, standing to the left of the
    // score by less than 20 points. A heart in another row or column does not count.
    for (engine::Sprite* sprite : sprites)
        marked = marked || (sprite->isFrameDisplayed(heart) &&
                            std::abs(sprite->getPositionY() - gentle->getPositionY()) < 1.0f &&
                            sprite->getPositionX() < gentle->getPositionX() &&
                            gentle->getPositionX() - sprite->getPositionX() < 20.0f);
    // Searches a box around the gentle best, 8 points up or down and 40 to either side, for a lone
    // "0". Zeros elsewhere in the list are allowed.
    for (engine::LabelBMFont* label : labels)
        zeroBeside = zeroBeside || (label->getString() == "0" &&
                                    std::abs(label->getPositionY() - gentle->getPositionY()) < 8.0f &&
                                    std::abs(label->getPositionX() - gentle->getPositionX()) < 40.0f);
    EXPECT_TRUE(marked) << "the gentle heart stands right before the gentle best";
    EXPECT_FALSE(zeroBeside) << "no empty best beside a gentle one";
    // The score would stay in the user's data after this test, so it is put back to 0.
    user->setHighScore("gentle_twinkle_easy", 0);
}

TEST_F(ParentsAreaTest, ATitleTooLongForItsColumnIsCutShortWithWholeLetters) {
    const float width = HomeDlgParentProgress::kTitleWidth;
    // A title that fits comes back unchanged, without dots.
    EXPECT_EQ(HomeDlgParentProgress::fitTitle("London Bridge", width), "London Bridge");
    const std::string longTitle = "Twinkle Twinkle Little Star, and How I Wonder What You Are";
    const std::string cut = HomeDlgParentProgress::fitTitle(longTitle, width);
    // More than three characters means that some of the title is left before the dots. It also
    // keeps the subtraction in the next line from going below zero.
    ASSERT_GT(cut.size(), 3u);
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the cut text is a true beginning of the title.
    EXPECT_EQ(longTitle.rfind(cut.substr(0, cut.size() - 3), 0), 0u) << cut;
    // Korean letters are three bytes each: a cut never splits one.
    const std::string korean = HomeDlgParentProgress::fitTitle(
        "\xeb\xb0\x98\xec\xa7\x9d\xeb\xb0\x98\xec\xa7\x9d \xec\x9e\x91\xec\x9d\x80 \xeb\xb3\x84 "
        "\xeb\xb0\x98\xec\xa7\x9d\xeb\xb0\x98\xec\xa7\x9d \xec\x9e\x91\xec\x9d\x80 \xeb\xb3\x84 "
        "\xeb\xb0\x98\xec\xa7\x9d\xeb\xb0\x98\xec\xa7\x9d \xec\x9e\x91\xec\x9d\x80 \xeb\xb3\x84",
        width);
    // Takes off the three dots, so that only the kept letters are walked through below.
    const std::string letters = korean.substr(0, korean.size() - 3);
    for (std::size_t i = 0; i < letters.size();) {
        const unsigned char c = static_cast<unsigned char>(letters[i]);
        // The first byte of a UTF-8 letter gives its length: below 0x80 it is one byte, from 0xE0
        // up three are assumed, which covers Korean, and otherwise two. If a cut left two bytes of
        // a three-byte letter, i + 3 would pass the end and the check would fail.
        const std::size_t n = c < 0x80 ? 1 : c >= 0xE0 ? 3 : 2;
        ASSERT_LE(i + n, letters.size()) << "a letter cut in half";
        i += n;
    }
}

// Every song of the catalog has its row on one of the pages, in the order of the list, and the
// arrows go round.
TEST_F(ParentsAreaTest, TheProgressPagesShowEverySongOnceAndGoRound) {
    const std::vector<HomeDlgParentProgress::Row> rows = HomeDlgParentProgress::readRows();
    // With a single page the arrows would have nowhere to go and the round trip below would prove
    // nothing.
    ASSERT_GT(rows.size(), std::size_t(HomeDlgParentProgress::kRows)) << "the demo catalog fills two pages";
    HomeDlgParentProgress* page = HomeParentsDialog::open<HomeDlgParentProgress>(enterHome());
    ASSERT_NE(page, nullptr);
    frame();
    const int pages = page->getPageCount();
    // Rounds up, so a last page that is only partly filled still counts: with 5 rows to a page, 12
    // songs would need (12 + 4) / 5 = 3 pages.
    EXPECT_EQ(pages, int((rows.size() + HomeDlgParentProgress::kRows - 1) / HomeDlgParentProgress::kRows));
    EXPECT_TRUE(page->getButtonMap().at("mBtnNextPage")->isVisible());
    std::vector<std::string> seen;
    // Presses the arrow once for each page, the last included, so the loop ends back on the first
    // page.
    for (int i = 0; i < pages; ++i) {
        EXPECT_EQ(page->getPage(), i);
        EXPECT_EQ(page->getLabel("mLbPage")->getString(),
                  std::to_string(i + 1) + " / " + std::to_string(pages));
        const std::vector<std::string> shown = page->getShownSongs();
        // The songs are collected as the pages show them, which keeps their order and any repeats.
        seen.insert(seen.end(), shown.begin(), shown.end());
        page->getButtonMap().at("mBtnNextPage")->sendActionsForControlEvents(32);  // touch up inside
    }
    std::vector<std::string> all;
    for (const HomeDlgParentProgress::Row& row : rows)
        all.push_back(row.songId);
    // Comparing the whole lists catches a missing song, one shown twice and a wrong order in a
    // single check.
    EXPECT_EQ(seen, all);
    EXPECT_EQ(page->getPage(), 0) << "round from the last page to the first";
    // The arrow back is tried from the first page, where it has to go round to the last.
    page->getButtonMap().at("mBtnPrevPage")->sendActionsForControlEvents(32);
    EXPECT_EQ(page->getPage(), pages - 1);
}

TEST_F(ParentsAreaTest, OnceTheDaysPlayTimeIsUsedUpHomeOffersABreakInsteadOfASong) {
    HomeMainLayer* layer = enterHome();
    Song::ItemInfo* song = GameDataManager::Inst()->getItemInfoById("twinkle");
    ParentSettings::setDailyLimitMinutes(15);
    const int played = PlayRecords::secondsPlayedOn(PlayRecords::today());
    // Fills the day up to exactly 900 s: with 240 s already played, 660 are added. Reaching the
    // limit is enough, so nothing has to go beyond it. If earlier tests played that long already,
    // nothing is added.
    if (played < 15 * 60) PlayRecords::recordFinishedPlay("yankeedoodle", 15 * 60 - played);
    layer->showDialogToPlay(song);
    frame();
    EXPECT_EQ(find<HomeReadyGame>(layer), nullptr);
    auto* rest = find<HomeDlgBreakTime>(layer);
    ASSERT_NE(rest, nullptr);
    // The back key must close the break screen, so the child is not stuck on it.
    BackBtnManager::Inst()->process();
    frame();
    EXPECT_EQ(find<HomeDlgBreakTime>(layer), nullptr);
    // Without a limit the same tap opens the song.
    ParentSettings::setDailyLimitMinutes(0);
    // The day's record is unchanged and only the limit is now 0, so it was the limit that held the
    // song back.
    layer->showDialogToPlay(song);
    frame();
    EXPECT_NE(find<HomeReadyGame>(layer), nullptr);
    EXPECT_EQ(find<HomeDlgBreakTime>(layer), nullptr);
}

}  // namespace
