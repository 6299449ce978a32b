/*
 * Connects the class names used in layout files to the C++ classes that implement them, and loads
 * layouts through that table. The first Inst call builds the single instance: the constructor
 * takes the engine's shared loader library and installs the sound hooks, then Register fills the
 * library. After that, BaseScene reads whole screens with the library, while loadNodeFromLayout
 * serves code that needs one separate piece.
 */
#include "shell/RegisterNodeLoader.h"

#include <string>

#include "TamoLoaders.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/TimelineManager.h"
#include "gameplay/GameMainLayer.h"
#include "home/CommonChargePoint.h"
#include "home/HomeAppJump.h"
#include "home/HomeDlgCancelDownload.h"
#include "home/HomeDlgDailyPresent.h"
#include "home/HomeDlgExitGame.h"
#include "home/HomeDlgExitGameWithRate.h"
#include "home/HomeDlgFreeSongTutorial.h"
#include "home/HomeDlgFreeSongTutorialFinished.h"
#include "home/HomeDlgNeedPoint.h"
#include "home/HomeDlgNetworkDisabled.h"
#include "home/HomeMainLayer.h"
#include "home/HomeMyPoint.h"
#include "home/HomePageIndicator.h"
#include "home/HomeReadyGame.h"
#include "home/HomeReadyGamePoint.h"
#include "home/HomeReadyGameStarRate.h"
#include "home/HomeSongItem.h"
#include "home/HomeTopAni.h"
#include "presentation/GameComboNumber.h"
#include "presentation/GameComboPanel.h"
#include "presentation/GameDlgPause.h"
#include "presentation/GameDlgResult.h"
#include "presentation/GameDlgResultPoint.h"
#include "presentation/GameDlgResultScore.h"
#include "presentation/GameDlgResultSmallScore.h"
#include "presentation/GameDlgResultStarRate.h"
#include "presentation/GameDrumChar.h"
#include "presentation/GameDrumProgress.h"
#include "presentation/GameLayerObjectAutoHide.h"
#include "presentation/GameNavScore.h"
#include "presentation/GameNoteBarBase.h"
#include "presentation/GameNoteCont.h"
#include "presentation/GameNoteContCover.h"
#include "presentation/GameNoteDrum.h"
#include "presentation/GameNoteNormal.h"
#include "presentation/GameNoteNormalHit.h"
#include "presentation/GameObjectAutoHide.h"
#include "presentation/GameResumeCountDown.h"
#include "presentation/GameSideFeverGauge.h"
#include "shell/DlgMessageBox.h"
#include "shell/IntroMainLayer.h"
#include "shell/TamoSoundManager.h"
#include "shell/TitleMainLayer.h"
#include "shell/TitleProgressBar.h"
#include "shell/TutorialDlgComplete.h"
#include "shell/TutorialMainLayer.h"
#include "shell/TutorialNextArrow.h"

using engine::LayoutClass;

// The static is set only after Register has returned, so callers get a filled library. Nothing run
// from the constructor or Register may call Inst, since entering a static's initializer again
// while it is running is undefined. The instance is never deleted.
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
    // Both hooks capture nothing, so they do not depend on this object's lifetime.
    hooks.preload = [](const std::string& file) { TamoSoundManager::preloadEffect(file); };
    // Only the file name of the key is passed on to the sound manager.
    hooks.play = [](const engine::TimelineSoundKey& key) { TamoSoundManager::playEffect(key.file); };
    engine::TimelineManager::setSoundHooks(hooks);
}

// Returns null for a null name, and otherwise whatever the reader produced. Callers should test
// the result, as playSpendPointAni does, and add the node to a parent to keep it.
engine::Node* RegisterNodeLoader::loadNodeFromLayout(const char* file) {
    if (!file) return nullptr;
    // A reader is made for each call; the library is the part that is shared.
    engine::LayoutReader reader(mLibrary);
    // No object is passed as the second argument here, whereas BaseScene passes itself.
    return reader.readNodeGraphFromFile(file, nullptr);
}

