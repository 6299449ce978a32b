/*
 * Presents the result of a finished play and stores what it improved. setScoreManager starts it:
 * setInfo works out the score and rating, stores a new high score, fills in the price, icon and
 * level, and schedules the later steps with one-shot timers. The counts start one after another,
 * and setStarRate closes the sequence by storing the rating and telling the listener. The score
 * manager is only borrowed and is read again by the timed steps, so it has to stay alive until
 * they have run.
 */
#include "play/GameDlgResult.h"

#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "bridge/NuGameMsgBox.h"
#include "bridge/NuGamePatcher.h"
#include "bridge/NuGameProperty.h"
#include "common/Constants.h"
#include "common/DialogBaseAdapter.h"
#include "common/DlgMessageBox.h"
#include "common/GameStrings.h"
#include "common/SongIcon.h"
#include "common/SoundManager.h"
#include "common/UserInfoManager.h"
#include "common/Util.h"
#include "common/ViewSupport.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutMembers.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/text/LabelBMFont.h"
#include "gameplay/GameDataManager.h"
#include "gameplay/GameScoreManager.h"
#include "gameplay/ParentSettings.h"
#include "gameplay/PlayRecords.h"
#include "play/GameDlgEventHandler.h"
#include "play/GameDlgResultPoint.h"
#include "play/GameDlgResultScore.h"
#include "play/GameDlgResultSmallScore.h"
#include "play/GameDlgResultStarRate.h"
#include "play/GameMainLayer.h"
#include "play/NotePlayer.h"

GameDlgResult* GameDlgResult::createDialog(engine::Node* layer) {
    DialogBaseAdapter* adapter = DialogBaseAdapter::create();
    if (!adapter) return nullptr;
    DialogBase* dialog = adapter->showDialog(layer, "game_dlg_result.ccbi");
    // The cast gives null both when nothing was shown and when the layout holds another dialog
    // class; only the second case has something to hide again.
    auto* result = dynamic_cast<GameDlgResult*>(dialog);
    if (dialog && !result) adapter->hideDialog();
    return result;
}

GameDlgResultSmallScore* GameDlgResult::getCountLabel(int hitType) const {
    switch (hitType) {
        case HitPerfect:
            return mLbPerfect;
        case HitGood:
            return mLbGood;
        case HitMiss:
            return mLbMiss;
        default:
            return nullptr;
    }
}

// Each call runs the whole sequence, voices and stores included, so one call per shown dialog is
// what the flow expects.
void GameDlgResult::setScoreManager(GameScoreManager* manager) {
    mScoreManager = manager;
    setInfo();
}

