/*
 * Start puts the routine and its state in a Shared record owned jointly by the PlatformThread and
 * the running thread, so either may go first. Trampoline publishes the thread's id, which Start
 * waits for, then runs the routine. EndGuard marks the end under the record's mutex, and Wait,
 * SetName and Cancel rely on that mark since a detached thread cannot be joined.
 */
#include "platform/thread/PlatformThread.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr size_t kMaxNameLength = 15;  // Linux keeps 16 bytes with the terminator
constexpr uint32_t kCancelledExitCode = 0xFFFFFFFFu;

// Nice offsets from the process's own value for each relative priority.
int NiceOffset(ThreadPriority priority)
{
    // A lower nice value means more processor time, so the higher priorities have negative
    // offsets.
    switch (priority) {
    case ThreadPriority::BelowNormal: return 5;
    case ThreadPriority::AboveNormal: return -5;
    case ThreadPriority::Highest: return -10;
    case ThreadPriority::Normal: break;
    }
    return 0;
}

void CutName(const char* name, char (&out)[kMaxNameLength + 1])
{
    // snprintf cuts to 15 characters and always terminates; a null name becomes an empty one.
    std::snprintf(out, sizeof out, "%s", name ? name : "");
}

} // namespace

struct PlatformThread::Shared {
    PlatformThread::Routine routine = nullptr;
    void* parameter = nullptr;
    pthread_t handle{};
    std::mutex mutex;
    std::condition_variable changed;
    uint32_t tid = 0;       // set by the thread as its first act
    bool ended = false;
    // Starts at the cancelled value, so a cancelled thread, which never stores a code, needs no
    // special handling. GetExitCode also reports it while the routine still runs.
    uint32_t exitCode = kCancelledExitCode;
};

namespace {

// Marks the routine's end however the thread leaves, including cancellation
// (which unwinds the stack through this guard).
struct EndGuard {
    PlatformThread::Shared& shared;
    ~EndGuard()
    {
        std::lock_guard<std::mutex> lock(shared.mutex);
        shared.ended = true;
        shared.changed.notify_all();
    }
};

void* Trampoline(void* arg)
{
    // The thread holds its own reference: it outlives the PlatformThread.
    std::shared_ptr<PlatformThread::Shared> shared(
        std::move(*static_cast<std::shared_ptr<PlatformThread::Shared>*>(arg)));
    // The heap-held pointer was only the carrier across pthread_create; its reference has been
    // moved out above.
    delete static_cast<std::shared_ptr<PlatformThread::Shared>*>(arg);
    {
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->tid = CurrentThreadId();
        shared->changed.notify_all();
    }
    // Declared before the lock below, so that lock is released first when the function returns.
    // The other way round the guard would lock a mutex this thread already holds. The exit code is
    // therefore stored before the end is announced.
    EndGuard guard{*shared};
    const uint32_t code = shared->routine(shared->parameter);
    std::lock_guard<std::mutex> lock(shared->mutex);
    shared->exitCode = code;
    return nullptr;
}

} // namespace

PlatformThread::PlatformThread(std::shared_ptr<Shared> shared) : m_shared(std::move(shared)) {}

PlatformThread::~PlatformThread() = default;

std::unique_ptr<PlatformThread> PlatformThread::Start(Routine routine, void* parameter, int* error)
{
    if (!routine) {
        if (error)
            *error = EINVAL;
        return nullptr;
    }
    auto shared = std::make_shared<Shared>();
    shared->routine = routine;
    shared->parameter = parameter;

    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    auto* arg = new std::shared_ptr<Shared>(shared);
    pthread_t handle;
    const int rc = pthread_create(&handle, &attr, &Trampoline, arg);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        // No thread took the argument over, so it is still ours to free.
        delete arg;
        if (error)
            *error = rc;
        return nullptr;
    }
    std::unique_lock<std::mutex> lock(shared->mutex);
    // The routine may already be running by now, but the handle is used only through the
    // PlatformThread, which is not yet returned.
    shared->handle = handle;
    // The id is needed for naming and priorities; the thread publishes it first.
    shared->changed.wait(lock, [&] { return shared->tid != 0; });
    lock.unlock();
    return std::unique_ptr<PlatformThread>(new PlatformThread(shared));
}

