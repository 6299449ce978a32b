/*
 * Extends the shared message box with a sound effect on entry.
 */
#include "start/TutorialDlgComplete.h"

#include "common/SoundManager.h"

void TutorialDlgComplete::onEnter() {
    DlgMessageBox::onEnter();
    SoundManager::Inst()->enqueueEffect("tutorial_finished.mp3");
}
