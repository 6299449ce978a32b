/*
 * Builds a scene tree from a layout document. The public readers end in buildFile, which makes the
 * nodes through buildNode, then hands the animated ones and the timeline callbacks to the root's
 * TimelineManager and starts auto-play. buildNode recurses into the children before it binds the
 * node's own callback and member; an embedded layout goes through buildSubLayout back into
 * buildFile with a context of its own. The owner passes unchanged through embedded files, while
 * the root that a binding can name is that of its own file.
 */
#include "engine/layout/LayoutReader.h"

#include "engine/base/String.h"

#include <algorithm>
#include <typeinfo>

#include "LayoutRenderSupport.h"
#include "engine/action/Action.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutDocumentCache.h"
#include "engine/layout/LayoutGeometry.h"
#include "engine/layout/LayoutMemberAssigner.h"
#include "engine/layout/LayoutMembers.h"
#include "engine/layout/LayoutNodeLoadedListener.h"
#include "engine/layout/LayoutSelectorResolver.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "engine/layout/TimelineCallbackResolver.h"
#include "engine/layout/TimelineManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

constexpr const char* kTag = "layout";
constexpr std::size_t kMaxEmbedding = 16;  // sub-layouts nested deeper than this are refused

// What the log says of a member node its table refused: whose member, the kind it must be and
// what the file gave.
std::string refusedMember(const LayoutMemberAssigner& owner, const LayoutMemberTable::Member& member,
                          const Node* node) {
    // typeid on the dereferenced pointer names the node's real class rather than Node. The null
    // test has to come first, since typeid of a dereferenced null pointer throws.
    return std::string("member \"") + member.name + "\" of " + LayoutMemberTable::kindName(typeid(owner)) +
           " is missing or of another kind: wants " + LayoutMemberTable::kindName(*member.kind) + ", found " +
           (node ? LayoutMemberTable::kindName(typeid(*node)) : std::string("no node"));
}

// Applies what every node has; the position is resolved against the parent's size.
void applyNodeProperties(Node* node, const LayoutProperties& p, const Size& parentSize) {
    // A property the file leaves out keeps the value the node already has. Sub-layouts depend on
    // this: the embedded root first gets the properties of its own file, then only those that the
    // embedding node states replace them.
    if (p.ignoreAnchorPointForPosition) node->ignoreAnchorPointForPosition(*p.ignoreAnchorPointForPosition);
    if (p.contentSize)
        node->setContentSize(
            LayoutGeometry::resolveSize(p.contentSize->value, p.contentSize->type, parentSize));
    if (p.anchorPoint) node->setAnchorPoint(Point(p.anchorPoint->x, p.anchorPoint->y));
    if (p.position)
        node->setPosition(LayoutGeometry::resolvePosition(p.position->value, p.position->type, parentSize));
    if (p.scale) {
        node->setScaleX(p.scale->x);
        node->setScaleY(p.scale->y);
    }
    if (p.skew) {
        node->setSkewX(p.skew->x);
        node->setSkewY(p.skew->y);
    }
    if (p.rotation) node->setRotation(*p.rotation);
    if (p.visible) node->setVisible(*p.visible);
    if (p.tag) node->setTag(*p.tag);
    if (!p.extTags.empty()) node->addTagStr(p.extTags);
}

}  // namespace

// What one file's build shares between its nodes. An embedded file gets a fresh one, so its
// bindings and animated nodes do not mix with those of the file around it.
struct LayoutReader::FileContext {
    std::shared_ptr<const LayoutDocument> document;
    Ref* owner = nullptr;
    // Null until the file's first node is made; buildNode takes that as the sign that it is making
    // the root.
    Node* root = nullptr;
    TimelineManager* manager = nullptr;
    // Nodes wait here until the tree is complete. The descriptions point into the document above,
    // which the manager also shares.
    std::vector<std::pair<Node*, const LayoutNode*>> animated;
};

// A null library means the shared one. The assigner, resolver and listener may stay null, as each
// is tested before use.
LayoutReader::LayoutReader(NodeLoaderLibrary* library, LayoutMemberAssigner* assigner,
                           LayoutSelectorResolver* resolver, LayoutNodeLoadedListener* listener)
    : mLibrary(library ? library : NodeLoaderLibrary::getInstance()),
      mAssigner(assigner),
      mResolver(resolver),
      mListener(listener) {}

// Without a given parent size, the root's size and position are resolved against the window.
Node* LayoutReader::readNodeGraphFromFile(const std::string& fileName, Ref* owner) {
    return readNodeGraphFromFile(fileName, owner, Director::getInstance()->getWinSize());
}

