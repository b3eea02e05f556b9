#pragma once
// The game's main window (SDL2). The GL context on it belongs to the
// graphics device; this class only owns the window and answers its geometry.
#include <cstdint>

#include "platform/gfx/gfxTypes.h"

struct SDL_Window;

constexpr uint32_t RHWS_POPUP = 0x80000000u;
constexpr uint32_t RHWS_VISIBLE = 0x10000000u;
constexpr uint32_t RHWS_OVERLAPPEDWINDOW = 0x00CF0000u;

class rhWindow {
 public:
  // Returns none (and logs the SDL error to stderr) when no window can be made.
  static rhWindow* Create(const char* title, int width, int height, bool visible);
  ~rhWindow();
  rhWindow(const rhWindow&) = delete;
  rhWindow& operator=(const rhWindow&) = delete;

  SDL_Window* GetSDLWindow() const { return m_window; }
  // Client area in client coordinates: (0, 0, width, height), in pixels.
  void GetClientRect(gfxRect* out) const;
  // Outer rectangle in screen coordinates.
  void GetWindowRect(gfxRect* out) const;
  // Screen position of the client area's top-left corner.
  void ClientToScreen(int32_t* x, int32_t* y) const;
  void SetClientSize(int width, int height);
  void SetPosition(int x, int y);
  // The window style word: pop-up means borderless full screen.
  uint32_t GetStyle() const { return m_style; }
  void SetStyle(uint32_t style);
  void Show(bool visible);

  // A sizing border, and the smallest client size the user can drag to.
  void SetResizable(bool resizable);
  void SetMinimumSize(int width, int height);
  void Minimize();
  // Shows the window restored and brings it to the front with the focus.
  void RestoreAndRaise();
  bool IsMinimized() const;
  bool HasInputFocus() const;
  // Moves the system pointer to a client point.
  void WarpPointer(int x, int y);

  // Size of the desktop the window is on.
  static void GetDesktopRect(gfxRect* out);
  // Bits per pixel of the desktop as stored (24-bit colour in 32-bit pixels
  // is 32); 0 when it cannot be read.
  static int GetDesktopBitsPerPixel();
  // Starts the window system for the program (what registering the window
  // class stands for): SIGTERM and SIGINT then arrive as close requests, and
  // losing the X server ends the program (rhDisplayLoss).
  // False, with SDL's reason, when there is no display.
  static bool InitVideo(const char** error);
  // A Shift key is held now.
  static bool IsShiftDown();

 private:
  rhWindow() = default;
  SDL_Window* m_window = nullptr;
  uint32_t m_style = RHWS_OVERLAPPEDWINDOW | RHWS_VISIBLE;
};
