#pragma once
// Starts the Java host inside this process: the launcher and the bridge tests use it. A process
// has at most one VM; it is never destroyed (the host's threads are daemons, the process simply
// ends). The VM runs with -Xrs (the game keeps its own signal handlers) and a capped heap.

#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

struct HostJvmOptions {
    std::vector<std::string> classPath;             // jars and directories; the host jar first
    std::map<std::string, std::string> properties;  // passed as -Dname=value
    std::string maxHeap = "256m";                   // -Xmx
    bool checkJni = false;                          // -Xcheck:jni (tests)
    std::vector<std::string> extraOptions;          // passed as they stand
    // Receives the VM's own messages (JNI check warnings among them) instead of standard error.
    jint (*vfprintfHook)(FILE* stream, const char* format, va_list args) = nullptr;
};

class HostJvm {
  public:
    // Creates the VM on the first call and registers it with the bridge. Later calls answer the
    // same VM and ignore their options. On failure answers null and says why in `error`.
    static JavaVM* start(const HostJvmOptions& options, std::string* error = nullptr);

    // The VM started here, or null.
    static JavaVM* vm();

    // The calling thread's environment (attaching it when needed), or null without a VM.
    static JNIEnv* env();

    // Loads a native library through the host (org.beatling.host.GameLibrary.load, which calls
    // System.load), so that its JNI_OnLoad runs and the host's native methods resolve in it as
    // they do on a phone. Answers false with the reason in `error`.
    static bool loadLibrary(const std::string& path, std::string* error = nullptr);

    // Runs every callback the host has queued for the game (org.beatling.host.HostQueue.drain),
    // on the calling thread, which must be the render thread. Answers how many ran, or -1 when
    // the host cannot be reached.
    static int drainHostQueue();

    // Whether the game asked the app to end (NuGameUtils.terminateApp); the launcher checks it
    // after every frame.
    static bool exitRequested();

    // The host jar built with this tree.
    static std::string hostJarPath();
};
