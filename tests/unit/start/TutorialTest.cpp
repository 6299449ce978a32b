// The tutorial: the first run forward only, one page per second, and every way out leading home
// once with the main tutorial marked done; review browsing both ways; narrations stopped on page
// turns and when leaving.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FlowFixture.h"
#include "common/GlobalVars.h"
#include "common/HomeScene.h"
#include "common/SoundManager.h"
#include "common/TutorialScene.h"
#include "common/UserInfoManager.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/TransitionScene.h"
#include "engine/ui/ControlButton.h"
#include "start/TutorialDlgComplete.h"
#include "start/TutorialMainLayer.h"
#include "start/TutorialNextArrow.h"
#include "support/TouchScript.h"

namespace {

using Effects = std::vector<std::string>;
const engine::Point kPrev(64, 320);
const engine::Point kNext(896, 320);
// Skip and close lie only 45 points apart, but they belong to different modes: the first run shows
// skip and hides close, while review hides skip.
const engine::Point kSkip(860, 590);
const engine::Point kClose(905, 585);

// Drives the tutorial through real touches and keys, then checks the page, the queued sounds, the
// mixer's channels and the stored tutorial state.
class TutorialTest : public FlowFixture {
  protected:
    // State 0 gives the first run and state 2 the review. It is stored before the scene is
    // created, because the layer shows its mode as soon as it runs.
    TutorialMainLayer* startTutorial(int state) {
        UserInfoManager::Inst()->setMainTutorialState(state);
        start(TutorialScene::create());
        return dynamic_cast<TutorialMainLayer*>(BaseLayer::getRunningLayer());
    }
    // Every tap gets a new touch id, so two taps in the same frame count as separate presses.
    void tap(const engine::Point& where) { touches.tap(++touchId, where); }
    // The mixer channel the narration sounds on, or -1: the only effect sounding.
    static int soundingChannel() {
        // Passing -1 asks SDL_mixer for the number of channels without changing it. The lowest
        // sounding channel wins, so the answer is the narration only while no other effect sounds.
        for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel)
            if (Mix_Playing(channel)) return channel;
        return -1;
    }

    // Searches depth first, the node itself before its children, and returns null when the tree
    // holds no dialog.
    static TutorialDlgComplete* findDialog(engine::Node* node) {
        if (auto* dialog = dynamic_cast<TutorialDlgComplete*>(node)) return dialog;
        for (engine::Node* child : node->getChildren())
            if (TutorialDlgComplete* dialog = findDialog(child)) return dialog;
        return nullptr;
    }

    // Built with the fixture object, before SetUp() runs, and kept for the whole test. The
    // dispatcher must therefore stay the same one even across the director->end() in the skip
    // test.
    testing_support::TouchScript touches{engine::Director::getInstance()->getTouchDispatcher()};
    int touchId = 0;
    UserInfoManager* user = UserInfoManager::Inst();
};

