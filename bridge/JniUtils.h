#pragma once
// The bridge's access to the host's Java virtual machine. `JNI_OnLoad` hands the VM over when the
// host loads the game library; every bridge call then fetches the calling thread's environment
// (attaching the thread when needed), looks the host class and static method up afresh and
// converts texts between UTF-8 and the host's strings. Nothing is cached between calls, so a host
// class that is reloaded or missing only ever costs the one call that needs it.

#include <jni.h>

#include <string>

// One call into the host: the environment of the calling thread, a local reference to the host
// class (the caller deletes it) and the static method.
struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

class JniUtils {
  public:
    // The VM that bridge calls use; null until the library is loaded by a host.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    // The calling thread's environment for JNI 1.4, attaching the thread (as a daemon, detached
    // again when the thread ends) when it was never attached. Failures are logged at debug
    // priority under `tag` and answer null.
    static JNIEnv* getEnv(const char* tag);

    // Fills `info` for a static method of `className` ("org/beatling/host/NuGameProperty").
    // A missing class or method is logged under `tag` and answers false; any pending Java
    // exception is cleared so that the game goes on.
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* tag, const char* className,
                                    const char* methodName, const char* signature);

    // Host string to UTF-8 (null gives the empty text) and UTF-8 to a new local host string
    // (a null text gives a null reference). Characters outside the basic plane survive both ways.
    static std::string jstringToString(JNIEnv* env, jstring text);
    static jstring newString(JNIEnv* env, const char* text);
    static jstring newString(JNIEnv* env, const std::string& text);

    // The host trace: when a file is set (or the environment variable BEATLING_HOST_TRACE names
    // one when the first call is made), every call into the host appends one line
    // "Class.method(arg, arg)" to it. Empty closes the trace.
    static void setTraceFile(const std::string& path);
    static bool isTracing();
    static void trace(const std::string& line);

    // Clears a pending Java exception, logging it under `tag`; answers whether there was one.
    static bool clearException(JNIEnv* env, const char* tag, const char* methodName);
};
