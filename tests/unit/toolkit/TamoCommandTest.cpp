/*
 * Checks how command text becomes objects. TamoCommand::parse splits one "name(arguments)" piece,
 * and createFromCommandText wraps the result in a command. TamoCommandSet takes a whole text that
 * starts with "@", cuts it at ";" and keeps the commands that parse, while the pieces that do not
 * go to a list the caller may supply. The objects are autoreleased, so each test runs inside a
 * pool of its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "toolkit/TamoCommandSet.h"

namespace {

using Strings = std::vector<std::string>;

// The pool pushed before a test is popped after it, which frees the commands and sets the test
// made.
class TamoCommandTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::PoolManager::getInstance()->push(); }
    void TearDown() override { engine::PoolManager::getInstance()->pop(); }
};

TEST_F(TamoCommandTest, ParsesNameAndArguments) {
    struct Case {
        const char* text;
        bool parses;
        const char* name;
        Strings arguments;
    };
    // Spaces and a leading "@" before the name are skipped, and text after the first ")" is
    // ignored. The last case fails because its ")" comes before the "(".
    const Case cases[] = {
        {"tag(a, b)", true, "tag", {"a", "b"}},
        {"  @play ( a ,  Default Timeline ) trailing", true, "play", {"a", "Default Timeline"}},
        {"removeself()", true, "removeself", {}},
        {"tag(a,,b,)", true, "tag", {"a", "b"}},      // empty pieces are dropped
        {"tag(a, ,b)", true, "tag", {"a", "", "b"}},  // a blank piece is kept, trimmed to empty
        {"motion(fx.ccbi#jump, hero)", true, "motion", {"fx.ccbi#jump", "hero"}},
        {"onClick(play(a))", true, "onClick", {"play(a"}},  // the first ")" closes the arguments
        {"tag", false, "", {}},
        {"tag(a", false, "", {}},
        {"tag)a(", false, "", {}},
    };
    for (const Case& c : cases) {
        std::string name;
        Strings arguments;
        ASSERT_EQ(TamoCommand::parse(c.text, name, arguments), c.parses) << c.text;
        // When parsing fails, the name and arguments are not looked at; the factory must return
        // null for the same text.
        if (!c.parses) {
            EXPECT_EQ(TamoCommand::createFromCommandText(c.text, nullptr), nullptr) << c.text;
            continue;
        }
        EXPECT_EQ(name, c.name) << c.text;
        EXPECT_EQ(arguments, c.arguments) << c.text;
        TamoCommand* command = TamoCommand::createFromCommandText(c.text, nullptr);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->getName(), c.name);
        EXPECT_EQ(command->getArguments(), c.arguments);
    }
}

// The text splits into "@tag(a,b)", an empty piece, "broken" and "play(a)". The empty piece is
// dropped without a report, and the "@" is needed just once, at the front.
TEST_F(TamoCommandTest, CommandSetKeepsOrderAndReportsUnparsedPieces) {
    Strings unparsed;
    int marker = 0;
    auto* node = reinterpret_cast<engine::Node*>(&marker);  // only carried, never used
    TamoCommandSet* set =
        TamoCommandSet::createFromTamoCommandText(" @tag(a,b);;broken;play(a) ", &unparsed, node);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->count(), 2u);
    EXPECT_EQ(set->getCommands()[0]->getName(), "tag");
    EXPECT_EQ(set->getCommands()[0]->getArguments(), (Strings{"a", "b"}));
    EXPECT_EQ(set->getCommands()[1]->getName(), "play");
    EXPECT_EQ(set->getCommands()[1]->getArguments(), (Strings{"a"}));
    EXPECT_EQ(set->getCommands()[1]->getNode(), node);
    EXPECT_EQ(unparsed, (Strings{"broken"}));
}

TEST_F(TamoCommandTest, TextsThatAreNotCommandSets) {
    Strings unparsed;
    EXPECT_EQ(TamoCommandSet::createFromTamoCommandText("mBtnClose", &unparsed, nullptr), nullptr);
    EXPECT_EQ(TamoCommandSet::createFromTamoCommandText("tag(a)", &unparsed, nullptr), nullptr);
    EXPECT_TRUE(unparsed.empty()) << "a text without \"@\" is left alone";
    // With the "@" present, the pieces are tried and reported, but a set without a single command
    // is still null.
    EXPECT_EQ(TamoCommandSet::createFromTamoCommandText("@nothing;here", &unparsed, nullptr), nullptr);
    EXPECT_EQ(unparsed, (Strings{"nothing", "here"}));
    // The list for unparsed pieces is optional and may be null.
    EXPECT_EQ(TamoCommandSet::createFromTamoCommandText("", nullptr, nullptr), nullptr);
    EXPECT_EQ(TamoCommandSet::createFromTamoCommandText("@", nullptr, nullptr), nullptr);
}

TEST_F(TamoCommandTest, SetRetainsItsCommands) {
    TamoCommandSet* set = TamoCommandSet::createFromTamoCommandText("@tag(a)", nullptr, nullptr);
    ASSERT_NE(set, nullptr);
    TamoCommand* command = set->getCommands()[0];
    EXPECT_EQ(command->getReferenceCount(), 2u);  // its creator's autorelease and the set
    // Keeps the set alive through the clear() below, which drops the references the pool holds.
    // The command's count then falls from 2 to 1, the set's own reference.
    set->retain();
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(command->getReferenceCount(), 1u);
    EXPECT_EQ(command->getName(), "tag");
    set->release();
}

}  // namespace
