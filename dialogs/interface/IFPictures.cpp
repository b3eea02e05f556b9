/*
 * Makes JPEG files out of JPEG or PNG pictures: thumbnails, two players side by side, and a
 * picture with an icon blended in. Each job runs through the same steps: Decode fills an Image in
 * memory, Scale or a pixel loop changes it, and SaveJpeg writes it. IFMakeVersusPicture chains two
 * jobs through the output file, which the second reads back. The functions that return a path keep
 * it in static buffers.
 */
#include "dialogs/interface/IFPictures.h"

#include <strings.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/interface/DialogsLink.h"
#include "dialogs/interface/IFFolders.h"
#include "engine/files/gePaths.h"
#include "engine/image/geJPEG.h"
#include "engine/image/gePNG.h"
#include "engine/image/geResample.h"
#include "engine/log/geMessageLogger.h"

namespace {

constexpr int kPath = 260;
// A returned path is valid until the next successful call of the same function, so callers that
// keep it need a copy. The versus path has its own buffer and does not disturb this one.
char s_ThumbnailPath[kPath];
char s_VersusPath[kPath];

struct Image {
  std::vector<uint32_t> pixels;  // blue, green, red, alpha
  int width = 0;
  int height = 0;
};

// The extension alone picks the decoder, in any letter case; other extensions fail before the file
// is read. The image is filled only on success.
bool Decode(const char* path, Image* image) {
  const char* ext = path ? geGetFileExtension(path) : nullptr;
  if (!ext) return false;
  const bool jpeg = strcasecmp(ext, "jpg") == 0 || strcasecmp(ext, "jpeg") == 0;
  const bool png = strcasecmp(ext, "png") == 0;
  if (!jpeg && !png) return false;
  std::string bytes;
  if (!IFReadWholeFile(path, &bytes) || bytes.empty()) return false;
  int w = 0, h = 0;
  uint8_t* decoded = nullptr;
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  if (jpeg) {
    int layout = 5;
    bool alpha = false;
    decoded = geDecodeJPEG(data, bytes.size(), &w, &h, &layout, &alpha);
  } else {
    decoded = geDecodePNG(data, bytes.size(), &w, &h, 0, 6);
  }
  if (!decoded || w <= 0 || h <= 0) {
    // The decoder's buffer belongs to this function and is freed on both ways out; delete[] on
    // null does nothing.
    delete[] decoded;
    return false;
  }
  image->width = w;
  image->height = h;
  image->pixels.resize(static_cast<size_t>(w) * h);
  // Relies on both decoders giving four bytes per pixel in the order of Image.
  std::memcpy(image->pixels.data(), decoded, image->pixels.size() * 4);
  delete[] decoded;
  return true;
}

// Scaled so that the larger side becomes size; each side at least 1 pixel.
Image Scale(const Image& source, int size) {
  // For size 256, a 1024 by 768 picture has scale 0.25 and becomes 256 by 192. Smaller pictures
  // are enlarged. A 1000 by 2 picture would get height 0, which the lower limit of 1 prevents.
  const float scale = static_cast<float>(size) / static_cast<float>(std::max(source.width, source.height));
  Image out;
  out.width = std::max(1, static_cast<int>(static_cast<double>(source.width) * static_cast<double>(scale)));
  out.height = std::max(1, static_cast<int>(static_cast<double>(source.height) * static_cast<double>(scale)));
  out.pixels.resize(static_cast<size_t>(out.width) * out.height);
  geResampleImage(source.width, source.height, out.width, out.height, source.pixels.data(),
                  out.pixels.data());
  return out;
}

bool SaveJpeg(const char* path, const Image& image) {
  // Repacks to three bytes per pixel with red first; alpha is dropped.
  std::vector<uint8_t> rgb(static_cast<size_t>(image.width) * image.height * 3);
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    const uint32_t p = image.pixels[i];
    rgb[i * 3 + 0] = static_cast<uint8_t>(p >> 16);
    rgb[i * 3 + 1] = static_cast<uint8_t>(p >> 8);
    rgb[i * 3 + 2] = static_cast<uint8_t>(p);
  }
  return geSaveJPEG(path, 80, rgb.data(), image.width, image.height);
}

}  // namespace

bool IFMakeThumbnail(const char* picture, const char* thumbnail, int size) {
  Image source;
  if (size < 1 || !Decode(picture, &source)) return false;
  return SaveJpeg(thumbnail, Scale(source, size));
}

