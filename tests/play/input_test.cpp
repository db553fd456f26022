/*
 * Checks the keyboard's path into the console and the program. A key goes through input_key_down
 * or input_key_up, which change the controller state themselves and return an action; host_act
 * then carries out actions such as pause, reset and quit. Most tests call these two steps
 * directly, while the last ones push SDL events and let input_poll_events do the dispatching.
 * Button register, joy_axis, paused and the window caption are global, so the fixture puts them
 * back before each test, and whatever ends the process runs in a child.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "cpu/cpu.h"
#include "display/input.h"
#include "host/host.h"
#include "machine/beam.h"
#include "machine/console.h"
#include "machine/psg.h"

namespace {

// Fields other than the key and its modifiers stay zero, so a test's outcome rests on those two
// alone.
SDL_keysym keysym(SDLKey sym, SDLMod mod = KMOD_NONE) {
    SDL_keysym k{};
    k.sym = sym;
    k.mod = mod;
    return k;
}

struct KeyEvent {
    bool press;
    SDLKey sym;
    SDLMod mod = KMOD_NONE;
};

KeyEvent down(SDLKey sym, SDLMod mod = KMOD_NONE) { return {true, sym, mod}; }
KeyEvent up(SDLKey sym, SDLMod mod = KMOD_NONE) { return {false, sym, mod}; }

// Copies the title at once, because the pointer refers to SDL's own string; a missing title reads
// as empty.
std::string caption() {
    char *title = nullptr, *icon = nullptr;
    SDL_WM_GetCaption(&title, &icon);
    return title ? title : "";
}

class Keys : public ::testing::Test {
protected:
    // The pause flag needs its own line here: a reset leaves it as it is, as one of the rows below
    // checks. The table test also calls this by hand between its rows.
    void SetUp() override {
        machine_reset();
        psg_set(PSG_BUTTONS, 0xFF);
        for (uint8_t &a : joy_axis) a = 128;
        paused = 0;
        SDL_WM_SetCaption("quenrix", nullptr);
    }
};

}  // namespace

struct KeyCase {
    const char *what;
    // A start other than 0xFF shows which bits the keys leave alone. From 0x0F, A and F pressed
    // give 0x06, then A released gives 0x07, with the upper four bits still 0.
    uint8_t reg14_start;
    std::vector<KeyEvent> events;
    uint8_t reg14;
    // Controller 1's X and Y, then controller 2's X and Y; 128 is centred.
    uint8_t axis[4];
    int paused;
};

TEST_F(Keys, EventsAgainstButtonsAxesAndPause) {
    // Presses clear bits and releases set them: with A, S, D and F held the register is 0xF0, and
    // releasing S sets bit 1, giving 0xF2. For controller 2, 1 and 3 clear bits 4 and 6, giving
    // 0xAF, and releasing 1 gives 0xBF. A released direction key centres its axis without asking
    // whether the opposite key is still down.
    const KeyCase cases[] = {
        {"A pressed clears bit 0", 0xFF, {down(SDLK_a)}, 0xFE, {128, 128, 128, 128}, 0},
        {"A released sets bit 0 again", 0xFF, {down(SDLK_a), up(SDLK_a)}, 0xFF, {128, 128, 128, 128}, 0},
        {"S, D, F clear bits 1-3", 0xFF, {down(SDLK_s), down(SDLK_d), down(SDLK_f)}, 0xF1, {128, 128, 128, 128}, 0},
        {"all four held, then S released", 0xFF,
         {down(SDLK_a), down(SDLK_s), down(SDLK_d), down(SDLK_f), up(SDLK_s)}, 0xF2, {128, 128, 128, 128}, 0},
        {"Shift+A acts as A", 0xFF, {down(SDLK_a, KMOD_LSHIFT)}, 0xFE, {128, 128, 128, 128}, 0},
        {"bits 4-7 are left as they are", 0x0F, {down(SDLK_a), down(SDLK_f), up(SDLK_a)}, 0x07,
         {128, 128, 128, 128}, 0},
        {"Up", 0xFF, {down(SDLK_UP)}, 0xFF, {128, 255, 128, 128}, 0},
        {"Down", 0xFF, {down(SDLK_DOWN)}, 0xFF, {128, 0, 128, 128}, 0},
        {"Right", 0xFF, {down(SDLK_RIGHT)}, 0xFF, {255, 128, 128, 128}, 0},
        {"Left", 0xFF, {down(SDLK_LEFT)}, 0xFF, {0, 128, 128, 128}, 0},
        {"Left released centres", 0xFF, {down(SDLK_LEFT), up(SDLK_LEFT)}, 0xFF, {128, 128, 128, 128}, 0},
        {"Up and Right together", 0xFF, {down(SDLK_UP), down(SDLK_RIGHT)}, 0xFF, {255, 255, 128, 128}, 0},
        {"Left then Right held: the last press wins", 0xFF, {down(SDLK_LEFT), down(SDLK_RIGHT)}, 0xFF,
         {255, 128, 128, 128}, 0},
        {"Left and Right held, Left released: centred though Right is held", 0xFF,
         {down(SDLK_LEFT), down(SDLK_RIGHT), up(SDLK_LEFT)}, 0xFF, {128, 128, 128, 128}, 0},
        {"press and release between bursts cancel out", 0xFF,
         {down(SDLK_d), down(SDLK_DOWN), up(SDLK_d), up(SDLK_DOWN)}, 0xFF, {128, 128, 128, 128}, 0},
        {"P pressed does nothing yet", 0xFF, {down(SDLK_p)}, 0xFF, {128, 128, 128, 128}, 0},
        {"P released pauses", 0xFF, {down(SDLK_p), up(SDLK_p)}, 0xFF, {128, 128, 128, 128}, 1},
        {"P released twice runs again", 0xFF, {down(SDLK_p), up(SDLK_p), down(SDLK_p), up(SDLK_p)}, 0xFF,
         {128, 128, 128, 128}, 0},
        {"keys still act while paused", 0xFF, {up(SDLK_p), down(SDLK_a), down(SDLK_UP)}, 0xFE,
         {128, 255, 128, 128}, 1},
        {"Backspace held does not reset yet", 0xFF, {down(SDLK_a), down(SDLK_BACKSPACE)}, 0xFE,
         {128, 128, 128, 128}, 0},
        {"reset with A and Left held: released and centred", 0xFF,
         {down(SDLK_a), down(SDLK_LEFT), down(SDLK_BACKSPACE), up(SDLK_BACKSPACE)}, 0xFF, {128, 128, 128, 128}, 0},
        {"after the reset A counts again once pressed again", 0xFF,
         {down(SDLK_a), up(SDLK_BACKSPACE), down(SDLK_a)}, 0xFE, {128, 128, 128, 128}, 0},
        {"reset leaves the pause as it is", 0xFF, {up(SDLK_p), up(SDLK_BACKSPACE)}, 0xFF, {128, 128, 128, 128}, 1},
        {"keys outside the table", 0xFF,
         {down(SDLK_w), down(SDLK_q), down(SDLK_h), down(SDLK_SPACE), down(SDLK_RETURN), down(SDLK_LSHIFT),
          down(SDLK_KP8), down(SDLK_5), down(SDLK_u), up(SDLK_w), up(SDLK_q), up(SDLK_UNKNOWN)},
         0xFF, {128, 128, 128, 128}, 0},
        {"1, 2, 3, 4: pad 2's buttons, bits 4-7", 0xFF, {down(SDLK_1), down(SDLK_2), down(SDLK_3), down(SDLK_4)},
         0x0F, {128, 128, 128, 128}, 0},
        {"pad 2's button released", 0xFF, {down(SDLK_1), down(SDLK_3), up(SDLK_1)}, 0xBF, {128, 128, 128, 128}, 0},
        {"A and 1 are two buttons of two pads", 0xFF, {down(SDLK_a), down(SDLK_1)}, 0xEE, {128, 128, 128, 128}, 0},
        {"I: pad 2 up", 0xFF, {down(SDLK_i)}, 0xFF, {128, 128, 128, 255}, 0},
        {"K: pad 2 down", 0xFF, {down(SDLK_k)}, 0xFF, {128, 128, 128, 0}, 0},
        {"J: pad 2 left", 0xFF, {down(SDLK_j)}, 0xFF, {128, 128, 0, 128}, 0},
        {"L: pad 2 right", 0xFF, {down(SDLK_l)}, 0xFF, {128, 128, 255, 128}, 0},
        {"L released centres pad 2", 0xFF, {down(SDLK_l), up(SDLK_l)}, 0xFF, {128, 128, 128, 128}, 0},
        {"both joysticks at once", 0xFF, {down(SDLK_LEFT), down(SDLK_UP), down(SDLK_l), down(SDLK_k)}, 0xFF,
         {0, 255, 255, 0}, 0},
        {"reset releases pad 2 too", 0xFF, {down(SDLK_2), down(SDLK_j), up(SDLK_BACKSPACE)}, 0xFF,
         {128, 128, 128, 128}, 0},
        {"Esc released does nothing", 0xFF, {up(SDLK_ESCAPE)}, 0xFF, {128, 128, 128, 128}, 0},
    };
    for (const KeyCase &c : cases) {
        // GoogleTest calls SetUp once per test, not per row, so the rows need this call to start
        // alike.
        SetUp();
        psg_set(PSG_BUTTONS, c.reg14_start);
        // Events go in strictly one after another, each action carried out before the next key, so
        // a reset in the middle of a row acts on the keys pressed before it.
        for (const KeyEvent &e : c.events)
            host_act(e.press ? input_key_down(keysym(e.sym, e.mod)) : input_key_up(keysym(e.sym, e.mod)));
        EXPECT_EQ(psg_get(PSG_BUTTONS), c.reg14) << c.what << ": register 14";
        for (int a = 0; a < 4; a++) EXPECT_EQ(joy_axis[a], c.axis[a]) << c.what << ": joy_axis " << a;
        EXPECT_EQ(paused, c.paused) << c.what << ": paused";
    }
}

// What each key asks of the program, on its press and on its release.
TEST_F(Keys, KeysAskTheHostForActions) {
    struct ActionCase {
        const char *what;
        SDLKey sym;
        SDLMod mod;
        InputAction on_press, on_release;
    };
    const ActionCase cases[] = {
        {"Esc quits on the press", SDLK_ESCAPE, KMOD_NONE, INPUT_QUIT, INPUT_NONE},
        {"Backspace resets on the release", SDLK_BACKSPACE, KMOD_NONE, INPUT_NONE, INPUT_RESET},
        {"P pauses on the release", SDLK_p, KMOD_NONE, INPUT_NONE, INPUT_PAUSE},
        {"F11 toggles fullscreen", SDLK_F11, KMOD_NONE, INPUT_FULLSCREEN, INPUT_NONE},
        {"Alt+Enter toggles fullscreen", SDLK_RETURN, KMOD_LALT, INPUT_FULLSCREEN, INPUT_NONE},
        {"right Alt+Enter too", SDLK_RETURN, KMOD_RALT, INPUT_FULLSCREEN, INPUT_NONE},
        {"Enter alone does nothing", SDLK_RETURN, KMOD_NONE, INPUT_NONE, INPUT_NONE},
        {"Ctrl+Enter does nothing", SDLK_RETURN, KMOD_LCTRL, INPUT_NONE, INPUT_NONE},
        {"G toggles the glow", SDLK_g, KMOD_NONE, INPUT_GLOW, INPUT_NONE},
        {"F12 takes a screenshot", SDLK_F12, KMOD_NONE, INPUT_SCREENSHOT, INPUT_NONE},
        {"F5 saves to the slot", SDLK_F5, KMOD_NONE, INPUT_SAVE_STATE, INPUT_NONE},
        {"F6 chooses the slot below", SDLK_F6, KMOD_NONE, INPUT_SLOT_DOWN, INPUT_NONE},
        {"F7 chooses the slot above", SDLK_F7, KMOD_NONE, INPUT_SLOT_UP, INPUT_NONE},
        {"F8 loads the slot", SDLK_F8, KMOD_NONE, INPUT_LOAD_STATE, INPUT_NONE},
        {"R rewinds while held", SDLK_r, KMOD_NONE, INPUT_REWIND, INPUT_REWIND_END},
        {"Tab fast-forwards while held", SDLK_TAB, KMOD_NONE, INPUT_FAST_FORWARD, INPUT_FAST_FORWARD_END},
        {"a controller key asks nothing", SDLK_a, KMOD_NONE, INPUT_NONE, INPUT_NONE},
        {"a key outside the table asks nothing", SDLK_w, KMOD_NONE, INPUT_NONE, INPUT_NONE},
    };
    for (const ActionCase &c : cases) {
        // The actions are only compared, never handed to host_act, so the row for Esc does not end
        // the test program.
        EXPECT_EQ(input_key_down(keysym(c.sym, c.mod)), c.on_press) << c.what << ": press";
        EXPECT_EQ(input_key_up(keysym(c.sym, c.mod)), c.on_release) << c.what << ": release";
    }
}

TEST_F(Keys, PauseSetsTheCaption) {
    const char *expected[] = {"quenrix - paused", "quenrix", "quenrix - paused"};
    // Bound by reference on purpose: the message below finds the row's number by subtracting the
    // array's start from the address of want, which a copy would break.
    for (const char *want : expected) {
        host_act(input_key_down(keysym(SDLK_p)));
        host_act(input_key_up(keysym(SDLK_p)));
        EXPECT_EQ(caption(), want) << "after P number " << (&want - expected) + 1;
    }
}

// Backspace restarts the console program from the system ROM's reset vector, on
// the release only.
TEST_F(Keys, ResetRestartsTheMachine) {
    // The reset vector is the ROM's last two bytes, high byte first, so 0x12 and 0x34 make 0x1234.
    system_rom[SYSTEM_ROM_SIZE - 2] = 0x12;
    system_rom[SYSTEM_ROM_SIZE - 1] = 0x34;
    // A value unlike the vector, so that a restart on the press would show.
    cpu.pc = 0x0100;
    host_act(input_key_down(keysym(SDLK_BACKSPACE)));
    EXPECT_EQ(cpu.pc, 0x0100) << "Backspace pressed";
    host_act(input_key_up(keysym(SDLK_BACKSPACE)));
    EXPECT_EQ(cpu.pc, 0x1234) << "Backspace released";
    // The ROM array outlives this test, so the vector is cleared for whatever runs next.
    system_rom[SYSTEM_ROM_SIZE - 2] = system_rom[SYSTEM_ROM_SIZE - 1] = 0;
}

using KeysDeathTest = Keys;

TEST_F(KeysDeathTest, EscQuitsWithStatusZero) {
    // EXPECT_EXIT runs its statement in a child process, so the quit ends only the child and the
    // next checks still run.
    EXPECT_EXIT(host_act(input_key_down(keysym(SDLK_ESCAPE))), ::testing::ExitedWithCode(0), "") << "running";
    paused = 1;
    EXPECT_EXIT(host_act(input_key_down(keysym(SDLK_ESCAPE))), ::testing::ExitedWithCode(0), "") << "paused";
    EXPECT_EXIT(host_act(input_key_down(keysym(SDLK_ESCAPE, KMOD_LCTRL))), ::testing::ExitedWithCode(0), "")
        << "with Ctrl";
}

// Events come through SDL's queue: key records go to the handlers and the window's
// close quits.
TEST_F(KeysDeathTest, QueueDispatch) {
    // Status 0 can come only from host_act on the window's close: 3 means SDL did not start, 4
    // that the keys had no effect, 5 that the close did not quit. A and Up ask for no action, and
    // the loop stops at the first INPUT_NONE, so a single poll has to go on past both to reach P's
    // pause.
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            if (SDL_Init(SDL_INIT_VIDEO) < 0 || !SDL_SetVideoMode(64, 64, 0, 0)) std::_Exit(3);
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.keysym = keysym(SDLK_a);
            SDL_PushEvent(&e);
            e.type = SDL_KEYDOWN;
            e.key.keysym = keysym(SDLK_UP);
            SDL_PushEvent(&e);
            e.type = SDL_KEYUP;
            e.key.keysym = keysym(SDLK_p);
            SDL_PushEvent(&e);
            while (InputAction a = input_poll_events()) host_act(a);
            if (psg_get(PSG_BUTTONS) != 0xFE || joy_axis[1] != 255 || paused != 1) std::_Exit(4);
            e.type = SDL_QUIT;
            SDL_PushEvent(&e);
            while (InputAction a = input_poll_events()) host_act(a);
            std::_Exit(5);
        },
        ::testing::ExitedWithCode(0), "");
}

// A button pressed and released within one poll is held for a whole frame of the
// console: its release, and what follows it, wait in the queue; paused, nothing waits.
// Ends the process with the number of the first check that fails, 0 if none.
[[noreturn]] void short_press_in_one_poll() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) < 0 || !SDL_SetVideoMode(64, 64, 0, 0)) std::_Exit(3);
    // Button 1 of both controllers.
    const std::pair<uint8_t, SDLKey> taps[] = {{SDL_KEYDOWN, SDLK_a}, {SDL_KEYDOWN, SDLK_1}, {SDL_KEYUP, SDLK_a},
                                               {SDL_KEYUP, SDLK_1}, {SDL_KEYDOWN, SDLK_UP}};
    // Queues both presses, both releases, then Up. Up comes last to show whether events behind a
    // waiting release are held back too.
    auto push_taps = [&] {
        for (auto [type, sym] : taps) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym = keysym(sym);
            SDL_PushEvent(&e);
        }
    };
    push_taps();
    input_poll_events();
    // Both presses are in, bits 0 and 4 cleared from 0xFF, but the releases wait, and Up behind
    // them has not moved the axis.
    if (psg_get(PSG_BUTTONS) != 0xEE || joy_axis[1] != 128) std::_Exit(4);
    // One cycle short of a frame the buttons must still be held; the single cycle added next
    // completes the frame and lets the rest of the queue through.
    machine_time += FRAME_CYCLES - 1;
    input_poll_events();
    if (psg_get(PSG_BUTTONS) != 0xEE) std::_Exit(5);
    machine_time += 1;
    input_poll_events();
    if (psg_get(PSG_BUTTONS) != 0xFF || joy_axis[1] != 255) std::_Exit(6);
    // The console's clock stands still while paused, so a release waiting for a frame to pass
    // would never come; press and release both take effect in this one poll.
    paused = 1;
    push_taps();
    input_poll_events();
    if (psg_get(PSG_BUTTONS) != 0xFF) std::_Exit(7);
    // Running again, a press, then the console taken back before it (a rewind, a
    // load): the release has no frame to wait for, and nothing after it waits.
    paused = 0;
    push_taps();
    input_poll_events();
    // The clock now reads ten frames before the press. Waiting for it to reach one frame past the
    // press would hold the buttons for eleven frames, so a clock behind the press must end the
    // wait at once.
    machine_time -= 10 * FRAME_CYCLES;
    input_poll_events();
    if (psg_get(PSG_BUTTONS) != 0xFF || joy_axis[1] != 255) std::_Exit(8);
    std::_Exit(0);
}

TEST_F(KeysDeathTest, ShortPressLastsAFrame) {
    // The function never returns, so it needs the child process; a failing run's exit status tells
    // which check stopped it.
    EXPECT_EXIT(short_press_in_one_poll(), ::testing::ExitedWithCode(0), "");
}
