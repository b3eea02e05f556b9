#include "platform/sys/PlatformDebugOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <mutex>

namespace platform {

namespace {

void WriteAll(int fd, const char* text) {
  size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t w = ::write(fd, text, left);
    if (w <= 0) return;
    text += w;
    left -= static_cast<size_t>(w);
  }
}

}  // namespace

void DebugOutput(const char* text) {
  if (text) WriteAll(STDERR_FILENO, text);
}

void ConsoleOutput(const char* text) {
  static int tty = -2;
  static std::once_flag once;
  std::call_once(once, [] { tty = ::open("/dev/tty", O_WRONLY | O_CLOEXEC | O_NOCTTY); });
  if (text && tty >= 0) WriteAll(tty, text);
}

}  // namespace platform