const char* IFMakeThumbnailFile(const char* picture, const char* name) {
  if (!picture || !*picture) return nullptr;
  char path[kPath];
  if (!name || !*name) {
    std::string base = picture;
    // Cuts at the last dot, so "photos/me.png" leads to "photos/me_thumb.jpg".
    const size_t dot = base.rfind('.');
    if (dot != std::string::npos) base.resize(dot);
    if (!IFFormatPath(path, sizeof(path), "%s_thumb.jpg", base.c_str())) return nullptr;
  } else if (std::strchr(name, '/') || std::strchr(name, '\\')) {
    if (!IFFormatPath(path, sizeof(path), "%s", name)) return nullptr;
  } else {
    if (!IFIsLegalName(name)) return nullptr;
    char folder[kPath];
    geGetFileDirectory(picture, folder);
    if (!IFFormatPath(path, sizeof(path), "%s/%s", folder, name)) return nullptr;
  }
  if (!IFMakeThumbnail(picture, path, 256)) return nullptr;
  // The static buffer changes only after the thumbnail is written, so a failed call leaves the
  // earlier path intact.
  std::memcpy(s_ThumbnailPath, path, sizeof(path));
  return s_ThumbnailPath;
}

bool IFMakePairPicture(const char* first, const char* second, const char* out, int size, int* seam) {
  Image a, b;
  // Below 2, the half size passed to Scale would be 0.
  if (size < 2 || !Decode(first, &a) || !Decode(second, &b)) return false;
  a = Scale(a, size / 2);
  b = Scale(b, size / 2);
  Image pair;
  pair.width = a.width + b.width;
  pair.height = std::max(a.height, b.height);
  // Starts opaque white. Both pictures are aligned at the top, so the area under the shorter one
  // stays white.
  pair.pixels.assign(static_cast<size_t>(pair.width) * pair.height, 0xFFFFFFFFu);
  for (int y = 0; y < pair.height; ++y) {
    if (y < a.height)
      std::copy_n(&a.pixels[static_cast<size_t>(y) * a.width], a.width,
                  &pair.pixels[static_cast<size_t>(y) * pair.width]);
    if (y < b.height)
      std::copy_n(&b.pixels[static_cast<size_t>(y) * b.width], b.width,
                  &pair.pixels[static_cast<size_t>(y) * pair.width + a.width]);
  }
  if (seam) *seam = a.width;
  return SaveJpeg(out, pair);
}

bool IFOverlayIcon(const char* picture, const char* icon, int centreX, const char* out) {
  Image image;
  if (!Decode(picture, &image)) return false;
  std::vector<uint32_t> iconPixels;
  int iw = 0, ih = 0;
  if (!links::Dialogs().LoadArtPixels(icon, &iconPixels, &iw, &ih) || iw <= 0 || ih <= 0 ||
      iconPixels.size() < static_cast<size_t>(iw) * ih) {
    geLogPrintf(g_MessageLogger, 0, 0, "IFOverlayIcon - icon %s not available", icon ? icon : "");
    return false;
  }
  // Centres by whole pixels: centreX 128 and an icon 64 wide give left 96. Either value may be
  // negative for a large icon, and the loops skip the pixels that fall outside.
  const int left = centreX - iw / 2, top = image.height / 2 - ih / 2;
  for (int y = 0; y < ih; ++y) {
    const int py = top + y;
    if (py < 0 || py >= image.height) continue;
    for (int x = 0; x < iw; ++x) {
      const int px = left + x;
      if (px < 0 || px >= image.width) continue;
      const uint32_t s = iconPixels[static_cast<size_t>(y) * iw + x];
      uint32_t& d = image.pixels[static_cast<size_t>(py) * image.width + px];
      // The icon's alpha weighs each colour: 200 under an icon value of 100 with alpha 128 gives
      // 149.8, cut to 149. The result is made opaque whatever the icon's alpha.
      const double alpha = static_cast<double>(s >> 24) / 255.0;
      uint32_t result = 0xFF000000u;
      for (int shift = 0; shift < 24; shift += 8) {
        const double pc = (d >> shift) & 0xFF, ic = (s >> shift) & 0xFF;
        result |= static_cast<uint32_t>(static_cast<int>(pc * (1.0 - alpha) + ic * alpha)) << shift;
      }
      d = result;
    }
  }
  return SaveJpeg(out, image);
}

// The pair must be on disk before the icon step, which decodes out again and overwrites it. Since
// Decode goes by extension, out needs a JPEG extension for the icon to appear. Each player gets at
// most 128 pixels a side, and seam puts the icon over their border.
const char* IFMakeVersusPicture(const char* first, const char* second, const char* out) {
  int seam = 0;
  if (!out || !IFMakePairPicture(first, second, out, 256, &seam)) return nullptr;
  // Without the icon the pair picture stands alone.
  IFOverlayIcon(out, "vs_icon_64.tga", seam, out);
  IFFormatPath(s_VersusPath, sizeof(s_VersusPath), "%s", out);
  return s_VersusPath;
}
