/*
 * Reads a texture atlas description, an XML property list, into an AtlasDocument. XmlReader sends
 * its events to PlistBuilder, which builds a tree of Value nodes; parse then looks up the metadata
 * and frames in that tree and checks them. The outcome is all or nothing: a failure empties the
 * document and gives a reason. The builder cannot stop the reader, so it records its first error
 * and parse looks at it once the reader is done.
 */
#include "engine/render/AtlasReader.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/render/ResourceResolver.h"
#include "engine/xml/XmlReader.h"

namespace engine {

namespace {

// A property-list value. Only what atlases use: dictionaries, arrays and scalars.
struct Value {
    // Tells which field below counts: entries for Dict, items for Array, text for the scalars.
    enum Kind { Dict, Array, String, Integer, Real, True, False } kind = String;
    std::string text;
    // Kept in file order, repeats included: find answers the first match, while the loop over the
    // frames in parse sees them all.
    std::vector<std::pair<std::string, std::unique_ptr<Value>>> entries;  // dictionaries
    std::vector<std::unique_ptr<Value>> items;                            // arrays

    const Value* find(const std::string& key) const {
        for (const auto& e : entries)
            if (e.first == key) return e.second.get();
        return nullptr;
    }
};

// Builds the value tree from the XML events, refusing anything that is not a property list.
class PlistBuilder : public XmlReaderDelegate {
  public:
    // Counts the values open at once, so a 33rd level is refused. This also bounds the recursion
    // when the tree is destroyed.
    static constexpr size_t kMaxDepth = 32;

    void startElement(const std::string& name, const XmlAttributes&) override {
        // Once an error is recorded the events are ignored, since mStack may no longer match the
        // open elements.
        if (!mError.empty()) return;
        // Drops the white space between elements, which would otherwise lead the next key or
        // scalar.
        mText.clear();
        if (name == "plist") {
            // mSawPlist stays set, so a second <plist> after the first has closed is refused as
            // well.
            if (mSawPlist || !mStack.empty()) fail("a nested <plist>");
            mSawPlist = true;
            return;
        }
        if (!mSawPlist) return fail("the document is not a property list");
        if (name == "key") {
            if (mStack.empty() || mStack.back()->kind != Value::Dict) return fail("<key> outside a <dict>");
            if (mPendingKey) return fail("two <key> elements in a row");
            return;
        }
        Value::Kind kind;
        if (name == "dict")
            kind = Value::Dict;
        else if (name == "array")
            kind = Value::Array;
        else if (name == "string")
            kind = Value::String;
        else if (name == "integer")
            kind = Value::Integer;
        else if (name == "real")
            kind = Value::Real;
        else if (name == "true")
            kind = Value::True;
        else if (name == "false")
            kind = Value::False;
        else
            return fail("unknown element <" + name + ">");
        if (mStack.size() >= kMaxDepth) return fail("values nested too deep");
        auto value = std::make_unique<Value>();
        value->kind = kind;
        // Stays valid after the move below: the node lives on the heap and only its owner changes,
        // even when the parent's vector grows.
        Value* raw = value.get();
        if (mStack.empty()) {
            if (mRoot) return fail("more than one top-level value");
            mRoot = std::move(value);
        } else if (mStack.back()->kind == Value::Dict) {
            if (!mPendingKey) return fail("a value with no <key> in a <dict>");
            mStack.back()->entries.emplace_back(mKey, std::move(value));
            mPendingKey = false;
        } else if (mStack.back()->kind == Value::Array) {
            mStack.back()->items.push_back(std::move(value));
        } else {
            return fail("a value inside a scalar");
        }
        // Scalars are pushed too, so that endElement can give them their text and a value inside
        // one is noticed.
        mStack.push_back(raw);
    }

    void endElement(const std::string& name) override {
        // <plist> was never pushed, so there is nothing to pop.
        if (!mError.empty() || name == "plist") return;
        if (name == "key") {
            // Kept until the next value starts, which takes it as its name in the open dictionary.
            mKey = mText;
            mPendingKey = true;
            return;
        }
        if (mStack.empty()) return fail("unbalanced </" + name + ">");
        Value* value = mStack.back();
        if (value->kind != Value::Dict && value->kind != Value::Array) value->text = mText;
        // Catches a key left over at the end of a dictionary; one in the middle is caught when the
        // next key starts.
        if (value->kind == Value::Dict && mPendingKey) return fail("a <key> with no value");
        mStack.pop_back();
        mText.clear();
    }

    // Appended, so text delivered in several calls is joined.
    void textHandler(const std::string& text) override { mText += text; }

    void fail(const std::string& reason) {
        // The first error is kept, as later ones may only follow from it.
        if (mError.empty()) mError = reason;
    }

    std::unique_ptr<Value> mRoot;
    std::string mError;

