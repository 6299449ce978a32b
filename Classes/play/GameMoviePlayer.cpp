/*
 * Picks the concrete song player; the caller owns the result.
 */
#include "play/GameMoviePlayer.h"

#include "play/GameMoviePlayerForAndroid.h"

GameMoviePlayer* GameMoviePlayer::createInstance() {
    return new GameMoviePlayerForAndroid();
}
