/*
 * Starts one song directly from a text such as SONG:LEVEL:SPEED, without going through the menus.
 * begin() starts the catalog patch, its completion leads to startDownloads(), and the download
 * callbacks mark the audio and the chart as present. waitForFiles() drains the host queue until
 * both are in, and update() then loads the chart and replaces the scene. The state moves from
 * Patching to Fetching to Started, or to Failed, and each callback ignores calls that do not fit
 * the current state.
 */
#include "launcher/PlayStarter.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "bridge/HostJvm.h"
#include "common/Constants.h"
#include "common/GameScene.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "gameplay/GameDataManager.h"
#include "play/NotePlayer.h"
#include "start/TitleMainLayer.h"

namespace fs = std::filesystem;

namespace launcher {
namespace {

const char* const kTag = "launcher";
// The tag the downloads are recorded under; the game's own dialogs use small numbers.
constexpr int kDownloadTag = 9100;

}  // namespace

// The patcher's handler is cleared only if it is still this object, since another one may have
// been set meanwhile. Both places hold a plain pointer to this object, which must not outlive it.
PlayStarter::~PlayStarter() {
    if (mRegistered) NuGameContentProxy::sharedInstance()->removeHandler(this, kDownloadTag);
    NuGamePatcher* patcher = NuGamePatcher::sharedInstance();
    if (patcher->getHandler() == this) patcher->setHandlerImpl(nullptr);
}

// Level and speed default to 1, so "abc" means level 1 at speed 1, while "abc:3:2" means level 3
// at speed 2. The outputs may already have been changed when this returns false.
bool PlayStarter::parse(const std::string& text, std::string& song, int& level, int& speed,
                        std::string& error) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ':');)
        parts.push_back(part);
    if (parts.empty() || parts.size() > 3 || parts[0].empty()) {
        error = "expects SONG[:LEVEL[:SPEED]]";
        return false;
    }
    song = parts[0];
    level = 1;
    speed = 1;
    if (parts.size() > 1) {
        const std::string& l = parts[1];
        // Digits are taken directly, and other text goes to levelFromName(), whose 0 is read as an
        // unknown name.
        if (l == "1" || l == "2" || l == "3")
            level = l[0] - '0';
        else if (!(level = Song::levelFromName(l))) {
            error = "the level is easy, normal or hard";
            return false;
        }
    }
    if (parts.size() > 2) {
        // Whole strings are compared, so "12" or "2x" is refused rather than cut down to its first
        // digit.
        if (parts[2] != "1" && parts[2] != "2" && parts[2] != "3") {
            error = "the speed is 1, 2 or 3";
            return false;
        }
        speed = parts[2][0] - '0';
    }
    return true;
}

// Failed is an end state: the patch and download callbacks and update() all return early once it
// is set.
void PlayStarter::fail(const std::string& why) {
    mState = State::Failed;
    mError = why;
    engine::log::error(kTag, "cannot play '%s': %s", mSong.c_str(), why.c_str());
}

// True means only that the patch is under way. The result arrives later through the callbacks, so
// waitForFiles() comes next.
bool PlayStarter::begin(const std::string& spec) {
    std::string error;
    if (!parse(spec, mSong, mLevel, mSpeed, error)) {
        fail(error);
        return false;
    }
    NuGamePatcher* patcher = NuGamePatcher::sharedInstance();
    patcher->setHandlerImpl(this);
    // Handler and state are set before the patcher starts, because a completion that arrives
    // during initPatcher() would otherwise be ignored. The return value covers a failure in that
    // same call.
    mState = State::Patching;
    patcher->initPatcher(Constants::Define::CmsId, Constants::Define::AppId);
    return mState != State::Failed;
}

const char* PlayStarter::onNuPatcherCheckToBeUpdatedFile(const char* catalogJson) {
    // The same files the title screen keeps current, so the play has its screenshots behind the
    // lanes and its icon on the result; the song's audio is fetched on its own afterwards.
    mPatchSelection = TitleMainLayer::patchFileSelection(catalogJson);
    // The text is kept in a member so that the returned pointer stays valid after this method
    // ends.
    return mPatchSelection.c_str();
}

// A completion that arrives after waitForFiles() has moved on to the cached catalog is ignored, so
// the downloads are not started twice.
void PlayStarter::onNuPatcherPatchComplete() {
    if (mState != State::Patching) return;
    NuGamePatcher* patcher = NuGamePatcher::sharedInstance();
    if (patcher->getHandler() == this) patcher->setHandlerImpl(nullptr);
    std::string catalog = patcher->getListConfig();
    if (catalog.empty()) {
        fail("the content source gave no catalog");
        return;
    }
    startDownloads(catalog);
}

