/*
 * Parses short scripts held in string literals and reads them back to pin down the script's text
 * format. Events are looked up by frame through eventsAt or by song time through songTimeEvents,
 * while the quit frame is kept apart from both. Malformed lines must make parse return false with
 * a telling message and leave the script empty. The last test moves parsed frames to another frame
 * rate, which has to come after parse. No state passes between tests, as each makes its own script
 * and error string.
 */
#include <gtest/gtest.h>

#include "launcher/InputScript.h"

namespace {

using launcher::GameKey;
using launcher::InputScript;
using Kind = launcher::InputAction::Kind;

TEST(InputScript, PlacesEventsOnTheirFramesInFileOrder) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(
        script.parse("# a comment\n"
                     "10 down 100 200\n"
                     "10 move 110.5 200 # trailing comment\n"
                     "\n"
                     "12 up 110 200 3\n"
                     "20 tap 480 320\n"
                     "30 press left\n"
                     "31 release drum\n"
                     "40 back\n"
                     "50 background\n"
                     "51 foreground\n"
                     "90 quit\n",
                     error))
        << error;
    // Fatal, because the lines below index both elements of this frame.
    ASSERT_EQ(2u, script.eventsAt(10).size());
    EXPECT_EQ(Kind::TouchBegin, script.eventsAt(10)[0].kind);
    EXPECT_TRUE(script.eventsAt(10)[0].design);
    EXPECT_FLOAT_EQ(200.0f, script.eventsAt(10)[0].y);
    EXPECT_EQ(Kind::TouchMove, script.eventsAt(10)[1].kind);
    EXPECT_FLOAT_EQ(110.5f, script.eventsAt(10)[1].x);
    EXPECT_EQ(3, script.eventsAt(12)[0].id);
    EXPECT_EQ(Kind::TouchBegin, script.eventsAt(20)[0].kind);
    EXPECT_EQ(Kind::TouchEnd, script.eventsAt(21)[0].kind);  // a tap lifts on the next frame
    EXPECT_EQ(GameKey::LeftLane, script.eventsAt(30)[0].key);
    EXPECT_EQ(Kind::KeyRelease, script.eventsAt(31)[0].kind);
    EXPECT_EQ(GameKey::Drum, script.eventsAt(31)[0].key);
    EXPECT_EQ(Kind::Back, script.eventsAt(40)[0].kind);
    EXPECT_EQ(Kind::Background, script.eventsAt(50)[0].kind);
    EXPECT_EQ(Kind::Foreground, script.eventsAt(51)[0].kind);
    EXPECT_TRUE(script.eventsAt(11).empty());
    EXPECT_EQ(90, script.quitFrame());
    // Nine lines come before the quit and the tap counts twice, as a begin and an end, which makes
    // ten; the quit itself is not an event.
    EXPECT_EQ(10u, script.eventCount());
}

TEST(InputScript, ABadLineFailsTheScriptWithItsNumber) {
    struct Row {
        const char* text;
        // A part of the expected message, so the rest of its wording is free to change.
        const char* says;
    };
    for (Row row : {Row{"1 down 5\n", "line 1"}, Row{"1 back\nx tap 1 2\n", "line 2"},
                    Row{"1 press middle\n", "unknown key"}, Row{"1 jump\n", "unknown event"},
                    Row{"1 down 1 2 100\n", "1 to 99"}, Row{"1 down nan 2\n", "coordinates"},
                    Row{"-3 back\n", "frame number"}, Row{"1 back now\n", "no arguments"},
                    Row{"@12.34 press left\n", "song time"}, Row{"@-5 press left\n", "song time"},
                    Row{"@ press left\n", "song time"}, Row{"@1e3 press left\n", "song time"},
                    Row{"@100 quit\n", "quit takes a frame"}}) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(script.parse(row.text, error)) << row.text;
        EXPECT_NE(std::string::npos, error.find(row.says)) << row.text << " -> " << error;
        // Holds for the row with a good first line too: one bad line discards what was read before
        // it.
        EXPECT_TRUE(script.empty());
    }
}

// "@MS" lines happen at moments of the song: in the order of their moments (the file's for equal
// ones), with a tap lifting 1/60 s later; frame lines stay on their frames.
TEST(InputScript, SongTimeLinesKeepTheirMomentsInOrder) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(
        script.parse("@4010.4 press left\n"
                     "@4000 release right\n"
                     "5 back\n"
                     "@4000 tap 480 320 2\n"
                     "@0.5 press drum\n",
                     error))
        << error;
    const auto& events = script.songTimeEvents();
    // Four "@" lines give five events because the tap adds its own lift; "5 back" belongs to a
    // frame and is not in this list.
    ASSERT_EQ(5u, events.size());
    EXPECT_DOUBLE_EQ(0.0005, events[0].seconds);
    EXPECT_EQ(GameKey::Drum, events[0].action.key);
    EXPECT_DOUBLE_EQ(4.0, events[1].seconds);
    // Both this release and the tap are at 4000 ms, and the release comes first only because its
    // line does.
    EXPECT_EQ(Kind::KeyRelease, events[1].action.kind);
    EXPECT_DOUBLE_EQ(4.0, events[2].seconds);
    EXPECT_EQ(Kind::TouchBegin, events[2].action.kind);
    EXPECT_EQ(2, events[2].action.id);
    EXPECT_DOUBLE_EQ(4.0104, events[3].seconds);
    EXPECT_EQ(Kind::KeyPress, events[3].action.kind);
    // The lift is due at 4.0167 s, after the press at 4.0104 s, so the two halves of one tap line
    // end up with another line's event between them.
    EXPECT_DOUBLE_EQ(4.0 + 1.0 / 60.0, events[4].seconds);
    EXPECT_EQ(Kind::TouchEnd, events[4].action.kind);
    for (const auto& event : events)
        EXPECT_EQ(launcher::InputAction::kNoTime, event.action.time) << "stamped when given, not when read";
    EXPECT_EQ(1u, script.eventsAt(5).size());
    // The five timed events and the one on frame 5 are counted together.
    EXPECT_EQ(6u, script.eventCount());
}

// At another frame rate the frames of a script keep their moment: events that land in one frame
// keep the order of the file.
TEST(InputScript, FramesMoveToTheFramesTheyFallInKeepingTheirOrder) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.parse("20 tap 480 320\n30 press left\n31 release left\n90 quit\n", error)) << error;
    // Integer division sends frames 20 and 21 both to 10, and 30 and 31 both to 15, so a begin and
    // its end share a frame and only their kept order tells them apart. The quit frame goes
    // through the same function: 90 becomes 45.
    script.remapFrames([](long frame) { return frame / 2; });
    ASSERT_EQ(2u, script.eventsAt(10).size());
    EXPECT_EQ(Kind::TouchBegin, script.eventsAt(10)[0].kind);
    EXPECT_EQ(Kind::TouchEnd, script.eventsAt(10)[1].kind);
    ASSERT_EQ(2u, script.eventsAt(15).size());
    EXPECT_EQ(Kind::KeyPress, script.eventsAt(15)[0].kind);
    EXPECT_EQ(Kind::KeyRelease, script.eventsAt(15)[1].kind);
    EXPECT_EQ(45, script.quitFrame());
}

}  // namespace
