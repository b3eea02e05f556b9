// geDisplay: the font and texture caches and the address files read through
// the archive manager.
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "engine/display/geDisplay.h"
#include "engine/display/geFont.h"
#include "engine/files/geARKMan.h"
#include "engine/files/geFile.h"
#include "engine/image/gePixelType.h"
#include "engine/image/geTexture.h"
#include "engine/log/geMessageLogger.h"
#include "engine/strings/geStrings.h"

namespace {

// Ignores case and treats null as an empty name, so a null folder matches the "" that LoadTexture
// stores for it.
bool SameName(const char* a, const char* b) { return strcasecmp(a ? a : "", b ? b : "") == 0; }

}  // namespace

// Returns the cached font of that name or reads it from "<name>.fnt". A font returned here carries
// one reference for the caller, to be given back through ReleaseFont.
geFont* geDisplay::LoadFont(const char* name, const char* folder, const char* archive) {
  char wanted[256];
  GE_strcpy_s(wanted, sizeof(wanted), name ? name : "");
  bool substituted = false;
  // On a 240 x 240 screen with a 320-wide design, these names move to a smaller face and load at
  // scale 1.0 instead of the display's scale. The else-if chain allows one step only: "Tahoma8"
  // becomes "Small Fonts7" and does not go on to "Small Fonts6".
  if (m_width == 240 && m_height == 240 && m_designWidth == 320) {
    if (SameName(wanted, "Small Fonts6")) {
      substituted = true;
    } else if (SameName(wanted, "Small Fonts7")) {
      GE_strcpy_s(wanted, sizeof(wanted), "Small Fonts6");
      substituted = true;
    } else if (SameName(wanted, "Tahoma8")) {
      GE_strcpy_s(wanted, sizeof(wanted), "Small Fonts7");
      substituted = true;
    }
  }
  // Compares the name the font itself reports with the name after substitution; folder and archive
  // play no part in the match.
  for (int i = 0; i < m_fontCount; ++i)
    if (SameName(m_fonts[i]->GetName(), wanted)) {
      m_fonts[i]->AddRef();
      return m_fonts[i];
    }
  geFont* font = CreateFont();
  font->m_colourDepth = m_depth;
  char fileName[256];
  GE_strcpy_s(fileName, sizeof(fileName), wanted);
  GE_strcat_s(fileName, sizeof(fileName), ".fnt");
  geFile* file = m_arkMan ? m_arkMan->Open(fileName, folder, archive, 0x80000000u, 3) : nullptr;
  if (!file) {
    geLogPrintf(g_MessageLogger, 0, 0, "Could not load font %s", fileName);
    delete font;
    // A missing file falls back to the first cached font, with a reference added as for a normal
    // hit. The result is null only when no font is cached.
    if (m_fontCount == 0) return nullptr;
    m_fonts[0]->AddRef();
    return m_fonts[0];
  }
  font->Load(file, substituted ? 1.0f : m_scaleX, substituted ? 1.0f : m_scaleY);
  delete file;
  geFont** grown = new geFont*[m_fontCount + 1];
  std::copy(m_fonts, m_fonts + m_fontCount, grown);
  grown[m_fontCount++] = font;
  delete[] m_fonts;
  m_fonts = grown;
  font->AddRef();
  return font;
}

// Takes the font out of the cache before deleting it, so LoadFont cannot find a dead pointer.
// While references remain, nothing else changes.
void geDisplay::ReleaseFont(geFont* font) {
  if (!font || m_fontCount == 0) return;
  if (font->Release() != 0) return;
  for (int i = 0; i < m_fontCount; ++i)
    if (m_fonts[i] == font) {
      std::copy(m_fonts + i + 1, m_fonts + m_fontCount, m_fonts + i);
      --m_fontCount;
      break;
    }
  delete font;
}

// The first cached font serves as the default. It carries a new reference, so the caller must
// release it.
geFont* geDisplay::GetDefaultFont() {
  if (m_fontCount == 0) return nullptr;
  m_fonts[0]->AddRef();
  return m_fonts[0];
}

// Does not search the font cache, so a font listed in m_fonts must go through ReleaseFont instead,
// or its entry would outlive it.
void geDisplay::ReleaseFontObject(geFont* font) {
  if (font && font->Release() == 0) delete font;
}

// --- textures

