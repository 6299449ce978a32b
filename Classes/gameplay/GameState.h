#pragma once
// The play screen's states, in the order a play runs through them.
enum class GameState : int { None = 0, Init = 1, Ready = 2, Start = 3, End = 4, Exit = 5 };
