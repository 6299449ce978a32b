/*
 * Lets the player pick speed and level for one song, fetches the files it needs and hands the
 * choice to the home layer. setItemInfo() fills the dialog; a start press then takes mStep from
 * StepIdle through StepSongFile and StepNoteFile to StepStart, with processReady() beginning each
 * step and the download callback moving on to the next. A failure or a cancel returns mStep to
 * StepIdle, the one state in which the choices and the start button react. Download reports arrive
 * only between onEnter() and onExit(), where the handler is registered.
 */
#include "home/HomeReadyGame.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "bridge/NuGamePatcher.h"
#include "bridge/NuGameProperty.h"
#include "bridge/NuGameWebLog.h"
#include "common/Constants.h"
#include "common/DialogBaseAdapter.h"
#include "common/DlgMessageBox.h"
#include "common/GameStrings.h"
#include "common/SongIcon.h"
#include "common/SoundManager.h"
#include "common/UserInfoManager.h"
#include "common/Util.h"
#include "common/ViewSupport.h"
#include "engine/action/CompositeActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutMembers.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/text/LabelBMFont.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/Scale9Sprite.h"
#include "gameplay/GameDataManager.h"
#include "gameplay/ParentSettings.h"
#include "home/HomeMainLayer.h"
#include "widgets/HomeMyPoint.h"
#include "widgets/HomeReadyGamePoint.h"
#include "widgets/HomeReadyGameStarRate.h"

namespace {
const char* const kTag = "HomeReadyGame";

// One selectable button: its key in mButtonMap, the value mSpeed or mLevel holds while it is
// chosen, and the sprite frames for its two looks.
struct ChoiceButton {
    const char* member;
    int value;
    const char* normal;
    const char* selected;
};
const ChoiceButton kSpeedButtons[] = {
    {"mBtnSpeed1X", 1, "home_dlg_ready_speed1.png", "home_dlg_ready_speed1_t.png"},
    {"mBtnSpeed2X", 2, "home_dlg_ready_speed2.png", "home_dlg_ready_speed2_t.png"},
    {"mBtnSpeed3X", 3, "home_dlg_ready_speed3.png", "home_dlg_ready_speed3_t.png"},
};
// These values are cast to Song::Level and also passed as the level when star ratings are read, so
// they have to stay in step with that enum.
const ChoiceButton kLevelButtons[] = {
    {"mBtnEasy", 1, "home_dlg_easy.png", "home_dlg_easy_t.png"},
    {"mBtnNormal", 2, "home_dlg_normal.png", "home_dlg_normal_t.png"},
    {"mBtnHard", 3, "home_dlg_hard.png", "home_dlg_hard_t.png"},
};

NuGameContentProxy* downloader() {
    return NuGameContentProxy::sharedInstance();
}
}  // namespace

HomeReadyGame::~HomeReadyGame() {
    // Repeats what onExit() does, so the proxy keeps no pointer to a destroyed dialog even if the
    // dialog never left the stage in the usual way.
    downloader()->removeHandler(this, kDownloadTag);
}

DialogBase* HomeReadyGame::createDialog(engine::Node* parent) {
    DialogBaseAdapter* adapter = DialogBaseAdapter::create();
    return adapter ? adapter->showDialog(parent, "home_readygame.ccbi") : nullptr;
}

void HomeReadyGame::setItemInfo(Song::ItemInfo* item) {
    // Only the pointer is kept, so the item has to outlive the dialog. With a null item the dialog
    // stays blank, and readyGame(), the star ratings and the preview do nothing.
    mItem = item;
    if (!item) return;
    if (mLbTitle) mLbTitle->setString(game_strings::get("song_" + item->id, item->title));
    if (mLbDownload) mLbDownload->setString("");
    if (mLbTotalPoint) mLbTotalPoint->setPoint(UserInfoManager::Inst()->getPoint(), false);
    // The price comes from priceOf() here, in readyGame() and in preStartGame(), so the number
    // shown is the one the balance is checked against.
    if (mLbPoint) mLbPoint->setPoint(ParentSettings::priceOf(item->point));

    if (mCoverImgRoot) {
        const std::string path =
            NuGamePatcher::sharedInstance()->getPatchFilePath(item->iconFile.url.c_str());
        // An empty path means the picture has no local file; the dialog then opens without a cover
        // and does not wait for one.
        if (!path.empty()) {
            if (engine::Sprite* picture = engine::Sprite::create(path)) {
                picture->setScale(song_icon::scaleFor(picture->getTexture(), 1.0f));
                picture->setPosition(Util::ccpPercent(50, 50, mCoverImgRoot));
                mCoverImgRoot->addChild(picture);
            }
        }
    }
    // The layout is meant to have the bar; a layout without it still opens.
    if (mProgress) showProgress(0.0f);
    changeStarRate();
    playPreviewSong(true);
    controlPrevSelected(true);
}

