#pragma once
// Captures what the engine logs during a test: a logger writing "message.log"
// into a temporary folder of its own (no time prefix), installed as
// g_MessageLogger for the capture's lifetime and the earlier one put back after.
#include <memory>
#include <string>

#include "engine/log/geMessageLogger.h"
#include "tests/support/TestSupport.h"

namespace rhtest {

class LogCapture {
 public:
  LogCapture()
      : m_previous(g_MessageLogger),
        m_logger(std::make_unique<geMessageLogger>(m_dir.str().c_str(), "message.log", "test", false, true,
                                                   true)) {
    g_MessageLogger = m_logger.get();
    m_mark = Text().size();
  }
  ~LogCapture() { g_MessageLogger = m_previous; }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  geMessageLogger& Logger() { return *m_logger; }
  // The folder the log lies in; tests may put their own files there.
  const TempDir& Dir() const { return m_dir; }
  // The whole file, header records included.
  std::string Text() const { return ReadWholeFile(m_dir.file("message.log")); }
  bool Contains(const std::string& s) const { return Text().find(s) != std::string::npos; }
  // The records written since the capture began or since the last call.
  std::string Logged() {
    const std::string all = Text();
    std::string fresh = all.substr(m_mark);
    m_mark = all.size();
    return fresh;
  }

 private:
  TempDir m_dir;
  geMessageLogger* m_previous;
  std::unique_ptr<geMessageLogger> m_logger;
  size_t m_mark = 0;
};

}  // namespace rhtest
