/*
 * Wraps the host's time, device and app queries, each as one static call to the same host class. A
 * getter passes its JNI signature and the value to answer when the call fails, and nothing is
 * cached, so each use asks the host again. The letters of a signature must agree in order and type
 * with the arguments that follow it.
 */
#include "bridge/NuGameUtils.h"

#include "bridge/JniCall.h"

namespace {
const char* const kTag = "NuGameUtils";
const char* const kClass = "org/beatling/host/NuGameUtils";
// Shared by the getters that take no argument and return a text.
const char* const kString = "()Ljava/lang/String;";
}  // namespace

using jnicall::callStatic;
using jnicall::callStaticVoid;

NuGameUtils* NuGameUtils::sharedInstance() {
    static NuGameUtils* instance = new NuGameUtils();
    return instance;
}

// A failed call answers 0, which is also the offset of UTC, so a caller cannot tell the two apart.
int NuGameUtils::getTimeZoneOffsetInSec() {
    return callStatic<int>(kTag, kClass, "getTimeZoneOffsetInSec", "()I", 0);
}

std::string NuGameUtils::getLocalTimeWithDelta(int delta) {
    return callStatic<std::string>(kTag, kClass, "getLocalTimeWithDelta", "(I)Ljava/lang/String;",
                                   std::string(), delta);
}

std::string NuGameUtils::getTimeWithDelta(std::string time, int delta) {
    return callStatic<std::string>(kTag, kClass, "getTimeWithDelta",
                                   "(Ljava/lang/String;I)Ljava/lang/String;", std::string(), time, delta);
}

std::string NuGameUtils::convertTimeFrom1970Time(double seconds) {
    return callStatic<std::string>(kTag, kClass, "convertTimeFrom1970Time", "(D)Ljava/lang/String;",
                                   std::string(), seconds);
}

// Equal times and a failed call can both give 0.
int NuGameUtils::getElapsedTimeInSec(std::string from, std::string to) {
    return callStatic<int>(kTag, kClass, "getElapsedTimeInSec", "(Ljava/lang/String;Ljava/lang/String;)I", 0,
                           from, to);
}

double NuGameUtils::timeFrom1970() {
    return callStatic<double>(kTag, kClass, "timeFrom1970", "()D", 0.0);
}

int NuGameUtils::getNetworkState() {
    return callStatic<int>(kTag, kClass, "getNetworkState", "()I", 0);
}

void NuGameUtils::terminateApp() {
    callStaticVoid(kTag, kClass, "terminateApp", "()V");
}

std::string NuGameUtils::getAppVersion() {
    return callStatic<std::string>(kTag, kClass, "getAppVersion", kString, std::string());
}

// The Z before the closing parenthesis is attachLog; the Z after it is the boolean result, which
// is false when the call fails.
bool NuGameUtils::sendCSEmail(const char* to, const char* subject, const char* body, bool attachLog) {
    return callStatic<bool>(kTag, kClass, "sendCSEmail",
                            "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Z)Z", false, to, subject,
                            body, attachLog);
}

std::string NuGameUtils::getDevice() {
    return callStatic<std::string>(kTag, kClass, "getDevice", kString, std::string());
}

std::string NuGameUtils::getOSVersion() {
    return callStatic<std::string>(kTag, kClass, "getOSVersion", kString, std::string());
}

std::string NuGameUtils::getUniqueDeviceId() {
    return callStatic<std::string>(kTag, kClass, "getUniqueDeviceId", kString, std::string());
}

void NuGameUtils::openWebPage(const char* url) {
    callStaticVoid(kTag, kClass, "openWebPage", "(Ljava/lang/String;)V", url);
}

bool NuGameUtils::getIsTVMode() {
    return callStatic<bool>(kTag, kClass, "getIsTVMode", "()Z", false);
}

std::string NuGameUtils::getCountryCode() {
    return callStatic<std::string>(kTag, kClass, "getCountryCode", kString, std::string());
}
