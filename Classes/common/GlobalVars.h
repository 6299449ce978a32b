#pragma once
// Process-wide flags of the game.

class GlobalVars {
  public:
    // When true the home screen uses its larger point amounts. Only the title screen sets it,
    // and only on builds for the other platform; it stays false with Constants::Define::IsAndroid.
    static bool isAddManyPoint() { return AddManyPoint; }
    static void setAddManyPoint(bool many) { AddManyPoint = many; }

  private:
    static inline bool AddManyPoint = false;
};
