/*
 * Feeds hand-made SDL events and key codes to the input translation and checks the game's own
 * events that come out. Two tables cover the pure mappings, from keys to virtual key numbers and
 * from mouse clicks to signed counts. The other tests pass whole events to TranslateSdlEvent,
 * which appends to the vector it is given, so one SDL event may add none, one or several entries
 * and their order matters.
 */
#include "framework/KeyCodes.h"
#include "framework/backend/SdlInput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace Sexy {
namespace {

TEST(KeyMappingTest, SdlKeysBecomeVirtualKeyNumbers)
{
    struct Case {
        SDL_Keycode sym;
        SDL_Scancode scancode;
        int vk;
    };
    // Left and right modifiers share a number, as do both Enter keys, and letters use their
    // capital's code. The symbol decides first and the scancode is the fallback for symbols with
    // no Latin meaning: 0x00e9 on the key of the US digit 2 gives 50. A key without a number, such
    // as F13, gives 0.
    const Case cases[] = {
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 8},
        {SDLK_TAB, SDL_SCANCODE_TAB, 9},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, 13},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 13},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 16},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 16},
        {SDLK_LCTRL, SDL_SCANCODE_LCTRL, 17},
        {SDLK_RCTRL, SDL_SCANCODE_RCTRL, 17},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, 32},
        {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 33},
        {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 34},
        {SDLK_END, SDL_SCANCODE_END, 35},
        {SDLK_HOME, SDL_SCANCODE_HOME, 36},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, 37},
        {SDLK_UP, SDL_SCANCODE_UP, 38},
        {SDLK_RIGHT, SDL_SCANCODE_RIGHT, 39},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, 40},
        {SDLK_DELETE, SDL_SCANCODE_DELETE, 46},
        {SDLK_0, SDL_SCANCODE_0, 48},
        {SDLK_9, SDL_SCANCODE_9, 57},
        {SDLK_a, SDL_SCANCODE_A, 65},
        {SDLK_m, SDL_SCANCODE_M, 77},
        {SDLK_p, SDL_SCANCODE_P, 80},
        {SDLK_z, SDL_SCANCODE_Z, 90},
        // AZERTY: the key where US has Q types "a", and reports A
        {SDLK_a, SDL_SCANCODE_Q, 65},
        // A Cyrillic layout: no Latin letter, so the US position decides
        {0x0439, SDL_SCANCODE_Q, 81},
        {0x0446, SDL_SCANCODE_W, 87},
        {0x00e9, SDL_SCANCODE_2, 50},
        {SDLK_F1, SDL_SCANCODE_F1, 112},
        {SDLK_F12, SDL_SCANCODE_F12, 123},
        {SDLK_KP_7, SDL_SCANCODE_KP_7, 103},
        {SDLK_MINUS, SDL_SCANCODE_MINUS, 189},
        {SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, 219},
        {SDLK_F13, SDL_SCANCODE_F13, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VirtualKeyFromSdl(c.sym, c.scancode), c.vk) << "sym " << c.sym << " scancode " << c.scancode;
}

