/*
 * Decides, frame by frame, which notes the lane taps hit and which are missed. touch collects taps
 * between frames; beginFrame moves them into the frame's own set, letPass and judgeTaps compare
 * that set with the note records, scoreHits pays for the hits found, and endFrame settles the
 * postponed failures and empties the lists, so it must come last. mHits and mFailsAfterJudging
 * hold plain pointers to records, so a record has to stay alive until endFrame or clear has
 * dropped them.
 */
#include "play/NoteJudge.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "gameplay/GameScoreManager.h"
#include "play/GameNoteCont.h"
#include "play/GameNoteNormal.h"

namespace {

// The note player's log: the judge is its part.
const char* const kTag = "NotePlayer";
constexpr int kCategoryContinuous = int(Song::NoteCategory::Continuous);

bool isLeftLane(int direction) {
    return direction == int(Song::Direction::Left);
}

bool isHeld(const NoteNode& record) {
    return record.note.category == kCategoryContinuous;
}

}  // namespace

// Notes sort by time, then lane. The address breaks the last tie, so two different records never
// compare as equal; std::less gives unrelated pointers a total order, which a bare < need not.
bool NoteJudge::NoteOrder::operator()(const NoteNode* a, const NoteNode* b) const {
    if (a->note.time != b->note.time) return a->note.time < b->note.time;
    if (a->note.direction != b->note.direction) return a->note.direction < b->note.direction;
    return std::less<const NoteNode*>()(a, b);
}

bool NoteJudge::isDoubleNoteTouched(const Song::Note& a, const Song::Note& b) {
    return a.timeSlot == b.timeSlot && a.type == b.type && a.category != kCategoryContinuous &&
           b.category != kCategoryContinuous;
}

void NoteJudge::touch(Song::Direction lane, unsigned event, std::optional<double> playTime) {
    const bool left = lane == Song::Direction::Left;
    if (event == kEventTouchDown) (left ? mLeftDown : mRightDown).set(playTime);
    if (event == kEventTouchUpInside) (left ? mLeftUp : mRightUp).set(playTime);
}

void NoteJudge::beginFrame(double last, double now, const Judging& judging, double laneSpeed) {
    mJudging = judging;
    mLaneSpeed = laneSpeed;
    mNow = now;
    // A tap's time lies between the last frame and this one; anything outside (a tap while
    // paused, a clock that moved back) is taken at the nearer end.
    const double from = std::min(last, now);
    // With frames at 10.00 and 10.02, a tap of 10.05 becomes 10.02 and one of 9.90 becomes 10.00.
    // A tap without a time keeps none. The min above keeps the lower bound from exceeding the
    // upper, which clamp requires.
    for (LaneTap* tap : {&mLeftDown, &mRightDown, &mLeftUp, &mRightUp})
        if (tap->at) tap->at = std::clamp(*tap->at, from, now);
    mFrameLeftDown = mLeftDown;
    mFrameRightDown = mRightDown;
    mFrameLeftUp = mLeftUp;
    mFrameRightUp = mRightUp;
    // Emptied at once, so a tap that arrives from here on counts for the next frame.
    mLeftDown = mRightDown = mLeftUp = mRightUp = LaneTap();
}

bool NoteJudge::pressed(Song::Direction lane) const {
    return (lane == Song::Direction::Left ? mFrameLeftDown : mFrameRightDown).on;
}

const NoteJudge::LaneTap& NoteJudge::pressOf(int direction) const {
    return isLeftLane(direction) ? mFrameLeftDown : mFrameRightDown;
}

// A timed tap is judged by the note's computed place, not its view's. At 400 points a second, a
// note due at 10.00 and tapped at 9.95 stood 20 points above the hit line; tapped at 10.05, 20
// below.
int NoteJudge::pressHitType(const NoteNode& record, std::optional<double> at) const {
    if (!at) {
        // At the frame: where its view stands now.
        if (record.view == nullptr) return HitNone;
        const double y = double(record.view->getPositionY()) + mJudging.offsetPoints();
        return mJudging.hitTypeAt(std::fabs(y - Judging::kHitLineY), HitNone);
    }
    // Where the note stood on its lane at the tap's moment: on the line at its chart time,
    // moving at the lane's speed.
    const double y = Judging::kHitLineY + mLaneSpeed * (record.note.time - *at);
    return mJudging.pressAt(y);
}

