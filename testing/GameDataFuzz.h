#pragma once
// A fuzzing entry for the catalog and chart readers: any bytes, read as a catalog and as a
// chart into a store of its own, then every look-up the game makes over the result. It must
// return without crashing, leaking or touching the process-wide store, whatever the bytes are.
// libFuzzer targets and the readers' tests call it.

#include <cstddef>
#include <cstdint>

// Answers the number of catalog entries read, so a caller can tell a catalog from junk.
int fuzzGameDataReaders(const std::uint8_t* data, std::size_t size);
