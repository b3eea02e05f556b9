#include "render/scene/ClothRelief.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/display/geDisplayD3D.h"
#include "engine/files/geARKMan.h"
#include "engine/files/geFile.h"
#include "engine/image/gePixelType.h"
#include "engine/image/geTexture.h"
#include "engine/log/geMessageLogger.h"

namespace clothrelief {

namespace {

int Pow2AtLeast(int n) {
  int p = 1;
  while (p < n) p <<= 1;
  return p;
}

// The four channels of the picture at (x, y) in texels, filtered between the
// four nearest texels, wrapping at the edges (as the effect samples it).
void Bilinear(const uint8_t* px, int w, int h, float x, float y, float out[4]) {
  const float fx = std::floor(x), fy = std::floor(y);
  const float tx = x - fx, ty = y - fy;
  const int i0 = (((int)fx % w) + w) % w, j0 = (((int)fy % h) + h) % h;
  const int i1 = (i0 + 1) % w, j1 = (j0 + 1) % h;
  const uint8_t *a = px + ((size_t)j0 * w + i0) * 4, *b = px + ((size_t)j0 * w + i1) * 4,
                *c = px + ((size_t)j1 * w + i0) * 4, *d = px + ((size_t)j1 * w + i1) * 4;
  for (int k = 0; k < 4; ++k) {
    const float top = a[k] + (b[k] - a[k]) * tx, bottom = c[k] + (d[k] - c[k]) * tx;
    out[k] = top + (bottom - top) * ty;
  }
}

// The texture's pixels as 32-bit BGRA: read again from its file where the
// display dropped them (or keeps them at another type), else its own.
bool Pixels(geDisplayD3D* display, geTexture* t, std::vector<uint8_t>* out, int* w, int* h) {
  if (t->m_reloadable && t->m_fileName && display->m_arkMan) {
    geFile* f = display->m_arkMan->Open(t->m_fileName, t->m_folder, t->m_archive, 0x80000000u, 3);
    if (f) {
      geTexture again;
      const int result = again.Load(f, 0, GE_PIXEL_BGRA32);
      f->Close();
      delete f;
      const size_t bytes = (size_t)again.m_width * again.m_height * 4;
      if (result == 0 && again.m_pixels && again.m_pixelType == GE_PIXEL_BGRA32 &&
          again.m_pixelBytes >= bytes) {
        out->assign(again.m_pixels, again.m_pixels + bytes);
        *w = again.m_width;
        *h = again.m_height;
        return bytes > 0;
      }
    }
  }
  const size_t bytes = (size_t)t->m_width * t->m_height * 4;
  if (!t->m_pixels || t->m_pixelType != GE_PIXEL_BGRA32 || t->m_pixelBytes < bytes || bytes == 0)
    return false;
  out->assign(t->m_pixels, t->m_pixels + bytes);
  *w = t->m_width;
  *h = t->m_height;
  return true;
}

}  // namespace

bool Fold(const uint8_t* relief, int reliefW, int reliefH, const uint8_t* detail, int detailW, int detailH,
          int maxSize, std::vector<uint8_t>* out, int* w, int* h) {
  if (!relief || !detail || reliefW <= 0 || reliefH <= 0 || detailW <= 0 || detailH <= 0) return false;
  // Fine enough for every texel of both pictures.
  const int W = Pow2AtLeast(std::max(reliefW, detailW * kDetailRepeats));
  const int H = Pow2AtLeast(std::max(reliefH, detailH * kDetailRepeats));
  if (W > maxSize || H > maxSize) return false;
  out->assign((size_t)W * H * 4, 0);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // The texel's centre in the relief's coordinates (0 to 1 across it).
      const float u = (x + 0.5f) / W, v = (y + 0.5f) / H;
      const float rx = u * reliefW - 0.5f, ry = v * reliefH - 0.5f;
      const float dx = u * kDetailRepeats * detailW - 0.5f, dy = v * kDetailRepeats * detailH - 0.5f;
      float r[4], d[4];
      Bilinear(relief, reliefW, reliefH, rx, ry, r);
      Bilinear(detail, detailW, detailH, dx, dy, d);
      uint8_t* o = out->data() + ((size_t)y * W + x) * 4;
      for (int c = 0; c < 3; ++c) o[c] = (uint8_t)std::lround(r[c]);
      // The detail's red (byte 2 of BGRA) scales the grey.
      o[3] = (uint8_t)std::clamp(std::lround(r[3] * (0.75f + 0.5f * d[2] / 255.0f)), 0L, 255L);
    }
  *w = W;
  *h = H;
  return true;
}

geTexture* Make(geDisplayD3D* display, geTexture* relief, geTexture* detail) {
  if (!display || !relief || !detail) return nullptr;
  std::vector<uint8_t> r, d, folded;
  int rw = 0, rh = 0, dw = 0, dh = 0, w = 0, h = 0;
  if (!Pixels(display, relief, &r, &rw, &rh) || !Pixels(display, detail, &d, &dw, &dh) ||
      !Fold(r.data(), rw, rh, d.data(), dw, dh, 1024, &folded, &w, &h)) {
    geLogPrintf(g_MessageLogger, 0, 3, "ClothRelief - %s and %s kept apart",
                relief->m_fileName ? relief->m_fileName : "", detail->m_fileName ? detail->m_fileName : "");
    return nullptr;
  }
  // Seen at grazing angles and from afar, as the relief it stands for.
  const bool mipmaps = display->m_mipmaps;
  display->m_mipmaps = true;
  char name[96];
  std::snprintf(name, sizeof name, "%s+%s", relief->m_fileName ? relief->m_fileName : "",
                detail->m_fileName ? detail->m_fileName : "");
  geTexture* t = display->CreateTexture(GE_PIXEL_BGRA32, GE_PIXEL_BGRA32, folded.data(), nullptr, w, h, w * 4,
                                        0, name, false);
  display->m_mipmaps = mipmaps;
  if (t) geLogPrintf(g_MessageLogger, 0, 4, "ClothRelief - %s folded at %d x %d", name, w, h);
  return t;
}

}  // namespace clothrelief
