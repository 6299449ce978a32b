/*
 * Runs the home screen: pages of songs, the way from a song to its game scene, the first-run
 * rewards and the daily present. onEnter builds the page at LastPageIdx, then lets checkTutorial
 * and showDailyPresentDlg open dialogs, whose answers come back through delegates and move the
 * states kept by UserInfoManager. A chosen song goes through showDialogToPlay and playSelectedSong
 * to a fade, after which moveToGameScene swaps the scene. mSceneChanging is set once a change has
 * begun and holds off further dialogs and scene changes.
 */
#include "home/HomeMainLayer.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "bridge/NuGameAppLaunch.h"
#include "bridge/NuGameLocalPush.h"
#include "bridge/NuGamePush.h"
#include "bridge/NuGameUtils.h"
#include "common/BackBtnManager.h"
#include "common/Constants.h"
#include "common/DialogBaseAdapter.h"
#include "common/DlgMessageBox.h"
#include "common/GameScene.h"
#include "common/GameStrings.h"
#include "common/GlobalVars.h"
#include "common/SoundManager.h"
#include "common/TutorialScene.h"
#include "common/UserInfoManager.h"
#include "common/Util.h"
#include "common/ViewSupport.h"
#include "engine/action/CompositeActions.h"
#include "engine/action/EaseActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutMembers.h"
#include "engine/platform/Application.h"
#include "engine/render/LayerColor.h"
#include "engine/render/LayerGradient.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/ControlButton.h"
#include "gameplay/GameDataManager.h"
#include "gameplay/PlayRecords.h"
#include "home/CommonChargePoint.h"
#include "home/HomeAppJump.h"
#include "home/HomeDlgBreakTime.h"
#include "home/HomeDlgDailyPresent.h"
#include "home/HomeDlgExitGame.h"
#include "home/HomeDlgFreeSongTutorial.h"
#include "home/HomeDlgParentGate.h"
#include "home/HomeDlgParents.h"
#include "home/HomePageIndicator.h"
#include "home/HomeReadyGame.h"
#include "home/HomeSongItem.h"
#include "home/HomeSongItemPanel.h"
#include "play/NotePlayer.h"
#include "widgets/HomeMyPoint.h"

// Static, so the page outlives the layer: coming back from a song opens the page the player left.
int HomeMainLayer::LastPageIdx = 0;

namespace {
const char* const kTag = "HomeMainLayer";
// Sent with the app-jump question and checked in its answer, so other message boxes are ignored
// there.
constexpr int kAppJumpMsgId = 1;

// The centre of a cell in the panel's own units, before its scale. Y grows upward, so lower rows
// have smaller values: column 2, row 1 gives (656, 154).
engine::Point cellPosition(int column, int row) {
    return engine::Point(float(176 + 240 * column), float(394 - 240 * row));
}
}  // namespace

// The number of presents in the series. It must agree with the length in getDailyPresentAmount,
// which pays 0 for a day beyond its own.
HomeMainLayer::HomeMainLayer() : mDailyPresentLength(GlobalVars::isAddManyPoint() ? 5 : 3) {}

HomeMainLayer::~HomeMainLayer() {
    // A message-box answer arriving after this layer is gone must reach nobody.
    NuGameMsgBox::sharedInstance()->unregisterHandler(this);
}

// --- pages ----------------------------------------------------------------------------------

int HomeMainLayer::getPageMaxIndex() {
    // The index of the last page, counted from 0. A full last page must not add an empty one: if a
    // page held 8 cells, 16 songs would give 2 - 1 = 1, and 17 would give 2. An empty list gives
    // -1, so page 0 then lies past the end and inflateItemPanel fills it with empty cells.
    const int n = int(GameDataManager::Inst()->getItemInfoList().size());
    return n / kCellsPerPage - (n % kCellsPerPage == 0 ? 1 : 0);
}

