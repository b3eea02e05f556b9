/*
 * Holds a texture obtained from the display and draws it at a position shifted by the hot spot.
 * SetPosition stores both the near and the far corner, and Draw uses them as they are, so after
 * SetImage a new position must be set before the rectangle fits the new image's size.
 */
#include "engine/input/geCursor.h"

#include "engine/display/geDisplay.h"
#include "engine/image/geTexture.h"

geCursor::geCursor(bool clipping) : m_clipping(clipping) {}

geCursor::~geCursor() {
  if (m_display && m_image) m_display->ReleaseTexture(m_image);
}

int geCursor::ImageWidth() const { return m_image ? m_image->m_imageWidth : 0; }

int geCursor::ImageHeight() const { return m_image ? m_image->m_imageHeight : 0; }

bool geCursor::SetImage(geDisplay* display, const char* file, const char* folder, const char* archive) {
  if (!display) return false;
  // The old image goes back to the display that loaded it, so this must come before m_display is
  // replaced.
  if (m_display && m_image) m_display->ReleaseTexture(m_image);
  m_display = display;
  m_image = display->LoadTexture(file, folder, archive, 0, false, false);
  // This overwrites an earlier clip rectangle, so SetClipRect has to follow SetImage to last.
  display->GetViewRect(&m_clip);
  return m_image != nullptr;
}

void geCursor::SetHotSpot(int x, int y) {
  m_hotX = x;
  m_hotY = y;
}

void geCursor::SetClipRect(const geRect* rect) {
  if (rect)
    m_clip = *rect;
  else if (m_display)
    m_display->GetViewRect(&m_clip);
}

void geCursor::SetPosition(int x, int y, bool notify) {
  m_x = x;
  m_y = y;
  m_farX = x + ImageWidth();
  m_farY = y + ImageHeight();
  if (m_clipping) {
    if (m_farX > m_clip.right) m_x = m_clip.right - ImageWidth();
    if (m_farY > m_clip.bottom) m_y = m_clip.bottom - ImageHeight();
    // The left and top tests come last and so win when the image is larger than the clip
    // rectangle. With a clip from 0 to 640 and a 32 pixel wide image, x = 630 becomes 608 and x =
    // -5 becomes 1.
    if (m_x < m_clip.left) m_x = m_clip.left + 1;
    if (m_y < m_clip.top) m_y = m_clip.top + 1;
    m_farX = m_x + ImageWidth();
    m_farY = m_y + ImageHeight();
  }
  // The callback receives the position after clipping, not the one asked for.
  if (notify && m_callback) m_callback(m_x, m_y);
}

void geCursor::Move(int dx, int dy) { SetPosition(m_x + dx, m_y + dy, false); }

void geCursor::Draw() {
  if (!m_display || !m_image) return;
  const geRect target{m_x - m_hotX, m_y - m_hotY, m_farX - m_hotX, m_farY - m_hotY};
  m_display->DrawTexture(m_image, &target, nullptr, 0, true);
}
