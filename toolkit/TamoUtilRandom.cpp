// The toolkit's random numbers: WELL1024a (32 words of state; M1 = 3, M2 = 24, M3 = 10), seeded
// on the first draw from the C library's 48-bit generator.

#include <sys/time.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>

#include "toolkit/TamoRandomSeed.h"
#include "toolkit/TamoUtil.h"

namespace {

constexpr unsigned kWords = 32;
std::uint32_t g_state[kWords];
unsigned g_index = 0;
bool g_notSeeded = true;
unsigned g_seedGeneration = 0;

void seedIfNeeded() {
    // A seed chosen since the last seeding asks for a fresh one.
    if (!g_notSeeded && g_seedGeneration == TamoRandomSeed::generation()) return;
    g_seedGeneration = TamoRandomSeed::generation();
    srand48(TamoRandomSeed::isSet() ? TamoRandomSeed::value() : long(time(nullptr)));
    for (unsigned i = 0; i < kWords; ++i) {
        const std::uint32_t a = std::uint32_t(lrand48());
        const std::uint32_t b = std::uint32_t(lrand48());
        g_state[i] = b ^ (a << 16);
    }
    g_index = 0;
    g_notSeeded = false;
}

std::uint32_t nextWord() {
    seedIfNeeded();
    const unsigned i = g_index;
    auto at = [i](unsigned offset) -> std::uint32_t& { return g_state[(i + offset) % kWords]; };
    const std::uint32_t z0 = at(31);
    const std::uint32_t z1 = at(0) ^ at(3) ^ (at(3) >> 8);
    const std::uint32_t z2 = at(24) ^ (at(24) << 19) ^ at(10) ^ (at(10) << 14);
    at(0) = z1 ^ z2;
    at(31) = z0 ^ (z0 << 11) ^ z1 ^ (z1 << 7) ^ z2 ^ (z2 << 13);
    g_index = (i + 31) % kWords;
    return g_state[g_index];
}

}  // namespace

double TamoUtil::random_raw(float range) {
    return double(nextWord()) * (1.0 / 4294967296.0) * double(range);
}

float TamoUtil::random(float range) {
    return float(random_raw(range));
}

float TamoUtil::random(float low, float high) {
    return float(low + random_raw(high - low));
}

int TamoUtil::random_int(int n) {
    return int(random_raw(float(n)));
}

int TamoUtil::random_int_from_time(int n) {
    // A modulo by zero or less would stop the program; such a range only has 0 in it.
    if (n <= 0) return 0;
    timeval now{};
    gettimeofday(&now, nullptr);
    const long long micros = static_cast<long long>(now.tv_sec) * 1000000LL + now.tv_usec;
    return int(micros % n);
}
