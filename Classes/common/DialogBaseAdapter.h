#pragma once
// The half-transparent black layer that hosts a dialog over the screen that opened it. While
// attached it claims every touch at its priority, so nothing under the dialog can be pressed;
// the dialog's own buttons sit at a lower (earlier) priority and still work.

#include "engine/render/LayerColor.h"

class DialogBase;

class DialogBaseAdapter : public engine::LayerColor {
  public:
    ENGINE_CREATE_FUNC(DialogBaseAdapter)
    ~DialogBaseAdapter() override;

    // The dim layer's priority for ordinary dialogs.
    static constexpr int kTouchPriority = -129;

    // Loads the dialog in `file` and shows it over `parent`, centred, scaling up from 0.95.
    // Answers the dialog, or null, logged, when the file gives no dialog; nothing is attached
    // then, so the screen stays usable.
    DialogBase* showDialog(engine::Node* parent, const char* file);
    // Detaches the dim layer and the dialog from the screen; nothing when already hidden.
    void hideDialog();
    // The node the dialog is shown over (not owned); null once hidden.
    engine::Node* getMainLayer() const { return mMainLayer; }

    // Registers (again) as the targeted handler that swallows every touch, at `priority`.
    void registerTouches(int priority);
    void unregisterTouches();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override { return true; }
    void onExit() override;

  protected:
    DialogBaseAdapter() = default;

    engine::Node* mMainLayer = nullptr;  // not owned
};