// Each entry pairs a name with a class and the kind of node it stands for. The name is a plain
// string, so renaming a C++ class does not change it, and the compiler cannot notice a mismatch
// with the layouts. A new layout-bound class needs its own entry here.
void RegisterNodeLoader::Register() {
    TamoLoaders::registerAll(mLibrary);  // the toolkit's scroll, clip and mask nodes
    // One line per layout-bound class, added with the class itself.
    registerClass<DlgMessageBox>("DlgMessageBox", LayoutClass::Node);
    // The views of the notes and of their hits, in the lanes and in the drum section.
    registerClass<GameNoteNormal>("GameNoteNormal", LayoutClass::Node);
    registerClass<GameNoteNormalHit>("GameNoteNormalHit", LayoutClass::Node);
    registerClass<GameNoteBarBase>("GameNoteBarBase", LayoutClass::Node);
    // The held note and its cover are separate entries because the cover is a class of its own,
    // with its own timelines.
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
    // Registered as a Layer, unlike GameObjectAutoHide just above, which is a Node.
    registerClass<GameLayerObjectAutoHide>("GameLayerObjectAutoHide", LayoutClass::Layer);
    // The root of "game_main.ccbi", the layout GameScene loads; the root layers of the home and
    // intro screens are likewise registered as Layer.
    registerClass<GameMainLayer>("GameMainLayer", LayoutClass::Layer);
    registerClass<GameResumeCountDown>("GameResumeCountDown", LayoutClass::Node);
    registerClass<GameDlgPause>("GameDlgPause", LayoutClass::Node);
    // The result dialog is made of several classes, so its score, small score, star rating and
    // point parts each have an entry beside the dialog itself.
    registerClass<GameDlgResult>("GameDlgResult", LayoutClass::Node);
    registerClass<GameDlgResultScore>("GameDlgResultScore", LayoutClass::Node);
    registerClass<GameDlgResultSmallScore>("GameDlgResultSmallScore", LayoutClass::Node);
    registerClass<GameDlgResultStarRate>("GameDlgResultStarRate", LayoutClass::Node);
    registerClass<GameDlgResultPoint>("GameDlgResultPoint", LayoutClass::Node);
    registerClass<HomeMyPoint>("HomeMyPoint", LayoutClass::Node);
    registerClass<HomeReadyGamePoint>("HomeReadyGamePoint", LayoutClass::Node);
    registerClass<HomeReadyGameStarRate>("HomeReadyGameStarRate", LayoutClass::Node);
    // The root of "home_main.ccbi", loaded by HomeScene.
    registerClass<HomeMainLayer>("HomeMainLayer", LayoutClass::Layer);
    registerClass<HomeSongItem>("HomeSongItem", LayoutClass::Node);
    registerClass<HomePageIndicator>("HomePageIndicator", LayoutClass::Node);
    registerClass<HomeAppJump>("HomeAppJump", LayoutClass::Node);
    registerClass<CommonChargePoint>("CommonChargePoint", LayoutClass::Node);
    registerClass<HomeReadyGame>("HomeReadyGame", LayoutClass::Node);
    registerClass<HomeDlgNeedPoint>("HomeDlgNeedPoint", LayoutClass::Node);
    registerClass<HomeDlgCancelDownload>("HomeDlgCancelDownload", LayoutClass::Node);
    registerClass<HomeDlgNetworkDisabled>("HomeDlgNetworkDisabled", LayoutClass::Node);
    registerClass<HomeDlgDailyPresent>("HomeDlgDailyPresent", LayoutClass::Node);
    registerClass<HomeDlgFreeSongTutorial>("HomeDlgFreeSongTutorial", LayoutClass::Node);
    registerClass<HomeDlgFreeSongTutorialFinished>("HomeDlgFreeSongTutorialFinished", LayoutClass::Node);
    registerClass<HomeDlgExitGame>("HomeDlgExitGame", LayoutClass::Node);
    registerClass<HomeDlgExitGameWithRate>("HomeDlgExitGameWithRate", LayoutClass::Node);
    registerClass<HomeTopAni>("HomeTopAni", LayoutClass::Node);
    // The root of "intro_main.ccbi", loaded by IntroScene.
    registerClass<IntroMainLayer>("IntroMainLayer", LayoutClass::Layer);
    registerClass<TitleMainLayer>("TitleMainLayer", LayoutClass::Layer);
    registerClass<TitleProgressBar>("TitleProgressBar", LayoutClass::Node);
    // Of the three tutorial classes only the main one is a Layer; the arrow and the closing dialog
    // are Nodes.
    registerClass<TutorialMainLayer>("TutorialMainLayer", LayoutClass::Layer);
    registerClass<TutorialNextArrow>("TutorialNextArrow", LayoutClass::Node);
    registerClass<TutorialDlgComplete>("TutorialDlgComplete", LayoutClass::Node);
}
