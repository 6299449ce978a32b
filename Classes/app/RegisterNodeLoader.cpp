/*
 * Ties the class names used in layout files to the C++ classes that build them, and sends timeline
 * sounds into the game's own effect path. The first Inst() call builds the single instance: its
 * constructor takes the engine's shared library and installs the sound hooks, then Register()
 * fills that library. GameApplication makes this call just before it creates the first scene. The
 * bindings go into the engine's library rather than into this object, which keeps only a pointer
 * to it.
 */
#include "app/RegisterNodeLoader.h"

#include <string>

#include "common/DlgMessageBox.h"
#include "common/TamoSoundManager.h"
#include "common/ViewSupport.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/TimelineManager.h"
#include "home/CommonChargePoint.h"
#include "home/HomeAppJump.h"
#include "home/HomeDlgBreakTime.h"
#include "home/HomeDlgCancelDownload.h"
#include "home/HomeDlgDailyPresent.h"
#include "home/HomeDlgExitGame.h"
#include "home/HomeDlgExitGameWithRate.h"
#include "home/HomeDlgFreeSongTutorial.h"
#include "home/HomeDlgFreeSongTutorialFinished.h"
#include "home/HomeDlgNeedPoint.h"
#include "home/HomeDlgNetworkDisabled.h"
#include "home/HomeDlgParentCalibration.h"
#include "home/HomeDlgParentGate.h"
#include "home/HomeDlgParentProgress.h"
#include "home/HomeDlgParents.h"
#include "home/HomeMainLayer.h"
#include "home/HomePageIndicator.h"
#include "home/HomeParentsButton.h"
#include "home/HomeReadyGame.h"
#include "home/HomeSongItem.h"
#include "home/HomeTopAni.h"
#include "play/GameComboNumber.h"
#include "play/GameComboPanel.h"
#include "play/GameDlgPause.h"
#include "play/GameDlgResult.h"
#include "play/GameDlgResultGentleBadge.h"
#include "play/GameDlgResultPoint.h"
#include "play/GameDlgResultScore.h"
#include "play/GameDlgResultSmallScore.h"
#include "play/GameDlgResultStarRate.h"
#include "play/GameDrumChar.h"
#include "play/GameDrumProgress.h"
#include "play/GameLayerObjectAutoHide.h"
#include "play/GameMainLayer.h"
#include "play/GameNavScore.h"
#include "play/GameNoteBarBase.h"
#include "play/GameNoteCont.h"
#include "play/GameNoteContCover.h"
#include "play/GameNoteDrum.h"
#include "play/GameNoteNormal.h"
#include "play/GameNoteNormalHit.h"
#include "play/GameObjectAutoHide.h"
#include "play/GameResumeCountDown.h"
#include "play/GameSideFeverGauge.h"
#include "start/IntroMainLayer.h"
#include "start/TitleMainLayer.h"
#include "start/TitleProgressBar.h"
#include "start/TutorialDlgComplete.h"
#include "start/TutorialMainLayer.h"
#include "start/TutorialNextArrow.h"
#include "toolkit/TamoLoaders.h"
#include "widgets/HomeMyPoint.h"
#include "widgets/HomeReadyGamePoint.h"
#include "widgets/HomeReadyGameStarRate.h"

using engine::LayoutClass;

// The initialiser of the local static runs once, and C++ makes a concurrent first caller wait for
// it, so nobody gets the pointer before Register() has finished. Nothing reached from the
// constructor or from Register() may call Inst() itself: entering the initialiser again while it
// runs is undefined behaviour. The instance is never deleted.
RegisterNodeLoader* RegisterNodeLoader::Inst() {
    static RegisterNodeLoader* instance = [] {
        auto* created = new RegisterNodeLoader();
        created->Register();
        return created;
    }();
    return instance;
}

RegisterNodeLoader::RegisterNodeLoader() : mLibrary(engine::NodeLoaderLibrary::getInstance()) {
    // Sound keyframes of the game's timelines take the game's effect path (which prefers an
    // ".ogg" beside the named file), not the engine's default.
    engine::TimelineManager::SoundHooks hooks;
    // Neither lambda captures anything, so the hooks do not depend on this object. Of a sound key,
    // only the file name is passed on to playEffect.
    hooks.preload = [](const std::string& file) { TamoSoundManager::preloadEffect(file); };
    hooks.play = [](const engine::TimelineSoundKey& key) { TamoSoundManager::playEffect(key.file); };
    // A static call: the hooks are set for the timeline manager class as a whole, not for one
    // timeline or layout.
    engine::TimelineManager::setSoundHooks(hooks);
}

// Uses no member of this object and adds no handling of its own. DialogBaseAdapter calls
// view_support::loadLayout directly, so a change to how layouts load belongs there, or the two
// routes would differ. Going through Inst() to get here also ensures that registration has run.
engine::Node* RegisterNodeLoader::loadNodeFromLayout(const char* file) {
    return view_support::loadLayout(file);
}

