#pragma once
// A test fixture whose logger writes into its own temporary folder (no time
// prefix), installed as g_MessageLogger while the test runs.
#include <gtest/gtest.h>

#include <string>

#include "engine/log/geMessageLogger.h"
#include "tests/support/TestSupport.h"

class LogCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_logger = new geMessageLogger(m_dir.str().c_str(), nullptr, "t", false, true, false);
    g_MessageLogger = m_logger;
    m_mark = Log().size();
  }
  void TearDown() override {
    g_MessageLogger = nullptr;
    delete m_logger;
  }
  std::string Log() const { return rhtest::ReadWholeFile(m_dir.file("message.log")); }
  // Records logged since the last call.
  std::string Logged() {
    const std::string all = Log();
    std::string fresh = all.substr(m_mark);
    m_mark = all.size();
    return fresh;
  }

  rhtest::TempDir m_dir;
  geMessageLogger* m_logger = nullptr;
  size_t m_mark = 0;
};
