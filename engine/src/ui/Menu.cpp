/*
 * Turns touches over a group of items into one highlighted item and, on lift, its callback. The
 * touch handlers share mSelected: began sets it from a hit test, moved changes it as the finger
 * slides, and ended or cancelled clears it. The align methods lay the children out in a column or
 * row centred on zero.
 */
#include "engine/ui/Menu.h"

#include "engine/base/RefPtr.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/ui/MenuItem.h"

namespace engine {

Menu* Menu::create() {
    return createWithArray({});
}

// A null item gives an empty menu; the check is needed because initWithArray passes its entries to
// addChild as they are.
Menu* Menu::createWithItem(MenuItem* item) {
    std::vector<MenuItem*> items;
    if (item) items.push_back(item);
    return createWithArray(items);
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    Menu* menu = new Menu();
    return finishCreate(menu, menu->initWithArray(items));
}

bool Menu::init() {
    return initWithArray({});
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kHandlerPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    Size win = Director::getInstance()->getWinSize();
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Point(0.5f, 0.5f));
    setContentSize(win);
    setPosition(win.width / 2, win.height / 2);
    // Rising z values keep the array's order, so where items overlap the later one lies on top.
    int z = 0;
    for (MenuItem* item : items)
        addChild(item, z++);
    return true;
}

MenuItem* Menu::itemForTouch(Touch* touch) const {
    Point location = touch->getLocation();
    // Topmost first: the last drawn item is the one the finger sees.
    for (auto it = mChildren.rbegin(); it != mChildren.rend(); ++it) {
        MenuItem* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // Testing in the item's own space lets the box start at zero and use the plain content
        // size.
        Point local = item->convertToNodeSpace(location);
        Rect box(Point(), item->getContentSize());
        if (box.containsPoint(local) && !item->checkClipped(local)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    // While an item is highlighted, a second finger is refused, so it cannot take over the
    // selection.
    if (mSelected || !isVisible() || !mEnabled) return false;
    // Hiding a parent leaves this menu's own visible flag set, so the ancestors are checked one by
    // one.
    for (Node* c = getParent(); c; c = c->getParent())
        if (!c->isVisible()) return false;
    mSelected = itemForTouch(touch);
    if (!mSelected) return false;
    mSelected->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    MenuItem* current = itemForTouch(touch);
    if (current == mSelected) return;
    if (mSelected) mSelected->unselected();
    mSelected = current;
    if (mSelected) mSelected->selected();
}

void Menu::onTouchEnded(Touch*, Event*) {
    MenuItem* item = mSelected;
    // Cleared before the callback runs, so code reached from it finds no press in progress.
    // Nothing after activate() uses the menu, which the callback may have removed.
    mSelected = nullptr;
    if (!item) return;
    const RefPtr<MenuItem> keep(item);
    item->unselected();
    item->activate();
}

void Menu::onTouchCancelled(Touch*, Event*) {
    if (mSelected) mSelected->unselected();
    mSelected = nullptr;
}

void Menu::removeChild(Node* child, bool cleanup) {
    // Forget the item before the base class lets go of it, or a later touch event would use a
    // dangling pointer.
    if (child == mSelected) mSelected = nullptr;
    Layer::removeChild(child, cleanup);
}

void Menu::onExit() {
    if (mSelected) mSelected->unselected();
    mSelected = nullptr;
    Layer::onExit();
}

void Menu::alignItemsVertically(float padding) {
    // Starting at minus one padding leaves gaps only between items. Heights 40 and 40 with padding
    // 10 give 90, so the centres land at 25 and -25.
    float height = -padding;
    for (Node* child : mChildren)
        height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2.0f;
    for (Node* child : mChildren) {
        float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(0, y - h / 2.0f);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    float width = -padding;
    for (Node* child : mChildren)
        width += child->getContentSize().width * child->getScaleX() + padding;
    float x = -width / 2.0f;
    for (Node* child : mChildren) {
        float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + w / 2.0f, 0);
        x += w + padding;
    }
}

}  // namespace engine
