/*
 * Keeps a borrowed pointer to the installed store, not freed here, beside a do-nothing default.
 */
#include "careers/protour/ProTourStore.h"

namespace {
ProTourStore s_Default;
ProTourStore* s_Store = nullptr;
}  // namespace

ProTourStore& GetProTourStore() { return s_Store ? *s_Store : s_Default; }

ProTourStore* SetProTourStore(ProTourStore* store) {
  ProTourStore* previous = s_Store;
  s_Store = store;
  return previous;
}
