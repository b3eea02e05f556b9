#pragma once
// The calling thread's kernel id, header-only so that the maths library
// (whose random generator keeps one sequence per thread) links nothing.
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>

namespace platform {

// The kernel id of the calling thread (as debuggers and tools show it). Asked of
// the kernel once a thread: the random generator asks on every draw, and the
// system calls cost more than the numbers.
inline uint32_t CurrentThreadId() {
  thread_local const uint32_t id = static_cast<uint32_t>(syscall(SYS_gettid));
  return id;
}

// True on the process's main thread, whose kernel id is the process id.
inline bool IsMainThread() {
  static const uint32_t mainId = static_cast<uint32_t>(getpid());
  return CurrentThreadId() == mainId;
}

}  // namespace platform
