/*
 * Turns command texts found in layouts into behaviour and routes touches to tagged nodes. Member
 * texts run at once through runTamoCommandSet and runTamoCommand, which picks a _tamocmd_ handler
 * by name; timeline and menu texts are first wrapped in a TamoCommandAction. The onClick,
 * onTouchDown and onFling handlers only store their command on the node, and the touch methods
 * read it back later and pass it to a hook. mActiveTouches ties a touch to the node it began on
 * until it ends or is cancelled. Dispatcher registration follows the scene's transitions as well
 * as the two enable switches.
 */
#include "toolkit/TamoScene.h"

#include "engine/base/String.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/layout/TimelineManager.h"
#include "engine/scene/Director.h"
#include "toolkit/TamoClipLayer.h"
#include "toolkit/TamoCommandAction.h"
#include "toolkit/TamoCommandSet.h"
#include "toolkit/TamoCommandText.h"
#include "toolkit/TamoUtil.h"
#include "toolkit/strutil.h"

namespace {
const char* const kTag = "TamoScene";
const char* const kMenuCommandSelector = "onMenuItemSector2TamoCommandAction:";
}  // namespace

const char* const TamoScene::kTagTouchable = "#touchable#";
const char* const TamoScene::kTagRoot = "#root#";
const char* const TamoScene::kKeyOnClick = "#onClick";
const char* const TamoScene::kKeyOnTouchDown = "#onTouchDown";
const char* const TamoScene::kKeyOnFling = "#onFling";
const char* const TamoScene::kKeyMenuCommand = "#Selector2TamoCmd";

TamoScene* TamoScene::create(const std::string& file, int type) {
    TamoScene* scene = new TamoScene();
    return engine::finishCreate(scene, scene->initWithLayoutFile(file, type));
}

TamoScene::~TamoScene() {
    // Touches still in progress hold one reference on the touch and one on its node, so both are
    // given back here.
    for (auto& entry : mActiveTouches) {
        entry.first->release();
        entry.second->release();
    }
    for (engine::Node* root : mMotionRoots)
        root->release();
}

bool TamoScene::initScene() {
    return engine::Scene::init();
}

bool TamoScene::initWithLayoutFile(const std::string& file, int type) {
    if (!initScene()) return false;
    return setMainLayoutFile(file, type);
}

bool TamoScene::setMainLayoutFile(const std::string& file, int type) {
    // Must come before addLayoutFile, because loadLayoutFile picks the parent size from
    // mLayoutType and not from an argument.
    mLayoutType = type;
    // The old content goes before the new file is read, so a failed load leaves no main layout and
    // the method answers false. With no main layout, as on the first call or after removeself took
    // it away, the other children stay.
    if (mMainLayoutNode) {
        mMainLayoutNode->cleanup();
        mMainLayoutNode = nullptr;
        removeAllChildrenWithCleanup(true);
        // The list does not own the clip layers, so its pointers must go together with the
        // children.
        mLayoutContainers.clear();
    }
    // A command that runs while the file is still loading sees mMainLayoutNode as null, since it
    // is assigned only after addLayoutFile returns.
    mMainLayoutNode = addLayoutFile(file, type);
    if (mMainLayoutNode) mMainLayoutNode->addTagStr(kTagRoot);
    return mMainLayoutNode != nullptr;
}

engine::Node* TamoScene::loadLayoutFile(const std::string& file) {
    engine::Size parentSize;
    switch (mLayoutType) {
        case kLayout1366x768:
            parentSize = engine::Size(1366.0f, 768.0f);
            break;
        case kLayout1024x768:
            parentSize = engine::Size(1024.0f, 768.0f);
            break;
        case kLayout768x1366:
            parentSize = engine::Size(768.0f, 1366.0f);
            break;
        case kLayout768x1024:
            parentSize = engine::Size(768.0f, 1024.0f);
            break;
        default:
            parentSize = getContentSize();
            break;
    }
    return TamoUtil::loadLayout(file, this, parentSize);
}

