/*
 * Waits for the content patcher, then hands over to the next screen. onEnter registers the layer
 * with the patcher, schedules the minimum-time step and starts the wait clock; the patcher then
 * calls back for the file selection, the progress and the completion, while update watches for the
 * timeout. Completion and timeout share mPatchDone, so just one of them loads the catalog and
 * takes a step. processPatchStep counts that step and the timer's, and the second calls
 * moveToNextScene.
 */
#include "start/TitleMainLayer.h"

#include <json/json.h>

#include <cstring>

#include "bridge/NuGameProperty.h"
#include "common/Constants.h"
#include "common/GlobalVars.h"
#include "common/HomeScene.h"
#include "common/SoundManager.h"
#include "common/TutorialScene.h"
#include "common/UserInfoManager.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutMembers.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "gameplay/GameDataManager.h"
#include "gameplay/JsonRead.h"
#include "start/TitleProgressBar.h"

namespace {

const char* const kTag = "TitleMainLayer";

using json_read::member;

// A file object of the catalog takes part in patching only with a checksum to verify against.
void appendIfChecked(Json::Value& answer, const Json::Value& file) {
    // A file whose checksum is missing, empty or not a string is left out. The type is tested
    // first because asString throws on an array or object.
    const Json::Value& checksum = member(file, "checksum");
    if (checksum.isString() && !checksum.asString().empty()) answer.append(file);
}

const char* languageKey() {
    engine::Application* app = engine::Application::getInstance();
    // Without an application object the language falls back to English, as do languages other than
    // Korean and Japanese below.
    engine::LanguageType language = app ? app->getCurrentLanguage() : engine::LanguageType::English;
    if (language == engine::LanguageType::Korean) return "ko";
    if (language == engine::LanguageType::Japanese) return "ja";
    return "en";
}

}  // namespace

const engine::LayoutMemberTable* TitleMainLayer::getLayoutMembers() const {
    static const engine::LayoutMembers<TitleMainLayer> members{
        {"mProgress", &TitleMainLayer::mProgress},
    };
    return &members;
}

void TitleMainLayer::onEnter() {
    BaseLayer::onEnter();
    setLayerName(Constants::LayerName::Title);
    if (mProgress) {
        mProgress->setProgress(0.0f);
        mProgress->setMessage("");
    }
    UserInfoManager::Inst();
    NuGamePatcher* patcher = NuGamePatcher::sharedInstance();
    // The handler is set before the patcher is initialised, so a callback made during initPatcher
    // already reaches this layer.
    patcher->setHandlerImpl(this);
    patcher->initPatcher(Constants::Define::CmsId, Constants::Define::AppId);
    scheduleOnce(&TitleMainLayer::processPatchStep, kMinimumShowTime);
    engine::FrameClock* clock = mPatchWaitClock ? mPatchWaitClock : &mRealClock;
    clock->reset();
    // Reads and discards one delta after the reset, so the time counted in update starts here.
    clock->nextDelta();
    mPatchWait = 0.0;
}

void TitleMainLayer::update(float dt) {
    BaseLayer::update(dt);
    if (mPatchDone) return;
    // Adds the clock's own delta rather than dt, which follows the game's frames. With 29.9 s
    // gathered, a delta of 0.2 s gives 30.1 and triggers the timeout.
    mPatchWait += (mPatchWaitClock ? mPatchWaitClock : &mRealClock)->nextDelta();
    if (mPatchWait >= kPatchTimeout) onPatchTimeout();
}

void TitleMainLayer::onExit() {
    BaseLayer::onExit();
    NuGamePatcher* patcher = NuGamePatcher::sharedInstance();
    // Clears the registration only while it is still this layer's, so a handler set by someone
    // else survives.
    if (patcher->getHandler() == this) patcher->setHandlerImpl(nullptr);
}

void TitleMainLayer::processPatchStep(float) {
    // The order of the two steps does not matter: patching done at 1 s makes the count 1 and the
    // timer at 3 s makes it 2, while patching done at 8 s finds it at 1 already. This relies on
    // each source stepping once, which scheduleOnce and mPatchDone ensure.
    ++mPatchStep;
    if (mPatchStep > 1) moveToNextScene();
}

void TitleMainLayer::loadCatalog(const std::string& catalog) {
    GameDataManager* data = GameDataManager::Inst();
    // An empty text skips the load, but the library below is loaded either way.
    if (!catalog.empty()) data->loadItemData(catalog.c_str());
    // The player's own songs, after the catalog's (a catalog update leaves them be).
    data->loadLibraryData(
        NuGamePatcher::sharedInstance()->getTextDataFromUrl(GameDataManager::kLibraryCatalog).c_str());
}

void TitleMainLayer::onNuPatcherPatchComplete() {
    // Only the first end counts: a catalog reloaded under the next screen would invalidate the
    // song records it already shows.
    if (mPatchDone) {
        engine::log::debug(kTag, "patch completion reported again: ignored");
        return;
    }
    mPatchDone = true;
    NuGamePatcher* patcher = NuGamePatcher::sharedInstance();
    // Events are shown on a reported completion only; the timeout path goes on without them.
    patcher->showEvents();
    loadCatalog(patcher->getListConfig());
    processPatchStep(0.0f);
}

