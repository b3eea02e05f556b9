#pragma once

#include <cstddef>
#include <cstdint>

class geFile;

// Results of geTexture::Load.
constexpr int GE_TEX_OK = 0;
constexpr int GE_TEX_BAD_DEPTH = 1;                   // a TGA that is neither 24- nor 32-bit
constexpr int GE_TEX_NOT_ACCEPTED = (int)0x80000000;  // read, but not kept by the cache
constexpr int GE_TEX_NO_FILE_MEMORY = (int)0x80000001;
constexpr int GE_TEX_DECODE_FAILED = (int)0x80000002;  // undecodable or damaged data
constexpr int GE_TEX_NO_PIXEL_MEMORY = (int)0x80000004;

// One image of the display's texture cache: the pixels in one pixel type, their
// sizes, and the device texture the display makes from them.
class geTexture {
 public:
  geTexture();
  virtual ~geTexture();

  geTexture(const geTexture&) = delete;
  geTexture& operator=(const geTexture&) = delete;

  // Reads the whole file and decodes it into pixelType.
  int Load(geFile* file, int ignored, int pixelType);
  // The same on bytes already in memory (the file's whole content).
  int LoadFromMemory(const uint8_t* data, size_t size, int pixelType);

  int SetPixels(int sourceKind, int pixelType, const void* pixels, const void* palette, int width, int height,
                int pitch, int ignored);

  int AddRef();
  int Release();
  void FreeData();
  int Rotate(int code);
  int Resize(int fromWidth, int fromHeight, int toWidth, int toHeight);
  float GetTransparentFraction() const;
  int Pad(int width, int height);

  // Bytes per pixel of a pixel type as allocated by SetPixels (0 for block data).
  static int BytesPerPixel(int pixelType);
  static int Log2(unsigned value);

  // Sets an owned name text (file, folder or archive); copies the text.
  static void SetName(char*& field, const char* text);

  void* m_deviceTexture = nullptr;  // filled and released by the display
  uint8_t* m_pixels = nullptr;
  char* m_fileName = nullptr;
  char* m_folder = nullptr;
  char* m_archive = nullptr;
  uint32_t* m_palette = nullptr;  // 256 entries, GE_PIXEL_INDEX8 only
  uint16_t m_pixelType = 0;       // a gePixelType
  uint16_t m_width = 0;
  uint16_t m_height = 0;
  int m_imageWidth = 0;
  int m_imageHeight = 0;
  int m_textureWidth = 0;
  int m_textureHeight = 0;
  int m_log2Width = 0;
  int m_refCount = 0;
  bool m_hasAlpha = false;
  bool m_rotated = false;
  bool m_dynamic = false;
  bool m_mipmapped = false;  // made with mipmaps (kept when the device makes it again)
  int m_bitDepth = 16;
  int m_compressedSize = 0;
  bool m_pixelsNotOwned = false;
  size_t m_pixelBytes = 0;  // size of the m_pixels allocation
  // Read from a file the display can open again: it drops the pixels once the
  // device holds them and reads the file again when it makes the device
  // texture anew (the texture shift it was first made with is kept for that).
  bool m_reloadable = false;
  int m_madeShift = -1;
  int m_loadedAs = 0;  // the pixel type asked of Load

 private:
  int LoadTGA(const uint8_t* data, size_t size, int pixelType);
  int LoadPaletted(const uint8_t* data, size_t size);
  int LoadContainer(uint32_t kind, const uint8_t* data, size_t size, int pixelType);
  int LoadJPEG(const uint8_t* data, size_t size, int pixelType);
  void SetSizes(int width, int height);
  bool AllocPixels(size_t bytes);
};