void GameDlgResult::setInfo() {
    if (!mScoreManager) return;
    // Both calculations come before anything is read or shown, because the high score check here
    // and the stars 2.5 s later use the manager's score info.
    mScoreManager->calcMaxScore();
    mScoreManager->calcStarRate();
    const ScoreInfo& info = mScoreManager->getScoreInfo();
    setNumberInfo();

    const Song::PlayItem item = NotePlayer::getPlayItem();
    // The judging's gentle flag goes into the key along with the note's id; an item without note
    // info passes an empty id.
    const std::string key = ParentSettings::highScoreId(item.noteInfo ? item.noteInfo->id : std::string(),
                                                        NotePlayer::getJudging().gentle);
    UserInfoManager* user = UserInfoManager::Inst();
    SoundManager* sound = SoundManager::Inst();
    // Only a strictly higher score counts as a record: with 5000 stored, 5000 leaves the store
    // alone and 5001 replaces it.
    if (info.score > user->getHighScore(key.c_str())) {
        user->setHighScore(key.c_str(), info.score);
        if (mSprNewRecord) mSprNewRecord->setVisible(true);
        sound->enqueueEffect("game_dlg_result_voice_1.mp3");
    } else {
        char voice[48];
        // The remainder is 0 to 4, so the voice number runs from 2 to 6; number 1 is kept for a
        // new record.
        std::snprintf(voice, sizeof voice, "game_dlg_result_voice_%d.mp3", int(lrand48() % 5) + 2);
        sound->enqueueEffect(voice);
    }
    sound->enqueueEffect("game_dlg_result_shows.mp3");
    // Read back after the store above, so that a new record shows up in the label at once.
    setStringHelper(mLbHighScore, user->getHighScore(key.c_str()), true);

    const int price = ParentSettings::priceOf(item);
    // A price of 0 leaves the widget as the layout set it up, without the "paid" timeline.
    if (price > 0 && mNeedPoint) {
        mNeedPoint->changeAnimation("paid");
        mNeedPoint->setPoint(price);
    }

    if (item.itemInfo && mSprSongIcon) {
        std::string path =
            NuGamePatcher::sharedInstance()->getPatchFilePath(item.itemInfo->iconFile.url.c_str());
        // With no path or no texture the icon keeps the picture it already has.
        if (!path.empty()) {
            if (engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(path)) {
                mSprSongIcon->setTexture(texture);
                mSprSongIcon->setScale(song_icon::scaleFor(texture, 5.6f));
            }
        }
    }

    const char* level = Song::levelName(item.level);
    const std::string panel = std::string("game_dlg_result_icon_panel_") + level + ".png";
    // An empty level name passes null instead of a file name with a gap in it.
    view_support::showPicture(mSprSongLevel, *level ? panel.c_str() : nullptr);

    // Checked here for the high score and again once the star rating is stored, as either store
    // may be the one that fails.
    noteIfNotSaved();
    scheduleOnce(&GameDlgResult::setStarRate, 2.5f);
}

void GameDlgResult::noteIfNotSaved() {
    static bool told = false;  // once a run is enough
    // An existing label means this dialog has already said so; that makes the second check of the
    // same play harmless.
    if (mLbNotSaved || NuGameProperty::sharedInstance()->isSaving()) return;
    engine::log::error("GameDlgResult", "the results of this play could not be saved");
    mLbNotSaved = engine::LabelBMFont::create(
        game_strings::get("result_not_saved", "This score could not be saved"), "font_text.fnt");
    if (mLbNotSaved) {
        // Under the price, where the dialog has room for a line.
        mLbNotSaved->setPosition(engine::Point(-290, -222));
        mLbNotSaved->setScale(0.42f);
        addChild(mLbNotSaved);
    }
    // The label is made for each dialog concerned, but the static flag lets the message box appear
    // only for the first of them.
    if (told) return;
    told = true;
    const std::string title = game_strings::get("save_failed_title", "Progress is not saved");
    const std::string text =
        game_strings::get("save_failed_text",
                          "The game cannot save to this device (it may be full). Scores and coins of "
                          "this session will be lost when the game closes.");
    const std::string ok = game_strings::get("save_failed_ok", "OK");
    NuGameMsgBox::sharedInstance()->show(nullptr, 0, title.c_str(), text.c_str(), ok.c_str(), nullptr);
}

// The score is set to 0 without counting and then given its target, so the count-up starts from 0.
// The four smaller numbers are zeroed together and get their targets from the timers below.
void GameDlgResult::setNumberInfo() {
    if (mLbScore) {
        mLbScore->setPoint(0, false);
        mLbScore->setPoint(mScoreManager ? mScoreManager->getScore() : 0, true);
    }
    for (GameDlgResultSmallScore* label : {mLbPerfect, mLbGood, mLbMiss, mLbMaxCombo})
        if (label) label->setPoint(0, false);
    // The starts are 0.2 s apart, and the last, at 0.8 s, still leaves 1.7 s before setStarRate
    // runs at 2.5 s.
    scheduleOnce(&GameDlgResult::setNumberInfoPerfect, 0.2f);
    scheduleOnce(&GameDlgResult::setNumberInfoGood, 0.4f);
    scheduleOnce(&GameDlgResult::setNumberInfoMiss, 0.6f);
    scheduleOnce(&GameDlgResult::setNumberInfoMaxCombo, 0.8f);
}

