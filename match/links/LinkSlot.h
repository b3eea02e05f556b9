#pragma once
// The slot of one link interface: the owning layer installs its implementation at
// start; until then (and after it uninstalls) callers get the interface's own
// defaults, which do nothing or answer "absent".

template <class L>
struct LinkSlot {
  static L*& Installed() {
    static L* link = nullptr;
    return link;
  }
  static L& Get() {
    static L fallback;
    L* link = Installed();
    return link ? *link : fallback;
  }
};

template <class L>
void InstallLink(L* link) {
  LinkSlot<L>::Installed() = link;
}
