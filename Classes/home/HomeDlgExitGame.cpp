/*
 * Adds an optional top close button to the members bound by the message dialog, in the same button
 * map.
 */
#include "home/HomeDlgExitGame.h"

#include "engine/layout/LayoutMembers.h"

const engine::LayoutMemberTable* HomeDlgExitGame::getLayoutMembers() const {
    static const engine::LayoutMembers<HomeDlgExitGame> members{
        DlgMessageBox::getLayoutMembers(),
        {
            {"mBtnTopClose", &HomeDlgExitGame::mButtonMap},
        },
    };
    return &members;
}