TEST(KeyMappingTest, ClickCounts)
{
    struct Case {
        Uint8 button;
        Uint8 clicks;
        int count;
    };
    // The sign tells the buttons apart: left counts up and right counts down. A third left click
    // stays at 2, which leaves 3 free to mean the middle button however often it is clicked. Other
    // buttons give 0.
    const Case cases[] = {
        {SDL_BUTTON_LEFT, 1, 1},   {SDL_BUTTON_LEFT, 2, 2},   {SDL_BUTTON_LEFT, 3, 2},   {SDL_BUTTON_RIGHT, 1, -1},
        {SDL_BUTTON_RIGHT, 2, -2}, {SDL_BUTTON_MIDDLE, 1, 3}, {SDL_BUTTON_MIDDLE, 2, 3}, {SDL_BUTTON_X1, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClickCountFromSdl(c.button, c.clicks), c.count) << int(c.button) << "/" << int(c.clicks);
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod = KMOD_NONE)
{
    // Zeroing the whole event first gives the fields that are not set here a defined value.
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = mod;
    return e;
}

TEST(KeyMappingTest, CtrlShortcutsAlsoGiveTheirCharacters)
{
    struct Case {
        SDL_Keycode sym;
        SDL_Scancode scancode;
        char32_t ch;
    };
    // The character is the letter's place in the alphabet, as in ASCII control codes: C is the
    // third letter and gives 3, Z gives 26.
    const Case cases[] = {
        {SDLK_c, SDL_SCANCODE_C, 3},
        {SDLK_x, SDL_SCANCODE_X, 24},
        {SDLK_v, SDL_SCANCODE_V, 22},
        {SDLK_z, SDL_SCANCODE_Z, 26},
    };
    for (const Case& c : cases) {
        std::vector<InputEvent> out;
        TranslateSdlEvent(KeyEvent(SDL_KEYDOWN, c.sym, c.scancode, KMOD_LCTRL), out);
        // The key press comes first and its character second, so a handler of either kind sees the
        // shortcut.
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(out[0].kind, InputEvent::Kind::KeyDown);
        EXPECT_EQ(out[1].kind, InputEvent::Kind::Char);
        EXPECT_EQ(out[1].ch, c.ch);
    }
    // Three events go into one vector, and each must add just its key event. A stray character
    // would make the size more than 3 and shift the entries checked below.
    std::vector<InputEvent> plain;
    TranslateSdlEvent(KeyEvent(SDL_KEYDOWN, SDLK_c, SDL_SCANCODE_C), plain);
    TranslateSdlEvent(KeyEvent(SDL_KEYUP, SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL), plain);
    TranslateSdlEvent(KeyEvent(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL), plain);
    ASSERT_EQ(plain.size(), 3u) << "no character without Ctrl, on release, or for other letters";
    EXPECT_EQ(plain[1].kind, InputEvent::Kind::KeyUp);
    EXPECT_EQ(plain[1].key, 67);
}

TEST(KeyMappingTest, TypedTextComesOneCodePointPerEvent)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The text takes 1 + 2 + 3 bytes of UTF-8 plus the terminator, well within SDL's fixed array.
    // Splitting by bytes would give six events instead of three.
    std::strcpy(e.text.text, "aЖ€");
    std::vector<InputEvent> out;
    TranslateSdlEvent(e, out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].ch, U'a');
    EXPECT_EQ(out[1].ch, U'Ж');
    EXPECT_EQ(out[2].ch, U'€');
}

TEST(KeyMappingTest, MouseWindowAndQuitEvents)
{
    std::vector<InputEvent> out;
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.clicks = 2;
    e.button.x = 11;
    e.button.y = 22;
    TranslateSdlEvent(e, out);
    e.type = SDL_MOUSEBUTTONUP;
    TranslateSdlEvent(e, out);
    // The type is still a button release, so this shows that the button alone makes the event
    // vanish.
    e.button.button = SDL_BUTTON_X2; // ignored
    TranslateSdlEvent(e, out);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    // With a flipped wheel SDL reports the opposite sign, so y = 1 has to arrive as -1.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    TranslateSdlEvent(wheel, out);
    SDL_Event window{};
    window.type = SDL_WINDOWEVENT;
    for (const Uint8 we :
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_LEAVE, SDL_WINDOWEVENT_MOVED}) {
        window.window.event = we;
        TranslateSdlEvent(window, out);
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    TranslateSdlEvent(quit, out);

    using Kind = InputEvent::Kind;
    // Ten events go in and seven come out: the release of the extra button and the window move add
    // nothing, and one button release, the wheel, three window events and the quit follow the
    // press.
    ASSERT_EQ(out.size(), 7u);
    EXPECT_EQ(out[0].kind, Kind::MouseDown);
    EXPECT_EQ(out[0].clickCount, -2);
    EXPECT_EQ(out[0].x, 11);
    EXPECT_EQ(out[0].y, 22);
    EXPECT_EQ(out[1].kind, Kind::MouseUp);
    EXPECT_EQ(out[2].kind, Kind::MouseWheel);
    EXPECT_EQ(out[2].wheelDelta, -1);
    EXPECT_EQ(out[3].kind, Kind::FocusLost);
    EXPECT_EQ(out[4].kind, Kind::FocusGained);
    EXPECT_EQ(out[5].kind, Kind::MouseLeave);
    EXPECT_EQ(out[6].kind, Kind::CloseRequest);
}

} // namespace
} // namespace Sexy
