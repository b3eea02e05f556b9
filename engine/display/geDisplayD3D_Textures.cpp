// geDisplayD3D: device textures made from the cached images (sizes,
// reductions, block-compressed chains, mipmaps), locking and blank textures.
// The pixel work itself is engine/image's (geTextureSizes, geImageLevels).
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "engine/display/geDisplayD3D.h"
#include "engine/display/geDisplayD3DDetail.h"
#include "engine/display/geShaderD3D.h"
#include "engine/image/geImageLevels.h"
#include "engine/image/gePixelType.h"
#include "engine/image/geTexture.h"
#include "engine/image/geTextureSizes.h"
#include "engine/log/geMessageLogger.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/gfx/gfxTexture.h"

using namespace geDisplayD3DDetail;

namespace {

constexpr int kLockRetries = 3;

}  // namespace

gfxTexture* geDisplayD3D::DeviceTexture(const geTexture* texture) {
  return texture ? static_cast<gfxTexture*>(texture->m_deviceTexture) : nullptr;
}

// Takes the texture out of each place that could still use it before releasing it. Clearing
// m_deviceTexture lets PrepareTexture create it again later.
void geDisplayD3D::ReleaseDeviceTexture(geTexture* texture) {
  if (!texture) return;
  gfxTexture* t = DeviceTexture(texture);
  if (t) {
    if (m_device)
      for (uint32_t s = 0; s < 8; ++s)
        if (m_device->GetTexture(s) == t) m_device->SetTexture(s, nullptr);
    if (m_lastHookTexture == t) m_lastHookTexture = nullptr;
    // The basic effect binds its texture again at its next pass: it must not keep a released one.
    if (g_BasicEffect) g_BasicEffect->SetTexture("diffuse", nullptr);
    t->Release();
  }
  texture->m_deviceTexture = nullptr;
}

// Affects textures made from now on. Existing device textures are not rebuilt here.
void geDisplayD3D::SetTextureShift(int n) { m_textureShift = n; }

// Creates the device texture at its first use; callers can ask before each use, since an existing
// one returns at once.
bool geDisplayD3D::PrepareTexture(geTexture* texture) {
  if (!texture) return false;
  if (texture->m_deviceTexture) return true;
  return InitTexture(texture) == 0 && texture->m_deviceTexture;
}

int geDisplayD3D::GetBitsPerPixel(int pixelType) {
  switch (pixelType) {
    case GE_PIXEL_INDEX4:
      return 4;
    case GE_PIXEL_INDEX8:
    case GE_PIXEL_CHANNEL8:
    case GE_PIXEL_CHANNEL8_CODED:
      return 8;
    case GE_PIXEL_BGR24:
      return 24;
    case GE_PIXEL_BGRA32:
    case GE_PIXEL_RESERVED32_10:
      return 32;
    case GE_PIXEL_RESERVED16_2:
    case GE_PIXEL_RESERVED16_3:
    case GE_PIXEL_RAW16:
    case GE_PIXEL_RGB565:
    case GE_PIXEL_ARGB4444:
      return 16;
    // Types not listed, the block-compressed ones among them, have no whole-pixel size here and
    // give 0.
    default:
      return 0;
  }
}

void geDisplayD3D::DownsampleImage(const uint8_t* source, uint8_t* target, int sw, int sh, int tw, int th,
                                   int bpp) {
  geDownsampleBox(source, target, sw, sh, tw, th, bpp);
}

