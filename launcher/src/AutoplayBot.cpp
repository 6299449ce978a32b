#include "launcher/AutoplayBot.h"

#include <algorithm>

#include "common/Constants.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "gameplay/GameState.h"
#include "gameplay/Song.h"
#include "gameplay/StageTimeManager.h"
#include "play/GameMainLayer.h"
#include "play/GameMoviePlayer.h"
#include "play/NotePlayer.h"

namespace launcher {
namespace {

// Chart categories: a held note's points and the drum section's marks; the rest are taps.
constexpr int kCategoryDrum = 200;
constexpr int kCategoryContinuous = 300;
// Touch ids no finger, script or key uses: one per lane and one for the drum.
constexpr int kLaneTouchId[2] = {121, 122};
constexpr int kDrumTouchId = 120;
// The drum counts one hit per 0.1 s of stage time; a little more keeps float rounding from
// wasting a tap.
constexpr double kDrumInterval = 0.1 + 0.002;
// Drum taps stay this far inside the section, where the drum is surely showing.
constexpr double kDrumMargin = 0.05;

engine::Touch* makeTouch(int id, float x, float y) {
    engine::Touch* touch = engine::Touch::create();
    const float height = static_cast<float>(Constants::Define::ScreenHeight);
    touch->setTouchInfo(id, engine::Point(x, height - y), height);
    return touch;
}

}  // namespace

AutoplayBot::~AutoplayBot() {
    for (engine::Touch*& touch : mTouch)
        if (touch) {
            touch->release();
            touch = nullptr;
        }
}

void AutoplayBot::reset() {
    for (int lane = 0; lane < 2; ++lane)
        if (mTouch[lane]) touchUp(lane);
    mNext = 0;
    mHeldUntil[0] = mHeldUntil[1] = -1;
    mLastTime = -1.0;
    mLastDrumTap = -1.0;
}

void AutoplayBot::plan() {
    mPlan.clear();
    mDrums.clear();
    const Song::NoteInfo* chart = NotePlayer::getPlayItem().noteInfo;
    mChart = chart;
    if (!chart) return;
    const std::vector<Song::Note>& notes = chart->notes;
    int openHeld[2] = {-1, -1};  // the plan index of a held note waiting for its end point
    bool drumOpen = false;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const Song::Note& note = notes[i];
        const int lane = note.direction == int(Song::Direction::Left) ? 0 : 1;
        if (note.category == kCategoryDrum) {
            // A mark written twice at one slot is one mark.
            if (i > 0 && notes[i - 1].category == kCategoryDrum && notes[i - 1].timeSlot == note.timeSlot)
                continue;
            if (!drumOpen)
                mDrums.push_back({note.time, note.time});
            else
                mDrums.back().to = note.time;
            drumOpen = !drumOpen;
        } else if (note.category == kCategoryContinuous) {
            if (openHeld[lane] < 0) {
                openHeld[lane] = static_cast<int>(mPlan.size());
                mPlan.push_back({lane, note.time + mLate, note.time + mLate, true});
            } else {
                mPlan[static_cast<std::size_t>(openHeld[lane])].up = note.time + mLate;
                openHeld[lane] = -1;
            }
        } else {
            mPlan.push_back({lane, note.time + mLate, note.time + mLate, false});
        }
    }
    std::stable_sort(mPlan.begin(), mPlan.end(),
                     [](const Press& a, const Press& b) { return a.down < b.down; });
}

void AutoplayBot::touchDown(int lane) {
    if (mTouch[lane]) touchUp(lane);
    engine::Touch* touch = makeTouch(kLaneTouchId[lane], lane == 0 ? kLeftLaneX : kRightLaneX, kLaneY);
    touch->retain();
    mTouch[lane] = touch;
    engine::Director::getInstance()->getTouchDispatcher()->touchesBegan({touch});
    ++mPresses;
}

void AutoplayBot::touchUp(int lane) {
    engine::Touch* touch = mTouch[lane];
    if (!touch) return;
    mTouch[lane] = nullptr;
    engine::Director::getInstance()->getTouchDispatcher()->touchesEnded({touch});
    touch->release();
}

void AutoplayBot::tapDrum() {
    engine::Touch* touch = makeTouch(kDrumTouchId, kDrumX, kDrumY);
    engine::TouchDispatcher* dispatcher = engine::Director::getInstance()->getTouchDispatcher();
    dispatcher->touchesBegan({touch});
    dispatcher->touchesEnded({touch});
    ++mDrumTaps;
}

void AutoplayBot::step(GameMainLayer* game, double step) {
    if (game != mGame || NotePlayer::getPlayItem().noteInfo != mChart) {
        reset();
        mGame = game;
        plan();
    }
    if (!game || game->getCurrentGameState() != GameState::Start || !game->getMoviePlayer()) return;
    // The play time this frame will judge at: the song player's time plus the frame's step.
    const double played = game->getMoviePlayer()->getCurrentPlayTime();
    if (mLastTime >= 0.0 && played + 0.5 < mLastTime) reset();  // the song started over: a replay
    const bool moving = played != mLastTime;
    mLastTime = played;
    if (!moving) return;  // paused, or the song has not started
    const double now = played + step;
    const double due = now + step / 2;

    // Let go first: a held note at its end, a tapped note one frame after its press.
    for (int lane = 0; lane < 2; ++lane) {
        if (!mTouch[lane]) continue;
        const int held = mHeldUntil[lane];
        if (held < 0 || mPlan[static_cast<std::size_t>(held)].up < due) {
            touchUp(lane);
            mHeldUntil[lane] = -1;
        }
    }
    while (mNext < mPlan.size() && mPlan[mNext].down < due) {
        const Press& press = mPlan[mNext];
        // A note long gone (the bot started late) is left alone.
        if (press.down > now - 0.25) {
            touchDown(press.lane);
            mHeldUntil[press.lane] = press.held ? static_cast<int>(mNext) : -1;
        }
        ++mNext;
    }

    for (const DrumSection& drum : mDrums) {
        if (now < drum.from + kDrumMargin || now > drum.to - kDrumMargin) continue;
        const double stage = StageTimeManager::Inst()->getCurrTime();
        if (mLastDrumTap < 0.0 || stage - mLastDrumTap >= kDrumInterval || stage < mLastDrumTap) {
            tapDrum();
            mLastDrumTap = stage;
        }
        break;
    }
}

}  // namespace launcher
