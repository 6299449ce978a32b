/*
 * Creates the process's Java VM, or adopts one that already exists, and reaches the host's classes
 * through it. start must succeed first: it fills g_vm and hands the VM to JniUtils, through which
 * env and the later calls get their environment. The host queue and exit queries go through
 * jnicall, which turns a failed call into a fallback value.
 */
#include "bridge/HostJvm.h"

#include <mutex>

#include "bridge/BeatlingHostJar.h"
#include "bridge/JniCall.h"
#include "bridge/JniUtils.h"
#include "engine/base/Log.h"

namespace {

const char* const kTag = "HostJvm";

// Guards g_vm and is held through the whole creation, so two threads calling start cannot both try
// to create a VM.
std::mutex g_startMutex;
JavaVM* g_vm = nullptr;

}  // namespace

JavaVM* HostJvm::start(const HostJvmOptions& options, std::string* error) {
    std::lock_guard<std::mutex> lock(g_startMutex);
    if (g_vm) return g_vm;

    // A VM created earlier by someone else in this process (a single VM is all JNI allows).
    JavaVM* existing = nullptr;
    jsize count = 0;
    if (JNI_GetCreatedJavaVMs(&existing, 1, &count) == JNI_OK && count > 0) {
        // An adopted VM keeps the settings it was created with; `options` has no effect on it.
        g_vm = existing;
        JniUtils::setJavaVM(g_vm);
        return g_vm;
    }

    // Owns the option strings. The VM options below point into them, so the list must be complete
    // before those pointers are taken and must outlive JNI_CreateJavaVM.
    std::vector<std::string> texts;
    std::string classPath;
    for (const std::string& entry : options.classPath) {
        // Entries "a.jar" and "b" give "-Djava.class.path=a.jar:b".
        if (!classPath.empty()) classPath += ':';
        classPath += entry;
    }
    if (!classPath.empty()) texts.push_back("-Djava.class.path=" + classPath);
    texts.push_back("-Xrs");
    if (!options.maxHeap.empty()) texts.push_back("-Xmx" + options.maxHeap);
    if (options.checkJni) texts.push_back("-Xcheck:jni");
    for (const auto& [name, value] : options.properties)
        texts.push_back("-D" + name + "=" + value);
    for (const std::string& extra : options.extraOptions)
        texts.push_back(extra);

    std::vector<JavaVMOption> vmOptions(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        vmOptions[i].optionString = const_cast<char*>(texts[i].c_str());
        vmOptions[i].extraInfo = nullptr;
    }
    // JNI takes this hook as an option named "vfprintf" with the function in extraInfo; the array
    // is writable because optionString is a plain char pointer.
    static char vfprintfName[] = "vfprintf";
    if (options.vfprintfHook) {
        JavaVMOption hook;
        hook.optionString = vfprintfName;
        hook.extraInfo = reinterpret_cast<void*>(options.vfprintfHook);
        vmOptions.push_back(hook);
    }
    JavaVMInitArgs args;
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(vmOptions.size());
    args.options = vmOptions.data();
    // An option the VM does not know makes the creation fail instead of being skipped, so start
    // then returns null.
    args.ignoreUnrecognized = JNI_FALSE;

    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jint status = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
    if (status != JNI_OK || !vm) {
        if (error) *error = "JNI_CreateJavaVM failed with status " + std::to_string(status);
        engine::log::error(kTag, "Could not start the Java host (status %d)", static_cast<int>(status));
        return nullptr;
    }
    g_vm = vm;
    JniUtils::setJavaVM(vm);
    return vm;
}

JavaVM* HostJvm::vm() {
    std::lock_guard<std::mutex> lock(g_startMutex);
    return g_vm;
}

JNIEnv* HostJvm::env() {
    if (!vm()) return nullptr;
    return JniUtils::getEnv(kTag);
}

bool HostJvm::loadLibrary(const std::string& path, std::string* error) {
    JNIEnv* e = env();
    if (!e) {
        if (error) *error = "no Java host is running";
        return false;
    }
    JniMethodInfo info;
    // Loaded on behalf of a host class, so that the host classes' native methods resolve in it.
    if (!JniUtils::getStaticMethodInfo(info, kTag, "org/beatling/host/GameLibrary", "load",
                                       "(Ljava/lang/String;)V")) {
        if (error) *error = "the host jar is not on the class path (org.beatling.host.GameLibrary)";
        return false;
    }
    jstring jpath = JniUtils::newString(e, path);
    e->CallStaticVoidMethod(info.classID, info.methodID, jpath);
    bool ok = true;
    // A Java exception does not unwind C++ code: it stays pending until cleared, so a failed load
    // has to be looked for here.
    if (e->ExceptionCheck()) {
        ok = false;
        JniUtils::clearException(e, kTag, "System.load");
        if (error) *error = "System.load failed for " + path;
    }
    e->DeleteLocalRef(jpath);
    return ok;
}

int HostJvm::drainHostQueue() {
    // -1 sets an unreachable or throwing host apart from an empty queue, which is 0.
    return jnicall::callStatic<int>(kTag, "org/beatling/host/HostQueue", "drain", "()I", -1);
}

bool HostJvm::exitRequested() {
    // An unreachable host reads as no exit request.
    return jnicall::callStatic<bool>(kTag, "org/beatling/host/HostLifecycle", "isExitRequested", "()Z",
                                     false);
}

std::string HostJvm::hostJarPath() {
    return BEATLING_HOST_JAR;
}
