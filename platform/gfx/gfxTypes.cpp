// Helpers on the layer's codes: error names, format sizes, vertex sizes and
// the GL mapping (with software conversion) of texture formats.
#include "platform/gfx/gfxTypes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/gfx/gfxDeviceImpl.h"

// Returns string literals, so the caller frees nothing; a code that is not listed gives "Unknown",
// not null.
const char* gfxGetErrorString(GFXRESULT code) {
  switch (code) {
    case GFX_OK:
      return "S_OK";
    case GFX_FALSE:
      return "S_FALSE";
    case GFXE_FAIL:
      return "E_FAIL";
    case GFXE_OUTOFMEMORY:
      return "E_OUTOFMEMORY";
    case GFXE_INVALIDARG:
      return "E_INVALIDARG";
    case GFXE_NOTIMPL:
      return "E_NOTIMPL";
    case GFXERR_DEVICELOST:
      return "DEVICELOST";
    case GFXERR_DEVICENOTRESET:
      return "DEVICENOTRESET";
    case GFXERR_DEVICEHUNG:
      return "DEVICEHUNG";
    case GFXERR_INVALIDCALL:
      return "INVALIDCALL";
    case GFXERR_NOTAVAILABLE:
      return "NOTAVAILABLE";
    case GFXERR_OUTOFVIDEOMEMORY:
      return "OUTOFVIDEOMEMORY";
    case GFXERR_NOTFOUND:
      return "NOTFOUND";
    case GFXERR_COMPILEFAILED:
      return "COMPILEFAILED";
    default:
      return "Unknown";
  }
}

// Depth and index formats also fall through to 0, so a caller must not divide by the result
// unchecked.
uint32_t gfxFormatBytesPerPixel(uint32_t format) {
  switch (format) {
    case GFXFMT_A8R8G8B8:
    case GFXFMT_X8R8G8B8:
      return 4;
    case GFXFMT_R8G8B8:
      return 3;
    case GFXFMT_R5G6B5:
    case GFXFMT_X1R5G5B5:
    case GFXFMT_A1R5G5B5:
    case GFXFMT_A4R4G4B4:
    case GFXFMT_A8L8:
      return 2;
    case GFXFMT_A8:
    case GFXFMT_L8:
      return 1;
    default:
      return 0;
  }
}

bool gfxFormatIsCompressed(uint32_t format) {
  return format == GFXFMT_DXT1 || format == GFXFMT_DXT3 || format == GFXFMT_DXT5;
}

// Compressed formats store 4x4 blocks, and a partly filled block takes full space: DXT1 at width 5
// has (5 + 3) / 4 = 2 blocks, so 16 bytes. Width 0 counts as 1, so a size halved past the end of a
// mip chain still has a row.
uint32_t gfxFormatPitch(uint32_t format, uint32_t w) {
  if (w == 0) w = 1;
  if (gfxFormatIsCompressed(format)) return ((w + 3) / 4) * (format == GFXFMT_DXT1 ? 8 : 16);
  return w * gfxFormatBytesPerPixel(format);
}

uint32_t gfxFormatRows(uint32_t format, uint32_t h) {
  if (h == 0) h = 1;
  return gfxFormatIsCompressed(format) ? (h + 3) / 4 : h;
}

// Lists use separate vertices for each primitive, while strips and fans share them: 5 triangles
// take 15 vertices as a list but 7 as a strip. The check for n keeps zero primitives at zero
// vertices. An unknown type gives 0.
uint32_t gfxPrimitiveVertexCount(uint32_t type, uint32_t n) {
  switch (type) {
    case GFXPT_POINTLIST:
      return n;
    case GFXPT_LINELIST:
      return n * 2;
    case GFXPT_LINESTRIP:
      return n ? n + 1 : 0;
    case GFXPT_TRIANGLELIST:
      return n * 3;
    case GFXPT_TRIANGLESTRIP:
    case GFXPT_TRIANGLEFAN:
      return n ? n + 2 : 0;
    default:
      return 0;
  }
}

