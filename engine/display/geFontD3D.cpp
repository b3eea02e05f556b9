/*
 * Packs a loaded font's glyphs into one atlas and draws strings from it as textured quads, in
 * batches. Load measures and packs the atlas in memory, then RestoreDeviceObjects makes the vertex
 * buffer and texture from it. The draw calls go through ResolveFont, which tries that restore
 * again when the vertex buffer is missing, and then DrawTextShader. The rectangles in m_rects are
 * fractions of the atlas and give both the texture coordinates and, multiplied by the atlas size,
 * the size of a glyph on screen. The atlas in memory outlives the device objects so that the
 * texture can be rebuilt.
 */
#include "engine/display/geFontD3D.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/display/geDisplayD3D.h"
#include "engine/display/geShaderD3D.h"
#include "engine/log/geMessageLogger.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/gfx/gfxEffect.h"
#include "platform/gfx/gfxTexture.h"
#include "platform/gfx/gfxVertexBuffer.h"

namespace {

// The atlas is held in memory and again as a texture of four bytes a pixel; the device may shrink the
// texture further (RestoreDeviceObjects).
constexpr int kMaxAtlasSide = 4096;

// The field order and offsets (position 0, colour 16, texture coordinates 20) must agree with the
// kText declaration in geShaderD3D.cpp.
struct TextVertex {
  float x, y, z, w;
  uint32_t colour;
  float u, v;
};
static_assert(sizeof(TextVertex) == geFontD3D::kVertexStride, "text vertex is 28 bytes");

// Indexed by the blur size: 0 and 1 both draw sharp, and 2 to 6 pick the blur of that many texels
// a side.
const char* const kTechniques[7] = {"TextNormal", "TextNormal", "TextConv2", "TextConv3",
                                    "TextConv4",  "TextConv5",  "TextConv6"};

}  // namespace

geFontD3D::geFontD3D(geDisplayD3D* display) : m_display(display) {}

// Inside a destructor these calls reach this class's own versions. Both skip null pointers, so a
// font that never loaded is destroyed the same way.
geFontD3D::~geFontD3D() {
  InvalidateDeviceObjects();
  DeleteDeviceObjects();
  delete[] m_atlas;
}

// The pointer leads into m_rects, so it lasts only until the next Load.
const float* geFontD3D::GlyphRect(uint32_t code) const {
  // Testing before the subtraction keeps the unsigned index from wrapping round.
  if (!m_header || code < m_header->firstCode) return nullptr;
  const size_t i = code - m_header->firstCode;
  // With first code 32, code 65 gives i = 33 and floats 132 to 135, so at least 136 must be
  // present.
  if ((i + 1) * 4 > m_rects.size()) return nullptr;
  return &m_rects[i * 4];
}

// A dry run of Load's packing loop, which must wrap at the same points or glyphs would fall
// outside the atlas. With height 16, spacing 1 and 95 glyphs 8 wide, each needs 10 texels, 25 fit
// in a row of 256, and four rows give 3 * 17 + 16 = 67.
int geFontD3D::MeasureAtlasHeight(int rowWidth) const {
  if (!m_header) return 0;
  int x = 0, total = 0;
  const int height = m_header->height;
  for (int c = m_header->firstCode; c <= 31 + m_header->glyphCount; ++c) {
    // The extra 1 leaves an empty column between rectangles, since linear filtering would blend
    // touching neighbours.
    const int need = m_spacing + GlyphWidth(c - 32) + 1;
    if (rowWidth < x + need) {
      x = 0;
      total += height + 1;
    }
    x += need;
  }
  // The total holds the finished rows with their gaps; the last row needs no gap below it.
  return total + height;
}