Node* LayoutReader::readNodeGraphFromFile(const std::string& fileName, Ref* owner, const Size& parentSize) {
    // Cleared before anything can fail, so that a failed read does not leave the manager of the
    // previous layout behind.
    mLastManager = nullptr;
    auto document = LayoutDocumentCache::getInstance()->get(fileName);
    if (!document) return nullptr;
    return readNodeGraphFromDocument(document, owner, parentSize);
}

// Starts with an empty chain and reports the finished tree. The listener is told last, when
// mLastManager is set and auto-play has begun; the loader it gets is null if the root names no
// custom class or an unregistered one.
Node* LayoutReader::readNodeGraphFromDocument(std::shared_ptr<const LayoutDocument> document, Ref* owner,
                                              const Size& parentSize) {
    mLastManager = nullptr;
    if (!document) return nullptr;
    std::vector<std::string> chain;
    Node* root = buildFile(document, owner, parentSize, chain);
    if (root) {
        mLastManager = TimelineManager::of(root);
        if (mListener) mListener->onNodeLoaded(root, mLibrary->getNodeLoader(document->root.customClass));
    }
    return root;
}

// Builds one file, outermost or embedded, and returns its root or null. The chain holds the names
// of the files being built around this one, so a file may appear twice side by side but not inside
// itself.
Node* LayoutReader::buildFile(std::shared_ptr<const LayoutDocument> document, Ref* owner,
                              const Size& parentSize, std::vector<std::string>& chain) {
    if (std::find(chain.begin(), chain.end(), document->fileName) != chain.end()) {
        log::error(kTag, "%s: embeds itself through its sub-layouts; refused", document->fileName.c_str());
        return nullptr;
    }
    // The outermost file counts too: with 16 names on the chain, a seventeenth file is refused.
    if (chain.size() >= kMaxEmbedding) {
        log::error(kTag, "%s: sub-layouts nested too deep", document->fileName.c_str());
        return nullptr;
    }
    chain.push_back(document->fileName);
    for (const std::string& sheet : document->spriteSheets)
        layout_detail::loadSpriteSheet(sheet, document->fileName);

    FileContext context;
    context.document = document;
    context.owner = owner;
    Node* root = buildNode(document->root, context, parentSize, chain);
    // Popped before the null check, so that a failed file does not stay on the chain and block a
    // later sibling that embeds it.
    chain.pop_back();
    if (!root) return nullptr;

    // The manager stays on the root even for a file without timelines: code asks every loaded
    // root for its sequences.
    TimelineManager* manager = context.manager;
    // Nodes must be known to the manager before auto-play below, which poses them at time zero at
    // once.
    for (const auto& [node, description] : context.animated)
        manager->addNode(node, description);

    for (std::size_t s = 0; s < document->sequences.size(); ++s) {
        const LayoutSequence& sequence = document->sequences[s];
        for (std::size_t k = 0; k < sequence.callbacks.size(); ++k) {
            const TimelineCallbackKey& key = sequence.callbacks[k];
            // The target is asked first and the reader's own resolver only if that gives no
            // action. A null owner is simply skipped by the cast below.
            Ref* target = key.target == BindTarget::Owner ? owner : root;
            Action* action = nullptr;
            if (auto* resolver = dynamic_cast<TimelineCallbackResolver*>(target))
                action = resolver->onResolveTimelineCallback(target, key.selector.c_str(), root);
            if (!action && mTimelineResolver)
                action = mTimelineResolver->onResolveTimelineCallback(target, key.selector.c_str(), root);
            if (action) {
                // The indices s and k match the slots the manager sized from the same document. An
                // unresolved key keeps its null slot, which is passed over when the timeline
                // reaches it.
                manager->setCallbackAction(static_cast<int>(s), k, action);
            } else {
                log::write(LogPriority::Warn, kTag,
                           document->fileName + ": timeline callback \"" + key.selector + "\" of \"" +
                               sequence.name + "\" is not resolved");
            }
        }
    }
    // Runs only now that nodes and callbacks are in place. For an embedded file, buildSubLayout
    // may start it again with other settings.
    manager->runAutoPlaySequence();
    return root;
}