// --- choices --------------------------------------------------------------------------------

void HomeReadyGame::chooseSpeed(int speed) {
    if (mStep != StepIdle) return;
    SoundManager::Inst()->enqueueEffect("btn_type1.mp3");
    mSpeed = speed;
    changeSpeedBtnImg(true);
}

void HomeReadyGame::chooseLevel(int level) {
    // mLevel selects the chart to fetch and later the noteId it is checked against, so it must not
    // change while a preparation is running.
    if (mStep != StepIdle) return;
    SoundManager::Inst()->enqueueEffect("btn_type1.mp3");
    mLevel = level;
    changeLevelBtnImg(true);
}

void HomeReadyGame::onBtnSpeed1X(engine::Ref*, unsigned int) {
    chooseSpeed(1);
}

void HomeReadyGame::onBtnSpeed2X(engine::Ref*, unsigned int) {
    chooseSpeed(2);
}

void HomeReadyGame::onBtnSpeed3X(engine::Ref*, unsigned int) {
    chooseSpeed(3);
}

void HomeReadyGame::onBtnEasy(engine::Ref*, unsigned int) {
    chooseLevel(1);
}

void HomeReadyGame::onBtnNormal(engine::Ref*, unsigned int) {
    chooseLevel(2);
}

void HomeReadyGame::onBtnHard(engine::Ref*, unsigned int) {
    chooseLevel(3);
}

void HomeReadyGame::changeSpeedBtnImg(bool animate) {
    // The whole row is repainted, so the button that lost the choice gets its normal picture back.
    // A button the layout lacks is passed as null and skipped.
    for (const ChoiceButton& b : kSpeedButtons) {
        auto found = mButtonMap.find(b.member);
        changeBtnImgByCondition(found == mButtonMap.end() ? nullptr : found->second, mSpeed == b.value,
                                b.normal, b.selected, animate);
    }
}

void HomeReadyGame::changeLevelBtnImg(bool animate) {
    for (const ChoiceButton& b : kLevelButtons) {
        auto found = mButtonMap.find(b.member);
        changeBtnImgByCondition(found == mButtonMap.end() ? nullptr : found->second, mLevel == b.value,
                                b.normal, b.selected, animate);
    }
    // Restoring a choice stops here; only a tap makes the stars of the chosen level pulse together
    // with its button.
    if (!animate) return;
    HomeReadyGameStarRate* widget = mLevel == 1   ? mStarRateEasy
                                    : mLevel == 2 ? mStarRateNormal
                                    : mLevel == 3 ? mStarRateHard
                                                  : nullptr;
    if (widget) scaleControl(widget);
}

void HomeReadyGame::changeBtnImgByCondition(engine::ControlButton* button, bool selected,
                                            const char* normalImage, const char* selectedImage,
                                            bool animate) {
    if (!button) return;
    engine::SpriteFrame* frame =
        engine::SpriteFrameCache::getInstance()->findSpriteFrame(selected ? selectedImage : normalImage);
    // When the frame is not in the cache the button keeps its present picture, and a selected one
    // still pulses.
    if (frame) {
        if (engine::Scale9Sprite* background = engine::Scale9Sprite::createWithSpriteFrame(frame))
            button->setBackgroundSpriteForState(background, engine::kControlStateNormal);
    }
    if (selected && animate) scaleControl(button);
}

