/*
 * Reads a layout written as JSON into a LayoutDocument: sequences, sprite sheets and a tree of
 * nodes with properties, callbacks and animation tracks. LayoutDocument::parse runs a Parser over
 * the text, whose readers report problems with a path such as $.root.children[2].class. Errors
 * clear mOk and make the result null, warnings do not, and many errors let reading go on so that
 * one run can report several. Sequences are read before the nodes, because animations name them
 * and store their index. Properties are driven by the table in propertyRows.
 */
#include "engine/layout/LayoutDocument.h"

#include <json/json.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <utility>

namespace engine {
namespace {

constexpr int kMaxDepth = 64;        // deeper trees are refused rather than risking the stack
constexpr int kMaxNodes = 20000;     // far above any screen; stops absurd inputs early
constexpr int kMaxKeyframes = 4096;  // per track

using ClassMask = unsigned int;
// Gives each class its own bit, so a set of classes is one integer and membership is a single
// test. LayoutClass values must stay below 32 to fit.
constexpr ClassMask bit(LayoutClass c) {
    return 1u << static_cast<unsigned>(c);
}
// Has all bits set, so it also covers classes added later.
constexpr ClassMask kAll = 0xffffffffu;
constexpr ClassMask kLayers = bit(LayoutClass::Layer) | bit(LayoutClass::LayerColor) |
                              bit(LayoutClass::LayerGradient) | bit(LayoutClass::Menu);
// Also consulted for opacity and color tracks in parseAnimations, not only for the property rows.
constexpr ClassMask kColoured = bit(LayoutClass::LayerColor) | bit(LayoutClass::LayerGradient) |
                                bit(LayoutClass::Sprite) | bit(LayoutClass::Scale9Sprite) |
                                bit(LayoutClass::LabelBMFont) | bit(LayoutClass::LabelTTF) |
                                bit(LayoutClass::MenuItemImage) | bit(LayoutClass::ControlButton);
constexpr ClassMask kBlended = bit(LayoutClass::LayerColor) | bit(LayoutClass::LayerGradient) |
                               bit(LayoutClass::Sprite) | bit(LayoutClass::LabelBMFont);

// The names are the values accepted for "class" in a layout and the text shown in messages. Both
// directions of the lookup read this table, so a class missing here cannot be used in a layout.
const std::pair<const char*, LayoutClass> kClassNames[] = {
    {"Node", LayoutClass::Node},
    {"Layer", LayoutClass::Layer},
    {"LayerColor", LayoutClass::LayerColor},
    {"LayerGradient", LayoutClass::LayerGradient},
    {"Sprite", LayoutClass::Sprite},
    {"Scale9Sprite", LayoutClass::Scale9Sprite},
    {"LabelBMFont", LayoutClass::LabelBMFont},
    {"LabelTTF", LayoutClass::LabelTTF},
    {"Menu", LayoutClass::Menu},
    {"MenuItemImage", LayoutClass::MenuItemImage},
    {"ControlButton", LayoutClass::ControlButton},
    {"SubLayout", LayoutClass::SubLayout},
};

// Factor names accepted by blend, each with the number stored in the document for it.
const std::pair<const char*, unsigned int> kBlendNames[] = {
    {"zero", 0},          {"one", 1},
    {"srcColor", 0x0300}, {"oneMinusSrcColor", 0x0301},
    {"srcAlpha", 0x0302}, {"oneMinusSrcAlpha", 0x0303},
    {"dstAlpha", 0x0304}, {"oneMinusDstAlpha", 0x0305},
    {"dstColor", 0x0306}, {"oneMinusDstColor", 0x0307},
};

// Each event is a distinct power of two, so several combine by OR. All nine together make 511, the
// upper limit parseCallback allows for a numeric mask; a tenth event would need that limit raised.
const std::pair<const char*, unsigned int> kControlEvents[] = {
    {"touchDown", 1},       {"touchDragInside", 2}, {"touchDragOutside", 4},
    {"touchDragEnter", 8},  {"touchDragExit", 16},  {"touchUpInside", 32},
    {"touchUpOutside", 64}, {"touchCancel", 128},   {"valueChanged", 256},
};

// The position in this list is the slot used in a PerState, so the order matters: "disabled" goes
// to slot 2.
const char* const kStateNames[] = {"normal", "highlighted", "disabled", "selected"};

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Fills the document it was given and appends to the caller's diagnostics; it owns neither, so
// both must outlive it. One Parser reads one text: mOk starts true and nothing sets it back after
// an error.
class Parser {
  public:
    Parser(LayoutDocument& document, std::vector<LayoutDiagnostic>& diagnostics)
        : mDocument(document), mDiagnostics(diagnostics) {}

    bool parse(const std::string& text);

    // --- Value readers: each reports what is wrong with `v` at `path` and answers false, or
    // fills `out`. The property rows name them. ---------------------------------------------
    void error(const std::string& path, const std::string& message) {
        mDiagnostics.push_back({true, path, message});
        mOk = false;
    }
    // Leaves mOk alone, so a layout with only warnings still loads.
    void warn(const std::string& path, const std::string& message) {
        mDiagnostics.push_back({false, path, message});
    }

    // Reports every key of `object` that is not in `known`.
    void checkKeys(const Json::Value& object, const std::string& path,
                   std::initializer_list<const char*> known) {
        // An unknown key is only a warning, so a misspelled optional key is reported but its value
        // is lost.
        for (const std::string& key : object.getMemberNames()) {
            bool found = std::any_of(known.begin(), known.end(), [&](const char* k) { return key == k; });
            if (!found) warn(path, "unknown key " + quoted(key) + " ignored");
        }
    }

    bool number(const Json::Value& v, const std::string& path, float& out) {
        // true and false are turned away explicitly, so they cannot pass as 1 and 0.
        if (!v.isNumeric() || v.isBool()) {
            error(path, "expected a number");
            return false;
        }
        double d = v.asDouble();
        // The bound also keeps the cast to float below finite; 2e9 is refused, for example.
        if (!std::isfinite(d) || std::fabs(d) > 1e9) {
            error(path, "number out of range");
            return false;
        }
        out = static_cast<float>(d);
        return true;
    }

    bool integer(const Json::Value& v, const std::string& path, int& out, int low, int high) {
        // jsoncpp counts a whole-valued real such as 3.0 as an int, so that passes while 3.5 does
        // not.
        if (!v.isInt() || v.isBool()) {
            error(path, "expected an integer");
            return false;
        }
        int i = v.asInt();
        if (i < low || i > high) {
            error(path, "expected an integer from " + std::to_string(low) + " to " + std::to_string(high));
            return false;
        }
        out = i;
        return true;
    }

