/*
 * Exercises a scene built from a layout file, above all the small command texts that layouts
 * carry. The texts arrive as member names, timeline callbacks, menu callbacks or direct calls, and
 * the scene parses and runs them on a node. Touches take another route: the dispatcher passes them
 * to the scene, which finds the tagged node under the finger and calls a hook with its command. A
 * recording subclass and a log sink make hooks and messages visible. The tests need the scene on
 * stage and a few frames run before its state is checked.
 */
#include "engine/base/String.h"
#include "engine/ui/MenuItem.h"
#include "toolkit/TamoScene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "ToolkitTestSupport.h"
#include "engine/base/Log.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/layout/TimelineManager.h"
#include "engine/render/ResourceResolver.h"
#include "engine/scene/Layer.h"
#include "toolkit/TamoClipLayer.h"
#include "toolkit/TamoCommand.h"
#include "toolkit/TamoCommandSet.h"
#include "toolkit/TamoCommandText.h"
#include "toolkit/TamoPopupScene.h"
#include "toolkit/TamoUtil.h"

namespace {

using engine::Node;
using engine::Point;

using toolkit_test::dataFolder;

// Records the hooks a screen built on the scene would override.
class RecordingScene : public TamoScene {
  public:
    // Built in two steps. Until autorelease() is called nobody else owns the scene, so a failed
    // load must delete it here.
    static RecordingScene* create(const std::string& file) {
        auto* scene = new RecordingScene();
        if (!scene->initWithLayoutFile(file, kLayoutDefault)) {
            delete scene;
            return nullptr;
        }
        scene->autorelease();
        return scene;
    }
    // One line per hook call: the command's name followed by its arguments, with spaces between
    // them. A command onClick with the argument "click" becomes "onClick click".
    std::vector<std::string> events;
    std::vector<std::string> unparsed;

    // The three touch hooks only record. They do not pass the call on to TamoScene, so the events
    // list is all that a touch leaves behind here.
    void onTouchDownEvent(Node* node, TamoCommand* command, engine::Touch*) override { record(command); }
    void onClickEvent(Node* node, TamoCommand* command, engine::Touch*) override { record(command); }
    void onFlingEvent(Node* node, TamoCommand* command, engine::Touch*) override { record(command); }
    // Receives the pieces of a command text that could not be parsed.
    void showLog(const std::string& text) override { unparsed.push_back(text); }

  private:
    void record(TamoCommand* command) {
        std::string line = command->getName();
        for (const std::string& argument : command->getArguments())
            line += " " + argument;
        events.push_back(line);
    }
};

// Collects log lines of any priority while it lives. The sink captures this, so it is removed in
// the destructor.
class LogLines {
  public:
    LogLines() {
        mId = engine::log::addSink([this](engine::LogPriority, const std::string& tag,
                                          const std::string& text) { lines.push_back(text); });
    }
    ~LogLines() { engine::log::removeSink(mId); }
    // Compares whole lines, so the expected texts must match to the last space.
    bool contains(const std::string& text) const {
        for (const std::string& line : lines)
            if (line == text) return true;
        return false;
    }
    std::vector<std::string> lines;

  private:
    int mId;
};

class TamoSceneTest : public toolkit_test::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::ResourceResolver::addSearchPath(dataFolder());
    }
    // Undoes the set-up in reverse order: first the search path added here, then the base fixture.
    void TearDown() override {
        engine::ResourceResolver::clearSearchPaths();
        SceneFixture::TearDown();
    }

    // Puts the scene on stage in place of the fixture's empty one.
    RecordingScene* showScene() {
        RecordingScene* scene = RecordingScene::create("toolkit_commands.ccbi");
        EXPECT_NE(scene, nullptr);
        engine::Director::getInstance()->replaceScene(scene);
        // The switch of scenes happens inside the director's loop, so frames have to pass before
        // the new scene counts as running.
        frames(2);
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene);
        return scene;
    }

    // Sends a complete touch through the dispatcher: down at one point, one move, and up at the
    // other. With equal points it is a plain tap, though a move is still sent.
    void tap(Point from, Point to) {
        engine::Touch* touch = makeTouch(1, from);
        engine::TouchDispatcher* dispatcher = engine::Director::getInstance()->getTouchDispatcher();
        dispatcher->touchesBegan({touch});
        moveTouch(touch, to);
        dispatcher->touchesMoved({touch});
        dispatcher->touchesEnded({touch});
    }
};

