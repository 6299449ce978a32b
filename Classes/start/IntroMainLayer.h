#pragma once
// The intro screen's main layer (root of "intro_main.ccbi"): plays the intro movie full screen
// through the host's movie player, then moves on to the title screen.
//
// The very first run plays "first_intro.mp4" with a next arrow that skips it; later runs play
// "intro.mp4", which only its end, an error or the app coming back to the foreground leaves.
// "first_intro_shown" is stored only when leaving, so a first run cut short plays the first
// movie again. The first trigger of the switch wins; later ones (a double tap, the movie's end
// during the fade) are ignored, so the title scene is made exactly once.

#include "bridge/MoviePlayerProxy.h"
#include "common/BaseLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/LayoutMemberAssigner.h"
#include "engine/layout/LayoutSelectorResolver.h"
#include "start/TutorialNextArrow.h"

class IntroMainLayer : public BaseLayer,
                       public MoviePlayerProxyHandler,
                       public engine::LayoutSelectorResolver,
                       public engine::LayoutMemberAssigner {
  public:
    // The store's flag that the long first-run movie has been shown once.
    static constexpr const char* kShownKey = "first_intro_shown";

    ENGINE_CREATE_FUNC(IntroMainLayer)

    // Stores "first_intro_shown" and replaces the running scene with the title: directly when
    // the intro had been shown before, else through a 0.2 s fade. Only the first call acts.
    void moveToNextScene();
    // The next arrow: leaves only while the first-run movie plays.
    void onBtnNext(engine::Ref* sender, unsigned int controlEvent);
    // "come_to_foreground": a movie interrupted by the background is not resumed.
    void onComeToForeground(engine::Ref* object);

    void onMoviePlayerPrepared(bool, int, int) override {}
    void onMoviePlayerPlayingInfo(bool, int, int) override {}
    void onMoviePlayerComplete() override;
    void onMoviePlayerError() override;
    void onScreenShotReceived(void*, int) override {}

    const engine::LayoutMemberTable* getLayoutMembers() const override;
    engine::MenuHandler onResolveMenuItemSelector(engine::Ref* target, const char* selectorName,
                                                  engine::Node* node) override;
    engine::ControlHandler onResolveControlSelector(engine::Ref* target, const char* selectorName,
                                                    engine::Node* node) override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    // The back key reaches the back-key stack only while the movie plays.
    void keyBackClicked() override;

    bool isFirstIntroShown() const { return mFirstIntroShown; }
    bool isMoviePlaying() const { return mMoviePlaying; }
    TutorialNextArrow* getNextArrow() const { return mNextArrow; }

  protected:
    IntroMainLayer() = default;

    engine::RefPtr<TutorialNextArrow> mNextArrow;
    bool mFirstIntroShown = false;
    bool mMoviePlaying = false;
    bool mLeaving = false;  // the switch to the title has started
};