// Returns -1 when there is no font, the atlas would be too big or memory runs out, otherwise the
// result of RestoreDeviceObjects. That may be 2 when the device is not ready: the atlas is then
// already packed, and a later draw can finish the work.
int geFontD3D::Load(geFile* file, float xScale, float yScale) {
  // The old objects must go first: RestoreDeviceObjects keeps an existing buffer and texture, and
  // the new font would be drawn with the old glyphs.
  InvalidateDeviceObjects();
  DeleteDeviceObjects();
  delete[] m_atlas;
  m_atlas = nullptr;
  m_rects.clear();
  geFont::Load(file, xScale, yScale);
  m_scale = 1.0f;
  if (!m_header) return -1;
  m_glyphHeight = m_header->height;

  // The width doubles until the atlas is at least as wide as it is tall. A measured height of 67
  // at width 256 rounds up to 128 and stops there, giving 256 x 128.
  int w = 256, h = 0;
  for (;;) {
    int need = 1;
    const int measured = MeasureAtlasHeight(w);
    while (need < measured) need *= 2;
    h = need;
    if (w >= h || w >= kMaxAtlasSide) break;
    w *= 2;
  }
  // Only the width is held to the limit in the loop, so a big font can still come out too tall
  // here.
  if (h > kMaxAtlasSide) {
    geLogPrintf(g_MessageLogger, 0, 0, "geFontD3D::Load - font %s needs an atlas of %d x %d", GetName(), w,
                h);
    return -1;
  }
  // The trailing parentheses zero the memory, so the gaps between glyphs have no coverage.
  m_atlas = new (std::nothrow) uint8_t[(size_t)w * h]();
  if (!m_atlas) return -1;
  // The first of each pair may shrink to suit the device; the PixelWidth and PixelHeight values
  // keep the true size of m_atlas.
  m_atlasWidth = m_atlasPixelWidth = w;
  m_atlasHeight = m_atlasPixelHeight = h;

  const int height = m_header->height, first = m_header->firstCode, last = 31 + m_header->glyphCount;
  // The lower bound of 0 covers a first code that lies beyond the last one.
  m_rects.assign((size_t)std::max(last - first + 1, 0) * 4, 0.0f);
  int x = 0, y = 0;
  for (int c = first; c <= last; ++c) {
    const int gw = GlyphWidth(c - 32);
    const int need = m_spacing + gw + 1;
    if (w < x + need) {
      x = 0;
      y += height + 1;
    }
    // Codes below 32 have no glyph entry; a negative spacing may pull x
    // before the row's start: neither may read or write outside.
    const int sx = c >= 32 ? m_header->glyphs[c - 32][0] : 0;
    for (int row = 0; row < height && y + row < h; ++row)
      for (int k = std::max(0, -x); k < gw && x + k < w; ++k)
        m_atlas[(size_t)(y + row) * w + x + k] = m_bitmap[(size_t)row * m_header->bitmapWidth + sx + k];
    float* r = &m_rects[(size_t)(c - first) * 4];
    // The right edge takes in the spacing: x = 10, spacing 1 and width 8 in a 256 wide atlas run
    // from 10/256 to 19/256.
    r[0] = (float)x / (float)w;
    r[1] = (float)y / (float)h;
    r[2] = (float)(x + m_spacing + gw) / (float)w;
    r[3] = (float)(y + height) / (float)h;
    x += need;
  }
  return RestoreDeviceObjects();
}

