/*
 * Reports a link and method pair at most once per process, by putting the joined name in a set and
 * logging only when the insertion is new.
 */
#include "engine/log/geLinkDefault.h"

#include <mutex>
#include <set>
#include <string>

#include "engine/log/geMessageLogger.h"

namespace {
std::mutex g_lock;
std::set<std::string>& Reported() {
  static std::set<std::string> reported;
  return reported;
}
}  // namespace

void LinkNotWired(const char* link, const char* method) {
  const std::string name = std::string(link ? link : "?") + "::" + (method ? method : "?");
  {
    std::lock_guard<std::mutex> hold(g_lock);
    // The lock covers only this lookup and insertion; its block closes before the log call, so
    // logging never runs with g_lock held.
    if (!Reported().insert(name).second) return;
  }
  geLogPrintf(g_MessageLogger, 0, 0, "%s - not wired: the link's default answered", name.c_str());
}
