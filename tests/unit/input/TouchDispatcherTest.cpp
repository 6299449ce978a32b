/*
 * Drives a TouchDispatcher with scripted touches and checks which handlers hear of them, in what
 * order and from what moment on. The handlers append one line per call to a journal held by the
 * fixture, and take() empties it, so an expectation covers just the calls since the previous
 * take(). Targeted handlers are asked about single touches and can claim them, while standard
 * handlers get lists of what was not swallowed. The final tests look at the coordinates a touch
 * carries and at the switch that turns dispatching off.
 */
#include "engine/input/TouchDispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/Touch.h"
#include "support/DirectorFixture.h"
#include "support/TouchScript.h"

namespace {

using namespace engine;
using Lines = std::vector<std::string>;

// A handler that claims as told and writes every call into a shared journal.
class Handler : public TouchDelegate {
  public:
    Handler(std::string name, Lines* journal, bool claims = true)
        : mName(std::move(name)), mJournal(journal), mClaims(claims) {}
    // The call is noted before the hook runs, so the journal shows it even when the hook changes
    // the registrations.
    bool onTouchBegan(Touch* touch, Event*) override {
        note("began", touch);
        if (onBegan) onBegan();
        return mClaims;
    }
    void onTouchMoved(Touch* touch, Event*) override { note("moved", touch); }
    void onTouchEnded(Touch* touch, Event*) override { note("ended", touch); }
    void onTouchCancelled(Touch* touch, Event*) override { note("cancelled", touch); }
    void onTouchesBegan(const TouchList& touches, Event*) override { noteAll("began", touches); }
    void onTouchesMoved(const TouchList& touches, Event*) override { noteAll("moved", touches); }
    void onTouchesEnded(const TouchList& touches, Event*) override { noteAll("ended", touches); }
    void onTouchesCancelled(const TouchList& touches, Event*) override { noteAll("cancelled", touches); }

    std::function<void()> onBegan;

  private:
    void note(const char* what, Touch* touch) {
        mJournal->push_back(mName + ":" + what + ":" + std::to_string(touch->getID()));
    }
    // The ids are joined without a separator: touches 2 and 3 in one call give "panel:began:23",
    // while two separate calls would give two lines.
    void noteAll(const char* what, const TouchList& touches) {
        std::string line = mName + ":" + what + ":";
        for (Touch* t : touches)
            line += std::to_string(t->getID());
        mJournal->push_back(line);
    }
    std::string mName;
    // Borrowed from the fixture; it has to outlive the handler.
    Lines* mJournal;
    bool mClaims;
};

class TouchDispatch : public testing_support::DirectorFixture {
  protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        dispatcher = std::make_unique<TouchDispatcher>();
        script = std::make_unique<testing_support::TouchScript>(dispatcher.get());
    }
    // The script was built on a raw pointer to the dispatcher, so it goes first, and both go
    // before the base fixture is torn down.
    void TearDown() override {
        script.reset();
        dispatcher.reset();
        DirectorFixture::TearDown();
    }
    // Swapping empties the member in place, so the pointers that the handlers hold to it stay
    // good.
    Lines take() {
        Lines out;
        out.swap(journal);
        return out;
    }
    Lines journal;
    std::unique_ptr<TouchDispatcher> dispatcher;
    std::unique_ptr<testing_support::TouchScript> script;
};

TEST_F(TouchDispatch, TargetedHandlersAreAskedByAscendingPriorityUntilOneClaims) {
    Handler menu("menu", &journal, false), dialog("dialog", &journal, true), screen("screen", &journal, true);
    // Registered out of priority order on purpose: dialog at -129 comes before menu at -128 and
    // screen at 0. It claims and swallows, so neither of the others is asked, and the later phases
    // go to dialog alone.
    dispatcher->addTargetedDelegate(&screen, 0, true);
    dispatcher->addTargetedDelegate(&menu, -128, true);
    dispatcher->addTargetedDelegate(&dialog, -129, true);
    script->began(1, Point(10, 10));
    EXPECT_EQ(take(), (Lines{"dialog:began:1"}));
    script->moved(1, Point(20, 10));
    script->ended(1, Point(20, 10));
    EXPECT_EQ(take(), (Lines{"dialog:moved:1", "dialog:ended:1"}));
}

TEST_F(TouchDispatch, NonSwallowingClaimersShareTheTouchAndStandardHandlersGetTheRest) {
    Handler scroll("scroll", &journal, true), button("button", &journal, true), panel("panel", &journal);
    // The last argument is the swallow flag. Scroll claims without swallowing, so button is still
    // asked; button swallows, so panel hears nothing of touch 1.
    dispatcher->addTargetedDelegate(&scroll, -1, false);
    dispatcher->addTargetedDelegate(&button, 0, true);
    dispatcher->addStandardDelegate(&panel, 0);
    script->began(1, Point(10, 10));
    EXPECT_EQ(take(), (Lines{"scroll:began:1", "button:began:1"}));
    script->ended(1, Point(10, 10));
    EXPECT_EQ(take(), (Lines{"scroll:ended:1", "button:ended:1"}));

    // With button gone nothing swallows touch 2, so it reaches panel although scroll has claimed
    // it.
    dispatcher->removeDelegate(&button);
    script->began(2, Point(10, 10));
    script->ended(2, Point(10, 10));
    EXPECT_EQ(take(), (Lines{"scroll:began:2", "panel:began:2", "scroll:ended:2", "panel:ended:2"}));
}

