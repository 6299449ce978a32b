/*
 * Feeds hand-built SDL events to the mapper and checks which actions come out, in which order and
 * with which values. The event helpers start from a zeroed SDL_Event and fill in just the fields
 * their kind needs. A list of events goes through one mapper in sequence, so what it remembers,
 * such as a pressed button, a held lane or being in the background, carries from one event to the
 * next. Cases that must not influence each other therefore get a fresh mapper.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "launcher/InputMapper.h"

namespace {

using launcher::GameKey;
using launcher::InputAction;
using launcher::InputMapper;
using Kind = InputAction::Kind;

// The default device id stands for a real mouse; passing SDL_TOUCH_MOUSEID instead builds the copy
// SDL makes of a finger.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event keyEvent(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// The mapper appends to one shared list, and an event may add nothing or several actions, so
// results do not line up with events by index.
std::vector<InputAction> mapAll(InputMapper& mapper, const std::vector<SDL_Event>& events) {
    std::vector<InputAction> out;
    for (const SDL_Event& e : events)
        mapper.map(e, out);
    return out;
}

TEST(InputMapper, TheMouseIsOneTouchInFramePixels) {
    InputMapper mapper;
    mapper.setPixelRatio(2.0f);
    auto out =
        mapAll(mapper, {mouseMotion(1, 1), mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), mouseMotion(15, 25),
                        mouseButton(SDL_MOUSEBUTTONUP, 16, 26), mouseMotion(30, 30)});
    ASSERT_EQ(3u, out.size());  // motion without a pressed button is no touch
    EXPECT_EQ(Kind::TouchBegin, out[0].kind);
    EXPECT_EQ(0, out[0].id);
    EXPECT_FLOAT_EQ(20.0f, out[0].x);
    EXPECT_FLOAT_EQ(40.0f, out[0].y);
    EXPECT_EQ(Kind::TouchMove, out[1].kind);
    EXPECT_EQ(Kind::TouchEnd, out[2].kind);
    // The end of a touch carries the release point, scaled like the others: 16 times 2 is 32.
    EXPECT_FLOAT_EQ(32.0f, out[2].x);
    EXPECT_FALSE(out[0].design);
}

TEST(InputMapper, FingersAreRealTouchesAndTheirMouseCopiesAreDropped) {
    InputMapper mapper;
    // SDL gives finger positions as fractions of the window, so the frame size turns 0.5 and 0.25
    // into 480 and 160.
    mapper.setFrameSize(960, 640);
    SDL_Event a{}, b{};
    a.type = b.type = SDL_FINGERDOWN;
    a.tfinger.fingerId = 7;
    a.tfinger.x = 0.5f;
    a.tfinger.y = 0.25f;
    b.tfinger.fingerId = 8;
    // The mouse event sits where the first finger landed, as SDL's copy would; letting it through
    // would make a third touch.
    auto out = mapAll(mapper, {a, b, mouseButton(SDL_MOUSEBUTTONDOWN, 480, 160, SDL_TOUCH_MOUSEID)});
    ASSERT_EQ(2u, out.size());
    EXPECT_FLOAT_EQ(480.0f, out[0].x);
    EXPECT_FLOAT_EQ(160.0f, out[0].y);
    EXPECT_NE(out[0].id, out[1].id);
    EXPECT_NE(0, out[0].id);  // never the mouse's id
}

TEST(InputMapper, KeysPressTheLanesTheDrumAndBack) {
    struct Row {
        SDL_Keycode key;
        GameKey game;
    };
    for (Row row :
         {Row{SDLK_d, GameKey::LeftLane}, Row{SDLK_f, GameKey::LeftLane}, Row{SDLK_j, GameKey::RightLane},
          Row{SDLK_k, GameKey::RightLane}, Row{SDLK_SPACE, GameKey::Drum}}) {
        InputMapper mapper;
        // The middle event is the keyboard's auto-repeat of a key already down and must not press
        // again, so three events give two actions.
        auto out = mapAll(mapper, {keyEvent(SDL_KEYDOWN, row.key), keyEvent(SDL_KEYDOWN, row.key, true),
                                   keyEvent(SDL_KEYUP, row.key)});
        ASSERT_EQ(2u, out.size()) << SDL_GetKeyName(row.key);
        EXPECT_EQ(Kind::KeyPress, out[0].kind);
        EXPECT_EQ(row.game, out[0].key);
        EXPECT_EQ(Kind::KeyRelease, out[1].kind);
    }
    for (SDL_Keycode back : {SDLK_ESCAPE, SDLK_BACKSPACE}) {
        InputMapper mapper;
        // Back acts on the press alone; the release adds nothing.
        auto out = mapAll(mapper, {keyEvent(SDL_KEYDOWN, back), keyEvent(SDL_KEYUP, back)});
        ASSERT_EQ(1u, out.size());
        EXPECT_EQ(Kind::Back, out[0].kind);
    }
    InputMapper mapper;
    // Neither an unassigned key nor the release of a lane key that was not down gives an action.
    EXPECT_TRUE(mapAll(mapper, {keyEvent(SDL_KEYDOWN, SDLK_q), keyEvent(SDL_KEYUP, SDLK_d)}).empty());
}

// In real time each action carries the moment of its SDL event on the steady clock's line: an
// event's age by SDL's millisecond ticks is its age on the steady clock.
TEST(InputMapper, RealTimeActionsCarryTheMomentOfTheirEvent) {
    // The age is an unsigned 32-bit difference, so it survives the wrap: 0x10 minus 0xfffffff0 is
    // 0x20, or 32 ms. A stamp one tick ahead would come out as an enormous age, so it has to count
    // as zero instead.
    struct Row {
        unsigned int stamp, ticks;
        double steady, want;
    } rows[] = {{1000, 1030, 50.0, 49.970},
                {1030, 1030, 50.0, 50.0},
                {0xfffffff0u, 0x10u, 7.0, 7.0 - 0.032},  // across the counter's wrap
                {1031, 1030, 50.0, 50.0}};               // never later than now
    for (const Row& row : rows)
        EXPECT_NEAR(row.want, InputMapper::steadyTimeOf(row.stamp, row.ticks, row.steady), 1e-9) << row.stamp;
    // An X server on the same monotonic clock: its millisecond time is the event's moment; a
    // time that cannot be on that clock gives none.
    EXPECT_NEAR(1234.5, InputMapper::steadyTimeOfServer(1234500u, 1234.512), 1e-9);
    // The counter wraps at 4294967296 ms, so now's 4294967300 reads as 4. The age is still 10
    // whole milliseconds, and taking it from now keeps now's half millisecond.
    EXPECT_NEAR(4294967.2905, InputMapper::steadyTimeOfServer(4294967290u, 4294967.3005), 1e-6)
        << "the server's time wrapped before now's did";
    // The stamp lies over 3765 seconds before now, too far back to be believed; a negative result
    // means no time.
    EXPECT_LT(InputMapper::steadyTimeOfServer(1234500u, 5000.0), 0.0);
    EXPECT_LT(InputMapper::steadyTimeOfServer(1234600u, 1234.5), 0.0) << "never later than now";

    SDL_Event down = keyEvent(SDL_KEYDOWN, SDLK_d), up = keyEvent(SDL_KEYUP, SDLK_d);
    const Uint32 now = SDL_GetTicks();
    // Ticks are unsigned and may still be under 40 early in a run, where subtracting would wrap.
    // Both stamps are then 0 and the expected gap is 0 instead of 25 ms.
    down.common.timestamp = now > 40 ? now - 40 : 0;
    up.common.timestamp = now > 40 ? now - 15 : 0;
    InputMapper plain;
    for (const InputAction& action : mapAll(plain, {down, up}))
        EXPECT_EQ(InputAction::kNoTime, action.time) << "fixed-step runs carry no times";
    InputMapper stamping;
    stamping.setStamping(true);
    auto out = mapAll(stamping, {down, up});
    ASSERT_EQ(2u, out.size());
    // Just the gap between the two actions is compared, since their absolute times depend on when
    // the mapper reads the clocks; the tolerance covers millisecond ticks.
    EXPECT_NEAR(double(up.common.timestamp - down.common.timestamp) / 1000.0, out[1].time - out[0].time,
                0.0025);
}

TEST(InputMapper, TheSecondKeyOfAHeldLaneTapsItAgain) {
    InputMapper mapper;
    // Both keys drive the left lane. The second press must let the lane go before pressing it
    // again, and releasing the first key while the second is held must not add a release of its
    // own.
    auto out = mapAll(mapper, {keyEvent(SDL_KEYDOWN, SDLK_d), keyEvent(SDL_KEYDOWN, SDLK_f),
                               keyEvent(SDL_KEYUP, SDLK_d), keyEvent(SDL_KEYUP, SDLK_f)});
    std::vector<Kind> kinds;
    for (auto& a : out)
        kinds.push_back(a.kind);
    EXPECT_EQ((std::vector<Kind>{Kind::KeyPress, Kind::KeyRelease, Kind::KeyPress, Kind::KeyRelease}), kinds);
}

TEST(InputMapper, MinimiseAndRestoreAreBackgroundAndForegroundOnce) {
    InputMapper mapper;
    // The first restore finds the mapper already in the foreground and gives nothing. Hiding after
    // minimising, and showing after restoring, repeat a state already reported, so five events
    // give two actions.
    auto out = mapAll(mapper, {windowEvent(SDL_WINDOWEVENT_RESTORED), windowEvent(SDL_WINDOWEVENT_MINIMIZED),
                               windowEvent(SDL_WINDOWEVENT_HIDDEN), windowEvent(SDL_WINDOWEVENT_RESTORED),
                               windowEvent(SDL_WINDOWEVENT_SHOWN)});
    ASSERT_EQ(2u, out.size());
    EXPECT_EQ(Kind::Background, out[0].kind);
    EXPECT_EQ(Kind::Foreground, out[1].kind);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    out = mapAll(mapper, {quit});
    ASSERT_EQ(1u, out.size());
    EXPECT_EQ(Kind::Quit, out[0].kind);
}

}  // namespace
