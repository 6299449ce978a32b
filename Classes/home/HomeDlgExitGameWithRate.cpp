#include "home/HomeDlgExitGameWithRate.h"

#include <cstring>

#include "bridge/NuGameAppLaunch.h"
#include "bridge/NuGameProperty.h"
#include "common/Constants.h"

void HomeDlgExitGameWithRate::onBtnRateUs(engine::Ref*, unsigned int) {
    AppLaunchInfo store;
    store.market = "googlemarket";
    store.pkgname = Constants::Define::AppId;
    store.urlscheme = "";
    store.appid = Constants::Define::AppId;
    if (NuGameAppLaunch::sharedInstance()->installApp(store))
        NuGameProperty::sharedInstance()->setBool("exitgame_with_rate", true);
}

bool HomeDlgExitGameWithRate::onAssignMember(engine::Ref* target, const char* memberName,
                                             engine::Node* node) {
    if (target == this && std::strcmp(memberName, "mBtnRateUs") == 0) return assignButton(memberName, node);
    return HomeDlgExitGame::onAssignMember(target, memberName, node);
}

engine::ControlHandler HomeDlgExitGameWithRate::onResolveControlSelector(engine::Ref* target,
                                                                         const char* selectorName,
                                                                         engine::Node* node) {
    if (std::strcmp(selectorName, "onBtnRateUs:") == 0)
        return engine::ControlHandler(this, &HomeDlgExitGameWithRate::onBtnRateUs);
    return HomeDlgExitGame::onResolveControlSelector(target, selectorName, node);
}
