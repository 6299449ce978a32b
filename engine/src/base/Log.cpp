/*
 * Formats log lines and sends each to stderr, to an optional file and to registered sinks. The
 * printf-style functions build the text first and hand it to write(), which filters by priority,
 * so a line below the minimum still costs its formatting. One mutex guards the shared state, but
 * sinks are called after it is released.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>

namespace engine::log {
namespace {

struct State {
    std::mutex mutex;
    LogPriority minimum = LogPriority::Debug;
    std::FILE* file = nullptr;
    bool fileFailed = false;  // a line could not be written to the file (or it could not be opened)
    std::map<int, Sink> sinks;
    int nextSink = 1;
};

// Allocated once and not deleted, so logging still works while other static objects are being
// destroyed.
State& state() {
    static State* s = new State();
    return *s;
}

char letter(LogPriority priority) {
    switch (priority) {
        case LogPriority::Debug:
            return 'D';
        case LogPriority::Info:
            return 'I';
        case LogPriority::Warn:
            return 'W';
        case LogPriority::Error:
            return 'E';
    }
    return '?';
}

// Runs vsnprintf twice, first to measure and then to fill. The first pass uses a copy because it
// consumes its va_list. An empty result and a formatting error both give an empty string.
std::string vformat(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (size <= 0) return std::string();
    std::string text(static_cast<std::size_t>(size), '\0');
    // The size passed includes the terminator: for "42" size is 2 and vsnprintf is told 3, its
    // final zero landing on the string's own.
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

}  // namespace

void write(LogPriority priority, const char* tag, const std::string& text) {
    State& s = state();
    std::map<int, Sink> sinks;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (priority < s.minimum) return;
        std::fprintf(stderr, "%c/%s: %s\n", letter(priority), tag ? tag : "", text.c_str());
        if (s.file) {
            if (std::fprintf(s.file, "%c/%s: %s\n", letter(priority), tag ? tag : "", text.c_str()) < 0 ||
                std::fflush(s.file) != 0)
                s.fileFailed = true;
        }
        // Copied so the sinks run unlocked: one that logs or removes itself would otherwise
        // deadlock on this mutex. A sink removed by another thread after the copy can still get
        // this line.
        sinks = s.sinks;
    }
    for (auto& [id, sink] : sinks)
        sink(priority, tag ? tag : "", text);
}

// Expanded inside each variadic function because va_start must run there; it relies on parameters
// named tag and format.
#define ENGINE_LOG_AT(priority)               \
    va_list args;                             \
    va_start(args, format);                   \
    std::string text = vformat(format, args); \
    va_end(args);                             \
    write(priority, tag, text)

void debug(const char* tag, const char* format, ...) {
    ENGINE_LOG_AT(LogPriority::Debug);
}

void info(const char* tag, const char* format, ...) {
    ENGINE_LOG_AT(LogPriority::Info);
}

void warn(const char* tag, const char* format, ...) {
    ENGINE_LOG_AT(LogPriority::Warn);
}

void error(const char* tag, const char* format, ...) {
    ENGINE_LOG_AT(LogPriority::Error);
}

#undef ENGINE_LOG_AT

void setMinimumPriority(LogPriority priority) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().minimum = priority;
}

// Closes the previous file and resets the failure flag; an empty path then leaves file logging
// off.
void setFile(const std::string& path) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    s.fileFailed = false;
    if (!path.empty()) {
        s.file = std::fopen(path.c_str(), "a");
        s.fileFailed = s.file == nullptr;
    }
}

bool fileFailed() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().fileFailed;
}

int addSink(Sink sink) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Ids start at 1 and are not reused after removal, so a stale id cannot remove a newer sink.
    int id = s.nextSink++;
    s.sinks[id] = std::move(sink);
    return id;
}

void removeSink(int id) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.sinks.erase(id);
}

void assertion(const char* file, const char* function, int line, const std::string& message) {
    std::string text = std::string("Assert failed: ") + message + " (file " + (file ? file : "?") +
                       ", function " + (function ? function : "?") + ", line " + std::to_string(line) + ")";
    write(LogPriority::Error, "assert", text);
}

}  // namespace engine::log