// Makes one node and, through recursion, everything below it. Null means that this node could not
// be made; the parent then goes on with its other children.
Node* LayoutReader::buildNode(const LayoutNode& description, FileContext& context, const Size& parentSize,
                              std::vector<std::string>& chain) {
    if (description.baseClass == LayoutClass::SubLayout)
        return buildSubLayout(description, context, parentSize, chain);

    const std::string& fileName = context.document->fileName;
    NodeLoader* loader = nullptr;
    if (!description.customClass.empty()) {
        // A custom class that is not registered falls back to the loader of its base class. One
        // registered for another base is still used, and the class check further down decides
        // which properties it gets.
        loader = mLibrary->getNodeLoader(description.customClass);
        if (!loader) {
            log::write(LogPriority::Warn, kTag,
                       fileName + ": " + description.path + ": class \"" + description.customClass +
                           "\" is not registered; built as " + layoutClassName(description.baseClass));
        } else if (loader->getBaseClass() != description.baseClass) {
            log::write(LogPriority::Warn, kTag,
                       fileName + ": " + description.path + ": class \"" + description.customClass +
                           "\" is registered as a " + layoutClassName(loader->getBaseClass()) +
                           " but the file says " + layoutClassName(description.baseClass));
        }
    }
    if (!loader) loader = mLibrary->getNodeLoader(layoutClassName(description.baseClass));

    // With no loader even for the base class, the engine class is built directly, and custom
    // properties then go unused.
    Node* node = loader ? loader->createNode() : layout_detail::createEngineNode(description.baseClass);
    if (!node) {
        log::error(kTag, "%s: %s: could not create the node", fileName.c_str(), description.path.c_str());
        return nullptr;
    }
    const bool isRoot = context.root == nullptr;
    if (isRoot) {
        // Set before the children are built, because their members and callbacks may target the
        // root. The manager has to exist by the time buildFile adds the animated nodes.
        context.root = node;
        context.manager = TimelineManager::attachTo(context.document, node);
    }

    applyNodeProperties(node, description.properties, parentSize);
    // Properties of a class's own kind are applied only if the node really is of that kind; a
    // mismatched custom class keeps just the common ones.
    if (layout_detail::isOfClass(node, description.baseClass)) {
        layout_detail::applyClassProperties(node, description.properties, fileName + ": " + description.path);
    } else {
        log::error(kTag, "%s: %s: the node is not a %s; only the common properties apply", fileName.c_str(),
                   description.path.c_str(), layoutClassName(description.baseClass));
    }
    for (const LayoutCustomProperty& property : description.custom) {
        if (!loader || !loader->onHandleCustomProperty(node, property)) {
            log::write(LogPriority::Warn, kTag,
                       fileName + ": " + description.path + ": custom property \"" + property.name +
                           "\" is not used by this class");
        }
    }
    // Recorded before the children are visited, so a parent comes ahead of its children in the
    // manager's list and is updated first.
    if (!description.animations.empty()) context.animated.emplace_back(node, &description);

    // Read after the properties are applied, since the children's relative sizes and positions are
    // resolved against the final size. For example, children of a node resized here from 0 to 200
    // wide are laid out against 200.
    const Size ownSize = node->getContentSize();
    for (const LayoutNode& childDescription : description.children) {
        Node* child = buildNode(childDescription, context, ownSize, chain);
        if (!child) continue;  // logged; the rest of the tree still loads
        // Without a z-order in the file the child keeps the one it already has, which its class
        // may have set.
        node->addChild(child, childDescription.properties.zOrder.value_or(child->getZOrder()));
    }

    bindCallback(description, node, context);
    bindMember(description, node, context);
    // Told last, when the node's children are attached and its member and callback are bound. For
    // a file's root this is still before buildFile adds the animated nodes and starts auto-play.
    if (auto* listener = dynamic_cast<LayoutNodeLoadedListener*>(node)) listener->onNodeLoaded(node, loader);
    return node;
}