void GameDlgResult::setNumberInfoPerfect(float) {
    if (mLbPerfect && mScoreManager) mLbPerfect->setPoint(mScoreManager->getHitTypeCnt(HitPerfect), true);
}

void GameDlgResult::setNumberInfoGood(float) {
    if (mLbGood && mScoreManager) mLbGood->setPoint(mScoreManager->getHitTypeCnt(HitGood), true);
}

void GameDlgResult::setNumberInfoMiss(float) {
    if (mLbMiss && mScoreManager) mLbMiss->setPoint(mScoreManager->getHitTypeCnt(HitMiss), true);
}

void GameDlgResult::setNumberInfoMaxCombo(float) {
    if (mLbMaxCombo && mScoreManager) mLbMaxCombo->setPoint(mScoreManager->getScoreInfo().maxCombo, true);
}

void GameDlgResult::setStarRate(float) {
    // The last staged step: every count-up ends before it.
    showAndStoreStarRate();
    // Set before the listener is called, so a listener that asks isCountUpFinished() already gets
    // true.
    mCountUpFinished = true;
    if (mAdapter) {
        if (auto* listener = dynamic_cast<GameDlgEventHandler*>(mAdapter->getMainLayer()))
            listener->onResultDlgCountUpFinished();
    }
}

// Shows the stars of this play, but stores them only when they beat the stored rating for the same
// song and level. An item that is invalid or has no song info shows "star0" and stores nothing.
void GameDlgResult::showAndStoreStarRate() {
    if (!mStarRate) return;
    const Song::PlayItem item = NotePlayer::getPlayItem();
    if (!item.valid || !item.itemInfo) {
        mStarRate->changeAnimation("star0");
        return;
    }
    const int rate = mScoreManager ? mScoreManager->getScoreInfo().starRate : 0;
    UserInfoManager* user = UserInfoManager::Inst();
    // With 3 stars stored, a play worth 2 leaves the 3 in place, while the dialog still shows
    // "star2".
    if (rate > user->getStarRate(item.itemInfo->id.c_str(), int(item.level)))
        user->setStarRate(item.itemInfo->id.c_str(), int(item.level), rate);
    noteIfNotSaved();
    // The timeline "star0" to "star3"; a rate of 1 to 3 also plays its "game_dlg_result_star<n>.wav".
    if (rate < 0 || rate > 3) return;
    const std::string stars = std::to_string(rate);
    if (rate > 0) SoundManager::Inst()->enqueueEffect(("game_dlg_result_star" + stars + ".wav").c_str());
    mStarRate->changeAnimation(("star" + stars).c_str());
}

// The money form passes the digits through Util::convertToMoney; the plain form shows them as they
// are.
void GameDlgResult::setStringHelper(engine::LabelBMFont* label, int value, bool money) {
    if (!label) return;
    char digits[32];
    std::snprintf(digits, sizeof digits, "%d", value);
    label->setString(money ? Util::convertToMoney(digits) : std::string(digits));
}

// The message precedes the hide, so the play screen acts on the code while the dialog is still
// shown. Hiding does not depend on a listener being found.
void GameDlgResult::sendMsgToMainLayer(int code, bool hide) {
    if (mAdapter) {
        if (auto* game = dynamic_cast<GameDlgEventHandler*>(mAdapter->getMainLayer()))
            game->onResultDlgMsg(code);
        if (hide) mAdapter->hideDialog();
    }
}

void GameDlgResult::onBtnHome(engine::Ref*, unsigned int) {
    sendMsgToMainLayer(kMsgHome, true);
}

void GameDlgResult::onBtnClose(engine::Ref* sender, unsigned int controlEvent) {
    onBtnHome(sender, controlEvent);
}

void GameDlgResult::onBackBtnClicked() {
    onBtnClose(nullptr, 0);
}

