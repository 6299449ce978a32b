/*
 * Passes badge and push registration requests to static void methods of one host class. No state
 * is kept here, and the success result of callStaticVoid is dropped, so callers do not learn of a
 * failed call.
 */
#include "bridge/NuGamePush.h"

#include "bridge/JniCall.h"

namespace {
const char* const kTag = "NuGamePush";
const char* const kClass = "org/beatling/host/NuGamePush";
}  // namespace

using jnicall::callStaticVoid;

NuGamePush* NuGamePush::sharedInstance() {
    static NuGamePush* instance = new NuGamePush();
    return instance;
}

void NuGamePush::setBadgeNumber(int n) {
    callStaticVoid(kTag, kClass, "setBadgeCnt", "(I)V", n);
}
// Clearing is the same host call as setting, with a count of 0.
void NuGamePush::clearBadgeNumber() {
    callStaticVoid(kTag, kClass, "setBadgeCnt", "(I)V", 0);
}
void NuGamePush::registerService() {
    callStaticVoid(kTag, kClass, "registerPush", "()V");
}
void NuGamePush::unregisterService() {
    callStaticVoid(kTag, kClass, "unregisterPush", "()V");
}

void NuGamePush::setPushConnectWithPlayer(const char* a, const char* b) {
    callStaticVoid(kTag, kClass, "setPushConnectWithPlayer", "(Ljava/lang/String;Ljava/lang/String;)V", a, b);
}
