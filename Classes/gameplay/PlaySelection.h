#pragma once
// The song, level and scroll speed chosen for the next play, held by the song's catalog id. The
// home screen (or the launcher's --play) sets it before the play screen exists; whoever needs
// the song's records (the play screen, the note player, the result dialog, the bot) looks them
// up when it needs them (resolve), so a catalog read again in between leaves no record behind
// that points into the old one.
//
// A play item that names no catalog song (a chart made in code by a tool or a test) is kept as
// it was given: the catalog does not hold it, so reading the catalog again cannot touch it.

#include <string>

#include "gameplay/Song.h"

class PlaySelection {
  public:
    PlaySelection() = default;
    PlaySelection(std::string songId, Song::Level level, double speed);
    // The selection of an item found in the catalog (by its song's id), or of an item made in
    // code (as it is).
    static PlaySelection of(const Song::PlayItem& item, double speed);

    const std::string& getSongId() const { return mSongId; }
    Song::Level getLevel() const { return mLevel; }
    // 1.0, 2.0 or 3.0 ("1x", "2x", "3x").
    double getSpeed() const { return mSpeed; }
    // The records as the catalog has them now; not valid when the song or its chart is not there.
    Song::PlayItem resolve() const;

  private:
    std::string mSongId;
    Song::Level mLevel = Song::Level(0);
    double mSpeed = 1.0;
    Song::PlayItem mUnlisted;  // an item that names no catalog song
};