void HomeReadyGame::scaleControl(engine::Node* node) {
    if (!node) return;
    // The pulse swells the node a tenth above the size the layout drew it at and brings it back
    // there; a pulse still running is cut short first, so quick taps never leave it larger.
    static constexpr int kPulseTag = 0x5075;
    // emplace() leaves an existing entry alone, so the scale is read only at the node's first
    // pulse and never in the middle of one. A node drawn at 0.8 swells to 0.88 and is back at 0.8
    // after 0.2 s.
    const float rest = mRestScale.emplace(node, node->getScale()).first->second;
    node->stopActionByTag(kPulseTag);
    node->setScale(rest);
    engine::Action* pulse = engine::Sequence::create(engine::ScaleTo::create(0.1f, rest * 1.1f),
                                                     engine::ScaleTo::create(0.1f, rest));
    pulse->setTag(kPulseTag);
    node->runAction(pulse);
}

void HomeReadyGame::changeStarRate() {
    changeStarRateByCondition(mStarRateEasy, 1);
    changeStarRateByCondition(mStarRateNormal, 2);
    changeStarRateByCondition(mStarRateHard, 3);
}

void HomeReadyGame::changeStarRateByCondition(HomeReadyGameStarRate* widget, int level) {
    if (!widget || !mItem) return;
    static const char* const kTimelines[] = {"star0", "star1", "star2", "star3"};
    const int stars = UserInfoManager::Inst()->getStarRate(mItem->id.c_str(), level);
    // The range check guards the index into the four timelines; any other rating leaves the widget
    // as the layout shows it.
    if (stars >= 0 && stars <= 3) widget->changeAnimation(kTimelines[stars]);
}

// --- remembered choices ---------------------------------------------------------------------

int HomeReadyGame::getLatestSelectedSpeed(const std::string& id) {
    // Choices are stored per song: the id "abc" uses the key "latest_speed_abc". A song without a
    // stored value reads as 1.
    return NuGameProperty::sharedInstance()->getInt(("latest_speed_" + id).c_str(), 1);
}

int HomeReadyGame::getLatestSelectedLevel(const std::string& id) {
    return NuGameProperty::sharedInstance()->getInt(("latest_level_" + id).c_str(), 1);
}

void HomeReadyGame::setLatestSelectedSpeed(const std::string& id, int speed) {
    NuGameProperty::sharedInstance()->setInt(("latest_speed_" + id).c_str(), speed);
}

void HomeReadyGame::setLatestSelectedLevel(const std::string& id, int level) {
    NuGameProperty::sharedInstance()->setInt(("latest_level_" + id).c_str(), level);
}

// Works both ways: true reads the stored choices into the dialog, false writes the current ones.
// Writing happens only in startGame(), so choices made in a dialog that is closed without a start
// are forgotten.
void HomeReadyGame::controlPrevSelected(bool restore) {
    if (!mItem) return;
    if (!restore) {
        setLatestSelectedSpeed(mItem->id, mSpeed);
        setLatestSelectedLevel(mItem->id, mLevel);
        return;
    }
    const int speed = getLatestSelectedSpeed(mItem->id);
    // A stored 1 is also what a song without a record gives, so it changes nothing. Other values
    // are applied and repainted without the pulse that answers a tap.
    if (speed != 1) {
        mSpeed = speed;
        changeSpeedBtnImg(false);
    }
    const int level = getLatestSelectedLevel(mItem->id);
    if (level != 1) {
        mLevel = level;
        changeLevelBtnImg(false);
    }
}

// --- preparing a start ----------------------------------------------------------------------

void HomeReadyGame::onBtnStart(engine::Ref*, unsigned int) {
    // A press during a running preparation is ignored, so the same files are not requested twice.
    if (mStep == StepIdle) readyGame();
}

void HomeReadyGame::readyGame() {
    if (!mItem) return;
    // A balance equal to the price is enough: 30 points pay for a song of 30. Nothing is deducted
    // here; the check only decides whether the downloads may begin.
    if (UserInfoManager::Inst()->getPoint() < ParentSettings::priceOf(mItem->point)) {
        if (auto* box = dynamic_cast<DlgMessageBox*>(openMessageBox("home_dlg_needpoint.ccbi")))
            box->setHandler(FastDelegate<void(int)>(this, &HomeReadyGame::onDlgNeedPointMsg));
        return;
    }
    // Later steps read mItem->levels with operator[], which would insert an empty entry for a
    // level the song lacks. Testing with count() first prevents that; a press for such a level
    // does nothing.
    if (mItem->levels.count(Song::Level(mLevel)) != 0) processReady(StepSongFile);
}

