/*
 * Keeps the listener in an atomic pointer, loaded once so that test and call agree.
 */
#include "engine/thread/geNotifyHook.h"

#include <atomic>

namespace {
std::atomic<geNotifyHookFunction> g_hook{nullptr};
}

void geSetNotifyHook(geNotifyHookFunction hook) { g_hook.store(hook); }

int geNotifyHook(int code) {
  const geNotifyHookFunction hook = g_hook.load();
  return hook ? hook(code) : 0;
}