Node* byTag(Node* root, const std::string& tag) {
    return TamoUtil::findFirstChildByTag(root, tag, true);
}

// Here the commands come from the layout itself and have run by the time the scene is on stage;
// the test only looks at the tags and timelines they left.
TEST_F(TamoSceneTest, MemberCommandsTagAndPlay) {
    RecordingScene* scene = showScene();
    Node* root = scene->getMainRootLayoutNode();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->hasTagStr("#root#"));
    EXPECT_NE(dynamic_cast<TamoClipLayer*>(root->getParent()), nullptr)
        << "every layout sits in a clip layer";

    Node* played = byTag(root, "a");
    ASSERT_NE(played, nullptr);
    // A single node carries both "a" and "b", so one node can hold several tags.
    EXPECT_TRUE(played->hasTagStr("b"));
    auto* manager = engine::TimelineManager::of(played);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->getRunningSequenceName(), "pulse") << "play without a name runs the first timeline";

    Node* tagged = byTag(root, "c");
    ASSERT_NE(tagged, nullptr);
    auto* idle = engine::TimelineManager::of(tagged);
    ASSERT_NE(idle, nullptr);
    // The node tagged "c" has timelines but no command to play them, so it must be idle. Later
    // tests start from this state.
    EXPECT_EQ(idle->getRunningSequenceName(), "");
}

// The return value says whether the text was a command set, not whether its commands worked. An
// unknown command or a play without arguments still gives true and is reported in the log.
TEST_F(TamoSceneTest, RunningCommandTexts) {
    RecordingScene* scene = showScene();
    Node* root = scene->getMainRootLayoutNode();
    LogLines log;

    EXPECT_TRUE(scene->runTamoCommandText("@play(c, fade)", root));
    auto* manager = engine::TimelineManager::of(byTag(root, "c"));
    EXPECT_EQ(manager->getRunningSequenceName(), "fade");

    EXPECT_TRUE(scene->runTamoCommandText("@play()", root));
    EXPECT_TRUE(log.contains("error: play has no params. ex) play(tag,[timeline name]) "));
    EXPECT_TRUE(scene->runTamoCommandText("@jump(high)", root));
    EXPECT_TRUE(log.contains("Unknown command : jump"));
    EXPECT_TRUE(scene->runTamoCommandText("@PLAY(c, pulse)", root)) << "names ignore case";
    EXPECT_EQ(manager->getRunningSequenceName(), "pulse");
    EXPECT_TRUE(scene->runTamoCommandText("@play(c, nothing)", root));
    EXPECT_EQ(manager->getRunningSequenceName(), "pulse") << "a node without the sequence is skipped";

    // Without the leading "@" the text is refused as a whole, so the tag it names is not added.
    EXPECT_FALSE(scene->runTamoCommandText("tag(x)", root)) << "no leading @: not a command set";
    EXPECT_FALSE(root->hasTagStr("x"));
    EXPECT_TRUE(scene->runTamoCommandText("@tag(x); oops", root));
    EXPECT_TRUE(root->hasTagStr("x"));
    // The piece is reported as it was written, with the space after the ";". The valid command in
    // front of it has run all the same.
    EXPECT_EQ(scene->unparsed, (std::vector<std::string>{" oops"}));

    scene->runTamoCommandSet(nullptr);
    EXPECT_TRUE(log.contains("!!! runTamoCommandSet : pCmdSet is null!!"));

    // "tag" never tags the scene itself.
    EXPECT_TRUE(scene->runTamoCommandText("@tag(self)", scene));
    EXPECT_FALSE(scene->hasTagStr("self"));
}

