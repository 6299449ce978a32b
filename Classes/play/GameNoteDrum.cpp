/*
 * Runs a drum section as a countdown with two phases. setDrumNoteShowTime sets the time and the
 * hit goal, setVisible(true) starts the intro and leaves any earlier outro, and updateGame counts
 * down to the outro and then to removeSelf. Touches arrive for as long as the node is in the
 * scene, so hitAt itself turns them away while the drum is hidden or in its outro. Counted hits go
 * to the note player and towards the cheer.
 */
#include "play/GameNoteDrum.h"

#include <algorithm>

#include "common/Constants.h"
#include "common/SoundManager.h"
#include "common/ViewSupport.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/layout/LayoutMembers.h"
#include "engine/scene/Director.h"
#include "gameplay/StageTimeManager.h"
#include "play/GameDrumChar.h"
#include "play/GameDrumProgress.h"
#include "play/NotePlayer.h"

const engine::LayoutMemberTable* GameNoteDrum::getLayoutMembers() const {
    static const engine::LayoutMembers<GameNoteDrum> members{
        {"mChar", &GameNoteDrum::mChar},
        {"mProgress", &GameNoteDrum::mProgress},
    };
    return &members;
}

void GameNoteDrum::setDrumNoteShowTime(float seconds) {
    if (seconds < 0.0f) return;
    mLastHitTime = 0.0f;
    mTimeLeft = seconds;
    if (mProgress != nullptr) mProgress->initProgress(seconds);
    mHitCount = 0;
    // Two hits per second, rounded down: a section of 4.3 s gives 8.6 and so asks for 8.
    mRequiredHits = int(seconds + seconds);
}

void GameNoteDrum::setVisible(bool visible) {
    engine::Node::setVisible(visible);
    if (visible && mChar != nullptr) {
        mChar->changeAnimation("intro");
        if (mProgress != nullptr) mProgress->changeAnimation("intro");
        mInOutro = false;
        mNextHitIsFirst = true;
    }
}

void GameNoteDrum::updateGame(float seconds) {
    if (!isVisible()) return;
    mTimeLeft -= seconds;
    if (mProgress != nullptr) mProgress->updateGame(seconds);
    // During the outro mTimeLeft holds the outro's remaining time, not the section's.
    if (mInOutro) {
        if (mTimeLeft <= 0.0f) removeSelf();
        return;
    }
    // The section ends with whichever runs out first, the drum's own countdown or the progress
    // display.
    const bool timeUp = mTimeLeft <= 0.0f || (mProgress != nullptr && mProgress->getProgress() <= 0.0f);
    if (!timeUp || mChar == nullptr) return;
    mChar->changeAnimation("outro");
    if (mProgress != nullptr) mProgress->changeAnimation("outro");
    mInOutro = true;
    mTimeLeft = 1.0f;
    // Reaching the goal exactly is enough: 8 hits of 8 bring the cheer. The sound does not depend
    // on the effect's layout having loaded.
    if (mOutroEffect == nullptr && mHitCount >= mRequiredHits) {
        mOutroEffect = NotePlayer::loadLayoutFile("game_drum_outroeffect.ccbi");
        if (mOutroEffect != nullptr) {
            mOutroEffect->setScale(1.2f);
            addChild(mOutroEffect);
        }
        SoundManager::Inst()->enqueueEffect("game_cheer3.mp3");
    }
}

void GameNoteDrum::removeSelf() {
    if (mOutroEffect != nullptr) {
        mOutroEffect->removeFromParentAndCleanup(true);
        // The pointer holds no reference of its own, so it is cleared once the effect has left its
        // parent; this also lets the next section load a new one.
        mOutroEffect = nullptr;
    }
    if (mNotePlayer != nullptr) mNotePlayer->removeDrumNotes();
}

bool GameNoteDrum::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (touch == nullptr) return false;
    const engine::Point location = touch->getLocation();
    // A touch without a time of its own is treated as made at the last frame.
    if (!touch->hasTime()) return hitAt(location.x, location.y);
    // No earlier than the last frame, and no later than a frame can last.
    const double since = touch->getTime() - engine::Director::getInstance()->getFrameTime();
    return hitAt(location.x, location.y, std::clamp(since, 0.0, 0.25));
}

bool GameNoteDrum::hitAt(float x, float y) {
    return hitAt(x, y, 0.0);
}

bool GameNoteDrum::hitAt(float x, float y, double sinceFrame) {
    if (!isVisible() || mInOutro) return false;
    const float w = float(Constants::Define::ScreenWidth), h = float(Constants::Define::ScreenHeight);
    const float left = 0.2f * w, bottom = 0.2f * h;
    // On a screen of 1000 by 500 the zone runs from 200 to 800 across and from 100 to 400 up,
    // edges included.
    if (x < left || x > left + 0.6f * w || y < bottom || y > bottom + 0.6f * h) return false;
    if (mChar != nullptr) {
        // Each claimed tap animates and sounds, even one that comes too soon to be counted below.
        mChar->changeAnimation(mNextHitIsFirst ? "hit1" : "hit2");
        mNextHitIsFirst = !mNextHitIsFirst;
        SoundManager::Inst()->enqueueEffect("game_note_drum.mp3");
    }
    if (mNotePlayer != nullptr) {
        const double now = StageTimeManager::Inst()->getCurrTime() + sinceFrame;
        // Spacing is measured from the last counted hit, not the last tap: after a hit at 2.00, a
        // tap at 2.06 is ignored and does not delay the one at 2.11, which counts.
        if (double(mLastHitTime) + double(0.1f) <= now) {
            mLastHitTime = float(now);
            mNotePlayer->processDrumHit();
            mHitCount += 1;
        }
    }
    return true;
}

void GameNoteDrum::onEnter() {
    GameObject::onEnter();
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
}

void GameNoteDrum::onExit() {
    // Undoes the registration made in onEnter, so that a drum outside the scene is no longer
    // offered touches.
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    GameObject::onExit();
}
