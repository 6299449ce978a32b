#pragma once
// The real Java host for bridge tests: one VM per test process, started with -Xcheck:jni and a
// fresh data folder, with the test copy of the game library loaded through System.load so that
// its native callbacks resolve exactly as they do in the app.

#include <jni.h>

#include <string>
#include <vector>

namespace bridgetest {

// Starts the VM on first use with the given class path (the host jar when empty); every call
// after the first gives the host a fresh data folder and no content source. Fails the calling
// test when the VM cannot start.
JNIEnv* startJvm(const std::vector<std::string>& classPath = {});

// The data folder the host was given last.
const std::string& dataDir();

// Everything the VM printed through its message hook (JNI check warnings land here).
std::string vmMessages();

// Sets a system property of the host (its configuration is read on every use).
void setHostProperty(const std::string& name, const std::string& value);

// Runs the host's queued callbacks, as the launcher does once per frame.
int drain();
void sleepMs(int ms);

// Drains the host queue until `done` holds (or a generous safety limit runs out).
template <typename Done>
bool drainUntil(Done done) {
    for (int i = 0; i < 3000; ++i) {
        drain();
        if (done()) return true;
        sleepMs(5);
    }
    return false;
}

// Captures what the process writes to its standard error while it lives (the host's log lines
// go there).
class StderrCapture {
  public:
    StderrCapture();
    ~StderrCapture();
    std::string text() const;                  // everything written so far
    int count(const std::string& text) const;  // how many times `text` occurs

  private:
    int saved_ = -1;
    std::string file_;
};

// Captures the bridge's log lines while it lives.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    bool contains(const std::string& tag, const std::string& text) const;
    std::vector<std::string> lines() const;  // "tag: text"

  private:
    int sink_;
};

}  // namespace bridgetest