engine::Node* TamoScene::addLayoutFile(const std::string& file, int type) {
    // The parent size for loading comes from mLayoutType, as set by the last main layout; the type
    // passed here decides only how the loaded node is placed and scaled.
    engine::Node* node = loadLayoutFile(file);
    if (!node) return nullptr;
    engine::Size design = engine::Director::getInstance()->getWinSize();
    const engine::Size& size = node->getContentSize();
    // With the anchor at the lower left, the positions below place that corner and scaling grows
    // the node up and to the right.
    node->setAnchorPoint(engine::Point(0.0f, 0.0f));
    switch (type) {
        case kLayout1366x768:
            // Centres without scaling. A layout 1366 wide in a window 1024 wide gets x = (1024 −
            // 1366) / 2 = −171, so 171 units hang over on each side.
            node->setPositionX((design.width - size.width) / 2.0f);
            break;
        case kLayout1024x768: {
            // Scales to fill the width, then centres on a height of 768. A window 1366 wide gives
            // a scale of about 1.334 and y = (768 − 1024.5) / 2 = −128.25.
            float scale = design.width / 1024.0f;
            node->setScale(scale);
            node->setPositionY((768.0f - 768.0f * scale) / 2.0f);
            break;
        }
        case kLayout768x1366:
            node->setPositionY((design.height - size.height) / 2.0f);
            break;
        case kLayout768x1024: {
            // The same fit turned on its side: the height decides the scale and x takes up the
            // difference.
            float scale = design.height / 1024.0f;
            node->setScale(scale);
            node->setPositionX((768.0f - 768.0f * scale) / 2.0f);
            break;
        }
        default:
            break;
    }
    TamoClipLayer* clip =
        TamoClipLayer::create(engine::Color4B(0, 0, 0, 0), getContentSize().width, getContentSize().height);
    clip->addChild(node);
    addChild(clip);
    // Remembered so that _tamocmd_removeself can tell a layout's root, whose parent is one of
    // these layers, from an ordinary node.
    mLayoutContainers.push_back(clip);
    return node;
}

engine::TimelineManager* TamoScene::getRootLayoutAnimationManager() const {
    return engine::TimelineManager::of(mMainLayoutNode);
}

// --- layout binding -------------------------------------------------------------------------

bool TamoScene::runTamoCommandText(const std::string& text, engine::Node* node) {
    std::vector<std::string> unparsed;
    TamoCommandSet* set = TamoCommandSet::createFromTamoCommandText(text, &unparsed, node);
    // Pieces that failed to parse are reported even when no set came out of the text; the valid
    // commands of a mixed text still run.
    for (const std::string& piece : unparsed)
        showLog(piece);
    if (!set) return false;
    runTamoCommandSet(set);
    return true;
}

bool TamoScene::onAssignMember(engine::Ref* target, const char* memberName, engine::Node* node) {
    return runTamoCommandText(memberName ? memberName : "", node);
}

engine::Action* TamoScene::onResolveTimelineCallback(engine::Ref* target, const char* callbackName,
                                                     engine::Node* node) {
    std::vector<std::string> unparsed;
    TamoCommandSet* set =
        TamoCommandSet::createFromTamoCommandText(callbackName ? callbackName : "", &unparsed, node);
    for (const std::string& piece : unparsed)
        showLog(piece);
    if (!set) return nullptr;
    // Nothing runs yet: the set is wrapped in an action for the timeline to run at its keyframe. A
    // text without commands gives null, so the keyframe gets no action.
    return TamoCommandAction::create(this, set);
}

engine::MenuHandler TamoScene::onResolveMenuItemSelector(engine::Ref* target, const char* selectorName,
                                                         engine::Node* node) {
    // The name must match exactly, case included; other selectors get an empty handler.
    if (selectorName && std::string(selectorName) == kMenuCommandSelector)
        return engine::MenuHandler(this, &TamoScene::onMenuItemSector2TamoCommandAction);
    return engine::MenuHandler();
}