// Fills each level from the one above it, so the levels must be done from the top down. An 8x4
// texture with a full chain takes three passes: 4x2, 2x1 and 1x1. If a lock fails, the remaining
// levels keep their old contents.
void geDisplayD3D::GenerateMipmaps(gfxTexture* texture, int pixelType) {
  if (!texture) return;
  int bpp = pixelType == GE_PIXEL_RGB565 ? 2 : 4;
  // Adding 1 on the left avoids an unsigned subtraction; a texture with one level skips the loop.
  for (uint32_t level = 0; level + 1 < texture->GetLevelCount(); ++level) {
    gfxLockedRect a, b;
    if (GFX_FAILED(texture->LockRect(level, &a, nullptr, GFXLOCK_READONLY))) return;
    if (GFX_FAILED(texture->LockRect(level + 1, &b, nullptr, 0))) {
      texture->UnlockRect(level);
      return;
    }
    geDownsampleBox((const uint8_t*)a.pBits, (uint8_t*)b.pBits, (int)texture->LevelWidth(level),
                    (int)texture->LevelHeight(level), (int)texture->LevelWidth(level + 1),
                    (int)texture->LevelHeight(level + 1), bpp);
    texture->UnlockRect(level);
    texture->UnlockRect(level + 1);
  }
}

