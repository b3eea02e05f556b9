/*
 * Feeds hand-built SDL events to rhEventPump::Translate and checks which Windows-style messages
 * PeekMessage hands back, and in what order. No window or video subsystem is opened; small helpers
 * build the events and empty the queue into a vector. The second argument of Translate, like that
 * of Idle, is a time in milliseconds, and it matters only to the resize test. Every pump test
 * makes its own pump, because modifiers, pointer position and an open resize run carry over from
 * one event to the next. The key table is checked by calling rhVirtualKey directly, without a
 * pump.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/rhEventPump.h"
#include "platform/window/rhKeyTable.h"

namespace {

// Removes what it returns, so a test drains once, after its last event, and then checks by index.
// The dropped-path test peeks for itself instead, since a message's text is a pointer with a
// limited life.
std::vector<rhMsg> Drain(rhEventPump& pump) {
  std::vector<rhMsg> out;
  rhMsg m;
  // Without SDL video PeekMessage reads the queue only.
  while (pump.PeekMessage(&m, true)) out.push_back(m);
  return out;
}

// The keysym holds both the layout's symbol and the physical place of the key, and they may
// disagree. The modifier state travels in the event too: a test that wants Alt held must pass it
// with every key, as no real keyboard state stands behind these events.
SDL_Event Key(bool down, SDL_Keycode sym, SDL_Scancode sc, uint16_t mod = 0, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = sc;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// For a size change, a and b are the new width and height; the other window events here leave them
// zero.
SDL_Event Window(uint8_t event, int a = 0, int b = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  e.window.data1 = a;
  e.window.data2 = b;
  return e;
}

TEST(KeyTable, LettersFollowTheLayoutAndOtherKeysTheirPlace) {
  struct Case {
    SDL_Keycode sym;
    SDL_Scancode sc;
    uint16_t vk;
    bool extended;
  } cases[] = {
      {SDLK_a, SDL_SCANCODE_Q, 'A', false},  // the 'a' key of a French layout
      {SDLK_AMPERSAND, SDL_SCANCODE_1, '1', false},
      {SDLK_UP, SDL_SCANCODE_UP, VK_UP, true},
      {SDLK_F12, SDL_SCANCODE_F12, VK_F12, false},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, VK_RETURN, true},
      {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, VK_SHIFT, false},
      {SDLK_RCTRL, SDL_SCANCODE_RCTRL, VK_CONTROL, true},
      {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, VK_OEM_1, false},
      {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0, false},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected answer, so a lookup that forgets to write the flag
    // fails, even for the unknown key.
    bool ext = !c.extended;
    EXPECT_EQ(rhVirtualKey(c.sym, c.sc, &ext), c.vk) << c.sc;
    EXPECT_EQ(ext, c.extended) << c.sc;
  }
}

TEST(EventPump, KeysCarryTheRepeatBitAndAltMakesSystemKeys) {
  rhEventPump pump;
  pump.Translate(Key(true, SDLK_LEFT, SDL_SCANCODE_LEFT), 0);
  pump.Translate(Key(true, SDLK_LEFT, SDL_SCANCODE_LEFT, 0, true), 0);
  pump.Translate(Key(false, SDLK_LEFT, SDL_SCANCODE_LEFT), 0);
  pump.Translate(Key(true, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT), 0);
  pump.Translate(Key(true, SDLK_x, SDL_SCANCODE_X, KMOD_LALT), 0);
  // No release of Alt was sent, yet this key carries no modifier and must come out as a plain
  // WM_KEYDOWN: Alt is judged by the event's own modifiers, not by the earlier press.
  pump.Translate(Key(true, SDLK_RETURN, SDL_SCANCODE_RETURN), 0);
  const std::vector<rhMsg> m = Drain(pump);
  ASSERT_EQ(m.size(), 7u);
  EXPECT_EQ(m[0].message, WM_KEYDOWN);
  EXPECT_EQ(m[0].wParam, VK_LEFT);
  EXPECT_FALSE(m[0].lParam & RH_KF_REPEAT);
  EXPECT_TRUE(m[0].lParam & RH_KF_EXTENDED);
  EXPECT_TRUE(m[1].lParam & RH_KF_REPEAT);
  EXPECT_EQ(m[2].message, WM_KEYUP);
  EXPECT_TRUE(m[2].lParam & RH_KF_UP);
  EXPECT_EQ(m[3].message, WM_SYSKEYDOWN);
  EXPECT_EQ(m[3].wParam, VK_MENU);
  EXPECT_EQ(m[4].message, WM_SYSKEYDOWN);
  EXPECT_EQ(m[4].wParam, 'X');
  // Return also types its control character.
  EXPECT_EQ(m[5].message, WM_KEYDOWN);
  EXPECT_EQ(m[6].message, WM_CHAR);
  EXPECT_EQ(m[6].wParam, 13u);
}

// One SDL event becomes two messages, both plain key-downs although Alt is among them, matching
// the way Windows reports AltGr as Control plus Alt.
TEST(EventPump, AltGrArrivesAsControlThenAlt) {
  rhEventPump pump;
  pump.Translate(Key(true, SDLK_MODE, SDL_SCANCODE_RALT), 0);
  const std::vector<rhMsg> m = Drain(pump);
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].message, WM_KEYDOWN);
  EXPECT_EQ(m[0].wParam, VK_CONTROL);
  EXPECT_EQ(m[1].message, WM_KEYDOWN);
  EXPECT_EQ(m[1].wParam, VK_MENU);
}

TEST(EventPump, TextBecomesOneCharacterMessageEach) {
  rhEventPump pump;
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // Six UTF-8 bytes must give three messages holding code points, not bytes: C3 A9 joins to 0xE9
  // and E2 82 AC to 0x20AC.
  SDL_strlcpy(e.text.text, "a\xC3\xA9\xE2\x82\xAC", sizeof e.text.text);  // a, e acute, euro sign
  pump.Translate(e, 0);
  const std::vector<rhMsg> m = Drain(pump);
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].wParam, (uint64_t)'a');
  EXPECT_EQ(m[1].wParam, 0xE9u);
  EXPECT_EQ(m[2].wParam, 0x20ACu);
  for (const rhMsg& x : m) EXPECT_EQ(x.message, WM_CHAR);
}

// X reports text for Ctrl+S; the command's dialog must not receive its "s".
TEST(EventPump, TextTypedWithCtrlIsACommandNotText) {
  rhEventPump pump;
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "s", sizeof text.text.text);
  pump.Translate(Key(true, SDLK_s, SDL_SCANCODE_S, KMOD_LCTRL), 0);
  // A text event has no modifier field, so the pump must judge it by the key event before it. Of
  // the three texts sent, this one is dropped and the two later ones pass.
  pump.Translate(text, 0);
  pump.Translate(Key(true, SDLK_s, SDL_SCANCODE_S, KMOD_LCTRL | KMOD_LALT), 0);
  pump.Translate(text, 0);  // Ctrl with Alt: a third-level character
  pump.Translate(Key(false, SDLK_LCTRL, SDL_SCANCODE_LCTRL), 0);
  pump.Translate(text, 0);
  std::vector<uint64_t> chars;
  for (const rhMsg& m : Drain(pump))
    if (m.message == WM_CHAR) chars.push_back(m.wParam);
  EXPECT_EQ(chars, (std::vector<uint64_t>{'s', 's'}));
}

TEST(EventPump, MouseButtonsWheelAndMoves) {
  rhEventPump pump;
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 300;
  e.motion.y = 200;
  pump.Translate(e, 0);
  e = SDL_Event{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.clicks = 2;
  e.button.x = 301;
  e.button.y = 202;
  pump.Translate(e, 0);
  // The event is reused, so the second press keeps the position 301, 202 while the button and
  // click count change.
  e.button.button = SDL_BUTTON_X2;
  e.button.clicks = 1;
  pump.Translate(e, 0);
  e = SDL_Event{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = -2;
  pump.Translate(e, 0);
  const std::vector<rhMsg> m = Drain(pump);
  ASSERT_EQ(m.size(), 4u);
  EXPECT_EQ(m[0].message, WM_MOUSEMOVE);
  EXPECT_EQ(RH_GET_X_LPARAM(m[0].lParam), 300);
  EXPECT_EQ(RH_GET_Y_LPARAM(m[0].lParam), 200);
  EXPECT_EQ(m[1].message, WM_LBUTTONDBLCLK);
  EXPECT_TRUE(m[1].wParam & MK_LBUTTON);
  EXPECT_EQ(m[2].message, WM_XBUTTONDOWN);
  EXPECT_EQ(RH_HIWORD(m[2].wParam), XBUTTON2);
  EXPECT_EQ(m[3].message, WM_MOUSEWHEEL);
  // Two notches towards the user at 120 units each give -240.
  EXPECT_EQ(RH_GET_WHEEL_DELTA(m[3].wParam), -240);
  // The wheel event was zeroed and brings no position; 301 is the pointer remembered from the last
  // button press, not the 300 of the earlier move.
  EXPECT_EQ(RH_GET_X_LPARAM(m[3].lParam), 301);
}

TEST(EventPump, ARunOfResizesIsOneSizeMove) {
  rhEventPump pump;
  pump.Translate(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 1100, 800), 1000);
  pump.Translate(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 1200, 800), 1100);
  // One millisecond short of the quiet time, counted from the latest resize at 1100 and not from
  // the first at 1000, so the run stays open and the resize at 1300 joins it without a second
  // WM_ENTERSIZEMOVE.
  pump.Idle(1100 + rhEventPump::kResizeQuietMs - 1);
  pump.Translate(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 1300, 820), 1300);
  pump.Idle(1300 + rhEventPump::kResizeQuietMs);
  // The run is already closed, so a later idle call must not add another WM_EXITSIZEMOVE.
  pump.Idle(5000);
  std::vector<uint32_t> kinds;
  for (const rhMsg& m : Drain(pump)) kinds.push_back(m.message);
  EXPECT_EQ(kinds, (std::vector<uint32_t>{WM_ENTERSIZEMOVE, WM_SIZE, WM_SIZE, WM_SIZE, WM_EXITSIZEMOVE}));
}

TEST(EventPump, WindowEventsCloseAndDroppedFiles) {
  rhEventPump pump;
  // No window lives at this address; it is only compared with the message's window, so nothing on
  // this path may dereference it.
  rhWindow* main = reinterpret_cast<rhWindow*>(0x1000);
  pump.SetMainWindow(main);
  pump.Translate(Window(SDL_WINDOWEVENT_FOCUS_GAINED), 0);
  pump.Translate(Window(SDL_WINDOWEVENT_FOCUS_LOST), 0);
  pump.Translate(Window(SDL_WINDOWEVENT_MINIMIZED), 0);
  pump.Translate(Window(SDL_WINDOWEVENT_CLOSE), 0);
  SDL_Event quit{};
  quit.type = SDL_QUIT;  // what SIGTERM becomes
  pump.Translate(quit, 0);
  SDL_Event drop{};
  drop.type = SDL_DROPFILE;
  // SDL gives the receiver of a drop event ownership of the path, to be released with SDL_free,
  // hence a copy from SDL's allocator and not a literal.
  drop.drop.file = SDL_strdup("/home/p/shot one.rhp");
  pump.Translate(drop, 0);
  pump.PostQuitMessage(3);
  const std::vector<rhMsg> m = Drain(pump);
  // Gaining and losing focus give two messages each, in mirrored order: the application is
  // activated first and deactivated last. The other four events and the posted quit give one each,
  // 4 + 5 = 9.
  ASSERT_EQ(m.size(), 9u);
  EXPECT_EQ(m[0].message, WM_ACTIVATEAPP);
  EXPECT_EQ(m[0].wParam, 1u);
  EXPECT_EQ(m[1].message, WM_ACTIVATE);
  EXPECT_EQ(m[1].wParam, WA_ACTIVE);
  EXPECT_EQ(m[2].message, WM_ACTIVATE);
  EXPECT_EQ(m[2].wParam, WA_INACTIVE);
  EXPECT_EQ(m[3].message, WM_ACTIVATEAPP);
  EXPECT_EQ(m[3].wParam, 0u);
  EXPECT_EQ(m[4].message, WM_SIZE);
  EXPECT_EQ(m[4].wParam, SIZE_MINIMIZED);
  EXPECT_EQ(m[5].message, WM_CLOSE);
  EXPECT_EQ(m[6].message, WM_CLOSE);
  EXPECT_EQ(m[6].window, main);
  EXPECT_EQ(m[7].message, WM_DROPFILES);
  EXPECT_EQ(m[8].message, WM_QUIT);
  EXPECT_EQ(m[8].window, nullptr);
  EXPECT_EQ(m[8].wParam, 3u);
}

TEST(EventPump, ADroppedPathLivesWhileItsMessageIsHandled) {
  rhEventPump pump;
  SDL_Event drop{};
  drop.type = SDL_DROPFILE;
  drop.drop.file = SDL_strdup("/tmp/a.rhr");
  pump.Translate(drop, 0);
  rhMsg m;
  ASSERT_TRUE(pump.PeekMessage(&m, true));
  ASSERT_NE(m.text, nullptr);
  EXPECT_STREQ(m.text, "/tmp/a.rhr");
}

}  // namespace