// Fills out and returns true when the texels can be uploaded as they are. On false, out is
// untouched and the texels have to go through gfxConvertToRGBA first.
bool gfxGetGLFormat(uint32_t format, bool s3tc, gfxGLFormat* out) {
  // Starts from the A8R8G8B8 layout, whose bytes lie in memory as blue, green, red, alpha; the
  // cases below change only what differs.
  gfxGLFormat f{GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}, false};
  switch (format) {
    case GFXFMT_A8R8G8B8:
      break;
    case GFXFMT_X8R8G8B8:
      // The unused bits may hold anything, so sampling alpha is forced to one instead of reading
      // them.
      f.swizzle[3] = GL_ONE;
      break;
    case GFXFMT_A4R4G4B4:
      f.internal = GL_RGBA4;
      // The _REV types combined with GL_BGRA put blue in the lowest bits and alpha in the highest,
      // which is how these 16-bit formats are packed.
      f.type = GL_UNSIGNED_SHORT_4_4_4_4_REV;
      break;
    case GFXFMT_A1R5G5B5:
      f.internal = GL_RGB5_A1;
      f.type = GL_UNSIGNED_SHORT_1_5_5_5_REV;
      break;
    case GFXFMT_X1R5G5B5:
      f.internal = GL_RGB5_A1;
      f.type = GL_UNSIGNED_SHORT_1_5_5_5_REV;
      f.swizzle[3] = GL_ONE;
      break;
    case GFXFMT_L8:
      f.internal = GL_R8;
      f.format = GL_RED;
      // Core GL has no luminance formats, so the single red channel is repeated into the three
      // colours by the swizzle.
      f.swizzle[0] = f.swizzle[1] = f.swizzle[2] = GL_RED;
      f.swizzle[3] = GL_ONE;
      break;
    case GFXFMT_A8:
      f.internal = GL_R8;
      f.format = GL_RED;
      f.swizzle[0] = f.swizzle[1] = f.swizzle[2] = GL_ZERO;
      f.swizzle[3] = GL_RED;
      break;
    case GFXFMT_A8L8:
      f.internal = GL_RG8;
      f.format = GL_RG;
      f.swizzle[0] = f.swizzle[1] = f.swizzle[2] = GL_RED;
      f.swizzle[3] = GL_GREEN;
      break;
    case GFXFMT_DXT1:
    case GFXFMT_DXT3:
    case GFXFMT_DXT5:
      // Without the S3TC extension the blocks cannot be uploaded, and gfxConvertToRGBA has to
      // decode them.
      if (!s3tc) return false;
      f.compressed = true;
      f.internal = format == GFXFMT_DXT1   ? GL_COMPRESSED_RGBA_S3TC_DXT1_EXT
                   : format == GFXFMT_DXT3 ? GL_COMPRESSED_RGBA_S3TC_DXT3_EXT
                                           : GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
      break;
    default:
      // 5:6:5 carries the engine's transparent key (pixel value 0), R8G8B8 has no GL upload
      // of its byte order: both are converted to RGBA in software.
      return false;
  }
  *out = f;
  return true;
}

namespace {

// Repeats the top bits in the freed low ones so the full range is reached: 31 becomes 248 | 7 =
// 255, where a plain shift would stop at 248.
void Expand565(uint16_t c, uint8_t* rgb) {
  uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
  rgb[0] = (uint8_t)((r << 3) | (r >> 2));
  rgb[1] = (uint8_t)((g << 2) | (g >> 4));
  rgb[2] = (uint8_t)((b << 3) | (b >> 2));
}

// Colour part of a DXT block into 16 RGBA texels.
void DecodeColorBlock(const uint8_t* b, uint8_t out[16][4], bool dxt1) {
  uint16_t c0 = (uint16_t)(b[0] | (b[1] << 8)), c1 = (uint16_t)(b[2] | (b[3] << 8));
  uint8_t pal[4][4];
  Expand565(c0, pal[0]);
  Expand565(c1, pal[1]);
  pal[0][3] = pal[1][3] = 255;
  // In DXT1 the order of the two end colours selects the palette: c0 above c1 means four opaque
  // colours, otherwise three colours and a transparent one. DXT3 and DXT5 use four colours
  // whatever the order.
  if (!dxt1 || c0 > c1) {
    for (int k = 0; k < 3; ++k) {
      // End values 255 and 0 give 170 and 85 for the two steps between.
      pal[2][k] = (uint8_t)((2 * pal[0][k] + pal[1][k]) / 3);
      pal[3][k] = (uint8_t)((pal[0][k] + 2 * pal[1][k]) / 3);
    }
    pal[2][3] = pal[3][3] = 255;
  } else {
    for (int k = 0; k < 3; ++k) {
      pal[2][k] = (uint8_t)((pal[0][k] + pal[1][k]) / 2);
      pal[3][k] = 0;
    }
    pal[2][3] = 255;
    pal[3][3] = 0;
  }
  uint32_t bits = (uint32_t)b[4] | ((uint32_t)b[5] << 8) | ((uint32_t)b[6] << 16) | ((uint32_t)b[7] << 24);
  // Two bits per texel, starting from the lowest and running along each row from the top: texel 5
  // uses bits 10 and 11.
  for (int i = 0; i < 16; ++i) std::memcpy(out[i], pal[(bits >> (2 * i)) & 3], 4);
}

}  // namespace

