#pragma once
// The tutorial's main layer (root of "tutorial_main.ccbi"): a picture book with narration.
//
// First run (the main tutorial not yet acknowledged by home): six pages, forward only and at
// most one page turn per second, with a skip button; leaving it any way marks the main tutorial
// as done (state 1). Review (opened again from home): seven pages back and forth and a close
// button; nothing is stored. Both modes leave for home through a 0.2 s fade; only the first
// way out taken acts, so a second press during the fade neither switches again nor stores again.

#include <string>

#include "common/BaseLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/LayoutMemberAssigner.h"
#include "engine/layout/LayoutSelectorResolver.h"
#include "engine/ui/ControlButton.h"
#include "start/TutorialNextArrow.h"

namespace engine {
class Sprite;
}  // namespace engine

class TutorialMainLayer : public BaseLayer,
                          public engine::LayoutMemberAssigner,
                          public engine::LayoutSelectorResolver {
  public:
    ENGINE_CREATE_FUNC(TutorialMainLayer)

    static constexpr int kFirstRunPages = 6;
    static constexpr int kReviewPages = 7;

    // Turns the page by `step` (+1 or -1); answers whether a page was shown.
    bool playNextTutorial(int step);
    // Ends the one-second wait after a first-run page turn.
    void doAvailableGoNextTutorial(float dt);
    // Stops the narration last queued, if any.
    void stopPrevSnd();
    // Removes the current picture at once and lets the texture cache drop what is unused.
    void removeSpriteByFade(engine::Sprite* sprite);
    // The end of the first run: the completion dialog in the existing-user economy, else home.
    void showConfirmDialog();
    void onDlgCompleteMsg(int result);
    // Marks the first run done, then home through a 0.2 s fade. Only the first call acts.
    void moveToNextScene();

    void onBtnPrev(engine::Ref* sender, unsigned int controlEvent);
    void onBtnNext(engine::Ref* sender, unsigned int controlEvent);
    void onBtnClose(engine::Ref* sender, unsigned int controlEvent);
    void onBtnSkip(engine::Ref* sender, unsigned int controlEvent);
    void onBackBtnClicked() override;

    const engine::LayoutMemberTable* getLayoutMembers() const override;
    engine::MenuHandler onResolveMenuItemSelector(engine::Ref* target, const char* selectorName,
                                                  engine::Node* node) override;
    engine::ControlHandler onResolveControlSelector(engine::Ref* target, const char* selectorName,
                                                    engine::Node* node) override;
    void onEnter() override;
    void onExit() override;

    int getPage() const { return mPage; }
    bool isFirstRun() const { return mFirstRun; }
    bool isBusy() const { return mBusy; }
    const std::string& getCurrentSound() const { return mCurrSnd; }
    engine::Sprite* getCurrentPicture() const { return mCurrSprite; }
    engine::Node* getImageBase() const { return mImgBase; }
    TutorialNextArrow* getArrowPrev() const { return mArrowPrev; }
    TutorialNextArrow* getArrowNext() const { return mArrowNext; }
    engine::ControlButton* getCloseButton() const { return mBtnClose; }
    engine::ControlButton* getSkipButton() const { return mBtnSkip; }

  protected:
    TutorialMainLayer() = default;

  private:
    // Replaces the picture and the narration with those of the current page.
    void showPage(const char* pictureFormat, const char* narration);

    engine::RefPtr<engine::Node> mImgBase;
    engine::RefPtr<TutorialNextArrow> mArrowPrev;
    engine::RefPtr<TutorialNextArrow> mArrowNext;
    engine::RefPtr<engine::ControlButton> mBtnClose;
    engine::RefPtr<engine::ControlButton> mBtnSkip;
    std::string mCurrSnd;                   // the narration last queued
    engine::Sprite* mCurrSprite = nullptr;  // not owned: a child of mImgBase
    int mPage = 0;
    bool mBusy = false;
    bool mFirstRun = false;
    bool mLeaving = false;  // the switch to home has begun
};