// Plans the size, creates the device texture and copies the pixels in, by one path for
// block-compressed data and another for plain pixels. It returns 0 on success, 1 for a null
// texture or a failed creation, 2 when the device is not ready and -1 when memory runs out while
// the image is laid out.
int geDisplayD3D::InitTexture(geTexture* texture) {
  if (!texture) return 1;
  const char* name = texture->m_fileName ? texture->m_fileName : "";
  if (!IsDeviceReady()) {
    geLogPrintf(g_MessageLogger, 0, 4,
                "geDisplayD3D::InitTexture - Whut Whoa - device not ready, texture = %s", name);
    texture->m_deviceTexture = nullptr;
    return 2;
  }
  // A repeated call replaces the device texture instead of adding a second one.
  if (texture->m_deviceTexture) ReleaseDeviceTexture(texture);
  // Pixels dropped after an earlier upload are read again, at their first
  // sizes, and reduced by the shift they were first made with.
  int shift = m_textureShift;
  if (!texture->m_pixels && texture->m_reloadable && texture->m_madeShift >= 0 && ReloadPixels(texture))
    shift = texture->m_madeShift;
  // A negative value means the texture has not been made yet, so the first shift is recorded for
  // later reloads.
  if (texture->m_madeShift < 0) texture->m_madeShift = m_textureShift;
  bool square = (m_caps.TextureCaps & GFXPTEXTURECAPS_SQUAREONLY) != 0;
  uint32_t width = texture->m_width, height = texture->m_height;
  if (width == 0) width = 1;
  if (height == 0) height = 1;
  const uint8_t* pixels = texture->m_pixels;
  // Without pixels the byte count must be 0, so that the copy code below reads nothing from the
  // null pointer.
  size_t pixelBytes = pixels ? texture->m_pixelBytes : 0;
  gfxTexture* dev = nullptr;
  auto failed = [&](GFXRESULT r) {
    if (r == GFXERR_OUTOFVIDEOMEMORY)
      Log(0, "geDisplayD3D::InitTexture - out of texture memory");
    else if (r == GFXE_OUTOFMEMORY)
      Log(0, "geDisplayD3D::InitTexture - out of system memory");
    else
      Log(0, "geDisplayD3D::InitTexture - parameter error");
    texture->m_deviceTexture = nullptr;
    // The sizes may be reduced already: the next attempt reads the file again.
    if (texture->m_reloadable && texture->m_pixels) {
      // Borrowed pixels are forgotten but not deleted. Pixels that cannot be reloaded are kept, as
      // there is no file to read them from again.
      if (!texture->m_pixelsNotOwned) delete[] texture->m_pixels;
      texture->m_pixels = nullptr;
      texture->m_pixelBytes = 0;
      texture->m_pixelsNotOwned = false;
    }
    return 1;
  };

  if (geIsBlockCompressed(texture->m_pixelType)) {
    const bool dxt1 = texture->m_pixelType == GE_PIXEL_DXT1;
    // Block compression stores 4x4 pixels together: 8 bytes per block for DXT1 and 16 for DXT5.
    uint32_t blockBytes = dxt1 ? 8 : 16;
    geTextureSizes sizes = gePlanBlockTextureSizes(width, height, square, shift, m_caps.MaxTextureWidth,
                                                   m_caps.MaxTextureHeight);
    // These three checks only log; creation goes on with the planned size.
    if (sizes.widthNotPow2)
      Log(0, "geDisplayD3D::InitTexture - Whut Whoa - compressed texture has to be pow2 and is not");
    if (sizes.heightNotPow2)
      Log(0, "geDisplayD3D::InitTexture - Whut Whoa - compressed texture has to be pow2 and is not");
    if (sizes.notSquare)
      Log(0, "geDisplayD3D::InitTexture - Whut Whoa - compressed texture has to be square and is not");
    uint32_t tw = sizes.layoutWidth, th = sizes.layoutHeight;
    texture->m_textureWidth = (int)tw;
    texture->m_textureHeight = (int)th;
    geLogPrintf(g_MessageLogger, 0, 5, "orig texture size = %d, %d", tw, th);
    geLogPrintf(g_MessageLogger, 0, 5, "texture shift = %d", shift);
    uint32_t w = sizes.width, h = sizes.height;
    geLogPrintf(g_MessageLogger, 0, 5, "max = %d, %d   modified texture size = %d, %d",
                m_caps.MaxTextureWidth, m_caps.MaxTextureHeight, w, h);
    // Zero levels asks for the full chain down to 1x1.
    GFXRESULT r =
        m_device->CreateTexture(w, h, 0, 0, dxt1 ? GFXFMT_DXT1 : GFXFMT_DXT5, GFXPOOL_MANAGED, &dev);
    if (GFX_FAILED(r)) return failed(r);
    // Compressed data is reduced by starting further down the stored chain, not by resampling. For
    // 256x256 DXT1 and one halving, the top level takes 64 * 64 * 8 = 32768 bytes, and the 128x128
    // level begins after it.
    size_t offset = geBlockChainOffset(tw, th, sizes.halvings, blockBytes);
    texture->m_textureWidth = (int)w;
    texture->m_textureHeight = (int)h;
    for (uint32_t level = 0; level < dev->GetLevelCount(); ++level) {
      size_t bytes = geBlockLevelBytes(dev->LevelWidth(level), dev->LevelHeight(level), blockBytes);
      gfxLockedRect lr;
      if (GFX_FAILED(dev->LockRect(level, &lr, nullptr, 0))) {
        offset += bytes;  // the next level's data still starts after this one's
        continue;
      }
      geLogPrintf(g_MessageLogger, 0, 5, "level = %d, %d byte to copy from %x to %x", (int)level, (int)bytes,
                  (unsigned)offset, (unsigned)(uintptr_t)lr.pBits);
      // The chain in memory may be shorter than the device wants: copy what is there.
      size_t have = offset < pixelBytes ? std::min(bytes, pixelBytes - offset) : 0;
      if (have) std::memcpy(lr.pBits, pixels + offset, have);
      // The missing part of a level is zeroed so it does not show stale memory: with 100 of 128
      // bytes present, the last 28 are set to 0.
      if (have < bytes) std::memset((uint8_t*)lr.pBits + have, 0, bytes - have);
      dev->UnlockRect(level);
      offset += bytes;
      m_textureMemory += (uint32_t)bytes;
    }
    if (pixels && offset > pixelBytes)
      geLogPrintf(g_MessageLogger, 0, 0,
                  "geDisplayD3D::InitTexture - compressed data of %s is %d bytes short", name,
                  (int)(offset - pixelBytes));
  } else {
    const bool rgb565 = texture->m_pixelType == GE_PIXEL_RGB565;
    // Anything that is neither block-compressed nor RGB565 is read as 4 bytes per pixel, so other
    // formats must be expanded before they get here.
    int bpp = rgb565 ? 2 : 4;
    geTextureSizes sizes =
        gePlanTextureSizes(width, height, square, shift, m_caps.MaxTextureWidth, m_caps.MaxTextureHeight);
    uint32_t tw = sizes.layoutWidth, th = sizes.layoutHeight;
    texture->m_textureWidth = (int)tw;
    texture->m_textureHeight = (int)th;
    int k = sizes.halvings;
    uint32_t w = sizes.width, h = sizes.height;
    // The image at texture size: rows padded to the texture width when they arrive shorter.
    std::vector<uint8_t> image;
    try {
      if (pixels) {
        // The image is laid out at the unreduced texture size first, and then box-filtered down to
        // w by h, so padding and picture shrink together.
        image = geLayOutPixels(pixels, pixelBytes, width, height, tw, th, bpp);
        if (k > 0) {
          std::vector<uint8_t> reduced((size_t)w * h * bpp);
          geDownsampleBox(image.data(), reduced.data(), (int)tw, (int)th, (int)w, (int)h, bpp);
          image.swap(reduced);
        }
      }
    } catch (const std::bad_alloc&) {
      geLogPrintf(g_MessageLogger, 0, 0,
                  "geDisplayD3D::InitTexture - Whut Whoa - can't memory for texure of %d x %d", (int)tw,
                  (int)th);
      texture->m_deviceTexture = nullptr;
      return -1;
    }
    if (k > 0) {
      // The image sizes follow the reduction but never fall below 1: 300x200 with two halvings
      // becomes 75x50, and 4x1 becomes 1x1.
      int nw = std::max(1, texture->m_width >> k), nh = std::max(1, texture->m_height >> k);
      texture->m_width = (uint16_t)nw;
      texture->m_height = (uint16_t)nh;
      texture->m_imageWidth = std::max(1, texture->m_imageWidth >> k);
      texture->m_imageHeight = std::max(1, texture->m_imageHeight >> k);
      // The reduced pixels replace the old ones as an unpadded image of the
      // reduced size, so a later creation (a dynamic texture after a reset)
      // reads them row by row as it read the original.
      uint8_t* replaced =
          pixels && !texture->m_reloadable ? new (std::nothrow) uint8_t[(size_t)nw * nh * bpp]() : nullptr;
      if (replaced) {
        // Leaves the padding out. If 300x200 was laid out at 512x256 and halved once, 150x100 of
        // the 256x128 pixels are kept.
        geCopyTopLeft(image.data(), w, h, replaced, (uint32_t)nw, (uint32_t)nh, bpp);
        if (!texture->m_pixelsNotOwned) delete[] texture->m_pixels;
        texture->m_pixels = replaced;
        texture->m_pixelsNotOwned = false;
        texture->m_pixelBytes = (size_t)nw * nh * bpp;
      }
    }
    texture->m_textureWidth = (int)w;
    texture->m_textureHeight = (int)h;
    // The display-wide switch turns the texture's own flag on but does not turn it off, so a
    // texture marked earlier keeps its full chain.
    if (m_mipmaps) texture->m_mipmapped = true;
    uint32_t levels = texture->m_mipmapped ? 0 : 1;
    GFXRESULT r;
    if (rgb565) {
      r = m_device->CreateTexture(w, h, levels, texture->m_dynamic ? GFXUSAGE_DYNAMIC : 0, GFXFMT_R5G6B5,
                                  GFXPOOL_MANAGED, &dev);
    } else if (texture->m_dynamic) {
      geLogPrintf(g_MessageLogger, 0, 4, "geDisplayD3D::InitTexture - Creating dynamic texture %s", name);
      // The default pool does not survive a reset, which is why InvalidateDeviceObjects releases
      // dynamic textures and RestoreDeviceObjects makes them again. The managed pool used for
      // static ones does survive.
      r = m_device->CreateTexture(w, h, levels, GFXUSAGE_DYNAMIC, GFXFMT_A8R8G8B8, GFXPOOL_DEFAULT, &dev);
    } else {
      r = m_device->CreateTexture(w, h, levels, 0, GFXFMT_A8R8G8B8, GFXPOOL_MANAGED, &dev);
    }
    if (GFX_FAILED(r)) return failed(r);
    if (!image.empty()) {
      // The level count comes from the device, so the chain matches what was really created. The
      // image is moved into the chain and must not be used after this.
      std::vector<geImageLevel> chain = geBuildMipChain(std::move(image), w, h, bpp, dev->GetLevelCount());
      for (uint32_t l = 0; l < chain.size(); ++l) {
        const geImageLevel& level = chain[l];
        gfxLockedRect lr;
        if (GFX_SUCCEEDED(dev->LockRect(l, &lr, nullptr, 0))) {
          // Rows are copied one at a time because the device may pad them. With 100 pixels of 4
          // bytes and a pitch of 512, row 3 starts at byte 1200 in the source and at 1536 in the
          // texture.
          for (uint32_t y = 0; y < level.height; ++y)
            std::memcpy((uint8_t*)lr.pBits + (size_t)y * lr.Pitch,
                        level.pixels.data() + (size_t)y * level.width * bpp, (size_t)level.width * bpp);
          dev->UnlockRect(l);
          if (bpp == 4) m_textureMemory += level.width * level.height * 4;
        }
      }
    }
  }
  texture->m_deviceTexture = dev;
  // The device holds the pixels now; a file-read texture is read again when needed.
  if (texture->m_reloadable && !texture->m_dynamic && texture->m_pixels) {
    // Dynamic textures are excluded because RestoreDeviceObjects builds them again from m_pixels.
    if (!texture->m_pixelsNotOwned) delete[] texture->m_pixels;
    texture->m_pixels = nullptr;
    texture->m_pixelBytes = 0;
    texture->m_pixelsNotOwned = false;
  }
  geLogPrintf(g_MessageLogger, 0, 5, "texture memory used = %d", (int)m_textureMemory);
  return 0;
}