TEST_F(TouchDispatch, StandardHandlersReceiveTheUnswallowedTouchesAsOneList) {
    Handler button("button", &journal, true), panel("panel", &journal);
    dispatcher->addTargetedDelegate(&button, -128, true);
    dispatcher->addStandardDelegate(&panel, 0);
    // The button claims whatever it is asked; only touch 1 is asked while it is registered.
    Touch* a = Touch::create();
    Touch* b = Touch::create();
    Touch* c = Touch::create();
    a->setTouchInfo(1, Point(1, 1), 640);
    b->setTouchInfo(2, Point(1, 1), 640);
    c->setTouchInfo(3, Point(1, 1), 640);
    dispatcher->touchesBegan({a});
    dispatcher->removeDelegate(&button);
    // Both touches go in with one call, and panel must get them in one call too.
    dispatcher->touchesBegan({b, c});
    EXPECT_EQ(take(), (Lines{"button:began:1", "panel:began:23"}));
}

TEST_F(TouchDispatch, RegistrationChangesDuringADispatchTakeEffectAfterIt) {
    // Victim at priority 5 comes after first at 0, so it would be asked about touch 1 if its
    // removal waited for the end of the dispatch. Added would claim at -10, ahead of both, but
    // must not join a round already under way.
    Handler first("first", &journal, false), added("added", &journal, true), victim("victim", &journal, true);
    dispatcher->addTargetedDelegate(&first, 0, true);
    dispatcher->addTargetedDelegate(&victim, 5, true);
    first.onBegan = [&] {
        dispatcher->addTargetedDelegate(&added, -10, true);
        dispatcher->removeDelegate(&victim);
        dispatcher->setPriority(20, &first);
    };
    script->began(1, Point(0, 0));
    EXPECT_EQ(take(), (Lines{"first:began:1"})) << "the removed handler is not called, the added one not yet";
    EXPECT_TRUE(dispatcher->isRegistered(&added));
    EXPECT_FALSE(dispatcher->isRegistered(&victim));
    EXPECT_EQ(dispatcher->getPriority(&first), 20);
    // Without this the second touch would run the hook again and register added twice.
    first.onBegan = nullptr;
    // Added is now at -10 and swallows the touch, so first, moved to 20, is not asked.
    script->began(2, Point(0, 0));
    EXPECT_EQ(take(), (Lines{"added:began:2"}));
}

TEST_F(TouchDispatch, ReprioritisingChangesTheOrder) {
    // Both decline, so both are asked each time and the journal shows the full order. At equal
    // priority that is the order of registration; at -1, b moves ahead of a.
    Handler a("a", &journal, false), b("b", &journal, false);
    dispatcher->addTargetedDelegate(&a, 0, true);
    dispatcher->addTargetedDelegate(&b, 0, true);
    script->began(1, Point());
    dispatcher->setPriority(-1, &b);
    script->began(2, Point());
    EXPECT_EQ(take(), (Lines{"a:began:1", "b:began:1", "b:began:2", "a:began:2"}));
}

TEST_F(TouchDispatch, TouchesCarryViewAndGLLocationsWithStartAndPrevious) {
    // Keeps the touch pointer from the began call, so the values read below come from that same
    // object after two moves.
    struct Grab : TouchDelegate {
        Touch* touch = nullptr;
        bool onTouchBegan(Touch* t, Event*) override {
            touch = t;
            return true;
        }
    } grab;
    dispatcher->addTargetedDelegate(&grab, 0, true);
    script->began(7, Point(100, 600));
    script->moved(7, Point(110, 590));
    script->moved(7, Point(130, 580));
    ASSERT_NE(grab.touch, nullptr);
    EXPECT_EQ(grab.touch->getID(), 7);
    EXPECT_EQ(grab.touch->getLocation(), Point(130, 580));
    // View coordinates count y from the top of a view 640 high: 640 - 580 = 60, and for the start
    // point 640 - 600 = 40.
    EXPECT_EQ(grab.touch->getLocationInView(), Point(130, 60));
    EXPECT_EQ(grab.touch->getPreviousLocation(), Point(110, 590));
    EXPECT_EQ(grab.touch->getStartLocation(), Point(100, 600));
    EXPECT_EQ(grab.touch->getStartLocationInView(), Point(100, 40));
    // Current minus previous location: 130 - 110 = 20 and 580 - 590 = -10. The first position
    // plays no part.
    EXPECT_EQ(grab.touch->getDelta(), Point(20, -10));
}

TEST_F(TouchDispatch, SwitchedOffTheDispatcherDropsTouches) {
    Handler a("a", &journal, true);
    dispatcher->addTargetedDelegate(&a, 0, true);
    dispatcher->setDispatchEvents(false);
    script->tap(1, Point());
    EXPECT_TRUE(take().empty());
}

}  // namespace
