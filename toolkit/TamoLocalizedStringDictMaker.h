#pragma once
// Fills a key-to-text map from the events of a string file.
//
// Every element "string" with an attribute "name" gives the text of that key: its character
// content, with the sequences backslash n, backslash t and backslash quote turned into a line
// feed, a tab and a quote. When the content is split by a child element, the last piece wins.
// Other elements and attributes are ignored.

#include <map>
#include <string>

#include "engine/xml/XmlReader.h"

class TamoLocalizedStringDictMaker : public engine::XmlReaderDelegate {
  public:
    explicit TamoLocalizedStringDictMaker(std::map<std::string, std::string>* dictionary);  // not owned

    void startElement(const std::string& name, const engine::XmlAttributes& attributes) override;
    void endElement(const std::string& name) override;
    void textHandler(const std::string& text) override;

    // The content of a string element as the game shows it.
    static std::string unescape(const std::string& content);

  private:
    bool mInString = false;
    std::string mKey;
    std::map<std::string, std::string>* mDictionary;  // not owned
};
