#include "home/HomeDlgFreeSongTutorialFinished.h"

#include "shell/SoundManager.h"

void HomeDlgFreeSongTutorialFinished::onEnter() {
    DlgMessageBox::onEnter();
    SoundManager::Inst()->enqueueEffect("tutorial_finished.mp3");
}
