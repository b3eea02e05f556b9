#pragma once
// The calling thread's kernel id, header-only so that the maths library
// (whose random generator keeps one sequence per thread) links nothing.
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>

namespace platform {

// The kernel id of the calling thread (as debuggers and tools show it).
inline uint32_t CurrentThreadId() { return static_cast<uint32_t>(syscall(SYS_gettid)); }

// True on the process's main thread, whose kernel id is the process id.
inline bool IsMainThread() { return CurrentThreadId() == static_cast<uint32_t>(getpid()); }

}  // namespace platform