void HomeMainLayer::inflateItemPanel(int page, int direction) {
    if (!mSongItemPanel) return;
    // The old cells go before the sweep below, so that textures used by them alone count as
    // unused.
    mSongItemPanel->removeAllChildrenWithCleanup(true);
    engine::TextureCache::getInstance()->removeUnusedTextures();

    mSongItemPanel->setScale(kPanelScale);
    const float y = mSongItemPanel->getPosition().y;
    // Direction 1 starts the panel 15 units to the right of its place and -1 to the left, so it
    // glides in from the side being turned to; 0 starts it in place.
    mSongItemPanel->setPosition(engine::Point(kPanelX + 15.0f * float(direction), y));
    mSongItemPanel->runAction(
        engine::EaseOut::create(engine::MoveTo::create(0.4f, engine::Point(kPanelX, y)), 5.0f));

    int slot = 0;
    if (page <= getPageMaxIndex()) {
        int position = 0;
        for (Song::ItemInfo* item : GameDataManager::Inst()->getItemInfoList()) {
            // Counts songs passed over, while slot counts cells used on this page. Page 2 skips
            // the first 2 * kCellsPerPage songs.
            if (position++ < kCellsPerPage * page) continue;
            if (slot == kCellsPerPage) break;
            const engine::Point cell = cellPosition(slot % 4, slot / 4);
            // Advanced before the null check, so a null entry leaves a gap and the songs after it
            // keep their places.
            ++slot;
            if (item) createSongItem(item, int(cell.x), int(cell.y));
        }
    }
    // Slots left after the last song get the empty picture, so a short page still shows its full
    // grid. Slot 5 is column 1, row 1, at (416, 154).
    for (; slot < kCellsPerPage; ++slot) {
        const engine::Point cell = cellPosition(slot % 4, slot / 4);
        createEmptyItem(int(cell.x), int(cell.y));
    }
    if (mPageIndicator) mPageIndicator->setCurrPage(page, true);
}

// Relies on inflateItemPanel having checked mSongItemPanel. The position is in the panel's units,
// so the panel's scale applies on top of it.
void HomeMainLayer::createSongItem(Song::ItemInfo* item, int x, int y) {
    auto* cell = dynamic_cast<HomeSongItem*>(view_support::loadLayout("home_songitem.ccbi"));
    if (!cell) {
        engine::log::error(kTag, "home_songitem.ccbi gives no song cell; the slot stays empty");
        return;
    }
    cell->setPosition(engine::Point(float(x), float(y)));
    mSongItemPanel->addChild(cell);
    cell->setSongItem(item);
    cell->setMainLayer(this);
}

// Gives the song cells on the page their own items again, without rebuilding the page or sliding
// the panel. Empty pictures fail the cast and are passed over.
void HomeMainLayer::refreshSongItems() {
    if (!mSongItemPanel) return;
    for (engine::Node* child : mSongItemPanel->getChildren())
        if (auto* cell = dynamic_cast<HomeSongItem*>(child)) cell->setSongItem(cell->getSongItem());
}

void HomeMainLayer::createEmptyItem(int x, int y) {
    engine::Sprite* empty = engine::Sprite::create("home_item_empty.png");
    if (!empty) return;
    empty->setAnchorPoint(engine::Point(0.5f, 0.5f));
    empty->setScale(0.859375f);
    empty->setPosition(engine::Point(float(x), float(y)));
    mSongItemPanel->addChild(empty);
}

// A null sender means the turn came from a swipe, which makes no click. Going back from page 0
// wraps to the last page.
void HomeMainLayer::onBtnPrev(engine::Ref* sender, unsigned int) {
    if (sender) SoundManager::Inst()->enqueueEffect("btn_default.mp3");
    if (--LastPageIdx < 0) LastPageIdx = getPageMaxIndex();
    inflateItemPanel(LastPageIdx, -1);
}

void HomeMainLayer::onBtnNext(engine::Ref* sender, unsigned int) {
    if (sender) SoundManager::Inst()->enqueueEffect("btn_default.mp3");
    // Past the last page it starts again at 0, the counterpart of the wrap in onBtnPrev.
    if (++LastPageIdx > getPageMaxIndex()) LastPageIdx = 0;
    inflateItemPanel(LastPageIdx, 1);
}