void geDisplay::AppendTexture(geTexture* texture) {
  geTexture** grown = new geTexture*[m_textureCount + 1];
  std::copy(m_textures, m_textures + m_textureCount, grown);
  grown[m_textureCount++] = texture;
  delete[] m_textures;
  m_textures = grown;
}

// Closes the gap and keeps the order: removing B from A, B, C leaves A, C. The texture itself is
// not deleted.
void geDisplay::RemoveTexture(geTexture* texture) {
  for (int i = 0; i < m_textureCount; ++i)
    if (m_textures[i] == texture) {
      std::copy(m_textures + i + 1, m_textures + m_textureCount, m_textures + i);
      --m_textureCount;
      return;
    }
}

// Returns a cached texture or reads, registers and initialises a new one, with a reference for the
// caller to give back through ReleaseTexture. Null means failure, with the reason in m_lastError.
geTexture* geDisplay::LoadTexture(const char* file, const char* folder, const char* archive, int pixelType,
                                  bool rotate, bool rescale) {
  // Resolved before loading, so m_loadedAs records the real type and a later reload asks for the
  // same one.
  if (pixelType == GE_PIXEL_DISPLAY) pixelType = m_pixelType;
  for (int i = 0; i < m_textureCount; ++i) {
    geTexture* t = m_textures[i];
    // The three names are the whole key. A hit comes back as it was first loaded, whatever pixel
    // type, rotation or rescaling this call asks for.
    if (SameName(t->m_fileName, file) && SameName(t->m_folder, folder) && SameName(t->m_archive, archive)) {
      t->AddRef();
      return t;
    }
  }
  geTexture* tex = new geTexture();
  tex->m_bitDepth = m_depth;
  geFile* f = m_arkMan && file ? m_arkMan->Open(file, folder, archive, 0x80000000u, 3) : nullptr;
  if (!f) {
    m_lastError = GE_DISPLAY_ERR_ASSET;
    geLogPrintf(g_MessageLogger, 0, 0, "Could not load texture %s", file ? file : "");
    delete tex;
    return nullptr;
  }
  int result = tex->Load(f, 0, pixelType);
  m_lastError = (uint32_t)result;
  if (result != 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "Error loading texture %s", file);
    f->Close();
    delete f;
    delete tex;
    return nullptr;
  }
  if (rotate) tex->Rotate(m_orientation);
  AppendTexture(tex);
  // These names are both the cache key and the path ReloadPixels opens again.
  geTexture::SetName(tex->m_fileName, file);
  geTexture::SetName(tex->m_folder, folder ? folder : "");
  geTexture::SetName(tex->m_archive, archive ? archive : "");
  f->Close();
  delete f;
  // The file is read again when the device texture is made anew, unless the
  // pixels were changed after reading or the folders it came from are a
  // passing base (the file could not be found again).
  const bool resized = rescale && (m_scaleX != 1.0f || m_scaleY != 1.0f);
  tex->m_reloadable = !rotate && !resized && (!m_arkMan || m_arkMan->GetBaseDepth() == 0) &&
                      pixelType != GE_PIXEL_INDEX8 && pixelType != GE_PIXEL_INDEX4;
  tex->m_loadedAs = pixelType;
  InitTexture(tex);
  tex->AddRef();
  if (resized) {
    // For a quarter-turned display the design size is swapped: a 320 x 240 design is passed as 240
    // x 320, to be fitted to m_width x m_height.
    bool turned = m_orientation == 1 || m_orientation == 3;
    tex->Resize(turned ? m_designHeight : m_designWidth, turned ? m_designWidth : m_designHeight, m_width,
                m_height);
  }
  return tex;
}

// Makes a new texture on each call without looking for the name in the cache. The entry is listed
// with empty folder and archive, so a later LoadTexture for the same bare name can find it.
geTexture* geDisplay::CreateTexture(int sourceKind, int pixelType, const void* pixels, const void* palette,
                                    int width, int height, int pitch, int ignored, const char* name,
                                    bool dynamic) {
  geTexture* tex = new geTexture();
  tex->m_bitDepth = m_depth;
  if (tex->SetPixels(sourceKind, pixelType, pixels, palette, width, height, pitch, ignored) != 0) {
    // A texture without pixels would only fail later, at draw time.
    geLogPrintf(g_MessageLogger, 0, 0, "geDisplay::CreateTexture - could not take the pixels of %s (%d x %d)",
                name ? name : "", width, height);
    delete tex;
    return nullptr;
  }
  geTexture::SetName(tex->m_fileName, name ? name : "");
  geTexture::SetName(tex->m_folder, "");
  geTexture::SetName(tex->m_archive, "");
  tex->m_dynamic = dynamic;
  AppendTexture(tex);
  InitTexture(tex);
  tex->AddRef();
  return tex;
}

