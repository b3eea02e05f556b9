#pragma once
// The links a fixture installs as it sets up, each through a ScopedLink: taken
// out newest first by Remove (where the fixture tears down) or at the
// fixture's end, also when its set-up stopped at a failed assertion.
#include <memory>
#include <vector>

#include "match/links/LinkSlot.h"

namespace rhtest {

class FixtureLinks {
 public:
  FixtureLinks() = default;
  ~FixtureLinks() { Remove(); }
  FixtureLinks(const FixtureLinks&) = delete;
  FixtureLinks& operator=(const FixtureLinks&) = delete;

  template <class L>
  void Install(L* link) {
    m_links.push_back(std::make_unique<Held<L>>(link));
  }
  void Remove() {
    while (!m_links.empty()) m_links.pop_back();
  }

 private:
  struct Base {
    virtual ~Base() = default;
  };
  template <class L>
  struct Held : Base {
    explicit Held(L* link) : scoped(link) {}
    ScopedLink<L> scoped;
  };
  std::vector<std::unique_ptr<Base>> m_links;
};

}  // namespace rhtest
