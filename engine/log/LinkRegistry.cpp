#include "engine/log/LinkRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>

namespace {
// Never destroyed: a slot may be touched for the first time by a destructor at
// exit, after the function statics made before it are gone.
std::mutex& Lock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}
std::vector<LinkRecord>& Records() {
  static std::vector<LinkRecord>* records = new std::vector<LinkRecord>;
  return *records;
}
}  // namespace

bool LinkRegistry::Add(const LinkRecord& record) {
  std::lock_guard<std::mutex> guard(Lock());
  Records().push_back(record);
  return true;
}

std::vector<LinkRecord> LinkRegistry::All() {
  std::lock_guard<std::mutex> guard(Lock());
  return Records();
}

void LinkRegistry::ClearAll() {
  for (const LinkRecord& record : All())
    if (record.clear) record.clear();
}

std::string LinkRegistry::NameOf(const LinkRecord& record) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(record.type->name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(record.type->name());
}
