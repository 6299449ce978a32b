#pragma once
// The on-screen state of one note: its view, its chart note, how long it has moved or been held,
// and its judgement flags. The note player creates, moves, judges and deletes it; the view
// belongs to the scene graph.

#include "gameplay/Song.h"

namespace engine {
class Node;
}

class NoteNode {
  public:
    // The view is retained for as long as the record lives, so a view removed from the screen
    // early is never read after it is gone.
    NoteNode(engine::Node* shown, Song::Note played);
    ~NoteNode();
    NoteNode(const NoteNode&) = delete;
    NoteNode& operator=(const NoteNode&) = delete;

    engine::Node* view = nullptr;
    Song::Note note;
    double elapsedTime = 0.0;
    double touchKeepTime = 0.0;
    bool fail = false;
    bool finish = false;
    int hitCnt = 0;
    bool canMove = true;
    bool counted = false;

    int getHitCnt() const { return hitCnt; }
    // Counts an accepted hit; answers whether the note is complete: the first hit of a held
    // note only starts the hold.
    bool addHitCnt();
    // The press judgement by distance from the hit line: 3 perfect, 2 good, 0 outside.
    int checkHitType() const;
    // The release judgement of a held note: its view's, or 1 (miss) for any other view.
    int checkUpHitType() const;

    double getElapsedTime() const { return elapsedTime; }
    double getTouchKeepTime() const { return touchKeepTime; }
    // Moves the note on, except a held note that has stopped, whose hold time grows instead.
    void addElapsedTime(double seconds);

    void setFail() { fail = true; }
    bool isFail() const { return fail; }
    void setFinish() { finish = true; }
    bool isFinish() const { return finish; }
    void setCanMove(bool move) { canMove = move; }
    bool isCanMove() const { return canMove; }
    // The view has passed below limitY while neither failed nor finished.
    bool isReadyToFail(double limitY) const;
};