// Returns true when pixels are present at the end, including when they were never dropped. On
// failure the texture keeps its old fields.
bool geDisplay::ReloadPixels(geTexture* texture) {
  if (!texture) return false;
  if (texture->m_pixels) return true;
  if (!texture->m_reloadable) return false;
  geFile* f = m_arkMan
                  ? m_arkMan->Open(texture->m_fileName, texture->m_folder, texture->m_archive, 0x80000000u, 3)
                  : nullptr;
  geTexture again;
  const int result = f ? again.Load(f, 0, texture->m_loadedAs) : -1;
  if (f) {
    f->Close();
    delete f;
  }
  if (result != 0 || !again.m_pixels) {
    geLogPrintf(g_MessageLogger, 0, 0, "Could not load texture %s again: it is left blank",
                texture->m_fileName ? texture->m_fileName : "");
    return false;
  }
  texture->m_pixels = again.m_pixels;
  texture->m_pixelBytes = again.m_pixelBytes;
  texture->m_pixelsNotOwned = false;
  // The pixel block now belongs to the caller's texture; clearing the pointer keeps the temporary
  // from holding it too when it goes out of scope.
  again.m_pixels = nullptr;
  again.m_pixelBytes = 0;
  texture->m_width = again.m_width;
  texture->m_height = again.m_height;
  texture->m_imageWidth = again.m_imageWidth;
  texture->m_imageHeight = again.m_imageHeight;
  texture->m_log2Width = again.m_log2Width;
  return true;
}

// When the pixels have been dropped, measures a temporary copy read from the file and leaves the
// texture without pixels. A file that cannot be opened or loaded counts as 0.
float geDisplay::TransparentFraction(geTexture* texture) {
  if (!texture) return 0.0f;
  if (texture->m_pixels || !texture->m_reloadable) return texture->GetTransparentFraction();
  geFile* f = m_arkMan
                  ? m_arkMan->Open(texture->m_fileName, texture->m_folder, texture->m_archive, 0x80000000u, 3)
                  : nullptr;
  if (!f) return 0.0f;
  geTexture again;
  const int result = again.Load(f, 0, texture->m_loadedAs);
  f->Close();
  delete f;
  return result == 0 ? again.GetTransparentFraction() : 0.0f;
}

// False means others still hold the texture. True means it was deleted, or that there was nothing
// to release.
bool geDisplay::ReleaseTexture(geTexture* texture) {
  if (!texture || m_textureCount == 0) return true;
  if (texture->Release() != 0) return false;
  RemoveTexture(texture);
  ReleaseDeviceTexture(texture);
  delete texture;
  return true;
}

// Returns the count stored in the file, which may differ from recordCount; with null records only
// that count is read. Otherwise records must have room for recordCount * 42 bytes.
int geDisplay::LoadAddressFile(const char* file, const char* folder, const char* archive, void* records,
                               int recordCount) {
  geFile* f = m_arkMan && file ? m_arkMan->Open(file, folder, archive, 0x80000000u, 3) : nullptr;
  if (!f) {
    m_lastError = GE_DISPLAY_ERR_ASSET;
    geLogPrintf(g_MessageLogger, 0, 0, "Could not load address file %s", file ? file : "");
    return 0;
  }
  uint8_t countBytes[2] = {0, 0};
  int count = 0;
  // The count is stored low byte first: bytes 0x2C, 0x01 give 44 + 256 = 300.
  if (f->Read(countBytes, 2) == 2) count = countBytes[0] | (countBytes[1] << 8);
  uint8_t* out = (uint8_t*)records;
  for (int i = 0; out && i < recordCount; ++i) {
    // Records lie 42 bytes apart in memory but take 40 from the file, so the third starts at byte
    // 84 and the last two bytes of each are left untouched.
    uint8_t* rec = out + (size_t)i * 42;
    int got = f->Read(rec, 40);
    // A short file leaves the rest of the caller's records cleared, never stale.
    if (got < 40) std::memset(rec + (got > 0 ? got : 0), 0, (size_t)(40 - (got > 0 ? got : 0)));
  }
  f->Close();
  delete f;
  return count;
}
