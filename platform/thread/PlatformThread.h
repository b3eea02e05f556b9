#pragma once

#include <cstdint>
#include <memory>

#include "platform/thread/PlatformThreadId.h"

namespace platform {

// Relative thread priorities, as the engine names them.
enum class ThreadPriority : int {
    BelowNormal = -1,
    Normal = 0,
    AboveNormal = 1,
    Highest = 2,
};

// A thread that runs a routine once. Threads are detached: the object may be
// destroyed while the thread runs, and a finished thread leaves nothing
// behind; Wait blocks on the routine's end instead of joining.
class PlatformThread {
public:
    using Routine = uint32_t (*)(void* parameter);

    ~PlatformThread();
    PlatformThread(const PlatformThread&) = delete;
    PlatformThread& operator=(const PlatformThread&) = delete;

    // Starts the routine at once. On failure returns null and, when given,
    // sets *error to the system's error number.
    static std::unique_ptr<PlatformThread> Start(Routine routine, void* parameter, int* error);

    // The kernel's id of the thread (as debuggers and tools show it).
    uint32_t GetId() const;
    bool IsCurrent() const;
    // Gives the thread its name (cut to the 15 characters Linux keeps).
    bool SetName(const char* name);
    // Best effort: raising above normal usually needs privileges. On failure
    // returns false and sets *error.
    bool SetPriority(ThreadPriority priority, int* error);
    // The thread's priority relative to the process; false when unknown.
    bool GetPriority(ThreadPriority* priority) const;
    // Waits until the routine has ended; timeoutMs of kInfinite waits forever.
    // True when it has ended.
    static constexpr uint32_t kInfinite = 0xFFFFFFFFu;
    bool Wait(uint32_t timeoutMs);
    // Asks the thread to end at its next cancellation point (a blocking
    // call), unwinding its stack; its exit code becomes 0xFFFFFFFF.
    void Cancel();
    // The routine's result once it has ended (0xFFFFFFFF when cancelled).
    uint32_t GetExitCode() const;

    struct Shared;

private:
    explicit PlatformThread(std::shared_ptr<Shared> shared);
    std::shared_ptr<Shared> m_shared;
};

// The process's scheduling priority (its nice value); false with *error set
// when it cannot be read.
bool GetProcessPriority(int* priority, int* error);
// Names a thread by its kernel id (the calling thread's or another's of
// this process), cut to 15 characters.
bool SetThreadNameById(uint32_t threadId, const char* name);
// CurrentThreadId() and IsMainThread() come from PlatformThreadId.h.

} // namespace platform