// Reached from a completed patch or, after a timeout, with the cached catalog. The catalog has to
// be loaded before the song can be looked up, and a missing song, level or URL fails before any
// download is requested.
void PlayStarter::startDownloads(const std::string& catalog) {
    GameDataManager* data = GameDataManager::Inst();
    data->loadItemData(catalog.c_str());
    data->loadLibraryData(
        NuGamePatcher::sharedInstance()->getTextDataFromUrl(GameDataManager::kLibraryCatalog).c_str());
    Song::ItemInfo* item = data->getItemInfoById(mSong);
    if (!item) {
        fail("the catalog has no song with that id");
        return;
    }
    auto level = item->levels.find(static_cast<Song::Level>(mLevel));
    if (level == item->levels.end() || level->second.noteFile.url.empty() || item->songFile.url.empty()) {
        fail("the catalog gives no audio or no chart for that level");
        return;
    }
    mSongUrl = item->songFile.url;
    mChartUrl = level->second.noteFile.url;
    NuGameContentProxy* proxy = NuGameContentProxy::sharedInstance();
    // The handler and the Fetching state come before the requests: a file that is already present
    // may be reported during download() itself, and that report must count.
    proxy->addHandler(this, kDownloadTag);
    mRegistered = true;
    mState = State::Fetching;
    if (!proxy->download(mSongUrl.c_str(), item->songFile.checksum.c_str(), true, kDownloadTag) ||
        !proxy->download(mChartUrl.c_str(), level->second.noteFile.checksum.c_str(), true, kDownloadTag))
        fail("the host did not start the downloads");
}

void PlayStarter::onNuGameContentProxyDownloadState(const char* url, unsigned long long, unsigned long long,
                                                    DownloadState state) {
    if (mState != State::Fetching || !url) return;
    bool done = state == kDownloadDone || state == kDownloadAlreadyPresent;
    // Every state from kDownloadCancelled upward counts as a failure, so this depends on the order
    // of the enum. States that are neither done nor failed are progress and are passed over.
    if (state >= kDownloadCancelled) {
        fail(std::string("the download of ") + url + " failed (state " + std::to_string(state) + ")");
        return;
    }
    if (!done) return;
    // Two separate checks rather than an else, so one file that serves as both would complete
    // both.
    if (mSongUrl == url) mSongIn = true;
    if (mChartUrl == url) mChartIn = true;
}

// Blocks until both files are in, something fails or the time runs out. True leaves the state at
// Fetching, ready for update(). The wait can last about twice timeoutMs, because falling back to
// the cached catalog sets a new deadline.
bool PlayStarter::waitForFiles(int timeoutMs) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (mState == State::Patching || (mState == State::Fetching && !(mSongIn && mChartIn))) {
        if (HostJvm::drainHostQueue() < 0) {
            fail("the host queue cannot be reached");
            break;
        }
        if (std::chrono::steady_clock::now() > until) {
            // A slow server need not cost the play when a good catalog is already here: play from
            // it, as the title screen carries on with it, and give the files their own time.
            NuGamePatcher* patcher = NuGamePatcher::sharedInstance();
            // Only a stalled patch can fall back. startDownloads() leaves the Patching state
            // either way, so this happens at most once.
            const std::string cached = mState == State::Patching ? patcher->getListConfig() : std::string();
            if (!cached.empty()) {
                engine::log::error(kTag,
                                   "the catalog was not patched in time: playing from the last good one");
                if (patcher->getHandler() == this) patcher->setHandlerImpl(nullptr);
                startDownloads(cached);
                until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
                continue;
            }
            fail(mState == State::Patching ? "the catalog was not patched in time"
                                           : "the song's files did not arrive in time");
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return mState == State::Fetching;
}

// May be called repeatedly: it does nothing until both files are in, and nothing again after the
// start or a failure.
void PlayStarter::update() {
    if (mState != State::Fetching || !mSongIn || !mChartIn) return;
    std::string chartPath = NuGameContentProxy::sharedInstance()->getFilePathFromUrl(mChartUrl.c_str());
    std::string chart;
    if (chartPath.empty() || !engine::FileUtils::readWholeFile(chartPath, chart, nullptr)) {
        fail("the chart is not in the content store");
        return;
    }
    GameDataManager* data = GameDataManager::Inst();
    // The chart is loaded first because the play item is then asked for by song and level; an item
    // that is not valid stops the start here.
    data->loadNoteData(chart.c_str());
    Song::PlayItem item = data->getPlayItemByItemId(mSong, static_cast<Song::Level>(mLevel));
    if (!item.valid) {
        fail("the chart does not load or does not match the catalog");
        return;
    }
    // The item and speed are set before GameScene::create(), which takes no arguments and so is
    // not handed the song itself.
    NotePlayer::setPlayItem(item, static_cast<double>(mSpeed));
    engine::Scene* scene = engine::Scene::create();
    if (GameScene* game = GameScene::create()) scene->addChild(game);
    engine::Director::getInstance()->replaceScene(scene);
    mState = State::Started;
    engine::log::debug(kTag, "playing '%s' at level %d, speed %dx", mSong.c_str(), mLevel, mSpeed);
}

}  // namespace launcher
