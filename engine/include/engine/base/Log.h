#pragma once
// The engine's log: a priority and a tag per line, written to standard error (and to a file
// when one is set). Tests can capture lines through a sink.

#include <functional>
#include <string>

namespace engine {

enum class LogPriority { Debug = 3, Info = 4, Warn = 5, Error = 6 };

namespace log {

// Writes one line: "D/tag: text" (the letter says the priority).
void write(LogPriority priority, const char* tag, const std::string& text);

// printf-style forms. The format must be a constant written in the code.
void debug(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
void info(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
void warn(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
void error(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Lines below this priority are dropped (Debug by default).
void setMinimumPriority(LogPriority priority);

// Also append every line to this file; empty closes it.
void setFile(const std::string& path);

// Whether the file of setFile could not be opened or a line could not be written to it since.
bool fileFailed();

// A sink sees every line after it is written; tests use it to check what was logged.
using Sink = std::function<void(LogPriority, const std::string& tag, const std::string& text)>;
int addSink(Sink sink);
void removeSink(int id);

// The assertion line: names the source file, the operation and the line, at error priority.
void assertion(const char* file, const char* function, int line, const std::string& message);

}  // namespace log
}  // namespace engine

// Logs an assertion line when `condition` is false and goes on: the engine never aborts on
// bad data. Evaluates to the condition, so it can guard a branch.
#define ENGINE_ASSERT(condition, message) \
    ((condition) ? true : (::engine::log::assertion(__FILE__, __func__, __LINE__, (message)), false))

// The line every layout-bound class logs for a member that is missing or of the wrong kind.
#define ENGINE_ASSERT_MEMBER(pointer, name) \
    ENGINE_ASSERT((pointer) != nullptr, std::string("layout member missing or of the wrong kind: ") + (name))
