/*
 * Forwards app queries and launches to static methods of one host class, handing over two texts
 * from AppLaunchInfo per call. The fallback passed along is false or the empty text, so a failed
 * call reads as "no".
 */
#include "bridge/NuGameAppLaunch.h"

#include "bridge/JniCall.h"

namespace {
const char* const kTag = "NuGameAppLaunch";
const char* const kClass = "org/beatling/host/NuGameAppLaunch";
// Two strings in, a boolean out: shared by isInstalled, runApp and installApp, so a change here
// affects all three.
const char* const kTwoTexts = "(Ljava/lang/String;Ljava/lang/String;)Z";
}  // namespace

using jnicall::callStatic;

NuGameAppLaunch* NuGameAppLaunch::sharedInstance() {
    static NuGameAppLaunch* instance = new NuGameAppLaunch();
    return instance;
}

bool NuGameAppLaunch::isInstalled(AppLaunchInfo& info) {
    return callStatic<bool>(kTag, kClass, "isInstalled", kTwoTexts, false, info.pkgname, info.urlscheme);
}

bool NuGameAppLaunch::runApp(AppLaunchInfo& info) {
    return callStatic<bool>(kTag, kClass, "runApp", kTwoTexts, false, info.pkgname, info.urlscheme);
}

bool NuGameAppLaunch::installApp(AppLaunchInfo& info) {
    return callStatic<bool>(kTag, kClass, "installApp", kTwoTexts, false, info.market, info.appid);
}

std::string NuGameAppLaunch::getProperPkgName(AppLaunchInfo& info) {
    return callStatic<std::string>(kTag, kClass, "getProperPkgName",
                                   "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;", std::string(),
                                   info.pkgname, info.urlscheme);
}
