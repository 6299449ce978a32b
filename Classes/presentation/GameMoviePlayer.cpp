/*
 * Chooses the concrete movie player, handed out as a raw pointer from new.
 */
#include "presentation/GameMoviePlayer.h"

#include "presentation/GameMoviePlayerForAndroid.h"

GameMoviePlayer* GameMoviePlayer::createInstance() {
    return new GameMoviePlayerForAndroid();
}