    bool boolean(const Json::Value& v, const std::string& path, bool& out) {
        if (!v.isBool()) {
            error(path, "expected true or false");
            return false;
        }
        out = v.asBool();
        return true;
    }

    bool string(const Json::Value& v, const std::string& path, std::string& out) {
        if (!v.isString()) {
            error(path, "expected a text");
            return false;
        }
        out = v.asString();
        return true;
    }

    bool nonEmptyString(const Json::Value& v, const std::string& path, std::string& out) {
        if (!string(v, path, out)) return false;
        if (out.empty()) {
            error(path, "expected a non-empty text");
            return false;
        }
        return true;
    }

    // A font size: a number above 0 and at most 1000.
    bool fontSize(const Json::Value& v, const std::string& path, float& out) {
        // Read into a local so that out changes only once the range check has passed.
        float size = 0.0f;
        if (!number(v, path, size)) return false;
        if (size <= 0.0f || size > 1000.0f) {
            error(path, "expected a font size above 0");
            return false;
        }
        out = size;
        return true;
    }

    // shape is only the wording for the message, so sizes and scales can share this reader.
    bool pair(const Json::Value& v, const std::string& path, LayoutPoint& out, const char* shape = "[x, y]") {
        if (!v.isArray() || v.size() != 2) {
            error(path, std::string("expected ") + shape);
            return false;
        }
        // Stops at the first bad element, so out.x may already be set when this answers false;
        // callers must ignore out then.
        return number(v[0], path + "[0]", out.x) && number(v[1], path + "[1]", out.y);
    }

    // A number (uniform) or [x, y].
    bool scale(const Json::Value& v, const std::string& path, LayoutPoint& out) {
        // A single number is copied to both axes, so 2 becomes {2, 2}; anything else must be a
        // pair.
        if (v.isNumeric() && !v.isBool()) {
            float s = 0;
            if (!number(v, path, s)) return false;
            out = {s, s};
            return true;
        }
        return pair(v, path, out, "a number or [sx, sy]");
    }

    bool color(const Json::Value& v, const std::string& path, LayoutColor& out) {
        if (!v.isArray() || v.size() != 3) {
            error(path, "expected [r, g, b]");
            return false;
        }
        // Collected apart first, so a color with a bad third component leaves out untouched.
        int c[3] = {0, 0, 0};
        for (Json::ArrayIndex i = 0; i < 3; ++i) {
            if (!integer(v[i], path + "[" + std::to_string(i) + "]", c[i], 0, 255)) return false;
        }
        out = {static_cast<std::uint8_t>(c[0]), static_cast<std::uint8_t>(c[1]),
               static_cast<std::uint8_t>(c[2])};
        return true;
    }

    bool target(const Json::Value& v, const std::string& path, BindTarget& out) {
        std::string text;
        if (!string(v, path, text)) return false;
        if (text == "root") {
            out = BindTarget::Root;
        } else if (text == "owner") {
            out = BindTarget::Owner;
        } else {
            error(path, "expected \"root\" or \"owner\"");
            return false;
        }
        return true;
    }

    bool point(const Json::Value& v, const std::string& path, LayoutPoint& out) { return pair(v, path, out); }
    bool extent(const Json::Value& v, const std::string& path, LayoutPoint& out) {
        return pair(v, path, out, "[w, h]");
    }
    bool anyInteger(const Json::Value& v, const std::string& path, int& out) {
        return integer(v, path, out, INT32_MIN, INT32_MAX);
    }
    bool byte(const Json::Value& v, const std::string& path, int& out) {
        return integer(v, path, out, 0, 255);
    }
    bool tagList(const Json::Value& v, const std::string& path, std::vector<std::string>& out);
    bool insets(const Json::Value& v, const std::string& path, std::array<float, 4>& out);
    bool alignment(const Json::Value& v, const std::string& path, int& out, const char* const (&names)[3]);
    bool horizontalAlignment(const Json::Value& v, const std::string& path, int& out);
    bool verticalAlignment(const Json::Value& v, const std::string& path, int& out);
    bool subLayoutFile(const Json::Value& v, const std::string& path, std::string& out);
    bool stretchFactor(const Json::Value& v, const std::string& path, float& out);
    bool position(const Json::Value& v, const std::string& path, LayoutPosition& out);
    bool size(const Json::Value& v, const std::string& path, LayoutSize& out);
    bool blend(const Json::Value& v, const std::string& path, LayoutBlend& out);
    bool easing(const Json::Value& v, const std::string& path, Easing& out);
    template <class T, class F>
    bool perState(const Json::Value& v, const std::string& path, PerState<T>& out, F parseOne);

  private:
    void parseSequences(const Json::Value& v, const std::string& path);
    bool parseNode(const Json::Value& v, const std::string& path, LayoutNode& node, int depth);
    void parseProperties(const Json::Value& v, const std::string& path, LayoutNode& node);
    void parseProperty(const std::string& key, const Json::Value& v, const std::string& path,
                       LayoutNode& node);
    void parseCallback(const Json::Value& v, const std::string& path, LayoutNode& node);
    void parseAnimations(const Json::Value& v, const std::string& path, LayoutNode& node);
    bool parseKeyValue(TrackProperty property, const Json::Value& v, const std::string& path, KeyValue& out);

