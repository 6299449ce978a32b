/*
 * Keeps the head, body and tail of a held note in step with the hold. setShowTime lays the parts
 * out; then, in each frame of the hold, setIdentyChangePos must come before setTouchedTime, which
 * uses up that distance to shorten the body and lower the tail. The release is judged from where
 * the tail then stands. The fever, touch and fail flags together choose the pictures, while the
 * ready flags are only raised here for the owner to poll and act on.
 */
#include "play/GameNoteCont.h"

#include "common/ViewSupport.h"
#include "engine/layout/LayoutMembers.h"
#include "gameplay/StageTimeManager.h"
#include "play/GameNoteContCover.h"
#include "play/NotePlayer.h"

const engine::LayoutMemberTable* GameNoteCont::getLayoutMembers() const {
    static const engine::LayoutMembers<GameNoteCont> members{
        {"mSprHead", &GameNoteCont::mSprHead},
        {"mSprTail", &GameNoteCont::mSprTail},
        {"mSprBody", &GameNoteCont::mSprBody},
        {"mCover", &GameNoteCont::mCover},
        {"mCoverOutroSuccessBase", &GameNoteCont::mCoverOutroSuccessBase},
    };
    return &members;
}

void GameNoteCont::setNoteInfo(Song::Note& start, Song::Note& end) {
    // Both notes are kept as copies, so later changes to the caller's notes do not show here.
    mStartNote = start;
    mEndNote = end;
}

void GameNoteCont::setShowTime(double holdSeconds, float, double pixelsPerSecond) {
    mHoldTime = holdSeconds;
    if (mSprBody != nullptr) {
        // One body height is taken off the hold's length: 1.5 s at 264 points per second is 396
        // points, or 3 body heights, which gives scale 2.
        const double scale = holdSeconds * pixelsPerSecond / kBodyHeight - 1.0;
        mSprBody->setScaleY(float(scale));
        if (mSprTail != nullptr) {
            // Truncated to whole points first, then 4 below: the tail overlaps the body's end.
            const float top =
                mSprBody->getPositionY() + mSprBody->getContentSize().height * mSprBody->getScaleY();
            mSprTail->setPositionY(float(int(top)) - 4.0f);
        }
    }
    invalidateSprite();
}

void GameNoteCont::showCover() {
    if (mCover == nullptr) return;
    mCover->setVisible(true);
    mCover->changeAnimation("intro");
}

void GameNoteCont::setTouchedTime(double keepSeconds) {
    // A failed note is frozen: its body length and touched time stay as they were, and it cannot
    // become ready to fail again.
    if (mFail) return;
    mTouchedTime = keepSeconds;
    if (mSprBody != nullptr) {
        const float s = mSprBody->getScaleY();
        if (s > 0.0f) {
            // Works in points and converts back to a scale: scale 2 is 264 points, and a scroll of
            // 6.6 leaves 257.4, so the new scale is 1.95.
            const float length = float(s * kBodyHeight) - float(mIdentyChangePos);
            mSprBody->setScaleY(float(length / kBodyHeight));
            if (mSprTail != nullptr) {
                const float anchorY = mSprTail->getAnchorPoint().y;
                mSprTail->setPositionY(float(int(mSprBody->getPositionY() + length)) +
                                       anchorY * float(kBodyHeight) - 2.0f);
            }
        } else {
            mSprBody->setScaleY(0.0f);
        }
    }
    // Holding for exactly the hold time is still fine; with a hold of 1.5 s, 1.52 s raises the
    // flag. The fail itself is left to the owner.
    if (mTouchedTime > mHoldTime && !mFail) mReadyToFail = true;
    // The distance counts once; left in place, a frame that supplies no new distance would shorten
    // the body again.
    mIdentyChangePos = 0.0;
}

int GameNoteCont::checkUpHitType() const {
    const double tailY = mSprTail != nullptr ? mSprTail->getPositionY() : 0.0;
    return NotePlayer::hitTypeAt(tailY, 1);
}

