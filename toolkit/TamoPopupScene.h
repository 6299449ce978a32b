#pragma once
// A TamoScene shown as a child over another scene (or any node): while it is on stage the touch
// and key handlers beneath it are switched off, and when it leaves exactly those that were on are
// switched back on. The back key closes it.

#include <vector>

#include "toolkit/TamoScene.h"

class TamoPopupScene : public TamoScene {
  public:
    static TamoPopupScene* create(const std::string& file, int type = kLayoutDefault);
    ~TamoPopupScene() override;

    bool initWithLayoutFile(const std::string& file, int type) override;
    virtual bool initWithConfig(bool freezeTouches, bool freezeKeys);
    // Adds the popup to parent (the running scene when null) at z.
    virtual void showPopup(engine::Node* parent, int z);
    virtual void closePopup();
    void keyBackClicked() override;

    void onEnter() override;
    void onExit() override;

    const std::vector<engine::Node*>& getFrozenTouchables() const { return mSavedTouchables; }
    const std::vector<engine::Node*>& getFrozenKeypadables() const { return mSavedKeypadables; }

  protected:
    TamoPopupScene() = default;
    void releaseSaved();

    engine::Node* mParent = nullptr;  // not owned
    bool mFreezeTouches = true;
    bool mFreezeKeys = true;
    std::vector<engine::Node*> mSavedTouchables;   // retained
    std::vector<engine::Node*> mSavedKeypadables;  // retained
};