engine::ControlHandler TamoScene::onResolveControlSelector(engine::Ref* target, const char* selectorName,
                                                           engine::Node* node) {
    return engine::ControlHandler();
}

void TamoScene::onMenuItemSector2TamoCommandAction(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    // Set by code (a TamoCommandText) or by the item's layout callback (an engine text).
    engine::Ref* object = item->getUserObject(kKeyMenuCommand);
    std::string text;
    if (auto* command = dynamic_cast<TamoCommandText*>(object))
        text = command->getText();
    else if (auto* layoutText = dynamic_cast<engine::String*>(object))
        text = layoutText->getString();
    else
        return;
    // The text is parsed again at each activation with the item as its node, so a changed text
    // takes effect on the next one. Passing null for the unparsed pieces means showLog hears
    // nothing of them here.
    TamoCommandSet* set = TamoCommandSet::createFromTamoCommandText(text, nullptr, item);
    if (set) runAction(TamoCommandAction::create(this, set));
}

void TamoScene::onCallBackRunTamoCommand(engine::Ref* object) {
    // An object of another type casts to null, which runTamoCommandSet logs and ignores.
    runTamoCommandSet(dynamic_cast<TamoCommandSet*>(object));
}

// --- commands -------------------------------------------------------------------------------

void TamoScene::runTamoCommandSet(TamoCommandSet* set) {
    if (!set) {
        engine::log::debug(kTag, "!!! runTamoCommandSet : pCmdSet is null!!");
        return;
    }
    // A copy: a command may change what the set holds.
    std::vector<TamoCommand*> commands = set->getCommands();
    // All commands are retained before the first one runs, since one such as removeself may
    // destroy the node or set that kept the later ones alive.
    for (TamoCommand* command : commands)
        command->retain();
    for (TamoCommand* command : commands)
        runTamoCommand(command);
    for (TamoCommand* command : commands)
        command->release();
}

void TamoScene::runTamoCommand(TamoCommand* command) {
    if (!command) return;
    // The name is lowered once, so the literals compared below must be in lower case; a name with
    // capitals there would not match. The log for an unknown command keeps the original spelling.
    std::string name = strutil::toLower(command->getName());
    if (name == "tag") {
        _tamocmd_tag(command);
    } else if (name == "onclick") {
        _tamocmd_onclick(command);
    } else if (name == "ontouchdown") {
        _tamocmd_ontouchdown(command);
    } else if (name == "onfling") {
        _tamocmd_onfling(command);
    } else if (name == "play") {
        _tamocmd_play(command);
    } else if (name == "motion") {
        _tamocmd_motion(command);
    } else if (name == "removeself") {
        _tamocmd_removeself(command);
    } else {
        engine::log::debug(kTag, "Unknown command : %s", command->getName().c_str());
    }
}

void TamoScene::_tamocmd_tag(TamoCommand* command) {
    engine::Node* node = command->getNode();
    // The scene itself is never tagged this way, so a command bound to it leaves its tags alone.
    if (!node || node == this) return;
    node->addTagStr(command->getArguments());
}

void TamoScene::_tamocmd_onclick(TamoCommand* command) {
    if (!command->getNode()) return;
    registerTouchableNode(command->getNode());
    // Nothing is run now. The command waits on the node under this key until onTouchEnded finds a
    // click, and the touchable tag added above is what lets searchTouchable return the node.
    command->getNode()->setUserObject(kKeyOnClick, command);
}

void TamoScene::_tamocmd_ontouchdown(TamoCommand* command) {
    if (!command->getNode()) return;
    registerTouchableNode(command->getNode());
    command->getNode()->setUserObject(kKeyOnTouchDown, command);
}

void TamoScene::_tamocmd_onfling(TamoCommand* command) {
    if (!command->getNode()) return;
    registerTouchableNode(command->getNode());
    command->getNode()->setUserObject(kKeyOnFling, command);
}