  private:
    // The open values, outermost first. The pointers are borrowed; the tree under mRoot owns the
    // nodes.
    std::vector<Value*> mStack;
    std::string mText;
    std::string mKey;
    bool mPendingKey = false;
    bool mSawPlist = false;
};

// Reads "{a,b}" or "{{a,b},{c,d}}" into `count` numbers.
bool parseNumbers(const std::string& text, double* out, size_t count) {
    std::string cleaned;
    for (char c : text)
        if (c != '{' && c != '}' && c != ' ' && c != '\t' && c != '\n' && c != '\r') cleaned += c;
    size_t index = 0;
    const char* p = cleaned.c_str();
    while (true) {
        if (index >= count) return false;
        char* end = nullptr;
        double v = std::strtod(p, &end);
        // No progress means an empty field, as in "1,,2" or after a trailing comma. strtod also
        // accepts "inf" and "nan", which are refused here.
        if (end == p || !std::isfinite(v)) return false;
        out[index++] = v;
        if (*end == '\0') break;
        if (*end != ',') return false;
        p = end + 1;
    }
    return index == count;
}

bool toInt(double v, int* out) {
    // Takes whole numbers only: 12.0 passes, 12.5 does not. The range keeps the cast, and later
    // sums of two such values, within int.
    if (v < -1e6 || v > 1e6 || v != std::floor(v)) return false;
    *out = static_cast<int>(v);
    return true;
}

// A missing key counts as false, and so does a string that reads "true".
bool isTrue(const Value* v) {
    return v && v->kind == Value::True;
}

}  // namespace

bool AtlasReader::parse(const unsigned char* bytes, std::size_t size, AtlasDocument& document,
                        std::string* error) {
    document = AtlasDocument();
    auto failWith = [&](const std::string& reason) {
        if (error) *error = reason;
        document = AtlasDocument();
        return false;
    };
    if (!bytes || size == 0) return failWith("empty atlas description");
    PlistBuilder builder;
    XmlReader reader(&builder);
    std::string text(reinterpret_cast<const char*>(bytes), size);
    if (!reader.parse(text)) return failWith("not well-formed XML: " + reader.getError());
    if (!builder.mError.empty()) return failWith(builder.mError);
    const Value* root = builder.mRoot.get();
    if (!root || root->kind != Value::Dict) return failWith("the property list holds no dictionary");
    const Value* frames = root->find("frames");
    if (!frames || frames->kind != Value::Dict) return failWith("no \"frames\" dictionary");

    // Metadata is optional, and entries of an unexpected kind are passed over; a size string that
    // cannot be used fails the whole parse.
    if (const Value* meta = root->find("metadata"); meta && meta->kind == Value::Dict) {
        if (const Value* file = meta->find("textureFileName"); file && file->kind == Value::String)
            document.textureFileName = file->text;
        if (const Value* sizeValue = meta->find("size"); sizeValue && sizeValue->kind == Value::String) {
            double n[2];
            if (!parseNumbers(sizeValue->text, n, 2) || !toInt(n[0], &document.textureWidth) ||
                !toInt(n[1], &document.textureHeight) || document.textureWidth <= 0 ||
                document.textureHeight <= 0)
                return failWith("metadata \"size\" is not {width,height}: '" + sizeValue->text + "'");
        }
    }

    for (const auto& entry : frames->entries) {
        const std::string& name = entry.first;
        const Value* f = entry.second.get();
        if (name.empty()) return failWith("a frame with an empty name");
        if (f->kind != Value::Dict) return failWith("frame '" + name + "' is not a dictionary");
        AtlasFrame frame;
        frame.name = name;
        const Value* rect = f->find("frame");
        double r[4];
        if (!rect || rect->kind != Value::String || !parseNumbers(rect->text, r, 4) ||
            !toInt(r[0], &frame.x) || !toInt(r[1], &frame.y) || !toInt(r[2], &frame.width) ||
            !toInt(r[3], &frame.height))
            return failWith("frame '" + name + "' has no \"frame\" rectangle {{x,y},{w,h}} in whole pixels");
        if (frame.x < 0 || frame.y < 0 || frame.width <= 0 || frame.height <= 0)
            return failWith("frame '" + name + "' has a negative or empty rectangle");
        // Needed below to know which way round the frame lies in the texture.
        frame.rotated = isTrue(f->find("rotated"));
        // Unlike the rectangle, an offset may be negative or fractional.
        if (const Value* offset = f->find("offset")) {
            double o[2];
            if (offset->kind != Value::String || !parseNumbers(offset->text, o, 2) || std::fabs(o[0]) > 1e5 ||
                std::fabs(o[1]) > 1e5)
                return failWith("frame '" + name + "' has a broken \"offset\"");
            frame.offsetX = static_cast<float>(o[0]);
            frame.offsetY = static_cast<float>(o[1]);
        }
        // Without a "sourceSize" the frame counts as untrimmed, its source as large as itself.
        frame.sourceWidth = frame.width;
        frame.sourceHeight = frame.height;
        if (const Value* source = f->find("sourceSize")) {
            double s[2];
            if (source->kind != Value::String || !parseNumbers(source->text, s, 2) ||
                !toInt(s[0], &frame.sourceWidth) || !toInt(s[1], &frame.sourceHeight))
                return failWith("frame '" + name + "' has a broken \"sourceSize\"");
            if (frame.sourceWidth < frame.width || frame.sourceHeight < frame.height)
                return failWith("frame '" + name + "' is larger than its \"sourceSize\"");
        }
        // A rotated frame lies on its side: one of 30x50 at x = 100 covers 50 columns and 30 rows,
        // so the texture must be at least 150 wide.
        int coveredW = frame.rotated ? frame.height : frame.width;
        int coveredH = frame.rotated ? frame.width : frame.height;
        if (document.textureWidth > 0 &&
            (frame.x + coveredW > document.textureWidth || frame.y + coveredH > document.textureHeight))
            return failWith("frame '" + name + "' lies outside the " + std::to_string(document.textureWidth) +
                            "x" + std::to_string(document.textureHeight) + " picture");
        document.frames.push_back(frame);
    }
    return true;
}

// Passes parse as the callback, so a file goes through the same checks as bytes in memory.
bool AtlasReader::parseFile(const std::string& path, AtlasDocument& document, std::string* error) {
    return ResourceResolver::readAndParse(
        path, 16u << 20,
        [&](const unsigned char* data, std::size_t size, std::string* reason) {
            return parse(data, size, document, reason);
        },
        error);
}

}  // namespace engine