uint32_t PlatformThread::GetId() const
{
    // Needs no lock, as the id is set before Start returns and does not change afterwards.
    return m_shared->tid;
}

bool PlatformThread::IsCurrent() const
{
    return CurrentThreadId() == m_shared->tid;
}

bool PlatformThread::SetName(const char* name)
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    // EndGuard needs the same mutex to set ended, so while it is held and ended is false the
    // thread still exists and its handle is valid.
    if (m_shared->ended)
        return false;  // the handle may already be reused
    char cut[kMaxNameLength + 1];
    CutName(name, cut);
    return pthread_setname_np(m_shared->handle, cut) == 0;
}

bool PlatformThread::SetPriority(ThreadPriority priority, int* error)
{
    int processNice = 0;
    if (!GetProcessPriority(&processNice, error))
        return false;
    // With a process nice of 15, BelowNormal gives 20, which is cut to 19, the weakest value Linux
    // has.
    int nice = processNice + NiceOffset(priority);
    if (nice > 19)
        nice = 19;
    if (nice < -20)
        nice = -20;
    // On Linux a nice value applies to the one thread whose id is given.
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(m_shared->tid), nice) != 0) {
        if (error)
            *error = errno;
        return false;
    }
    return true;
}

bool PlatformThread::GetPriority(ThreadPriority* priority) const
{
    int processNice = 0;
    if (!GetProcessPriority(&processNice, nullptr))
        return false;
    // -1 is also a valid nice value, so errno, cleared beforehand, tells it from a failure.
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(m_shared->tid));
    if (nice == -1 && errno != 0)
        return false;
    // Offsets between the named steps are sorted into ranges: -7 reads as AboveNormal, -12 as
    // Highest and 3 as BelowNormal.
    const int offset = nice - processNice;
    if (offset <= -10)
        *priority = ThreadPriority::Highest;
    else if (offset < 0)
        *priority = ThreadPriority::AboveNormal;
    else if (offset > 0)
        *priority = ThreadPriority::BelowNormal;
    else
        *priority = ThreadPriority::Normal;
    return true;
}

bool PlatformThread::Wait(uint32_t timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_shared->mutex);
    if (timeoutMs == kInfinite) {
        // The predicate covers a routine that ended before the call. A thread waiting on itself
        // this way would never return.
        m_shared->changed.wait(lock, [&] { return m_shared->ended; });
        return true;
    }
    return m_shared->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_shared->ended; });
}

void PlatformThread::Cancel()
{
    // Holding the mutex keeps the thread from finishing between the test and the cancel. This only
    // files the request; use Wait to learn when the thread has ended.
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    if (!m_shared->ended)
        pthread_cancel(m_shared->handle);
}

uint32_t PlatformThread::GetExitCode() const
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    return m_shared->exitCode;
}

bool GetProcessPriority(int* priority, int* error)
{
    errno = 0;
    // On Linux the process id names the main thread, so its nice value is the base that
    // SetPriority and GetPriority measure from.
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
    if (nice == -1 && errno != 0) {
        if (error)
            *error = errno;
        return false;
    }
    *priority = nice;
    return true;
}

bool SetThreadNameById(uint32_t threadId, const char* name)
{
    char cut[kMaxNameLength + 1];
    CutName(name, cut);
    if (threadId == CurrentThreadId())
        return pthread_setname_np(pthread_self(), cut) == 0;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%u/comm", threadId);
    // Linux lets a process rename its threads by writing here. An id that is not a thread of this
    // process fails to open.
    FILE* f = std::fopen(path, "w");
    if (!f)
        return false;
    const bool ok = std::fputs(cut, f) >= 0;
    // The text is buffered, so a refused write may show up only at fclose.
    return (std::fclose(f) == 0) && ok;
}

} // namespace platform
