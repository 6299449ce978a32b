/*
 * Feeds small documents to XmlReader and compares what it reports with an expected list. Recorder
 * is the delegate: it turns each callback into one line, in the order of arrival. The tests also
 * cover the result of parse and parseFile, the text of getError after a failure, and the attribute
 * lookup. Each parse uses a new reader and recorder, so no events carry over.
 */
#include "engine/xml/XmlReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::XmlAttributes;
using engine::XmlReader;

// Records every event as one line, so a whole walk can be compared at once.
class Recorder : public engine::XmlReaderDelegate {
  public:
    std::vector<std::string> events;

    void startElement(const std::string& name, const XmlAttributes& attributes) override {
        std::string line = "start " + name;
        // Keeps the order in which the reader delivers the attributes, so comparing the line also
        // checks that order.
        for (const auto& attribute : attributes)
            line += " " + attribute.first + "=" + attribute.second;
        events.push_back(line);
    }
    void endElement(const std::string& name) override { events.push_back("end " + name); }
    // The brackets make spaces and line breaks at the ends of a text visible in a failed
    // comparison.
    void textHandler(const std::string& text) override { events.push_back("text [" + text + "]"); }
};

TEST(XmlReader, ReportsElementsAttributesInOrderAndText) {
    Recorder recorder;
    XmlReader reader(&recorder);
    ASSERT_TRUE(reader.parse("<r><string name=\"k\" extra=\"2\">v</string></r>"));
    EXPECT_TRUE(reader.getError().empty());
    std::vector<std::string> expected = {"start r", "start string name=k extra=2", "text [v]", "end string",
                                         "end r"};
    EXPECT_EQ(recorder.events, expected);
}

TEST(XmlReader, DeliversARunOfTextAsOnePiece) {
    // expat splits this at the line break and at each entity reference.
    Recorder recorder;
    XmlReader reader(&recorder);
    ASSERT_TRUE(reader.parse("<s>one\ntwo &amp; three &#xD55C;</s>"));
    // Start, one text and end. This stops the test on a wrong count, because the next line indexes
    // into the list.
    ASSERT_EQ(recorder.events.size(), 3u);
    // The character reference D55C arrives as its three UTF-8 bytes ED 95 9C.
    EXPECT_EQ(recorder.events[1], "text [one\ntwo & three \xED\x95\x9C]");
}

TEST(XmlReader, TextOnBothSidesOfAChildIsTwoPieces) {
    Recorder recorder;
    XmlReader reader(&recorder);
    ASSERT_TRUE(reader.parse("<s>a<b/>c</s>"));
    // The text before the child must be delivered before the child's start, or the order would be
    // lost. The empty element still gives both a start and an end.
    std::vector<std::string> expected = {"start s", "text [a]", "start b", "end b", "text [c]", "end s"};
    EXPECT_EQ(recorder.events, expected);
}

TEST(XmlReader, BrokenDocumentsGiveALocatedError) {
    struct Case {
        const char* document;
        const char* where;
    };
    // Lines count from 1 and columns from 0. In the first case the eight characters before the
    // mismatched closing name put the error at column 8.
    const Case cases[] = {
        {"<a><b></a>", "line 1, column 8"},
        {"<a>\n<b x='1' x='2'/></a>", "line 2, column"},
        {"", "line 1, column 0"},
        {"<a>unclosed", "line 1"},
    };
    for (const Case& c : cases) {
        Recorder recorder;
        XmlReader reader(&recorder);
        EXPECT_FALSE(reader.parse(c.document)) << c.document;
        // Only the position is searched for, so the rest of the message may change freely.
        EXPECT_NE(reader.getError().find(c.where), std::string::npos)
            << c.document << " -> " << reader.getError();
    }
}

TEST(XmlReader, MissingFileIsAnError) {
    Recorder recorder;
    XmlReader reader(&recorder);
    EXPECT_FALSE(reader.parseFile("no/such/strings.xml"));
    EXPECT_EQ(reader.getError(), "cannot open no/such/strings.xml");
    EXPECT_TRUE(recorder.events.empty());
}

TEST(XmlReader, FindAttribute) {
    XmlAttributes attributes = {{"name", "title"}, {"lang", "ko"}};
    ASSERT_NE(XmlReader::findAttribute(attributes, "lang"), nullptr);
    EXPECT_EQ(*XmlReader::findAttribute(attributes, "lang"), "ko");
    EXPECT_EQ(XmlReader::findAttribute(attributes, "missing"), nullptr);
}

}  // namespace