// Dragging to the right brings back the page before, as if the pages lay side by side. The null
// sender keeps the turn silent.
void HomeMainLayer::setPageSwipeFromExternal(bool toRight) {
    if (toRight)
        onBtnPrev(nullptr, 0);
    else
        onBtnNext(nullptr, 0);
}

// Finds the song cell under a tap by working out each cell's square on the screen, since the
// gesture layer reports bare coordinates and no node.
void HomeMainLayer::setPageItemSelectFromExternal(float x, float y) {
    if (!mSongItemPanel || mSongItemPanel->getChildrenCount() == 0) return;
    // The tap's y counts down from the top, while node positions count up from the bottom.
    const engine::Point tap(x, float(Constants::Define::ScreenHeight) - y);
    const float s = mSongItemPanel->getScale();
    const engine::Point origin = mSongItemPanel->getPosition();
    // Copy: opening the dialog must not disturb the walk.
    const std::vector<engine::Node*> cells = mSongItemPanel->getChildren();
    for (engine::Node* node : cells) {
        auto* cell = dynamic_cast<HomeSongItem*>(node);
        if (!cell) continue;
        const float size = kCellBox * s;
        // A cell's position is scaled by the panel and then shifted by the panel's origin, which
        // is taken to be in screen units already.
        const engine::Point at(origin.x + s * cell->getPosition().x, origin.y + s * cell->getPosition().y);
        const engine::Point anchor = cell->getAnchorPoint();
        // The anchor tells how much of the square lies left of and below the position: with anchor
        // 0.5 and size 200, a cell at x 400 spans 300 to 500.
        const float left = at.x - anchor.x * size;
        const float bottom = at.y - anchor.y * size;
        if (tap.x >= left && tap.x <= left + size && tap.y >= bottom && tap.y <= bottom + size) {
            // Acts as a touch on the cover. The first match ends the search, so a tap on an edge
            // shared by two cells opens one song.
            cell->onCoverImgTouched(nullptr);
            return;
        }
    }
}

// --- choosing and starting a song -----------------------------------------------------------

void HomeMainLayer::showDialogToPlay(Song::ItemInfo* item) {
    if (mSceneChanging) return;
    // Asked before the ready dialog opens, so once the day's time is used up the break page
    // appears in its place.
    if (PlayRecords::dailyLimitReached()) {
        HomeParentsDialog::open<HomeDlgBreakTime>(this);
        return;
    }
    auto* dialog = dynamic_cast<HomeReadyGame*>(HomeReadyGame::createDialog(this));
    if (!dialog) return;
    dialog->setItemInfo(item);
    // The same member holds the free-song tutorial dialog that checkTutorial opens.
    mReadyGame = dialog;
}

void HomeMainLayer::playSelectedSong(Song::ItemInfo* item, Song::Level level, float speed) {
    if (!item) return;
    Song::PlayItem playItem = GameDataManager::Inst()->getPlayItemByItemId(item->id, level);
    // Without a chart for this level the player stays on the home screen, and just the log tells
    // why.
    if (!playItem.valid) {
        engine::log::error(kTag, "song \"%s\" has no playable chart at level %d", item->id.c_str(),
                           int(level));
        return;
    }
    // GameScene::create() takes no arguments, so the chart and the speed have to be handed over
    // before the scene changes.
    NotePlayer::setPlayItem(playItem, double(speed));
    setTransition(false);
}

// Lays a black cover over the screen. With fadeIn it clears and nothing else happens; otherwise it
// darkens and the game scene follows.
void HomeMainLayer::setTransition(bool fadeIn) {
    engine::LayerColor* cover =
        engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), float(Constants::Define::ScreenWidth),
                                   float(Constants::Define::ScreenHeight));
    if (!cover) return;
    addChild(cover);
    if (fadeIn) {
        cover->setOpacity(255);
        cover->runAction(engine::FadeTo::create(0.3f, 0));
        return;
    }
    cover->setOpacity(0);
    cover->runAction(engine::FadeTo::create(0.3f, 255));
    mFadeLayer = cover;
    // The fade takes 0.3 s, so the swap at 0.4 s comes when the screen is fully black.
    scheduleOnce(&HomeMainLayer::moveToGameScene, 0.4f);
    // From here on, choosing a song, the notice button and the back key do nothing. The flag is
    // not cleared again, as the layer leaves with its scene.
    mSceneChanging = true;
}

