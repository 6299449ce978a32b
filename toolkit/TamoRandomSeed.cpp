/*
 * Holds one program-wide seed choice in three plain variables; each change also steps a counter,
 * so setting the same seed twice still shows.
 */
#include "toolkit/TamoRandomSeed.h"

namespace {
bool g_hasSeed = false;
long g_seed = 0;
unsigned g_generation = 0;
}  // namespace

void TamoRandomSeed::set(long seed) {
    g_hasSeed = true;
    g_seed = seed;
    ++g_generation;
}

void TamoRandomSeed::clear() {
    g_hasSeed = false;
    g_seed = 0;
    ++g_generation;
}

bool TamoRandomSeed::isSet() {
    return g_hasSeed;
}
long TamoRandomSeed::value() {
    return g_seed;
}
unsigned TamoRandomSeed::generation() {
    return g_generation;
}
