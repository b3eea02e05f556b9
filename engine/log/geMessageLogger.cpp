#include "engine/log/geMessageLogger.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>

#include "engine/files/geFile.h"
#include "engine/strings/geStrings.h"
#include "engine/thread/geCriticalSection.h"
#include "platform/sys/PlatformDebugOutput.h"

geMessageLogger* g_MessageLogger = nullptr;

namespace {

constexpr int kMessageBuffer = 4096;
// Leaves room for the line feed appended for kinds 0, 2 and 3.
constexpr int kMessageLimit = 4094;

const char kAbortBanner[] = "\n**************************\nABORT - Program terminating";

// Records being written by this thread. A failed write reports itself through
// the log; that nested record is dropped, so a failing file never recurses
// (the exclusive open refuses it as well, but not every file can be locked).
thread_local int t_writeDepth = 0;

}  // namespace

geMessageLogger::geMessageLogger(const char* folder, const char* fileName, const char* title, bool timePrefix,
                                 bool newFile, bool threadSafe)
    : m_debugLevel(0),
      m_fileAvailable(false),
      m_traceMode(false),
      m_timePrefix(timePrefix),
      m_textCallback(nullptr),
      m_textValueCallback(nullptr),
      m_consoleEcho(false),
      m_threadSafe(threadSafe),
      m_section(nullptr),
      m_userValue(0) {
  const char* name = fileName ? fileName : "message.log";
  // Without a folder the file lies in the current folder, not at the root.
  if (folder && folder[0])
    GE_snprintf(m_logPath, sizeof m_logPath, "%s/%s", folder, name);
  else
    GE_snprintf(m_logPath, sizeof m_logPath, "%s", name);
  if (m_threadSafe) m_section = new (std::nothrow) geCriticalSection();

  geFile file;
  const uint32_t mode = geFile::kWrite | (newFile ? geFile::kCreate : geFile::kOpenAlways);
  m_fileAvailable = file.Open(m_logPath, mode, geFile::kShareNone);
  if (!m_fileAvailable) return;
  file.Close();

  char record[128];
  GE_snprintf(record, sizeof record, "\n\n%s\n", title ? title : "");
  WriteToFile(record);
  const time_t now = time(nullptr);
  struct tm utc;
  char stamp[64] = "";
  if (gmtime_r(&now, &utc)) asctime_r(&utc, stamp);
  GE_snprintf(record, sizeof record, "\nLog Time GMT - %s\n", stamp);
  WriteToFile(record);
}

geMessageLogger::~geMessageLogger() { delete m_section; }

void geMessageLogger::SetDebugLevel(int level) {
  m_debugLevel = level;
  char record[128];
  GE_snprintf(record, sizeof record, "Debug level is %d\n", level);
  WriteToFile(record);
}

void geMessageLogger::SetCallback(TextCallback callback) { m_textCallback = callback; }

void geMessageLogger::SetCallbackWithUserData(TextValueCallback callback, uint32_t value) {
  m_textValueCallback = callback;
  m_userValue = value;
}

void geMessageLogger::SetConsoleEcho(bool echo) { m_consoleEcho = echo; }

void geMessageLogger::TraceOn() {
  m_traceMode = true;
  WriteToFile("TRACE ON");
}

void geMessageLogger::WriteToFile(const char* text) {
  if (!text) text = "";
  if (t_writeDepth > 0) return;
  ++t_writeDepth;
  if (m_section) m_section->Enter();
  geFile file;
  if (!file.Open(m_logPath, geFile::kWrite, geFile::kShareNone) &&
      !file.Open(m_logPath, geFile::kWrite | geFile::kCreate, geFile::kShareNone)) {
    m_fileAvailable = false;
  } else {
    m_fileAvailable = true;
    file.Seek(0, 2);
    if (m_timePrefix) {
      const time_t now = time(nullptr);
      char stamp[64] = "";
      ctime_r(&now, stamp);
      const size_t len = strlen(stamp);
      if (len > 0 && stamp[len - 1] == '\n') stamp[len - 1] = 0;
      char prefix[64];
      const int n = GE_snprintf(prefix, sizeof prefix, "%s: ", stamp);
      if (n > 0) file.Write(prefix, n);
    }
    file.Write(text, static_cast<int>(strlen(text)));
    file.Write("\n", 1);
    file.Close();
  }
  if (m_section) m_section->Leave();
  --t_writeDepth;
}

// Sends a formatted message to the sinks of its kind. text lives in a buffer
// of kMessageBuffer characters holding at most kMessageLimit - 1 of them.
void geLogDeliver(geMessageLogger* logger, int kind, char* text) {
  switch (kind) {
    case 0:
    case 2:
    case 3: {
      const size_t len = strlen(text);
      text[len] = '\n';
      text[len + 1] = 0;
      if (kind == 0 && logger->m_consoleEcho) platform::ConsoleOutput(text);
      if (kind != 2) {
        fputs(text, stdout);
        fflush(stdout);
      }
      platform::DebugOutput(text);
      logger->WriteToFile(text);
      break;
    }
    case 1:
      logger->WriteToFile(text);
      break;
    case 4:
      if (logger->m_textCallback)
        logger->m_textCallback(text);
      else if (logger->m_textValueCallback)
        logger->m_textValueCallback(text, logger->m_userValue);
      break;
    default:
      break;
  }
}

void geLogPrintf(geMessageLogger* logger, int kind, int level, const char* format, ...) {
  if (!logger) return;
  if (level > logger->GetDebugLevel()) return;
  if (kind == 5) return;
  char text[kMessageBuffer];
  va_list args;
  va_start(args, format);
  GE_vsnprintf(text, kMessageLimit, format, args);
  va_end(args);
  if (logger->IsTraceOn()) {
    logger->WriteToFile(text);
    return;
  }
  geLogDeliver(logger, kind, text);
}

void geLogAbort(geMessageLogger* logger, const char* format, ...) {
  char text[kMessageBuffer];
  va_list args;
  va_start(args, format);
  GE_vsnprintf(text, sizeof text, format, args);
  va_end(args);
  geLogPrintf(logger, 0, 0, "%s", kAbortBanner);
  geLogPrintf(logger, 0, 0, "%s", text);
  geLogPrintf(logger, 0, 0, "%s", "\n");
  if (!logger) return;
  logger->WriteToFile(kAbortBanner);
  logger->WriteToFile(text);
}
