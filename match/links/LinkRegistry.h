#pragma once
// Every link slot the process has touched: its interface type, what is installed
// in it now, and a way to empty it.
#include <string>
#include <typeinfo>
#include <vector>

struct LinkRecord {
  const std::type_info* type;
  void (*clear)();
  const void* (*current)();
};

class LinkRegistry {
 public:
  // Called once per slot, from the slot's own first use.
  static bool Add(const LinkRecord& record);
  // A copy: the list may grow while a caller walks it.
  static std::vector<LinkRecord> All();
  // Empties every slot (tests: a fresh process's state).
  static void ClearAll();
  // The interface's name as written in the code ("HandMarkerLink").
  static std::string NameOf(const LinkRecord& record);
};
