/*
 * Forwards typed reads and writes of saved progress to static methods of one host class. The
 * member functions are thin wrappers over the NuGP functions, which hold the JNI signatures and go
 * through the get and set templates. Both templates tell noteReached whether the host answered, so
 * the first call that fails logs one error through a shared flag and later failures stay quiet
 * until resetUnreachableReport clears it.
 */
#include "NuGameProperty.h"

#include "JniCall.h"
#include "engine/base/Log.h"

namespace {
const char* const kTag = "NuGameProperty";
const char* const kClass = "org/beatling/host/NuGameProperty";

// The game treats the fail values as data (a balance of -1, a tutorial that never counts as
// done), so an unreachable store is worth one line at error priority, not only the debug lines.
bool reported = false;

// A successful call leaves the flag as it is, so a store that fails, recovers and fails again is
// still reported only once.
void noteReached(bool reached) {
    if (reached || reported) return;
    reported = true;
    engine::log::error(kTag, "The property store cannot be reached: progress is neither read nor saved");
}

template <typename R, typename... Args>
R get(const char* method, const char* signature, R fail, const Args&... args) {
    bool reached = false;
    R value = jnicall::callStaticReached<R>(reached, kTag, kClass, method, signature, fail, args...);
    noteReached(reached);
    return value;
}

template <typename... Args>
void set(const char* method, const char* signature, const Args&... args) {
    noteReached(jnicall::callStaticVoid(kTag, kClass, method, signature, args...));
}
}  // namespace

void NuGameProperty::resetUnreachableReport() {
    reported = false;
}

// Made on first use and never deleted, so the pointer stays valid until the process ends.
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
bool NuGameProperty::isSaving() {
    return get<bool>("isSaving", "()Z", false);
}

void NuGPSetBool(const char* key, bool value) {
    set("setBool", "(Ljava/lang/String;Z)V", key, value);
}
void NuGPSetString(const char* key, const char* value) {
    set("setString", "(Ljava/lang/String;Ljava/lang/String;)V", key, value);
}
void NuGPSetInt(const char* key, int value) {
    set("setInt", "(Ljava/lang/String;I)V", key, value);
}
void NuGPSetDouble(const char* key, double value) {
    set("setDouble", "(Ljava/lang/String;D)V", key, value);
}
// The false after the signature is the answer to a failed call, while defaultValue travels to the
// host as an argument. With the store unreachable, a read whose default is true therefore gives
// false.
bool NuGPGetBool(const char* key, bool defaultValue) {
    return get<bool>("getBool", "(Ljava/lang/String;Z)Z", false, key, defaultValue);
}
std::string NuGPGetString(const char* key, const char* defaultValue) {
    return get<std::string>("getString", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
                            std::string(), key, defaultValue);
}
// A read with default 5 gives 5 for a key never written, but -1 when the host cannot be reached.
int NuGPGetInt(const char* key, int defaultValue) {
    return get<int>("getInt", "(Ljava/lang/String;I)I", -1, key, defaultValue);
}
double NuGPGetDouble(const char* key, double defaultValue) {
    return get<double>("getDouble", "(Ljava/lang/String;D)D", -1.0, key, defaultValue);
}