// A note can cross the fail line between the tap and the frame. With a tap at 10.005, the crossing
// at 10.01 and the frame at 10.02, the note was still alive when pressed. An untimed tap cannot
// show this and gives false.
bool NoteJudge::pressedBeforeItFailed(const NoteNode& record) const {
    const LaneTap& press = pressOf(record.note.direction);
    if (!press.on || !press.at) return false;
    const double y = Judging::kHitLineY + mLaneSpeed * (record.note.time - *press.at);
    return y >= mJudging.failLineY();
}

void NoteJudge::missed(NoteNode& record) {
    if (mScore != nullptr) mScore->resetCombo();
    if (mListener != nullptr) mListener->noteMissed(record);
}

// The record is marked before missed runs, so the listener is handed a note already failed. With a
// null view both casts give null and only the record is marked.
void NoteJudge::fail(NoteNode& record) {
    record.setFail();
    if (auto* normal = dynamic_cast<GameNoteNormal*>(record.view)) normal->setFail();
    if (auto* cont = dynamic_cast<GameNoteCont*>(record.view)) cont->setFail();
    missed(record);
}

void NoteJudge::letPass(NoteNode& record, GameNoteCont* view, double scrolled) {
    // A note is hit once (a held one once at its start) before it can pass the line unhit.
    if (record.hitCnt == 0 && record.isReadyToFail(mJudging.failLineY())) {
        if (pressedBeforeItFailed(record))
            mFailsAfterJudging.push_back(&record);
        else
            fail(record);
    }
    // What follows is for a held note in mid-hold: its start was hit and its end is still to come.
    if (view == nullptr || record.hitCnt != 1 || record.fail) return;
    view->setIdentyChangePos(scrolled);
    view->setTouchedTime(record.touchKeepTime);
    if (view->isReadyToFail()) {
        // Held past its end.
        record.setFail();
        view->setFailAfterTimeOver();
        missed(record);
    }
}

NoteJudge::LaneHits NoteJudge::judgeTaps(const Records& notes) {
    const bool leftDown = mFrameLeftDown.on, rightDown = mFrameRightDown.on;
    LaneHits hit;
    // The two-handed case goes first, because the single-lane checks would take the halves of a
    // double note separately.
    if (checkTwoHandsCollision(notes, leftDown, rightDown)) {
        hit.left = hit.right = true;
        return hit;
    }
    hit.left = checkcollision(notes, Song::Direction::Left, leftDown);
    hit.right = checkcollision(notes, Song::Direction::Right, rightDown);
    if (!hit.left && mFrameLeftUp.on) checkcollisionByUp(notes, Song::Direction::Left);
    if (!hit.right && mFrameRightUp.on) checkcollisionByUp(notes, Song::Direction::Right);
    return hit;
}

bool NoteJudge::checkTwoHandsCollision(const Records& notes, bool leftDown, bool rightDown) {
    if (!leftDown || !rightDown) return false;
    std::vector<HitNote> found;
    for (const auto& owned : notes) {
        NoteNode* record = owned.get();
        if (record->fail || record->finish || isHeld(*record)) continue;
        const int hitType = pressHitType(*record, pressOf(record->note.direction).at);
        if (hitType != HitNone) found.push_back({record, hitType});
    }
    // Exactly two reachable notes must match. A third one in reach makes this false with no record
    // changed, and each lane is then judged alone.
    if (found.size() != 2 || !isDoubleNoteTouched(found[0].node->note, found[1].node->note)) return false;
    for (HitNote& hit : found) {
        if (hit.node->addHitCnt()) {
            hit.node->setCanMove(false);
            hit.node->setFinish();
            mHits.push_back(hit);
        }
    }
    return true;
}

