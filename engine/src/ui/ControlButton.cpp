/*
 * A push button made of a title label and a stretchable background, with titles, colours and
 * backgrounds kept per state. Setters and flag changes lead to needsLayout, which picks what suits
 * the current state and computes the size. The touch methods move the button through pressed,
 * dragged and released, updating the highlight before they send the matching control event.
 */
#include "engine/ui/ControlButton.h"

#include <algorithm>

#include "engine/render/SpriteFrame.h"
#include "engine/text/LabelTTF.h"
#include "engine/ui/Scale9Sprite.h"

namespace engine {

ControlButton* ControlButton::create() {
    ControlButton* button = new ControlButton();
    return finishCreate(button, button->init());
}

ControlButton* ControlButton::create(Scale9Sprite* background) {
    ControlButton* button = create();
    if (button && background) button->setBackgroundSpriteForState(background, kControlStateNormal);
    return button;
}

ControlButton* ControlButton::create(const std::string& title, const std::string& fontName, float fontSize) {
    ControlButton* button = create();
    if (!button) return nullptr;
    button->setTitleFont(fontName, fontSize);
    button->setTitleForState(title, kControlStateNormal);
    return button;
}

bool ControlButton::init() {
    if (!Control::init()) return false;
    // needsLayout does nothing while the label is null, so the label must exist before the first
    // real layout. Its z-order of 1 keeps it above the background, which is added at 0.
    mTitleLabel = LabelTTF::create("", "", 24);
    if (!mTitleLabel) return false;
    addChild(mTitleLabel, 1);
    needsLayout();
    return true;
}

ControlButton::~ControlButton() = default;

void ControlButton::setTitleForState(const std::string& title, ControlState state) {
    mTitles[state] = title;
    needsLayout();
}

std::string ControlButton::getTitleForState(ControlState state) const {
    auto it = mTitles.find(state);
    // A state without its own title uses the normal one, and without that an empty string. Colours
    // and backgrounds fall back the same way, ending in white and null.
    if (it == mTitles.end()) it = mTitles.find(kControlStateNormal);
    return it == mTitles.end() ? std::string() : it->second;
}

void ControlButton::setTitleColorForState(const Color3B& color, ControlState state) {
    mTitleColors[state] = color;
    needsLayout();
}

Color3B ControlButton::getTitleColorForState(ControlState state) const {
    auto it = mTitleColors.find(state);
    if (it == mTitleColors.end()) it = mTitleColors.find(kControlStateNormal);
    return it == mTitleColors.end() ? Color3B::white() : it->second;
}

// Uses the label directly, so init must have succeeded first.
void ControlButton::setTitleFont(const std::string& fontName, float fontSize) {
    mTitleLabel->setFontName(fontName);
    mTitleLabel->setFontSize(fontSize);
    needsLayout();
}

void ControlButton::setBackgroundSpriteForState(Scale9Sprite* sprite, ControlState state) {
    auto it = mBackgrounds.find(state);
    if (it != mBackgrounds.end()) {
        if (it->second == sprite) return;
        // The replaced sprite is on show, so it is detached now and forgotten; needsLayout then
        // attaches whichever background suits the state. Passing a null sprite just removes the
        // entry.
        if (it->second == mShownBackground) {
            removeChild(mShownBackground, true);
            mShownBackground = nullptr;
        }
        mBackgrounds.erase(it);
    }
    if (sprite) mBackgrounds[state] = sprite;
    needsLayout();
}

void ControlButton::setBackgroundSpriteFrameForState(SpriteFrame* frame, ControlState state) {
    setBackgroundSpriteForState(Scale9Sprite::createWithSpriteFrame(frame), state);
}

Scale9Sprite* ControlButton::getBackgroundSpriteForState(ControlState state) const {
    auto it = mBackgrounds.find(state);
    if (it == mBackgrounds.end()) it = mBackgrounds.find(kControlStateNormal);
    return it == mBackgrounds.end() ? nullptr : it->second;
}

Scale9Sprite* ControlButton::getBackgroundSprite() const {
    return mShownBackground;
}

void ControlButton::setPreferredSize(const Size& size) {
    mPreferredSize = size;
    needsLayout();
}

void ControlButton::setMargins(float horizontal, float vertical) {
    mMarginH = horizontal;
    mMarginV = vertical;
    needsLayout();
}

// Brings title, colour, background and size in line with getState. The mLayingOut flag stops a
// nested call, should one of the changes made here lead back to this method.
void ControlButton::needsLayout() {
    if (!mTitleLabel || mLayingOut) return;
    mLayingOut = true;
    ControlState state = getState();
    mTitleLabel->setString(getTitleForState(state));
    mTitleLabel->setColor(getTitleColorForState(state));

    Scale9Sprite* background = getBackgroundSpriteForState(state);
    // Children are swapped only when the sprite differs, so states that fall back to the same
    // background do not detach and attach it again.
    if (background != mShownBackground) {
        if (mShownBackground) removeChild(mShownBackground, true);
        mShownBackground = background;
        if (background) {
            // A node can have only one parent, so the sprite leaves its old one first, without
            // cleanup because it goes on being used.
            if (background->getParent()) background->removeFromParentAndCleanup(false);
            addChild(background, 0);
        }
    }

    Size size = mPreferredSize;
    // The preferred size counts only if both sides are positive. Otherwise the larger of padded
    // title and original background is taken per side: a title of 80x20 with margins 10 and 5
    // gives 100x30, and with a 60x40 background the button becomes 100x40.
    if (size.width <= 0 || size.height <= 0) {
        const Size& title = mTitleLabel->getContentSize();
        Size original = background ? background->getOriginalSize() : Size();
        // An empty title gets no margins, so the background alone sets the size.
        float titleW = title.width > 0 ? title.width + 2 * mMarginH : 0;
        float titleH = title.height > 0 ? title.height + 2 * mMarginV : 0;
        size = Size(std::max(titleW, original.width), std::max(titleH, original.height));
    }
    setContentSize(size);
    Point centre(size.width / 2, size.height / 2);
    mTitleLabel->setPosition(centre);
    if (background) {
        background->setContentSize(size);
        background->setPosition(centre);
    }
    mLayingOut = false;
}

bool ControlButton::onTouchBegan(Touch* touch, Event*) {
    // Returning false declines the touch. Parents are checked too, since a visible button may sit
    // in a hidden container.
    if (!isTouchInside(touch) || !mEnabled || !isVisible() || !hasVisibleParents()) return false;
    mPushed = true;
    setHighlighted(true);
    sendActionsForControlEvents(kControlEventTouchDown);
    return true;
}

void ControlButton::onTouchMoved(Touch* touch, Event*) {
    // A button disabled or selected during the press stops following the finger: it drops the
    // highlight and sends no drag events.
    if (!mEnabled || !mPushed || mSelected) {
        if (mHighlighted) setHighlighted(false);
        return;
    }
    bool inside = isTouchInside(touch);
    // The highlight doubles as the memory of whether the finger was inside at the last move.
    // Crossing the edge sends Enter or Exit once; further moves on the same side send DragInside
    // or DragOutside.
    if (inside && !mHighlighted) {
        setHighlighted(true);
        sendActionsForControlEvents(kControlEventTouchDragEnter);
    } else if (inside) {
        sendActionsForControlEvents(kControlEventTouchDragInside);
    } else if (mHighlighted) {
        setHighlighted(false);
        sendActionsForControlEvents(kControlEventTouchDragExit);
    } else {
        sendActionsForControlEvents(kControlEventTouchDragOutside);
    }
}

void ControlButton::onTouchEnded(Touch* touch, Event*) {
    mPushed = false;
    // Cleared before sending, so handlers already see the released state. The touch position is
    // tested before the first handler runs and decides between UpInside and UpOutside.
    setHighlighted(false);
    sendActionsForControlEvents(isTouchInside(touch) ? kControlEventTouchUpInside
                                                     : kControlEventTouchUpOutside);
}

void ControlButton::onTouchCancelled(Touch*, Event*) {
    mPushed = false;
    setHighlighted(false);
    sendActionsForControlEvents(kControlEventTouchCancel);
}

void ControlButton::setEnabled(bool enabled) {
    // Disabling ends the current press, so enabling the button again while the finger is still
    // down does not revive the drag.
    if (!enabled) mPushed = false;
    Control::setEnabled(enabled);
}

void ControlButton::setSelected(bool selected) {
    Control::setSelected(selected);
}

void ControlButton::setHighlighted(bool highlighted) {
    Control::setHighlighted(highlighted);
}

}  // namespace engine