// Returns 0 on success, 2 when the device is not ready, or the device's own error code.
int geFontD3D::RestoreDeviceObjects() {
  if (!m_display || !m_display->IsDeviceReady() || !m_display->GetDevice()) {
    geLogPrintf(g_MessageLogger, 0, 0, "geFontD3D::RestoreDeviceObjects - Whut Whoa - device not ready");
    geLogPrintf(g_MessageLogger, 0, 0, "geFontD3D::RestoreDeviceObjects - Font %s", GetName());
    // Dropping the buffer makes the next ResolveFont try the restore again.
    if (m_vertexBuffer) {
      m_vertexBuffer->Release();
      m_vertexBuffer = nullptr;
    }
    return 2;
  }
  if (m_vertexBuffer) return 0;
  gfxDevice* device = m_display->GetDevice();
  GFXRESULT r =
      device->CreateVertexBuffer(kVertexCount * kVertexStride, GFXUSAGE_DYNAMIC | GFXUSAGE_WRITEONLY, 0,
                                 GFXPOOL_DEFAULT, &m_vertexBuffer);
  if (GFX_FAILED(r)) {
    m_vertexBuffer = nullptr;
    return (int)r;
  }
  if (!m_atlas) return 0;
  gfxCaps caps;
  device->GetDeviceCaps(&caps);
  // A reported limit of 0 leaves the size alone. An atlas of 4096 x 4096 on a device limited to
  // 2048 becomes 2048 x 2048 with m_scale 0.5.
  if (caps.MaxTextureWidth > 0 && (uint32_t)m_atlasWidth > caps.MaxTextureWidth) {
    m_scale = (float)caps.MaxTextureWidth / (float)m_atlasWidth;
    m_atlasWidth = m_atlasHeight = (int)caps.MaxTextureWidth;
  }
  if (!m_texture) {
    // Alpha carries the coverage over white.
    r = device->CreateTexture((uint32_t)m_atlasWidth, (uint32_t)m_atlasHeight, 1, 0, GFXFMT_A8R8G8B8,
                              GFXPOOL_MANAGED, &m_texture);
    if (GFX_FAILED(r)) {
      m_texture = nullptr;
      return (int)r;
    }
    gfxLockedRect locked;
    if (GFX_SUCCEEDED(m_texture->LockRect(0, &locked, nullptr, 0))) {
      for (int ty = 0; ty < m_atlasHeight; ++ty) {
        uint32_t* row =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + (size_t)ty * locked.Pitch);
        // A shrunk texture samples the atlas inside its own size.
        const int ay = (int)((int64_t)ty * m_atlasPixelHeight / m_atlasHeight);
        for (int tx = 0; tx < m_atlasWidth; ++tx) {
          // Nearest texel: going from 4096 down to 2048, tx = 5 reads column 10; at equal sizes it
          // reads its own column.
          const int ax = (int)((int64_t)tx * m_atlasPixelWidth / m_atlasWidth);
          const uint8_t d = m_atlas[(size_t)ay * m_atlasPixelWidth + ax];
          // Coverage 0x80 becomes 0x80FFFFFF and zero clears all channels. The blur shaders sum
          // red, which is therefore full wherever there is any coverage and 0 elsewhere.
          row[tx] = d ? ((uint32_t)d << 24) | 0x00FFFFFFu : 0u;
        }
      }
      m_texture->UnlockRect(0);
    }
  }
  m_shaderModel3 = m_display->CheckShaderModel(3);
  return 0;
}

// The texture stays, so a later restore only has to make the buffer.
int geFontD3D::InvalidateDeviceObjects() {
  if (m_vertexBuffer) {
    m_vertexBuffer->Release();
    m_vertexBuffer = nullptr;
  }
  return 0;
}

// RestoreDeviceObjects returns early while a vertex buffer exists, so call InvalidateDeviceObjects
// as well, as Load does, if the texture is to be rebuilt.
int geFontD3D::DeleteDeviceObjects() {
  if (m_texture) {
    m_texture->Release();
    m_texture = nullptr;
  }
  return 0;
}

// An existing vertex buffer counts as ready. Otherwise the restore must return exactly 0; its "not
// ready" result of 2 is a failure here.
bool geFontD3D::ResolveFont() {
  if (m_vertexBuffer) return true;
  if (m_atlas) {
    if (RestoreDeviceObjects() == 0 && m_vertexBuffer) return true;
    geLogPrintf(g_MessageLogger, 0, 0, "geFontD3D::ResolveFont - Whut Whoa - RestoreDeviceObjects failed");
    return false;
  }
  geLogPrintf(g_MessageLogger, 0, 0, "geFontD3D::ResolveFont - Whut Whoa - bitmap bits NULL");
  return false;
}

// Bytes are read unsigned, so 0xE9 gives 233. A null pointer or any other size gives 0, which
// DrawTextShader takes as the end of the text.
uint32_t geFontD3D::ReadChar(int size, const void* pointer) {
  if (!pointer) return 0;
  switch (size) {
    case 1:
      return *static_cast<const uint8_t*>(pointer);
    case 2:
      return *static_cast<const uint16_t*>(pointer);
    case 4:
      return *static_cast<const uint32_t*>(pointer);
    default:
      return 0;
  }
}

int geFontD3D::DrawText(int x, int y, uint32_t colour, uint32_t, const char* text, int, const gfxRect* clip,
                        int, int blur) {
  if (!m_display || !m_display->IsDeviceReady()) return (int)GFXE_FAIL;
  if (ResolveFont()) {
    // Only the upper end of blur is capped here; DrawTextShader raises negative values to 0.
    DrawTextShader(x, y, colour, text, 1, clip, std::min(blur, 6));
    return 0;
  }
  geLogPrintf(g_MessageLogger, 0, 0, "geFontD3D::DrawText - could not resolve font %s", GetName());
  return (int)GFXE_FAIL;
}

