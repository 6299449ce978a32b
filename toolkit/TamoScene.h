#pragma once
// A scene built from layout files whose behaviour can be written into those files as command
// texts, so that simple interactive screens need no code.
//
// Commands come from three places of a layout: a member name ("@tag(a, b); play(a)" runs at once
// on the member node), a timeline callback keyframe (runs when the timeline reaches it) and a menu
// item whose callback is "onMenuItemSector2TamoCommandAction:" (runs the command-set text stored
// on the item under "#Selector2TamoCmd"). The commands are: tag, onClick, onTouchDown, onFling,
// play, motion and removeself (names compared without regard to case).
//
// The scene also dispatches touches itself to the nodes tagged "#touchable#": the topmost visible
// tagged node (or the nearest tagged ancestor of the topmost node hit) gets touch-down, and on
// release a click (ended on the same node within DPI ÷ 72 × 12 points of its start) and a fling.
// The hooks onTouchEvent, onTouchDownEvent, onClickEvent and onFlingEvent do nothing here; screens
// built on the scene override them. The scene registers for touches (targeted, priority 1,
// swallowing) and keys once its entry transition has finished, while the switches are on; the
// back key pops the scene.
//
// Every layout the scene adds sits inside a TamoClipLayer of the scene's size.

#include <map>
#include <string>
#include <vector>

#include "engine/input/KeypadDelegate.h"
#include "engine/input/TouchDelegate.h"
#include "engine/layout/LayoutMemberAssigner.h"
#include "engine/layout/LayoutSelectorResolver.h"
#include "engine/layout/TimelineCallbackResolver.h"
#include "engine/scene/Scene.h"
#include "toolkit/TamoKeypadable.h"
#include "toolkit/TamoTouchable.h"

namespace engine {
class TimelineManager;
}
class TamoCommand;
class TamoCommandSet;

class TamoScene : public engine::Scene,
                  public engine::LayoutSelectorResolver,
                  public engine::LayoutMemberAssigner,
                  public engine::TimelineCallbackResolver,
                  public engine::TouchDelegate,
                  public TamoTouchable,
                  public engine::KeypadDelegate,
                  public TamoKeypadable {
  public:
    // Layout types: how a layout designed for another screen is fitted (see addLayoutFile).
    enum LayoutType {
        kLayoutDefault = 0,
        kLayout1366x768 = 1,
        kLayout1024x768 = 2,
        kLayout768x1366 = 3,
        kLayout768x1024 = 4
    };
    // Touch phases passed to onTouchEvent.
    enum TouchPhase { kTouchBegan = 0, kTouchMoved = 1, kTouchEnded = 2, kTouchCancelled = 3 };

    static const char* const kTagTouchable;    // "#touchable#"
    static const char* const kTagRoot;         // "#root#"
    static const char* const kKeyOnClick;      // "#onClick"
    static const char* const kKeyOnTouchDown;  // "#onTouchDown"
    static const char* const kKeyOnFling;      // "#onFling"
    static const char* const kKeyMenuCommand;  // "#Selector2TamoCmd"

    // A scene showing the layout file; null (logged) when the file cannot be read.
    static TamoScene* create(const std::string& file, int type = kLayoutDefault);
    ~TamoScene() override;

    virtual bool initWithLayoutFile(const std::string& file, int type);
    // Replaces the main layout: the old one and every child go. Answers whether a node was loaded.
    virtual bool setMainLayoutFile(const std::string& file, int type);
    // Loads a layout, fits it by type, wraps it in a clip layer of the scene's size and adds that.
    virtual engine::Node* addLayoutFile(const std::string& file, int type);
    void keyBackClicked() override;
    // Told the command-text pieces that do not parse, and nothing else; for subclasses.
    virtual void showLog(const std::string& text) {}

    bool isTouchEnabled() const override { return mTouchEnabled; }
    void setTouchEnabled(bool enabled) override;
    bool isKeypadEnabled() const override { return mKeypadEnabled; }
    void setKeypadEnabled(bool enabled) override;

    // Loads a layout with the scene as owner against the parent size of the current layout type.
    virtual engine::Node* loadLayoutFile(const std::string& file);

    engine::MenuHandler onResolveMenuItemSelector(engine::Ref* target, const char* selectorName,
                                                  engine::Node* node) override;
    engine::ControlHandler onResolveControlSelector(engine::Ref* target, const char* selectorName,
                                                    engine::Node* node) override;
    engine::Action* onResolveTimelineCallback(engine::Ref* target, const char* callbackName,
                                              engine::Node* node) override;
    bool onAssignMember(engine::Ref* target, const char* memberName, engine::Node* node) override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    virtual void runTamoCommand(TamoCommand* command);
    virtual void runTamoCommandSet(TamoCommandSet* set);
    // Runs a command-set text bound to node; answers whether it held a command.
    bool runTamoCommandText(const std::string& text, engine::Node* node);

    // Hooks for screens built on the scene; they do nothing here.
    virtual void onTouchEvent(engine::Node* node, engine::Touch* touch, int phase) {}
    virtual void onTouchDownEvent(engine::Node* node, TamoCommand* command, engine::Touch* touch) {}
    virtual void onClickEvent(engine::Node* node, TamoCommand* command, engine::Touch* touch) {}
    virtual void onFlingEvent(engine::Node* node, TamoCommand* command, engine::Touch* touch) {}

    virtual void registerTouchableNode(engine::Node* node);
    virtual void registerClickEvent(engine::Node* node, const std::string& arguments);
    virtual void registerTouchDownEvent(engine::Node* node, const std::string& arguments);
    virtual void registerFlingEvent(engine::Node* node, const std::string& arguments);
    virtual void onCallBackRunTamoCommand(engine::Ref* object);
    virtual void onMenuItemSector2TamoCommandAction(engine::Ref* sender);

    engine::Node* getMainRootLayoutNode() const { return mMainLayoutNode; }
    engine::TimelineManager* getRootLayoutAnimationManager() const;
    int getLayoutType() const { return mLayoutType; }

    // The topmost touchable node under a point of `node`'s space, searched inside `node`.
    engine::Node* findTouchableTopObject(engine::Node* node, const engine::Point& point);
    // The most a touch may travel and still count as a click, in points.
    static float clickDistance();

    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

  protected:
    TamoScene() = default;

    virtual void _tamocmd_tag(TamoCommand* command);
    virtual void _tamocmd_motion(TamoCommand* command);
    virtual void _tamocmd_onclick(TamoCommand* command);
    virtual void _tamocmd_onfling(TamoCommand* command);
    virtual void _tamocmd_ontouchdown(TamoCommand* command);
    virtual void _tamocmd_play(TamoCommand* command);
    virtual void _tamocmd_removeself(TamoCommand* command);

    // The part of the scene's own initialisation that does not load a layout.
    bool initScene();
    void registerTouches(bool on);
    void registerKeys(bool on);
    void forgetTouch(engine::Touch* touch);
    engine::Node* searchTouchable(engine::Node* node, const engine::Point& world, engine::Node* taggedAbove);

    engine::Node* mMainLayoutNode = nullptr;                 // a child of the scene (through its clip layer)
    std::map<engine::Touch*, engine::Node*> mActiveTouches;  // both retained
    bool mTouchEnabled = true;
    bool mKeypadEnabled = true;
    int mLayoutType = kLayoutDefault;
    bool mTouchRegistered = false;
    bool mKeysRegistered = false;
    std::vector<engine::Node*> mLayoutContainers;  // the clip layers of added layouts, not owned
    std::vector<engine::Node*> mMotionRoots;       // layouts that drive "motion" targets, retained
};