void TamoScene::_tamocmd_play(TamoCommand* command) {
    const std::vector<std::string>& arguments = command->getArguments();
    if (arguments.empty()) {
        engine::log::debug(kTag, "error: play has no params. ex) play(tag,[timeline name]) ");
        return;
    }
    std::vector<engine::Node*> nodes;
    // The search starts from the command's own node, and each node found is handled on its own.
    TamoUtil::findAllChildsByTag(command->getNode(), arguments[0], nodes);
    for (engine::Node* node : nodes) {
        auto* manager = engine::TimelineManager::of(node);
        if (!manager) continue;
        // Without a second argument each node plays its own first sequence, so play(a) may start
        // differently named timelines on different nodes, while play(a, open) starts "open" where
        // it exists. Nodes without the sequence are passed over silently.
        std::string sequence = arguments.size() > 1 ? arguments[1] : manager->getFirstSequenceName();
        if (manager->hasSequence(sequence)) manager->runSequence(sequence);
    }
}

void TamoScene::_tamocmd_motion(TamoCommand* command) {
    const std::vector<std::string>& arguments = command->getArguments();
    if (arguments.size() < 2) {
        engine::log::debug(kTag, "error: motion has no params. ex) motion(file#timeline,tag) ");
        return;
    }
    // Splits the first argument at the first '#': "walk#loop" gives the file "walk" and the
    // timeline "loop". Without a '#', substr takes the whole text as the file and the timeline
    // name is empty.
    std::string::size_type hash = arguments[0].find('#');
    std::string file = arguments[0].substr(0, hash);
    std::string timeline = hash == std::string::npos ? std::string() : arguments[0].substr(hash + 1);
    std::vector<engine::Node*> nodes;
    TamoUtil::findAllChildsByTag(command->getNode(), arguments[1], nodes);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // Each target gets its own freshly loaded layout, because a timeline manager is retargeted
        // to one node. A failure skips only that target, and the loop goes on.
        engine::Node* motion = loadLayoutFile(file);
        if (!motion) {
            engine::log::debug(kTag, "%s : not exist", file.c_str());
            continue;
        }
        // Only the timeline is wanted from this file, so the children it brought along are dropped
        // before the manager is pointed at the target.
        motion->removeAllChildrenWithCleanup(true);
        auto* manager = engine::TimelineManager::of(motion);
        if (!manager || !manager->hasSequence(timeline)) {
            engine::log::debug(kTag, "%s has no \"%s\" timeline", file.c_str(), timeline.c_str());
            continue;
        }
        std::string reason;
        if (!manager->retarget(nodes[i], timeline, static_cast<int>(i), &reason)) {
            engine::log::debug(kTag, "%s motion map failed", file.c_str());
            continue;
        }
        // The emptied layout stays on stage, hidden, so that its timeline runs; the scene keeps it.
        motion->setVisible(false);
        motion->retain();
        // The reference taken above is given back in the scene's destructor.
        mMotionRoots.push_back(motion);
        addChild(motion);
        manager->runSequence(timeline);
    }
}

void TamoScene::_tamocmd_removeself(TamoCommand* command) {
    engine::Node* node = command->getNode();
    // A node without a parent is already off the stage, so there is nothing to remove.
    if (!node || !node->getParent()) return;
    engine::Node* parent = node->getParent();
    // A layout's root goes with the clip layer the scene wrapped it in.
    if (std::find(mLayoutContainers.begin(), mLayoutContainers.end(), parent) != mLayoutContainers.end()) {
        // The entry is erased before the layer is removed, because removal may free the layer and
        // the list holds no reference. The main layout pointer is cleared for the same reason, so
        // later calls do not use a dead node.
        mLayoutContainers.erase(std::find(mLayoutContainers.begin(), mLayoutContainers.end(), parent));
        if (node == mMainLayoutNode) mMainLayoutNode = nullptr;
        parent->removeFromParent();
        return;
    }
    node->removeFromParent();
}

