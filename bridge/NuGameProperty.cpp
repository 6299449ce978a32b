#include "NuGameProperty.h"

#include "JniCall.h"

namespace {
const char* const kTag = "NuGameProperty";
const char* const kClass = "org/beatling/host/NuGameProperty";
}  // namespace

NuGameProperty* NuGameProperty::sharedInstance() {
    static NuGameProperty* instance = new NuGameProperty();
    return instance;
}

void NuGameProperty::setBool(const char* key, bool value) {
    NuGPSetBool(key, value);
}
void NuGameProperty::setString(const char* key, std::string value) {
    NuGPSetString(key, value.c_str());
}
void NuGameProperty::setInt(const char* key, int value) {
    NuGPSetInt(key, value);
}
void NuGameProperty::setDouble(const char* key, double value) {
    NuGPSetDouble(key, value);
}
bool NuGameProperty::getBool(const char* key, bool defaultValue) {
    return NuGPGetBool(key, defaultValue);
}
std::string NuGameProperty::getString(const char* key, std::string defaultValue) {
    return NuGPGetString(key, defaultValue.c_str());
}
int NuGameProperty::getInt(const char* key, int defaultValue) {
    return NuGPGetInt(key, defaultValue);
}
double NuGameProperty::getDouble(const char* key, double defaultValue) {
    return NuGPGetDouble(key, defaultValue);
}

void NuGPSetBool(const char* key, bool value) {
    jnicall::callStaticVoid(kTag, kClass, "setBool", "(Ljava/lang/String;Z)V", key, value);
}
void NuGPSetString(const char* key, const char* value) {
    jnicall::callStaticVoid(kTag, kClass, "setString", "(Ljava/lang/String;Ljava/lang/String;)V", key, value);
}
void NuGPSetInt(const char* key, int value) {
    jnicall::callStaticVoid(kTag, kClass, "setInt", "(Ljava/lang/String;I)V", key, value);
}
void NuGPSetDouble(const char* key, double value) {
    jnicall::callStaticVoid(kTag, kClass, "setDouble", "(Ljava/lang/String;D)V", key, value);
}
bool NuGPGetBool(const char* key, bool defaultValue) {
    return jnicall::callStatic<bool>(kTag, kClass, "getBool", "(Ljava/lang/String;Z)Z", false, key,
                                     defaultValue);
}
std::string NuGPGetString(const char* key, const char* defaultValue) {
    return jnicall::callStatic<std::string>(kTag, kClass, "getString",
                                            "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
                                            std::string(), key, defaultValue);
}
int NuGPGetInt(const char* key, int defaultValue) {
    return jnicall::callStatic<int>(kTag, kClass, "getInt", "(Ljava/lang/String;I)I", -1, key, defaultValue);
}
double NuGPGetDouble(const char* key, double defaultValue) {
    return jnicall::callStatic<double>(kTag, kClass, "getDouble", "(Ljava/lang/String;D)D", -1.0, key,
                                       defaultValue);
}
