#pragma once
// An instant action that runs a command set on a TamoScene: what a timeline callback keyframe
// or a command menu item becomes. The action retains its set but not its scene: the actions live
// inside the scene's own tree (a scene retained by them would never go away). Copies keep both.

#include "engine/action/Action.h"

class TamoCommandSet;
class TamoScene;

class TamoCommandAction : public engine::ActionInstant {
  public:
    static TamoCommandAction* create(TamoScene* scene, TamoCommandSet* set);
    ~TamoCommandAction() override;

    engine::Action* clone() const override;
    void update(float t) override;

    TamoCommandSet* getCommandSet() const { return mSet; }

  private:
    TamoCommandAction() = default;

    TamoScene* mScene = nullptr;     // not owned
    TamoCommandSet* mSet = nullptr;  // retained
};
