/*
 * Feeds an XML document to expat and passes its elements and text on to a delegate. The expat
 * callbacks share a ParseState that gathers text until the next start or end tag, so the delegate
 * gets text and tags in document order. Calls reach the delegate while parsing is under way, so it
 * may have seen part of a document that parse then rejects. After a failure, mError holds the
 * reason.
 */
#include "engine/xml/XmlReader.h"

#include <expat.h>

#include <algorithm>
#include <sstream>

#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

// Collects character data until the next markup event so that the delegate sees one piece per
// run of text; expat itself reports a run in several calls.
struct ParseState {
    XmlReaderDelegate* delegate = nullptr;
    std::string pending;
    bool hasPending = false;

    void flush() {
        if (!hasPending) return;
        std::string text;
        // The buffer is emptied before the delegate is called, so the next run starts from
        // nothing.
        text.swap(pending);
        hasPending = false;
        if (delegate) delegate->textHandler(text);
    }
};

void onStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto* state = static_cast<ParseState*>(data);
    state->flush();
    XmlAttributes list;
    // Expat passes names and values alternately and ends the array with a null, hence the step of
    // two.
    for (int i = 0; attributes && attributes[i]; i += 2)
        list.emplace_back(attributes[i], attributes[i + 1]);
    if (state->delegate) state->delegate->startElement(name, list);
}

void onEnd(void* data, const XML_Char* name) {
    auto* state = static_cast<ParseState*>(data);
    state->flush();
    if (state->delegate) state->delegate->endElement(name);
}

void onText(void* data, const XML_Char* text, int length) {
    auto* state = static_cast<ParseState*>(data);
    // Expat's text is not null-terminated, so the length must be used. Comments have no handler
    // here and do not end a run: "a<!-- x -->b" arrives as "ab".
    state->pending.append(text, static_cast<std::size_t>(length));
    state->hasPending = true;
}

}  // namespace

XmlReader::XmlReader(XmlReaderDelegate* delegate) : mDelegate(delegate) {}

bool XmlReader::parse(const std::string& document) {
    mError.clear();
    XML_Parser parser = XML_ParserCreate("UTF-8");
    if (!parser) {
        mError = "out of memory creating the XML parser";
        return false;
    }
    ParseState state;
    state.delegate = mDelegate;
    // The parser keeps this pointer to a local, which works because the parser is freed before the
    // function returns.
    XML_SetUserData(parser, &state);
    XML_SetElementHandler(parser, &onStart, &onEnd);
    XML_SetCharacterDataHandler(parser, &onText);

    bool ok = true;
    std::size_t offset = 0;
    // Fed in slices because expat takes an int length.
    const std::size_t slice = 1 << 20;
    // The body runs once even for an empty document, so expat gets its final call and reports the
    // missing root element. A document of 2.5 slices takes three calls, and the third has last
    // set.
    do {
        std::size_t size = std::min(slice, document.size() - offset);
        bool last = offset + size >= document.size();
        if (XML_Parse(parser, document.data() + offset, static_cast<int>(size), last) == XML_STATUS_ERROR) {
            std::ostringstream message;
            // The position and error code live in the parser, so the message is built before it is
            // freed.
            message << "line " << XML_GetCurrentLineNumber(parser) << ", column "
                    << XML_GetCurrentColumnNumber(parser) << ": "
                    << XML_ErrorString(XML_GetErrorCode(parser));
            mError = message.str();
            ok = false;
            break;
        }
        offset += size;
    } while (offset < document.size());
    XML_ParserFree(parser);
    return ok;
}

bool XmlReader::parseFile(const std::string& path) {
    std::string content, reason;
    if (!FileUtils::readWholeFile(path, content, &reason)) {
        // A read failure sets the error without calling the delegate; the two listed reasons mean
        // the file was not opened, and others count as failed reads.
        mError =
            (reason == "no such file" || reason == "cannot open" ? "cannot open " : "cannot read ") + path;
        return false;
    }
    return parse(content);
}

const std::string* XmlReader::findAttribute(const XmlAttributes& attributes, const std::string& name) {
    for (const auto& attribute : attributes)
        if (attribute.first == name) return &attribute.second;
    return nullptr;
}

}  // namespace engine
