/*
 * Buffers key codes between the window procedure and the frame tick, answers whether a command's
 * key is held, and keeps the view rectangles. The codes pass through a ring that the writer and
 * the reader index separately. SetupViewFOV is the full view set-up: it finds the window's place
 * on screen, lays out the view through UpdateViewport, then passes the results to the installed
 * ViewportLink. InputStart has to run before SetMouseCapture has any effect.
 */
#include "app/keys/Input.h"

#include <cmath>

#include "app/FrameD3DApp.h"
#include "app/game/GameChat.h"
#include "app/game/GameFrame.h"
#include "app/keys/CommandTable.h"
#include "app/keys/KeyControl.h"
#include "engine/log/LinkRegistry.h"
#include "engine/log/geMessageLogger.h"
#include "match/control/AdversaryControl.h"
#include "match/game/GameSet.h"
#include "platform/window/rhKeyState.h"
#include "platform/window/rhMessages.h"
#include "platform/window/rhSystemCursor.h"
#include "platform/window/rhWindow.h"

namespace {

bool g_initialised = false;
bool g_captured = false;
bool g_cursorHidden = false;
uint32_t g_queue[kKeyQueueSize];
// Equal indices mean an empty ring, so one slot stays unused to tell a full ring from an empty
// one.
int g_read = 0, g_write = 0;

ViewportLink g_baseViewport;
// Never null: SetViewportLink puts the base link back when given null, so callers need no test.
ViewportLink* g_viewport = &g_baseViewport;
// Entered at load: the run-time check sees the link whether or not it is installed.
[[maybe_unused]] const bool g_entered =
    LinkRegistry::Add({&typeid(ViewportLink), nullptr,
                       []() -> const void* { return g_viewport == &g_baseViewport ? nullptr : g_viewport; }});
ViewRect g_client, g_scene, g_game;
double g_originX = 0, g_originY = 0;
double g_eyeDistance = 0;

bool DisplayCanDraw() { return g_FrmApp && g_FrmApp->IsDeviceReady(); }

void ReadClientRect() {
  g_client = ViewRect{};
  if (!g_FrmApp) return;
  geRect r{};
  g_FrmApp->GetViewRect(&r);
  g_client.width = r.right - r.left;
  g_client.height = r.bottom - r.top;
}

}  // namespace

int InputStart() {
  ResetKeyQueue();
  geLogPrintf(g_MessageLogger, 0, 3, "Keyboard Type = Direct Input Keyboard");
  g_initialised = true;
  // Works only after g_initialised is set, since SetMouseCapture returns 0 before that.
  SetMouseCapture(true);
  return 1;
}

void InputEnd() {
  // Called directly rather than through SetMouseCapture, so a hidden cursor comes back whatever
  // g_captured says.
  MouseCapture(false);
  g_initialised = false;
  g_captured = false;
}

int SetMouseCapture(bool on) {
  if (!g_initialised) return 0;
  if (on == g_captured) return on;
  // A change of capture drops unread keys, except when capture starts during chat input, where the
  // typed characters must survive.
  if (!(on && g_KeyControl && g_KeyControl->chatInput)) ResetKeyQueue();
  MouseCapture(on);
  g_captured = on;
  return 1;
}

bool IsMouseCaptured() { return g_captured; }

uint32_t KeyCodeOfCharacter(uint32_t codePoint) {
  if (codePoint == 0 || codePoint > 0x10FFFF) return 0;
  // 0x41 becomes 0x141, while 0x20AC becomes 0x010020AC.
  return codePoint < 0x100 ? (codePoint | 0x100) : (codePoint | kKeyCharacter);
}

bool PutKeyCode(uint32_t code) {
  const int next = (g_write + 1) % kKeyQueueSize;
  if (next == g_read) {
    geLogPrintf(g_MessageLogger, 0, 6, "PutKeyCode - queue full, key %x dropped", (unsigned)code);
    return false;
  }
  g_queue[g_write] = code;
  g_write = next;
  return true;
}

uint32_t GetKeyCode() {
  if (g_read == g_write) return 0;
  const uint32_t c = g_queue[g_read];
  g_read = (g_read + 1) % kKeyQueueSize;
  return c;
}

void ResetKeyQueue() { g_read = g_write = 0; }

// Adding the size keeps the difference from going negative: read 60 and write 2 give (2 - 60 + 64)
// % 64 = 6.
int KeyQueueCount() { return (g_write - g_read + kKeyQueueSize) % kKeyQueueSize; }

