/*
 * Keeps a texture's pixels in a GL object and lends them out through lock and unlock. The
 * constructor makes the GL texture and fills every level with zeros; LockLevel then hands out a
 * system-memory buffer, and UnlockLevel passes it to Upload and frees it unless m_keepCopy is set.
 * The per-level vectors share one index, face * m_levels + level, and must stay the same length.
 * GL work on the texture goes through a spare texture unit, with the device's context made current
 * first.
 */
#include "platform/gfx/gfxBaseTexture.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/gfx/gfxDevice.h"
#include "platform/gfx/gfxDeviceImpl.h"

gfxBaseTexture::gfxBaseTexture(gfxDevice* device, bool cube, uint32_t width, uint32_t height, uint32_t levels,
                               uint32_t usage, uint32_t format, uint32_t pool)
    : gfxResource(device, pool),
      m_cube(cube),
      m_width(width),
      m_height(height),
      m_levels(levels),
      m_usage(usage),
      m_format(format) {
  // Length of the full mip chain down to 1 x 1. For 256 x 64 the larger side needs 8 halvings, so
  // full ends at 9; a 1 x 1 texture gives 1.
  uint32_t full = 1;
  for (uint32_t w = width, h = height; w > 1 || h > 1; w >>= 1, h >>= 1) ++full;
  // 0 asks for the whole chain, and a count above it is cut to it, so m_levels is at least 1 from
  // here on.
  if (m_levels == 0 || m_levels > full) m_levels = full;
  if (usage & GFXUSAGE_AUTOGENMIPMAP) m_levels = full;
  const uint32_t faces = cube ? 6 : 1;
  gfxDeviceImpl* d = device->Impl();
  gfxGLFormat gf;
  const bool native = gfxGetGLFormat(format, d->s3tc, &gf);
  // Formats that GL converts or holds compressed are not read back, so m_data stays filled for the
  // life of the texture.
  m_keepCopy = !native || gf.compressed;
  m_data.resize(faces * m_levels);
  m_locked.assign(faces * m_levels, 0);
  m_blank.assign(faces * m_levels, 1);
  {
    // Every level holds zeros at first, so the smallest one gives the least alpha for all of them
    // at the lowest cost.
    const std::vector<uint8_t> zero(LevelBytes(m_levels - 1), 0);
    m_minAlpha.assign(faces * m_levels,
                      gfxMinAlpha(format, zero.data(), LevelWidth(m_levels - 1), LevelHeight(m_levels - 1)));
  }
  m_lockFlags.assign(faces * m_levels, 0);
  // Counted in the texture's own format, which may differ from what GL uses after a conversion.
  // The destructor takes the same sum off again.
  for (uint32_t l = 0; l < m_levels; ++l) m_bytes += faces * LevelBytes(l);
  if (m_keepCopy)
    for (uint32_t f = 0; f < faces; ++f)
      for (uint32_t l = 0; l < m_levels; ++l) m_data[f * m_levels + l].assign(LevelBytes(l), 0);

  device->MakeCurrent();
  GLenum target = cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
  glGenTextures(1, &m_gl);
  glActiveTexture(GL_TEXTURE0 + GFX_MAX_STAGES);  // a unit the stages never use
  glBindTexture(target, m_gl);
  glTexParameteri(target, GL_TEXTURE_BASE_LEVEL, 0);
  // GL treats a mipmapped texture as incomplete when a level up to this limit is missing, so the
  // limit has to match a chain that stops early.
  glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, (GLint)m_levels - 1);
  if (native) glTexParameteriv(target, GL_TEXTURE_SWIZZLE_RGBA, gf.swizzle);
  {
    // Every level starts as zeros, as a fresh texture reads.
    const std::vector<uint8_t> zeros(m_keepCopy ? 0 : LevelBytes(0), 0);
    // The zeros buffer is as large as level 0, which is enough for each smaller level as well.
    for (uint32_t f = 0; f < faces; ++f)
      for (uint32_t l = 0; l < m_levels; ++l)
        Upload(f, l, m_keepCopy ? m_data[f * m_levels + l].data() : zeros.data());
  }
  glBindTexture(target, 0);
  glActiveTexture(GL_TEXTURE0);
  d->textureMemory += m_bytes;
}

