#pragma once
// Pixel types of the texture images, shared with the display and the meshes
// (geTexture::m_pixelType). The same numbers name the source layouts that
// geTexture::SetPixels converts from.
enum gePixelType : int {
  GE_PIXEL_DISPLAY = 0,       // asked for: the display's own type
  GE_PIXEL_INDEX4 = 0,        // as a source: 4-bit palette indices, two per byte, low nibble first
  GE_PIXEL_INDEX8 = 1,        // 8-bit palette indices
  GE_PIXEL_RESERVED16_2 = 2,  // 16-bit types nothing here produces
  GE_PIXEL_RESERVED16_3 = 3,
  GE_PIXEL_RAW16 = 4,             // 16-bit pixels as given
  GE_PIXEL_BGR24 = 5,             // bytes blue, green, red
  GE_PIXEL_BGRA32 = 6,            // bytes blue, green, red, alpha: the display's type at 32-bit colour
  GE_PIXEL_RGB565 = 7,            // 0 is transparent: the display's type at 16-bit colour
  GE_PIXEL_CHANNEL8 = 8,          // one 8-bit channel (from 32 bits: the blue byte where alpha is not 0)
  GE_PIXEL_CHANNEL8_CODED = 9,    // one 8-bit channel coded from the colour
  GE_PIXEL_RESERVED32_10 = 10,    // a 32-bit type nothing here produces
  GE_PIXEL_ARGB4444 = 11,         // 16-bit 4:4:4:4
  GE_PIXEL_CONTAINER_ALPHA = 12,  // 32-bit pixels of a container image with alpha
  GE_PIXEL_CONTAINER = 13,        // the same without alpha
  GE_PIXEL_DXT1 = 16,             // block-compressed, 8-byte blocks, every level as stored
  GE_PIXEL_DXT5 = 17,             // block-compressed, 16-byte blocks
};

// Block-compressed types carry their own mip chain and are never converted.
constexpr bool geIsBlockCompressed(int pixelType) {
  return pixelType == GE_PIXEL_DXT1 || pixelType == GE_PIXEL_DXT5;
}
