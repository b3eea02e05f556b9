/*
 * Checks that a scoped temporary directory takes a file round trip and vanishes when its owner is
 * destroyed.
 */
#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

TEST(BuildSanity, TempDirIsFreshAndRemoved) {
  std::string kept;
  {
    rhtest::TempDir d;
    kept = d.str();
    rhtest::WriteWholeFile(d.file("a.txt"), "abc");
    EXPECT_EQ(rhtest::ReadWholeFile(d.file("a.txt")), "abc");
  }
  EXPECT_FALSE(std::filesystem::exists(kept));
}