int GameNoteCont::checkUpHitType(double earlierPoints) const {
    // The tail descends during the hold, so going back in time adds height: a tail now at 20,
    // released 8 points earlier, is judged at 28. Without a tail sprite the height counts as 0.
    const double tailY = mSprTail != nullptr ? mSprTail->getPositionY() : 0.0;
    return NotePlayer::hitTypeAt(tailY + earlierPoints, 1);
}

void GameNoteCont::setFail() {
    // The flag has to be set before invalidateSprite, which reads it to choose the pictures.
    mFail = true;
    mReadyToFail = false;
    invalidateSprite();
    if (mCover != nullptr) mCover->setFail();
}

void GameNoteCont::setFailAfterTimeOver() {
    mReadyToFail = false;
    // The cover is left visible, because setFail below runs its fail animation on it.
    for (engine::Sprite* part : {mSprHead, mSprBody, mSprTail})
        if (part != nullptr) part->setVisible(false);
    setFail();
    scheduleOnce(&GameNoteCont::setReadyToRelease, float(StageTimeManager::Inst()->convertGameTime(0.5)));
}

void GameNoteCont::setReadyToRelease(float) {
    mReadyToRelease = true;
}

void GameNoteCont::setTouch(int touched) {
    mTouch = touched != 0;
    invalidateSprite();
}

void GameNoteCont::setFinish() {
    for (engine::Sprite* part : {mSprHead, mSprBody, mSprTail})
        if (part != nullptr) part->setVisible(false);
    if (mCover != nullptr) mCover->setVisible(false);
}

void GameNoteCont::setFever(bool on) {
    mFever = on;
    invalidateSprite();
}

void GameNoteCont::invalidateSprite() {
    // The order decides: fever wins unless the note has failed, and touch is tested before fail,
    // so the fail pictures appear only while mTouch is false.
    if (mFever && !mFail) {
        setNoteBySpriteName(mSprHead, "fever_node.png");
        setNoteBySpriteName(mSprBody, "fever_cont_node_body.png");
        setNoteBySpriteName(mSprTail, "fever_cont_node_tail.png");
    } else if (mTouch) {
        setNoteBySpriteName(mSprHead, "cont_node_touch.png");
        setNoteBySpriteName(mSprBody, "cont_node_body.png");
        setNoteBySpriteName(mSprTail, "cont_node_tail.png");
    } else if (mFail) {
        setNoteBySpriteName(mSprHead, "cont_node_normal_fail.png");
        setNoteBySpriteName(mSprBody, "cont_node_body_fail.png");
        setNoteBySpriteName(mSprTail, "cont_node_tail_fail.png");
    } else {
        setNoteBySpriteName(mSprHead, "cont_node_normal.png");
        setNoteBySpriteName(mSprBody, "cont_node_body.png");
        setNoteBySpriteName(mSprTail, "cont_node_tail.png");
    }
    // The fever tail picture is drawn 3 points off centre.
    if (mSprTail != nullptr) mSprTail->setPositionX(mFever && !mFail ? 3.0f : 0.0f);
}

void GameNoteCont::setNoteBySpriteName(engine::Sprite* sprite, const char* name) {
    view_support::showPicture(sprite, name);
}

void GameNoteCont::update(float dt) {
    mLifeTime += dt;
    // A last resort for a note that nobody finishes or fails, so that it can still be removed.
    if (mLifeTime > mHoldTime + StageTimeManager::Inst()->convertGameTime(5.0)) mReadyToRelease = true;
}

void GameNoteCont::onEnter() {
    GameObject::onEnter();
    scheduleUpdate();
    // Entering the scene hides the cover, so showCover has an effect only when called after the
    // note was added.
    if (mCover != nullptr) mCover->setVisible(false);
}

void GameNoteCont::onExit() {
    unscheduleUpdate();
    GameObject::onExit();
}
