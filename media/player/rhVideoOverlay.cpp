#include "media/player/rhVideoOverlay.h"

#include <cstring>

#include "engine/log/geMessageLogger.h"
#include "media/player/rhVideoOutputD3D.h"

rhVideoOverlay::rhVideoOverlay(rhBaseOutput* host, rhARKMan* ark)
    : rhSurface(host, kIndex), rhBaseOutput(false, host ? host->GetKind() : kNull, ark), m_Host(host) {
  m_Width = 640;
  m_Height = 336;
  m_format.width = m_Width;
  m_format.height = m_Height;
  SetVisible(false);
}

rhVideoOverlay::~rhVideoOverlay() {
  // The host must not draw a surface that is gone.
  if (m_Host) m_Host->CreateSurface(kIndex, nullptr, 0, 0, RH_SURFACE_TEXTURE_TYPE_VIDEO);
}

int rhVideoOverlay::SetVideoFormat(const rhPictureFormat& format) {
  const bool resized = format.width != m_Width || format.height != m_Height;
  rhBaseOutput::SetVideoFormat(format);
  // The slot's texture and buffer are laid out for one picture size: a
  // smaller picture needs them made again as much as a larger one.
  if (resized) Open();
  RequestClear();
  return 0;
}

int rhVideoOverlay::Open() {
  if (!m_Host) return -1;
  // The host takes its slot lock, then this buffer's: never the other way.
  if (m_Host->CreateSurface(kIndex, this, m_Width, m_Height, RH_SURFACE_TEXTURE_TYPE_VIDEO) != 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "rhVideoOverlay::Open - the host has no slot for the overlay");
    return -1;
  }
  m_Host->SetSurfaceDisposition(kIndex, m_OverlayDisposition, m_OverlayPlacement);
  // Until its first picture the overlay is all key colour: the main picture
  // shows through.
  std::lock_guard<std::recursive_mutex> hold(BufferLock());
  if (uint8_t* b = Buffer()) {
    const int pitch = Pitch(), h = m_Height;
    const int rows = Rows();
    const int lumaRows = h < rows ? h : rows;
    std::memset(b, int(rhVideoOutputD3D::kColorKeyYUV[0] * 255.0f + 0.5f), size_t(pitch) * size_t(lumaRows));
    for (int r = lumaRows; r < rows; ++r) {
      uint8_t* row = b + size_t(r) * size_t(pitch);
      const int half = m_Width / 2 < pitch / 2 ? m_Width / 2 : pitch / 2;
      std::memset(row, int(rhVideoOutputD3D::kColorKeyYUV[2] * 255.0f + 0.5f), size_t(half));  // V
      std::memset(row + half, int(rhVideoOutputD3D::kColorKeyYUV[1] * 255.0f + 0.5f),
                  size_t(pitch - half));  // U
    }
    MarkUpdated();
  }
  m_Active = true;
  return 0;
}

int rhVideoOverlay::GetBuffer(uint8_t** buffer, int* pitch) {
  if (buffer) *buffer = nullptr;
  if (pitch) *pitch = 0;
  if (!m_Host || !buffer) return -1;
  BufferLock().lock();
  uint8_t* b = m_Host->GetSurfaceBuffer(kIndex, pitch);
  if (!b) {
    BufferLock().unlock();
    return -1;
  }
  m_Holding = true;
  *buffer = b;
  return 0;
}

int rhVideoOverlay::ReleaseBuffer() {
  if (!m_Holding) return -1;
  m_Host->CommitSurface(kIndex);
  m_NewPicture = true;
  m_Holding = false;
  BufferLock().unlock();
  return 0;
}

void rhVideoOverlay::Show(bool show) {
  SetVisible(show);
  if (show) {
    MarkUpdated();
    if (m_Host) m_Host->RequestDraw(true);
  }
}
