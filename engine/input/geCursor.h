#pragma once

#include <cstdint>

#include "engine/display/geDisplayTypes.h"

class geDisplay;
class geTexture;

// The mouse cursor the engine draws: a textured image whose hot spot lies on
// the position, optionally kept inside a clip rectangle.
class geCursor {
 public:
  typedef void (*PositionCallback)(int x, int y);

  explicit geCursor(bool clipping);
  virtual ~geCursor();

  geCursor(const geCursor&) = delete;
  geCursor& operator=(const geCursor&) = delete;

  bool SetImage(geDisplay* display, const char* file, const char* folder, const char* archive);
  void SetHotSpot(int x, int y);
  void SetClipRect(const geRect* rect);
  void SetPosition(int x, int y, bool notify);
  void Move(int dx, int dy);
  gePoint GetPosition() const { return {m_x, m_y}; }
  void Draw();
  void SetCallback(PositionCallback callback) { m_callback = callback; }

  // Size of the image in pixels (0 without one).
  int ImageWidth() const;
  int ImageHeight() const;

  geDisplay* m_display = nullptr;
  geTexture* m_image = nullptr;
  geRect m_clip{0, 0, 0, 0};
  int m_x = 0, m_y = 0;
  int m_farX = 0, m_farY = 0;
  int m_hotX = 0, m_hotY = 0;
  const bool m_clipping;
  PositionCallback m_callback = nullptr;
};
