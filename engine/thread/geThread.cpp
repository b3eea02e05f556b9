/*
 * Puts the engine's numeric priorities and failure code on top of a platform thread. Create starts
 * the thread first and names and prioritises it afterwards, so the routine may already be running
 * and must not count on its name, priority, handle or id being in place. Only a failed start makes
 * Create fail; priority errors are just logged. The other methods act on the stored handle and
 * give a neutral answer when there is none.
 */
#include "engine/thread/geThread.h"

#include <cerrno>

#include "engine/log/geMessageLogger.h"
#include "platform/thread/PlatformThread.h"

namespace {

constexpr int kSink = 2;

// Returns false and leaves *out alone for a number outside 1 to 4, which lets Create log it and go
// on with Normal.
bool ToPlatform(int priority, platform::ThreadPriority* out) {
  switch (priority) {
    case 1:
      *out = platform::ThreadPriority::BelowNormal;
      return true;
    case 2:
      *out = platform::ThreadPriority::Normal;
      return true;
    case 3:
      *out = platform::ThreadPriority::AboveNormal;
      return true;
    case 4:
      *out = platform::ThreadPriority::Highest;
      return true;
    default:
      return false;
  }
}

}  // namespace

geThread::geThread() : m_handle(nullptr), m_id(0) {}

geThread::~geThread() = default;

int32_t geThread::Create(int priority, void* parameter, StartRoutine routine, const char* name) {
  int error = 0;
  std::unique_ptr<platform::PlatformThread> thread =
      platform::PlatformThread::Start(routine, parameter, &error);
  if (!thread) {
    geLogPrintf(g_MessageLogger, kSink, 0, "geThread::Create - ERROR - could not create thread %s - %x",
                name ? name : "", static_cast<unsigned>(error));
    return GE_E_FAIL;
  }
  // Reached only after a successful start, so a failed Create leaves an earlier handle and id as
  // they were.
  m_handle = std::move(thread);
  m_id = m_handle->GetId();
  m_handle->SetName(name);

  platform::ThreadPriority wanted = platform::ThreadPriority::Normal;
  if (!ToPlatform(priority, &wanted)) {
    geLogPrintf(g_MessageLogger, kSink, 0, "geThread::Create - ERROR - geThread - bad thread prioirty");
    wanted = platform::ThreadPriority::Normal;
  }
  // Normal is left as the thread starts.
  if (wanted != platform::ThreadPriority::Normal && !m_handle->SetPriority(wanted, &error))
    geLogPrintf(g_MessageLogger, kSink, 0, "geThread::Create - ERROR - SetThreadPriority failed - %x",
                static_cast<unsigned>(error));

  int processPriority = 0;
  if (platform::GetProcessPriority(&processPriority, &error))
    geLogPrintf(g_MessageLogger, kSink, 2, "geThread::Create - Process priority = %x",
                static_cast<unsigned>(processPriority));
  else
    geLogPrintf(g_MessageLogger, kSink, 0, "geThread::Create - ERROR - GetPriorityClass failed - %x",
                static_cast<unsigned>(error));

  // Reads the priority back instead of trusting the request, which may have been refused above;
  // Normal is not logged.
  platform::ThreadPriority actual = platform::ThreadPriority::Normal;
  if (m_handle->GetPriority(&actual) && actual != platform::ThreadPriority::Normal)
    geLogPrintf(g_MessageLogger, kSink, 2, "geThread::Create - Thread priority = %x",
                static_cast<unsigned>(static_cast<int>(actual)));
  return 0;
}

void geThread::Terminate() {
  if (m_handle) m_handle->Cancel();
}

bool geThread::IsCurrentThread() const { return m_handle && m_handle->IsCurrent(); }

// With no handle there is nothing to wait for, which counts as ended.
bool geThread::Wait(uint32_t timeoutMs) { return m_handle ? m_handle->Wait(timeoutMs) : true; }

uint32_t geThread::GetExitCode() const { return m_handle ? m_handle->GetExitCode() : 0; }

int geThread::GetPriority() const {
  platform::ThreadPriority p;
  if (!m_handle || !m_handle->GetPriority(&p)) return 0;
  // Lands on the 1 to 4 scale only while the platform enum runs from -1 for BelowNormal to 2 for
  // Highest; Normal as 0 then gives 2. Renumbering that enum would break this.
  return static_cast<int>(p) + 2;
}

void geSetThreadName(uint32_t threadId, const char* name) {
  // A thread that is gone or a name the system refuses is of no consequence.
  platform::SetThreadNameById(threadId, name);
}
