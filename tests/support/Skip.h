#pragma once
// A test that cannot run on this machine (no X server of its own, no XTest, no
// built content) skips on a developer's machine and fails under CI (CI set, as
// .ci/run is run), with the same reason: a green CI run has run every test.
// Use RH_SKIP() << reason where GTEST_SKIP() would go.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace rhtest {

inline bool SkipsFail() {
  const char* ci = std::getenv("CI");
  return ci && *ci && std::strcmp(ci, "0") != 0 && std::strcmp(ci, "false") != 0;
}

}  // namespace rhtest

#define RH_SKIP()                                                                                       \
  return ::testing::internal::AssertHelper(                                                             \
             ::rhtest::SkipsFail() ? ::testing::TestPartResult::kFatalFailure                           \
                                   : ::testing::TestPartResult::kSkip,                                  \
             __FILE__, __LINE__, ::rhtest::SkipsFail() ? "skipped, and under CI a skip fails: " : "") = \
             ::testing::Message()
