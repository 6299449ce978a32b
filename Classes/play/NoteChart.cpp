/*
 * Walks a private copy of a song's notes and passes on the ones that are due. load must come
 * first, since it replaces the copy and rewinds the cursor; makeBonusNotes then rewrites some
 * notes in that copy, and takeDue runs over the result frame by frame. The enqueued flag of the
 * notes is the shared state: takeDue, takeHeld and takeDrum set it, and the cursor moves only past
 * notes that carry it.
 */
#include "play/NoteChart.h"

#include "TamoUtil.h"
#include "engine/base/Log.h"
#include "play/NotePlayer.h"

namespace {

const char* const kTag = "NotePlayer";
constexpr int kCategoryNormal = int(Song::NoteCategory::Normal);
constexpr int kCategorySpecial = int(Song::NoteCategory::Special);
constexpr int kCategoryDrum = int(Song::NoteCategory::Drum);
constexpr int kCategoryContinuous = int(Song::NoteCategory::Continuous);

}  // namespace

void NoteChart::load(const Song::NoteInfo* chart) {
    notes.clear();
    cursor = 0;
    if (chart == nullptr) {
        engine::log::error(kTag, "no chart to play; the play has no notes");
        return;
    }
    notes = chart->notes;
    // The flag belongs to this play, so a value carried over from the source chart must not count
    // as taken.
    for (Song::Note& note : notes)
        note.enqueued = false;
}

void NoteChart::makeBonusNotes() {
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        if (notes[i].category != kCategoryNormal) continue;
        // Only neighbours are compared, so the two halves of a double note have to stand next to
        // each other in the chart.
        if (i + 1 < notes.size() && NotePlayer::isDoubleNoteTouched(notes[i], notes[i + 1])) {
            ++i;  // a double note is no candidate, nor is its partner
            continue;
        }
        candidates.push_back(i);
    }
    const int n = int(candidates.size());
    // With 10 candidates the step is 2 and the centres are 2, 4 and 6; fewer than 4 give step 0
    // and no bonus.
    const int step = n / 4;
    if (step == 0) return;
    int p = step;
    for (int k = 0; k < 3; ++k) {
        const int r = TamoUtil::random_int(5);
        int j = p + r - 2;
        // With 4 candidates, p = 1 and r = 0 give j = -1, which falls back to 1. p itself is in
        // range, as three quarter steps stay below n.
        if (j < 0 || j >= n) j = p;
        Song::Note& note = notes[candidates[std::size_t(j)]];
        note.category = kCategorySpecial;
        note.type = r % 2 == 0 ? int(Song::NoteType::SpecialHeart) : int(Song::NoteType::SpecialStar);
        p += step;
    }
}

void NoteChart::takeDue(double now, double horizon, Spawner& spawner) {
    const int count = int(notes.size());
    while (cursor < count && notes[std::size_t(cursor)].enqueued)
        ++cursor;
    for (int i = cursor; i < count; ++i) {
        Song::Note& note = notes[std::size_t(i)];
        if (note.enqueued) continue;
        if (note.time <= now && note.category == kCategoryDrum) takeDrum(std::size_t(i), spawner);
        // Stopping here relies on the chart being sorted by time.
        if (note.time > horizon) break;
        if (note.category == kCategoryNormal || note.category == kCategorySpecial) {
            note.enqueued = true;
            if (!spawner.spawnNote(note)) note.enqueued = false;
        } else if (note.category == kCategoryContinuous) {
            takeHeld(note, spawner);
        } else if (note.category != kCategoryDrum) {
            // A category the game does not know can never be shown; take it off the chart so it
            // does not hold the cursor for the rest of the song.
            engine::log::error(kTag, "chart note %d has unknown category %d; skipped", i, note.category);
            note.enqueued = true;
        }
    }
    while (cursor < count && notes[std::size_t(cursor)].enqueued)
        ++cursor;
}

void NoteChart::takeHeld(const Song::Note& note, Spawner& spawner) {
    Song::Note* start = nullptr;
    Song::Note* end = nullptr;
    for (std::size_t i = std::size_t(cursor); i < notes.size(); ++i) {
        Song::Note& candidate = notes[i];
        // Notes already taken belong to earlier held notes of the lane.
        if (candidate.enqueued || candidate.category != kCategoryContinuous ||
            candidate.direction != note.direction)
            continue;
        // The start is marked even if no end follows, so a lone one is not tried again each frame.
        candidate.enqueued = true;
        if (start == nullptr) {
            start = &candidate;
        } else {
            end = &candidate;
            break;
        }
    }
    // A start without an end never shows.
    if (start != nullptr && end != nullptr) spawner.spawnHeld(*start, *end);
}

void NoteChart::takeDrum(std::size_t index, Spawner& spawner) {
    Song::Note slots[2];
    int filled = 0;
    for (std::size_t i = index; i < notes.size() && filled < 2; ++i) {
        Song::Note& note = notes[i];
        if (note.enqueued || note.category != kCategoryDrum) continue;
        note.enqueued = true;
        slots[filled++] = note;
        // A mark written twice at one slot is one mark.
        if (i + 1 < notes.size() && notes[i + 1].timeSlot == note.timeSlot &&
            notes[i + 1].category == kCategoryDrum) {
            // Marks at slots 8, 8 and 16 thus fill the pair with 8 and 16.
            notes[i + 1].enqueued = true;
            ++i;
        }
    }
    // The lone mark stays taken, so this is logged once for it rather than every frame.
    if (filled < 2) {
        engine::log::error(kTag, "a drum section at %.3f s has no end mark; no drum is shown", slots[0].time);
        return;
    }
    spawner.spawnDrum(slots[0], slots[1]);
}
