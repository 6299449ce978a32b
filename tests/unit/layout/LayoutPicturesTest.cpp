// Layout classes that show pictures need textures, so these tests run on a real headless GL
// surface (SDL's offscreen driver).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/layout/LayoutMemberAssigner.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/LayoutSelectorResolver.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "engine/layout/TimelineManager.h"
#include "engine/render/GLWindow.h"
#include "engine/render/LayerColor.h"
#include "engine/render/LayerGradient.h"
#include "engine/render/ResourceResolver.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/Scale9Sprite.h"
#include "support/HeadlessSurface.h"
#include "support/TestPaths.h"
#include "support/TouchScript.h"

namespace {

using namespace engine;

// One window serves the whole suite, while each test gets its own autorelease pool for the nodes
// it builds.
class LayoutPicturesTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        window = testing_support::openHeadlessSurface();
        testing_support::addAssetFolders({"/images", "/fonts"});
        ResourceResolver::addSearchPath(testing_support::testDataDir() + "/layouts");
    }
    // Closes the surface when the suite ends instead of leaving it to the destruction of static
    // objects at exit.
    static void TearDownTestSuite() { window.reset(); }
    void SetUp() override {
        // A failed fatal check in SetUp makes gtest skip the test body, so without a surface the
        // tests fail here with a clear message instead of failing inside GL calls.
        ASSERT_TRUE(window) << "no headless GL surface";
        PoolManager::getInstance()->push();
    }
    void TearDown() override { PoolManager::getInstance()->pop(); }

    static std::unique_ptr<GLWindow> window;
};

std::unique_ptr<GLWindow> LayoutPicturesTest::window;

// Binds the fixture's controls and records what their callbacks are told.
class ButtonPanel : public Node, public LayoutMemberAssigner, public LayoutSelectorResolver {
  public:
    ENGINE_CREATE_FUNC(ButtonPanel)
    ~ButtonPanel() override {
        // These releases balance the safeAssign calls in onAssignMember.
        safeRelease(mButton);
        safeRelease(mItem);
        safeRelease(mPanel);
    }
    // A node of the wrong class is cast to null, which the test notices when it checks the three
    // pointers. The target is not looked at, and names that match no member are accepted too.
    bool onAssignMember(Ref* target, const char* name, Node* node) override {
        const std::string member = name;
        if (member == "mButton") safeAssign(mButton, dynamic_cast<ControlButton*>(node));
        if (member == "mItem") safeAssign(mItem, dynamic_cast<MenuItemImage*>(node));
        if (member == "mPanel") safeAssign(mPanel, dynamic_cast<Scale9Sprite*>(node));
        return true;
    }
    // The name is compared with its trailing colon, as it is written in the layout. Another name
    // gives an empty handler.
    MenuHandler onResolveMenuItemSelector(Ref* target, const char* name, Node* node) override {
        return std::string(name) == "onItem:" ? MenuHandler(this, &ButtonPanel::onItem) : MenuHandler();
    }
    ControlHandler onResolveControlSelector(Ref* target, const char* name, Node* node) override {
        return std::string(name) == "onPress:" ? ControlHandler(this, &ButtonPanel::onPress)
                                               : ControlHandler();
    }
    // Events are kept in the order of their arrival, so a test can check the sequence as well as
    // the number of calls.
    void onPress(Ref* sender, unsigned int event) { events.push_back(event); }
    void onItem(Ref* sender) { ++itemPresses; }

    ControlButton* mButton = nullptr;
    MenuItemImage* mItem = nullptr;
    Scale9Sprite* mPanel = nullptr;
    std::vector<unsigned int> events;
    int itemPresses = 0;
};

// The world position of the centre of a node's content.
Point centreOf(Node* node) {
    // The centre is worked out in the node's own coordinates and then converted, so the positions
    // of the node and its parents are taken into account. A content size of 100 x 60 gives the
    // local point (50, 30).
    const Size& size = node->getContentSize();
    return node->convertToWorldSpace(Point(size.width / 2, size.height / 2));
}

