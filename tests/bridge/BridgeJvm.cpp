#include "BridgeJvm.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include "HostJvm.h"
#include "engine/base/Log.h"
#include "support/JvmSanitizerOptions.h"

namespace bridgetest {
namespace {

std::mutex g_mutex;
std::string g_messages;
std::string g_dataDir;
std::vector<std::string> g_lines;

jint captureVmMessage(FILE* stream, const char* format, va_list args) {
    char buffer[4096];
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_messages += buffer;
    }
    std::fputs(buffer, stream ? stream : stderr);
    return n;
}

}  // namespace

JNIEnv* startJvm(const std::vector<std::string>& classPath) {
    if (!HostJvm::vm()) {
        char pattern[] = "/tmp/beatling-bridge-XXXXXX";
        const char* tmp = mkdtemp(pattern);
        EXPECT_NE(tmp, nullptr) << "cannot make a temporary data folder";
        g_dataDir = tmp ? tmp : "";
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(g_dataDir, ignored);
        });
        HostJvmOptions options;
        options.classPath = classPath.empty() ? std::vector<std::string>{HostJvm::hostJarPath()} : classPath;
        options.checkJni = true;
        options.maxHeap = "128m";
        options.properties["beatling.dataDir"] = g_dataDir;
        options.properties["beatling.timeoutSeconds"] = "2";
        options.vfprintfHook = &captureVmMessage;
        std::string error;
        EXPECT_NE(HostJvm::start(options, &error), nullptr) << error;
        EXPECT_TRUE(HostJvm::loadLibrary(BRIDGE_TEST_LIBRARY, &error)) << error;
    }
    JNIEnv* env = HostJvm::env();
    EXPECT_NE(env, nullptr);
    return env;
}

const std::string& dataDir() {
    return g_dataDir;
}

std::string vmMessages() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_messages;
}

void setHostProperty(const std::string& name, const std::string& value) {
    JNIEnv* env = HostJvm::env();
    jclass system = env->FindClass("java/lang/System");
    jmethodID set = env->GetStaticMethodID(system, "setProperty",
                                           "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
    jstring jname = env->NewStringUTF(name.c_str());
    jstring jvalue = env->NewStringUTF(value.c_str());
    jobject old = env->CallStaticObjectMethod(system, set, jname, jvalue);
    EXPECT_FALSE(env->ExceptionCheck());
    if (old) env->DeleteLocalRef(old);
    env->DeleteLocalRef(jname);
    env->DeleteLocalRef(jvalue);
    env->DeleteLocalRef(system);
}

void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

int drain() {
    return HostJvm::drainHostQueue();
}

LogCapture::LogCapture() {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_lines.clear();
    }
    sink_ = engine::log::addSink([](engine::LogPriority, const std::string& tag, const std::string& text) {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_lines.push_back(tag + ": " + text);
    });
}

LogCapture::~LogCapture() {
    engine::log::removeSink(sink_);
}

bool LogCapture::contains(const std::string& tag, const std::string& text) const {
    std::lock_guard<std::mutex> lock(g_mutex);
    for (const std::string& line : g_lines)
        if (line == tag + ": " + text) return true;
    return false;
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_lines;
}

}  // namespace bridgetest