TEST_F(TamoSceneTest, PlainMemberNamesAreLeftToOrdinaryBinding) {
    RecordingScene* scene = showScene();
    Node* plain = nullptr;
    // The node has no tag to search for, so it is recognised by its size of 10 × 10.
    for (Node* child : scene->getMainRootLayoutNode()->getChildren())
        if (child->getContentSize() == engine::Size(10.0f, 10.0f)) plain = child;
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->getTagStrs().empty());
    // False tells the caller that the name was not a command, which leaves it to the ordinary
    // binding.
    EXPECT_FALSE(scene->onAssignMember(scene, "mPlain", plain));
}

// The click distance works out at 160 / 72 × 12 ≈ 26.7. The finger moves by (10, 5), about 11.2,
// and ends on the node, so the click is raised between the touch-down and the fling.
TEST_F(TamoSceneTest, ClickWithinTheDistanceRaisesDownClickAndFling) {
    RecordingScene* scene = showScene();
    EXPECT_NEAR(TamoScene::clickDistance(), 160.0f / 72.0f * 12.0f, 1e-4f);
    tap(Point(150.0f, 130.0f), Point(160.0f, 135.0f));
    EXPECT_EQ(scene->events,
              (std::vector<std::string>{"onTouchDown down", "onClick click", "onFling fling"}));
}

TEST_F(TamoSceneTest, EndingOutsideRaisesOnlyDownAndFling) {
    RecordingScene* scene = showScene();
    // The finger ends 170 units higher, off the node. The fling is still raised, since it does not
    // depend on where the touch ends.
    tap(Point(150.0f, 130.0f), Point(150.0f, 300.0f));
    EXPECT_EQ(scene->events, (std::vector<std::string>{"onTouchDown down", "onFling fling"}));
    scene->events.clear();
    // Ending on the button but too far from the start is no click either.
    tap(Point(105.0f, 130.0f), Point(195.0f, 130.0f));
    // Both ends are on the node, but 90 units apart, well over the limit of about 26.7. A click
    // needs both a short way and an end on the node.
    EXPECT_EQ(scene->events, (std::vector<std::string>{"onTouchDown down", "onFling fling"}));
}

// The search for the touched node follows what is seen: a later child lies in front of an earlier
// one, and a hidden node cannot be hit.
TEST_F(TamoSceneTest, LaterChildWinsAndHiddenNodesAreSkipped) {
    RecordingScene* scene = showScene();
    tap(Point(470.0f, 170.0f), Point(470.0f, 170.0f));  // where back and front overlap
    EXPECT_EQ(scene->events, (std::vector<std::string>{"onClick front"}));
    scene->events.clear();
    tap(Point(420.0f, 120.0f), Point(420.0f, 120.0f));  // back only
    EXPECT_EQ(scene->events, (std::vector<std::string>{"onClick back"}));
    scene->events.clear();
    tap(Point(750.0f, 150.0f), Point(750.0f, 150.0f));  // the hidden node
    // The hidden node would have raised an event, so an empty list shows that the whole node was
    // skipped.
    EXPECT_TRUE(scene->events.empty());
    // A hit on an untagged child counts for its tagged parent.
    tap(Point(715.0f, 415.0f), Point(715.0f, 415.0f));
    EXPECT_EQ(scene->events, (std::vector<std::string>{"onTouchDown group"}));
}

// Switching touch off takes the scene out of the dispatcher instead of ignoring touches as they
// come. Switching it on again registers it anew, with priority 1.
TEST_F(TamoSceneTest, TouchOffClaimsNothing) {
    RecordingScene* scene = showScene();
    scene->setTouchEnabled(false);
    EXPECT_FALSE(engine::Director::getInstance()->getTouchDispatcher()->isRegistered(scene));
    tap(Point(150.0f, 130.0f), Point(150.0f, 130.0f));
    EXPECT_TRUE(scene->events.empty());
    scene->setTouchEnabled(true);
    EXPECT_TRUE(engine::Director::getInstance()->getTouchDispatcher()->isRegistered(scene));
    EXPECT_EQ(engine::Director::getInstance()->getTouchDispatcher()->getPriority(scene), 1);
}