void HomeMainLayer::moveToGameScene(float) {
    if (mFadeLayer) {
        mFadeLayer->removeFromParentAndCleanup(true);
        mFadeLayer = nullptr;
    }
    engine::Scene* scene = engine::Scene::create();
    if (GameScene* game = GameScene::create()) scene->addChild(game);
    engine::Director::getInstance()->replaceScene(scene);
}

void HomeMainLayer::onBtnNotice(engine::Ref*, unsigned int) {
    if (mSceneChanging) return;
    SoundManager::Inst()->enqueueEffect("btn_default.mp3");
    engine::Scene* scene = engine::Scene::create();
    if (TutorialScene* tutorial = TutorialScene::create()) scene->addChild(tutorial);
    // The transition does the fading itself, so this way needs neither the cover nor the timer of
    // setTransition.
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(0.2f, scene));
    mSceneChanging = true;
}

// --- first-run checks -----------------------------------------------------------------------

void HomeMainLayer::checkTutorial() {
    UserInfoManager* user = UserInfoManager::Inst();
    if (user->getMainTutorialState() == UserInfoManager::kMainTutorialDone) {
        // The state moves on before the points are added, so the 500 points are given once,
        // however often this method runs.
        user->setMainTutorialState(UserInfoManager::kMainTutorialAcknowledged);
        if (GlobalVars::isAddManyPoint()) user->addPoint(500);
    }
    // Comes after the possible gift, so the label starts from the new balance.
    if (mLbTotalPoint) mLbTotalPoint->setPoint(user->getPoint(), false);
    // The free-song tutorial advances by one state per answer: closing the first dialog sets
    // Started, and confirming the second box sets Rewarded. An unfinished state is picked up again
    // the next time the layer is entered.
    switch (user->getFreeSongTutorialState()) {
        case UserInfoManager::kFreeSongTutorialNotStarted: {
            std::vector<Song::ItemInfo*>& items = GameDataManager::Inst()->getItemInfoList();
            // With no song to offer, the state stays NotStarted, so the dialog can still come on a
            // later entry.
            if (items.empty() || !items.front()) break;
            auto* dialog =
                dynamic_cast<HomeDlgFreeSongTutorial*>(HomeDlgFreeSongTutorial::createDialog(this));
            if (!dialog) {
                onDlgFreeSongTutorial(0);  // as if the player had closed it
                break;
            }
            dialog->setHandler(FastDelegate<void(int)>(this, &HomeMainLayer::onDlgFreeSongTutorial));
            dialog->setItemInfo(items.front());
            mReadyGame = dialog;
            break;
        }
        case UserInfoManager::kFreeSongTutorialStarted: {
            const char* file = GlobalVars::isAddManyPoint()
                                   ? "home_dlg_freesongtutorial_finished.ccbi"
                                   : "home_dlg_freesongtutorial_finished_android.ccbi";
            if (auto* box = dynamic_cast<DlgMessageBox*>(DlgMessageBox::createDialog(this, file)))
                box->setHandler(FastDelegate<void(int)>(this, &HomeMainLayer::onDlgFreeSongTutorialFinished));
            break;
        }
        default:
            break;
    }
}

void HomeMainLayer::onDlgFreeSongTutorial(int result) {
    // Another result leaves the state as it is, so the tutorial is offered again later.
    if (result != 0) return;
    UserInfoManager::Inst()->setFreeSongTutorialState(UserInfoManager::kFreeSongTutorialStarted);
    // Runs the check a second time to show the finished box at once. The main tutorial is
    // acknowledged by then, so its points are not added twice.
    checkTutorial();
}

