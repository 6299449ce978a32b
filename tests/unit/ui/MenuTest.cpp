// Menus through the real touch dispatcher: priority -128 and swallowing, selection while the
// finger moves, activation on release over the item only.

#include "engine/ui/Menu.h"

#include <gtest/gtest.h>

#include <vector>

#include "UiTestTouches.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/MenuItem.h"

namespace {

using namespace engine;
using uitest::Finger;

class Clicks : public Ref {
  public:
    Clicks() = default;
    // Keeps the tags in the order of activation; the sender must be a Node, as the cast is
    // unchecked.
    void onClick(Ref* sender) { clicked.push_back(static_cast<Node*>(sender)->getTag()); }
    std::vector<int> clicked;
};

// A standard (multi-touch) layer, like the home screen's page swipe.
class Swipe : public Layer {
  public:
    static Swipe* create() {
        Swipe* s = new Swipe();
        s->init();
        s->setTouchEnabled(true);
        s->autorelease();
        return s;
    }
    void onTouchesBegan(const TouchList& touches, Event*) override {
        // Counts touches and not calls, so a batch of two adds 2.
        seen += static_cast<int>(touches.size());
    }
    int seen = 0;
};

// A menu with two items above a swipe layer. The swipe layer's count shows which touches the menu
// let through, and the click list shows which items were activated.
class MenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PoolManager::getInstance()->push();
        scene = Scene::create();
        scene->retain();
        clicks = new Clicks();
        swipe = Swipe::create();
        scene->addChild(swipe);
        std::vector<MenuItem*> items;
        for (int i = 0; i < 2; ++i) {
            MenuItem* item = MenuItem::create(clicks, menu_selector(Clicks::onClick));
            // Centred at (380, 320), the first item covers x 330 to 430 and y 295 to 345; the
            // second covers x 530 to 630. The point (480, 500) used in the tests misses both.
            item->setContentSize(Size(100, 50));
            item->setTag(i + 1);
            items.push_back(item);
        }
        menu = Menu::createWithArray(items);
        // Items centred at (480 - 100, 320) and (480 + 100, 320) in the window.
        items[0]->setPosition(-100, 0);
        items[1]->setPosition(100, 0);
        scene->addChild(menu);
        scene->onEnter();
    }
    void TearDown() override {
        scene->onExit();
        // The scene with its items is let go before the object those items call.
        scene->release();
        clicks->release();
        PoolManager::getInstance()->pop();
    }
    Scene* scene = nullptr;
    Clicks* clicks = nullptr;
    Swipe* swipe = nullptr;
    Menu* menu = nullptr;
};

TEST_F(MenuTest, TapActivatesTheItemAndSwallowsTheTouch) {
    EXPECT_EQ(Finger::dispatcher()->getPriority(menu), Menu::kHandlerPriority);
    Finger finger(1);
    finger.down(380, 320);
    // The null test comes first, so a missing selection fails the check instead of crashing the
    // test.
    EXPECT_TRUE(menu->getSelectedItem() != nullptr && menu->getSelectedItem()->isSelected());
    finger.up();
    EXPECT_EQ(clicks->clicked, (std::vector<int>{1}));
    EXPECT_EQ(swipe->seen, 0) << "the menu swallowed the touch";
    // A touch beside the items is not the menu's: the swipe layer gets it.
    finger.down(480, 500);
    finger.up();
    EXPECT_EQ(swipe->seen, 1);
    EXPECT_EQ(clicks->clicked.size(), 1u);
}

TEST_F(MenuTest, ReleaseAwayFromEveryItemActivatesNothing) {
    Finger finger(1);
    finger.down(380, 320);
    finger.move(480, 500);
    // Leaving the item clears the selection, so the release that follows has nothing to activate.
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    finger.up();
    EXPECT_TRUE(clicks->clicked.empty());
    // Sliding onto the other item moves the selection there.
    finger.down(380, 320);
    // The touch began on item 1 and so belongs to the menu until release; only the item under the
    // finger at the end is activated.
    finger.move(580, 320);
    finger.up();
    EXPECT_EQ(clicks->clicked, (std::vector<int>{2}));
}

TEST_F(MenuTest, DisabledItemsAndHiddenMenusIgnoreTouches) {
    static_cast<MenuItem*>(menu->getChildByTag(1))->setEnabled(false);
    Finger finger(1);
    finger.down(380, 320);
    finger.up();
    menu->setVisible(false);
    // This touch is aimed at the second item, which is still enabled, so only the hidden menu can
    // explain that nothing is clicked.
    finger.down(580, 320);
    finger.up();
    EXPECT_TRUE(clicks->clicked.empty());
    // Both refused touches went on to the swipe layer, one for the disabled item and one for the
    // hidden menu.
    EXPECT_EQ(swipe->seen, 2);
}

TEST_F(MenuTest, ItemRemovingItsMenuDuringActivationIsSafe) {
    struct Remover : Ref {
        Remover() = default;
        Menu* menu = nullptr;
        int calls = 0;
        void onClick(Ref*) {
            ++calls;
            // Runs while the menu is still handling the end of the touch, so the menu and its item
            // have to outlive the scene's reference to them.
            menu->removeFromParent();
        }
    };
    Remover* remover = new Remover();
    remover->menu = menu;
    // Replaces the Clicks target of the first item for this test.
    static_cast<MenuItem*>(menu->getChildByTag(1))->setTarget(remover, menu_selector(Remover::onClick));
    Finger finger(1);
    finger.down(380, 320);
    finger.up();
    EXPECT_EQ(remover->calls, 1);
    // Reads the menu after its removal, which relies on the object still being alive here.
    EXPECT_EQ(menu->getParent(), nullptr);
    remover->release();
}

}  // namespace
