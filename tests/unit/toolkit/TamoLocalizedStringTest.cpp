/*
 * Checks the table of localized texts. A load reads the base file first and then, if there is one,
 * a file for the language, whose texts replace those with the same key. The language is given by
 * the caller or, when empty, taken from TamoUtil. Error lines are caught by a log sink, which
 * separates the failures that count (a missing or broken base file) from the one that does not (no
 * file for the language).
 */
#include "toolkit/TamoLocalizedString.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ToolkitTestSupport.h"
#include "engine/base/Log.h"
#include "engine/render/ResourceResolver.h"
#include "toolkit/TamoUtil.h"

namespace {

// An empty name gives the folder with a slash at its end, which one test has to strip.
std::string dataFile(const std::string& name) {
    return toolkit_test::dataFolder() + "/" + name;
}

// Turns a null result into visible text, because building a std::string from a null pointer is
// undefined. An absent key also stays distinct from an empty text this way.
std::string text(const TamoLocalizedString& table, const std::string& key) {
    const char* value = table.getString(key);
    return value ? value : "<null>";
}

// Collects error lines for as long as it lives. The sink captures this, so the destructor must
// remove it before the object goes away.
class LogCapture {
  public:
    LogCapture() {
        mId = engine::log::addSink(
            [this](engine::LogPriority priority, const std::string&, const std::string& line) {
                if (priority == engine::LogPriority::Error) errors.push_back(line);
            });
    }
    ~LogCapture() { engine::log::removeSink(mId); }
    std::vector<std::string> errors;

  private:
    int mId;
};

TEST(TamoLocalizedString, KoreanFileOverridesTheBaseFile) {
    auto table = TamoLocalizedString::createFromXml(dataFile("strings.xml"), "ko");
    EXPECT_EQ(text(*table, "greeting"), "안녕하세요");
    EXPECT_EQ(text(*table, "korean_only"), "한국어");
    EXPECT_EQ(text(*table, "title"), "Beatling");  // not in the Korean file: the base text stays
}

TEST(TamoLocalizedString, OtherLanguagesWithoutAFileKeepTheBaseTexts) {
    LogCapture log;
    auto table = TamoLocalizedString::createFromXml(dataFile("strings.xml"), "fr");
    EXPECT_EQ(text(*table, "greeting"), "Hello");
    EXPECT_EQ(text(*table, "korean_only"), "<null>");
    EXPECT_TRUE(log.errors.empty()) << "a missing language file is not an error";
}

TEST(TamoLocalizedString, EmptyLanguageUsesTheCurrentLanguageCode) {
    TamoUtil::setCurrentLanguageCode("ko");
    auto table = TamoLocalizedString::createFromXml(dataFile("strings.xml"));
    // The language code is global, so it is reset as soon as the load is done. The table keeps the
    // texts it has read.
    TamoUtil::setCurrentLanguageCode("");
    EXPECT_EQ(text(*table, "greeting"), "안녕하세요");
}

TEST(TamoLocalizedString, ContentIsUnescapedAndOnlyNamedStringElementsCount) {
    auto table = TamoLocalizedString::createFromXml(dataFile("strings.xml"), "fr");
    EXPECT_EQ(text(*table, "two_lines"), "First\nSecond\tTabbed 'quoted'");
    EXPECT_EQ(text(*table, "amp"), "Tom & Jerry");
    EXPECT_EQ(text(*table, "ignored"), "<null>");
    // The four are greeting, title, two_lines and amp; the element behind "ignored" adds no entry.
    EXPECT_EQ(table->size(), 4u);
}

TEST(TamoLocalizedString, AbsentKeyIsNull) {
    auto table = TamoLocalizedString::createFromXml(dataFile("strings.xml"), "en");
    EXPECT_EQ(table->getString("no_such_key"), nullptr);
}

TEST(TamoLocalizedString, LaterLoadsOverwriteAndTablesAreIndependent) {
    TamoLocalizedString table;
    ASSERT_TRUE(table.loadXml(dataFile("strings.xml"), "en"));
    EXPECT_EQ(text(table, "greeting"), "Hello");
    // The Korean file is loaded as a base file into the same table: greeting is overwritten, while
    // title, which it lacks, stays.
    ASSERT_TRUE(table.loadXml(dataFile("strings-ko.xml"), "en"));
    EXPECT_EQ(text(table, "greeting"), "안녕하세요");
    EXPECT_EQ(text(table, "title"), "Beatling");
    // The shared table is a separate object and sees none of the loads above.
    EXPECT_EQ(TamoLocalizedString::sharedInstance()->getString("greeting"), nullptr);
}

TEST(TamoLocalizedString, FileNameWithoutDotReadsOnlyTheBaseFile) {
    auto table = TamoLocalizedString::createFromXml(dataFile("noext"), "ko");
    EXPECT_EQ(text(*table, "plain"), "no extension");
}

TEST(TamoLocalizedString, LanguageFileNames) {
    struct Case {
        const char* file;
        const char* result;
    };
    // The code goes in before the last dot of the file name. An empty result means there is no
    // language file to look for.
    const Case cases[] = {
        {"strings.xml", "strings-ko.xml"},
        {"text/ui.strings.xml", "text/ui.strings-ko.xml"},
        {"strings", ""},
        {"v1.2/strings", ""},  // the dot belongs to a folder, not to the file
    };
    for (const Case& c : cases)
        EXPECT_EQ(TamoLocalizedString::languageFileName(c.file, "ko"), c.result) << c.file;
}

TEST(TamoLocalizedString, BrokenFileIsLoggedAndAddsNothing) {
    LogCapture log;
    TamoLocalizedString table;
    EXPECT_FALSE(table.loadXml(dataFile("broken.xml"), "fr"));
    EXPECT_EQ(table.size(), 0u);
    // One error, naming the file and the parser's reason; the absent French file adds no second
    // line.
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("broken.xml"), std::string::npos) << log.errors[0];
    EXPECT_NE(log.errors[0].find("mismatched tag"), std::string::npos) << log.errors[0];
}

TEST(TamoLocalizedString, NamesAreFoundInTheResourceFolders) {
    std::string folder = dataFile("");
    // Cuts off the slash that dataFile("") leaves at the end of the folder.
    engine::ResourceResolver::addSearchPath(folder.substr(0, folder.size() - 1));
    auto table = TamoLocalizedString::createFromXml("strings.xml", "ko");
    // The path is global, so it goes before the checks; both files have been read by then.
    engine::ResourceResolver::clearSearchPaths();
    EXPECT_EQ(text(*table, "title"), "Beatling");
    EXPECT_EQ(text(*table, "greeting"), "안녕하세요");
}

// A missing base file makes the load fail and logs an error, whereas a missing language file is
// passed over.
TEST(TamoLocalizedString, MissingBaseFileIsLogged) {
    LogCapture log;
    TamoLocalizedString table;
    EXPECT_FALSE(table.loadXml(dataFile("absent.xml"), "fr"));
    EXPECT_EQ(table.size(), 0u);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("absent.xml"), std::string::npos);
}

}  // namespace