void TitleMainLayer::onPatchTimeout() {
    if (mPatchDone) return;
    // Set before loading, so a completion that arrives late is ignored and cannot load the catalog
    // a second time.
    mPatchDone = true;
    engine::log::error(kTag,
                       "the patcher did not finish within %.0f s: carrying on with the last good catalog",
                       kPatchTimeout);
    loadCatalog(NuGamePatcher::sharedInstance()->getListConfig());
    processPatchStep(0.0f);
}

void TitleMainLayer::onNuPatcherDownloadStatus(float percent) {
    if (mProgress) mProgress->setProgress(percent);
}

void TitleMainLayer::moveToNextScene() {
    if (mLeaving) return;
    mLeaving = true;
    UserInfoManager* user = UserInfoManager::Inst();
    const int state = user->getMainTutorialState();
    const bool tutorialDone =
        !Constants::Define::forcePlayMainTutorial &&
        (state == UserInfoManager::kMainTutorialDone || state == UserInfoManager::kMainTutorialAcknowledged);

    // Off Android, the first pass stores whether the tutorial counted as done at that moment, and
    // later passes only read it back. A player who arrives here with the tutorial undone gets
    // false stored, and finishing it later does not change that through this code.
    if (!Constants::Define::IsAndroid) {
        NuGameProperty* store = NuGameProperty::sharedInstance();
        if (!store->getBool("checkExistingUser", false)) {
            store->setBool("checkExistingUser", true);
            store->setBool("addManyPoint", tutorialDone);
        }
        GlobalVars::setAddManyPoint(store->getBool("addManyPoint", false));
    }

    engine::Scene* scene = engine::Scene::create();
    // Both branches are cast to BaseScene because the conditional operator needs one common type,
    // and two sibling class pointers have none.
    BaseScene* screen = tutorialDone ? static_cast<BaseScene*>(HomeScene::create())
                                     : static_cast<BaseScene*>(TutorialScene::create());
    if (screen) scene->addChild(screen);
    engine::log::debug(kTag, "leaving for %s", tutorialDone ? "home" : "the tutorial");
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(0.2f, scene));
    SoundManager::Inst()->playBGM("bgm.mp3", 2);
}

const char* TitleMainLayer::onNuPatcherCheckToBeUpdatedFile(const char* catalogJson) {
    // The text is kept in a member because the caller receives a bare pointer into it; the pointer
    // holds until the next call replaces the string or the layer is destroyed.
    mUpdateFiles = patchFileSelection(catalogJson);
    return mUpdateFiles.c_str();
}

std::string TitleMainLayer::patchFileSelection(const char* catalogJson) {
    // Starts as a JSON null and becomes an array with the first append, so a selection without
    // files is written as "null".
    Json::Value answer;
    Json::Value root;
    if (catalogJson && json_read::parseDocument(catalogJson, kTag, "the patcher's catalog", root)) {
        // On a Korean device this reads app_pref, home_appjump, android, ko; the "android" branch
        // is used on every platform.
        const Json::Value& jump =
            member(member(member(member(root, "app_pref"), "home_appjump"), "android"), languageKey());
        // Writes straight into the record held by GameDataManager, replacing four fields. A
        // catalog that does not parse never gets here and leaves the record as it was.
        AppLaunchInfo* launch = GameDataManager::Inst()->getHomeAppLaunchInfo();
        launch->appid = json_read::readString(jump, "appid");
        launch->market = json_read::readString(jump, "market");
        launch->pkgname = json_read::readString(jump, "pkgname");
        launch->urlscheme = json_read::readString(jump, "urlscheme");

        const Json::Value& items = member(root, "item_list");
        if (items.isArray()) {
            // The answer follows catalog order, item by item. An item with a checked cover and two
            // checked charts, and nothing else checked, adds three entries.
            for (const Json::Value& item : items) {
                appendIfChecked(answer, member(item, "cover_file"));
                appendIfChecked(answer, member(item, "preview_song"));
                appendIfChecked(answer, member(item, "icon_file"));
                const Json::Value& screenshots = member(item, "screenshot_list");
                // Screenshots are requested on Android only; the other kinds of file are selected
                // on each platform.
                if (Constants::Define::IsAndroid && screenshots.isArray())
                    for (const Json::Value& shot : screenshots)
                        appendIfChecked(answer, shot);
                const Json::Value& levels = member(item, "levels");
                if (levels.isArray())
                    for (const Json::Value& level : levels)
                        appendIfChecked(answer, member(level, "note_file"));
            }
        }
    } else {
        engine::log::error(kTag, "the patcher's catalog is not JSON: no file is selected");
    }
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    writer["emitUTF8"] = true;
    return Json::writeString(writer, answer) + "\n";
}