// Writes w * h tightly packed RGBA texels, so dst needs w * h * 4 bytes. src must hold whole
// blocks for compressed formats and rows without padding for the others.
void gfxConvertToRGBA(uint32_t format, const uint8_t* src, uint32_t w, uint32_t h, uint8_t* dst) {
  if (gfxFormatIsCompressed(format)) {
    uint32_t bw = (w + 3) / 4, bh = (h + 3) / 4, bs = format == GFXFMT_DXT1 ? 8 : 16;
    for (uint32_t by = 0; by < bh; ++by)
      for (uint32_t bx = 0; bx < bw; ++bx) {
        const uint8_t* blk = src + (by * bw + bx) * bs;
        uint8_t texels[16][4];
        // DXT3 and DXT5 blocks are 16 bytes, with alpha in the first 8 and colour in the last 8.
        // Alpha is filled in after this call because the decoder sets it to 255.
        DecodeColorBlock(format == GFXFMT_DXT1 ? blk : blk + 8, texels, format == GFXFMT_DXT1);
        if (format == GFXFMT_DXT3) {
          for (int i = 0; i < 16; ++i) {
            uint32_t a = (blk[i / 2] >> ((i & 1) * 4)) & 15;
            // Times 17 spreads 4 bits over 8: 15 becomes 255 and 8 becomes 136.
            texels[i][3] = (uint8_t)(a * 17);
          }
        } else if (format == GFXFMT_DXT5) {
          uint32_t a0 = blk[0], a1 = blk[1];
          uint32_t pal[8] = {a0, a1};
          // The order of the two end alphas selects the palette. With a0 255 and a1 0 there are
          // six steps between, the first being 6 * 255 / 7 = 218; otherwise there are four steps,
          // followed by fixed 0 and 255.
          if (a0 > a1) {
            for (int i = 1; i < 7; ++i) pal[i + 1] = ((7 - i) * a0 + i * a1) / 7;
          } else {
            for (int i = 1; i < 5; ++i) pal[i + 1] = ((5 - i) * a0 + i * a1) / 5;
            pal[6] = 0;
            pal[7] = 255;
          }
          // Sixteen 3-bit codes fill 48 bits and some cross a byte boundary, so the six bytes are
          // joined before they are picked apart.
          uint64_t bits = 0;
          for (int i = 0; i < 6; ++i) bits |= (uint64_t)blk[2 + i] << (8 * i);
          for (int i = 0; i < 16; ++i) texels[i][3] = (uint8_t)pal[(bits >> (3 * i)) & 7];
        }
        for (uint32_t y = 0; y < 4; ++y)
          for (uint32_t x = 0; x < 4; ++x) {
            uint32_t px = bx * 4 + x, py = by * 4 + y;
            // Blocks on the right and bottom edges may reach past the level; writing those texels
            // would spill into the next row or beyond dst.
            if (px < w && py < h) std::memcpy(dst + (py * w + px) * 4, texels[y * 4 + x], 4);
          }
      }
    return;
  }
  for (uint32_t i = 0; i < w * h; ++i) {
    uint8_t* d = dst + i * 4;
    if (format == GFXFMT_R5G6B5) {
      uint16_t c = (uint16_t)(src[i * 2] | (src[i * 2 + 1] << 8));
      Expand565(c, d);
      d[3] = c == 0 ? 0 : 255;  // 0 is the transparent key of 5:6:5 art
    } else if (format == GFXFMT_R8G8B8) {
      // Stored as blue, green, red, so the outer two bytes change places.
      d[0] = src[i * 3 + 2];
      d[1] = src[i * 3 + 1];
      d[2] = src[i * 3];
      d[3] = 255;
    } else {
      // Formats without a conversion here come out as opaque black.
      d[0] = d[1] = d[2] = 0;
      d[3] = 255;
    }
  }
}