TEST_F(TutorialTest, TheFirstRunTurnsForwardAtMostOncePerSecondAndEndsAtHome) {
    TutorialMainLayer* tutorial = startTutorial(0);
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(BaseLayer::getCurrLayer(), "tutorial");
    EXPECT_TRUE(tutorial->isFirstRun());
    EXPECT_EQ(tutorial->getPage(), 1);
    EXPECT_EQ(tutorial->getCurrentSound(), "tutorial_1.mp3");
    ASSERT_NE(tutorial->getCurrentPicture(), nullptr);
    EXPECT_EQ(tutorial->getCurrentPicture()->getParent(), tutorial->getImageBase());
    EXPECT_FLOAT_EQ(tutorial->getCurrentPicture()->getScaleX(), 0.9375f);
    ASSERT_TRUE(tutorial->getCloseButton() && tutorial->getSkipButton() && tutorial->getArrowPrev() &&
                tutorial->getArrowNext());
    EXPECT_FALSE(tutorial->getCloseButton()->isVisible());
    EXPECT_FALSE(tutorial->getArrowPrev()->isVisible());
    EXPECT_TRUE(tutorial->getSkipButton()->isVisible());

    // One frame more than a second, so that the first turn is allowed.
    runFrames(61);
    tap(kNext);
    tap(kNext);
    tap(kPrev);
    // Three taps arrive without a frame between them and only the first counts: the second comes
    // too soon and there is no way back on a first run. One narration and one button sound are
    // queued for it.
    EXPECT_EQ(tutorial->getPage(), 2);
    EXPECT_EQ(queuedEffects(), (Effects{"tutorial_2.mp3", "btn_default.mp3"}))
        << "ignored presses are silent";
    runFrames(30);
    tap(kNext);
    EXPECT_EQ(tutorial->getPage(), 2) << "half a second after the last turn";
    EXPECT_TRUE(queuedEffects().empty());
    for (int page = 3; page <= 6; ++page) {
        // These 31 frames and the 30 run since the last turn make 61, just over a second. In the
        // first round the refused tap lies in between, so a refused press must not start the
        // second anew.
        runFrames(31);
        // The backward tap must neither turn the page nor use up the turn that the forward tap
        // takes right after it.
        tap(kPrev);
        tap(kNext);
        EXPECT_EQ(tutorial->getPage(), page);
        EXPECT_EQ(tutorial->getCurrentSound(), "tutorial_" + std::to_string(page) + ".mp3");
        runFrames(30);
    }
    EXPECT_EQ(director->getNextScene(), nullptr);
    runFrames(31);
    // The first run has six pages, so the next arrow on page 6 leaves instead of turning.
    tap(kNext);
    EXPECT_FALSE(tutorial->getArrowNext()->isVisible());
    EXPECT_TRUE(isFade(director->getNextScene(), 0.2f));
    EXPECT_NE(dynamic_cast<HomeScene*>(nextScreen()), nullptr);
    // The state is stored at the press itself; the fade has not run a single frame yet.
    EXPECT_EQ(user->getMainTutorialState(), 1);
}

TEST_F(TutorialTest, WithTheLargerPointsTheLastPageAsksForAnAnswerBeforeGoingHome) {
    GlobalVars::setAddManyPoint(true);
    TutorialMainLayer* tutorial = startTutorial(0);
    ASSERT_NE(tutorial, nullptr);
    // Five taps turn to pages 2 to 6; the sixth, with page at 7, is made on the last page and
    // brings up the dialog.
    for (int page = 2; page <= 7; ++page) {
        runFrames(61);
        tap(kNext);
    }
    TutorialDlgComplete* dialog = findDialog(director->getRunningScene());
    // The flag is global and a failed ASSERT_NE leaves the test at once, so it is cleared before
    // the dialog is checked.
    GlobalVars::setAddManyPoint(false);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(director->getNextScene(), nullptr);
    // One copy is kept so that begin() and end() below belong to the same vector.
    const Effects queued = queuedEffects();
    EXPECT_NE(std::find(queued.begin(), queued.end(), "tutorial_finished.mp3"), queued.end());

    // Closing the dialog (the back key reaches it first) answers it: home follows.
    director->getKeypadDispatcher()->dispatchKey(engine::KeypadDispatcher::Key::Back);
    EXPECT_TRUE(isFade(director->getNextScene(), 0.2f));
    EXPECT_NE(dynamic_cast<HomeScene*>(nextScreen()), nullptr);
    EXPECT_EQ(user->getMainTutorialState(), 1);
}

TEST_F(TutorialTest, SkipOrTheBackKeyOnPageTwoLeavesForHomeOnceAndMarksTheTutorialDone) {
    for (bool backKey : {false, true}) {
        SCOPED_TRACE(backKey ? "back key" : "skip");
        // The first round ends with its fade still pending, so the director is ended before the
        // tutorial starts again.
        director->end();
        TutorialMainLayer* tutorial = startTutorial(0);
        ASSERT_NE(tutorial, nullptr);
        runFrames(61);
        tap(kNext);
        ASSERT_EQ(tutorial->getPage(), 2);
        // No frame has run since the turn to page 2, whose sounds are still queued. Clearing them
        // leaves only what the way out adds: the button sound for skip, nothing for the back key.
        SoundManager::Inst()->removeAll();

        auto leave = [&] {
            if (backKey)
                director->getKeypadDispatcher()->dispatchKey(engine::KeypadDispatcher::Key::Back);
            else
                tap(kSkip);
        };
        leave();
        engine::Scene* next = director->getNextScene();
        EXPECT_TRUE(isFade(next, 0.2f));
        EXPECT_NE(dynamic_cast<HomeScene*>(nextScreen()), nullptr);
        EXPECT_EQ(user->getMainTutorialState(), 1);
        EXPECT_EQ(queuedEffects(), backKey ? Effects{} : Effects{"btn_default.mp3"});

        // Put back to 0 by hand, so that a second store of 1 would show.
        user->setMainTutorialState(0);
        leave();
        EXPECT_EQ(director->getNextScene(), next) << "a second press switches nothing";
        EXPECT_EQ(user->getMainTutorialState(), 0) << "and stores nothing";
    }
}