void HomeMainLayer::onDlgFreeSongTutorialFinished(int result) {
    if (result != 1) return;
    UserInfoManager::Inst()->setFreeSongTutorialState(UserInfoManager::kFreeSongTutorialRewarded);
    addPointWithAni(GlobalVars::isAddManyPoint() ? 500 : 300);
    NuGamePush::sharedInstance()->registerServiceAtFirstTime();
    NuGamePush::sharedInstance()->registerService();
    // Starts the daily presents: while the stored day is 0, showDailyPresentDlg does nothing.
    // Storing today also means the first present comes on a later day.
    setLatestDailyPresentDay();
    resetLocalPush();
}

// --- points and the daily present -----------------------------------------------------------

void HomeMainLayer::addPointWithAni(int amount) {
    // The points are stored first and the label gets the returned balance, so a missing label or
    // effect costs the player nothing.
    const int balance = UserInfoManager::Inst()->addPoint(amount);
    if (mLbTotalPoint) mLbTotalPoint->setPoint(balance, true);
    if (mPointChargeEffect) {
        mPointChargeEffect->setVisible(true);
        Util::traverseAndRunAnimation(mPointChargeEffect, "Default Timeline");
    }
    SoundManager::Inst()->enqueueEffect("charge_point_1.mp3");
    SoundManager::Inst()->enqueueEffect("home_dailybonus_2.mp3");
}

// The first eight characters of the local time, read as one number. Days are compared by size, so
// a later day has to give a larger number.
int HomeMainLayer::getTodayDayNumber() {
    const std::string now = NuGameUtils::sharedInstance()->getLocalTimeWithDelta(0);
    return std::atoi(now.substr(0, 8).c_str());
}

int HomeMainLayer::getDailyPresentAmount(int day) {
    const int length = GlobalVars::isAddManyPoint() ? 5 : 3;
    if (day < 1 || day > length) return 0;
    // The long series pays 500 on day 1 up to 900 on day 5, the short one 100 up to 300 on day 3.
    return GlobalVars::isAddManyPoint() ? 400 + 100 * day : 100 * day;
}

void HomeMainLayer::showDailyPresentDlg() {
    UserInfoManager* user = UserInfoManager::Inst();
    // Both tutorials have to be finished first, so their dialogs and this one do not open
    // together.
    if (user->getMainTutorialState() != UserInfoManager::kMainTutorialAcknowledged ||
        user->getFreeSongTutorialState() != UserInfoManager::kFreeSongTutorialRewarded)
        return;
    const int last = user->getLatestDailyPresentDay();
    if (last == 0) return;
    // Also holds when the clock was set back: no present comes until the date passes the stored
    // day.
    if (last >= getTodayDayNumber()) return;
    const int received = user->getDailyPresentDay();
    // This counts presents received, not days passed, so a missed day loses nothing and the dialog
    // shows the next one in line.
    if (received >= mDailyPresentLength) return;
    const char* file =
        GlobalVars::isAddManyPoint() ? "home_dlg_dailypresent.ccbi" : "home_dlg_dailypresent_android.ccbi";
    auto* dialog = dynamic_cast<HomeDlgDailyPresent*>(DlgMessageBox::createDialog(this, file));
    if (!dialog) return;
    dialog->setHandler(FastDelegate<void(int)>(this, &HomeMainLayer::onDlgDailyPresent));
    dialog->setDay(received + 1);
}

void HomeMainLayer::onDlgDailyPresent(int result) {
    // Closing the dialog without taking the present changes nothing, so the same present is
    // offered again.
    if (result != 1) return;
    UserInfoManager* user = UserInfoManager::Inst();
    const int received = user->getDailyPresentDay();
    if (received >= mDailyPresentLength) return;
    // With 2 received, this pays for day 3: 700 in the long series, 300 in the short one.
    addPointWithAni(getDailyPresentAmount(received + 1));
    user->setDailyPresentDay(received + 1);
    setLatestDailyPresentDay();
    resetLocalPush();
}

void HomeMainLayer::setLatestDailyPresentDay() {
    UserInfoManager::Inst()->setLatestDailyPresentDay(getTodayDayNumber());
}

