#pragma once
// The base of every screen's main layer (the root of the screen's layout).
//
// While on stage it is the running layer, updates every frame (draining one queued sound
// effect per frame), takes the back key and sits on the back-key stack. The class also keeps
// the names of the current and the previous screen.

#include <string>

#include "common/BackBtnHandler.h"
#include "engine/scene/Layer.h"

class BaseLayer : public engine::Layer, public BackBtnHandler {
  public:
    ENGINE_CREATE_FUNC(BaseLayer)
    ~BaseLayer() override;

    // The previous name becomes the current one's, then the current name becomes `name`.
    void setLayerName(const char* name);
    static const std::string& getCurrLayer() { return mCurrLayer; }
    static const std::string& getPrevLayer() { return mPrevLayer; }

    // The main layer that most recently entered the stage (not owned).
    static BaseLayer* getRunningLayer() { return mCurrRunningLayer; }
    static void setRunningLayer(BaseLayer* layer) { mCurrRunningLayer = layer; }

    void onBackBtnClicked() override {}

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void keyBackClicked() override;

  protected:
    BaseLayer() = default;

  private:
    static BaseLayer* mCurrRunningLayer;  // not owned
    static std::string mCurrLayer;
    static std::string mPrevLayer;
};