// Creates the texture if needed and locks the whole top level. A non-null result must be paired
// with UnlockTexture; on failure, pitch is left unset. Writes reach level 0 only, so a texture
// with a chain needs GenerateMipmaps after the unlock.
void* geDisplayD3D::LockTexture(geTexture* texture, int* pitch) {
  if (!IsDeviceReady() || !PrepareTexture(texture)) return nullptr;
  gfxTexture* t = DeviceTexture(texture);
  if (!t) return nullptr;
  gfxLockedRect lr;
  for (int attempt = 0; attempt < kLockRetries; ++attempt)
    if (GFX_SUCCEEDED(t->LockRect(0, &lr, nullptr, 0))) {
      if (pitch) *pitch = lr.Pitch;
      return lr.pBits;
    }
  geLogPrintf(g_MessageLogger, 0, 0, "geDisplayD3D::LockTexture - could not lock %s after %d tries",
              texture->m_fileName ? texture->m_fileName : "", kLockRetries);
  return nullptr;
}

void geDisplayD3D::UnlockTexture(geTexture* texture) {
  if (!IsDeviceReady()) return;
  gfxTexture* t = DeviceTexture(texture);
  if (t) t->UnlockRect(0);
}

// The caller gets a new object that is not registered here. Sizes are stored in 16 bits and must
// not exceed 65535. If InitTexture fails, the object is still returned without a device texture,
// and PrepareTexture can try again.
geTexture* geDisplayD3D::CreateBlankTexture(int width, int height, int pixelType, int) {
  if (!IsDeviceReady() || width <= 0 || height <= 0) return nullptr;
  geTexture* t = new geTexture();
  t->m_width = (uint16_t)width;
  t->m_height = (uint16_t)height;
  t->m_imageWidth = width;
  t->m_imageHeight = height;
  t->m_pixelType = (uint16_t)pixelType;
  t->m_bitDepth = GetBitsPerPixel(pixelType);
  t->m_dynamic = false;
  InitTexture(t);
  return t;
}