// Clears the pending local notices and schedules no new ones.
void HomeMainLayer::resetLocalPush() {
    NuGameLocalPush::sharedInstance()->removeAllLocalPushes();
}

// --- extras ---------------------------------------------------------------------------------

void HomeMainLayer::onBackBtnClicked() {
    // During the fade to another screen the exit dialog would open over a screen that is going.
    if (mSceneChanging || mExitDialog) return;
    auto* dialog =
        dynamic_cast<HomeDlgExitGame*>(DlgMessageBox::createDialog(this, "home_dlg_exitgame.ccbi"));
    if (!dialog) return;
    mExitDialog = dialog;
    dialog->setHandler(FastDelegate<void(int)>(this, &HomeMainLayer::onDlgExitGame));
}

void HomeMainLayer::onDlgExitGame(int result) {
    // Cleared for any answer, so the back key can open the dialog again after a refusal.
    mExitDialog = nullptr;
    if (result == 1) NuGameUtils::sharedInstance()->terminateApp();
}

void HomeMainLayer::onBtnAppJump(engine::Ref*, unsigned int) {
    SoundManager::Inst()->enqueueEffect("btn_default.mp3");
    AppLaunchInfo* record = GameDataManager::Inst()->getHomeAppLaunchInfo();
    NuGameAppLaunch* launcher = NuGameAppLaunch::sharedInstance();
    if (launcher->isInstalled(*record)) {
        // Written into the record itself, because runApp reads the package name from there.
        record->pkgname = launcher->getProperPkgName(*record);
        launcher->runApp(*record);
        return;
    }
    const std::string title = game_strings::get("appjump_title", "Have more fun!");
    const std::string message = game_strings::get(
        "appjump_message",
        "Download [Tune Box] for tons of fun! Get free songs and jump easily between your favorite apps. "
        "Find out more today!");
    const std::string install = game_strings::get("appjump_install", "Free Download");
    const std::string later = game_strings::get("appjump_later", "Later");
    // The answer arrives later in onNuGameMsgBoxResult, with kAppJumpMsgId to tell which question
    // it belongs to.
    NuGameMsgBox::sharedInstance()->show(this, kAppJumpMsgId, title.c_str(), message.c_str(), install.c_str(),
                                         later.c_str(), nullptr);
}

void HomeMainLayer::onBtnAppJumpGated(engine::Ref*, unsigned int) {
    // A child never reaches a store or another app without a grown-up.
    HomeDlgParentGate::guard(this, FastDelegate<void(int)>(this, &HomeMainLayer::onAppJumpGate));
}

void HomeMainLayer::onAppJumpGate(int result) {
    if (result == 1) onBtnAppJump(nullptr, 0);
}

void HomeMainLayer::onNuGameMsgBoxResult(int msgId, int button) {
    // Button 0 is the first one passed to show(), the download; the other button ends here.
    if (msgId != kAppJumpMsgId || button != 0) return;
    NuGameAppLaunch::sharedInstance()->installApp(*GameDataManager::Inst()->getHomeAppLaunchInfo());
}

void HomeMainLayer::onBtnInviteKatalkFriend(engine::Ref*, unsigned int) {
    SoundManager::Inst()->enqueueEffect("btn_default.mp3");
}

// Opens no dialog: it hides the invite button, and onEnter calls it so that the button is gone
// from the start.
void HomeMainLayer::showKatalkFriendRewardDlg() {
    if (mBtnInviteKatalkFriend) mBtnInviteKatalkFriend->setVisible(false);
}

void HomeMainLayer::showKatalkFriendRewardDlgFromExternal() {
    // Acts only while this layer holds the back key, so not while something else has taken it
    // over.
    if (BackBtnManager::Inst()->getCurrHandler() == this) showKatalkFriendRewardDlg();
}

// --- stage ----------------------------------------------------------------------------------

