/*
 * Keeps a list of reset functions and runs them in registration order before each test; the list
 * is a function-local static, so registrations from other files' static initialisers find it
 * already constructed.
 */
#include "tests/support/FreshStart.h"

#include <gtest/gtest.h>

#include <vector>

namespace rhtest {
namespace {

std::vector<void (*)()>& Resets() {
  static std::vector<void (*)()> resets;
  return resets;
}

class FreshStartListener : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    for (void (*reset)() : Resets()) reset();
  }
};

const bool g_started = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStartListener);
  return true;
}();

}  // namespace

bool AddFreshStart(void (*reset)()) {
  Resets().push_back(reset);
  return true;
}

}  // namespace rhtest
