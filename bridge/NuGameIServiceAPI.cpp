/*
 * Sends player, metadata, counter and event requests to static methods of a host Java class and
 * brings the answers back. A few queries return their value from the call itself; the other
 * methods return nothing, and where an answer exists it comes in through a native function at the
 * end, which passes it to the handler set on the shared instance. Metadata keys go through
 * requestKey first, so the host sees them with the app id in front. Method names and descriptors
 * must match the Java class exactly, since JNI binds them by text.
 */
#include "bridge/NuGameIServiceAPI.h"

#include "bridge/JniCall.h"

namespace {
const char* const kTag = "NuGameIServiceAPI";
const char* const kClass = "org/beatling/host/NuGameIServiceAPI";
// In these JNI descriptors the digit is the number of String parameters and V means no return
// value. A descriptor has to change together with the Java method's parameter list.
const char* const kS1 = "(Ljava/lang/String;)V";
const char* const kS2 = "(Ljava/lang/String;Ljava/lang/String;)V";
const char* const kS4 = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
const char* const kS5 =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
}  // namespace

using jnicall::callStatic;
using jnicall::callStaticVoid;

// Built on the first call, which may come from a host report as well as from the game. It is not
// deleted here, so it stays usable while other statics are being destroyed.
NuGameIServiceAPI* NuGameIServiceAPI::sharedInstance() {
    static NuGameIServiceAPI* instance = new NuGameIServiceAPI();
    return instance;
}

// A null or empty key gives the bare app id, without a slash. With app id "demo", the key "score"
// becomes "demo/score". The null test has to come first because the second test reads the key's
// first character.
std::string NuGameIServiceAPI::requestKey(const char* key) const {
    if (!key || !*key) return appId_;
    return appId_ + "/" + key;
}

bool NuGameIServiceAPI::isLoggedIn() {
    return callStatic<bool>(kTag, kClass, "isLoggedIn", "()Z", false);
}
void NuGameIServiceAPI::playerLogout() {
    callStaticVoid(kTag, kClass, "playerLogout", "()V");
}

std::string NuGameIServiceAPI::getPlayerName() {
    return callStatic<std::string>(kTag, kClass, "getPlayerName", "()Ljava/lang/String;", std::string());
}

void NuGameIServiceAPI::playerRegisterToRealm(const char* a) {
    callStaticVoid(kTag, kClass, "playerRegisterToRealm", kS1, a);
}

void NuGameIServiceAPI::playerRegisterToKakao(const char* a, const char* b, const char* c, const char* d,
                                              const char* e) {
    callStaticVoid(kTag, kClass, "playerRegisterToKakao", kS5, a, b, c, d, e);
}

void NuGameIServiceAPI::playerRegisterToFacebook(const char* a, const char* b, const char* c, const char* d) {
    callStaticVoid(kTag, kClass, "playerRegisterToFacebook", kS4, a, b, c, d);
}

// Returns the value from the call itself, unlike playerGetMetaByKey, whose value comes in through
// onPlayerGetMetaByKey.
std::string NuGameIServiceAPI::playerGetLocalMetaByKey(const char* key) {
    return callStatic<std::string>(kTag, kClass, "playerGetLocalMetaByKey",
                                   "(Ljava/lang/String;)Ljava/lang/String;", std::string(), requestKey(key));
}

void NuGameIServiceAPI::clearLocalMeta() {
    callStaticVoid(kTag, kClass, "clearLocalMeta", "()V");
}

// The report carries a success flag and the value but not the key, so the caller has to remember
// which key it asked for.
void NuGameIServiceAPI::playerGetMetaByKey(const char* key) {
    callStaticVoid(kTag, kClass, "playerGetMetaByKey", kS1, requestKey(key));
}

void NuGameIServiceAPI::playerSetMetaByKey(const char* key, const char* meta) {
    callStaticVoid(kTag, kClass, "playerSetMetaByKey", kS2, requestKey(key), meta);
}

void NuGameIServiceAPI::playerSetMetaExtensionByKey(const char* key, const char* a, const char* b,
                                                    const char* key2, const char* c) {
    std::string first = requestKey(key);
    // Only a null second key falls back to the first; an empty one still becomes the bare app id.
    // With app id "demo" and first key "a", null sends "demo/a" twice, while "" sends "demo/a" and
    // "demo".
    std::string second = key2 ? requestKey(key2) : first;
    callStaticVoid(kTag, kClass, "playerSetMetaExtensionByKey", kS5, first, a, b, second, c);
}

void NuGameIServiceAPI::playerClearMetaByKey(const char* key, const char* text) {
    callStaticVoid(kTag, kClass, "playerClearMetaByKey", kS2, requestKey(key), text);
}

// Only the third text is a metadata key and gets the app id in front; the other three go out as
// given.
void NuGameIServiceAPI::playerGetMetaByKakaoId(const char* a, const char* b, const char* key, const char* d) {
    callStaticVoid(kTag, kClass, "playerGetMetaByKakaoId", kS4, a, b, requestKey(key), d);
}

