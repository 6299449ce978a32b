/*
 * Reads the judging's gentle flag only on entering; later changes go unnoticed.
 */
#include "play/GameDlgResultGentleBadge.h"

#include "play/NotePlayer.h"

void GameDlgResultGentleBadge::onEnter() {
    GameObject::onEnter();
    setVisible(NotePlayer::getJudging().gentle);
}
