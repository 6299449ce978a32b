#pragma once
// Builds node trees from layout files (docs/layout-format.md).
//
// Each read takes the file's parsed document from the cache (parsing it on first use only),
// creates every node through the loader registry, applies the typed properties, offers member
// nodes to the binding target's member assigner, resolves menu-item and control callbacks and
// the timelines' callback keyframes, embeds sub-layouts, and leaves the file's TimelineManager
// on the root as its user object. The root comes back autoreleased (held only by the release
// pool until the caller adds it to the scene or retains it), or null when the file cannot be
// read; a broken file never yields a half-built tree.

#include <memory>
#include <string>
#include <vector>

#include "engine/layout/LayoutDocument.h"
#include "engine/math/Size.h"

namespace engine {

class LayoutMemberAssigner;
class LayoutNodeLoadedListener;
class LayoutSelectorResolver;
class Node;
class NodeLoaderLibrary;
class Ref;
class TimelineCallbackResolver;
class TimelineManager;

class LayoutReader {
  public:
    // The user-object key under which a menu item keeps the command text of its layout callback
    // (an engine::String).
    static constexpr const char* kMenuItemCommandKey = "#Selector2TamoCmd";

    // `library` must outlive the reader (null: the shared registry). The assigner, resolvers and
    // listener are optional fallbacks, asked after the binding target itself (not owned).
    explicit LayoutReader(NodeLoaderLibrary* library, LayoutMemberAssigner* assigner = nullptr,
                          LayoutSelectorResolver* resolver = nullptr,
                          LayoutNodeLoadedListener* listener = nullptr);

    void setTimelineCallbackResolver(TimelineCallbackResolver* resolver) { mTimelineResolver = resolver; }

    // Reads a file. `owner` is the binding target of members and callbacks marked "owner";
    // `parentSize` is what "percent" sizes and positions of the root are measured against
    // (by default the window's design size).
    Node* readNodeGraphFromFile(const std::string& fileName, Ref* owner = nullptr);
    Node* readNodeGraphFromFile(const std::string& fileName, Ref* owner, const Size& parentSize);
    Node* readNodeGraphFromDocument(std::shared_ptr<const LayoutDocument> document, Ref* owner,
                                    const Size& parentSize);

    // The timeline manager of the root that the last read built.
    TimelineManager* getTimelineManager() const { return mLastManager; }

  private:
    struct FileContext;

    Node* buildFile(std::shared_ptr<const LayoutDocument> document, Ref* owner, const Size& parentSize,
                    std::vector<std::string>& chain);
    Node* buildNode(const LayoutNode& description, FileContext& context, const Size& parentSize,
                    std::vector<std::string>& chain);
    Node* buildSubLayout(const LayoutNode& description, FileContext& context, const Size& parentSize,
                         std::vector<std::string>& chain);
    void bindMember(const LayoutNode& description, Node* node, FileContext& context);
    void bindCallback(const LayoutNode& description, Node* node, FileContext& context);

    NodeLoaderLibrary* mLibrary;
    LayoutMemberAssigner* mAssigner;
    LayoutSelectorResolver* mResolver;
    LayoutNodeLoadedListener* mListener;
    TimelineCallbackResolver* mTimelineResolver = nullptr;
    TimelineManager* mLastManager = nullptr;  // not owned: held by the last root
};

}  // namespace engine