void HomeReadyGame::showProgress(float ratio) {
    // The bar's horizontal scale is also the only record of the progress: startDownload() and
    // resetDownloadState() read it back to redraw the same state.
    if (mProgress) mProgress->setScaleX(ratio);
    // No empty track waits in the dialog: it shows once a download has begun, and stays with
    // what has arrived after a stop.
    if (mNodeProgressTrack) mNodeProgressTrack->setVisible(ratio > 0.0f || mStep != StepIdle);
    if (mSprProgressEnd) {
        mSprProgressEnd->setVisible(ratio > 0.0f);
        const float length = mProgress ? mProgress->getContentSize().width : 0.0f;
        // The end piece follows the tip of the bar, measured from its place in the layout: with a
        // start at x 20, a bar 400 wide and a ratio of 0.25 it stands at 120.
        mSprProgressEnd->setPositionX(mProgressEndX + length * ratio);
    }
}

bool HomeReadyGame::startDownload(const std::string& url, const std::string& checksum, bool flag) {
    // Set before the request: a file already at hand is reported from inside download().
    mAwaitedUrl = url;
    // Passes the ratio already shown. The call is there for the track, which becomes visible as
    // soon as mStep has left StepIdle, even at a ratio of 0.
    showProgress(mProgress ? mProgress->getScaleX() : 0.0f);
    if (downloader()->download(url.c_str(), checksum.c_str(), flag, kDownloadTag)) return true;
    // A download that does not start never reports; waiting for it would hang the dialog.
    engine::log::error(kTag, "the download of \"%s\" did not start", url.c_str());
    resetDownloadState();
    return false;
}

void HomeReadyGame::processReady(int step) {
    // Set before the switch, because download() can report from inside the call and the callback
    // compares mStep. Such a report may already have begun the next step when startDownload()
    // returns, so code placed after that call cannot rely on mStep.
    mStep = step;
    if (!mItem) return;
    switch (step) {
        case StepSongFile: {
            // Android fetches the song file, the other platforms the movie file.
            const Song::DownloadItem& file =
                Constants::Define::IsAndroid ? mItem->songFile : mItem->movieFile;
            startDownload(file.url, file.checksum, !Constants::Define::DevMode);
            break;
        }
        case StepNoteFile: {
            Song::NoteLevelInfo& level = mItem->levels[Song::Level(mLevel)];
            std::string url = level.noteFile.url;
            if (Constants::Define::DevMode) {
                // In development mode the content server's base is cut off by length and the
                // development server's put in its place: with a base of 20 characters, a url of 35
                // keeps its last 15. A shorter url stays as it is, since substr() throws when it
                // starts past the end.
                const std::string base = Constants::Define::ContentServerBase;
                if (url.size() >= base.size())
                    url = Constants::Define::DevServerBase + url.substr(base.size());
                // The local copy is removed first, so the chart is fetched again and an edit on
                // the server shows at the next start.
                downloader()->deleteFile(url.c_str());
                startDownload(url, level.noteFile.checksum, false);
            } else {
                startDownload(url, level.noteFile.checksum, true);
            }
            break;
        }
        case StepStart:
            preStartGame();
            break;
        default:
            break;
    }
}