    LayoutDocument& mDocument;
    std::vector<LayoutDiagnostic>& mDiagnostics;
    bool mOk = true;
};

bool Parser::position(const Json::Value& v, const std::string& path, LayoutPosition& out) {
    // The short form leaves out.type at whatever default the caller passed in.
    if (v.isArray()) return pair(v, path, out.value);
    if (!v.isObject()) {
        error(path, "expected [x, y] or {\"value\": [x, y], \"type\": ...}");
        return false;
    }
    checkKeys(v, path, {"value", "type"});
    // Indexing a const Json::Value with a missing key gives null rather than adding the key, so an
    // absent "value" is reported by pair just like a malformed one.
    if (!pair(v["value"], path + ".value", out.value)) return false;
    if (!v.isMember("type")) return true;
    std::string type;
    if (!string(v["type"], path + ".type", type)) return false;
    static const std::pair<const char*, PositionType> kTypes[] = {
        {"points", PositionType::Points},           {"percent", PositionType::Percent},
        {"topLeft", PositionType::TopLeft},         {"topRight", PositionType::TopRight},
        {"bottomRight", PositionType::BottomRight},
    };
    for (const auto& [name, t] : kTypes) {
        if (type == name) {
            out.type = t;
            return true;
        }
    }
    error(path + ".type", "unknown position type " + quoted(type));
    return false;
}

// Takes the same two forms as position, with its own set of types and [w, h] in the messages.
bool Parser::size(const Json::Value& v, const std::string& path, LayoutSize& out) {
    if (v.isArray()) return pair(v, path, out.value, "[w, h]");
    if (!v.isObject()) {
        error(path, "expected [w, h] or {\"value\": [w, h], \"type\": ...}");
        return false;
    }
    checkKeys(v, path, {"value", "type"});
    if (!pair(v["value"], path + ".value", out.value, "[w, h]")) return false;
    if (!v.isMember("type")) return true;
    std::string type;
    if (!string(v["type"], path + ".type", type)) return false;
    if (type == "points") {
        out.type = SizeType::Points;
    } else if (type == "percent") {
        out.type = SizeType::Percent;
    } else if (type == "inset") {
        out.type = SizeType::Inset;
    } else {
        error(path + ".type", "unknown size type " + quoted(type));
        return false;
    }
    return true;
}

bool Parser::blend(const Json::Value& v, const std::string& path, LayoutBlend& out) {
    if (!v.isArray() || v.size() != 2) {
        error(path, "expected [source, destination]");
        return false;
    }
    // Both names must resolve before out is written: ["one", "zero"] gives {1, 0}.
    unsigned int factors[2] = {0, 0};
    for (Json::ArrayIndex i = 0; i < 2; ++i) {
        std::string name;
        const std::string at = path + "[" + std::to_string(i) + "]";
        if (!string(v[i], at, name)) return false;
        auto it = std::find_if(std::begin(kBlendNames), std::end(kBlendNames),
                               [&](const auto& entry) { return name == entry.first; });
        if (it == std::end(kBlendNames)) {
            error(at, "unknown blend factor " + quoted(name));
            return false;
        }
        factors[i] = it->second;
    }
    out = {factors[0], factors[1]};
    return true;
}

// Takes a bare name, or an object with a type and an optional parameter. fromName resets the
// parameter to 0, so leaving it out lets Easing::apply choose its default.
bool Parser::easing(const Json::Value& v, const std::string& path, Easing& out) {
    std::string name;
    if (v.isString()) {
        name = v.asString();
    } else if (v.isObject()) {
        checkKeys(v, path, {"type", "rate", "period"});
        if (!string(v["type"], path + ".type", name)) return false;
    } else {
        error(path, "expected an easing name or {\"type\": ...}");
        return false;
    }
    if (!Easing::fromName(name, out)) {
        error(path, "unknown easing " + quoted(name));
        return false;
    }
    if (v.isObject()) {
        const bool elastic = out.type == EaseType::ElasticIn || out.type == EaseType::ElasticOut ||
                             out.type == EaseType::ElasticInOut;
        const bool rated =
            out.type == EaseType::RateIn || out.type == EaseType::RateOut || out.type == EaseType::RateInOut;
        const char* key = elastic ? "period" : "rate";
        // One parameter key fits each kind: period for elastic curves, rate for rate curves,
        // neither for the rest. The wrong one is an error here, whereas checkKeys above only warns
        // about keys that are unknown altogether.
        if (v.isMember(elastic ? "rate" : "period") || (!elastic && !rated && v.isMember("rate"))) {
            error(path, "easing " + quoted(name) + " takes no such parameter");
            return false;
        }
        if (v.isMember(key)) {
            float p = 0;
            if (!number(v[key], path + "." + key, p)) return false;
            // Easing::apply would take 0 or less as "not given", so such a value cannot be
            // accepted as a real one.
            if (p <= 0.0f) {
                error(path + "." + key, "expected a number above 0");
                return false;
            }
            out.parameter = p;
        }
    }
    return true;
}

// Reads a value that may differ by button state. A plain value fills only slot 0, the normal
// state; an object fills the slots it names and leaves the others as they were. What a state
// without a value shows is not decided here.
template <class T, class F>
bool Parser::perState(const Json::Value& v, const std::string& path, PerState<T>& out, F parseOne) {
    // Since an object is always taken as a list of states, parseOne must read a type that is not
    // itself written as an object.
    if (!v.isObject()) {
        T value{};
        if (!parseOne(v, path, value)) return false;
        out[0] = value;
        return true;
    }
    checkKeys(v, path, {"normal", "highlighted", "disabled", "selected"});
    for (int i = 0; i < 4; ++i) {
        if (!v.isMember(kStateNames[i])) continue;
        T value{};
        if (!parseOne(v[kStateNames[i]], path + "." + kStateNames[i], value)) return false;
        out[static_cast<std::size_t>(i)] = value;
    }
    return true;
}

// Works in two passes: the first stores each sequence, the second turns "next" names into indexes,
// so a sequence may name one that appears later in the list, or itself.
void Parser::parseSequences(const Json::Value& v, const std::string& path) {
    if (!v.isArray()) {
        error(path, "expected an array of sequences");
        return;
    }
    // Runs parallel to mDocument.sequences: an entry, possibly empty, is added for each sequence
    // that is stored. A skipped element must add to neither, or the second pass would link the
    // wrong sequences.
    std::vector<std::string> nextNames;
    for (Json::ArrayIndex i = 0; i < v.size(); ++i) {
        const Json::Value& s = v[i];
        const std::string at = path + "[" + std::to_string(i) + "]";
        if (!s.isObject()) {
            error(at, "expected a sequence object");
            continue;
        }
        checkKeys(s, at, {"name", "length", "autoPlay", "next", "callbacks", "sounds"});
        LayoutSequence sequence;
        if (!nonEmptyString(s["name"], at + ".name", sequence.name)) continue;
        // Reported, but the sequence is still read so that its other mistakes show up too.
        if (mDocument.sequenceIndex(sequence.name) >= 0)
            error(at + ".name", "duplicate sequence " + quoted(sequence.name));
        if (number(s["length"], at + ".length", sequence.length) && sequence.length < 0.0f)
            error(at + ".length", "expected a length of 0 or more");
        if (s.isMember("autoPlay")) boolean(s["autoPlay"], at + ".autoPlay", sequence.autoPlay);
        std::string next;
        if (s.isMember("next")) nonEmptyString(s["next"], at + ".next", next);
        nextNames.push_back(next);

        if (s.isMember("callbacks")) {
            const Json::Value& list = s["callbacks"];
            if (!list.isArray()) error(at + ".callbacks", "expected an array");
            // The isArray test in the condition keeps the loop from indexing a value already
            // reported as wrong.
            for (Json::ArrayIndex k = 0; list.isArray() && k < list.size(); ++k) {
                const std::string kat = at + ".callbacks[" + std::to_string(k) + "]";
                if (!list[k].isObject()) {
                    error(kat, "expected {\"time\": t, \"selector\": ...}");
                    continue;
                }
                checkKeys(list[k], kat, {"time", "selector", "target"});
                TimelineCallbackKey key;
                if (number(list[k]["time"], kat + ".time", key.time) && key.time < 0.0f)
                    error(kat + ".time", "negative time");
                nonEmptyString(list[k]["selector"], kat + ".selector", key.selector);
                if (list[k].isMember("target")) target(list[k]["target"], kat + ".target", key.target);
                // Stored even after a bad field, since the error already makes the whole parse
                // fail.
                sequence.callbacks.push_back(key);
            }
        }
        if (s.isMember("sounds")) {
            const Json::Value& list = s["sounds"];
            if (!list.isArray()) error(at + ".sounds", "expected an array");
            for (Json::ArrayIndex k = 0; list.isArray() && k < list.size(); ++k) {
                const std::string kat = at + ".sounds[" + std::to_string(k) + "]";
                if (!list[k].isObject()) {
                    error(kat, "expected {\"time\": t, \"file\": ...}");
                    continue;
                }
                checkKeys(list[k], kat, {"time", "file", "pitch", "pan", "gain"});
                TimelineSoundKey key;
                if (number(list[k]["time"], kat + ".time", key.time) && key.time < 0.0f)
                    error(kat + ".time", "negative time");
                nonEmptyString(list[k]["file"], kat + ".file", key.file);
                if (list[k].isMember("pitch")) number(list[k]["pitch"], kat + ".pitch", key.pitch);
                if (list[k].isMember("pan")) number(list[k]["pan"], kat + ".pan", key.pan);
                if (list[k].isMember("gain")) number(list[k]["gain"], kat + ".gain", key.gain);
                sequence.sounds.push_back(key);
            }
            // Sorted by time whatever the order in the layout; as the sort is stable, keys with
            // the same time keep their written order.
            std::stable_sort(sequence.sounds.begin(), sequence.sounds.end(),
                             [](const auto& a, const auto& b) { return a.time < b.time; });
        }
        std::stable_sort(sequence.callbacks.begin(), sequence.callbacks.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
        if (sequence.autoPlay) {
            if (mDocument.autoPlaySequence >= 0) {
                error(at + ".autoPlay", "only one sequence may auto-play");
            } else {
                // The size before the push is the index this sequence is about to get.
                mDocument.autoPlaySequence = static_cast<int>(mDocument.sequences.size());
            }
        }
        mDocument.sequences.push_back(std::move(sequence));
    }
    for (std::size_t i = 0; i < nextNames.size() && i < mDocument.sequences.size(); ++i) {
        if (nextNames[i].empty()) continue;
        int next = mDocument.sequenceIndex(nextNames[i]);
        if (next < 0) {
            error(path + "[" + std::to_string(i) + "].next", "no sequence named " + quoted(nextNames[i]));
        }
        mDocument.sequences[i].next = next;
    }
}

// Reads one node and then its children, depth first. False means the rest of the tree is
// abandoned, as each caller passes it up; that happens for a non-object, a broken limit, or a
// missing or unknown class. Other problems are only reported and reading goes on, so true does not
// mean the node was free of errors.
bool Parser::parseNode(const Json::Value& v, const std::string& path, LayoutNode& node, int depth) {
    if (!v.isObject()) {
        error(path, "expected a node object");
        return false;
    }
    // The root has depth 0, so depth 64 still passes and 65 is refused.
    if (depth > kMaxDepth) {
        error(path, "nodes nested deeper than " + std::to_string(kMaxDepth) + " levels");
        return false;
    }
    if (mDocument.nodeCount >= kMaxNodes) {
        error(path, "more than " + std::to_string(kMaxNodes) + " nodes");
        return false;
    }
    // Numbers nodes in reading order, parent before children: a root with children A and B, where
    // A has one child, gives root 0, A 1, its child 2 and B 3.
    node.index = mDocument.nodeCount++;
    node.path = path;
    checkKeys(v, path,
              {"class", "customClass", "name", "member", "callback", "properties", "custom", "animations",
               "children"});

    std::string className;
    // The class is read first because callback, properties and tracks are all judged by baseClass.
    if (!nonEmptyString(v["class"], path + ".class", className)) return false;
    if (!layoutClassFromName(className, node.baseClass)) {
        error(path + ".class", "unknown class " + quoted(className));
        return false;
    }
    if (v.isMember("customClass")) string(v["customClass"], path + ".customClass", node.customClass);
    if (v.isMember("name")) string(v["name"], path + ".name", node.name);
    if (node.baseClass == LayoutClass::SubLayout && !node.customClass.empty())
        error(path + ".customClass", "a SubLayout node takes its class from the embedded file");

    if (v.isMember("member")) {
        const Json::Value& m = v["member"];
        if (m.isString()) {
            nonEmptyString(m, path + ".member", node.member.name);
        } else if (m.isObject()) {
            checkKeys(m, path + ".member", {"name", "target"});
            nonEmptyString(m["name"], path + ".member.name", node.member.name);
            if (m.isMember("target")) target(m["target"], path + ".member.target", node.member.target);
        } else {
            error(path + ".member", "expected a member name or {\"name\": ..., \"target\": ...}");
        }
    }
    if (v.isMember("callback")) parseCallback(v["callback"], path + ".callback", node);
    if (v.isMember("properties")) parseProperties(v["properties"], path + ".properties", node);
    // Tested after the properties are read. It is also hit when "file" was given but did not read,
    // which then yields two messages.
    if (node.baseClass == LayoutClass::SubLayout && node.properties.file.empty())
        error(path + ".properties.file", "a SubLayout node needs the \"file\" it embeds");

    if (v.isMember("custom")) {
        const Json::Value& c = v["custom"];
        if (!c.isObject()) {
            error(path + ".custom", "expected an object of custom properties");
        } else {
            for (const std::string& key : c.getMemberNames()) {
                const Json::Value& value = c[key];
                LayoutCustomProperty property;
                property.name = key;
                // Tested before isNumeric so that a boolean cannot be stored as a number.
                if (value.isBool()) {
                    property.value.kind = LayoutCustomValue::Kind::Bool;
                    property.value.boolean = value.asBool();
                } else if (value.isNumeric()) {
                    property.value.kind = LayoutCustomValue::Kind::Number;
                    property.value.number = value.asDouble();
                } else if (value.isString()) {
                    property.value.kind = LayoutCustomValue::Kind::Text;
                    property.value.text = value.asString();
                } else {
                    error(path + ".custom." + key, "expected true, false, a number or a text");
                    continue;
                }
                node.custom.push_back(std::move(property));
            }
        }
    }
    if (v.isMember("animations")) parseAnimations(v["animations"], path + ".animations", node);

    // A sub-layout that starts from visible is hidden and shown again whenever one of the
    // containing file's sequences starts, which restarts its own auto-play.
    if (node.baseClass == LayoutClass::SubLayout && node.properties.startFromVisible.value_or(false)) {
        for (int s = 0; s < static_cast<int>(mDocument.sequences.size()); ++s) {
            LayoutNodeAnimation* animation = nullptr;
            for (auto& a : node.animations) {
                if (a.sequence == s) animation = &a;
            }
            if (!animation) {
                node.animations.push_back({s, {}});
                // Taken after the push, which may have moved the vector's elements.
                animation = &node.animations.back();
            }
            bool hasVisible =
                std::any_of(animation->tracks.begin(), animation->tracks.end(),
                            [](const TimelineTrack& t) { return t.property == TrackProperty::Visible; });
            // A visible track written in the layout takes precedence over the generated one.
            if (hasVisible) continue;
            TimelineTrack track;
            track.property = TrackProperty::Visible;
            Keyframe hidden;
            hidden.value.flag = false;
            Keyframe shown;
            shown.value.flag = true;
            // Neither key sets a time, so both sit at the same moment and their order in the list
            // makes hidden come before shown.
            track.keyframes = {hidden, shown};
            animation->tracks.push_back(std::move(track));
        }
    }

    if (v.isMember("children")) {
        const Json::Value& children = v["children"];
        if (!children.isArray()) {
            error(path + ".children", "expected an array of nodes");
        } else if (node.baseClass == LayoutClass::SubLayout && children.size() > 0) {
            error(path + ".children", "a SubLayout node takes no children; put them in the embedded file");
        } else {
            // Room for all children is reserved up front, so the elements are not moved, with
            // their subtrees, as the list grows.
            node.children.reserve(children.size());
            for (Json::ArrayIndex i = 0; i < children.size(); ++i) {
                // The child is created in place and filled through a reference. The recursion adds
                // only to that child's own list, so the reference stays valid.
                node.children.emplace_back();
                if (!parseNode(children[i], path + ".children[" + std::to_string(i) + "]",
                               node.children.back(), depth + 1))
                    return false;
            }
        }
    }
    return true;
}

// Fills node.callback, for the two clickable classes only. A menu item may carry a command and a
// control button may choose its events; each of these on the other class is an error. The selector
// is required in both cases.
void Parser::parseCallback(const Json::Value& v, const std::string& path, LayoutNode& node) {
    const bool control = node.baseClass == LayoutClass::ControlButton;
    if (!control && node.baseClass != LayoutClass::MenuItemImage) {
        error(path, "only MenuItemImage and ControlButton nodes take a callback");
        return;
    }
    if (!v.isObject()) {
        error(path, "expected {\"selector\": ..., ...}");
        return;
    }
    checkKeys(v, path, {"selector", "target", "events", "command"});
    if (v.isMember("command")) {
        if (control)
            error(path + ".command", "only a MenuItemImage callback takes a command");
        else
            string(v["command"], path + ".command", node.callback.command);
    }
    // nonEmptyString is evaluated first, so back() is not called on an empty text.
    if (nonEmptyString(v["selector"], path + ".selector", node.callback.selector) &&
        node.callback.selector.back() != ':')
        warn(path + ".selector",
             "selector names end in \":\"; " + quoted(node.callback.selector) + " does not");
    if (v.isMember("target")) target(v["target"], path + ".target", node.callback.target);
    if (!v.isMember("events")) return;
    if (!control) {
        error(path + ".events", "only a ControlButton callback takes control events");
        return;
    }
    const Json::Value& events = v["events"];
    if (events.isUInt() && !events.isBool()) {
        node.callback.events = events.asUInt();
        if (node.callback.events == 0 || node.callback.events > 511)
            error(path + ".events", "expected a mask of control events from 1 to 511");
        return;
    }
    if (!events.isArray() || events.size() == 0) {
        error(path + ".events", "expected an event mask or a non-empty array of event names");
        return;
    }
    unsigned int mask = 0;
    // ["touchDown", "touchUpInside"] gives 1 | 32 = 33; naming an event twice changes nothing.
    for (Json::ArrayIndex i = 0; i < events.size(); ++i) {
        std::string name;
        const std::string at = path + ".events[" + std::to_string(i) + "]";
        if (!string(events[i], at, name)) return;
        auto it = std::find_if(std::begin(kControlEvents), std::end(kControlEvents),
                               [&](const auto& e) { return name == e.first; });
        if (it == std::end(kControlEvents)) {
            error(at, "unknown control event " + quoted(name));
            return;
        }
        mask |= it->second;
    }
    // Assigned last, so a bad name leaves no half-built mask behind.
    node.callback.events = mask;
}

void Parser::parseProperties(const Json::Value& v, const std::string& path, LayoutNode& node) {
    if (!v.isObject()) {
        error(path, "expected an object of properties");
        return;
    }
    // Each property stands alone: a bad one is reported and the loop goes on with the next.
    for (const std::string& key : v.getMemberNames())
        parseProperty(key, v[key], path + "." + key, node);
}

// --- The properties: one row each, with the name, the classes that have it, how its value
// reads and the member it fills. ---------------------------------------------------------------

// Reads one value into the properties; a value that does not read is reported and left unset.
using PropertyReader =
    std::function<void(Parser&, const Json::Value&, const std::string& path, LayoutProperties&)>;

// Ties a property name to the classes that accept it and to a function that reads it. The function
// has no result; errors go through the Parser it is given.
struct PropertyRow {
    const char* name;
    ClassMask classes;
    PropertyReader read;
};

// The signature a Parser reader needs in order to be named in a row; T is what it writes and is
// deduced from the member function.
template <class T>
using ValueReader = bool (Parser::*)(const Json::Value&, const std::string&, T&);

// A value read whole into its member (a std::optional<T>, or a T that is empty when unset).
template <class T, class Member>
PropertyRow row(const char* name, ClassMask classes, ValueReader<T> reader,
                Member LayoutProperties::*member) {
    return {
        name, classes,
        [reader, member](Parser& parser, const Json::Value& v, const std::string& path, LayoutProperties& p) {
            // The value is built apart and assigned only on success, so a failed read leaves the
            // member unset, and a reader that appends, such as tagList, starts from an empty T.
            T value{};
            if ((parser.*reader)(v, path, value)) p.*member = value;
        }};
}

// A value per button state: one value for the normal state, or an object by state name.
template <class T>
PropertyRow row(const char* name, ClassMask classes, ValueReader<T> reader,
                PerState<T> LayoutProperties::*member) {
    // Overload resolution picks this version when the member is a PerState, as the more
    // specialized template, so rows are written the same way for both.
    return {
        name, classes,
        [reader, member](Parser& parser, const Json::Value& v, const std::string& path, LayoutProperties& p) {
            // The inner lambda adapts the member function to the plain callable that perState
            // expects.
            parser.perState(v, path, p.*member,
                            [&parser, reader](const Json::Value& x, const std::string& at, T& out) {
                                return (parser.*reader)(x, at, out);
                            });
        }};
}

// Builds the table on first use and keeps it. A new property takes one row here plus a member in
// LayoutProperties, as lookup, class check and reading all work from the rows. Names must be
// unique, because findPropertyRow returns the first match.
const std::vector<PropertyRow>& propertyRows() {
    using P = Parser;
    using L = LayoutProperties;
    constexpr ClassMask kGradient = bit(LayoutClass::LayerGradient);
    constexpr ClassMask kSprite = bit(LayoutClass::Sprite);
    constexpr ClassMask kPanel = bit(LayoutClass::Scale9Sprite);
    constexpr ClassMask kBMFont = bit(LayoutClass::LabelBMFont);
    constexpr ClassMask kTTF = bit(LayoutClass::LabelTTF);
    constexpr ClassMask kItem = bit(LayoutClass::MenuItemImage);
    constexpr ClassMask kButton = bit(LayoutClass::ControlButton);
    constexpr ClassMask kSub = bit(LayoutClass::SubLayout);
    static const std::vector<PropertyRow> rows = {
        row("position", kAll, &P::position, &L::position),
        row("contentSize", kAll, &P::size, &L::contentSize),
        row("anchorPoint", kAll, &P::point, &L::anchorPoint),
        row("ignoreAnchorPointForPosition", kAll, &P::boolean, &L::ignoreAnchorPointForPosition),
        row("scale", kAll, &P::scale, &L::scale),
        row("skew", kAll, &P::point, &L::skew),
        row("rotation", kAll, &P::number, &L::rotation),
        row("visible", kAll, &P::boolean, &L::visible),
        row("tag", kAll, &P::anyInteger, &L::tag),
        row("extTags", kAll, &P::tagList, &L::extTags),
        row("zOrder", kAll, &P::anyInteger, &L::zOrder),
        row("touchEnabled", kLayers, &P::boolean, &L::touchEnabled),
        row("keypadEnabled", kLayers, &P::boolean, &L::keypadEnabled),
        row("color", kColoured, &P::color, &L::color),
        row("opacity", kColoured, &P::byte, &L::opacity),
        row("blendFunc", kBlended, &P::blend, &L::blendFunc),
        row("startColor", kGradient, &P::color, &L::startColor),
        row("endColor", kGradient, &P::color, &L::endColor),
        row("startOpacity", kGradient, &P::byte, &L::startOpacity),
        row("endOpacity", kGradient, &P::byte, &L::endOpacity),
        row("vector", kGradient, &P::point, &L::vector),
        row("spriteFrame", kSprite | kPanel, &P::nonEmptyString, &L::spriteFrame),
        row("flipX", kSprite, &P::boolean, &L::flipX),
        row("flipY", kSprite, &P::boolean, &L::flipY),
        row("preferredSize", kPanel | kButton, &P::extent, &L::preferredSize),
        row("capInsets", kPanel, &P::insets, &L::capInsets),
        row("fntFile", kBMFont, &P::nonEmptyString, &L::fntFile),
        row("text", kBMFont | kTTF, &P::string, &L::text),
        row("fontName", kTTF, &P::string, &L::fontName),
        row("fontSize", kTTF, &P::fontSize, &L::fontSize),
        row("dimensions", kTTF, &P::extent, &L::dimensions),
        row("horizontalAlignment", kTTF, &P::horizontalAlignment, &L::horizontalAlignment),
        row("verticalAlignment", kTTF, &P::verticalAlignment, &L::verticalAlignment),
        row("normal", kItem, &P::nonEmptyString, &L::normalImage),
        row("selected", kItem, &P::nonEmptyString, &L::selectedImage),
        row("disabled", kItem, &P::nonEmptyString, &L::disabledImage),
        row("enabled", kItem | kButton, &P::boolean, &L::enabled),
        row("title", kButton, &P::string, &L::title),
        row("titleColor", kButton, &P::color, &L::titleColor),
        row("titleFont", kButton, &P::nonEmptyString, &L::titleFont),
        row("titleFontSize", kButton, &P::fontSize, &L::titleFontSize),
        row("background", kButton, &P::nonEmptyString, &L::background),
        row("zoomOnTouchDown", kButton, &P::boolean, &L::zoomOnTouchDown),
        row("touchPriority", kButton, &P::anyInteger, &L::touchPriority),
        row("file", kSub, &P::subLayoutFile, &L::file),
        row("startFromVisible", kSub, &P::boolean, &L::startFromVisible),
        row("timelineName", kSub, &P::string, &L::timelineName),
        row("stretchFactor", kSub, &P::stretchFactor, &L::stretchFactor),
    };
    return rows;
}

// The pointer stays valid, as the table is static and const.
const PropertyRow* findPropertyRow(const std::string& name) {
    for (const PropertyRow& r : propertyRows())
        if (name == r.name) return &r;
    return nullptr;
}

void Parser::parseProperty(const std::string& key, const Json::Value& v, const std::string& path,
                           LayoutNode& node) {
    const PropertyRow* property = findPropertyRow(key);
    if (!property) {
        warn(path, "unknown property " + quoted(key) + " ignored");
        return;
    }
    // A known property on the wrong class is an error, unlike an unknown name above: flipX belongs
    // to Sprite alone, so on a Menu the two masks share no bit and it is refused.
    if ((property->classes & bit(node.baseClass)) == 0) {
        error(path, "a " + std::string(layoutClassName(node.baseClass)) + " has no property " + quoted(key));
        return;
    }
    property->read(*this, v, path, node.properties);
}

// --- The value readers of the rows whose values need more than one of the basic readers. ---

bool Parser::tagList(const Json::Value& v, const std::string& path, std::vector<std::string>& out) {
    std::string s;
    if (!string(v, path, s)) return false;
    std::stringstream stream(s);
    std::string part;
    // Splits at commas, trims each part and drops blank ones: " a, ,b c" gives "a" and "b c".
    while (std::getline(stream, part, ',')) {
        const auto first = part.find_first_not_of(" \t\r\n");
        if (first == std::string::npos) continue;
        const auto last = part.find_last_not_of(" \t\r\n");
        // last is the position of the final kept character, hence the + 1 for the length.
        out.push_back(part.substr(first, last - first + 1));
    }
    return true;
}

bool Parser::insets(const Json::Value& v, const std::string& path, std::array<float, 4>& out) {
    if (!v.isArray() || v.size() != 4) {
        error(path, "expected [left, top, right, bottom]");
        return false;
    }
    // On failure out may be partly filled; the row's reader then discards it.
    for (Json::ArrayIndex k = 0; k < 4; ++k)
        if (!number(v[k], path + "[" + std::to_string(k) + "]", out[k])) return false;
    return true;
}

// The index of the name is the stored value, so the order of the three names in the callers is
// part of the result: "right" and "bottom" both give 2.
bool Parser::alignment(const Json::Value& v, const std::string& path, int& out,
                       const char* const (&names)[3]) {
    std::string s;
    if (!string(v, path, s)) return false;
    for (int k = 0; k < 3; ++k) {
        if (s == names[k]) {
            out = k;
            return true;
        }
    }
    error(path, "unknown alignment " + quoted(s));
    return false;
}

bool Parser::horizontalAlignment(const Json::Value& v, const std::string& path, int& out) {
    static const char* const kNames[] = {"left", "center", "right"};
    return alignment(v, path, out, kNames);
}

bool Parser::verticalAlignment(const Json::Value& v, const std::string& path, int& out) {
    static const char* const kNames[] = {"top", "center", "bottom"};
    return alignment(v, path, out, kNames);
}

// Besides reading the name, records it in the document's list of embedded files, once per name and
// in order of first use. As this happens inside the property reader, the list is complete only
// when the whole tree has been read.
bool Parser::subLayoutFile(const Json::Value& v, const std::string& path, std::string& out) {
    if (!nonEmptyString(v, path, out)) return false;
    std::vector<std::string>& files = mDocument.subLayoutFiles;
    if (std::find(files.begin(), files.end(), out) == files.end()) files.push_back(out);
    return true;
}

bool Parser::stretchFactor(const Json::Value& v, const std::string& path, float& out) {
    float f = 0.0f;
    if (!number(v, path, f)) return false;
    if (f <= 0.0f) {
        error(path, "expected a stretch factor above 0");
        return false;
    }
    out = f;
    return true;
}

// Packs a value into the general KeyValue according to the track: x and y for points, x alone for
// rotation and opacity, x, y and z for color, flag for visible, frame for sprite frames. Which
// fields count is known only from the track's property.
bool Parser::parseKeyValue(TrackProperty property, const Json::Value& v, const std::string& path,
                           KeyValue& out) {
    LayoutPoint point;
    LayoutColor c;
    int i = 0;
    switch (property) {
        case TrackProperty::Position:
        case TrackProperty::Skew:
            if (!pair(v, path, point)) return false;
            out.x = point.x;
            out.y = point.y;
            return true;
        case TrackProperty::Scale:
            if (!scale(v, path, point)) return false;
            out.x = point.x;
            out.y = point.y;
            return true;
        case TrackProperty::Rotation:
            return number(v, path, out.x);
        case TrackProperty::Opacity:
            if (!integer(v, path, i, 0, 255)) return false;
            // Kept in the range 0 to 255, not scaled to 0 to 1.
            out.x = static_cast<float>(i);
            return true;
        case TrackProperty::Color:
            if (!color(v, path, c)) return false;
            out.x = c.r;
            out.y = c.g;
            out.z = c.b;
            return true;
        case TrackProperty::Visible:
            return boolean(v, path, out.flag);
        case TrackProperty::SpriteFrame:
            return nonEmptyString(v, path, out.frame);
    }
    return false;
}

// Reads a map from sequence name to tracks, where each track is a list of keyframes in time order.
// An unknown sequence or track is skipped with an error and the rest is still read, while a bad
// keyframe ends the reading of its own track.
void Parser::parseAnimations(const Json::Value& v, const std::string& path, LayoutNode& node) {
    if (!v.isObject()) {
        error(path, "expected an object of sequence name -> tracks");
        return;
    }
    for (const std::string& sequenceName : v.getMemberNames()) {
        const std::string at = path + "." + sequenceName;
        const int sequence = mDocument.sequenceIndex(sequenceName);
        if (sequence < 0) {
            error(at, "no sequence named " + quoted(sequenceName) + " in \"sequences\"");
            continue;
        }
        const Json::Value& tracks = v[sequenceName];
        if (!tracks.isObject()) {
            error(at, "expected an object of property -> keyframes");
            continue;
        }
        LayoutNodeAnimation animation;
        animation.sequence = sequence;
        for (const std::string& trackName : tracks.getMemberNames()) {
            const std::string tat = at + "." + trackName;
            TimelineTrack track;
            if (!TimelineTrack::fromName(trackName, track.property)) {
                error(tat, "unknown track " + quoted(trackName));
                continue;
            }
            if (track.property == TrackProperty::SpriteFrame && node.baseClass != LayoutClass::Sprite) {
                error(tat, "only a Sprite has a spriteFrame track");
                continue;
            }
            if (track.property == TrackProperty::Opacity || track.property == TrackProperty::Color) {
                // Only a warning, and withheld for a SubLayout or a node with a customClass, where
                // baseClass alone does not tell what is shown.
                if ((kColoured & bit(node.baseClass)) == 0 && node.baseClass != LayoutClass::SubLayout &&
                    node.customClass.empty()) {
                    warn(tat, "a " + std::string(layoutClassName(node.baseClass)) + " shows no " + trackName);
                }
            }
            const Json::Value& keys = tracks[trackName];
            if (!keys.isArray() || keys.size() == 0) {
                error(tat, "expected a non-empty array of keyframes");
                continue;
            }
            if (keys.size() > static_cast<Json::ArrayIndex>(kMaxKeyframes)) {
                error(tat, "too many keyframes");
                continue;
            }
            // Starting from 0 makes the first comparison catch negative times. Equal times pass:
            // 0, 0.5, 0.5 is accepted, while 0, 0.5, 0.2 fails at the third key.
            float last = 0.0f;
            for (Json::ArrayIndex k = 0; k < keys.size(); ++k) {
                const std::string kat = tat + "[" + std::to_string(k) + "]";
                const Json::Value& key = keys[k];
                if (!key.isObject()) {
                    error(kat, "expected {\"time\": t, \"value\": v}");
                    break;
                }
                checkKeys(key, kat, {"time", "value", "easing"});
                Keyframe frame;
                if (!number(key["time"], kat + ".time", frame.time)) break;
                if (frame.time < last) {
                    error(kat + ".time", k == 0 ? "negative time" : "keyframes must be in increasing time");
                    break;
                }
                last = frame.time;
                if (!parseKeyValue(track.property, key["value"], kat + ".value", frame.value)) break;
                if (key.isMember("easing") && !easing(key["easing"], kat + ".easing", frame.easing)) break;
                track.keyframes.push_back(std::move(frame));
            }
            animation.tracks.push_back(std::move(track));
        }
        node.animations.push_back(std::move(animation));
    }
}

// Returns early only for what makes the rest meaningless: broken JSON, a top value that is no
// object, a wrong format or version, or no root node. Otherwise the answer is mOk, which reflects
// the errors from all steps.
bool Parser::parse(const std::string& text) {
    Json::CharReaderBuilder builder;
    // These settings hold the reader to plain JSON, with no comments and nothing after the top
    // value.
    builder["collectComments"] = false;
    builder["allowComments"] = false;
    builder["strictRoot"] = true;
    builder["allowDroppedNullPlaceholders"] = false;
    builder["allowNumericKeys"] = false;
    builder["allowSingleQuotes"] = false;
    builder["failIfExtra"] = true;
    // Without this a repeated key would silently replace the earlier one. It also ensures that a
    // node names each sequence at most once in its animations.
    builder["rejectDupKeys"] = true;
    builder["allowSpecialFloats"] = false;
    // A node at depth d sits 2 + 2d JSON levels deep, so depth 64 needs 130 plus a few for its
    // contents. That fits in 256, so a tree slightly too deep reaches the clearer message in
    // parseNode instead of failing here.
    builder["stackLimit"] = 256;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    bool parsed = false;
    // jsoncpp throws when the stack limit is exceeded; the message then goes the same way as an
    // ordinary syntax error.
    try {
        parsed = reader->parse(text.data(), text.data() + text.size(), &root, &errors);
    } catch (const std::exception& e) {
        errors = e.what();
    }
    if (!parsed) {
        // Trailing breaks are cut and inner ones become spaces, so the diagnostic prints as a
        // single line.
        while (!errors.empty() && (errors.back() == '\n' || errors.back() == ' '))
            errors.pop_back();
        for (char& ch : errors) {
            if (ch == '\n') ch = ' ';
        }
        error("$", "not valid JSON: " + errors);
        return false;
    }
    if (!root.isObject()) {
        error("$", "expected a layout object");
        return false;
    }
    checkKeys(root, "$", {"format", "version", "spriteSheets", "sequences", "root"});
    if (!root["format"].isString() || root["format"].asString() != "beatling-layout") {
        error("$.format", "expected \"beatling-layout\"");
        return false;
    }
    if (!root["version"].isInt() || root["version"].asInt() != 1) {
        error("$.version", "expected version 1");
        return false;
    }
    if (root.isMember("spriteSheets")) {
        const Json::Value& sheets = root["spriteSheets"];
        if (!sheets.isArray()) error("$.spriteSheets", "expected an array of file names");
        for (Json::ArrayIndex i = 0; sheets.isArray() && i < sheets.size(); ++i) {
            std::string sheet;
            if (nonEmptyString(sheets[i], "$.spriteSheets[" + std::to_string(i) + "]", sheet))
                mDocument.spriteSheets.push_back(sheet);
        }
    }
    // Must precede parseNode, which resolves sequence names to indexes and adds tracks for each
    // sequence.
    if (root.isMember("sequences")) parseSequences(root["sequences"], "$.sequences");
    // Asked with isMember before indexing, since root is not const and root["root"] would insert a
    // null member.
    if (!root.isMember("root")) {
        error("$.root", "a layout needs a root node");
        return false;
    }
    // The class is certain to be known only after parseNode returned true, so it is checked here
    // and not before.
    if (parseNode(root["root"], "$.root", mDocument.root, 0) &&
        mDocument.root.baseClass == LayoutClass::SubLayout)
        error("$.root.class", "the root cannot be a SubLayout node");
    return mOk;
}

}  // namespace

const char* layoutClassName(LayoutClass layoutClass) {
    for (const auto& [name, c] : kClassNames) {
        if (c == layoutClass) return name;
    }
    // A class without an entry in the table yields "?" rather than null, so the result can be put
    // into a message directly.
    return "?";
}

// out is written only on a match; names are compared exactly, including case.
bool layoutClassFromName(const std::string& name, LayoutClass& out) {
    for (const auto& [text, c] : kClassNames) {
        if (name == text) {
            out = c;
            return true;
        }
    }
    return false;
}

// Returns a pointer into animations, valid while that list is unchanged, or null when the node has
// no entry for the sequence. parseNode adds entries for sub-layouts that start from visible, so
// those are found for every sequence.
const LayoutNodeAnimation* LayoutNode::animationFor(int sequence) const {
    for (const LayoutNodeAnimation& a : animations) {
        if (a.sequence == sequence) return &a;
    }
    return nullptr;
}

// Gives, for example, menu.json: $.root.class: unknown class "Foo". Whether it is an error or a
// warning is not part of the text.
std::string LayoutDiagnostic::format(const std::string& fileName) const {
    return fileName + ": " + path + ": " + message;
}

// Returns the first match or -1. Nodes store these indexes, so reordering sequences after parsing
// would break them.
int LayoutDocument::sequenceIndex(const std::string& name) const {
    for (std::size_t i = 0; i < sequences.size(); ++i) {
        if (sequences[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Returns the finished document, shared and read-only, or null if there was any error. Diagnostics
// are appended to the caller's list in either case, so a successful parse may still have left
// warnings there.
std::shared_ptr<const LayoutDocument> LayoutDocument::parse(const std::string& text,
                                                            const std::string& fileName,
                                                            std::vector<LayoutDiagnostic>& diagnostics) {
    auto document = std::make_shared<LayoutDocument>();
    document->fileName = fileName;
    // The parser writes into the document by reference; when ok is false, the partly filled
    // document is simply dropped.
    Parser parser(*document, diagnostics);
    bool ok = false;
    try {
        ok = parser.parse(text);
    } catch (const std::exception& e) {
        // jsoncpp reports some misuse by throwing; a layout must never take the game down.
        diagnostics.push_back({true, "$", std::string("unreadable layout: ") + e.what()});
        ok = false;
    }
    if (!ok) return nullptr;
    return document;
}

}  // namespace engine