bool IsKeyDown(uint16_t vk) { return rhIsVirtualKeyDown(vk); }

bool IsCommandKeyDown(int command) {
  if (!g_FrmApp || !g_FrmApp->IsActive()) return false;
  const uint16_t code = KM_GetCommandKey(command);
  // The held buttons must equal the code exactly, so a second button held with it fails the test;
  // modifiers are not looked at.
  if (IsMouseCode(code)) return g_GameFrame && g_GameFrame->heldButtons == code;
  const uint8_t* keys = g_FrmApp->KeyDownTable();
  const uint8_t* sys = g_FrmApp->SysKeyDownTable();
  const bool alt = keys[VK_MENU] || sys[VK_MENU];
  const bool ctrl = keys[VK_CONTROL] || sys[VK_CONTROL];
  const bool shift = keys[VK_SHIFT] || sys[VK_SHIFT];
  // Modifiers must match both ways: a command on 0x25A needs Ctrl and Z down, and fails if Shift
  // is down too.
  if (alt != ((code & KC_ALT) != 0) || ctrl != ((code & KC_CTRL) != 0) || shift != ((code & KC_SHIFT) != 0))
    return false;
  const uint16_t vk = code & 0xFF;
  return vk == 0 || IsKeyDown(vk);
}

int MouseCapture(bool hide) {
  if (hide) {
    // The flag pairs one hide with one show, however often either is asked for.
    if (!g_cursorHidden) {
      rhShowSystemCursor(false);
      g_cursorHidden = true;
      geLogPrintf(g_MessageLogger, 0, 6, "MouseCapture hide cursor");
    }
  } else if (g_cursorHidden) {
    rhShowSystemCursor(true);
    g_cursorHidden = false;
    geLogPrintf(g_MessageLogger, 0, 6, "MouseCapture show cursor");
  }
  return 1;
}

void SetViewportLink(ViewportLink* link) { g_viewport = link ? link : &g_baseViewport; }
const ViewRect& GetViewportRect() { return g_game; }
double GetWindowEyeDistance() { return g_eyeDistance; }

void UpdateViewport(bool resize) {
  if (!DisplayCanDraw()) return;
  ReadClientRect();
  g_scene = g_client;
  if (!resize) {
    // Without a resize the link gets the whole client area, and g_game keeps its last layout.
    g_viewport->SetViewport(g_scene);
    return;
  }
  g_game = g_scene;
  // The "Game" chat takes the bottom of the view; the status display covers
  // the whole of it and keeps its bottom panels above the chat.
  ViewRect whole;
  LayoutGameChat(&g_game, &whole);
  FrontEndLink* fe = GetFrontEndLink();
  // Uses the window origin, which SetupViewFOV therefore stores before it calls UpdateViewport.
  const bool changed = fe->StatusAdjustClientRect(&whole, g_originX, g_originY);
  g_viewport->SetViewport(g_game);
  if (changed) fe->StatusDisplayResize();
}

int SetupViewFOV() {
  if (!DisplayCanDraw() || !g_GameSet || g_GameSet->IsIdle()) return 0;
  // Fractions rather than pixels, so the centre can be placed again in the new size: 0.5 of a
  // width of 1280 gives 640.
  double fx = 0.5, fy = 0.5;
  g_viewport->GetCentreFractions(&fx, &fy);
  ReadClientRect();
  int32_t ox = 0, oy = 0;
  if (g_FrmApp->GetMainWindow()) g_FrmApp->GetMainWindow()->ClientToScreen(&ox, &oy);
  g_originX = ox;
  g_originY = oy;
  UpdateViewport(true);
  const int cx = (int)(g_game.width * fx), cy = (int)(g_game.height * fy);
  const double t = g_viewport->GetTanHalfFov();
  // Distance in pixels at which the view's width fills the field of view: width 1000 and tangent
  // 0.5 give 1000.
  g_eyeDistance = t > 0 ? g_game.width * 0.5 / t : 0.0;
  geLogPrintf(g_MessageLogger, 0, 4, "FOV = %lf, WindowEyeDistance = %lf, VRClient.width = %d",
              g_viewport->GetFOVDegrees(), g_eyeDistance, g_game.width);
  g_viewport->MarkChanged();
  g_viewport->RefreshFOV();
  g_viewport->SetCentrePixel(cx, cy);
  if (g_AdversaryControl) g_AdversaryControl->ComputeViewPresets();
  return 1;
}