void NuGameIServiceAPI::playerGetMetaByFacebookId(const char* a, const char* b, const char* key,
                                                  const char* d) {
    callStaticVoid(kTag, kClass, "playerGetMetaByFacebookId", kS4, a, b, requestKey(key), d);
}

// The name is sent without the app id, unlike the metadata keys. onCounter brings it back together
// with an int value.
void NuGameIServiceAPI::counter(const char* name, bool flag) {
    callStaticVoid(kTag, kClass, "counter", "(Ljava/lang/String;Z)V", name, flag);
}

void NuGameIServiceAPI::eventList(bool flag) {
    callStaticVoid(kTag, kClass, "eventList", "(Z)V", flag);
}
void NuGameIServiceAPI::eventApply(int eventId) {
    callStaticVoid(kTag, kClass, "eventApply", "(I)V", eventId);
}

namespace {
// Looked up anew for each report, so a changed handler takes effect at the next one. The handler
// runs on whichever thread the host makes the report from.
NuGameIServiceAPIHandler* handler() {
    return NuGameIServiceAPI::sharedInstance()->getHandler();
}
std::string text(JNIEnv* env, jstring s) {
    return JniUtils::jstringToString(env, s);
}
// jboolean is an 8-bit integer, so this compares with JNI_TRUE (1); another non-zero value such as
// 2 counts as false.
bool yes(jboolean b) {
    return b == JNI_TRUE;
}
}  // namespace

// Builds the name the Java VM looks for: package, class and method joined by underscores. If the
// Java class moves, this prefix and kClass must change together.
#define ISERVICE_NATIVE(name) JNIEXPORT void JNICALL Java_org_beatling_host_NuGameIServiceAPI_##name

extern "C" {

ISERVICE_NATIVE(onPlayerRegisterToRealm)(JNIEnv*, jclass, jboolean ok, jboolean flag) {
    if (auto* h = handler()) h->onPlayerRegisterToRealm(yes(ok), yes(flag));
}
// Without a handler the report is dropped, not kept for a later one, and the text is not
// converted.
ISERVICE_NATIVE(onPlayerGetMetaByKey)(JNIEnv* env, jclass, jboolean ok, jstring value) {
    if (auto* h = handler()) h->onPlayerGetMetaByKey(yes(ok), text(env, value));
}
ISERVICE_NATIVE(onPlayerSetMetaByKey)(JNIEnv*, jclass, jboolean ok) {
    if (auto* h = handler()) h->onPlayerSetMetaByKey(yes(ok));
}
ISERVICE_NATIVE(onPlayerSetMetaExtensionByKey)(JNIEnv* env, jclass, jboolean ok, jstring a, jstring b) {
    if (auto* h = handler()) h->onPlayerSetMetaExtensionByKey(yes(ok), text(env, a), text(env, b));
}
ISERVICE_NATIVE(onPlayerClearMetaByKey)(JNIEnv* env, jclass, jboolean ok, jstring a) {
    if (auto* h = handler()) h->onPlayerClearMetaByKey(yes(ok), text(env, a));
}
ISERVICE_NATIVE(onCounter)(JNIEnv* env, jclass, jboolean ok, jstring name, jint value) {
    if (auto* h = handler()) h->onCounter(yes(ok), text(env, name), value);
}
ISERVICE_NATIVE(onEventList)(JNIEnv* env, jclass, jboolean ok, jstring list) {
    if (auto* h = handler()) h->onEventList(yes(ok), text(env, list));
}
ISERVICE_NATIVE(onEventApply)(JNIEnv*, jclass, jboolean ok, jint a, jint b) {
    if (auto* h = handler()) h->onEventApply(yes(ok), a, b);
}
ISERVICE_NATIVE(onPlayerRegisterToKakao)(JNIEnv*, jclass, jboolean ok, jboolean flag) {
    if (auto* h = handler()) h->onPlayerRegisterToKakao(yes(ok), yes(flag));
}
ISERVICE_NATIVE(onPlayerGetMetaByKakaoId)(JNIEnv* env, jclass, jboolean ok, jstring a, jstring b) {
    if (auto* h = handler()) h->onPlayerGetMetaByKakaoId(yes(ok), text(env, a), text(env, b));
}
ISERVICE_NATIVE(onPlayerRegisterToFacebook)(JNIEnv*, jclass, jboolean ok, jboolean flag) {
    if (auto* h = handler()) h->onPlayerRegisterToFacebook(yes(ok), yes(flag));
}
ISERVICE_NATIVE(onPlayerGetMetaByFacebookId)(JNIEnv* env, jclass, jboolean ok, jstring a, jstring b) {
    if (auto* h = handler()) h->onPlayerGetMetaByFacebookId(yes(ok), text(env, a), text(env, b));
}

}  // extern "C"
