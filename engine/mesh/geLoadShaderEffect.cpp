/*
 * Reads a shader's source whole into memory, releases the file and hands the text to
 * gfxCreateEffect, logging a missing file or the compiler's messages.
 */
#include "engine/mesh/geLoadShaderEffect.h"

#include <string>

#include "engine/files/geARKMan.h"
#include "engine/files/geFile.h"
#include "engine/log/geMessageLogger.h"
#include "platform/gfx/gfxEffect.h"

bool geLoadShaderEffect(geARKMan* arkMan, gfxDevice* device, const char* name, const char* archive,
                        gfxEffect** out) {
  // Cleared first, so the early failures leave the caller with null and not an old pointer.
  if (out) *out = nullptr;
  geFile* file = arkMan && name ? arkMan->Open(name, "shader/", archive, 0x80000000u, 3) : nullptr;
  if (!file) {
    geLogPrintf(g_MessageLogger, 0, 0, "Shader Not Found: %s", name ? name : "");
    return false;
  }
  const int size = file->Size();
  std::string text(size > 0 ? (size_t)size : 0, '\0');
  const int got = size > 0 ? file->Read(text.data(), size) : 0;
  // Trims the buffer to the bytes that arrived; a failed read leaves empty text, which still goes
  // to the compiler.
  text.resize(got > 0 ? (size_t)got : 0);
  file->Close();
  delete file;
  std::string errors;
  // Without a device or an out pointer the compile is skipped and counts as a failure.
  const GFXRESULT r = device && out
                          ? gfxCreateEffect(device, text.data(), (uint32_t)text.size(),
                                            GFXSHADER_NO_PRESHADER | GFXFX_NOT_CLONEABLE, out, &errors)
                          : GFXE_FAIL;
  if (GFX_FAILED(r)) {
    if (!errors.empty()) geLogPrintf(g_MessageLogger, 0, 0, "Shader Compile Errors: %s", errors.c_str());
    return false;
  }
  return true;
}