TEST_F(TamoSceneTest, RemoveSelfAndRegisterEvents) {
    RecordingScene* scene = showScene();
    Node* root = scene->getMainRootLayoutNode();
    Node* leaving = byTag(root, "bye");
    ASSERT_NE(leaving, nullptr);
    // The command acts on the node passed with it, here the one tagged "bye", and not on the
    // scene.
    EXPECT_TRUE(scene->runTamoCommandText("@removeself()", leaving));
    EXPECT_EQ(byTag(root, "bye"), nullptr);

    Node* plain = engine::Node::create();
    plain->setContentSize(engine::Size(50.0f, 50.0f));
    plain->setPosition(Point(850.0f, 10.0f));
    root->addChild(plain);
    // Gives a node made in code what a layout would give it: the tag that makes it touchable and a
    // click command whose arguments come from the text. "hello, world" is split at the comma into
    // two arguments.
    scene->registerClickEvent(plain, "hello, world");
    EXPECT_TRUE(plain->hasTagStr("#touchable#"));
    // The node covers 850..900 by 10..60, so (860, 20) hits it.
    tap(Point(860.0f, 20.0f), Point(860.0f, 20.0f));
    EXPECT_EQ(scene->events, (std::vector<std::string>{"onClick hello world"}));
}

// A layout that cannot be loaded gives null instead of an empty scene, and the file's name must
// appear somewhere in the log.
TEST_F(TamoSceneTest, MissingLayoutGivesNoScene) {
    LogLines log;
    EXPECT_EQ(TamoScene::create("no_such_layout.ccbi"), nullptr);
    bool named = false;
    for (const std::string& line : log.lines)
        named = named || line.find("no_such_layout.ccbi") != std::string::npos;
    EXPECT_TRUE(named);
}

// The popup must remember which controls it switched off. Turning everything on when it closes
// would also wake the control that had been off before.
TEST_F(TamoSceneTest, PopupFreezesAndRestoresExactlyTheControlsThatWereOn) {
    TamoScene* base = TamoScene::create("toolkit_popup_base.ccbi");
    ASSERT_NE(base, nullptr);
    engine::Director::getInstance()->replaceScene(base);
    frames(2);
    auto* on = dynamic_cast<engine::Layer*>(byTag(base, "on"));
    auto* off = dynamic_cast<engine::Layer*>(byTag(base, "off"));
    ASSERT_NE(on, nullptr);
    ASSERT_NE(off, nullptr);
    ASSERT_TRUE(on->isTouchEnabled());
    ASSERT_TRUE(on->isKeypadEnabled());
    // One control starts fully on and the other with touch off, so both outcomes can be checked
    // after the popup closes.
    ASSERT_FALSE(off->isTouchEnabled());

    TamoPopupScene* popup = TamoPopupScene::create("toolkit_popup.ccbi");
    ASSERT_NE(popup, nullptr);
    popup->showPopup(nullptr, 10);
    // With null as its first argument, the popup ends up as a child of the running scene.
    EXPECT_EQ(popup->getParent(), base);
    EXPECT_FALSE(on->isTouchEnabled());
    EXPECT_FALSE(on->isKeypadEnabled());
    EXPECT_FALSE(base->isTouchEnabled()) << "the scene beneath is frozen too";
    EXPECT_FALSE(off->isTouchEnabled());
    auto* mine = dynamic_cast<engine::Layer*>(byTag(popup, "mine"));
    ASSERT_NE(mine, nullptr);
    // The freeze covers what lies beneath the popup and leaves out the popup's own nodes;
    // otherwise nothing on the stage could be used.
    EXPECT_TRUE(mine->isTouchEnabled()) << "the popup's own controls stay live";
    EXPECT_TRUE(popup->isTouchEnabled());

    popup->keyBackClicked();  // closes it
    // No frame has run since the call, so both the removal and the restoring happen within
    // keyBackClicked() itself.
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_TRUE(on->isTouchEnabled());
    EXPECT_TRUE(on->isKeypadEnabled());
    EXPECT_TRUE(base->isTouchEnabled());
    EXPECT_FALSE(off->isTouchEnabled()) << "a control that was off stays off";
}