// Inst() runs this once. In each line the string is the name a layout refers to, while the
// template argument decides whose create() runs. The compiler does not compare the two, so a line
// copied with only one of them changed still builds and binds the wrong class.
void RegisterNodeLoader::Register() {
    TamoLoaders::registerAll(mLibrary);  // the toolkit's scroll, clip and mask nodes
    // One line per layout-bound class, added with the class itself.
    registerClass<DlgMessageBox>("DlgMessageBox", LayoutClass::Node);
    registerClass<GameNoteNormal>("GameNoteNormal", LayoutClass::Node);
    registerClass<GameNoteNormalHit>("GameNoteNormalHit", LayoutClass::Node);
    registerClass<GameNoteBarBase>("GameNoteBarBase", LayoutClass::Node);
    registerClass<GameNoteCont>("GameNoteCont", LayoutClass::Node);
    registerClass<GameNoteContCover>("GameNoteContCover", LayoutClass::Node);
    registerClass<GameNoteDrum>("GameNoteDrum", LayoutClass::Node);
    registerClass<GameDrumChar>("GameDrumChar", LayoutClass::Node);
    registerClass<GameDrumProgress>("GameDrumProgress", LayoutClass::Node);
    registerClass<GameNavScore>("GameNavScore", LayoutClass::Node);
    registerClass<GameComboNumber>("GameComboNumber", LayoutClass::Node);
    registerClass<GameComboPanel>("GameComboPanel", LayoutClass::Node);
    registerClass<GameSideFeverGauge>("GameSideFeverGauge", LayoutClass::Node);
    registerClass<GameObjectAutoHide>("GameObjectAutoHide", LayoutClass::Node);
    // Differs from the line above in its base as well as its name: this one is a layer,
    // GameObjectAutoHide a plain node.
    registerClass<GameLayerObjectAutoHide>("GameLayerObjectAutoHide", LayoutClass::Layer);
    // getGameLayer() finds the play screen by a dynamic_cast of the running layer, so the type
    // built here matters beyond the layout. With another class, the cast would give null and going
    // to the background would pause only the host's audio player, without calling
    // onAppEnterBackground().
    registerClass<GameMainLayer>("GameMainLayer", LayoutClass::Layer);
    registerClass<GameResumeCountDown>("GameResumeCountDown", LayoutClass::Node);
    registerClass<GameDlgPause>("GameDlgPause", LayoutClass::Node);
    registerClass<GameDlgResult>("GameDlgResult", LayoutClass::Node);
    registerClass<GameDlgResultScore>("GameDlgResultScore", LayoutClass::Node);
    registerClass<GameDlgResultSmallScore>("GameDlgResultSmallScore", LayoutClass::Node);
    registerClass<GameDlgResultStarRate>("GameDlgResultStarRate", LayoutClass::Node);
    registerClass<GameDlgResultPoint>("GameDlgResultPoint", LayoutClass::Node);
    registerClass<HomeMyPoint>("HomeMyPoint", LayoutClass::Node);
    registerClass<HomeReadyGamePoint>("HomeReadyGamePoint", LayoutClass::Node);
    registerClass<HomeReadyGameStarRate>("HomeReadyGameStarRate", LayoutClass::Node);
    // getHomeLayer() depends on this type in the same way: if its cast gives null, the reward
    // dialog call on returning to the foreground is silently skipped.
    registerClass<HomeMainLayer>("HomeMainLayer", LayoutClass::Layer);
    registerClass<HomeSongItem>("HomeSongItem", LayoutClass::Node);
    registerClass<HomePageIndicator>("HomePageIndicator", LayoutClass::Node);
    registerClass<HomeAppJump>("HomeAppJump", LayoutClass::Node);
    registerClass<CommonChargePoint>("CommonChargePoint", LayoutClass::Node);
    registerClass<HomeReadyGame>("HomeReadyGame", LayoutClass::Node);
    // DialogBaseAdapter::showDialog casts a layout's root to DialogBase. A class that serves as
    // such a root must derive from it, or the adapter logs an error, attaches nothing and returns
    // null.
    registerClass<HomeDlgNeedPoint>("HomeDlgNeedPoint", LayoutClass::Node);
    registerClass<HomeDlgCancelDownload>("HomeDlgCancelDownload", LayoutClass::Node);
    registerClass<HomeDlgNetworkDisabled>("HomeDlgNetworkDisabled", LayoutClass::Node);
    registerClass<HomeDlgDailyPresent>("HomeDlgDailyPresent", LayoutClass::Node);
    registerClass<HomeDlgFreeSongTutorial>("HomeDlgFreeSongTutorial", LayoutClass::Node);
    registerClass<HomeDlgFreeSongTutorialFinished>("HomeDlgFreeSongTutorialFinished", LayoutClass::Node);
    registerClass<HomeDlgExitGame>("HomeDlgExitGame", LayoutClass::Node);
    registerClass<HomeDlgExitGameWithRate>("HomeDlgExitGameWithRate", LayoutClass::Node);
    registerClass<HomeTopAni>("HomeTopAni", LayoutClass::Node);
    registerClass<IntroMainLayer>("IntroMainLayer", LayoutClass::Layer);
    registerClass<TitleMainLayer>("TitleMainLayer", LayoutClass::Layer);
    registerClass<TitleProgressBar>("TitleProgressBar", LayoutClass::Node);
    registerClass<TutorialMainLayer>("TutorialMainLayer", LayoutClass::Layer);
    registerClass<TutorialNextArrow>("TutorialNextArrow", LayoutClass::Node);
    registerClass<TutorialDlgComplete>("TutorialDlgComplete", LayoutClass::Node);
    // the parents' area
    registerClass<HomeParentsButton>("HomeParentsButton", LayoutClass::Node);
    registerClass<HomeDlgParentGate>("HomeDlgParentGate", LayoutClass::Node);
    registerClass<HomeDlgParents>("HomeDlgParents", LayoutClass::Node);
    registerClass<HomeDlgParentCalibration>("HomeDlgParentCalibration", LayoutClass::Node);
    registerClass<HomeDlgParentProgress>("HomeDlgParentProgress", LayoutClass::Node);
    registerClass<HomeDlgBreakTime>("HomeDlgBreakTime", LayoutClass::Node);
    // Grouped with the parents' area although its header is under play/.
    registerClass<GameDlgResultGentleBadge>("GameDlgResultGentleBadge", LayoutClass::Node);
}