bool NoteJudge::checkcollision(const Records& notes, Song::Direction lane, bool down) {
    if (!down) return false;
    const bool left = lane == Song::Direction::Left;
    // The first record in reach takes the press and the loop ends there, so one press never hits
    // two notes.
    for (const auto& owned : notes) {
        NoteNode* record = owned.get();
        if (record->fail || record->finish) continue;
        if (isLeftLane(record->note.direction) != left) continue;
        // A held note is already taken; a new press belongs to the next note of the lane.
        if (isHeld(*record) && record->hitCnt == 1) continue;
        const std::optional<double> at = pressOf(record->note.direction).at;
        const int hitType = pressHitType(*record, at);
        if (hitType != HitGood && hitType != HitPerfect) continue;
        const bool complete = record->addHitCnt();
        mHits.push_back({record, hitType});
        record->setCanMove(false);
        if (at)
            engine::log::debug(kTag, "a press at %.4f s took the note of %.4f s, %+.1f ms off: %s", *at,
                               record->note.time, (*at - record->note.time) * 1000.0,
                               hitType == HitPerfect ? "perfect" : "good");
        if (isHeld(*record) && record->hitCnt == 1) {
            if (auto* cont = dynamic_cast<GameNoteCont*>(record->view)) {
                cont->showCover();
                // Held since the tap: the hold has already run that long.
                if (at && *at < mNow) {
                    // A tap at 10.005 judged at 10.02 has been held for 0.015 s, which at 400
                    // points a second is 6 points of travel.
                    record->touchKeepTime = mNow - *at;
                    cont->setIdentyChangePos(mLaneSpeed * (mNow - *at));
                    cont->setTouchedTime(record->touchKeepTime);
                }
            }
        } else if (complete) {
            record->setFinish();
        }
        return true;
    }
    return false;
}

void NoteJudge::checkcollisionByUp(const Records& notes, Song::Direction lane) {
    const bool left = lane == Song::Direction::Left;
    for (const auto& owned : notes) {
        NoteNode* record = owned.get();
        if (record->fail || record->finish || isLeftLane(record->note.direction) != left) continue;
        if (!isHeld(*record) || record->hitCnt != 1) continue;
        auto* cont = dynamic_cast<GameNoteCont*>(record->view);
        if (cont == nullptr) continue;
        // Released before this frame: the tail stood that much higher then.
        const LaneTap& release = left ? mFrameLeftUp : mFrameRightUp;
        // The distance is in points: 0.01 s at 400 points a second is 4. An untimed release gives
        // 0, and the record's own check is used.
        const double earlier = release.at ? mLaneSpeed * (mNow - *release.at) : 0.0;
        const int hitType = earlier > 0.0 ? cont->checkUpHitType(earlier) : record->checkUpHitType();
        if (hitType == HitMiss) {
            record->setFail();
            // The press had stopped the note; once missed, it may move again.
            record->setCanMove(true);
            cont->setFail();
            missed(*record);
        } else if (record->addHitCnt()) {
            record->setCanMove(false);
            record->setFinish();
            mHits.push_back({record, hitType});
        }
    }
}

const std::vector<HitNote>& NoteJudge::scoreHits() {
    if (mScore == nullptr) {
        // Without a score manager the frame's hits are dropped, so the caller gets an empty list.
        mHits.clear();
        return mHits;
    }
    // Of a double note the first half is scored as usual and the second is passed noCombo. Marking
    // both as paired keeps either from matching a third hit.
    std::vector<bool> paired(mHits.size(), false);
    for (std::size_t i = 0; i < mHits.size(); ++i) {
        bool noCombo = false;
        for (std::size_t j = 0; j < i; ++j) {
            if (paired[j]) continue;
            const Song::Note& a = mHits[j].node->note;
            const Song::Note& b = mHits[i].node->note;
            if (isLeftLane(a.direction) != isLeftLane(b.direction) && isDoubleNoteTouched(a, b)) {
                paired[j] = paired[i] = true;
                noCombo = true;
                break;
            }
        }
        mScore->addScoreByNote(mHits[i].node->note, mHits[i].hitType, false, noCombo);
    }
    return mHits;
}

// A postponed note may have been hit by judgeTaps meanwhile, so its state is tested again before
// it fails. Run after scoreHits, these misses reset the combo once the frame's hits are scored.
void NoteJudge::endFrame() {
    mHits.clear();
    // The notes a press of this frame could still reach fail now if it did not take them.
    for (NoteNode* record : mFailsAfterJudging)
        if (!record->fail && !record->finish && record->hitCnt == 0) fail(*record);
    mFailsAfterJudging.clear();
    // Without this, pressed would keep reporting the old tap until the next beginFrame.
    mFrameLeftDown = mFrameRightDown = mFrameLeftUp = mFrameRightUp = LaneTap();
}

void NoteJudge::clear() {
    mHits.clear();
    mFailsAfterJudging.clear();
}