void TamoScene::registerTouchableNode(engine::Node* node) {
    if (node) node->addTagStr(kTagTouchable);
}

void TamoScene::registerClickEvent(engine::Node* node, const std::string& arguments) {
    // Builds the same text a layout would carry, so the arguments follow the same syntax: "a, b"
    // becomes "@onClick(a, b)". If that does not parse, nothing is registered. The handler is
    // called directly, without passing through runTamoCommand.
    if (TamoCommand* command = TamoCommand::createFromCommandText("@onClick(" + arguments + ")", node))
        _tamocmd_onclick(command);
}

void TamoScene::registerTouchDownEvent(engine::Node* node, const std::string& arguments) {
    if (TamoCommand* command = TamoCommand::createFromCommandText("@onTouchDown(" + arguments + ")", node))
        _tamocmd_ontouchdown(command);
}

void TamoScene::registerFlingEvent(engine::Node* node, const std::string& arguments) {
    if (TamoCommand* command = TamoCommand::createFromCommandText("@onFling(" + arguments + ")", node))
        _tamocmd_onfling(command);
}

// --- touches and keys -----------------------------------------------------------------------

float TamoScene::clickDistance() {
    // 12 / 72 is a sixth of an inch, so the limit is DPI / 6: 12 at 72 DPI and about 26.7 at 160.
    return TamoUtil::getScreenDPI() / 72.0f * 12.0f;
}

engine::Node* TamoScene::searchTouchable(engine::Node* node, const engine::Point& world,
                                         engine::Node* taggedAbove) {
    // A tagged node replaces the inherited one, so the nearest tag wins. A touch on an untagged
    // label inside a tagged button answers the button, even where the label sticks out of the
    // button's bounds.
    engine::Node* tagged = node->hasTagStr(kTagTouchable) ? node : taggedAbove;
    const std::vector<engine::Node*>& children = node->getChildren();
    // Children are tried from last to first and before the node itself, so what lies on top is
    // found first. Hidden children are skipped with everything below them.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (!(*it)->isVisible()) continue;
        if (engine::Node* found = searchTouchable(*it, world, tagged)) return found;
    }
    // A node with no tag on it or above it within the search does not block the touch: null sends
    // the caller on to the siblings underneath.
    if (!tagged) return nullptr;
    engine::Point local = node->convertToNodeSpace(world);
    if (TamoUtil::isPositionInsideNode(node, local) && !node->checkClipped(local)) return tagged;
    return nullptr;
}

engine::Node* TamoScene::findTouchableTopObject(engine::Node* node, const engine::Point& point) {
    if (!node || !node->isVisible()) return nullptr;
    // The search begins with no inherited tag, so tagged ancestors of `node` are not considered;
    // the answer is `node` itself or something inside it.
    return searchTouchable(node, node->convertToWorldSpace(point), nullptr);
}

bool TamoScene::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    if (!mTouchEnabled) return false;
    engine::Node* node = findTouchableTopObject(this, convertTouchToNodeSpace(touch));
    // Refusing the touch leaves it to other handlers.
    if (!node) return false;
    // Clears any entry left under this touch; overwriting it below would lose the references it
    // held.
    forgetTouch(touch);
    touch->retain();
    node->retain();
    // The entry exists before the hooks run, so a hook that cancels or forgets the touch finds it.
    mActiveTouches[touch] = node;
    onTouchEvent(node, touch, kTouchBegan);
    if (auto* command = dynamic_cast<TamoCommand*>(node->getUserObject(kKeyOnTouchDown)))
        onTouchDownEvent(node, command, touch);
    return true;
}

void TamoScene::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    if (!mTouchEnabled) return;
    auto found = mActiveTouches.find(touch);
    if (found != mActiveTouches.end()) onTouchEvent(found->second, touch, kTouchMoved);
}

