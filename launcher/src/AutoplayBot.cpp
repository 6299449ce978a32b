#include "launcher/AutoplayBot.h"

#include <cmath>

#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "gameplay/GameMainLayer.h"
#include "gameplay/NoteNode.h"
#include "gameplay/NotePlayer.h"
#include "presentation/GameNoteCont.h"
#include "presentation/GameNoteDrum.h"

namespace launcher {
namespace {

// The hit line's height and how near a note's next position must be to count as on it: well
// inside the perfect window.
constexpr float kHitLine = static_cast<float>(NotePlayer::kHitLineY);
constexpr float kNear = 15.0f;
// A held note is let go when its tail is this close above its head.
constexpr float kTailNear = 20.0f;
// The drum is tapped every ninth frame: several taps a second, like a child drumming.
constexpr long kDrumEvery = 9;
// A touch id no finger, script or key uses.
constexpr int kDrumTouchId = 120;

}  // namespace

void AutoplayBot::step(GameMainLayer* game, double step) {
    ++mFrame;
    if (!game) return;
    NotePlayer* player = game->getNotePlayer();
    if (!player || player->isPaused()) return;
    const float advance = static_cast<float>(player->getLaneSpeed() * step);
    bool pressLeft = false, pressRight = false, releaseLeft = false, releaseRight = false;
    for (NoteNode* record : player->getActiveNotes()) {
        if (record->fail || record->finish || record->view == nullptr) continue;
        const bool left = record->note.direction == 1;
        if (record->hitCnt == 0) {
            const float next = record->view->getPositionY() - advance;
            if (std::fabs(next - kHitLine) < kNear) (left ? pressLeft : pressRight) = true;
        } else if (auto* held = dynamic_cast<GameNoteCont*>(record->view)) {
            if (held->getTail() && held->getTail()->getPositionY() - advance < kTailNear)
                (left ? releaseLeft : releaseRight) = true;
        }
    }
    if (pressLeft) player->touchLeftController(NotePlayer::kEventTouchDown);
    if (pressRight) player->touchRightController(NotePlayer::kEventTouchDown);
    if (releaseLeft) player->touchLeftController(NotePlayer::kEventTouchUpInside);
    if (releaseRight) player->touchRightController(NotePlayer::kEventTouchUpInside);
    mPresses += (pressLeft ? 1 : 0) + (pressRight ? 1 : 0);

    GameNoteDrum* drum = player->getDrumNote();
    if (drum && drum->isVisible() && !drum->isInOutro() && mFrame % kDrumEvery == 0) {
        // The drum takes real touches, in the middle of its zone.
        engine::Touch* touch = engine::Touch::create();
        touch->setTouchInfo(kDrumTouchId, engine::Point(480.0f, 320.0f), 640.0f);
        engine::TouchDispatcher* dispatcher = engine::Director::getInstance()->getTouchDispatcher();
        dispatcher->touchesBegan({touch});
        dispatcher->touchesEnded({touch});
        ++mDrumTaps;
    }
}

}  // namespace launcher
