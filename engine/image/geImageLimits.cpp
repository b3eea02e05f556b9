/*
 * Holds one side limit for the whole program and tests declared image sizes against it. It is
 * atomic so that threads may set and read it at once; relaxed order is enough because no other
 * data depends on it.
 */
#include "engine/image/geImageLimits.h"

#include <atomic>

#include "engine/log/geMessageLogger.h"

namespace {
std::atomic<int> s_maxSide{GE_IMAGE_DEFAULT_MAX_SIDE};
}

int geImageMaxSide() { return s_maxSide.load(std::memory_order_relaxed); }

void geSetImageMaxSide(int side) {
  s_maxSide.store(side > 0 ? side : GE_IMAGE_DEFAULT_MAX_SIDE, std::memory_order_relaxed);
}

bool geImageSizeAllowed(const char* reader, uint64_t width, uint64_t height) {
  const uint64_t most = (uint64_t)geImageMaxSide();
  if (width <= most && height <= most) return true;
  geLogPrintf(g_MessageLogger, 0, 0, "%s - image of %llu x %llu is larger than %llu x %llu", reader,
              (unsigned long long)width, (unsigned long long)height, (unsigned long long)most,
              (unsigned long long)most);
  return false;
}
