#pragma once
// Captures what the engine logs during a test: a logger writing into a
// temporary folder, installed as g_MessageLogger for the capture's lifetime.
#include <memory>
#include <string>

#include "engine/log/geMessageLogger.h"
#include "tests/support/TestSupport.h"

class CoreLogCapture {
public:
    CoreLogCapture()
        : m_previous(g_MessageLogger),
          m_logger(std::make_unique<geMessageLogger>(m_dir.str().c_str(), "message.log", "test", false, true, true))
    {
        g_MessageLogger = m_logger.get();
    }
    ~CoreLogCapture() { g_MessageLogger = m_previous; }

    geMessageLogger& Logger() { return *m_logger; }
    std::string Text() const { return rhtest::ReadWholeFile(m_dir.file("message.log")); }
    bool Contains(const std::string& s) const { return Text().find(s) != std::string::npos; }

private:
    rhtest::TempDir m_dir;
    geMessageLogger* m_previous;
    std::unique_ptr<geMessageLogger> m_logger;
};