void HomeReadyGame::onNuGameContentProxyDownloadState(const char* name, unsigned long long downloaded,
                                                      unsigned long long total, DownloadState state) {
    // A null name becomes an empty string, because comparing a std::string with a null pointer is
    // undefined.
    const char* url = name ? name : "";
    // A cancelled download can still report after the preparation started again; its file is
    // not the one this step waits for (a late song file would be read as the chart).
    if (url != mAwaitedUrl) return;
    if (mStep == StepSongFile) {
        switch (state) {
            case kDownloadFailed:
            case kDownloadUnreachable:
                resetDownloadState();
                break;
            case kDownloadProgress:
                if (mProgress) {
                    // A total of 0 counts as no progress, which avoids dividing by zero here and
                    // in the percentage below. That one is an integer division and rounds down:
                    // 999 of 1000 bytes show as 99.
                    const float ratio = total > 0 ? float(downloaded) / float(total) : 0.0f;
                    showProgress(ratio);
                    if (mLbDownload) {
                        // Whole percents, never more than has arrived.
                        const unsigned long long shown =
                            total > 0 ? std::min(100ULL, downloaded * 100 / total) : 0;
                        char percent[16];
                        std::snprintf(percent, sizeof percent, "%llu", shown);
                        mLbDownload->setString(
                            game_strings::format("ready_downloading", "Download {0}%", percent));
                    }
                }
                break;
            case kDownloadDone:
                // Only a file that was really downloaded is logged; one already present goes
                // straight on to the chart.
                NuGameWebLog::sharedInstance()->log("download_complete", "item_name", url, "item_is_valid",
                                                    "valid", nullptr);
                processReady(StepNoteFile);
                break;
            case kDownloadAlreadyPresent:
                processReady(StepNoteFile);
                break;
            default:
                break;
        }
        return;
    }
    // Reports that arrive while the dialog is idle or already starting end here, so a cancelled
    // download opens no error box.
    if (mStep != StepNoteFile) return;
    if (state == kDownloadFailed || state == kDownloadUnreachable) {
        resetDownloadState();
        return;
    }
    // Chart progress is not drawn; the bar goes to full once the chart has arrived.
    if (state != kDownloadDone && state != kDownloadAlreadyPresent) return;
    if (mProgress) {
        showProgress(1.0f);
        if (mLbDownload) mLbDownload->setString(game_strings::get("ready_loaded", "Load Completed"));
    }
    NuGamePatcher* patcher = NuGamePatcher::sharedInstance();
    if (patcher->getPatchFilePath(url).empty()) {
        engine::log::error(kTag, "the chart %s was downloaded but has no local file", url);
        resetDownloadState();
        return;
    }
    const std::string text = patcher->getTextDataFromUrl(url);
    // Only a chart that reads as this song's chart of this level may start the game; anything
    // else would leave the player back on the home screen with no word of what went wrong.
    const std::string& noteId = mItem->levels[Song::Level(mLevel)].noteId;
    // The text is parsed into a temporary manager first, so a wrong chart does not replace what
    // the shared one holds.
    GameDataManager check;
    check.loadNoteData(text.c_str());
    if (!check.getNoteInfoById(noteId)) {
        engine::log::error(kTag, "the chart %s is not the chart \"%s\"", url, noteId.c_str());
        resetDownloadState();
        return;
    }
    GameDataManager::Inst()->loadNoteData(text.c_str());
    // The home layer does nothing for an invalid play item, so validity is tested here, while the
    // dialog can still tell the player and return to idle.
    if (!GameDataManager::Inst()->getPlayItemByItemId(mItem->id, Song::Level(mLevel)).valid) {
        engine::log::error(kTag, "song \"%s\" cannot be played at level %d", mItem->id.c_str(), mLevel);
        resetDownloadState();
        return;
    }
    processReady(StepStart);
}

// The common end of every failed preparation. The player sees the same network message whether the
// download broke off or the chart was wrong; the difference is only in the log.
void HomeReadyGame::resetDownloadState() {
    downloader()->cancelAllDownloads(kDownloadTag);
    mStep = StepIdle;
    // Redrawn after mStep is idle, because the track's visibility depends on both: a bar still at
    // 0 hides its track again, one stopped at 0.4 keeps it.
    if (mProgress) showProgress(mProgress->getScaleX());
    openMessageBox("home_dlg_networkdisabled.ccbi");
}

DialogBase* HomeReadyGame::openMessageBox(const char* file) {
    DialogBase* box = DlgMessageBox::createDialog(this, file);
    // The box is a child of this dialog and not of the screen, so its adapter is moved left and
    // down by half the screen, which lines it up when the dialog's origin is at the screen centre.
    if (box && box->getAdapter())
        box->getAdapter()->setPosition(engine::Point(float(-(Constants::Define::ScreenWidth / 2)),
                                                     float(-(Constants::Define::ScreenHeight / 2))));
    return box;
}

// --- the start ------------------------------------------------------------------------------

