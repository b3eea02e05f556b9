#pragma once
// Every link the process has: its interface type, what is installed in it now,
// and a way to empty it. Slots (match/links/LinkSlot.h) enter on first use;
// links kept by their own setter enter when their file is loaded.
#include <string>
#include <typeinfo>
#include <vector>

struct LinkRecord {
  const std::type_info* type;
  // Null for a link kept by its own setter: its owner and tests set it back.
  void (*clear)();
  // The implementation installed, or null while the link's own defaults answer.
  const void* (*current)();
};

class LinkRegistry {
 public:
  // Called once per link, from the slot's first use or the setter's file.
  static bool Add(const LinkRecord& record);
  // A copy: the list may grow while a caller walks it.
  static std::vector<LinkRecord> All();
  // Empties every slot (tests: a fresh process's state).
  static void ClearAll();
  // The interface's name as written in the code ("HandMarkerLink").
  static std::string NameOf(const LinkRecord& record);
};
