#pragma once
// One accepted hit of a frame, waiting to be scored and shown.

class NoteNode;

struct HitNote {
    NoteNode* node = nullptr;  // not owned; the note player's record
    int hitType = 0;           // 2 good, 3 perfect
};
