/*
 * Passes chat and story link requests straight to static methods of a host Java class. Nothing is
 * kept on this side: metadata, story details and launch data are handed over or fetched call by
 * call, and no handler or native callback takes part. The argument order is therefore the whole
 * contract with the Java methods.
 */
#include "bridge/NuGameKakaoLink.h"

#include "bridge/JniCall.h"

namespace {
const char* const kTag = "NuGameKakaoLink";
const char* const kClass = "org/beatling/host/NuGameKakaoLink";
const char* const kS4 = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
}  // namespace

using jnicall::callStatic;
using jnicall::callStaticVoid;

NuGameKakaoLink* NuGameKakaoLink::sharedInstance() {
    static NuGameKakaoLink* instance = new NuGameKakaoLink();
    return instance;
}

void NuGameKakaoLink::clearMetaDatas() {
    callStaticVoid(kTag, kClass, "clearMetaDatas", "()V");
}

void NuGameKakaoLink::addMetaData(const char* a, const char* b, const char* c, const char* d) {
    callStaticVoid(kTag, kClass, "addMetaData", kS4, a, b, c, d);
}

void NuGameKakaoLink::openAppLink(const char* a, const char* b, const char* c, const char* d) {
    callStaticVoid(kTag, kClass, "openAppLink", kS4, a, b, c, d);
}

// The box is read only during this call and is not kept, so the caller may free it afterwards.
void NuGameKakaoLink::openAppLinkWithMsgBox(const char* a, const char* b, const char* c, const char* d,
                                            NuGameKakaoLinkMsgBox* box) {
    if (!box) return;
    // Eight texts in one call: the four link texts, then title, message, OK and cancel. All have
    // the same type, so the descriptor would not reveal two swapped arguments.
    callStaticVoid(kTag, kClass, "openAppLinkWithMsgBox",
                   "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/"
                   "String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                   a, b, c, d, box->title, box->message, box->okButton, box->cancelButton);
}

// The Java method is called getIsInstalled, so the two names differ on purpose; isStoryInstalled
// follows the same pattern.
bool NuGameKakaoLink::isInstalled() {
    return callStatic<bool>(kTag, kClass, "getIsInstalled", "()Z", false);
}

// Reading makes no clearing call; clearAppLaunchData is a separate step for the caller.
std::string NuGameKakaoLink::getAppLaunchData() {
    return callStatic<std::string>(kTag, kClass, "getAppLaunchData", "()Ljava/lang/String;", std::string());
}

void NuGameKakaoLink::clearAppLaunchData() {
    callStaticVoid(kTag, kClass, "clearAppLaunchData", "()V");
}

bool NuGameKakaoLink::isStoryInstalled() {
    return callStatic<bool>(kTag, kClass, "getIsStoryInstalled", "()Z", false);
}

void NuGameKakaoLink::setStoryUrlInfo(const char* a, const char* b, const char* c, const char* d) {
    callStaticVoid(kTag, kClass, "setStoryUrlInfo", kS4, a, b, c, d);
}

void NuGameKakaoLink::openStoryLink(const char* a, const char* b) {
    callStaticVoid(kTag, kClass, "openStoryLink", "(Ljava/lang/String;Ljava/lang/String;)V", a, b);
}