// Starts a replay after three gates: the free song tutorial must have been started, no replay may
// be under way, and both play time and points must suffice. Failing the last gate opens a box and
// leaves the dialog usable.
void GameDlgResult::onBtnReplay(engine::Ref*, unsigned int) {
    UserInfoManager* user = UserInfoManager::Inst();
    if (user->getFreeSongTutorialState() == UserInfoManager::kFreeSongTutorialNotStarted) return;
    if (mReplaying) return;
    const int price = ParentSettings::priceOf(NotePlayer::getPlayItem());
    // The day's play time used up by the play just finished: a break instead of a replay.
    const bool rest = PlayRecords::dailyLimitReached();
    // The time limit wins when both apply, so the break box comes up even if points are short too.
    // Points equal to the price are enough: 300 points pay for a price of 300, 299 do not.
    if (rest || user->getPoint() < price) {
        if (DialogBase* box = DlgMessageBox::createDialog(
                this, rest ? GameMainLayer::kBreakLayout : "home_dlg_needpoint.ccbi")) {
            // The box is shown over this dialog rather than over the play screen, so its adapter
            // is moved by minus half the screen in both directions.
            if (DialogBaseAdapter* adapter = box->getAdapter())
                adapter->setPosition(float(-(Constants::Define::ScreenWidth / 2)),
                                     float(-(Constants::Define::ScreenHeight / 2)));
        }
        return;
    }
    // Set before the one-second wait, so that further presses during it cannot schedule a second
    // replay. This method checks the balance but takes nothing from it.
    mReplaying = true;
    if (mNeedPoint && price > 0) mNeedPoint->playSpendPointAni();
    // The second's delay gives the spending animation time to be seen before replayGame hides the
    // dialog.
    scheduleOnce(&GameDlgResult::replayGame, 1.0f);
}

void GameDlgResult::replayGame(float) {
    sendMsgToMainLayer(kMsgReplay, true);
}

const engine::LayoutMemberTable* GameDlgResult::getLayoutMembers() const {
    // Several layout names share mButtonMap, while the others each bind a member of their own. A
    // name the layout lacks can leave its member null, which is why the methods test these members
    // before use.
    static const engine::LayoutMembers<GameDlgResult> members{
        {"mStarRate", &GameDlgResult::mStarRate},
        {"mNeedPoint", &GameDlgResult::mNeedPoint},
        {"mSprNewRecord", &GameDlgResult::mSprNewRecord},
        {"mSprSongIcon", &GameDlgResult::mSprSongIcon},
        {"mSprSongLevel", &GameDlgResult::mSprSongLevel},
        {"mScoreRoot", &GameDlgResult::mScoreRoot},
        {"mLbHighScore", &GameDlgResult::mLbHighScore},
        {"mLbScore", &GameDlgResult::mLbScore},
        {"mLbPerfect", &GameDlgResult::mLbPerfect},
        {"mLbGood", &GameDlgResult::mLbGood},
        {"mLbMiss", &GameDlgResult::mLbMiss},
        {"mLbMaxCombo", &GameDlgResult::mLbMaxCombo},
        {"mBtnHome", &GameDlgResult::mButtonMap},
        {"mBtnReplay", &GameDlgResult::mButtonMap},
        {"mBtnClose", &GameDlgResult::mButtonMap},
    };
    return &members;
}

engine::ControlHandler GameDlgResult::onResolveControlSelector(engine::Ref* target, const char* selectorName,
                                                               engine::Node* node) {
    // Selector names are compared whole, with their colon, and the rest are left to the base
    // class.
    if (std::strcmp(selectorName, "onBtnHome:") == 0)
        return engine::ControlHandler(this, &GameDlgResult::onBtnHome);
    if (std::strcmp(selectorName, "onBtnClose:") == 0)
        return engine::ControlHandler(this, &GameDlgResult::onBtnClose);
    if (std::strcmp(selectorName, "onBtnReplay:") == 0)
        return engine::ControlHandler(this, &GameDlgResult::onBtnReplay);
    return DialogBase::onResolveControlSelector(target, selectorName, node);
}

void GameDlgResult::onEnter() {
    DialogBase::onEnter();
    // The badge starts hidden and only a new record shows it. This has to run before setInfo, or
    // it would hide a badge just earned.
    if (mSprNewRecord) mSprNewRecord->setVisible(false);
}
