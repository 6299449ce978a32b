/*
 * Starts the host VM for bridge tests and captures what it and the bridge print. startJvm comes
 * first: it sets the data folder that dataDir returns and installs the hook that fills vmMessages.
 * StderrCapture works on file descriptor 2, while LogCapture listens through a log sink. The VM,
 * the messages and the log lines are shared by the whole process, so they outlast a single test.
 */
#include "BridgeJvm.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include "bridge/HostJvm.h"
#include "engine/base/Log.h"
#include "support/HostProperty.h"
#include "support/JvmSanitizerOptions.h"
#include "support/TempDataDir.h"

namespace bridgetest {
namespace {

// Guards g_messages and g_lines, which may be written from threads other than the test's. The
// folder names are not covered.
std::mutex g_mutex;
std::string g_messages;
std::string g_rootDir;
std::string g_dataDir;
std::vector<std::string> g_lines;

jint captureVmMessage(FILE* stream, const char* format, va_list args) {
    char buffer[4096];
    va_list copy;
    // Formatting uses up a va_list, so it works on a copy and leaves the caller's own untouched.
    va_copy(copy, args);
    int n = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_messages += buffer;
    }
    // Text beyond 4095 characters is cut both here and in g_messages, while the returned n is the
    // full length.
    std::fputs(buffer, stream ? stream : stderr);
    return n;
}

}  // namespace

// The class path and options count only on the call that starts the VM; later calls get the
// running one and change its system properties instead.
JNIEnv* startJvm(const std::vector<std::string>& classPath) {
    static int tests = 0;
    if (!HostJvm::vm()) {
        g_rootDir = testing_support::TempDataDir::forProgram("bridge").path();
        EXPECT_FALSE(g_rootDir.empty()) << "cannot make a temporary data folder";
        g_dataDir = g_rootDir + "/" + std::to_string(++tests);
        std::filesystem::create_directories(g_dataDir);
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
    if (env && ++tests > 1) {
        // Every later test starts as the first did: a data folder of its own and no content
        // source, so nothing an earlier test stored or configured reaches it.
        g_dataDir = g_rootDir + "/" + std::to_string(tests);
        std::filesystem::create_directories(g_dataDir);
        setHostProperty("beatling.dataDir", g_dataDir);
        setHostProperty("beatling.contentBase", "");
        setHostProperty("beatling.contentUrlPrefix", "");
    }
    return env;
}

// The reference follows the current folder, so copy it if the old name is needed after another
// startJvm.
const std::string& dataDir() {
    return g_dataDir;
}

std::string vmMessages() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_messages;
}

void setHostProperty(const std::string& name, const std::string& value) {
    EXPECT_TRUE(testing_support::setHostProperty(name, value)) << name;
}

void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

int drain() {
    return HostJvm::drainHostQueue();
}

StderrCapture::StderrCapture() {
    std::string pattern = (std::filesystem::temp_directory_path() / "beatling-stderr-XXXXXX").string();
    int fd = mkstemp(pattern.data());
    // saved_ stays -1 here, which makes the destructor do nothing.
    if (fd < 0) return;
    file_ = pattern;
    // Sends text still buffered to the old target before descriptor 2 is switched to the file.
    std::fflush(stderr);
    saved_ = dup(2);
    dup2(fd, 2);
    close(fd);
}

// The order matters: flush while descriptor 2 still leads to the file, restore it, then read the
// file and print it again, and delete it last.
StderrCapture::~StderrCapture() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
    std::string captured = text();
    std::fputs(captured.c_str(), stderr);  // still there to read when a test fails
    std::remove(file_.c_str());
}

std::string StderrCapture::text() const {
    // Without the flush, text still in stdio's buffer would be missing from the file.
    std::fflush(stderr);
    std::ifstream in(file_, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int StderrCapture::count(const std::string& needle) const {
    std::string all = text();
    int n = 0;
    // Resumes one character after each match, so overlapping ones count: "aa" occurs twice in
    // "aaa".
    for (std::size_t at = all.find(needle); at != std::string::npos; at = all.find(needle, at + 1))
        ++n;
    return n;
}

// Clears the shared list, so a second capture also drops the lines of one still alive.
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

// Compares the whole line; a part of the text does not match.
bool LogCapture::contains(const std::string& tag, const std::string& text) const {
    std::lock_guard<std::mutex> lock(g_mutex);
    for (const std::string& line : g_lines)
        if (line == tag + ": " + text) return true;
    return false;
}

// Returns a copy made under the lock, so the caller can walk it while logging goes on.
std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_lines;
}

}  // namespace bridgetest
