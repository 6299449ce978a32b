/*
 * Keeps the state of a held note: its head, a body stretched to the hold's length, a tail at the
 * body's end and a cover. setShowTime lays the parts out, setTouchedTime shortens the body during
 * the hold, and checkUpHitType judges the release by how far the tail has come down. Touch and
 * fail flags choose the pictures. mReadyToFail and mReadyToRelease only signal that the note is
 * due; nothing here removes it.
 */
#include "presentation/GameNoteCont.h"

#include "gameplay/NotePlayer.h"
#include "gameplay/StageTimeManager.h"
#include "presentation/GameNoteContCover.h"

namespace {
// Retains the new node before releasing the old one, so rebinding the same node does not drop its
// last reference.
void assign(engine::Node*& member, engine::Node* node) {
    if (node != nullptr) node->retain();
    if (member != nullptr) member->release();
    member = node;
}
}  // namespace

GameNoteCont::~GameNoteCont() {
    for (engine::Node* part :
         {mSprHead, mSprTail, mSprBody, static_cast<engine::Node*>(mCover), mCoverOutroSuccessBase})
        if (part != nullptr) part->release();
}

void GameNoteCont::setParts(engine::Node* head, engine::Node* body, engine::Node* tail,
                            GameNoteContCover* cover, engine::Node* coverOutroSuccessBase) {
    assign(mSprHead, head);
    assign(mSprBody, body);
    assign(mSprTail, tail);
    // A GameNoteContCover pointer cannot bind to assign's Node pointer reference, so a local copy
    // goes through the retain and release and the typed member is set afterwards.
    engine::Node* coverNode = mCover;
    assign(coverNode, cover);
    mCover = cover;
    assign(mCoverOutroSuccessBase, coverOutroSuccessBase);
}

void GameNoteCont::setNoteInfo(Song::Note& start, Song::Note& end) {
    mStartNote = start;
    mEndNote = end;
}

void GameNoteCont::setShowTime(double holdSeconds, float, double pixelsPerSecond) {
    mHoldTime = holdSeconds;
    if (mSprBody != nullptr) {
        // The body is scaled to one body height less than the hold's scroll distance: a hold that
        // scrolls 5 body heights gets scale 4. A hold shorter than one body height gives a
        // negative scale, which setTouchedTime turns into 0.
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

// Takes the distance gathered in mIdentyChangePos off the body and clears it, so the same distance
// is not taken twice. At scale 4 with half a body height gathered, the scale becomes 3.5. A failed
// note keeps its length.
void GameNoteCont::setTouchedTime(double keepSeconds) {
    if (mFail) return;
    mTouchedTime = keepSeconds;
    if (mSprBody != nullptr) {
        const float s = mSprBody->getScaleY();
        if (s > 0.0f) {
            const float length = float(s * kBodyHeight) - float(mIdentyChangePos);
            mSprBody->setScaleY(float(length / kBodyHeight));
            if (mSprTail != nullptr) {
                const float anchorY = mSprTail->getAnchorPoint().y;
                mSprTail->setPositionY(float(int(mSprBody->getPositionY() + length)) +
                                       anchorY * float(kBodyHeight) - 2.0f);
            }
        } else {
            // A used-up body is pinned at 0, and the tail stays where it was last put.
            mSprBody->setScaleY(0.0f);
        }
    }
    // Strictly longer than the hold: 2.1 s on a 2 s note raises the flag, exactly 2 s does not.
    // The note is only marked here, not failed.
    if (mTouchedTime > mHoldTime && !mFail) mReadyToFail = true;
    mIdentyChangePos = 0.0;
}

// Returns 3, 2 or 1, best first, by the tail's height. The limits widen with speed: a tail at 40
// gives 2 at speed 1 (not below 30, but below 60) and 3 at speed 3 (below 45). A missing tail
// counts as height 0 and gives 3.
int GameNoteCont::checkUpHitType() const {
    double perfect = 30.0, good = 60.0;
    if (NotePlayer::mSpeed == 2.0) {
        perfect = 37.5;
        good = 75.0;
    } else if (NotePlayer::mSpeed == 3.0) {
        perfect = 45.0;
        good = 90.0;
    }
    const double tailY = mSprTail != nullptr ? mSprTail->getPositionY() : 0.0;
    if (tailY < perfect) return 3;
    if (tailY < good) return 2;
    return 1;
}

void GameNoteCont::setFail() {
    mFail = true;
    mReadyToFail = false;
    // The failed pictures appear only if the touch has been cleared, because invalidateSprite
    // tests mTouch first.
    invalidateSprite();
    if (mCover != nullptr) mCover->setFail();
}

void GameNoteCont::setFailAfterTimeOver() {
    mReadyToFail = false;
    // The cover is left out here, so the fail timeline that setFail starts on it can still be seen
    // before the release flag is set.
    for (engine::Node* part : {mSprHead, mSprBody, mSprTail})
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
    for (engine::Node* part : {mSprHead, mSprBody, mSprTail, static_cast<engine::Node*>(mCover)})
        if (part != nullptr) part->setVisible(false);
}

// Touched wins over failed, and failed over normal. The touched state differs from normal in the
// head alone.
void GameNoteCont::invalidateSprite() {
    if (mTouch) {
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
    if (mSprTail != nullptr) mSprTail->setPositionX(0.0f);
}

void GameNoteCont::setNoteBySpriteName(engine::Node* sprite, const char* name) {
    if (sprite == nullptr || name == nullptr) return;
    if (sprite == mSprHead) mHeadPicture = name;
    if (sprite == mSprBody) mBodyPicture = name;
    if (sprite == mSprTail) mTailPicture = name;
}

std::string GameNoteCont::getPictureName(const engine::Node* part) const {
    // The null test matters because an unbound member is null too and would otherwise match a null
    // argument.
    if (part != nullptr && part == mSprHead) return mHeadPicture;
    if (part != nullptr && part == mSprBody) return mBodyPicture;
    if (part != nullptr && part == mSprTail) return mTailPicture;
    return std::string();
}

void GameNoteCont::update(float dt) {
    mLifeTime += dt;
    // A backstop: a note that nothing else has finished still becomes ready for release, once its
    // hold time plus a margin has passed.
    if (mLifeTime > mHoldTime + StageTimeManager::Inst()->convertGameTime(5.0)) mReadyToRelease = true;
}

void GameNoteCont::onEnter() {
    engine::Node::onEnter();
    scheduleUpdate();
    if (mCover != nullptr) mCover->setVisible(false);
}

void GameNoteCont::onExit() {
    unscheduleUpdate();
    engine::Node::onExit();
}
