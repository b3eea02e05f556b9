#pragma once
// The program's hooks for the in-game status display and the prompts asked over
// the table. The program installs the display once the display, the input and
// the language table exist, ticks and paints it from the frame, and hands the
// dialog requests of the pending commands (call shot, play choice, ball
// spotting) to OpenStatusPrompt.
#include <cstdint>

class geDisplay;
class geInput;
class geLang;
class uiDlgMan;
struct DialogRequest;

// Creates and starts g_Status and installs the match's status link. False (and
// logged) when the display cannot be built; the match then runs without it.
bool InstallStatusDisplay(geDisplay* display, geInput* input, geLang* lang);
// Uninstalls the link and deletes g_Status; nothing when none is installed.
void RemoveStatusDisplay();

// The viewport changed (or may have): lays the display out again when it did.
void ResizeStatusDisplay(int32_t x, int32_t y, int32_t width, int32_t height, double displayWidth,
                         double displayHeight);
// Every frame, with the frame's clock in milliseconds; also checks the timed
// close of the computer's call (nowSeconds of the frame timer).
void TickStatusDisplay(uint32_t timeMs, double nowSeconds);
// Something on the display changed since the last full paint.
bool StatusDisplayDirty();
// After the 3-D scene and before the dialogs, inside the frame's 2-D pass
// (between the display's BeginScene and EndScene). shotClockOnly: a
// full-screen box covers the table, only the shot clock is drawn.
void PaintStatusDisplay(bool shotClockOnly);

// Opens the prompt of a dialog request of kind CallShot, PlayChoice or one of
// the four SpotPocket kinds on the manager. False for other kinds or when the
// prompt cannot be built.
bool OpenStatusPrompt(const DialogRequest& request, uiDlgMan* manager, geDisplay* display, geInput* input,
                      geLang* lang);
// The Alt key while a full-screen prompt (dialog 1005) is the top dialog:
// switches its free 3-D view on or off. False when no such prompt is open.
bool ToggleFullScreenPromptView(uiDlgMan* manager, bool on);
