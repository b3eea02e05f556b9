// The X server going away under the running program: it ends once, with one
// line in its message log and the display-loss exit code, not a sanitizer's
// report of exit handlers run twice (the frame loop and the raw mouse thread
// both notice).
#include <gtest/gtest.h>

#include <string>

#include "platform/window/rhDisplayLoss.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/support/Skip.h"

namespace {

TEST(DisplayLossRun, TheProgramEndsOnceWithOneLineWhenTheXServerGoes) {
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  run.SkipFirstStart();
  ASSERT_TRUE(run.Start({"-debug5"}));
  ASSERT_NE(run.WaitForLog("WinMain - Run", 120), std::string::npos) << run.Log();
  run.WaitForLog("never logged", 2);
  run.StopServer();
  EXPECT_EQ(run.Wait(60), rhDisplayLoss::kExitCode);
  const std::string log = run.Log();
  const std::string line = "lost (the X server closed the connection): the program ends";
  const size_t at = log.find(line);
  ASSERT_NE(at, std::string::npos) << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
  EXPECT_EQ(log.find(line, at + 1), std::string::npos) << "one line";
}

}  // namespace
