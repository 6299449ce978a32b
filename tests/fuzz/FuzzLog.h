#pragma once
// The readers log every fault they find; at thousands of inputs a second that floods the run's
// output and slows it down. The fuzzers silence the log unless BEATLING_FUZZ_LOG is set, which
// is how one replays a saved input to see what the reader said about it.

#include <cstdlib>

#include "engine/base/Log.h"

inline void quietReaderLog() {
    static const bool done = [] {
        if (std::getenv("BEATLING_FUZZ_LOG") == nullptr)
            engine::log::setMinimumPriority(
                static_cast<engine::LogPriority>(int(engine::LogPriority::Error) + 1));
        return true;
    }();
    (void)done;
}