// Returns the lowest alpha in a level, 255 meaning fully opaque. Null data and unknown formats
// give 0, so they are not mistaken for opaque, while a level of zero size gives 255. The scans
// stop once 0 is reached, as nothing can be lower.
uint8_t gfxMinAlpha(uint32_t format, const uint8_t* src, uint32_t w, uint32_t h) {
  if (!src) return 0;
  const size_t n = (size_t)w * h;
  uint32_t least = 255;
  // Reads the i-th 16-bit pixel low byte first, whatever the byte order or alignment of the host.
  auto u16 = [&](size_t i) { return (uint32_t)(src[i * 2] | (src[i * 2 + 1] << 8)); };
  switch (format) {
    case GFXFMT_X8R8G8B8:
    case GFXFMT_X1R5G5B5:
    case GFXFMT_R8G8B8:
    case GFXFMT_L8:
      return 255;
    case GFXFMT_A8R8G8B8:
      for (size_t i = 0; i < n && least > 0; ++i) least = std::min<uint32_t>(least, src[i * 4 + 3]);
      return (uint8_t)least;
    case GFXFMT_A8:
      for (size_t i = 0; i < n && least > 0; ++i) least = std::min<uint32_t>(least, src[i]);
      return (uint8_t)least;
    case GFXFMT_A8L8:
      for (size_t i = 0; i < n && least > 0; ++i) least = std::min<uint32_t>(least, src[i * 2 + 1]);
      return (uint8_t)least;
    case GFXFMT_A4R4G4B4:
      for (size_t i = 0; i < n && least > 0; ++i) least = std::min<uint32_t>(least, (u16(i) >> 12) * 17);
      return (uint8_t)least;
    case GFXFMT_A1R5G5B5:
      for (size_t i = 0; i < n; ++i)
        if (!(u16(i) & 0x8000u)) return 0;
      return 255;
    case GFXFMT_R5G6B5:  // the transparent key
      for (size_t i = 0; i < n; ++i)
        if (u16(i) == 0) return 0;
      return 255;
    case GFXFMT_DXT1:
    case GFXFMT_DXT3:
    case GFXFMT_DXT5: {
      // Only the texels inside the level count (a block may reach past its edge).
      const uint32_t bw = (w + 3) / 4, bh = (h + 3) / 4, bs = format == GFXFMT_DXT1 ? 8 : 16;
      for (uint32_t by = 0; by < bh && least > 0; ++by)
        for (uint32_t bx = 0; bx < bw && least > 0; ++bx) {
          const uint8_t* blk = src + ((size_t)by * bw + bx) * bs;
          for (uint32_t t = 0; t < 16; ++t) {
            if (bx * 4 + t % 4 >= w || by * 4 + t / 4 >= h) continue;
            if (format == GFXFMT_DXT1) {
              // Index 3 of a block whose first colour is not above its second is transparent.
              const uint32_t c0 = (uint32_t)(blk[0] | blk[1] << 8), c1 = (uint32_t)(blk[2] | blk[3] << 8);
              // Mirrors the three-colour case of DecodeColorBlock. Each row of four texels has its
              // own byte: texel 6 is in byte 4 + 1 at shift 4.
              if (c0 <= c1 && ((blk[4 + t / 4] >> (2 * (t % 4))) & 3) == 3) return 0;
            } else if (format == GFXFMT_DXT3) {
              least = std::min<uint32_t>(least, ((blk[t / 2] >> ((t & 1) * 4)) & 15) * 17);
            } else {
              const uint32_t a0 = blk[0], a1 = blk[1];
              uint64_t bits = 0;
              for (int i = 0; i < 6; ++i) bits |= (uint64_t)blk[2 + i] << (8 * i);
              const uint32_t code = (bits >> (3 * t)) & 7;
              // Every code but the six-step palette's 6 (0) and 7 (255) lies between a0 and a1.
              const uint32_t a = code == 0               ? a0
                                 : code == 1             ? a1
                                 : a0 <= a1 && code == 6 ? 0
                                 : a0 <= a1 && code == 7 ? 255
                                                         : std::min(a0, a1);
              // For the codes between the ends, a is a lower bound and not the exact value: with
              // ends 200 and 100, code 2 stands for 185 but counts as 100. The result for DXT5 may
              // therefore be below the true minimum, never above it.
              least = std::min(least, a);
            }
          }
        }
      return (uint8_t)least;
    }
    default:
      return 0;
  }
}
