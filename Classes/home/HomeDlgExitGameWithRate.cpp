/*
 * Extends the exit confirmation with a button that opens the app's store page. The layout binds
 * the button through the member table, and its press reaches onBtnRateUs through the selector
 * lookup; names this class does not know go on to the base class.
 */
#include "home/HomeDlgExitGameWithRate.h"

#include <cstring>

#include "bridge/NuGameAppLaunch.h"
#include "bridge/NuGameProperty.h"
#include "common/Constants.h"
#include "engine/layout/LayoutMembers.h"

void HomeDlgExitGameWithRate::onBtnRateUs(engine::Ref*, unsigned int) {
    AppLaunchInfo store;
    store.market = "googlemarket";
    store.pkgname = Constants::Define::AppId;
    store.urlscheme = "";
    store.appid = Constants::Define::AppId;
    // The flag is stored only when installApp reports success, so a failed launch leaves it as it
    // was.
    if (NuGameAppLaunch::sharedInstance()->installApp(store))
        NuGameProperty::sharedInstance()->setBool("exitgame_with_rate", true);
}

const engine::LayoutMemberTable* HomeDlgExitGameWithRate::getLayoutMembers() const {
    static const engine::LayoutMembers<HomeDlgExitGameWithRate> members{
        HomeDlgExitGame::getLayoutMembers(),
        {
            {"mBtnRateUs", &HomeDlgExitGameWithRate::mButtonMap},
        },
    };
    return &members;
}

engine::ControlHandler HomeDlgExitGameWithRate::onResolveControlSelector(engine::Ref* target,
                                                                         const char* selectorName,
                                                                         engine::Node* node) {
    // The trailing colon is part of the selector name and must match the layout's text exactly.
    if (std::strcmp(selectorName, "onBtnRateUs:") == 0)
        return engine::ControlHandler(this, &HomeDlgExitGameWithRate::onBtnRateUs);
    return HomeDlgExitGame::onResolveControlSelector(target, selectorName, node);
}