TEST_F(TamoSceneTest, TimelineCallbackKeyframesRunCommands) {
    TamoScene* scene = TamoScene::create("toolkit_timeline_commands.ccbi");
    ASSERT_NE(scene, nullptr);
    engine::Director::getInstance()->replaceScene(scene);
    frames(2);
    Node* root = scene->getMainRootLayoutNode();
    ASSERT_NE(root, nullptr);
    // The test reads the node's tags after the commands have taken it out of the scene, so it
    // needs a reference of its own, given back at the end.
    root->retain();  // the commands remove it from the scene
    EXPECT_FALSE(root->hasTagStr("fired"));
    // Twenty frames are about 0.33 s, enough to pass the keyframe at 0.25 s.
    frames(20);  // past 0.25 s of the auto-play timeline
    EXPECT_TRUE(root->hasTagStr("fired"));
    EXPECT_EQ(scene->getMainRootLayoutNode(), nullptr) << "removeself took the layout with its clip layer";
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    root->release();
}

// The argument before the comma names a file and, after "#", one of its timelines; the one after
// it is the tag of the nodes to move. The timeline thus drives nodes that belong to another
// layout.
TEST_F(TamoSceneTest, MotionLetsAnotherFilesTimelineDriveTaggedNodes) {
    TamoScene* scene = TamoScene::create("toolkit_motion_target.ccbi");
    ASSERT_NE(scene, nullptr);
    engine::Director::getInstance()->replaceScene(scene);
    frames(2);
    Node* root = scene->getMainRootLayoutNode();
    Node* hero = byTag(root, "hero");
    ASSERT_NE(hero, nullptr);
    LogLines log;
    EXPECT_TRUE(scene->runTamoCommandText("@motion(toolkit_motion.ccbi#jump, hero)", root));
    frames(30);  // half a second of the one-second track
    // The tolerances allow for the track being read a frame or so away from its exact middle.
    EXPECT_NEAR(hero->getPositionX(), 50.0f, 2.0f);
    EXPECT_NEAR(hero->getPositionY(), 100.0f, 4.0f);

    // A missing file or timeline is only logged; the call still returns true because the text
    // itself was a valid set.
    EXPECT_TRUE(scene->runTamoCommandText("@motion(no_file.ccbi#jump, hero)", root));
    EXPECT_TRUE(log.contains("no_file.ccbi : not exist"));
    EXPECT_TRUE(scene->runTamoCommandText("@motion(toolkit_motion.ccbi#fly, hero)", root));
    EXPECT_TRUE(log.contains("toolkit_motion.ccbi has no \"fly\" timeline"));
}

TEST_F(TamoSceneTest, MenuItemsRunTheCommandTextTheyCarry) {
    RecordingScene* scene = showScene();
    Node* item = engine::Node::create();
    scene->getMainRootLayoutNode()->addChild(item);
    // The scene answers for this one selector and returns an empty handler for another name, which
    // leaves that to someone else.
    engine::MenuHandler handler =
        scene->onResolveMenuItemSelector(scene, "onMenuItemSector2TamoCommandAction:", item);
    ASSERT_FALSE(handler.empty());
    EXPECT_TRUE(scene->onResolveMenuItemSelector(scene, "onBtnOther:", item).empty());
    item->setUserObject(TamoScene::kKeyMenuCommand, TamoCommandText::create("@tag(pressed)"));
    handler(item);
    // The handler does not run the command at once but queues an action on the scene, so the tag
    // appears after the next frame.
    frame();  // runs as an action on the scene
    EXPECT_TRUE(item->hasTagStr("pressed"));
}

