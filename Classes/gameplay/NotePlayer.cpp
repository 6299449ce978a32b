/*
 * Holds the class-wide play selection, which setPlayItem replaces as a whole.
 */
#include "gameplay/NotePlayer.h"

Song::PlayItem NotePlayer::mPlayItem;
double NotePlayer::mSpeed = 1.0;

void NotePlayer::setPlayItem(Song::PlayItem item, double speed) {
    mPlayItem = item;
    mSpeed = speed;
}