gfxBaseTexture::~gfxBaseTexture() {
  m_device->MakeCurrent();
  if (m_gl) glDeleteTextures(1, &m_gl);
  gfxDeviceImpl* d = m_device->Impl();
  // Both values are unsigned; the min keeps the total from wrapping below zero.
  d->textureMemory -= std::min(d->textureMemory, m_bytes);
}

size_t gfxBaseTexture::LevelBytes(uint32_t level) const {
  // The cast makes the product size_t, so a large level does not overflow 32 bits.
  return (size_t)gfxFormatPitch(m_format, LevelWidth(level)) * gfxFormatRows(m_format, LevelHeight(level));
}

// The caller does not say which level was drawn, so all of them lose their blank mark and their
// known alpha. Later locks without a discard then read back from GL.
void gfxBaseTexture::MarkDrawn() {
  std::fill(m_blank.begin(), m_blank.end(), 0);
  std::fill(m_minAlpha.begin(), m_minAlpha.end(), 0);
}

uint8_t gfxBaseTexture::MinAlpha() const {
  // One level at 0 makes the whole texture report 0, the cautious answer.
  return m_minAlpha.empty() ? 0 : *std::min_element(m_minAlpha.begin(), m_minAlpha.end());
}

uint32_t gfxBaseTexture::LevelWidth(uint32_t level) const { return std::max(1u, m_width >> level); }
uint32_t gfxBaseTexture::LevelHeight(uint32_t level) const { return std::max(1u, m_height >> level); }

GFXRESULT gfxBaseTexture::GetLevelDesc(uint32_t level, gfxSurfaceDesc* desc) const {
  if (!desc || level >= m_levels) return GFXERR_INVALIDCALL;
  desc->Format = m_format;
  desc->Usage = m_usage;
  desc->Pool = m_pool;
  desc->Width = LevelWidth(level);
  desc->Height = LevelHeight(level);
  return GFX_OK;
}

GFXRESULT gfxBaseTexture::LockLevel(uint32_t face, uint32_t level, gfxLockedRect* out, const gfxRect* rect,
                                    uint32_t flags) {
  uint32_t faces = m_cube ? 6 : 1;
  if (!out || face >= faces || level >= m_levels) return GFXERR_INVALIDCALL;
  // In a cube with 9 levels, face 2 level 3 is entry 2 * 9 + 3 = 21.
  uint32_t i = face * m_levels + level;
  if (m_locked[i]) return GFXERR_INVALIDCALL;
  uint32_t pitch = gfxFormatPitch(m_format, LevelWidth(level));
  size_t offset = 0;
  if (rect) {
    // Right and bottom are exclusive. Empty or reversed rectangles are refused, as are those
    // reaching outside the level.
    if (rect->left < 0 || rect->top < 0 || rect->right > (int32_t)LevelWidth(level) ||
        rect->bottom > (int32_t)LevelHeight(level) || rect->left >= rect->right || rect->top >= rect->bottom)
      return GFXERR_INVALIDCALL;
    bool comp = gfxFormatIsCompressed(m_format);
    // Compressed data is addressed in 4 x 4 blocks. In DXT1, left 8 and top 4 give row 1 and
    // column 2 * 8 = 16, so the offset is one pitch plus 16 bytes.
    uint32_t row = comp ? (uint32_t)rect->top / 4 : (uint32_t)rect->top;
    uint32_t col = comp ? ((uint32_t)rect->left / 4) * (m_format == GFXFMT_DXT1 ? 8 : 16)
                        : (uint32_t)rect->left * gfxFormatBytesPerPixel(m_format);
    offset = (size_t)row * pitch + col;
  }
  // The whole level is allocated even for a small rectangle, because the unlock uploads the whole
  // level.
  if (!m_keepCopy) {
    std::vector<uint8_t>& bytes = m_data[i];
    try {
      bytes.assign(LevelBytes(level), 0);
    } catch (const std::bad_alloc&) {
      return GFXE_OUTOFMEMORY;
    }
    // A discarding lock promises to write the whole level; a level never
    // written is still zeros.
    if (!m_blank[i] && !(flags & GFXLOCK_DISCARD)) ReadBack(face, level, bytes.data());
  }
  // Marked only once nothing can fail, so a refused lock leaves the level free to be locked again.
  m_locked[i] = 1;
  m_lockFlags[i] = flags;
  out->Pitch = (int32_t)pitch;
  out->pBits = m_data[i].data() + offset;
  return GFX_OK;
}

