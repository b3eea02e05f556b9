/*
 * Creates and owns one SDL window and answers for its geometry, style and focus. Create starts
 * SDL's video when it is not running, sets the GL attributes, then makes the window that the
 * destructor destroys; the other instance methods act on that same handle. Positions and sizes are
 * read from SDL on each call, so only the style word is kept here, and it changes in Create and
 * SetStyle alone. The static methods need no window, and InitVideo can start the video before one
 * is made.
 */
#include "platform/window/rhWindow.h"

#include <SDL.h>

#include <cstdio>

#include "platform/window/rhDisplayLoss.h"

rhWindow* rhWindow::Create(const char* title, int width, int height, bool visible) {
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "rhWindow: SDL video failed: %s\n", SDL_GetError());
    return nullptr;
  }
  rhDisplayLoss::Install();
  // The device draws its back buffer straight into the window where it can,
  // with the window's own depth and stencil.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // SDL uses the buffer sizes to choose the window's pixel format, so they must be set before
  // SDL_CreateWindow; setting them later does not change this window.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | (visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
  SDL_Window* w = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                   height, flags);
  if (!w) {
    std::fprintf(stderr, "rhWindow: no window: %s\n", SDL_GetError());
    return nullptr;
  }
  rhWindow* win = new rhWindow;
  win->m_window = w;
  // m_style starts with the visible bit set, so a hidden window has to lose it for GetStyle to
  // agree with the flags.
  if (!visible) win->m_style &= ~RHWS_VISIBLE;
  return win;
}

rhWindow::~rhWindow() {
  if (m_window) SDL_DestroyWindow(m_window);
}

void rhWindow::GetClientRect(gfxRect* out) const {
  int w = 0, h = 0;
  SDL_GetWindowSize(m_window, &w, &h);
  *out = gfxRect{0, 0, w, h};
}

void rhWindow::GetWindowRect(gfxRect* out) const {
  int x = 0, y = 0, w = 0, h = 0, top = 0, left = 0, bottom = 0, right = 0;
  SDL_GetWindowPosition(m_window, &x, &y);
  SDL_GetWindowSize(m_window, &w, &h);
  // Without border sizes the outer rectangle falls back to the client area. With the client at
  // (100, 130), 800x600, and borders of 30 on top and 2 elsewhere, the result is (98, 100, 902,
  // 732).
  if (SDL_GetWindowBordersSize(m_window, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
  *out = gfxRect{x - left, y - top, x + w + right, y + h + bottom};
}

// SDL gives the position of the client area, not of the frame, so adding it is the whole
// conversion. Both values are changed in place.
void rhWindow::ClientToScreen(int32_t* x, int32_t* y) const {
  int wx = 0, wy = 0;
  SDL_GetWindowPosition(m_window, &wx, &wy);
  *x += wx;
  *y += wy;
}

void rhWindow::SetClientSize(int width, int height) { SDL_SetWindowSize(m_window, width, height); }

void rhWindow::SetPosition(int x, int y) { SDL_SetWindowPosition(m_window, x, y); }

// Only the pop-up and visible bits act on the window. Size and position stay as they are, so
// covering the screen also takes SetPosition and SetClientSize.
void rhWindow::SetStyle(uint32_t style) {
  m_style = style;
  SDL_SetWindowBordered(m_window, (style & RHWS_POPUP) ? SDL_FALSE : SDL_TRUE);
  Show((style & RHWS_VISIBLE) != 0);
}

void rhWindow::Show(bool visible) {
  if (visible)
    SDL_ShowWindow(m_window);
  else
    SDL_HideWindow(m_window);
}

void rhWindow::GetDesktopRect(gfxRect* out) {
  SDL_DisplayMode mode;
  // The caller gets a usable size even when the mode cannot be read.
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
    *out = gfxRect{0, 0, 1024, 768};
    return;
  }
  *out = gfxRect{0, 0, mode.w, mode.h};
}

void rhWindow::SetResizable(bool resizable) {
  SDL_SetWindowResizable(m_window, resizable ? SDL_TRUE : SDL_FALSE);
}

void rhWindow::SetMinimumSize(int width, int height) { SDL_SetWindowMinimumSize(m_window, width, height); }

void rhWindow::Minimize() { SDL_MinimizeWindow(m_window); }

// Showing comes first because SDL does not raise a hidden window.
void rhWindow::RestoreAndRaise() {
  SDL_ShowWindow(m_window);
  SDL_RestoreWindow(m_window);
  SDL_RaiseWindow(m_window);
}

bool rhWindow::IsMinimized() const { return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED) != 0; }

bool rhWindow::HasInputFocus() const { return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_INPUT_FOCUS) != 0; }

void rhWindow::WarpPointer(int x, int y) { SDL_WarpMouseInWindow(m_window, x, y); }

int rhWindow::GetDesktopBitsPerPixel() {
  SDL_DisplayMode mode;
  if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_GetDesktopDisplayMode(0, &mode) != 0) return 0;
  // The storage, not the colour depth: packed 24-bit formats are 24, the
  // 32-bit ones (with or without alpha) 32.
  return SDL_BYTESPERPIXEL(mode.format) * 8;
}

bool rhWindow::IsShiftDown() { return (SDL_GetModState() & KMOD_SHIFT) != 0; }

bool rhWindow::InitVideo(const char** error) {
  // Closing the last window is the program's decision, not a quit event.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    // This points at SDL's own error text, which a later SDL error can overwrite; copy it to keep
    // it.
    if (error) *error = SDL_GetError();
    return false;
  }
  rhDisplayLoss::Install();
  return true;
}
