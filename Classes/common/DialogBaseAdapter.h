#pragma once
// The half-transparent black layer that hosts a dialog over the screen that opened it. While
// attached it claims every touch at its priority, so nothing under the dialog can be pressed;
// the dialog's own buttons sit at a lower (earlier) priority and still work.
//
// Once the dialog has scaled up, the screen under it (dim included) is drawn once into a picture
// that stands for it from then on: the screen under a modal dialog costs one opaque full-screen
// quad a frame instead of everything it holds. What lies under the dim stands still meanwhile.

#include "engine/base/RefPtr.h"
#include "engine/render/LayerColor.h"
#include "engine/render/RenderTexture.h"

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
    void draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWorld) override;

    // The picture of the screen under the dialog, dim included; null until the dialog stands
    // still, without a GL renderer, or after the picture was lost with the GL context.
    engine::RenderTexture* getBackdrop() const { return mBackdrop; }

  protected:
    DialogBaseAdapter() = default;
    // Draws the running scene up to this dim layer into the backdrop picture.
    void freezeBackdrop(float);
    void dropBackdrop();

    engine::Node* mMainLayer = nullptr;  // not owned
    engine::RefPtr<engine::RenderTexture> mBackdrop;
    unsigned int mBackdropReloads = 0;  // the render textures' reloads when it was drawn
    bool mCapturing = false;
};