GFXRESULT gfxBaseTexture::UnlockLevel(uint32_t face, uint32_t level) {
  uint32_t faces = m_cube ? 6 : 1;
  if (face >= faces || level >= m_levels) return GFXERR_INVALIDCALL;
  uint32_t i = face * m_levels + level;
  if (!m_locked[i]) return GFXERR_INVALIDCALL;
  m_locked[i] = 0;
  // A read-only lock sends nothing to GL, so changes made to a temporary buffer are lost.
  if (!(m_lockFlags[i] & GFXLOCK_READONLY)) {
    m_device->MakeCurrent();
    GLenum target = m_cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    glActiveTexture(GL_TEXTURE0 + GFX_MAX_STAGES);
    glBindTexture(target, m_gl);
    Upload(face, level, m_data[i].data());
    m_blank[i] = 0;
    m_minAlpha[i] = gfxMinAlpha(m_format, m_data[i].data(), LevelWidth(level), LevelHeight(level));
    // glGenerateMipmap works on the bound texture, so this must come after the upload and before
    // the unbinding.
    if (level == 0 && (m_usage & GFXUSAGE_AUTOGENMIPMAP) && !gfxFormatIsCompressed(m_format)) {
      glGenerateMipmap(target);
      // Averages of level 0's texels: none lies below its least.
      for (uint32_t l = 1; l < m_levels; ++l) {
        // These levels now hold generated pixels, so a later lock has to read them back instead of
        // assuming zeros.
        m_blank[face * m_levels + l] = 0;
        m_minAlpha[face * m_levels + l] = m_minAlpha[i];
      }
    }
    glBindTexture(target, 0);
    glActiveTexture(GL_TEXTURE0);
  }
  // Swapping with an empty vector frees the memory; clear() would keep the capacity.
  if (!m_keepCopy) std::vector<uint8_t>().swap(m_data[i]);
  return GFX_OK;
}

void gfxBaseTexture::Upload(uint32_t face, uint32_t level, const uint8_t* bytes) {
  GLenum target = m_cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : GL_TEXTURE_2D;
  uint32_t w = LevelWidth(level), h = LevelHeight(level);
  gfxGLFormat gf;
  // Rows are read without padding. GL's default of 4 would expect each row to start on a multiple
  // of four bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (gfxGetGLFormat(m_format, m_device->Impl()->s3tc, &gf)) {
    if (gf.compressed)
      glCompressedTexImage2D(target, (GLint)level, (GLenum)gf.internal, (GLsizei)w, (GLsizei)h, 0,
                             (GLsizei)LevelBytes(level), bytes);
    else
      glTexImage2D(target, (GLint)level, gf.internal, (GLsizei)w, (GLsizei)h, 0, gf.format, gf.type, bytes);
  } else {
    // GL has no direct match for the format, so the pixels are expanded to four bytes each before
    // they are sent.
    std::vector<uint8_t> rgba((size_t)w * h * 4);
    gfxConvertToRGBA(m_format, bytes, w, h, rgba.data());
    glTexImage2D(target, (GLint)level, GL_RGBA8, (GLsizei)w, (GLsizei)h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data());
  }
}

// What GL holds of one level, in the level's own format (only formats GL keeps unconverted).
void gfxBaseTexture::ReadBack(uint32_t face, uint32_t level, uint8_t* bytes) {
  gfxGLFormat gf;
  if (!gfxGetGLFormat(m_format, m_device->Impl()->s3tc, &gf) || gf.compressed) return;
  m_device->MakeCurrent();
  // A cube is bound as a whole, but its images are read one face at a time, hence two targets.
  const GLenum bind = m_cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
  const GLenum target = m_cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : GL_TEXTURE_2D;
  glActiveTexture(GL_TEXTURE0 + GFX_MAX_STAGES);
  glBindTexture(bind, m_gl);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(target, (GLint)level, gf.format, gf.type, bytes);
  glBindTexture(bind, 0);
  glActiveTexture(GL_TEXTURE0);
}
