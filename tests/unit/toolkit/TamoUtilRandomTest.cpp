/*
 * Compares TamoUtil's generator word by word with a separate implementation, then checks
 * repeatability, ranges and the time-based draw. Seeds go in through TamoRandomSeed, which is
 * shared state, so the fixture clears it after every test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "toolkit/TamoRandomSeed.h"
#include "toolkit/TamoUtil.h"

namespace {

// WELL1024a written out on its own from the published recurrence, in the masked-index form,
// seeded as the game seeds it: for each word two 48-bit draws a, b, and the word b ^ (a << 16).
std::vector<std::uint32_t> referenceOutputs(long seed, int count) {
    std::uint32_t s[32];
    srand48(seed);
    for (auto& w : s) {
        // Two statements fix which draw is a and which is b; inside one expression the order of
        // the calls would be open.
        const long a = lrand48();
        const long b = lrand48();
        // Draws have 31 bits, so the word's top bit comes from a alone. Widening first keeps the
        // shift from overflowing a 32-bit long.
        w = std::uint32_t(b) ^ std::uint32_t(std::uint64_t(a) << 16);
    }
    unsigned k = 0;
    std::vector<std::uint32_t> out;
    for (int n = 0; n < count; ++n) {
        const std::uint32_t v0 = s[k], vm1 = s[(k + 3) & 31u], vm2 = s[(k + 24) & 31u],
                            vm3 = s[(k + 10) & 31u];
        const std::uint32_t vrm1 = s[(k + 31) & 31u];
        const std::uint32_t z1 = v0 ^ (vm1 ^ (vm1 >> 8));
        const std::uint32_t z2 = (vm2 ^ (vm2 << 19)) ^ (vm3 ^ (vm3 << 14));
        s[k] = z1 ^ z2;
        s[(k + 31) & 31u] = (vrm1 ^ (vrm1 << 11)) ^ (z1 ^ (z1 << 7)) ^ (z2 ^ (z2 << 13));
        // Adding 31 under the mask steps k back by one: 0 goes to 31, then to 30.
        k = (k + 31) & 31u;
        out.push_back(s[k]);
    }
    return out;
}

class TamoUtilRandomTest : public ::testing::Test {
  protected:
    void TearDown() override { TamoRandomSeed::clear(); }
};

TEST_F(TamoUtilRandomTest, MatchesTheRecurrenceForAFixedSeed) {
    TamoRandomSeed::set(20261223);
    const auto want = referenceOutputs(20261223, 200);
    for (std::size_t i = 0; i < want.size(); ++i) {
        // With a range of 2^32 the output word comes back exactly.
        const double raw = TamoUtil::random_raw(4294967296.0f);
        // Exact comparison works because a double holds a 32-bit integer without rounding.
        ASSERT_EQ(raw, double(want[i])) << "draw " << i;
    }
}

TEST_F(TamoUtilRandomTest, TheSameSeedGivesTheSameSequenceAndDrawsStayInRange) {
    TamoRandomSeed::set(7);
    std::vector<int> first;
    for (int i = 0; i < 500; ++i)
        first.push_back(TamoUtil::random_int(5));
    TamoRandomSeed::set(7);
    std::vector<int> second;
    for (int i = 0; i < 500; ++i)
        second.push_back(TamoUtil::random_int(5));
    EXPECT_EQ(first, second);
    int seen[5] = {};
    for (int v : first) {
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 4);
        ++seen[v];
    }
    // 500 draws over five values average 100 each, so 50 leaves wide room for chance.
    for (int v = 0; v < 5; ++v)
        EXPECT_GT(seen[v], 50) << "value " << v << " almost never drawn";

    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(TamoUtil::random(2.0f, 2.0f), 2.0f);
        const float r = TamoUtil::random(1.0f);
        EXPECT_GE(r, 0.0f);
        EXPECT_LT(r, 1.0f);
        // The upper bound itself is allowed here, unlike in the one-argument form.
        const float x = TamoUtil::random(-3.0f, 5.0f);
        EXPECT_GE(x, -3.0f);
        EXPECT_LE(x, 5.0f);
    }
}

TEST_F(TamoUtilRandomTest, TheTimeDrawLeavesTheGeneratorAlone) {
    TamoRandomSeed::set(99);
    const auto want = referenceOutputs(99, 3);
    EXPECT_EQ(TamoUtil::random_raw(4294967296.0f), double(want[0]));
    for (int i = 0; i < 10; ++i) {
        const int t = TamoUtil::random_int_from_time(1000);
        EXPECT_GE(t, 0);
        EXPECT_LT(t, 1000);
    }
    EXPECT_EQ(TamoUtil::random_int_from_time(0), 0);
    // The eleven time draws took nothing from the generator, so its second word comes next.
    EXPECT_EQ(TamoUtil::random_raw(4294967296.0f), double(want[1]));
    EXPECT_EQ(TamoUtil::random_raw(4294967296.0f), double(want[2]));
}

}  // namespace
