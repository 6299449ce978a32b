#pragma once
// The parental gate ("home_dlg_parent_gate.ccbi"): a number in words ("mLbNumber"), the digits
// tapped so far ("mLbEntry"), a number pad of ten keys ("mNodeKey0" to "mNodeKey9") and, after a
// wrong answer, the pause left ("mLbRest"). The rule is ParentGate's; the dialog only says which
// touches are taps of a key: the gate takes every touch on the screen before the pad's dialog
// does (the close button's excepted), and a touch counts as a key's tap when it is the only one
// down, starts and ends on that key, moves less than kSlop and is let go within kLongestTap.
// Every other touch while the gate asks is a wrong answer. Passing tells the handler 1; the
// gate's giving up, the close button or the back key tell it 0. What the gate guards runs only
// on 1.

#include <map>

#include "engine/math/Point.h"
#include "gameplay/ParentGate.h"
#include "home/HomeParentsDialog.h"

class HomeDlgParentGate : public HomeParentsDialog {
  public:
    ENGINE_CREATE_FUNC(HomeDlgParentGate)

    static constexpr const char* kLayoutFile = "home_dlg_parent_gate.ccbi";
    // Before the dialog's own buttons and dim layer.
    static constexpr int kTouchPriority = kButtonPriority - 1;
    static constexpr float kSlop = 24.0f;
    static constexpr double kLongestTap = 1.0;

    // Opens the gate over `parent`; `handler` hears 1 when it was passed, else 0.
    static HomeDlgParentGate* guard(engine::Node* parent, FastDelegate<void(int)> handler);
    // The wrong answers in a row and the pause left, shared by every gate while the game runs.
    static ParentGate::Streak& streak();

    const ParentGate& getGate() const { return mGate; }
    // The key (0 to 9) under a point in world space, or -1.
    int keyAt(const engine::Point& world) const;
    // The middle of a key in world space.
    engine::Point keyCentre(int digit) const;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    void onEnter() override;
    void onExit() override;
    void refresh() override;
    void update(float dt) override;

  protected:
    HomeDlgParentGate();

  private:
    struct Press {
        engine::Point start;
        double held = 0.0;
        bool spoiled = false;  // already counted as a wrong answer, or begun while resting
    };
    void spoil(Press& press);

    // The widest the number in words is drawn, in design points: the column left of the pad.
    static constexpr float kNumberWidth = 490.0f;

    ParentGate mGate;
    float mNumberScale = 0.0f;                 // the number label's scale as the layout gives it
    std::map<engine::Touch*, Press> mPresses;  // the touches this gate claimed, not retained
    bool mAnswered = false;
};
