/*
 * Runs the tutorial as a narrated picture book in one of two modes, chosen in onEnter from the
 * stored tutorial state. The arrow buttons and the first page go through playNextTutorial, which
 * moves mPage, and showPage then swaps the picture and the narration for that page. The first run
 * ends in showConfirmDialog once its pages are used up. The ways out (skip, close, the back
 * button, the dialog's answer) meet in moveToNextScene, where mLeaving lets just the first one
 * act.
 */
#include "start/TutorialMainLayer.h"

#include <cstdio>
#include <cstring>

#include "common/Constants.h"
#include "common/DlgMessageBox.h"
#include "common/GlobalVars.h"
#include "common/HomeScene.h"
#include "common/SoundManager.h"
#include "common/UserInfoManager.h"
#include "engine/base/Log.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/layout/LayoutMembers.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/ControlButton.h"
#include "start/TutorialNextArrow.h"

namespace {

const char* const kTag = "TutorialMainLayer";
const char* const kButtonSound = "btn_default.mp3";

// Entry i belongs to page i + 1, so a change in the page count needs a matching change here: a
// list that is too short would compile and leave null names at its end.
const char* const kFirstRunNarration[TutorialMainLayer::kFirstRunPages] = {
    "tutorial_1.mp3", "tutorial_2.mp3", "tutorial_3.mp3",
    "tutorial_4.mp3", "tutorial_5.mp3", "tutorial_6.mp3"};
// Review pages 4 to 7 reuse the narration of first-run pages 3 to 6.
const char* const kReviewNarration[TutorialMainLayer::kReviewPages] = {
    "tutorial_8.mp3", "tutorial_9.mp3", "tutorial_10.mp3", "tutorial_3.mp3",
    "tutorial_4.mp3", "tutorial_5.mp3", "tutorial_6.mp3"};

}  // namespace

// --- pages ----------------------------------------------------------------------------------

bool TutorialMainLayer::playNextTutorial(int step) {
    if (mFirstRun) {
        // In the first run `step` matters only by its sign: a step back is refused, and so is a
        // turn during the one-second wait, both before mPage changes.
        if (mBusy || step < 0) return false;
        ++mPage;
        // The press after page 6 makes mPage 7, which has no picture or narration and ends the
        // tutorial instead.
        if (mPage > kFirstRunPages) {
            if (mArrowNext) mArrowNext->setVisible(false);
            showConfirmDialog();
            return false;
        }
        showPage("tutorial_%d.png", kFirstRunNarration[mPage - 1]);
        mBusy = true;
        // This timer is what clears mBusy; without it the first run would stay on its first page,
        // with skipping or going back as the ways out.
        scheduleOnce(&TutorialMainLayer::doAvailableGoNextTutorial, 1.0f);
        if (mArrowNext) mArrowNext->changeAnimation("idle");
        return true;
    }

    mPage += step;
    // A step past either end is taken back, so mPage stays within 1 to 7: from page 7 a step of +1
    // gives 8, is reset to 7 and reports that no page was shown.
    if (mPage > kReviewPages) {
        mPage = kReviewPages;
        return false;
    }
    if (mPage < 1) {
        mPage = 1;
        return false;
    }
    if (mArrowPrev) mArrowPrev->setVisible(mPage != 1);
    if (mArrowNext) mArrowNext->setVisible(mPage < kReviewPages);
    showPage("i_popup_%d.png", kReviewNarration[mPage - 1]);
    if (mArrowNext) mArrowNext->changeAnimation("idle");
    if (mArrowPrev) mArrowPrev->changeAnimation("idle");
    return true;
}

// Reads the page number from mPage, so the caller must have moved it first. The format needs
// exactly one %d: on page 3 "tutorial_%d.png" becomes "tutorial_3.png".
void TutorialMainLayer::showPage(const char* pictureFormat, const char* narration) {
    if (mCurrSprite) removeSpriteByFade(mCurrSprite);
    if (!mImgBase) return;
    char file[64];
    std::snprintf(file, sizeof(file), pictureFormat, mPage);
    if (engine::Sprite* picture = engine::Sprite::create(file)) {
        picture->setScale(0.9375f);
        mImgBase->addChild(picture);
        mCurrSprite = picture;
    } else {
        // mCurrSprite is still null here from the removal above, and the narration is queued even
        // though the page has no picture.
        engine::log::error(kTag, "page %d: the picture \"%s\" cannot be shown", mPage, file);
    }
    // Must come before mCurrSnd is overwritten, since the old narration is stopped by its stored
    // name.
    stopPrevSnd();
    mCurrSnd = narration;
    SoundManager::Inst()->enqueueEffect(narration);
}

void TutorialMainLayer::doAvailableGoNextTutorial(float) {
    mBusy = false;
}

void TutorialMainLayer::stopPrevSnd() {
    if (!mCurrSnd.empty()) SoundManager::Inst()->stopEffect(mCurrSnd.c_str());
}

// Works on mCurrSprite and ignores its argument. The pointer is cleared before the sprite is
// detached, because the layer holds no reference and the detached sprite may be destroyed.
void TutorialMainLayer::removeSpriteByFade(engine::Sprite*) {
    if (!mCurrSprite) return;
    engine::Sprite* picture = mCurrSprite;
    mCurrSprite = nullptr;
    picture->removeFromParentAndCleanup(true);
    // Has to follow the removal: while the sprite is alive its texture still counts as used.
    engine::TextureCache::getInstance()->removeUnusedTextures();
}