void TamoScene::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    auto found = mActiveTouches.find(touch);
    if (found == mActiveTouches.end()) return;
    if (!mTouchEnabled) {
        // Touches were switched off in mid-gesture: the node hears of a cancellation instead of a
        // release, and the references are still given back.
        onTouchCancelled(touch, event);
        return;
    }
    engine::Node* node = found->second;
    node->retain();  // a hook may remove the node
    onTouchEvent(node, touch, kTouchEnded);
    // Tested after the ended hook, so a hook that hides or moves the node can prevent the click.
    // The search runs inside the node alone: a nested touchable under the finger is returned in
    // its place, and then there is no click.
    engine::Node* hit = findTouchableTopObject(node, node->convertTouchToNodeSpace(touch));
    // Measures the straight line from start to end, so a finger that wanders off and returns may
    // still click.
    float travelled = touch->getStartLocationInView().getDistance(touch->getLocationInView());
    if (hit == node && travelled < clickDistance()) {
        if (auto* command = dynamic_cast<TamoCommand*>(node->getUserObject(kKeyOnClick)))
            onClickEvent(node, command, touch);
    }
    // Independent of the click test and of any speed, so one release can bring both a click and a
    // fling; the override has to judge the movement itself.
    if (auto* command = dynamic_cast<TamoCommand*>(node->getUserObject(kKeyOnFling)))
        onFlingEvent(node, command, touch);
    forgetTouch(touch);
    node->release();
}

void TamoScene::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    auto found = mActiveTouches.find(touch);
    if (found == mActiveTouches.end()) return;
    onTouchEvent(found->second, touch, kTouchCancelled);
    forgetTouch(touch);
}

void TamoScene::forgetTouch(engine::Touch* touch) {
    auto found = mActiveTouches.find(touch);
    if (found == mActiveTouches.end()) return;
    engine::Node* node = found->second;
    // The node is read first because erasing ends the iterator's life, and the entry goes before
    // the releases so that anything they destroy no longer finds it.
    mActiveTouches.erase(found);
    node->release();
    touch->release();
}

void TamoScene::registerTouches(bool on) {
    engine::TouchDispatcher* dispatcher = engine::Director::getInstance()->getTouchDispatcher();
    // The flag pairs one add with one remove, so repeated calls with the same value do nothing.
    if (on && !mTouchRegistered) {
        dispatcher->addTargetedDelegate(this, 1, true);
        mTouchRegistered = true;
    } else if (!on && mTouchRegistered) {
        dispatcher->removeDelegate(this);
        mTouchRegistered = false;
    }
}

void TamoScene::registerKeys(bool on) {
    engine::KeypadDispatcher* dispatcher = engine::Director::getInstance()->getKeypadDispatcher();
    if (on && !mKeysRegistered) {
        dispatcher->addDelegate(this);
        mKeysRegistered = true;
    } else if (!on && mKeysRegistered) {
        dispatcher->removeDelegate(this);
        mKeysRegistered = false;
    }
}

void TamoScene::setTouchEnabled(bool enabled) {
    mTouchEnabled = enabled;
    // Outside the stage only the switch is stored; onEnterTransitionDidFinish acts on it later.
    if (isRunning()) registerTouches(enabled);
}

void TamoScene::setKeypadEnabled(bool enabled) {
    mKeypadEnabled = enabled;
    if (isRunning()) registerKeys(enabled);
}

void TamoScene::onEnterTransitionDidFinish() {
    engine::Scene::onEnterTransitionDidFinish();
    if (mTouchEnabled) registerTouches(true);
    if (mKeypadEnabled) registerKeys(true);
}

void TamoScene::onExitTransitionDidStart() {
    // Unregisters whatever the switches say and leaves them unchanged, so the next entry restores
    // the same state.
    registerTouches(false);
    registerKeys(false);
    engine::Scene::onExitTransitionDidStart();
}

void TamoScene::keyBackClicked() {
    if (mKeypadEnabled) engine::Director::getInstance()->popScene();
}
