#pragma once
// The slot of one link interface: the owning layer installs its implementation at
// start; until then (and after it uninstalls) callers get the interface's own
// defaults, which do nothing or answer "absent".
//
// Every slot enters LinkRegistry the first time it is touched, so that what is
// installed can be checked at run time (after the program's own start) and a
// test can start with every slot empty, as a fresh process would.
#include <typeinfo>

#include "engine/log/LinkRegistry.h"

template <class L>
struct LinkSlot {
  static L*& Installed() {
    static L* link = nullptr;
    static const bool registered = LinkRegistry::Add({&typeid(L), &Clear, &Current});
    (void)registered;
    return link;
  }
  static L& Get() {
    static L fallback;
    L* link = Installed();
    return link ? *link : fallback;
  }

 private:
  static void Clear() { Installed() = nullptr; }
  static const void* Current() { return Installed(); }
};

template <class L>
void InstallLink(L* link) {
  LinkSlot<L>::Installed() = link;
}

// Installs a link for a scope and puts back whatever was installed before, also
// when the scope is left early (a failed assertion, an exception).
template <class L>
class ScopedLink {
 public:
  explicit ScopedLink(L* link) : previous_(LinkSlot<L>::Installed()) { InstallLink<L>(link); }
  ~ScopedLink() { InstallLink<L>(previous_); }
  ScopedLink(const ScopedLink&) = delete;
  ScopedLink& operator=(const ScopedLink&) = delete;

 private:
  L* previous_;
};
