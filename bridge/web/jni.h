#pragma once
// The bridge's transport in the browser. The bridge classes are written against JNI: static calls
// into host classes named "org/beatling/host/NuGameProperty", and native callbacks the host calls
// back by their JNI names. In the browser the host is the page's JavaScript (web/host/), with the
// same class names, method names and callbacks; this header gives the bridge the JNI types and
// environment calls it uses, carried to that host instead of a Java VM:
//
// - a class is its host class name, a method its name and JNI signature; the environment asks the
//   page whether the host has it (BeatlingHost.hasMethod), and answers null when it has not;
// - a call hands the page the arguments as the signature types them (texts, booleans, numbers)
//   and gets back the result; a host method that throws leaves an exception pending, as in JNI;
// - texts are UTF-8 inside the game and JavaScript strings in the page;
// - the page calls a native callback by its exported JNI name (Module._Java_..._onPatchComplete)
//   with its arguments made by the same rules (web/host/bridge.js).
//
// Only what the bridge uses is here; every object is a local reference the caller deletes.

#include <cstdint>
#include <string>
#include <vector>

using jint = std::int32_t;
using jlong = std::int64_t;
using jboolean = std::uint8_t;
using jbyte = std::int8_t;
using jchar = std::uint16_t;
using jshort = std::int16_t;
using jfloat = float;
using jdouble = double;
using jsize = jint;

#define JNI_FALSE 0
#define JNI_TRUE 1
#define JNI_OK 0
#define JNI_ERR (-1)
#define JNI_EDETACHED (-2)
#define JNI_EVERSION (-3)
#define JNI_VERSION_1_4 0x00010004
// Callbacks stay in the module and are exported under their JNI names.
#define JNIEXPORT __attribute__((used, visibility("default")))
#define JNICALL

// What a reference points at in the page's transport.
struct WebHostObject {
    virtual ~WebHostObject() = default;
};
struct WebHostString : WebHostObject {
    std::string utf8;
};
struct WebHostClass : WebHostObject {
    std::string name;
};
struct WebHostBytes : WebHostObject {
    std::vector<jbyte> bytes;
};
struct WebHostThrowable : WebHostObject {
    std::string what;
};

using jobject = WebHostObject*;
using jstring = WebHostString*;
using jclass = WebHostClass*;
using jbyteArray = WebHostBytes*;
using jthrowable = WebHostThrowable*;
struct WebHostMethod;
using jmethodID = const WebHostMethod*;

union jvalue {
    jboolean z;
    jbyte b;
    jchar c;
    jshort s;
    jint i;
    jlong j;
    jfloat f;
    jdouble d;
    jobject l;
};

// The environment of the page's one thread.
struct JNIEnv {
    // The class of that host name, or null when the host has no such class. The reference is
    // the transport's own (it lives as long as the module): DeleteLocalRef leaves it.
    jclass FindClass(const char* name);
    // A static method of a host class, or null when the host has no method of that name.
    jmethodID GetStaticMethodID(jclass cls, const char* name, const char* signature);

    void CallStaticVoidMethodA(jclass cls, jmethodID method, const jvalue* args);
    jboolean CallStaticBooleanMethodA(jclass cls, jmethodID method, const jvalue* args);
    jint CallStaticIntMethodA(jclass cls, jmethodID method, const jvalue* args);
    jlong CallStaticLongMethodA(jclass cls, jmethodID method, const jvalue* args);
    jdouble CallStaticDoubleMethodA(jclass cls, jmethodID method, const jvalue* args);
    jobject CallStaticObjectMethodA(jclass cls, jmethodID method, const jvalue* args);

    bool ExceptionCheck() const { return pending != nullptr; }
    jthrowable ExceptionOccurred() const { return pending; }
    void ExceptionClear();
    void DeleteLocalRef(jobject ref);

    jsize GetArrayLength(jbyteArray array) const {
        return array ? static_cast<jsize>(array->bytes.size()) : 0;
    }
    jbyte* GetByteArrayElements(jbyteArray array, jboolean*) { return array ? array->bytes.data() : nullptr; }
    void ReleaseByteArrayElements(jbyteArray, jbyte*, jint) {}

    jthrowable pending = nullptr;
};

// The page's host, as the bridge's VM: one environment, on the one thread.
struct JavaVM {
    jint GetEnv(void** env, jint version);
    jint AttachCurrentThreadAsDaemon(void** env, void* args) { return GetEnv(env, JNI_VERSION_1_4); }
    jint DetachCurrentThread() { return JNI_OK; }
};
