/*
 * Decodes JPEG data from memory into texture pixel layouts and writes RGB pixels to a JPEG file,
 * using libjpeg. Both decoders choose the bytes per pixel, let DecodeForConversion decode the raw
 * rows and allocate the result, convert pixel by pixel and free the raw rows. A fatal library
 * error goes through OnFatal, which jumps back to the setjmp in DecodeRaw or geSaveJPEG; that
 * branch releases what exists and reports failure.
 */
#include "engine/image/geJPEG.h"

// jpeglib.h uses FILE without including <cstdio> itself.
#include <cstdio>
// clang-format off
#include <jpeglib.h>
// clang-format on

#include <csetjmp>
#include <cstring>
#include <new>

#include "engine/image/geImageLimits.h"
#include "engine/image/gePixelType.h"
#include "engine/log/geMessageLogger.h"

namespace {

// Largest decoded image accepted: a damaged header must not ask for gigabytes.
constexpr uint64_t kMaxPixels = 64ull * 1024 * 1024;

struct JpegError {
  // Has to stay the first member: libjpeg hands back only a pointer to this part, and OnFatal
  // casts it to JpegError to reach jump.
  jpeg_error_mgr mgr;
  jmp_buf jump;
};

// libjpeg requires that error_exit does not return, so this logs the text and leaves by longjmp.
void OnFatal(j_common_ptr cinfo) {
  char text[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, text);
  geLogPrintf(g_MessageLogger, 0, 0, "JPEG error: %s", text);
  longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

// Drops the library's messages, which would otherwise go to stderr.
void OnMessage(j_common_ptr) {}

// Decodes to 8-bit RGB (grey and colour images) or the stored four components.
// Returns packed rows of *components bytes per pixel, or nullptr.
uint8_t* DecodeRaw(const uint8_t* data, size_t size, int* width, int* height, int* components) {
  if (!data || size == 0) return nullptr;
  jpeg_decompress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnFatal;
  err.mgr.output_message = OnMessage;
  // Assigned after setjmp and read after a longjmp; without volatile its value would be
  // indeterminate there and delete[] could get a wrong pointer.
  uint8_t* volatile raw = nullptr;
  if (setjmp(err.jump)) {
    delete[] raw;
    jpeg_destroy_decompress(&cinfo);
    return nullptr;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, const_cast<unsigned char*>(data), (unsigned long)size);
  jpeg_read_header(&cinfo, TRUE);
  // The declared size, before the decoder allocates for it.
  if (!geImageSizeAllowed("geDecodeJPEG", cinfo.image_width, cinfo.image_height)) {
    jpeg_destroy_decompress(&cinfo);
    return nullptr;
  }
  // Has to be chosen after the header is read and before decompression starts. CMYK and YCCK
  // images keep the library's default output of four components.
  if (cinfo.jpeg_color_space == JCS_GRAYSCALE || cinfo.jpeg_color_space == JCS_YCbCr ||
      cinfo.jpeg_color_space == JCS_RGB)
    cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  const uint64_t w = cinfo.output_width, h = cinfo.output_height;
  const int comps = cinfo.output_components;
  // Two sides can each be within the side limit and still be too much together: if the limit has
  // been raised to 16384, 16384 x 8192 is 134217728 pixels, above the 67108864 accepted here.
  if (w == 0 || h == 0 || w * h > kMaxPixels || (comps != 3 && comps != 4)) {
    geLogPrintf(g_MessageLogger, 0, 0, "JPEG image of %llu x %llu with %d components refused",
                (unsigned long long)w, (unsigned long long)h, comps);
    jpeg_destroy_decompress(&cinfo);
    return nullptr;
  }
  raw = new (std::nothrow) uint8_t[w * h * comps];
  if (!raw) {
    jpeg_destroy_decompress(&cinfo);
    return nullptr;
  }
  // jpeg_read_scanlines advances output_scanline, which both ends the loop and places the next
  // row.
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = raw + (size_t)cinfo.output_scanline * w * comps;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  *width = (int)w;
  *height = (int)h;
  *components = comps;
  return raw;
}

// Keeps the top 5, 6 and 5 bits: (255, 128, 8) becomes 31, 32 and 1, packed as 0xFC01.
inline uint16_t Pack565(int r, int g, int b) {
  return (uint16_t)(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// Decodes the file and allocates the converted picture of bytesPerPixel a pixel:
// on success the caller owns (and frees) both buffers, on failure neither exists.
bool DecodeForConversion(const uint8_t* data, size_t size, int bytesPerPixel, uint8_t** raw, uint8_t** out,
                         int* w, int* h, int* comps) {
  *raw = DecodeRaw(data, size, w, h, comps);
  if (!*raw) return false;
  *out = new (std::nothrow) uint8_t[(size_t)*w * *h * bytesPerPixel];
  if (!*out) {
    delete[] * raw;
    return false;
  }
  return true;
}

}  // namespace

// Settles the pixel size first, so an unsupported type returns before anything is decoded. In
// 16-bit output the value 0 is reserved for transparent pixels.
uint8_t* geDecodeJPEGTexture(const uint8_t* data, size_t size, int* width, int* height, int* pitch,
                             int pixelType) {
  int bytes;
  if (pixelType == GE_PIXEL_RAW16 || pixelType == GE_PIXEL_RGB565)
    bytes = 2;
  else if (pixelType == GE_PIXEL_BGRA32 || pixelType == GE_PIXEL_CHANNEL8 ||
           pixelType == GE_PIXEL_CHANNEL8_CODED || pixelType == GE_PIXEL_ARGB4444)
    bytes = 4;
  else
    return nullptr;
  int w = 0, h = 0, comps = 0;
  uint8_t *raw, *out;
  if (!DecodeForConversion(data, size, bytes, &raw, &out, &w, &h, &comps)) return nullptr;
  const size_t count = (size_t)w * h;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* s = raw + i * comps;
    if (bytes == 2) {
      uint16_t v;
      if (comps == 3) {
        v = Pack565(s[0], s[1], s[2]);
        // An opaque colour must not pack to 0: (7, 3, 7) loses all its bits in Pack565 and is
        // stored as 1 instead.
        if (s[0] < 8 && s[1] < 4 && s[2] < 8) v = 1;
      } else if (s[3] <= 32) {
        // The fourth component serves as alpha with a hard threshold: 32 is transparent, 33 is
        // fully visible.
        v = 0;
      } else {
        // Four-component pixels are read with red in s[2], matching the 32-bit case below, which
        // copies them unchanged.
        v = Pack565(s[2], s[1], s[0]);
        if (s[2] < 8 && s[1] < 4 && s[0] < 8) v = 1;
      }
      std::memcpy(out + i * 2, &v, 2);
    } else if (comps == 3) {
      out[i * 4 + 0] = s[2];
      out[i * 4 + 1] = s[1];
      out[i * 4 + 2] = s[0];
      out[i * 4 + 3] = 255;
    } else {
      std::memcpy(out + i * 4, s, 4);
    }
  }
  delete[] raw;
  *width = w;
  *height = h;
  // Rows are packed without padding, so a 10 pixel wide 16-bit picture has a pitch of 20.
  if (pitch) *pitch = w * bytes;
  return out;
}

// *layout is both input and output: the request is read first and the layout really produced is
// written back on success. On failure it keeps the request.
uint8_t* geDecodeJPEG(const uint8_t* data, size_t size, int* width, int* height, int* layout,
                      bool* hasAlpha) {
  if (!layout) return nullptr;
  int requested = *layout;
  int bytes;
  if (requested == 1 || requested == 2 || requested == 4)
    bytes = 2;
  else if (requested == 5)
    bytes = 4;
  else if (requested == 9)
    bytes = 3;
  else
    return nullptr;
  int w = 0, h = 0, comps = 0;
  uint8_t *raw, *out;
  if (!DecodeForConversion(data, size, bytes, &raw, &out, &w, &h, &comps)) return nullptr;
  int final = requested;
  // 4:4:4:4 needs an alpha byte; other 16-bit requests come back as 5:6:5.
  if (bytes == 2 && (comps == 3 || requested == 1)) final = 2;
  const size_t count = (size_t)w * h;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* s = raw + i * comps;
    if (final == 2) {
      uint16_t v = (comps == 4 && s[3] <= 32) ? 0 : Pack565(s[0], s[1], s[2]);
      std::memcpy(out + i * 2, &v, 2);
    } else if (final == 4) {
      // Keeps the top four bits of each byte, alpha highest: red 128, green 64, blue 16 and alpha
      // 255 give 0xF841.
      uint16_t v = (uint16_t)(((s[3] >> 4) << 12) | ((s[0] >> 4) << 8) | ((s[1] >> 4) << 4) | (s[2] >> 4));
      std::memcpy(out + i * 2, &v, 2);
    } else if (final == 5) {
      out[i * 4 + 0] = s[2];
      out[i * 4 + 1] = s[1];
      out[i * 4 + 2] = s[0];
      out[i * 4 + 3] = comps == 4 ? s[3] : 255;
    } else {
      // The order stays as decoded, and a fourth component is left out.
      std::memcpy(out + i * 3, s, 3);
    }
  }
  delete[] raw;
  *width = w;
  *height = h;
  *layout = final;
  if (hasAlpha) *hasAlpha = comps == 4;
  return out;
}

bool geSaveJPEG(const char* path, int quality, const uint8_t* pixels, int width, int height) {
  if (!path || !pixels || width < 1 || height < 1) return false;
  // Volatile because it is set after setjmp and read after a jump; null tells the error branch
  // that there is no file to close yet.
  FILE* volatile fp = nullptr;
  jpeg_compress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnFatal;
  err.mgr.output_message = OnMessage;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    if (fp) std::fclose(fp);
    return false;
  }
  jpeg_create_compress(&cinfo);
  fp = std::fopen(path, "wb");
  if (!fp) {
    geLogPrintf(g_MessageLogger, 0, 0, "can't open %s", path);
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_stdio_dest(&cinfo, fp);
  cinfo.image_width = (JDIMENSION)width;
  cinfo.image_height = (JDIMENSION)height;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // Depends on in_color_space, so that is set before; it also resets the quality, so
  // jpeg_set_quality has to follow.
  jpeg_set_defaults(&cinfo);
  // TRUE limits the quantization tables to the 8-bit values that baseline JPEG allows.
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(pixels + (size_t)cinfo.next_scanline * width * 3);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  FILE* f = fp;
  fp = nullptr;
  // The library writes through stdio: a full disk shows up as a stream error or a failed close.
  const bool writeFailed = std::ferror(f) != 0;
  // Closes the file even after a write error, so the handle is not leaked. The stream error has to
  // be read before, because f is invalid afterwards.
  const bool closeFailed = std::fclose(f) != 0;
  if (writeFailed || closeFailed) {
    geLogPrintf(g_MessageLogger, 0, 0, "can't write %s", path);
    return false;
  }
  return true;
}
