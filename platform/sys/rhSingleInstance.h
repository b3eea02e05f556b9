#pragma once
// Keeps the program to one instance per user: a lock file held with flock
// and a Unix-domain socket beside it, both in $XDG_RUNTIME_DIR (else a
// private folder /tmp/rackhall4-<uid>). The running instance answers on the
// socket; a second start connects, sends one request byte and waits for the
// answer. Requests are taken only from processes of the same user.
#include <cstdint>
#include <string>

class rhSingleInstance {
 public:
  enum Result { kFailed = -1, kOtherRuns = 0, kFirst = 1 };

  explicit rhSingleInstance(const char* name);
  ~rhSingleInstance();
  rhSingleInstance(const rhSingleInstance&) = delete;
  rhSingleInstance& operator=(const rhSingleInstance&) = delete;

  // Takes the lock and listens (kFirst), or finds the lock held (kOtherRuns).
  Result Acquire();
  // From a second instance: sends the request and waits for the running
  // instance's answer; false when none came within the time.
  bool Send(uint8_t request, int timeoutMs);
  // In the running instance, from its main loop: answers every waiting
  // request of the same user after handler(user, request) returns; a request
  // of another user is refused and logged. Never blocks on an idle socket.
  using Handler = void (*)(void* user, uint8_t request);
  int Poll(Handler handler, void* user);

  const std::string& SocketPath() const { return m_socketPath; }

  // The folder of the lock and socket; empty when no safe one exists.
  static std::string RuntimeFolder();
  using LogHook = void (*)(const char* text);
  static void SetLogHook(LogHook hook);

 private:
  std::string m_lockPath, m_socketPath;
  int m_lockFd = -1;
  int m_listenFd = -1;
};