TEST_F(TutorialTest, ReviewBrowsesSevenPagesBothWaysAndEveryTurnStopsTheNarrationBefore) {
    TutorialMainLayer* tutorial = startTutorial(2);
    ASSERT_NE(tutorial, nullptr);
    EXPECT_FALSE(tutorial->isFirstRun());
    EXPECT_FALSE(tutorial->getSkipButton()->isVisible());
    EXPECT_FALSE(tutorial->getArrowPrev()->isVisible());
    EXPECT_TRUE(tutorial->getArrowNext()->isVisible());
    EXPECT_EQ(tutorial->getCurrentSound(), "tutorial_8.mp3");
    // Starting a page only queues its narration; a frame has to run before it occupies a mixer
    // channel.
    frame();  // the narration starts
    int narration = soundingChannel();
    ASSERT_GE(narration, 0);

    tap(kPrev);
    EXPECT_EQ(tutorial->getPage(), 1);
    EXPECT_TRUE(queuedEffects().empty()) << "nothing before page 1, and no sound";
    tap(kNext);
    EXPECT_EQ(tutorial->getPage(), 2);
    // Checked with no frame since the tap: the old narration is stopped directly, and the new one
    // is only queued, so it cannot have taken over the channel yet.
    EXPECT_FALSE(Mix_Playing(narration)) << "page 1's narration stops at the turn";
    EXPECT_EQ(queuedEffects(), (Effects{"tutorial_9.mp3", "btn_default.mp3"}));
    EXPECT_TRUE(tutorial->getArrowPrev()->isVisible());

    // Indexed by page. The first three entries are never read, as the loop starts at page 3.
    // Review opens with narrations 8, 9 and 10 and then reuses 3 to 6, so page 4 plays tutorial_3.
    const char* narrations[] = {"",
                                "",
                                "",
                                "tutorial_10.mp3",
                                "tutorial_3.mp3",
                                "tutorial_4.mp3",
                                "tutorial_5.mp3",
                                "tutorial_6.mp3"};
    for (int page = 3; page <= 7; ++page) {
        // Three frames are enough between turns here; the one-second wait of the first run does
        // not apply to review.
        runFrames(3);
        tap(kNext);
        EXPECT_EQ(tutorial->getPage(), page);
        EXPECT_EQ(tutorial->getCurrentSound(), narrations[page]);
    }
    EXPECT_FALSE(tutorial->getArrowNext()->isVisible());
    runFrames(3);
    tap(kNext);
    EXPECT_EQ(tutorial->getPage(), 7);
    EXPECT_TRUE(queuedEffects().empty()) << "nothing after page 7, and no sound";
    tap(kPrev);
    EXPECT_EQ(tutorial->getPage(), 6);
    EXPECT_EQ(tutorial->getCurrentSound(), "tutorial_5.mp3");
    EXPECT_TRUE(tutorial->getArrowNext()->isVisible());

    // Leaving through the close button stops the narration still sounding.
    runFrames(3);
    // The arrow's button sound may still be playing and could sit on a lower channel, where
    // soundingChannel() would take it for the narration.
    SoundManager::Inst()->stopEffect("btn_default.mp3");
    narration = soundingChannel();
    ASSERT_GE(narration, 0);
    // The chunk is remembered with the channel because home may play a sound of its own on the
    // same channel. Only the old chunk still sounding there counts as a failure.
    Mix_Chunk* sounding = Mix_GetChunk(narration);
    tap(kClose);
    EXPECT_EQ(user->getMainTutorialState(), 2) << "review stores nothing";
    EXPECT_NE(dynamic_cast<HomeScene*>(nextScreen()), nullptr);
    // Twenty frames are a third of a second, enough for the switch to home to finish.
    runFrames(20);
    EXPECT_FALSE(Mix_Playing(narration) && Mix_GetChunk(narration) == sounding);
}

}  // namespace
