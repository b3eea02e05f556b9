/*
 * Decodes PNG data from memory to 8-bit BGRA or RGB and writes BGRA pixels to a PNG file, using
 * libpng. Decoding checks the signature, lets ChunksFit compare the chunk lengths with the real
 * data, and only then starts the library, which fetches its bytes through ReadFromMemory. Library
 * errors reach OnError, which logs and jumps to the setjmp of the running function, where buffers,
 * library structures and an open file are released.
 */
#include "engine/image/gePNG.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/image/geImageLimits.h"
#include "engine/log/geMessageLogger.h"

namespace {

// Largest image accepted from a file: keeps a damaged header from asking for gigabytes.
constexpr uint32_t kMaxSide = 16384;

struct PngSource {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
  PngSource* src = static_cast<PngSource*>(png_get_io_ptr(png));
  // pos starts at 8 and never passes size, so the subtraction cannot wrap. png_error does not
  // return, so the copy runs only when enough bytes are left.
  if (count > src->size - src->pos) {
    png_error(png, "PNG data ends early");
  }
  std::memcpy(out, src->data + src->pos, count);
  src->pos += count;
}

void OnError(png_structp png, png_const_charp message) {
  geLogPrintf(g_MessageLogger, 0, 0, "geDecodePNG - %s", message);
  png_longjmp(png, 1);
}

// Replaces the library's default handler, which prints warnings to stderr.
void OnWarning(png_structp, png_const_charp) {}

uint32_t BigEndian32(const uint8_t* p) {
  return ((uint32_t)p[0] << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) | p[3];
}

// Walks the chunk headers against the bytes really there, before the library (which allocates what a
// chunk claims before reading it) sees them, and checks the size the header declares.
bool ChunksFit(const uint8_t* data, size_t size) {
  // Starts behind the 8-byte signature. Each chunk has 12 bytes besides its data: length, type and
  // checksum.
  size_t at = 8;
  bool first = true;
  while (size - at >= 12) {
    const uint32_t length = BigEndian32(data + at);
    const uint8_t* type = data + at + 4;
    // Subtracting instead of adding avoids overflow and keeps at within size. With 33 bytes and at
    // 8, a length of 13 just fits and moves at to 33; 14 is refused.
    if (length > size - at - 12) {
      geLogPrintf(g_MessageLogger, 0, 0, "geDecodePNG - chunk %.4s of %u bytes is longer than the file",
                  reinterpret_cast<const char*>(type), length);
      return false;
    }
    // The chunk's data begins at type + 4 with width and height, so at least 8 bytes are needed to
    // read both.
    if (first && std::memcmp(type, "IHDR", 4) == 0 && length >= 8 &&
        !geImageSizeAllowed("geDecodePNG", BigEndian32(type + 4), BigEndian32(type + 8)))
      return false;
    first = false;
    // Whatever follows the end chunk is not looked at.
    if (std::memcmp(type, "IEND", 4) == 0) return true;
    at += 12 + (size_t)length;
  }
  return true;  // a file cut short is the library's to report
}

}  // namespace

uint8_t* geDecodePNG(const uint8_t* data, size_t size, int* width, int* height, int, int outputKind) {
  if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) return nullptr;
  // Kind 6 gives four bytes per pixel (blue, green, red, alpha), kind 5 three (red, green, blue).
  if (outputKind != 6 && outputKind != 5) return nullptr;
  if (!ChunksFit(data, size)) return nullptr;

  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (!png) return nullptr;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return nullptr;
  }

  PngSource src{data, size, 8};
  // Both pointers change after setjmp and are freed after a jump, so they must be volatile; while
  // null, delete[] does nothing with them.
  uint8_t* volatile pixels = nullptr;
  png_bytep* volatile rows = nullptr;
  if (setjmp(png_jmpbuf(png))) {
    delete[] pixels;
    delete[] rows;
    png_destroy_read_struct(&png, &info, nullptr);
    return nullptr;
  }
  png_set_read_fn(png, &src, ReadFromMemory);
  // src starts behind the signature, so libpng has to be told that those 8 bytes are already
  // consumed.
  png_set_sig_bytes(png, 8);
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_read_info(png, info);

  png_uint_32 w = 0, h = 0;
  int bitDepth = 0, colorType = 0;
  png_get_IHDR(png, info, &w, &h, &bitDepth, &colorType, nullptr, nullptr, nullptr);
  // Goes straight to the cleanup branch; geImageSizeAllowed has already logged the reason.
  if (!geImageSizeAllowed("geDecodePNG", w, h)) png_longjmp(png, 1);

  // Bring every colour type and depth to 8-bit RGB or RGBA.
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  // Turns palette transparency or a transparent colour into a real alpha channel.
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (bitDepth == 16) png_set_strip_16(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_interlace_handling(png);
  if (outputKind == 6) {
    // Adds an opaque alpha byte to images without alpha; the others keep their own.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
  } else {
    png_set_strip_alpha(png);
  }
  // Applies the requested conversions to info, so the row size read next is that of the converted
  // rows.
  png_read_update_info(png, info);

  const size_t bpp = outputKind == 6 ? 4 : 3;
  // The row pointers lie w * bpp apart; a longer row would run into the next one and, at the last,
  // past the buffer.
  if (png_get_rowbytes(png, info) != (size_t)w * bpp) png_error(png, "unexpected row size");
  pixels = new (std::nothrow) uint8_t[(size_t)w * h * bpp];
  rows = new (std::nothrow) png_bytep[h];
  if (!pixels || !rows) png_error(png, "out of memory");
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = pixels + (size_t)y * w * bpp;
  png_read_image(png, rows);
  png_read_end(png, nullptr);

  // Only the pointer table is freed; pixels goes to the caller, who has to release it with
  // delete[].
  delete[] rows;
  png_destroy_read_struct(&png, &info, nullptr);
  if (width) *width = (int)w;
  if (height) *height = (int)h;
  return pixels;
}

bool geSavePNG(const char* path, const uint8_t* pixels, int width, int height) {
  if (!path || !pixels || width < 1 || height < 1) return false;
  FILE* fp = std::fopen(path, "wb");
  if (!fp) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, nullptr);
    std::fclose(fp);
    return false;
  }
  // Volatile for the same reason as in geDecodePNG: it is assigned after setjmp and freed after a
  // jump.
  png_bytep* volatile rows = nullptr;
  if (setjmp(png_jmpbuf(png))) {
    delete[] rows;
    png_destroy_write_struct(&png, &info);
    std::fclose(fp);
    return false;
  }
  png_init_io(png, fp);
  png_set_IHDR(png, info, (png_uint_32)width, (png_uint_32)height, 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color_8 sig{8, 8, 8, 8, 8};
  png_set_sBIT(png, info, &sig);
  png_write_info(png, info);
  // The caller's pixels have blue first while PNG stores red first, so libpng swaps them as it
  // writes.
  png_set_bgr(png);
  if ((png_uint_32)height > 0x3FFFFFFFu) png_error(png, "Image is too tall to process in memory");
  rows = new png_bytep[height];
  for (int y = 0; y < height; ++y) rows[y] = const_cast<png_bytep>(pixels) + (size_t)y * width * 4;
  png_write_image(png, rows);
  png_write_end(png, info);
  delete[] rows;
  png_destroy_write_struct(&png, &info);
  // Closing flushes what stdio still buffers, so a full disk may show up only here.
  return std::fclose(fp) == 0;
}