int geFontD3D::DrawTextWide(int x, int y, uint32_t colour, uint32_t, const uint32_t* text, int,
                            const gfxRect* clip, int, int blur) {
  if (!m_display || !m_display->IsDeviceReady()) return (int)GFXE_FAIL;
  if (ResolveFont()) {
    // Character size 4 makes the reader step by whole 32-bit codes and stop at a zero one.
    DrawTextShader(x, y, colour, text, 4, clip, std::min(blur, 6));
    return 0;
  }
  geLogPrintf(g_MessageLogger, 0, 0, "geFontD3D::DrawText - could not resolve font %s", GetName());
  return (int)GFXE_FAIL;
}

int geFontD3D::DrawTextVertical(int, int, uint32_t, uint32_t, const char*, int, const gfxRect*, int, int) {
  return 0;
}

int geFontD3D::GetTextExtent(const char* text, int* width, int* height) {
  if (!text || !width || !height) return (int)GFXE_FAIL;
  // The line height comes from the space's rectangle, or from the header when code 32 is not
  // packed.
  const float* space = GlyphRect(32);
  const int line = space ? (int)((space[3] - space[1]) * (float)m_atlasHeight) : GetHeight();
  float x = 0, widest = 0;
  int h = line;
  for (const char* p = text; *p; ++p) {
    const signed char c = (signed char)*p;
    const float* r = c >= 32 ? GlyphRect((uint32_t)c) : nullptr;
    if (c == '\n') {
      h += line;
      x = (float)m_spaceWidth;
    } else if (c >= 32) {
      x += r ? (r[2] - r[0]) * (float)m_atlasWidth : (float)m_spaceWidth;
      widest = std::max(widest, x);
    } else {
      x += (float)m_spaceWidth;
    }
  }
  *width = (int)widest;
  *height = h;
  return 0;
}

