#include "engine/log/geMessageLogger.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>

#include "platform/fs/PlatformFile.h"
#include "platform/sys/PlatformDebugOutput.h"
#include "platform/thread/PlatformCriticalSection.h"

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

// The log sits below strings, files and threads (they all log), so it formats,
// locks and writes through the platform layer itself. Formatting follows
// GE_vsnprintf: a text that does not fit leaves the empty text and gives -1.
int FormatV(char* buf, int size, const char* format, va_list args) {
  if (!buf || size < 1) return -1;
  if (!format) {
    buf[0] = 0;
    return 0;
  }
  int len = std::vsnprintf(buf, static_cast<size_t>(size), format, args);
  if (len < 0 || len > size - 1) {
    buf[0] = 0;
    len = -1;
  }
  buf[size - 1] = 0;
  return len;
}

int Format(char* buf, int size, const char* format, ...) __attribute__((format(printf, 3, 4)));
int Format(char* buf, int size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int len = FormatV(buf, size, format, args);
  va_end(args);
  return len;
}

// One write to the log file. A short write is logged as geFile logs one; that
// nested record reaches the console and debugger output, never the file.
void WriteBytes(int handle, const void* bytes, int count) {
  if (handle == platform::kInvalidFileHandle || count <= 0) return;
  int error = 0;
  if (platform::FileWrite(handle, bytes, count, &error) < count)
    geLogPrintf(g_MessageLogger, 0, 0, "Write failed = %s", platform::ErrorText(error).c_str());
}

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
    Format(m_logPath, sizeof m_logPath, "%s/%s", folder, name);
  else
    Format(m_logPath, sizeof m_logPath, "%s", name);
  if (m_threadSafe) m_section = new (std::nothrow) platform::PlatformCriticalSection();

  const uint32_t mode =
      platform::kFileAccessWrite | (newFile ? platform::kFileCreateBits : platform::kFileOpenAlways);
  int error = 0;
  const int handle = platform::FileOpen(m_logPath, mode, platform::kFileShareNone, &error);
  m_fileAvailable = handle != platform::kInvalidFileHandle;
  if (!m_fileAvailable) return;
  platform::FileClose(handle);

  char record[128];
  Format(record, sizeof record, "\n\n%s\n", title ? title : "");
  WriteToFile(record);
  const time_t now = time(nullptr);
  struct tm utc;
  char stamp[64] = "";
  if (gmtime_r(&now, &utc)) asctime_r(&utc, stamp);
  Format(record, sizeof record, "\nLog Time GMT - %s\n", stamp);
  WriteToFile(record);
}

geMessageLogger::~geMessageLogger() { delete m_section; }

void geMessageLogger::SetDebugLevel(int level) {
  m_debugLevel = level;
  char record[128];
  Format(record, sizeof record, "Debug level is %d\n", level);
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
  int error = 0;
  int handle = platform::FileOpen(m_logPath, platform::kFileAccessWrite, platform::kFileShareNone, &error);
  if (handle == platform::kInvalidFileHandle)
    handle = platform::FileOpen(m_logPath, platform::kFileAccessWrite | platform::kFileCreateBits,
                                platform::kFileShareNone, &error);
  if (handle == platform::kInvalidFileHandle) {
    m_fileAvailable = false;
  } else {
    m_fileAvailable = true;
    platform::FileSeek(handle, 0, 2);
    if (m_timePrefix) {
      const time_t now = time(nullptr);
      char stamp[64] = "";
      ctime_r(&now, stamp);
      const size_t len = strlen(stamp);
      if (len > 0 && stamp[len - 1] == '\n') stamp[len - 1] = 0;
      char prefix[64];
      const int n = Format(prefix, sizeof prefix, "%s: ", stamp);
      if (n > 0) WriteBytes(handle, prefix, n);
    }
    WriteBytes(handle, text, static_cast<int>(strlen(text)));
    WriteBytes(handle, "\n", 1);
    platform::FileClose(handle);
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
  FormatV(text, kMessageLimit, format, args);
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
  FormatV(text, sizeof text, format, args);
  va_end(args);
  geLogPrintf(logger, 0, 0, "%s", kAbortBanner);
  geLogPrintf(logger, 0, 0, "%s", text);
  geLogPrintf(logger, 0, 0, "%s", "\n");
  if (!logger) return;
  logger->WriteToFile(kAbortBanner);
  logger->WriteToFile(text);
}
