/*
 * Collects the texts of named string elements as the XML reader reports them: the start tag sets
 * the key and opens collection, text is stored under that key, and the end tag closes collection.
 * Text outside such an element is dropped.
 */
#include "toolkit/TamoLocalizedStringDictMaker.h"

#include "toolkit/strutil.h"

TamoLocalizedStringDictMaker::TamoLocalizedStringDictMaker(std::map<std::string, std::string>* dictionary)
    : mDictionary(dictionary) {}

void TamoLocalizedStringDictMaker::startElement(const std::string& name,
                                                const engine::XmlAttributes& attributes) {
    if (name != "string") return;
    mInString = true;
    const std::string* key = engine::XmlReader::findAttribute(attributes, "name");
    mKey = key ? *key : std::string();
    // A string element without a name defines nothing; its content is skipped below.
    if (!key) mInString = false;
}

void TamoLocalizedStringDictMaker::endElement(const std::string& name) {
    if (name == "string") mInString = false;
}

void TamoLocalizedStringDictMaker::textHandler(const std::string& text) {
    if (!mInString || !mDictionary) return;
    (*mDictionary)[mKey] = unescape(text);
}

std::string TamoLocalizedStringDictMaker::unescape(const std::string& content) {
    // Each pass works on the result of the one before, so "a", backslash, "n", "b" becomes "a", a
    // line feed, "b".
    std::string text = strutil::replaceAll(content, "\\n", "\n");
    text = strutil::replaceAll(text, "\\t", "\t");
    return strutil::replaceAll(text, "\\'", "'");
}