// --- leaving --------------------------------------------------------------------------------

void TutorialMainLayer::showConfirmDialog() {
    if (GlobalVars::isAddManyPoint()) {
        // The layer is not registered again afterwards, as both the dialog's answer and a missing
        // dialog lead home.
        engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
        auto* dialog =
            dynamic_cast<DlgMessageBox*>(DlgMessageBox::createDialog(this, "tutorial_dlg_complete.ccbi"));
        if (dialog) {
            dialog->setHandler(FastDelegate<void(int)>(this, &TutorialMainLayer::onDlgCompleteMsg));
            return;
        }
        // Without its dialog the tutorial still ends, as if the dialog had been answered.
        engine::log::error(kTag, "the completion dialog cannot be shown: going home");
    }
    moveToNextScene();
}

// The answer makes no difference: whichever button is pressed, the tutorial ends.
void TutorialMainLayer::onDlgCompleteMsg(int) {
    moveToNextScene();
}

void TutorialMainLayer::moveToNextScene() {
    if (mLeaving) return;
    mLeaving = true;
    // A review leaves the stored state untouched.
    if (mFirstRun) UserInfoManager::Inst()->setMainTutorialState(UserInfoManager::kMainTutorialDone);
    engine::Scene* scene = engine::Scene::create();
    if (HomeScene* home = HomeScene::create()) scene->addChild(home);
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(0.2f, scene));
}

// --- buttons --------------------------------------------------------------------------------

void TutorialMainLayer::onBtnPrev(engine::Ref*, unsigned int) {
    // The click is heard only when a page was turned, so refused presses stay silent. It is queued
    // after the new page's narration.
    if (playNextTutorial(-1)) SoundManager::Inst()->enqueueEffect(kButtonSound);
}

void TutorialMainLayer::onBtnNext(engine::Ref*, unsigned int) {
    if (playNextTutorial(1)) SoundManager::Inst()->enqueueEffect(kButtonSound);
}

void TutorialMainLayer::onBtnClose(engine::Ref*, unsigned int) {
    SoundManager::Inst()->enqueueEffect(kButtonSound);
    moveToNextScene();
}

void TutorialMainLayer::onBtnSkip(engine::Ref*, unsigned int) {
    SoundManager::Inst()->enqueueEffect(kButtonSound);
    moveToNextScene();
}

void TutorialMainLayer::onBackBtnClicked() {
    // Leaves in both modes without the click sound, and marks a first run as done just as skipping
    // does.
    moveToNextScene();
}

// --- layout binding -------------------------------------------------------------------------

const engine::LayoutMemberTable* TutorialMainLayer::getLayoutMembers() const {
    static const engine::LayoutMembers<TutorialMainLayer> members{
        {"mImgBase", &TutorialMainLayer::mImgBase},     {"mArrowPrev", &TutorialMainLayer::mArrowPrev},
        {"mArrowNext", &TutorialMainLayer::mArrowNext}, {"mBtnClose", &TutorialMainLayer::mBtnClose},
        {"mBtnSkip", &TutorialMainLayer::mBtnSkip},
    };
    return &members;
}

// Answers an empty handler for each name, as the buttons are bound as controls in
// onResolveControlSelector.
engine::MenuHandler TutorialMainLayer::onResolveMenuItemSelector(engine::Ref*, const char*, engine::Node*) {
    return engine::MenuHandler();
}

engine::ControlHandler TutorialMainLayer::onResolveControlSelector(engine::Ref*, const char* selectorName,
                                                                   engine::Node*) {
    // Names are compared with their trailing colon; an unknown one falls through to an empty
    // handler.
    if (std::strcmp(selectorName, "onBtnPrev:") == 0)
        return engine::ControlHandler(this, &TutorialMainLayer::onBtnPrev);
    if (std::strcmp(selectorName, "onBtnNext:") == 0)
        return engine::ControlHandler(this, &TutorialMainLayer::onBtnNext);
    if (std::strcmp(selectorName, "onBtnClose:") == 0)
        return engine::ControlHandler(this, &TutorialMainLayer::onBtnClose);
    if (std::strcmp(selectorName, "onBtnSkip:") == 0)
        return engine::ControlHandler(this, &TutorialMainLayer::onBtnSkip);
    return engine::ControlHandler();
}

// --- stage ----------------------------------------------------------------------------------

void TutorialMainLayer::onEnter() {
    BaseLayer::onEnter();
    setLayerName(Constants::LayerName::Tutorial);
    mFirstRun = false;
    // Every state except the acknowledged one counts as a first run.
    if (UserInfoManager::Inst()->getMainTutorialState() != UserInfoManager::kMainTutorialAcknowledged)
        mFirstRun = true;
    if (mFirstRun) {
        if (mBtnClose) mBtnClose->setVisible(false);
        if (mArrowPrev) mArrowPrev->setVisible(false);
        if (mBtnSkip) mBtnSkip->setVisible(true);
    } else if (mBtnSkip) {
        mBtnSkip->setVisible(false);
    }
    // mPage starts at 0, so this step shows page 1 in either mode, and in a first run it also
    // starts the one-second wait.
    playNextTutorial(1);
}

void TutorialMainLayer::onExit() {
    BaseLayer::onExit();
    if (mCurrSprite) removeSpriteByFade(mCurrSprite);
    // Keeps the narration from playing on after the layer has left the stage.
    stopPrevSnd();
}
