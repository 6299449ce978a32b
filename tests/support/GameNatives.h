#pragma once
// For test programs that link the game into themselves rather than have the host load it as a
// library: the host cannot find the game's callbacks by name there, so the test binds the ones it
// needs by hand once the host is up.
//
// Header-only so the support library does not take on the JNI dependency.

#include <jni.h>

#include <initializer_list>
#include <vector>

namespace testing_support {

// One callback: the Java method's name and signature and the game's function behind it.
inline JNINativeMethod gameNative(const char* name, const char* signature, void* function) {
    return JNINativeMethod{const_cast<char*>(name), const_cast<char*>(signature), function};
}

// Binds `methods` to the host class `className` ("org/beatling/host/…"); false when the class
// is not there or the VM refuses one of them.
inline bool bindGameNatives(JNIEnv* env, const char* className,
                            std::initializer_list<JNINativeMethod> methods) {
    jclass cls = env->FindClass(className);
    if (!cls) return false;
    std::vector<JNINativeMethod> table(methods);
    const bool bound = env->RegisterNatives(cls, table.data(), static_cast<jint>(table.size())) == 0;
    env->DeleteLocalRef(cls);
    return bound;
}

}  // namespace testing_support
