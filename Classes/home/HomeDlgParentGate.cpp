/*
 * Turns raw touches into digits or wrong answers for the gate's rule object. A touch is recorded
 * when it begins, may be spoiled by moving, by lasting too long or by a second touch, and is
 * judged when it ends. The frame update ages the touches, advances the rule and reports the
 * outcome once. Every change is drawn again by refresh, which reads all it shows from the rule
 * object.
 */
#include "home/HomeDlgParentGate.h"

#include <cmath>

#include "common/GameStrings.h"
#include "common/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/text/LabelBMFont.h"
#include "engine/ui/ControlButton.h"
#include "toolkit/TamoUtil.h"

namespace {

// Tests in the node's own space, so the node's position and scale are accounted for. The right and
// top edges are outside, so a point on the border of two adjoining keys belongs to one of them.
bool contains(const engine::Node* node, const engine::Point& world) {
    if (!node) return false;
    const engine::Point local = node->convertToNodeSpace(world);
    const engine::Size size = node->getContentSize();
    return local.x >= 0.0f && local.y >= 0.0f && local.x < size.width && local.y < size.height;
}

std::string keyName(int digit) {
    return "mNodeKey" + std::to_string(digit);
}

}  // namespace

HomeDlgParentGate::HomeDlgParentGate() : mGate([](int n) { return TamoUtil::random_int(n); }, streak()) {}

ParentGate::Streak& HomeDlgParentGate::streak() {
    // Lives outside any dialog, so closing the gate and opening it again does not clear the wrong
    // answers. It is built on first use, in time for the first gate's constructor.
    static ParentGate::Streak shared;
    return shared;
}

HomeDlgParentGate* HomeDlgParentGate::guard(engine::Node* parent, FastDelegate<void(int)> handler) {
    // The cast gives null when no dialog was made or the layout's root is of another class; the
    // caller's handler then hears 0 at once.
    auto* gate = dynamic_cast<HomeDlgParentGate*>(DlgMessageBox::createDialog(parent, kLayoutFile));
    if (gate) {
        gate->setHandler(handler);
        engine::log::debug("HomeDlgParentGate", "the gate is shown");
    } else if (handler) {
        handler(0);  // without its gate nothing it guards may open
    }
    return gate;
}

int HomeDlgParentGate::keyAt(const engine::Point& world) const {
    for (int digit = 0; digit <= 9; ++digit)
        if (contains(getNode(keyName(digit)), world)) return digit;
    return -1;
}

engine::Point HomeDlgParentGate::keyCentre(int digit) const {
    const engine::Node* key = getNode(keyName(digit));
    if (!key) return engine::Point(-1000.0f, -1000.0f);
    const engine::Size size = key->getContentSize();
    return key->convertToWorldSpace(engine::Point(size.width / 2, size.height / 2));
}

void HomeDlgParentGate::onEnter() {
    HomeParentsDialog::onEnter();
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

void HomeDlgParentGate::onExit() {
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    // The map's keys are touches it does not retain, so none may stay once the gate stops
    // receiving their events.
    mPresses.clear();
    HomeParentsDialog::onExit();
}

void HomeDlgParentGate::spoil(Press& press) {
    // One press costs one wrong answer at most, even if it both moves too far and is held too
    // long.
    if (press.spoiled) return;
    press.spoiled = true;
    mGate.mash();
}

bool HomeDlgParentGate::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (mAnswered) return false;
    auto close = getButtonMap().find("mBtnClose");
    // Declined, so that the close button below this priority can still receive the touch.
    if (close != getButtonMap().end() && contains(close->second, touch->getLocation())) return false;
    Press press;
    press.start = touch->getLocation();
    // A touch begun outside the asking state starts out spoiled: spoil and onTouchEnded then both
    // skip it, so it is neither a tap nor a wrong answer.
    press.spoiled = mGate.getState() != ParentGate::State::Asking;
    if (!mPresses.empty()) {
        // A second finger, or a palm: no grown-up answers with two at once.
        for (auto& other : mPresses)
            spoil(other.second);
        spoil(press);
    }
    // Stored after the checks, because the map keeps a copy and that copy must carry the spoiled
    // mark.
    mPresses[touch] = press;
    refresh();
    return true;
}

