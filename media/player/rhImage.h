#pragma once
// The video library's own pictures (the transport bar's and the user
// overlay's): a 32-bit TGA, uncompressed or run-length, or a JPEG stream in
// the 0xABCD0004 container, read from "rh.ark" and made into a texture by
// the GL output.
//
// The readers trust nothing in the file: a picture of no size or of more
// than kMaxSide pixels a side is refused, run-length packets and copies stop
// at width x height pixels and at the end of the data, and a JPEG that does
// not decode to 3 or 4 components is refused (instead of ending the process).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "media/player/rhBaseOutput.h"

class rhARKMan;
class rhVideoOutputD3D;

// JPEG output forms (bytes per pixel 2, 2, 3, 4).
enum : int { RH_JPEG_565 = 1, RH_JPEG_4444 = 2, RH_JPEG_24 = 3, RH_JPEG_32 = 4 };

// Decodes a JPEG stream into the form; false (and no pixels) when libjpeg
// rejects the stream, when it does not decode to 3 or 4 components, or when
// a side is 0 or above the limit. libjpeg's own message goes to stderr.
bool rhDecodeJpeg(const uint8_t* data, size_t size, int form, std::vector<uint8_t>* pixels, int* width,
                  int* height, bool* alpha);

class rhImage {
 public:
  static constexpr uint32_t kContainerMagic = 0xABCD0004u;
  static constexpr size_t kContainerHeader = 52;
  static constexpr int kMaxSide = 4096;

  explicit rhImage(rhVideoOutputD3D* output = nullptr) : m_Output(output) {}
  virtual ~rhImage();
  rhImage(const rhImage&) = delete;
  rhImage& operator=(const rhImage&) = delete;

  // Reads the member of "rh.ark", decodes it and has the output make its
  // texture: 0, or -1 (logged) when it cannot be read or decoded.
  virtual int LoadImage(const char* name, rhARKMan* ark);
  // Decodes a file's bytes into the pixels (no texture): 0 or -1 (logged
  // with the name).
  int Decode(const uint8_t* data, size_t size, const char* name);
  virtual void Draw(const rhRect& rect);

  int Width() const { return m_Width; }
  int Height() const { return m_Height; }
  bool HasAlpha() const { return m_HasAlpha; }
  // Rows bottom first (a TGA's usual order): the texture takes them reversed.
  bool BottomUp() const { return m_BottomUp; }
  // 0xAARRGGBB, width x height, rows in file order.
  const std::vector<uint32_t>& Pixels() const { return m_Pixels; }

  // Set by the output's CreateImageTexture.
  int m_TexWidth = 0, m_TexHeight = 0;
  float m_UExtent = 1.0f, m_VExtent = 1.0f;
  void* m_Texture = nullptr;  // the output's texture

 private:
  bool DecodeTga(const uint8_t* data, size_t size, const char* name);
  bool DecodeJpegContainer(const uint8_t* data, size_t size, const char* name);

  int m_Width = 0, m_Height = 0;
  bool m_HasAlpha = false;
  bool m_BottomUp = true;
  std::vector<uint32_t> m_Pixels;
  rhVideoOutputD3D* m_Output;
};
