#pragma once
// Between the window procedure and the game: the queue of key codes the
// window procedure fills and the frame tick empties, the held-key tests, the
// mouse capture of mouse-look, and the rectangles that place the 3-D view in
// the window with the field-of-view set-up derived from them.
#include <cstdint>

#include "app/game/FrontEndLink.h"

constexpr int kKeyQueueSize = 64;
// A queued character: the window's characters below 0x100 keep the key-code
// form 0x100 | character (the dialogs and the chat read it so); a character
// from 0x100 on would collide with the modifier bits, so it is queued whole
// with this mark above every code point.
constexpr uint32_t kKeyCharacter = 0x01000000u;
constexpr uint32_t kKeyCharacterMask = 0x001FFFFFu;
// The code a character of the window's text input is queued as; 0 for no character.
uint32_t KeyCodeOfCharacter(uint32_t codePoint);
// A key code that is a character queued whole (no command is bound to it).
inline bool IsWideCharacterCode(uint32_t code) { return (code & kKeyCharacter) != 0; }

int InputStart();
void InputEnd();
int SetMouseCapture(bool on);
bool IsMouseCaptured();
// Stores a code; a full queue (63 unread) drops it (false).
bool PutKeyCode(uint32_t code);
// The oldest unread code, 0 when none.
uint32_t GetKeyCode();
void ResetKeyQueue();
int KeyQueueCount();
bool IsCommandKeyDown(int command);
bool IsKeyDown(uint16_t vk);
int MouseCapture(bool hide);

// What the viewport set-up tells the camera; the camera installs it.
class ViewportLink {
 public:
  virtual ~ViewportLink() = default;
  virtual void SetViewport(const ViewRect& rect) { (void)rect; }
  virtual void GetCentreFractions(double* x, double* y) {
    *x = 0.5;
    *y = 0.5;
  }
  virtual double GetFOVDegrees() { return 60.0; }
  // The camera's stored tangent of half its field of view.
  virtual double GetTanHalfFov() { return 0.5773502691896258; }
  virtual void MarkChanged() {}
  // Sets the field of view again (recomputes the tangent and the eye distance).
  virtual void RefreshFOV() {}
  virtual void SetCentrePixel(int x, int y) {
    (void)x;
    (void)y;
  }
};
void SetViewportLink(ViewportLink* link);

const ViewRect& GetViewportRect();
double GetWindowEyeDistance();
void UpdateViewport(bool resize);
int SetupViewFOV();