void HomeReadyGame::preStartGame() {
    // A missing item counts as free. For a paid song only the label runs down, from 100 to 70 for
    // a price of 30; the stored balance is not written by this dialog.
    const bool isFree = !mItem || GameDataManager::isFreeItem(ParentSettings::priceOf(mItem->point));
    if (!isFree) {
        if (engine::Node* effect = view_support::loadLayout("home_pointout.ccbi")) {
            effect->setScale(0.7f);
            effect->setPosition(engine::Point(343.0f, 247.0f));
            addChild(effect);
        }
        if (mLbTotalPoint)
            mLbTotalPoint->setPoint(
                UserInfoManager::Inst()->getPoint() - ParentSettings::priceOf(mItem->point), true);
    }
    SoundManager::Inst()->enqueueEffect("home_game_start.mp3");
    // From here on the close button is ignored, and stopping the preview leaves the background
    // music silent.
    mStarting = true;
    // A paid start waits twice as long, which gives the falling balance time to be seen.
    scheduleOnce(&HomeReadyGame::startGame, isFree ? 0.5f : 1.0f);
}

void HomeReadyGame::startGame(float) {
    // Without a home layer behind the adapter there is nothing to start the song, and the dialog
    // only closes.
    if (mAdapter && mAdapter->getMainLayer()) {
        if (auto* home = dynamic_cast<HomeMainLayer*>(mAdapter->getMainLayer())) {
            // The home screen's balance shows what this dialog showed last, the balance that will
            // remain, so it never flashes back to the old number while the screen fades.
            if (home->getTotalPoint() && mItem)
                home->getTotalPoint()->setPoint(
                    UserInfoManager::Inst()->getPoint() - ParentSettings::priceOf(mItem->point), false);
            home->playSelectedSong(mItem, Song::Level(mLevel), float(mSpeed));
        }
        controlPrevSelected(false);
    }
    // Hidden last, since the steps above still use the item and the choices.
    if (mAdapter) mAdapter->hideDialog();
}

// --- closing --------------------------------------------------------------------------------

void HomeReadyGame::onBtnClose(engine::Ref*, unsigned int) {
    // A start is already scheduled on this dialog; closing now would take it off the stage before
    // startGame() has run.
    if (mStarting) return;
    if (mStep != StepSongFile && mStep != StepNoteFile) {
        if (mAdapter) mAdapter->hideDialog();
        SoundManager::Inst()->enqueueEffect("btn_default.mp3");
        return;
    }
    // While files are coming in, a close press becomes a question. The download is stopped while
    // the box is open, and its answer goes to onDlgCancelDownloadMsg().
    auto* box = dynamic_cast<DlgMessageBox*>(openMessageBox("home_dlg_canceldownload.ccbi"));
    if (box) box->setHandler(FastDelegate<void(int)>(this, &HomeReadyGame::onDlgCancelDownloadMsg));
    downloader()->cancelAllDownloads(kDownloadTag);
    mStep = StepIdle;
    // Nothing is coming in any more: the label says so, and the bar keeps what has arrived, which
    // the next start goes on from.
    if (mLbDownload) mLbDownload->setString(game_strings::get("ready_stopped", "Stopped"));
    if (!box) onDlgCancelDownloadMsg(0);  // as if the box had been closed: the download goes on
}

void HomeReadyGame::onBackBtnClicked() {
    onBtnClose(nullptr, 0);
}

void HomeReadyGame::onDlgCancelDownloadMsg(int result) {
    downloader()->cancelAllDownloads(kDownloadTag);
    // onBtnStart() acts only from StepIdle, so the reset has to come first. Result 0 runs the
    // preparation from the song file again, where a file already present passes at once; any other
    // result leaves the dialog open and idle.
    mStep = StepIdle;
    if (result == 0) onBtnStart(nullptr, 0);
}

void HomeReadyGame::onDlgNeedPointMsg(int result) {
    // Only result 1 closes this dialog too; after any other the player can stay and choose again.
    if (result != 1) return;
    if (mAdapter) mAdapter->hideDialog();
}

void HomeReadyGame::playPreviewSong(bool play) {
    if (!mItem) return;
    const std::string path =
        NuGamePatcher::sharedInstance()->getPatchFilePath(mItem->previewSong.url.c_str());
    // Without a local preview file the background music is left untouched in both directions.
    if (path.empty()) return;
    SoundManager* sound = SoundManager::Inst();
    if (play) {
        sound->playPreviewSong(path.c_str());
        // The music is muted, not stopped, so it is simply turned up again when the preview ends.
        sound->setBGMVolume(0.0f);
    } else {
        sound->stopPreviewSong(path.c_str());
        // When a song is about to start the music stays muted, so it does not swell up during the
        // fade to the play screen.
        if (!mStarting) sound->setBGMVolume(1.0f);
    }
}

