#pragma once
// Sets a system property of the Java host running in this process (the host reads its
// configuration, such as "beatling.dataDir", on every use). Header-only: only programs that
// start the host include it.

#include <jni.h>

#include <string>

#include "bridge/HostJvm.h"

namespace testing_support {

// False when the host is not running or the property could not be set.
inline bool setHostProperty(const std::string& name, const std::string& value) {
    JNIEnv* env = HostJvm::env();
    if (!env) return false;
    jclass system = env->FindClass("java/lang/System");
    if (!system) return false;
    jmethodID set = env->GetStaticMethodID(system, "setProperty",
                                           "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
    jstring jname = env->NewStringUTF(name.c_str());
    jstring jvalue = env->NewStringUTF(value.c_str());
    jobject old = env->CallStaticObjectMethod(system, set, jname, jvalue);
    const bool failed = env->ExceptionCheck();
    if (failed) env->ExceptionClear();
    if (old) env->DeleteLocalRef(old);
    env->DeleteLocalRef(jname);
    env->DeleteLocalRef(jvalue);
    env->DeleteLocalRef(system);
    return !failed;
}

}  // namespace testing_support
