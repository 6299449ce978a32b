#pragma once
// Process-wide flags of the game.

struct GlobalVars {
    // When true the home screen uses its larger point amounts. Only the title screen sets it,
    // and only on builds for the other platform; it stays false with Constants::Define::IsAndroid.
    static inline bool AddManyPoint = false;
};
