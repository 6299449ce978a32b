/*
 * Queues the tutorial's closing sound after the message box's own enter step.
 */
#include "shell/TutorialDlgComplete.h"

#include "shell/SoundManager.h"

void TutorialDlgComplete::onEnter() {
    DlgMessageBox::onEnter();
    SoundManager::Inst()->enqueueEffect("tutorial_finished.mp3");
}
