#pragma once
// The parsed form of a layout file (docs/layout-format.md): a node tree with typed properties,
// member and callback bindings, and timelines. A document is immutable once parsed and is shared
// by every node tree built from it, so building a tree never touches JSON again.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/layout/TimelineTrack.h"

namespace engine {

// The engine classes a layout node can be built as. A registered game class names one of these
// as the kind it extends.
enum class LayoutClass {
    Node,
    Layer,
    LayerColor,
    LayerGradient,
    Sprite,
    Scale9Sprite,
    LabelBMFont,
    LabelTTF,
    Menu,
    MenuItemImage,
    ControlButton,
    SubLayout,
};

const char* layoutClassName(LayoutClass layoutClass);
bool layoutClassFromName(const std::string& name, LayoutClass& out);

// Whom a member or a callback is offered to: the root of the file, or the reader's owner.
enum class BindTarget { Root, Owner };

enum class PositionType { Points, Percent, TopLeft, TopRight, BottomRight };
enum class SizeType { Points, Percent, Inset };

struct LayoutPoint {
    float x = 0.0f;
    float y = 0.0f;
};

struct LayoutColor {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
};

struct LayoutPosition {
    LayoutPoint value;
    PositionType type = PositionType::Points;
};

struct LayoutSize {
    LayoutPoint value;  // width in x, height in y
    SizeType type = SizeType::Points;
};

// GL blend factors, as the GL constants.
struct LayoutBlend {
    unsigned int source = 1;
    unsigned int destination = 0x0303;  // one minus source alpha
};

// The four states of a control button, in this order.
enum class ControlStateIndex { Normal = 0, Highlighted = 1, Disabled = 2, Selected = 3 };

template <class T>
using PerState = std::array<std::optional<T>, 4>;

struct LayoutCustomValue {
    enum class Kind { Bool, Number, Text } kind = Kind::Number;
    bool boolean = false;
    double number = 0.0;
    std::string text;
};

struct LayoutCustomProperty {
    std::string name;
    LayoutCustomValue value;
};

struct LayoutProperties {
    // Every node.
    std::optional<LayoutPosition> position;
    std::optional<LayoutSize> contentSize;
    std::optional<LayoutPoint> anchorPoint;
    std::optional<bool> ignoreAnchorPointForPosition;
    std::optional<LayoutPoint> scale;
    std::optional<LayoutPoint> skew;
    std::optional<float> rotation;
    std::optional<bool> visible;
    std::optional<int> tag;
    std::vector<std::string> extTags;
    std::optional<int> zOrder;
    // Layers.
    std::optional<bool> touchEnabled;
    std::optional<bool> keypadEnabled;
    // Colour and blending (colour layers, sprites, labels, buttons).
    std::optional<LayoutColor> color;
    std::optional<int> opacity;
    std::optional<LayoutBlend> blendFunc;
    // Gradient layers.
    std::optional<LayoutColor> startColor;
    std::optional<LayoutColor> endColor;
    std::optional<int> startOpacity;
    std::optional<int> endOpacity;
    std::optional<LayoutPoint> vector;
    // Sprites and nine-slice sprites.
    std::optional<std::string> spriteFrame;
    std::optional<bool> flipX;
    std::optional<bool> flipY;
    std::optional<LayoutPoint> preferredSize;
    std::optional<std::array<float, 4>> capInsets;  // left, top, right, bottom
    // Labels.
    std::optional<std::string> fntFile;
    std::optional<std::string> text;
    std::optional<std::string> fontName;
    std::optional<float> fontSize;
    std::optional<LayoutPoint> dimensions;
    std::optional<int> horizontalAlignment;  // 0 left, 1 center, 2 right
    std::optional<int> verticalAlignment;    // 0 top, 1 center, 2 bottom
    // Menu items.
    std::optional<std::string> normalImage;
    std::optional<std::string> selectedImage;
    std::optional<std::string> disabledImage;
    std::optional<bool> enabled;
    // Control buttons.
    PerState<std::string> title;
    PerState<LayoutColor> titleColor;
    PerState<std::string> background;
    std::optional<std::string> titleFont;
    std::optional<float> titleFontSize;
    std::optional<bool> zoomOnTouchDown;  // accepted for the designers' files; buttons do not zoom
    std::optional<int> touchPriority;     // the button's touch priority (lower hears touches first)
    // Sub-layouts.
    std::string file;
    std::optional<bool> startFromVisible;
    std::optional<std::string> timelineName;
    std::optional<float> stretchFactor;
};

struct LayoutMember {
    std::string name;  // empty: the node is not a member
    BindTarget target = BindTarget::Root;
};

struct LayoutCallback {
    std::string selector;  // empty: no callback
    BindTarget target = BindTarget::Root;
    unsigned int events = 32;  // control events that fire it (touch up inside by default)
    // A menu item's command text, kept on the item under LayoutReader::kMenuItemCommandKey for the
    // scene whose selector runs it; empty: none.
    std::string command;
};

// The tracks of one node in one sequence.
struct LayoutNodeAnimation {
    int sequence = -1;  // index into LayoutDocument::sequences
    std::vector<TimelineTrack> tracks;
};

struct LayoutNode {
    LayoutClass baseClass = LayoutClass::Node;
    std::string customClass;
    std::string name;
    int index = 0;  // position of the node in the file, depth first from the root (0)
    LayoutMember member;
    LayoutCallback callback;
    LayoutProperties properties;
    std::vector<LayoutCustomProperty> custom;
    std::vector<LayoutNodeAnimation> animations;
    std::vector<LayoutNode> children;
    std::string path;  // JSON path of the node, for messages

    // The animation of this node for a sequence, or null.
    const LayoutNodeAnimation* animationFor(int sequence) const;
};

struct TimelineCallbackKey {
    float time = 0.0f;
    std::string selector;
    BindTarget target = BindTarget::Root;
};

struct TimelineSoundKey {
    float time = 0.0f;
    std::string file;
    float pitch = 1.0f;
    float pan = 0.0f;
    float gain = 1.0f;
};

struct LayoutSequence {
    std::string name;
    float length = 0.0f;
    bool autoPlay = false;
    int next = -1;  // chained sequence index, -1 for none
    std::vector<TimelineCallbackKey> callbacks;
    std::vector<TimelineSoundKey> sounds;
};

// One finding of the parser: errors refuse the document, warnings do not.
struct LayoutDiagnostic {
    bool error = true;
    std::string path;  // JSON path, "$.root.children[1].properties"
    std::string message;

    // "file: path: message", the form every log line and the linter use.
    std::string format(const std::string& fileName) const;
};

class LayoutDocument {
  public:
    std::string fileName;
    std::vector<std::string> spriteSheets;
    std::vector<LayoutSequence> sequences;
    int autoPlaySequence = -1;
    LayoutNode root;
    int nodeCount = 0;
    std::vector<std::string> subLayoutFiles;  // every "file" of its SubLayout nodes, once each

    // The index of a sequence by its exact name, or -1.
    int sequenceIndex(const std::string& name) const;

    // Parses a document. Answers null when the text is not a valid layout; `diagnostics` gets
    // every error and warning with its JSON path. Never throws, whatever the input.
    static std::shared_ptr<const LayoutDocument> parse(const std::string& text, const std::string& fileName,
                                                       std::vector<LayoutDiagnostic>& diagnostics);
};

}  // namespace engine
