#pragma once
// The one way to choose the seed of the toolkit's random numbers, for repeatable plays, bots and
// tests. The generator normally seeds itself from the time of day in seconds on its first draw;
// a chosen seed takes the place of that time and changes nothing else.

class TamoRandomSeed {
  public:
    TamoRandomSeed() = delete;

    // Seeds with `seed` instead of the time of day; the next draw seeds the generator afresh.
    static void set(long seed);
    // Back to the time of day; the next draw seeds the generator afresh.
    static void clear();

    static bool isSet();
    static long value();
    // Changes whenever set or clear is called, so the generator can tell it must seed again.
    static unsigned generation();
};
