/*
 * Binds one more button, "mBtnTopClose", by name and leaves the other members to the base message
 * box.
 */
#include "home/HomeDlgExitGame.h"

#include <cstring>

bool HomeDlgExitGame::onAssignMember(engine::Ref* target, const char* memberName, engine::Node* node) {
    if (target == this && std::strcmp(memberName, "mBtnTopClose") == 0) return assignButton(memberName, node);
    return DlgMessageBox::onAssignMember(target, memberName, node);
}
