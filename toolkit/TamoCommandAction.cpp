/*
 * Hands a retained command set to its scene's onCallBackRunTamoCommand on each update, whatever
 * the progress value; a clone shares the same set object instead of copying its commands.
 */
#include "toolkit/TamoCommandAction.h"

#include "toolkit/TamoCommandSet.h"
#include "toolkit/TamoScene.h"

TamoCommandAction* TamoCommandAction::create(TamoScene* scene, TamoCommandSet* set) {
    TamoCommandAction* action = new TamoCommandAction();
    action->mScene = scene;
    engine::safeAssign(action->mSet, set);
    return engine::finishCreate(action, true);
}

TamoCommandAction::~TamoCommandAction() {
    engine::safeRelease(mSet);
}

engine::Action* TamoCommandAction::clone() const {
    return create(mScene, mSet);
}

void TamoCommandAction::update(float t) {
    if (mScene) mScene->onCallBackRunTamoCommand(mSet);
}