void HomeMainLayer::onEnter() {
    BaseLayer::onEnter();
    setLayerName(Constants::LayerName::Home);
    if (mSongItemPanel) {
        mGestureLayer = HomeSongItemPanel::create();
        if (mGestureLayer) {
            mGestureLayer->setPosition(engine::Point(0.0f, 0.0f));
            mGestureLayer->setAnchorPoint(engine::Point(0.0f, 0.0f));
            // Covers the whole screen, so swipes and taps are caught anywhere, and
            // setPageItemSelectFromExternal finds the cell.
            mGestureLayer->setContentSize(
                engine::Size(float(Constants::Define::ScreenWidth), float(Constants::Define::ScreenHeight)));
            mGestureLayer->setGesture(
                FastDelegate<void(bool)>(this, &HomeMainLayer::setPageSwipeFromExternal),
                FastDelegate<void(float, float)>(this, &HomeMainLayer::setPageItemSelectFromExternal));
            addChild(mGestureLayer);
        }
    }
    // The indicator takes a number of pages, one more than the last index.
    if (mPageIndicator) mPageIndicator->setMaxPage(getPageMaxIndex() + 1);
    if (mPointChargeEffect) mPointChargeEffect->setVisible(false);
    // Sets the stored volumes on entry, so they hold even if the parents' page is never opened.
    HomeDlgParents::applyVolumes();
    inflateItemPanel(LastPageIdx, 0);
    // Has to run before the daily present, which requires the acknowledged state that may be set
    // here.
    checkTutorial();
    showDailyPresentDlg();
    if (UserInfoManager::Inst()->getFreeSongTutorialState() == UserInfoManager::kFreeSongTutorialRewarded) {
        NuGamePush::sharedInstance()->registerServiceAtFirstTime();
        NuGamePush::sharedInstance()->registerService();
    }
    showKatalkFriendRewardDlg();
}

void HomeMainLayer::onExit() {
    BaseLayer::onExit();
    // The cells are dropped on leaving; onEnter builds them anew from LastPageIdx.
    if (mSongItemPanel) mSongItemPanel->removeAllChildrenWithCleanup(true);
}

// --- binding --------------------------------------------------------------------------------

const engine::LayoutMemberTable* HomeMainLayer::getLayoutMembers() const {
    // Static, so the table is built once and the returned pointer stays valid. The names have to
    // match those in the layout.
    static const engine::LayoutMembers<HomeMainLayer> members{
        {"mSongItemPanel", &HomeMainLayer::mSongItemPanel},
        {"mBtnAppJump", &HomeMainLayer::mBtnAppJump},
        {"mPageIndicator", &HomeMainLayer::mPageIndicator},
        {"mLbTotalPoint", &HomeMainLayer::mLbTotalPoint},
        {"mPointChargeEffect", &HomeMainLayer::mPointChargeEffect},
        {"mBtnInviteKatalkFriend", &HomeMainLayer::mBtnInviteKatalkFriend},
    };
    return &members;
}

engine::MenuHandler HomeMainLayer::onResolveMenuItemSelector(engine::Ref*, const char*, engine::Node*) {
    return engine::MenuHandler();
}

engine::ControlHandler HomeMainLayer::onResolveControlSelector(engine::Ref*, const char* selectorName,
                                                               engine::Node*) {
    using H = engine::ControlHandler;
    if (std::strcmp(selectorName, "onBtnNotice:") == 0) return H(this, &HomeMainLayer::onBtnNotice);
    if (std::strcmp(selectorName, "onBtnPrev:") == 0) return H(this, &HomeMainLayer::onBtnPrev);
    if (std::strcmp(selectorName, "onBtnNext:") == 0) return H(this, &HomeMainLayer::onBtnNext);
    // The button is bound to the gated method, so onBtnAppJump runs after the parental gate has
    // answered 1.
    if (std::strcmp(selectorName, "onBtnAppJump:") == 0) return H(this, &HomeMainLayer::onBtnAppJumpGated);
    if (std::strcmp(selectorName, "onBtnInviteKatalkFriend:") == 0)
        return H(this, &HomeMainLayer::onBtnInviteKatalkFriend);
    // An unknown name gets an empty handler.
    return H();
}
