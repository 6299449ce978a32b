/*
 * Tracks one note's travel or hold time and its judgement flags beside a retained view, whose
 * height decides the press judgement.
 */
#include "play/NoteNode.h"

#include <cmath>

#include "engine/scene/Node.h"
#include "play/GameNoteCont.h"
#include "play/NotePlayer.h"

NoteNode::NoteNode(engine::Node* shown, Song::Note played) : view(shown), note(played) {
    if (view != nullptr) view->retain();
}

NoteNode::~NoteNode() {
    if (view != nullptr) view->release();
}

bool NoteNode::addHitCnt() {
    hitCnt += 1;
    // A held note answers false on hit 1 and true on hit 2; other notes answer true at once.
    if (hitCnt == 1) return note.category != int(Song::NoteCategory::Continuous);
    return true;
}

int NoteNode::checkHitType() const {
    if (view == nullptr) return 0;
    // The audio offset shifts the measured height only; the view stays put.
    const double y = double(view->getPositionY()) + NotePlayer::getJudging().offsetPoints();
    return NotePlayer::hitTypeAt(std::fabs(y - NotePlayer::kHitLineY), 0);
}

int NoteNode::checkUpHitType() const {
    if (auto* cont = dynamic_cast<GameNoteCont*>(view)) return cont->checkUpHitType();
    return 1;
}

void NoteNode::addElapsedTime(double seconds) {
    // A stopped held note keeps its elapsedTime while touchKeepTime grows.
    if (note.category == int(Song::NoteCategory::Continuous) && !canMove) {
        touchKeepTime += seconds;
        return;
    }
    elapsedTime += seconds;
}

bool NoteNode::isReadyToFail(double limitY) const {
    if (view == nullptr) return false;
    return double(view->getPositionY()) < limitY && !fail && !finish;
}
