/*
 * Builds a null-terminated argument array, then either replaces the current program or spawns a
 * child, and the mode decides who reaps that child.
 */
#include "platform/sys/PlatformProcess.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <vector>

extern char** environ;

namespace platform {

int SpawnProcess(int mode, const char* path, const char* const* argv) {
  if (!path || !*path) return -1;
  std::vector<char*> args;
  if (argv && argv[0]) {
    for (const char* const* a = argv; *a; ++a) args.push_back(const_cast<char*>(*a));
  } else {
    args.push_back(const_cast<char*>(path));
  }
  args.push_back(nullptr);

  // execv returns only on failure, so reaching the next line means the program was not replaced.
  if (mode != 0 && mode != 1 && mode != 2) {
    ::execv(path, args.data());
    return -1;
  }

  posix_spawnattr_t attr;
  if (posix_spawnattr_init(&attr) != 0) return -1;
  if (mode == 2) posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
  pid_t pid = -1;
  const int rc = ::posix_spawn(&pid, path, nullptr, &attr, args.data(), environ);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return -1;

  // Exit status 3 returns 3, while death by a signal returns -1. A signal interrupting the wait
  // just restarts it.
  if (mode == 0) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
      if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  if (mode == 2) {
    // Nobody waits for a detached program; reap it so it leaves no zombie.
    std::thread([pid] {
      int status;
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  }
  // In mode 1 nothing here reaps the child, so that falls to the caller.
  return static_cast<int>(pid);
}

}  // namespace platform
