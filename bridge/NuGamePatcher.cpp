/*
 * Links the host's patcher to the game: queries and commands go out to static Java methods, and
 * progress and events come back to the handler on the shared instance. Most callbacks only notify,
 * but onCheckToBeUpdatedFile also returns the handler's answer to the host. Without a handler,
 * notifications are dropped and that answer is an empty string.
 */
#include "bridge/NuGamePatcher.h"

#include "bridge/JniCall.h"

namespace {
const char* const kTag = "NuGamePatcher";
const char* const kClass = "org/beatling/host/NuGamePatcher";
// Shared by the calls that take one text and return one; for calcMD5 that text is a path, not a
// URL.
const char* const kUrlToString = "(Ljava/lang/String;)Ljava/lang/String;";
}  // namespace

using jnicall::callStatic;
using jnicall::callStaticVoid;

NuGamePatcher* NuGamePatcher::sharedInstance() {
    static NuGamePatcher* instance = new NuGamePatcher();
    return instance;
}

void NuGamePatcher::initPatcher(const char* cmsId, const char* appId) {
    callStaticVoid(kTag, kClass, "initPatcher", "(Ljava/lang/String;Ljava/lang/String;)V", cmsId, appId);
}

bool NuGamePatcher::isPatchFileExist(const char* url) {
    return callStatic<bool>(kTag, kClass, "isPatchFileExist", "(Ljava/lang/String;)Z", false, url);
}

std::string NuGamePatcher::getPatchFilePath(const char* url) {
    return callStatic<std::string>(kTag, kClass, "getPatchFilePath", kUrlToString, std::string(), url);
}

std::string NuGamePatcher::getListConfig() {
    return callStatic<std::string>(kTag, kClass, "getListConfig", "()Ljava/lang/String;", std::string());
}

void NuGamePatcher::showEvents() {
    callStaticVoid(kTag, kClass, "showEvents", "()V");
}

// The text is the return value, so the calling thread waits until the host method has finished.
std::string NuGamePatcher::getTextDataFromUrl(const char* url) {
    return callStatic<std::string>(kTag, kClass, "getTextDataFromUrl", kUrlToString, std::string(), url);
}

std::string NuGamePatcher::calcMD5(const char* path) {
    return callStatic<std::string>(kTag, kClass, "calcMD5", kUrlToString, std::string(), path);
}

void NuGamePatcher::setStartWithoutVersionInfo(bool value) {
    callStaticVoid(kTag, kClass, "setStartWithoutVersionInfo", "(Z)V", value);
}

float NuGamePatcher::downloadPercent(int done, int total) {
    // A total of 0 counts as complete, which also avoids dividing by zero.
    if (total == 0) return 100.0f;
    // The casts come before the division because integer division would turn 3 of 4 into 0 instead
    // of 75. The result is not clamped: 5 of 4 gives 125.
    return static_cast<float>(done) / static_cast<float>(total) * 100.0f;
}

extern "C" {

JNIEXPORT jstring JNICALL Java_org_beatling_host_NuGamePatcher_onCheckToBeUpdatedFile(JNIEnv* env, jclass,
                                                                                      jstring catalog) {
    jnicall::CallbackText text(env, catalog);
    NuGamePatcherHandler* handler = NuGamePatcher::sharedInstance()->getHandler();
    // The host waits for this answer, so a slow handler holds up the calling Java thread. The
    // catalog text lives only until this function returns.
    const char* answer = handler ? handler->onNuPatcherCheckToBeUpdatedFile(text.c_str()) : nullptr;
    // A missing handler and a null answer both become an empty string, since a std::string must
    // not be built from a null pointer.
    return JniUtils::newString(env, std::string(answer ? answer : ""));
}

JNIEXPORT void JNICALL Java_org_beatling_host_NuGamePatcher_onEventPopupClosed(JNIEnv*, jclass,
                                                                               jboolean value) {
    if (NuGamePatcherHandler* handler = NuGamePatcher::sharedInstance()->getHandler())
        handler->onNuPatcherEventPopupClosed(value == JNI_TRUE);
}

JNIEXPORT void JNICALL Java_org_beatling_host_NuGamePatcher_onPatchComplete(JNIEnv*, jclass) {
    if (NuGamePatcherHandler* handler = NuGamePatcher::sharedInstance()->getHandler())
        handler->onNuPatcherPatchComplete();
}

JNIEXPORT void JNICALL Java_org_beatling_host_NuGamePatcher_onNotiDownloadStatus(JNIEnv*, jclass, jint done,
                                                                                 jint total) {
    // The handler gets only the percentage, not the two counts; 1 of 4 arrives as 25.
    if (NuGamePatcherHandler* handler = NuGamePatcher::sharedInstance()->getHandler())
        handler->onNuPatcherDownloadStatus(NuGamePatcher::downloadPercent(done, total));
}

JNIEXPORT void JNICALL Java_org_beatling_host_NuGamePatcher_onFirstTimeAppInstall(JNIEnv*, jclass) {
    if (NuGamePatcherHandler* handler = NuGamePatcher::sharedInstance()->getHandler())
        handler->onNuPatcherFirstTimeAppInstall();
}

}  // extern "C"