// --- stage and binding ----------------------------------------------------------------------

void HomeReadyGame::onEnter() {
    DialogBase::onEnter();
    // Cleared on every entry, otherwise a dialog shown again after a start would ignore its close
    // button.
    mStarting = false;
    downloader()->addHandler(this, kDownloadTag);
    changeSpeedBtnImg(false);
    changeLevelBtnImg(false);
}

void HomeReadyGame::onExit() {
    DialogBase::onExit();
    // The handler is removed before the cancel, so a report caused by the cancel cannot reach a
    // dialog that is leaving and open a message box on it.
    downloader()->removeHandler(this, kDownloadTag);
    downloader()->cancelAllDownloads(kDownloadTag);
    playPreviewSong(false);
}

const engine::LayoutMemberTable* HomeReadyGame::getLayoutMembers() const {
    // Built once and shared by all instances. Buttons go into mButtonMap under their member names,
    // the keys that the choice tables look up. The hook on mSprProgressEnd records its x at
    // binding, before showProgress() moves it, as the base of every later position.
    static const engine::LayoutMembers<HomeReadyGame> members{
        {"mCoverImgRoot", &HomeReadyGame::mCoverImgRoot},
        {"mLbTitle", &HomeReadyGame::mLbTitle},
        {"mLbPoint", &HomeReadyGame::mLbPoint},
        {"mLbDownload", &HomeReadyGame::mLbDownload},
        {"mLbTotalPoint", &HomeReadyGame::mLbTotalPoint},
        {"mProgress", &HomeReadyGame::mProgress},
        {"mNodeProgressTrack", &HomeReadyGame::mNodeProgressTrack},
        {"mSprProgressEnd", &HomeReadyGame::mSprProgressEnd,
         [](HomeReadyGame& self) { self.mProgressEndX = self.mSprProgressEnd->getPositionX(); }},
        {"mStarRateEasy", &HomeReadyGame::mStarRateEasy},
        {"mStarRateNormal", &HomeReadyGame::mStarRateNormal},
        {"mStarRateHard", &HomeReadyGame::mStarRateHard},
        {"mBtnClose", &HomeReadyGame::mButtonMap},
        {"mBtnSpeed1X", &HomeReadyGame::mButtonMap},
        {"mBtnSpeed2X", &HomeReadyGame::mButtonMap},
        {"mBtnSpeed3X", &HomeReadyGame::mButtonMap},
        {"mBtnEasy", &HomeReadyGame::mButtonMap},
        {"mBtnNormal", &HomeReadyGame::mButtonMap},
        {"mBtnHard", &HomeReadyGame::mButtonMap},
        {"mBtnStart", &HomeReadyGame::mButtonMap},
    };
    return &members;
}

engine::ControlHandler HomeReadyGame::onResolveControlSelector(engine::Ref* target, const char* selectorName,
                                                               engine::Node* node) {
    using H = engine::ControlHandler;
    if (std::strcmp(selectorName, "onBtnClose:") == 0)
        return H(this, &HomeReadyGame::onBtnClose);  // virtual: subclasses receive the press
    if (std::strcmp(selectorName, "onBtnSpeed1X:") == 0) return H(this, &HomeReadyGame::onBtnSpeed1X);
    if (std::strcmp(selectorName, "onBtnSpeed2X:") == 0) return H(this, &HomeReadyGame::onBtnSpeed2X);
    if (std::strcmp(selectorName, "onBtnSpeed3X:") == 0) return H(this, &HomeReadyGame::onBtnSpeed3X);
    if (std::strcmp(selectorName, "onBtnEasy:") == 0) return H(this, &HomeReadyGame::onBtnEasy);
    if (std::strcmp(selectorName, "onBtnNormal:") == 0) return H(this, &HomeReadyGame::onBtnNormal);
    if (std::strcmp(selectorName, "onBtnHard:") == 0) return H(this, &HomeReadyGame::onBtnHard);
    if (std::strcmp(selectorName, "onBtnStart:") == 0) return H(this, &HomeReadyGame::onBtnStart);
    // An unknown selector yields an empty handler; it is not passed on to a base class.
    return H();
}
