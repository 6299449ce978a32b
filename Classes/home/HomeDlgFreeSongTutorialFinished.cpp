/*
 * Plays the finishing sound whenever the message box enters the stage.
 */
#include "home/HomeDlgFreeSongTutorialFinished.h"

#include "common/SoundManager.h"

void HomeDlgFreeSongTutorialFinished::onEnter() {
    DlgMessageBox::onEnter();
    SoundManager::Inst()->enqueueEffect("tutorial_finished.mp3");
}
