#include "toolkit/TamoTransition_CrossFade.h"

#include "engine/action/CompositeActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/LayerColor.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace {

// The scene drawn into a window-sized picture, placed so that it covers the window.
engine::RenderTexture* snapshot(engine::GLRenderer* gl, engine::Scene* scene, const engine::Size& win) {
    engine::RenderTexture* picture =
        engine::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    if (!picture) return nullptr;
    picture->setRenderer(gl);
    picture->beginWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    if (scene) scene->visit(*gl, engine::AffineTransform::identity());
    picture->end();
    picture->setPosition(win.width / 2.0f, win.height / 2.0f);
    return picture;
}

}  // namespace

TamoTransition_CrossFade* TamoTransition_CrossFade::create(float duration, engine::Scene* scene) {
    auto* transition = new TamoTransition_CrossFade();
    return engine::finishCreate(transition, transition->initWithDuration(duration, scene));
}

void TamoTransition_CrossFade::onEnter() {
    engine::TransitionScene::onEnter();
    mHasPictures = false;
    auto* gl = dynamic_cast<engine::GLRenderer*>(engine::Director::getInstance()->getRenderer());
    engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::RenderTexture* out = gl ? snapshot(gl, mOutScene, win) : nullptr;
    if (out) letOutgoingSceneGo();
    engine::RenderTexture* in = gl ? snapshot(gl, mInScene, win) : nullptr;
    if (!out || !in) {
        runAction(
            engine::Sequence::create(engine::DelayTime::create(mDuration),
                                     engine::CallFunc::create(this, &TamoTransition_CrossFade::finish)));
        return;
    }
    engine::LayerColor* layer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0));
    layer->setTag(static_cast<int>(kLayerTag));
    layer->addChild(in);
    layer->addChild(out);
    out->getSprite()->setBlendFunc(engine::BlendFunc::kAlphaNonPremultiplied);
    addChild(layer, 2);
    mHasPictures = true;
    out->getSprite()->runAction(
        engine::Sequence::create(engine::FadeTo::create(mDuration, 0),
                                 engine::CallFunc::create(this, &TamoTransition_CrossFade::finish)));
}

// From now on the outgoing scene's picture stands in for it: the scene leaves the stage and,
// when the director sends cleanup, is cleaned up and let go at once (an empty scene takes its
// place), and the pictures only it used are dropped, before the incoming scene is drawn.
void TamoTransition_CrossFade::letOutgoingSceneGo() {
    mOutScene->onExit();
    if (mSendCleanupToScene) mOutScene->cleanup();
    // An empty scene on stage in its place, so the transition's own end has one to take off.
    engine::Scene* standIn = engine::Scene::create();
    engine::safeAssign(mOutScene, standIn);
    mOutScene->onEnter();
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    engine::TextureCache::getInstance()->removeUnusedTextures();
}

void TamoTransition_CrossFade::onExit() {
    engine::TransitionScene::onExit();
    removeChildByTag(static_cast<int>(kLayerTag), true);
    mHasPictures = false;
}

void TamoTransition_CrossFade::visit(engine::Renderer& renderer,
                                     const engine::AffineTransform& parentToWorld) {
    // With the pictures taken, only they are drawn; the live scenes stay hidden behind them.
    if (mHasPictures) {
        engine::Scene::visit(renderer, parentToWorld);
    } else {
        engine::TransitionScene::visit(renderer, parentToWorld);
    }
}