// The command text comes from the layout: a menu item's callback names the scene's command
// selector and carries the commands, which the reader keeps on the item.
TEST_F(TamoSceneTest, AMenuItemRunsTheCommandOfItsLayoutCallback) {
    RecordingScene* scene = RecordingScene::create("toolkit_menu_command.ccbi");
    ASSERT_NE(scene, nullptr);
    engine::Director::getInstance()->replaceScene(scene);
    frames(2);
    std::vector<engine::MenuItem*> items;
    // A std::function, because the lambda has to call itself by name. It visits a node before its
    // children, so the items come in layout order: first the one with a command, then the one
    // without.
    std::function<void(Node*)> collect = [&](Node* node) {
        if (auto* item = dynamic_cast<engine::MenuItem*>(node)) items.push_back(item);
        for (Node* child : node->getChildren())
            collect(child);
    };
    collect(scene->getMainRootLayoutNode());
    ASSERT_EQ(items.size(), 2u);
    auto* text = dynamic_cast<engine::String*>(items[0]->getUserObject(TamoScene::kKeyMenuCommand));
    ASSERT_NE(text, nullptr) << "the reader keeps the command on the item";
    EXPECT_EQ(text->getString(), "@tag(pressed, by_layout)");
    // An item whose callback has no command text gets no user object under this key, so activating
    // it must be harmless.
    EXPECT_EQ(items[1]->getUserObject(TamoScene::kKeyMenuCommand), nullptr);

    items[0]->activate();
    items[1]->activate();  // no command: nothing happens
    frame();               // runs as an action on the scene
    EXPECT_TRUE(items[0]->hasTagStr("pressed"));
    EXPECT_TRUE(items[0]->hasTagStr("by_layout"));
    EXPECT_FALSE(items[1]->hasTagStr("pressed"));
}

// Checks how a layout made for another screen size is scaled and placed in the 960 × 640 design
// area.
TEST_F(TamoSceneTest, LayoutTypesFitLayoutsMadeForOtherScreens) {
    struct Case {
        int type;
        float scale;
        Point position;
    };
    // The popup layout is 400 × 300; the design area 960 × 640.
    const Case cases[] = {
        {TamoScene::kLayoutDefault, 1.0f, Point(0.0f, 0.0f)},
        {TamoScene::kLayout1366x768, 1.0f, Point(280.0f, 0.0f)},
        {TamoScene::kLayout1024x768, 960.0f / 1024.0f, Point(0.0f, 24.0f)},
        {TamoScene::kLayout768x1366, 1.0f, Point(0.0f, 170.0f)},
        {TamoScene::kLayout768x1024, 640.0f / 1024.0f, Point(144.0f, 0.0f)},
    };
    for (const Case& c : cases) {
        TamoScene* scene = TamoScene::create("toolkit_popup.ccbi", c.type);
        ASSERT_NE(scene, nullptr);
        Node* root = scene->getMainRootLayoutNode();
        EXPECT_EQ(scene->getLayoutType(), c.type);
        EXPECT_FLOAT_EQ(root->getScale(), c.scale) << c.type;
        EXPECT_FLOAT_EQ(root->getPositionX(), c.position.x) << c.type;
        EXPECT_FLOAT_EQ(root->getPositionY(), c.position.y) << c.type;
        // With the anchor at the lower-left corner, the positions checked above are that corner
        // and do not depend on the scale.
        EXPECT_EQ(root->getAnchorPoint(), Point(0.0f, 0.0f));
        EXPECT_EQ(root->getParent()->getContentSize(), scene->getContentSize())
            << "clip layer of the scene's size";
    }
}

// The scene is pushed on top of the fixture's own, so popping it must bring that one back.
TEST_F(TamoSceneTest, BackKeyPopsTheSceneWhileKeysAreOn) {
    engine::Director* director = engine::Director::getInstance();
    TamoScene* pushed = TamoScene::create("toolkit_popup.ccbi");
    ASSERT_NE(pushed, nullptr);
    director->pushScene(pushed);
    frames(2);
    ASSERT_EQ(director->getRunningScene(), pushed);
    pushed->setKeypadEnabled(false);
    pushed->keyBackClicked();
    // Frames run even where nothing should happen, because a pop would take effect in the loop and
    // would be missed by an immediate check.
    frames(2);
    EXPECT_EQ(director->getRunningScene(), pushed) << "keys off: the back key does nothing";
    pushed->setKeypadEnabled(true);
    pushed->keyBackClicked();
    frames(2);
    EXPECT_EQ(director->getRunningScene(), mScene);
}

}  // namespace
