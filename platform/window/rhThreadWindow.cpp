/*
 * Wraps a borderless, always-on-top SDL window that is painted from a pixel buffer in memory.
 * Create needs SDL's video already running, which VideoReady ensures. A repaint goes from
 * BeginPaint, which hands out a cleared buffer, through the caller's drawing to EndPaint, which
 * copies it to the window surface. ReadShown copies that surface back out.
 */
#include "platform/window/rhThreadWindow.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <string>

namespace {
// Each thread has its own text, so LastError must be called on the thread where the failure
// happened. Success does not clear it.
thread_local std::string t_Error;
}

bool rhThreadWindow::VideoReady() {
  if (SDL_WasInit(SDL_INIT_VIDEO) || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  t_Error = SDL_GetError();
  return false;
}

rhThreadWindow* rhThreadWindow::Create(int x, int y, int width, int height) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    t_Error = "the window system's video is not started";
    return nullptr;
  }
  SDL_Window* w = SDL_CreateWindow("", x, y, width, height,
                                   SDL_WINDOW_SHOWN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP);
  if (!w) {
    t_Error = SDL_GetError();
    return nullptr;
  }
  auto* window = new rhThreadWindow;
  window->m_Window = w;
  window->m_Id = SDL_GetWindowID(w);
  return window;
}

const char* rhThreadWindow::LastError() { return t_Error.c_str(); }

// Frees SDL's thread-local data for the calling thread; SDL does this by itself only for threads
// it created.
void rhThreadWindow::ThreadEnd() { SDL_TLSCleanup(); }

rhThreadWindow::~rhThreadWindow() {
  if (m_Window) SDL_DestroyWindow(m_Window);
}

void rhThreadWindow::SetPosition(int x, int y) { SDL_SetWindowPosition(m_Window, x, y); }

void rhThreadWindow::SetSize(int width, int height) { SDL_SetWindowSize(m_Window, width, height); }

void rhThreadWindow::GetPosition(int* x, int* y) const { SDL_GetWindowPosition(m_Window, x, y); }

void rhThreadWindow::GetSize(int* width, int* height) const { SDL_GetWindowSize(m_Window, width, height); }

std::vector<uint32_t>& rhThreadWindow::BeginPaint(int* width, int* height) {
  // The size is kept in members so that EndPaint describes the buffer as it was allocated, even if
  // the window is resized in between.
  SDL_GetWindowSize(m_Window, &m_PaintWidth, &m_PaintHeight);
  m_Paint.assign(size_t(m_PaintWidth > 0 ? m_PaintWidth : 0) * size_t(m_PaintHeight > 0 ? m_PaintHeight : 0),
                 0u);
  *width = m_PaintWidth;
  *height = m_PaintHeight;
  return m_Paint;
}

void rhThreadWindow::EndPaint() {
  SDL_Surface* target = SDL_GetWindowSurface(m_Window);
  if (!target || m_Paint.empty()) return;
  // The surface borrows m_Paint's memory rather than copying it, so the buffer must not be resized
  // before the surface is freed. A row is four bytes a pixel: 100 pixels give a pitch of 400.
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(m_Paint.data(), m_PaintWidth, m_PaintHeight, 32,
                                                            m_PaintWidth * 4, SDL_PIXELFORMAT_XRGB8888);
  if (picture) {
    SDL_BlitSurface(picture, nullptr, target, nullptr);
    SDL_FreeSurface(picture);
  }
  SDL_UpdateWindowSurface(m_Window);
}

bool rhThreadWindow::ReadShown(std::vector<uint32_t>* pixels, int* width, int* height) const {
  SDL_Surface* shown = SDL_GetWindowSurface(m_Window);
  if (!shown) return false;
  SDL_Surface* copy = SDL_ConvertSurfaceFormat(shown, SDL_PIXELFORMAT_XRGB8888, 0);
  if (!copy) return false;
  *width = copy->w;
  *height = copy->h;
  pixels->assign(size_t(copy->w) * size_t(copy->h), 0u);
  // Rows are copied one at a time because the surface's pitch may be larger than width * 4, while
  // the output is tightly packed.
  for (int y = 0; y < copy->h; ++y)
    std::memcpy(pixels->data() + size_t(y) * size_t(copy->w),
                static_cast<const uint8_t*>(copy->pixels) + size_t(y) * size_t(copy->pitch),
                size_t(copy->w) * 4);
  SDL_FreeSurface(copy);
  return true;
}
