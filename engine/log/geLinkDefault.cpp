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
std::set<std::string>& NotInBuild() {
  static std::set<std::string> names;
  return names;
}
std::string Name(const char* link, const char* method) {
  return std::string(link ? link : "?") + "::" + (method ? method : "?");
}
}  // namespace

void LinkNotWired(const char* link, const char* method) {
  const std::string name = Name(link, method);
  bool later = false;
  {
    std::lock_guard<std::mutex> hold(g_lock);
    if (!Reported().insert(name).second) return;
    later = NotInBuild().count(name) != 0;
  }
  if (later)
    geLogPrintf(g_MessageLogger, 0, 3, "%s - not in this build", name.c_str());
  else
    geLogPrintf(g_MessageLogger, 0, 0, "%s - not wired: the link's default answered", name.c_str());
}

void SetLinksNotInBuild(const char* const* names, int count) {
  std::lock_guard<std::mutex> hold(g_lock);
  NotInBuild().clear();
  for (int i = 0; names && i < count; ++i)
    if (names[i]) NotInBuild().insert(names[i]);
}

bool LinkNotInBuild(const char* link, const char* method) {
  std::lock_guard<std::mutex> hold(g_lock);
  return NotInBuild().count(Name(link, method)) != 0;
}
