#pragma once
// A push button: a nine-slice background and a title per state (normal, highlighted, disabled,
// selected; a state without its own falls back to normal).
//
// Touches: down on the button sends touch down (1) and highlights; moving sends drag inside,
// drag exit (leaving, unhighlighting), drag outside, drag enter (coming back); lifting sends
// touch up inside (32) when the finger is on the button, else touch up outside (64), never
// both; a cancelled touch sends cancel (128). Each button tracks its own touch, so two buttons
// held by two fingers each get their own events in the same frame.

#include <map>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/ui/Control.h"

namespace engine {

class LabelTTF;
class Scale9Sprite;
class SpriteFrame;

class ControlButton : public Control {
  public:
    static ControlButton* create();
    static ControlButton* create(Scale9Sprite* background);
    static ControlButton* create(const std::string& title, const std::string& fontName, float fontSize);
    bool init() override;
    ~ControlButton() override;

    void setTitleForState(const std::string& title, ControlState state);
    std::string getTitleForState(ControlState state) const;
    void setTitleColorForState(const Color3B& color, ControlState state);
    Color3B getTitleColorForState(ControlState state) const;
    LabelTTF* getTitleLabel() const { return mTitleLabel; }
    void setTitleFont(const std::string& fontName, float fontSize);

    // The background of a state; retained, shown only in that state.
    void setBackgroundSpriteForState(Scale9Sprite* sprite, ControlState state);
    void setBackgroundSpriteFrameForState(SpriteFrame* frame, ControlState state);
    Scale9Sprite* getBackgroundSpriteForState(ControlState state) const;
    // The background in use now.
    Scale9Sprite* getBackgroundSprite() const;

    // A fixed size; (0, 0) sizes the button to its background and title.
    void setPreferredSize(const Size& size);
    const Size& getPreferredSize() const { return mPreferredSize; }
    void setMargins(float horizontal, float vertical);

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    void setEnabled(bool enabled) override;
    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;
    bool isPushed() const { return mPushed; }

  protected:
    ControlButton() = default;
    void needsLayout() override;

    LabelTTF* mTitleLabel = nullptr;  // child
    std::map<unsigned int, std::string> mTitles;
    std::map<unsigned int, Color3B> mTitleColors;
    std::map<unsigned int, RefPtr<Scale9Sprite>> mBackgrounds;  // the one in use is also a child
    Scale9Sprite* mShownBackground = nullptr;
    Size mPreferredSize;
    float mMarginH = 12.0f;
    float mMarginV = 2.0f;
    bool mPushed = false;
    bool mLayingOut = false;
};

}  // namespace engine
