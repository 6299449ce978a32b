#pragma once
// The bridge's access to the host's Java virtual machine. `JNI_OnLoad` hands the VM over when the
// host loads the game library; every bridge call then fetches the calling thread's environment
// (attaching the thread when needed), finds the host class and static method and converts texts
// between UTF-8 and the host's strings. A class and method are looked up once, on the first call
// that needs them, and kept (the class as a global reference) until the host is loaded again
// (`JNI_OnLoad`, `setJavaVM`) or `forgetLookups` is called; a class or method that is missing is
// not kept, so it is looked for again on the next call. In the browser the same calls reach the
// page's host (bridge/web/).

#include <jni.h>

#include <string>

// One call into the host: the environment of the calling thread, the host class (a global
// reference the lookup cache owns: the caller never deletes it) and the static method.
struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

class JniUtils {
  public:
    // The VM that bridge calls use; null until the library is loaded by a host. Setting it (also
    // to the same VM, as a host that loads the library again does) forgets every lookup.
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

    // Forgets every kept class and method, so the next calls look them up again (a host whose
    // classes were reloaded).
    static void forgetLookups();
    // How many class-and-method lookups were made since the start (tests and benchmarks).
    static long lookupCount() { return lookupCount_; }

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

  private:
    static long lookupCount_;
};