void HomeDlgParentGate::onTouchMoved(engine::Touch* touch, engine::Event*) {
    auto found = mPresses.find(touch);
    if (found == mPresses.end()) return;
    const engine::Point moved = touch->getLocation() - found->second.start;
    // Measured as a straight line from the start, not along the path: 15 across and 20 up is 25
    // and spoils the press, 12 and 16 is 20 and does not.
    if (std::hypot(moved.x, moved.y) > kSlop) spoil(found->second);
    refresh();
}

void HomeDlgParentGate::onTouchEnded(engine::Touch* touch, engine::Event*) {
    auto found = mPresses.find(touch);
    if (found == mPresses.end()) return;
    // Copied first, since erasing the entry ends the life of what the iterator points to.
    Press press = found->second;
    mPresses.erase(found);
    if (press.spoiled) return;
    const int key = keyAt(press.start);
    // The test for key >= 0 matters: a touch that starts and ends between keys gives -1 twice,
    // which would otherwise compare equal.
    if (key >= 0 && key == keyAt(touch->getLocation()) && press.held <= kLongestTap) {
        SoundManager::Inst()->enqueueEffect("btn_default.mp3");
        mGate.tapDigit(key);
    } else {
        mGate.mash();
    }
    refresh();
}

void HomeDlgParentGate::onTouchCancelled(engine::Touch* touch, engine::Event*) {
    mPresses.erase(touch);
}

void HomeDlgParentGate::update(float dt) {
    if (mAnswered) return;
    for (auto& entry : mPresses) {
        // Checked each frame, so a press held too long counts as wrong while the finger is still
        // down.
        entry.second.held += double(dt);
        if (entry.second.held > kLongestTap) spoil(entry.second);
    }
    mGate.update(double(dt));
    refresh();
    if (mGate.getState() != ParentGate::State::Passed && mGate.getState() != ParentGate::State::Failed)
        return;
    // Set before the handler is told, so that later frames and touches cannot answer a second
    // time.
    mAnswered = true;
    const bool passed = mGate.getState() == ParentGate::State::Passed;
    // Said in the log so a run can tell whether its gate ever opened.
    engine::log::debug("HomeDlgParentGate", passed ? "the gate opened" : "the gate stayed shut");
    SoundManager::Inst()->enqueueEffect(passed ? "btn_type1.mp3" : "btn_default.mp3");
    sendMessageToHandler(passed ? 1 : 0);
}

void HomeDlgParentGate::refresh() {
    const bool resting = mGate.getState() == ParentGate::State::Resting;
    // Without its words the number is shown in digits: the gate still asks something.
    const std::string words = ParentGate::inWords(
        mGate.getNumber(), [](const std::string& key) { return game_strings::get(key, ""); });
    setLabel("mLbNumber", words);
    if (engine::LabelBMFont* number = getLabel("mLbNumber")) {
        // The longest numbers in words ("seven thousand seven hundred seventy-seven") are wider
        // than the column beside the pad: such a line is drawn smaller, never past the panel.
        if (mNumberScale <= 0.0f) mNumberScale = number->getScaleX();
        const float width = number->getContentSize().width * mNumberScale;
        number->setScale(width > kNumberWidth ? mNumberScale * kNumberWidth / width : mNumberScale);
    }
    std::string entry;
    for (int i = 0; i < ParentGate::kDigits; ++i) {
        if (i) entry += ' ';
        entry += i < int(mGate.getEntry().size()) ? mGate.getEntry()[static_cast<std::size_t>(i)]
                                                  : '-';  // the number font has no underscore
    }
    setLabel("mLbEntry", entry);
    // Rounded up, so 2.1 seconds left reads 3 and 0 is not shown while time remains.
    setLabel("mLbRest", resting ? game_strings::format("parents_gate_wrong", "Not quite. Try again in {0} s",
                                                       std::to_string(int(std::ceil(mGate.getRestLeft()))))
                                : std::string());
    for (int digit = 0; digit <= 9; ++digit)
        if (engine::Node* key = getNode(keyName(digit))) key->setOpacity(resting ? 90 : 255);
}
