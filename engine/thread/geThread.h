#pragma once

#include <cstdint>
#include <memory>

namespace platform {
class PlatformThread;
}

// The engine's failure code (also geEvent::Reset's).
// Shared with the other engine header that defines it, so both may be included.
#ifndef GE_E_FAIL_DEFINED
#define GE_E_FAIL_DEFINED
constexpr int32_t GE_E_FAIL = static_cast<int32_t>(0x80004005u);
#endif

// A named thread at one of four priorities: 1 below normal, 2 normal,
// 3 above normal, 4 highest. The object may go away while the thread runs;
// owners stop their threads by a flag or an event.
class geThread {
 public:
  using StartRoutine = uint32_t (*)(void* parameter);
  static constexpr uint32_t kInfinite = 0xFFFFFFFFu;

  geThread();
  ~geThread();

  geThread(const geThread&) = delete;
  geThread& operator=(const geThread&) = delete;

  // Starts the thread at once, names it, sets its priority (an unknown one
  // is logged and treated as normal) and logs the resulting priorities.
  // Returns 0, or GE_E_FAIL (logged) when the thread could not be created,
  // so the owner can fall back.
  int32_t Create(int priority, void* parameter, StartRoutine routine, const char* name);
  // Asks the thread to end at its next blocking call, unwinding its stack;
  // its exit code becomes -1. Not for normal shutdown.
  void Terminate();
  bool IsCurrentThread() const;
  // Waits until the thread ends (by default without limit); true when it has.
  bool Wait(uint32_t timeoutMs = kInfinite);

  bool IsCreated() const { return m_handle != nullptr; }
  uint32_t GetId() const { return m_id; }
  // The start routine's result once the thread has ended.
  uint32_t GetExitCode() const;
  // The priority the thread runs at, on the 1 to 4 scale; 0 when unknown.
  int GetPriority() const;

 private:
  std::unique_ptr<platform::PlatformThread> m_handle;
  uint32_t m_id;
};

// Gives the thread with the given id a name that debuggers and tools show
// (Linux keeps the first 15 characters).
void geSetThreadName(uint32_t threadId, const char* name);