TEST_F(LayoutPicturesTest, SpritesAndColourLayersTakeTheirProperties) {
    LayoutReader reader(nullptr);
    Node* root = reader.readNodeGraphFromFile("pictures.ccbi", nullptr, Size(960, 640));
    ASSERT_TRUE(root);
    // The reader returns a plain Node pointer; the casts here and below prove which class was
    // built for each entry.
    auto* layer = dynamic_cast<LayerColor*>(root);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(layer->getOpacity(), 128);

    ASSERT_EQ(root->getChildrenCount(), 4u);
    auto* sprite = dynamic_cast<Sprite*>(root->getChildren()[0]);
    ASSERT_TRUE(sprite);
    SpriteFrame* zero = SpriteFrameCache::getInstance()->getSpriteFrameByName("combo_0.png");
    SpriteFrame* one = SpriteFrameCache::getInstance()->getSpriteFrameByName("combo_1.png");
    ASSERT_TRUE(zero && one) << "the file's sprite sheet was loaded";
    EXPECT_TRUE(sprite->isFrameDisplayed(zero));
    EXPECT_EQ(sprite->getContentSize(), zero->getOriginalSize());
    EXPECT_TRUE(sprite->isFlipX());

    auto* gradient = dynamic_cast<LayerGradient*>(root->getChildren()[1]);
    ASSERT_TRUE(gradient);
    EXPECT_EQ(gradient->getStartColor(), Color3B(255, 0, 0));
    EXPECT_EQ(gradient->getEndOpacity(), 0);

    auto* number = dynamic_cast<LabelBMFont*>(root->getChildren()[2]);
    ASSERT_TRUE(number);
    EXPECT_EQ(number->getString(), "1,234");
    // The comma has a glyph as well: four digits and one comma make five.
    EXPECT_EQ(number->getGlyphCount(), 5u) << "laid out in the file's bitmap font";
    auto* caption = dynamic_cast<LabelTTF*>(root->getChildren()[3]);
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->getString(), "hi");
    // The exact width depends on the font's rendering, so the test asks only for some width.
    EXPECT_GT(caption->getContentSize().width, 0.0f);

    auto* timelines = TimelineManager::of(root);
    ASSERT_TRUE(timelines && timelines->runSequence("blink"));
    // Timelines advance only while their root is on stage, so the root is entered before the
    // scheduler is stepped.
    root->onEnter();
    Director::getInstance()->getScheduler()->update(0.25f);
    EXPECT_TRUE(sprite->isFrameDisplayed(zero));
    // The steps add up to 0.75 s. The first frame is still shown at 0.25 s and the second one at
    // 0.75 s, so the switch lies between the two.
    Director::getInstance()->getScheduler()->update(0.5f);
    EXPECT_TRUE(sprite->isFrameDisplayed(one)) << "the sprite-frame track switched frames";
    root->onExit();
}

TEST_F(LayoutPicturesTest, ControlAndMenuCallbacksFireWhenTouched) {
    // Declared before the reader, which receives its address, so that it is destroyed after the
    // reader.
    NodeLoaderLibrary library;
    library.registerDefaultLoaders();
    // Ties the class name used in the file to ButtonPanel and gives Node as its base. Without this
    // the cast of the root to ButtonPanel would yield null.
    library.registerClass<ButtonPanel>("ButtonPanel", LayoutClass::Node);
    LayoutReader reader(&library);
    auto* root =
        dynamic_cast<ButtonPanel*>(reader.readNodeGraphFromFile("buttons.ccbi", nullptr, Size(960, 640)));
    ASSERT_TRUE(root);
    // The callbacks are bound during the read as well, so once the members are present the taps
    // below need no further wiring.
    ASSERT_TRUE(root->mButton && root->mItem && root->mPanel);
    EXPECT_EQ(root->mButton->getPreferredSize(), Size(100, 60));
    EXPECT_EQ(root->mButton->getTitleForState(kControlStateNormal), "Go");
    EXPECT_EQ(root->mPanel->getContentSize(), Size(300, 200));
    EXPECT_EQ(root->mPanel->getCapInsets().origin, Point(10, 10));

    root->onEnter();
    testing_support::TouchScript touches(Director::getInstance()->getTouchDispatcher());
    touches.tap(1, centreOf(root->mButton));
    // The handler is called once for each event with a single value, not once with the combined
    // mask 33.
    EXPECT_EQ(root->events, (std::vector<unsigned int>{1, 32})) << "touch down, then touch up inside";
    touches.tap(2, centreOf(root->mItem));
    EXPECT_EQ(root->itemPresses, 1);
    touches.tap(3, Point(900, 600));  // on nothing
    // The counts have to stay as they were, which shows that the touch reached neither control.
    EXPECT_EQ(root->events.size(), 2u);
    EXPECT_EQ(root->itemPresses, 1);
    root->onExit();
}

}  // namespace
