/*
 * Turns picture files into 32-bit pixels and hands them to the output for texturing and drawing.
 * LoadImage fetches an archive member, Decode picks the TGA or the JPEG reader from the first
 * bytes, and that reader sets pixels, size and row order before the output makes the texture.
 * rhDecodeJpeg can also be called by itself and offers smaller pixel forms. Errors inside libjpeg
 * come back to it by longjmp, so its buffers are plain pointers freed by hand.
 */
#include "media/player/rhImage.h"

// jpeglib.h uses FILE without including <cstdio> itself.
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/log/geMessageLogger.h"
#include "media/player/rhARKMan.h"
#include "media/player/rhVideoOutputD3D.h"

namespace {

struct JpegError {
  // Must stay the first member: libjpeg passes back a pointer to it, which JpegErrorExit casts to
  // the whole struct to reach jump.
  jpeg_error_mgr mgr;
  jmp_buf jump;
};

// libjpeg's message on stderr, then back to the decoder.
[[noreturn]] void JpegErrorExit(j_common_ptr cinfo) {
  (*cinfo->err->output_message)(cinfo);
  // libjpeg requires that error_exit does not return; this lands in the setjmp branch of
  // rhDecodeJpeg.
  std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

// Warnings of a damaged stream would flood stderr; only errors are told.
void JpegQuiet(j_common_ptr, int) {}

void ConvertRow(const uint8_t* in, int components, int width, int form, uint8_t* out) {
  for (int x = 0; x < width; ++x, in += components) {
    const uint8_t r = in[0], g = in[1], b = in[2];
    const bool four = components == 4;
    const uint8_t k = four ? in[3] : 0xFF;
    switch (form) {
      case RH_JPEG_565: {
        // Red 255, green 128, blue 0 packs to 0xFC00, stored as 00 FC. With no alpha bits in this
        // form, a fourth component of 32 or less turns the pixel to 0.
        const uint16_t v =
            (!four || k > 32) ? uint16_t((r >> 3) << 11 | (g >> 2) << 5 | b >> 3) : uint16_t(0);
        out[0] = uint8_t(v);
        out[1] = uint8_t(v >> 8);
        out += 2;
        break;
      }
      case RH_JPEG_4444: {
        const uint16_t a = four ? uint16_t(k >> 4) : uint16_t(0xF);
        // Each channel keeps its upper four bits: 0x12, 0x34, 0x56 from three components gives
        // 0xF135.
        const uint16_t v = uint16_t(a << 12 | (r >> 4) << 8 | (g & 0xF0) | b >> 4);
        out[0] = uint8_t(v);
        out[1] = uint8_t(v >> 8);
        out += 2;
        break;
      }
      case RH_JPEG_24: {
        const bool keep = !four || k > 32;
        out[0] = keep ? r : 0;
        out[1] = keep ? g : 0;
        out[2] = keep ? b : 0;
        out += 3;
        break;
      }
      default: {
        if (four) {
          std::memcpy(out, in, 4);
        } else {
          const uint32_t v = 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
          std::memcpy(out, &v, 4);
        }
        out += 4;
        break;
      }
    }
  }
}

// An unknown form counts as four bytes, matching the default case of ConvertRow; if the two
// disagreed, rows would overrun the output buffer.
int FormBytes(int form) {
  return form == RH_JPEG_565 || form == RH_JPEG_4444 ? 2 : form == RH_JPEG_24 ? 3 : 4;
}

uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

}  // namespace

bool rhDecodeJpeg(const uint8_t* data, size_t size, int form, std::vector<uint8_t>* pixels, int* width,
                  int* height, bool* alpha) {
  pixels->clear();
  // The upper limit keeps the cast to unsigned long below lossless even where that type has 32
  // bits.
  if (!data || size == 0 || size > 0x7FFFFFFFu) return false;
  jpeg_decompress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegErrorExit;
  err.mgr.emit_message = JpegQuiet;
  // Freed on every way out, the jump included.
  uint8_t* volatile row = nullptr;
  // The pointers are volatile because they change after setjmp; an ordinary local would have an
  // indeterminate value once longjmp returns there.
  uint8_t* volatile out = nullptr;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    std::free(row);
    std::free(out);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  // Tested before any buffer is sized: at 4096 a side and four bytes per pixel the output is at
  // most 64 MiB.
  if (cinfo.image_width == 0 || cinfo.image_height == 0 || cinfo.image_width > unsigned(rhImage::kMaxSide) ||
      cinfo.image_height > unsigned(rhImage::kMaxSide)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_start_decompress(&cinfo);
  const int comps = cinfo.output_components;
  if (comps != 3 && comps != 4) {
    // A grey or otherwise coded stream: refused, not a reason to end.
    geLogPrintf(g_MessageLogger, 0, 0, "rhImage - JPEG with %d components is not supported", comps);
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  const int w = int(cinfo.output_width), h = int(cinfo.output_height);
  const size_t stride = size_t(w) * size_t(FormBytes(form));
  row = static_cast<uint8_t*>(std::malloc(size_t(w) * size_t(comps)));
  out = static_cast<uint8_t*>(std::malloc(stride * size_t(h)));
  if (!row || !out) {
    jpeg_destroy_decompress(&cinfo);
    std::free(row);
    std::free(out);
    return false;
  }
  while (cinfo.output_scanline < cinfo.output_height) {
    const size_t y = cinfo.output_scanline;
    JSAMPROW rows[1] = {row};
    // Leaving early makes jpeg_finish_decompress raise an error, since rows are still due, and
    // that ends in the setjmp branch. Rows not yet written therefore do not reach pixels.
    if (jpeg_read_scanlines(&cinfo, rows, 1) != 1) break;
    ConvertRow(row, comps, w, form, out + y * stride);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  pixels->assign(out, out + stride * size_t(h));
  std::free(row);
  std::free(out);
  *width = w;
  *height = h;
  *alpha = comps == 4;
  return true;
}

rhImage::~rhImage() {
  if (m_Output) m_Output->ReleaseImageTexture(this);
}

bool rhImage::DecodeTga(const uint8_t* data, size_t size, const char* name) {
  if (size < 18) {
    geLogPrintf(g_MessageLogger, 0, 0, "rhImage::LoadImage - %s is cut short", name);
    return false;
  }
  const int type = data[2];
  const int w = U16(data + 12), h = U16(data + 14), bits = data[16];
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
    geLogPrintf(g_MessageLogger, 0, 0, "rhImage::LoadImage - %s has a size of %d x %d", name, w, h);
    return false;
  }
  if (bits != 32 && bits != 24) {
    geLogPrintf(g_MessageLogger, 0, 0, "rhImage::LoadImage - Can't open %s, unsupported format", name);
    return false;
  }
  if (bits == 24) geLogPrintf(g_MessageLogger, 0, 0, "Error tga does not have alpha");
  // The ID field and a colour map, were there any, come before the pixels.
  const size_t mapBytes = data[1] ? size_t(U16(data + 5)) * size_t((data[7] + 7) / 8) : 0;
  // An ID field of 26 bytes and no colour map put the pixels at 44. Map entries are rounded up to
  // whole bytes, so 15 bits count as 2.
  size_t at = 18 + size_t(data[0]) + mapBytes;
  const size_t bpp = size_t(bits / 8), count = size_t(w) * size_t(h);
  std::vector<uint32_t> px(count, 0);
  bool alpha = false;
  // The file stores blue, green, red, alpha: bytes 10 20 30 80 become 0x80302010. One pixel with
  // alpha under 255 is enough to mark the picture as having alpha.
  auto pixel = [&](const uint8_t* p) {
    const uint32_t a = bpp == 4 ? p[3] : 0xFFu;
    if (a < 255) alpha = true;
    return a << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
  };
  bool complete = true;
  // Decode passes on types 2 and 10 only, so the other branch reads run-length packets.
  if (type == 2) {
    // The offset is tested first because size - at would wrap; dividing the rest by bpp avoids a
    // product.
    if (at > size || (size - at) / bpp < count) {
      complete = false;
    } else {
      for (size_t i = 0; i < count; ++i, at += bpp) px[i] = pixel(data + at);
    }
  } else {
    size_t i = 0;
    while (i < count) {
      if (at >= size) {
        complete = false;
        break;
      }
      const uint8_t head = data[at++];
      // The low seven bits hold the count less one: 0x83 repeats one pixel four times, 0x03 is
      // followed by four separate pixels. A packet reaching past the picture is cut to the pixels
      // still due.
      const size_t n = std::min(size_t(head & 0x7F) + 1, count - i);
      if (head & 0x80) {
        if (size - at < bpp) {
          complete = false;
          break;
        }
        const uint32_t v = pixel(data + at);
        at += bpp;
        for (size_t k = 0; k < n; ++k) px[i++] = v;
      } else {
        if ((size - at) / bpp < n) {
          complete = false;
          break;
        }
        for (size_t k = 0; k < n; ++k, at += bpp) px[i++] = pixel(data + at);
      }
    }
  }
  if (!complete) {
    geLogPrintf(g_MessageLogger, 0, 0, "rhImage::LoadImage - %s is cut short", name);
    return false;
  }
  // Members are set only once the data proved complete, so a short file leaves no partial picture.
  m_Width = w;
  m_Height = h;
  m_HasAlpha = alpha;
  // A set bit 0x20 in the descriptor byte means the top row comes first.
  m_BottomUp = (data[17] & 0x20) == 0;
  m_Pixels = std::move(px);
  return true;
}

bool rhImage::DecodeJpegContainer(const uint8_t* data, size_t size, const char* name) {
  std::vector<uint8_t> bytes;
  int w = 0, h = 0;
  bool alpha = false;
  // The size test comes first, so the subtraction in the call cannot wrap and the stream has at
  // least one byte.
  if (size <= kContainerHeader ||
      !rhDecodeJpeg(data + kContainerHeader, size - kContainerHeader, RH_JPEG_32, &bytes, &w, &h, &alpha)) {
    geLogPrintf(g_MessageLogger, 0, 0, "rhImage::LoadImage - Can't decode %s", name);
    return false;
  }
  m_Pixels.assign(size_t(w) * size_t(h), 0);
  // RH_JPEG_32 gives four bytes per pixel, so bytes holds exactly what m_Pixels takes.
  std::memcpy(m_Pixels.data(), bytes.data(), m_Pixels.size() * 4);
  m_Width = w;
  m_Height = h;
  m_HasAlpha = alpha;
  m_BottomUp = false;  // decoding order: the top row first
  return true;
}

int rhImage::Decode(const uint8_t* data, size_t size, const char* name) {
  if (!name) name = "";
  m_Pixels.clear();
  m_Width = m_Height = 0;
  uint32_t magic = 0;
  if (size >= 4) std::memcpy(&magic, data, 4);
  bool ok;
  // The third byte can be tested before the magic without a clash: in little-endian order the
  // magic is 04 00 CD AB, whose third byte is neither 2 nor 10.
  if (size >= 3 && (data[2] == 2 || data[2] == 10)) {
    ok = DecodeTga(data, size, name);
  } else if (size >= 4 && magic == kContainerMagic) {
    ok = DecodeJpegContainer(data, size, name);
  } else {
    geLogPrintf(g_MessageLogger, 0, 0, "rhImage::LoadImage - Can't open %s, unsupported format", name);
    return -1;
  }
  if (!ok) {
    m_Pixels.clear();
    m_Width = m_Height = 0;
    return -1;
  }
  return 0;
}

int rhImage::LoadImage(const char* name, rhARKMan* ark) {
  uint8_t* data = nullptr;
  const int size = ark ? ark->LoadMember(&data, nullptr, "rh.ark", name) : -1;
  if (size <= 0 || !data) {
    // The member's buffer is released here on both paths; delete[] accepts null, so a failed read
    // needs no test.
    delete[] data;
    geLogPrintf(g_MessageLogger, 0, 0, "rhImage::LoadImage - Can't open %s", name);
    return -1;
  }
  const int r = Decode(data, size_t(size), name);
  delete[] data;
  if (r != 0) return -1;
  // Without an output the decoded pixels remain available and the load still counts as a success.
  if (m_Output) m_Output->CreateImageTexture(this);
  return 0;
}

void rhImage::Draw(const rhRect& rect) {
  if (m_Output) m_Output->DrawImage(rect, this, 0);
}
