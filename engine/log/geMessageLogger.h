#pragma once
// The message log: the one diagnostic channel of the program.
//
// geLogPrintf formats one printf-style message and hands it to the sinks
// named by a sink kind:
//   0  console (while console echo is on), standard output, debugger output, file
//   1  file
//   2  debugger output, file
//   3  standard output, debugger output, file
//   4  the text callback, else the text-and-value callback, else nowhere
//   5  nowhere (not even formatted); any other kind: formatted, sent nowhere
// A message is kept when its level is not greater than the debug level.
//
// Each file record is "<ctime>: " (when the time prefix is on), the text and
// "\n"; the file is opened, appended and closed for every record.
#include <cstdint>

namespace platform {
class PlatformCriticalSection;
}

class geMessageLogger {
 public:
  using TextCallback = void (*)(const char* text);
  using TextValueCallback = void (*)(const char* text, uint32_t value);

  // Log path is "<folder>/<fileName>" ("message.log" when fileName is null;
  // the file name alone when folder is null or empty).
  // newFile empties the file; otherwise records are appended. The two header
  // records (title, time in UTC) are written when the file can be opened.
  geMessageLogger(const char* folder, const char* fileName, const char* title, bool timePrefix, bool newFile,
                  bool threadSafe);
  virtual ~geMessageLogger();
  geMessageLogger(const geMessageLogger&) = delete;
  geMessageLogger& operator=(const geMessageLogger&) = delete;

  // Stores the level and records "Debug level is %d\n" in the file.
  void SetDebugLevel(int level);
  void SetCallback(TextCallback callback);
  void SetCallbackWithUserData(TextValueCallback callback, uint32_t value);
  void SetConsoleEcho(bool echo);
  // Every later message goes straight to the file as one record.
  void TraceOn();
  // Writes one file record: prefix, text, "\n".
  void WriteToFile(const char* text);

  int GetDebugLevel() const { return m_debugLevel; }
  bool IsFileAvailable() const { return m_fileAvailable; }
  bool IsTraceOn() const { return m_traceMode; }
  const char* GetLogPath() const { return m_logPath; }

 private:
  friend void geLogDeliver(geMessageLogger* logger, int kind, char* text);

  int32_t m_debugLevel;
  bool m_fileAvailable;
  bool m_traceMode;
  bool m_timePrefix;
  TextCallback m_textCallback;
  TextValueCallback m_textValueCallback;
  char m_logPath[256];
  bool m_consoleEcho;
  bool m_threadSafe;
  platform::PlatformCriticalSection* m_section;
  uint32_t m_userValue;
};

// The program's one logger; null before it is created and after it is gone
// (messages are then dropped).
extern geMessageLogger* g_MessageLogger;

// The only entry point for messages.
void geLogPrintf(geMessageLogger* logger, int kind, int level, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// Logs the abort banner and the message, then records both again in the file.
// Does not end the program.
void geLogAbort(geMessageLogger* logger, const char* format, ...) __attribute__((format(printf, 2, 3)));
