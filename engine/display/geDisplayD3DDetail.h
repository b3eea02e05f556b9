#pragma once
// Small helpers the source files of geDisplayD3D share.
#include "engine/log/geMessageLogger.h"

namespace geDisplayD3DDetail {

// Releases a device object and forgets it.
template <typename T>
void Drop(T*& p) {
  if (p) p->Release();
  p = nullptr;
}

inline void Log(int level, const char* text) { geLogPrintf(g_MessageLogger, 0, level, "%s", text); }

}  // namespace geDisplayD3DDetail