// Builds the named file and puts its root where the sub-layout node stands. The file is built
// against the same parent size, as no extra node is placed in between.
Node* LayoutReader::buildSubLayout(const LayoutNode& description, FileContext& context,
                                   const Size& parentSize, std::vector<std::string>& chain) {
    const std::string& fileName = context.document->fileName;
    const LayoutProperties& p = description.properties;
    Node* embedded = nullptr;
    auto document = LayoutDocumentCache::getInstance()->get(p.file);
    if (document) embedded = buildFile(document, context.owner, parentSize, chain);
    if (!embedded) {
        log::error(kTag, "%s: %s: sub-layout \"%s\" could not be built; an empty node stands in",
                   fileName.c_str(), description.path.c_str(), p.file.c_str());
        // The empty node takes the common properties and the member binding, so code that expects
        // the member still gets a node. The failure does not spread to the parent.
        embedded = Node::create();
        applyNodeProperties(embedded, p, parentSize);
        bindMember(description, embedded, context);
        return embedded;
    }

    // The embedded root takes the sub-layout node's place and its properties.
    applyNodeProperties(embedded, p, parentSize);
    auto* manager = TimelineManager::of(embedded);
    if (manager) {
        if (p.stretchFactor) manager->setStretchFactor(*p.stretchFactor);
        if (p.timelineName && !p.timelineName->empty()) {
            const int index = manager->getDocument().sequenceIndex(*p.timelineName);
            if (index < 0) {
                // An unknown name leaves the embedded file's own auto-play choice in force.
                log::error(kTag, "Unexpected timeline Name '%s'!\n", p.timelineName->c_str());
            } else {
                manager->setAutoPlaySequence(index);
            }
        }
        // buildFile has already started auto-play with the old settings, so it starts again from
        // zero for the new sequence or stretch to show from the first frame.
        if (p.timelineName || p.stretchFactor) manager->runAutoPlaySequence();
        if (p.startFromVisible.value_or(false)) TimelineManager::restartWhenShown(embedded);
    }
    // Goes to the outer file's context: the embedding file animates this root with its own
    // manager, next to the one the root carries.
    if (!description.animations.empty()) context.animated.emplace_back(embedded, &description);
    bindMember(description, embedded, context);
    return embedded;
}

// Offers the node first to the target's member table, then to the target's onAssignMember, and
// last to the reader's own assigner. The target is the owner or this file's root, and may be null,
// in which case only the last step remains.
void LayoutReader::bindMember(const LayoutNode& description, Node* node, FileContext& context) {
    if (description.member.name.empty()) return;
    const std::string& name = description.member.name;
    Ref* target = description.member.target == BindTarget::Owner ? context.owner : context.root;
    bool bound = false;
    if (auto* assigner = dynamic_cast<LayoutMemberAssigner*>(target)) {
        const LayoutMemberTable* table = assigner->getLayoutMembers();
        if (const LayoutMemberTable::Member* member = table ? table->find(name.c_str()) : nullptr) {
            // Counts as bound even if bind refuses the node below: the name belongs to this
            // target, so a node of the wrong kind is logged and not offered to the reader's
            // assigner.
            bound = true;
            if (!member->bind(*assigner, node))
                log::write(LogPriority::Error, kTag,
                           context.document->fileName + ": " + description.path + ": " +
                               refusedMember(*assigner, *member, node));
        } else {
            bound = assigner->onAssignMember(target, name.c_str(), node);
        }
    }
    // A name nobody claims is normal (a layout may mark members for several classes).
    if (!bound && mAssigner) mAssigner->onAssignMember(target, name.c_str(), node);
}

// Menu items and controls take different handler types, so the base class in the file picks the
// branch. In both, the target is asked before the reader's own resolver.
void LayoutReader::bindCallback(const LayoutNode& description, Node* node, FileContext& context) {
    if (description.callback.selector.empty()) return;
    const std::string& selector = description.callback.selector;
    Ref* target = description.callback.target == BindTarget::Owner ? context.owner : context.root;
    auto* resolver = dynamic_cast<LayoutSelectorResolver*>(target);
    bool resolved = false;
    if (description.baseClass == LayoutClass::MenuItemImage) {
        MenuHandler handler;
        if (resolver) handler = resolver->onResolveMenuItemSelector(target, selector.c_str(), node);
        if (!handler && mResolver)
            handler = mResolver->onResolveMenuItemSelector(target, selector.c_str(), node);
        // Fails when no handler was found and also when the node cannot take one; both lead to the
        // same warning.
        resolved = handler && layout_detail::setMenuHandler(node, handler);
        // Stored whether or not a handler was found, so the command can be read from the node in
        // either case.
        if (!description.callback.command.empty())
            node->setUserObject(kMenuItemCommandKey, String::create(description.callback.command));
    } else {
        ControlHandler handler;
        if (resolver) handler = resolver->onResolveControlSelector(target, selector.c_str(), node);
        if (!handler && mResolver)
            handler = mResolver->onResolveControlSelector(target, selector.c_str(), node);
        // The events mask comes from the file and says which control events reach the handler.
        resolved = handler && layout_detail::setControlHandler(node, handler, description.callback.events);
    }
    if (!resolved) {
        log::write(LogPriority::Warn, kTag,
                   context.document->fileName + ": " + description.path + ": callback \"" + selector +
                       "\" is not resolved");
    }
}

}  // namespace engine
