/*
 * Checks how nodes behave as a tree: child order, drawing order, lifecycle hooks, tags, user
 * objects, visibility, inherited opacity and colour, and lifetime. Probe nodes append each hook
 * and draw to a journal, so the tests compare whole sequences rather than single flags. Nodes
 * enter the stage through a scene given to the director, and need a frame to do so, while the
 * purely structural tests work on loose nodes. Lifetime is watched through flags that a destructor
 * sets, with autoreleased nodes going away at the end of a frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Node.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "support/DirectorFixture.h"
#include "support/JournalNode.h"

namespace {

using engine::Node;
using engine::Point;

class NodeTree : public testing_support::DirectorFixture {
  protected:
    // Outlives the nodes, which are released when the fixture tears the director down.
    std::vector<std::string> journal;
};

// A node that writes its name into a shared journal for every hook and draw.
class Probe : public testing_support::JournalNode<Node> {
  public:
    // The node keeps the journal pointer it is given, so a journal must outlive every probe that
    // writes to it.
    static Probe* create(const std::string& name, std::vector<std::string>* journal) {
        return make<Probe>(name, journal);
    }
};

// The visit needs a renderer, but the draw lines come from the probes themselves.
class NullRenderer : public engine::Renderer {
  public:
    void beginFrame() override {}
    void endFrame() override {}
    void fillRect(const engine::Rect&, const engine::Color4B&, const engine::AffineTransform&) override {}
};

// The cast is unchecked: every child of the parent passed in must be a Probe.
std::vector<std::string> names(const Node* parent) {
    std::vector<std::string> out;
    for (Node* child : parent->getChildren())
        out.push_back(static_cast<Probe*>(child)->mName);
    return out;
}

TEST_F(NodeTree, ChildrenAreOrderedByZThenArrival) {
    Node* parent = Node::create();
    parent->addChild(Probe::create("a", nullptr), 0);
    parent->addChild(Probe::create("b", nullptr), -1);
    parent->addChild(Probe::create("c", nullptr), 0);
    parent->addChild(Probe::create("d", nullptr), 1);
    parent->addChild(Probe::create("e", nullptr), -1);
    // b and e share z -1, a and c share 0, and d has 1; within a z the earlier arrival stays
    // first.
    EXPECT_EQ(names(parent), (std::vector<std::string>{"b", "e", "a", "c", "d"}));

    // Reordering makes the child the newest arrival of its z.
    parent->reorderChild(parent->getChildren()[2], 0);
    EXPECT_EQ(names(parent), (std::vector<std::string>{"b", "e", "c", "a", "d"}));
    // Index 4 is d, now at z 1; with -2 it falls below b and e and moves to the front of the list.
    parent->getChildren()[4]->setZOrder(-2);
    EXPECT_EQ(names(parent), (std::vector<std::string>{"d", "b", "e", "c", "a"}));
}

TEST_F(NodeTree, VisitDrawsNegativeZBeforeTheParentAndSkipsHiddenNodes) {
    Probe* root = Probe::create("root", &journal);
    root->addChild(Probe::create("front", &journal), 1);
    root->addChild(Probe::create("back", &journal), -1);
    Probe* hidden = Probe::create("hidden", &journal);
    // This child is visible itself, so its missing line shows that a hidden node cuts off
    // everything below it.
    hidden->addChild(Probe::create("under-hidden", &journal));
    hidden->setVisible(false);
    root->addChild(hidden, 2);
    NullRenderer renderer;
    // The root is visited directly, without a scene or a frame, so the journal holds nothing but
    // draws.
    root->visit(renderer, engine::AffineTransform::identity());
    EXPECT_EQ(journal, (std::vector<std::string>{"back:draw", "root:draw", "front:draw"}));
}

TEST_F(NodeTree, LifecycleHooksFollowTheStage) {
    engine::Scene* scene = engine::Scene::create();
    Probe* a = Probe::create("a", &journal);
    a->addChild(Probe::create("a1", &journal));
    scene->addChild(a);
    director->runWithScene(scene);
    EXPECT_TRUE(journal.empty()) << "the first scene starts at the next frame";
    frames(1);
    // Children come before their parent in both passes, and the whole tree has entered before the
    // first entered line.
    EXPECT_EQ(journal, (std::vector<std::string>{"a1:enter", "a:enter", "a1:entered", "a:entered"}));
    EXPECT_TRUE(a->isRunning());

    journal.clear();
    Probe* late = Probe::create("late", &journal);
    // The scene is already running, so the new child gets both hooks inside this call, with no
    // frame in between.
    scene->addChild(late);
    EXPECT_EQ(journal, (std::vector<std::string>{"late:enter", "late:entered"}));

    journal.clear();
    a->removeFromParentAndCleanup(true);
    frames(1);
    // Leaving runs the other way round from entering: the parent comes before its child in each
    // pass, and the child is destroyed after the parent that held it.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:leaving", "a1:leaving", "a:exit", "a1:exit", "a:gone",
                                                 "a1:gone"}));
}

TEST_F(NodeTree, AChildAddedWhileItsParentEntersEntersToo) {
    struct Spawner : Node {
        Node* sibling = nullptr;
        // Adds a sibling to the scene while the scene is still bringing its children in, so the
        // list grows during the walk over it.
        void onEnter() override {
            Node::onEnter();
            getParent()->addChild(sibling);
        }
    };
    engine::Scene* scene = engine::Scene::create();
    auto* spawner = new Spawner();
    spawner->init();
    spawner->autorelease();
    Probe* late = Probe::create("late", &journal);
    // The spawner takes no hold on late; the autorelease pool keeps it alive until the first frame
    // adds it to the scene.
    spawner->sibling = late;
    scene->addChild(spawner);
    director->runWithScene(scene);
    frames(1);
    EXPECT_TRUE(late->isRunning());
    // Exactly one line is needed: zero would mean the walk missed the new child, and two that both
    // addChild and the walk entered it.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "late:enter"), 1);
}

TEST_F(NodeTree, TagsAndUserObjects) {
    Node* parent = Node::create();
    Node* child = Node::create();
    // The arguments after the child are its z, 0, and its tag, 42.
    parent->addChild(child, 0, 42);
    EXPECT_EQ(parent->getChildByTag(42), child);
    EXPECT_EQ(parent->getChildByTag(7), nullptr);

    child->addTagStr("#touchable#");
    // The repeated tag is not stored again and keeps its first place, so three strings remain in
    // order of arrival.
    child->addTagStr(std::vector<std::string>{"b", "#touchable#", "c"});
    EXPECT_TRUE(child->hasTagStr("b"));
    EXPECT_FALSE(child->hasTagStr("d"));
    EXPECT_EQ(child->getTagStrs(), (std::vector<std::string>{"#touchable#", "b", "c"}));

    Node* payload = Node::create();
    // Counts are compared with this starting value, so holds that exist already do not matter.
    unsigned int before = payload->getReferenceCount();
    child->setUserObject(payload);
    child->setUserObject("#onClick", payload);
    // The unnamed slot and the named one each take their own hold on the same object.
    EXPECT_EQ(payload->getReferenceCount(), before + 2);
    EXPECT_EQ(child->getUserObject(), payload);
    EXPECT_EQ(child->getUserObject("#onClick"), payload);
    EXPECT_EQ(child->getUserObject("#other"), nullptr);
    // Setting null empties the named slot and releases its hold, while the unnamed slot keeps its
    // own.
    child->setUserObject("#onClick", nullptr);
    EXPECT_EQ(child->getUserObject("#onClick"), nullptr);
    EXPECT_EQ(payload->getReferenceCount(), before + 1);

    parent->removeChildByTag(42);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(NodeTree, VisibilityListenerHearsChangesOnly) {
    struct Listener {
        std::vector<std::string> heard;
        // Writes the new state first and the old one second, as in "hidden<-shown".
        void onVisible(Node*, bool now, bool before) {
            heard.push_back(std::string(now ? "shown" : "hidden") + (before ? "<-shown" : "<-hidden"));
        }
    } listener;
    Node* node = Node::create();
    node->setVisibleListener(Node::VisibleListener(&listener, &Listener::onVisible));
    // The node starts out visible, so this call changes nothing, like the second
    // setVisible(false); four calls give two reports.
    node->setVisible(true);
    node->setVisible(false);
    node->setVisible(false);
    node->setVisible(true);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"hidden<-shown", "shown<-hidden"}));
}

TEST_F(NodeTree, OpacityCascadesOnlyWhereEnabled) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    child->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    // Enabled after both opacities were set, so the child's displayed value has to be worked out
    // anew: 128 * 128 / 255 = 64.25, shown as 64. Its own opacity stays 128.
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getOpacity(), 128);
    parent->setCascadeColorEnabled(true);
    parent->setColor(engine::Color3B(255, 0, 128));
    child->setColor(engine::Color3B(255, 255, 255));
    // Each channel is multiplied and divided by 255, so a white child shows exactly the parent's
    // colour.
    EXPECT_EQ(child->getDisplayedColor(), engine::Color3B(255, 0, 128));
}

// A node that removes itself from its parent inside its own timer.
class SelfRemover : public Node {
  public:
    // The flag belongs to the caller and is written by the destructor, so it must be set here and
    // must outlive the node.
    static SelfRemover* create(bool* destroyed) {
        auto* node = new SelfRemover();
        node->init();
        node->mDestroyed = destroyed;
        node->autorelease();
        return node;
    }
    // With interval 0 the timer fires on the frame after the one in which the node enters.
    void onEnter() override {
        Node::onEnter();
        scheduleOnce(&SelfRemover::leave, 0.0f);
    }
    void leave(float) {
        // Takes away the parent's hold in the middle of the call; the writes to members below
        // depend on another hold keeping the object alive.
        removeFromParentAndCleanup(true);
        // Still alive here: the scheduler holds the node until this call returns.
        aliveAfterRemoval = !*mDestroyed && getParent() == nullptr;
        mark = 99;
    }
    ~SelfRemover() override { *mDestroyed = true; }
    bool* mDestroyed = nullptr;
    bool aliveAfterRemoval = false;
    int mark = 0;
};

TEST_F(NodeTree, ANodeRemovedInsideItsOwnCallbackLivesUntilTheCallbackReturns) {
    bool destroyed = false;
    engine::Scene* scene = engine::Scene::create();
    SelfRemover* node = SelfRemover::create(&destroyed);
    scene->addChild(node);
    director->runWithScene(scene);
    frames(1);  // enters, schedules
    ASSERT_FALSE(destroyed);
    // Without this hold the node would be destroyed after its callback, and the members read below
    // would be gone.
    node->retain();  // watch it past its removal
    frames(1);       // the timer fires and the node removes itself
    EXPECT_TRUE(node->aliveAfterRemoval);
    EXPECT_EQ(node->mark, 99);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_FALSE(destroyed);
    // By now the test's hold is the last one, so this release destroys the node at once.
    node->release();
    EXPECT_TRUE(destroyed);
}

// The nodes never enter a stage, so their timers do not start; the class serves here only for its
// destruction flag.
TEST_F(NodeTree, AnAutoreleasedNodeGoesAtTheEndOfTheFrameUnlessRetained) {
    bool keptGone = false, droppedGone = false;
    SelfRemover* kept = SelfRemover::create(&keptGone);
    // The result is dropped on purpose: nothing but the pool holds this node.
    SelfRemover::create(&droppedGone);
    kept->retain();
    frames(1);
    EXPECT_TRUE(droppedGone);
    EXPECT_FALSE(keptGone);
    kept->release();
    EXPECT_TRUE(keptGone);
}

}  // namespace
