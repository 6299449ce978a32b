#pragma once
// The chart of a play as it is played: its working copy (with the play's bonus notes) and which
// of its notes fall due to appear. Each frame it walks the chart from its cursor up to the
// horizon and hands the due notes to a spawner (the note player), which makes their views; what
// it hands over is taken off the chart, so each note appears once.
//
// The cursor is the first note not yet taken. It only steps over taken notes, so a drum mark
// that is not due yet holds it back while later notes are created, and the mark is still found
// when it falls due.

#include <cstddef>
#include <vector>

#include "gameplay/Song.h"

class NoteChart {
  public:
    class Spawner {
      public:
        virtual ~Spawner() = default;
        // A tap note (normal or special) is due, already marked as taken; false when its view
        // could not be made, and it is asked for again next frame.
        virtual bool spawnNote(Song::Note& note) = 0;
        // A held note from its start to its end point is due.
        virtual void spawnHeld(const Song::Note& start, const Song::Note& end) = 0;
        // A drum section from its first mark to its second has begun.
        virtual void spawnDrum(const Song::Note& first, const Song::Note& second) = 0;
    };

    // A fresh working copy of `chart` (none: an empty play), nothing taken yet.
    void load(const Song::NoteInfo* chart);
    // Turns three normal notes (none of a double note) into heart or star bonus notes, a quarter
    // of the candidates apart, shifted at random by up to two.
    void makeBonusNotes();
    // Hands the notes due by `horizon` (drum sections by `now`) to `spawner`.
    void takeDue(double now, double horizon, Spawner& spawner);

    const std::vector<Song::Note>& getNotes() const { return notes; }
    int getCursor() const { return cursor; }

  private:
    void takeHeld(const Song::Note& note, Spawner& spawner);
    void takeDrum(std::size_t index, Spawner& spawner);

    std::vector<Song::Note> notes;
    int cursor = 0;
};