// Expects ResolveFont to have succeeded. It sets up scissor, effect and blending, fills the locked
// buffer with six vertices a glyph, and draws whenever the buffer is full and once more at the
// end.
int geFontD3D::DrawTextShader(int x, int y, uint32_t colour, const void* text, int charSize,
                              const gfxRect* clip, int blur) {
  m_lastBatches = 0;
  gfxDevice* device = m_display ? m_display->GetDevice() : nullptr;
  if (!device || !text || !m_vertexBuffer || !m_header) return (int)GFXE_FAIL;
  gfxEffect* effect = g_SoftTextEffect;
  device->SetVertexShader(nullptr);
  device->SetFVF(0x142);
  device->SetStreamSource(0, m_vertexBuffer, 0, kVertexStride);
  // The text's clip within the caller's own scissor, which comes back afterwards.
  geRect saved{0, 0, 0, 0};
  const bool hadScissor = clip && !m_display->IsScissorOff();
  if (hadScissor) m_display->GetScissorRect(&saved);
  if (clip) {
    geRect r;
    m_display->TransformRect2D(clip, &r);
    if (hadScissor) {
      r.left = std::max(r.left, saved.left), r.top = std::max(r.top, saved.top);
      // Rectangles that do not meet collapse to an empty one instead of turning inside out: clip
      // 100 to 200 against scissor 0 to 50 gives left 100 and right 100.
      r.right = std::max(r.left, std::min(r.right, saved.right));
      r.bottom = std::max(r.top, std::min(r.bottom, saved.bottom));
    }
    m_display->SetScissorRect(&r);
  }
  if (g_TextDecl) device->SetVertexDeclaration(g_TextDecl);
  if (effect) {
    effect->SetMatrix("world", reinterpret_cast<const gfxMatrix*>(&m_display->m_transform2D));
    effect->SetMatrix("proj", reinterpret_cast<const gfxMatrix*>(&m_display->m_projection2D));
    effect->SetTechnique(kTechniques[std::clamp(blur, 0, 6)]);
    effect->SetTexture("diffuse", m_texture);
    // One texel in texture coordinates, the step the blur shaders sample by.
    const gfxVector4 offset{1.0f / (float)m_atlasWidth, 1.0f / (float)m_atlasHeight, 0.0f, 0.0f};
    effect->SetVector("offset", &offset);
  }
  float penX = (float)x, penY = (float)y;
  // Flag 1 scales the start position, flag 2 the glyph size, and flag 4 makes the width follow the
  // vertical scale too.
  if (m_display->m_textScaleFlags & 1) {
    penX = (float)x * m_display->m_textScaleX;
    penY = (float)y * m_display->m_textScaleY;
  }
  // Draws from vertex 0, so the buffer must be unlocked first. Only pass 0 is run, as the text
  // techniques have a single pass.
  auto flush = [&](int vertices) {
    if (vertices <= 0) return;
    if (effect) {
      uint32_t passes = 0;
      effect->Begin(&passes, 0);
      effect->BeginPass(0);
      device->DrawPrimitive(GFXPT_TRIANGLELIST, 0, (uint32_t)vertices / 3);
      effect->EndPass();
      effect->End();
    } else {
      device->DrawPrimitive(GFXPT_TRIANGLELIST, 0, (uint32_t)vertices / 3);
    }
    ++m_lastBatches;
  };
  void* mem = nullptr;
  GFXRESULT r = m_vertexBuffer->Lock(0, 0, &mem, GFXLOCK_DISCARD);
  if (GFX_FAILED(r)) return (int)r;
  TextVertex* v = static_cast<TextVertex*>(mem);
  int count = 0;
  const uint32_t end = 32u + m_header->glyphCount;
  // Coverage in the texture's alpha blends the glyphs over what is drawn.
  device->SetRenderState(GFXRS_ALPHABLENDENABLE, 1);
  device->SetRenderState(GFXRS_SRCBLEND, GFXBLEND_SRCALPHA);
  device->SetRenderState(GFXRS_DESTBLEND, GFXBLEND_INVSRCALPHA);
  for (const uint8_t* p = static_cast<const uint8_t*>(text);; p += charSize) {
    uint32_t c = ReadChar(charSize, p);
    if (c == 0) break;
    // This catches control codes, newline included; penY never moves, so one call draws one line.
    if (c < 32 || c >= end) {
      geLogPrintf(g_MessageLogger, 0, 5, "geFontD3D::DrawTextShader = Whut Whoa - character out of range");
      c = '?';
    }
    const float* rect = GlyphRect(c);
    // The substitute '?' may itself lie below the first packed code; such a character is skipped.
    if (!rect) continue;
    // Dividing by m_scale undoes a shrunk texture: a glyph of 20 pixels covering 10 texels at
    // scale 0.5 is 20 wide again.
    float gw = (rect[2] - rect[0]) * (float)m_atlasWidth / m_scale;
    float gh = (rect[3] - rect[1]) * (float)m_atlasHeight / m_scale;
    if (m_display->m_textScaleFlags & 2) {
      gw *= (m_display->m_textScaleFlags & 4) ? m_display->m_textScaleY : m_display->m_textScaleX;
      gh *= m_display->m_textScaleY;
    }
    if (c == 32) {
      penX += (float)m_spaceWidth;
      continue;
    }
    // The half-pixel shift lines texels up with pixels, as Direct3D 9 style rasterising needs.
    const float x0 = penX - 0.5f, y0 = penY - 0.5f, x1 = penX + gw - 0.5f, y1 = penY + gh - 0.5f;
    const TextVertex quad[6] = {
        {x0, y0, 0, 1, colour, rect[0], rect[1]}, {x1, y0, 0, 1, colour, rect[2], rect[1]},
        {x0, y1, 0, 1, colour, rect[0], rect[3]}, {x1, y0, 0, 1, colour, rect[2], rect[1]},
        {x1, y1, 0, 1, colour, rect[2], rect[3]}, {x0, y1, 0, 1, colour, rect[0], rect[3]},
    };
    std::memcpy(v + count, quad, sizeof quad);
    count += 6;
    // 255 glyphs make 1530 vertices and go on; the 256th fills the buffer to exactly 1536 and is
    // drawn. A text of 300 visible glyphs takes two batches, 256 and 44.
    if (count > kBatchLimit) {
      m_vertexBuffer->Unlock();
      flush(count);
      count = 0;
      r = m_vertexBuffer->Lock(0, 0, &mem, GFXLOCK_DISCARD);
      if (GFX_FAILED(r)) return (int)r;
      v = static_cast<TextVertex*>(mem);
    }
    penX += (float)m_spacing + gw;
  }
  m_vertexBuffer->Unlock();
  // With no vertices left this does nothing, so an empty text counts no batch.
  flush(count);
  device->SetTexture(0, nullptr);
  // Blending and alpha test are switched off, not put back to what they were; later drawing must
  // set its own.
  device->SetRenderState(GFXRS_ALPHABLENDENABLE, 0);
  device->SetRenderState(GFXRS_ALPHATESTENABLE, 0);
  if (clip) m_display->SetScissorRect(hadScissor ? &saved : nullptr);
  return 0;
}
