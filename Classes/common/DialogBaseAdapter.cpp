#include "common/DialogBaseAdapter.h"

#include "common/DialogBase.h"
#include "common/Util.h"
#include "common/ViewSupport.h"
#include "engine/action/EaseActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "gameplay/StageTimeManager.h"

DialogBaseAdapter::~DialogBaseAdapter() {
    unregisterTouches();
    dropBackdrop();
    // A dialog kept alive past this layer (by the callback that hid it) no longer has one.
    for (engine::Node* child : getChildren())
        if (auto* dialog = dynamic_cast<DialogBase*>(child); dialog && dialog->getAdapter() == this)
            dialog->setAdapter(nullptr);
}

void DialogBaseAdapter::registerTouches(int priority) {
    engine::TouchDispatcher* dispatcher = engine::Director::getInstance()->getTouchDispatcher();
    dispatcher->removeDelegate(this);
    dispatcher->addTargetedDelegate(this, priority, true);
}

void DialogBaseAdapter::unregisterTouches() {
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
}

DialogBase* DialogBaseAdapter::showDialog(engine::Node* parent, const char* file) {
    setAnchorPoint(engine::Point(0.5f, 0.5f));
    setColor(engine::Color3B(0, 0, 0));
    setOpacity(128);
    registerTouches(kTouchPriority);
    mMainLayer = parent;

    engine::Node* node = view_support::loadLayout(file);
    DialogBase* dialog = dynamic_cast<DialogBase*>(node);
    if (!parent || !dialog) {
        // A dim layer with no dialog on it would swallow every touch with nothing to close it:
        // attach nothing and let the caller carry on as if the dialog had been closed.
        engine::log::error("dialog", "%s: %s", file ? file : "(no file)",
                           !parent ? "no screen to show the dialog over"
                           : node  ? "the layout's root is not a dialog"
                                   : "the dialog's layout could not be loaded");
        unregisterTouches();
        mMainLayer = nullptr;
        return nullptr;
    }

    dialog->setAdapter(this);
    addChild(dialog);
    dialog->setAnchorPoint(engine::Point(0.5f, 0.5f));
    dialog->setPosition(Util::ccpPercent(50, 50));
    dialog->setScale(0.95f);
    const float duration = static_cast<float>(StageTimeManager::Inst()->convertGameTime(0.2));
    dialog->runAction(engine::EaseOut::create(engine::ScaleTo::create(duration, 1.0f), 5.0f));
    parent->addChild(this);
    scheduleOnce(&DialogBaseAdapter::freezeBackdrop, duration + 0.05f);
    return dialog;
}

void DialogBaseAdapter::freezeBackdrop(float) {
    engine::Director* director = engine::Director::getInstance();
    auto* gl = dynamic_cast<engine::GLRenderer*>(director->getRenderer());
    engine::Node* scene = director->getRunningScene();
    engine::Node* root = this;
    while (root->getParent())
        root = root->getParent();
    if (!gl || !scene || root != scene || !mMainLayer) {
        // Not on screen on its own (a scene change is under way): try again a little later.
        if (mMainLayer && gl) scheduleOnce(&DialogBaseAdapter::freezeBackdrop, 0.1f);
        return;
    }
    // As many pixels as the design area has on screen, so the picture is as sharp as the screen.
    const engine::ScissorBox& viewport = gl->getViewport();
    engine::RenderTexture* picture = engine::RenderTexture::create(viewport.width, viewport.height);
    if (!picture) return;  // logged; the screen is drawn as before
    picture->setRenderer(gl);
    picture->beginWithClear(0, 0, 0, 1);
    const engine::Size& design = gl->getDesignResolution();
    gl->loadMatrix(engine::GLRenderer::MatrixMode::Projection,
                   engine::Mat4::ortho(0, design.width, 0, design.height));
    mCapturing = true;
    scene->visit(*gl, engine::AffineTransform::identity());
    mCapturing = false;
    gl->setDrawingSuspended(false);
    picture->end();
    picture->getTexture()->setOpaque(true);
    dropBackdrop();
    mBackdrop = picture;
    mBackdropReloads = engine::RenderTexture::getReloadCount();
}

void DialogBaseAdapter::dropBackdrop() {
    mBackdrop = nullptr;
}

void DialogBaseAdapter::draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWorld) {
    auto* gl = dynamic_cast<engine::GLRenderer*>(&renderer);
    if (mCapturing) {
        // The picture ends with the dim: the dialog and whatever is drawn over it stay live.
        engine::LayerColor::draw(renderer, nodeToWorld);
        if (gl) gl->setDrawingSuspended(true);
        return;
    }
    if (mBackdrop && gl &&
        (mBackdropReloads != engine::RenderTexture::getReloadCount() ||
         mBackdrop->getPixelsWide() != gl->getViewport().width ||
         mBackdrop->getPixelsHigh() != gl->getViewport().height)) {
        // The GL context was made again and the picture with it, or the window changed size:
        // draw live, then take it again.
        dropBackdrop();
        scheduleOnce(&DialogBaseAdapter::freezeBackdrop, 0.0f);
    }
    if (!mBackdrop || !gl) {
        engine::LayerColor::draw(renderer, nodeToWorld);
        return;
    }
    // The picture over the whole design area; a render texture's first row is its bottom.
    const engine::Size& design = gl->getDesignResolution();
    const engine::Quad quad =
        engine::Quad::picture(engine::Rect(0, 0, design.width, design.height), 0, 0, 1, 1);
    gl->drawQuads(mBackdrop->getTexture(), gl->getProgram(engine::GLProgram::kPositionTextureColor),
                  engine::BlendFunc::kAlphaPremultiplied, &quad, 1);
}

void DialogBaseAdapter::hideDialog() {
    if (!mMainLayer) return;
    unregisterTouches();
    mMainLayer = nullptr;
    dropBackdrop();
    // Hiding usually runs inside a button callback of the dialog this layer holds; the caller
    // keeps the dialog alive, and this layer may go with its removal: the last thing done here.
    removeFromParentAndCleanup(true);
}

void DialogBaseAdapter::onExit() {
    engine::LayerColor::onExit();
    // Leaving with the whole screen (a scene switch) must not leave a stale touch handler behind.
    unregisterTouches();
}
