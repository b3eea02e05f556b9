#pragma once
// The video player's own small runtime: a string list, a millisecond clock on
// the platform's performance counter, auto-reset events, named threads with
// priority codes and a named lock. Only the message log is shared with the
// engine: the player's list, clock, events, threads and lock keep their own
// calls and semantics (a list of string copies, a clock that counts from its
// own start, threads by priority code), and reach the same platform layer
// (platform/thread, platform/time) as engine/thread and engine/time do.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace platform {
class PlatformEvent;
class PlatformThread;
}  // namespace platform

// A singly linked list of owned string copies.
class rhLinkList {
 public:
  rhLinkList() = default;
  ~rhLinkList();
  rhLinkList(const rhLinkList&) = delete;
  rhLinkList& operator=(const rhLinkList&) = delete;

  void DeleteAll();
  void Add(const char* text);
  void AddHead(const char* text);
  // Inserts after the n-th node (from 0); logs and inserts nothing when the
  // list is shorter.
  void addafter(int n, const char* text);
  // Removes the node holding this very text pointer (not an equal string).
  void del(const char* text);
  void del(const void* data);
  // Frees the first node and copies the new first text; -1 when none is left.
  int RemoveHeadNext(char* buffer, int size);
  int GetAt(int index, char* buffer, int size) const;
  int Count() const;
  // The text pointer of node index, or null (for del by identity).
  const char* TextAt(int index) const;

 private:
  struct Node {
    char* text;
    Node* next;
  };
  static Node* MakeNode(const char* text);
  bool Remove(const void* pointer);
  Node* m_head = nullptr;
};

// Milliseconds on the performance counter.
class rhTime {
 public:
  rhTime() = default;
  virtual ~rhTime() = default;
  void Start();
  // Milliseconds of the counter's own time base (not since Start).
  int Now() const;
  // Milliseconds since Start; 0 before it.
  int Elapsed() const;

 private:
  // Read by other threads than the one that starts the clock.
  std::atomic<int64_t> m_start{0};
  std::atomic<int64_t> m_frequency{0};
};

// An automatic-reset event. Without a handle (creation failed, or closed) a
// wait polls the signalled flag every 50 ms.
class rhSyncEvent {
 public:
  rhSyncEvent();
  ~rhSyncEvent();
  rhSyncEvent(const rhSyncEvent&) = delete;
  rhSyncEvent& operator=(const rhSyncEvent&) = delete;

  int Create(const char* name);
  void Set();
  int Reset();
  // 0 when signalled within the time, -1 otherwise.
  int Wait(int milliseconds);
  int WaitForever();
  void Close();
  const char* GetName() const { return m_name; }

 private:
  std::unique_ptr<platform::PlatformEvent> m_handle;
  std::atomic_int m_signalled{0};
  char m_name[128] = {};
};

using rhThreadProc = uint32_t (*)(void* argument);

// A thread record: the thread and its id, 0 until created.
class rhThread {
 public:
  rhThread();
  ~rhThread();
  rhThread(const rhThread&) = delete;
  rhThread& operator=(const rhThread&) = delete;

  // Priority codes: 2 normal, 3 above normal, 4 highest. A refused priority
  // is logged and the thread runs on at normal priority.
  static int Create(rhThread* thread, rhThreadProc procedure, void* argument, int priority, const char* name);
  static bool IsCurrent(const rhThread* thread);
  uint32_t GetId() const { return m_id; }
  bool Running() const { return m_thread != nullptr; }
  // Waits for the procedure to return (tests and the owners' clean-up).
  bool Join(uint32_t milliseconds);
  // Ends a thread its owner has told to stop: the owner's stop (called again
  // each bound while the thread runs on, in case it missed a wake) and a
  // wait for the thread's end. A thread slower than boundMs is logged and
  // still waited for: what it reads is freed next. The record goes once the
  // thread has ended. True when it ended within the bound.
  static bool End(std::unique_ptr<rhThread>& thread, const char* name, uint32_t boundMs,
                  const std::function<void()>& stop = {});

 private:
  std::unique_ptr<platform::PlatformThread> m_thread;
  uint32_t m_id = 0;
};

// A named recursive lock.
class rhCriticalSection {
 public:
  explicit rhCriticalSection(const char* name);
  virtual ~rhCriticalSection() = default;
  rhCriticalSection(const rhCriticalSection&) = delete;
  rhCriticalSection& operator=(const rhCriticalSection&) = delete;
  void Enter() { m_section.lock(); }
  void Leave() { m_section.unlock(); }
  void Reinit(const char* name);
  const char* GetName() const { return m_name; }

 private:
  std::recursive_mutex m_section;
  char m_name[128] = {};
};

// Enter on construction, Leave on destruction.
class rhLock {
 public:
  explicit rhLock(rhCriticalSection& section) : m_section(section) { m_section.Enter(); }
  ~rhLock() { m_section.Leave(); }
  rhLock(const rhLock&) = delete;
  rhLock& operator=(const rhLock&) = delete;

 private:
  rhCriticalSection& m_section;
};

// The library's short sleep.
void rhSleep(int milliseconds);

// A hold-up at a named point of a player thread (its way to its end), as a
// loaded machine makes one; nothing unless a test installs a hook. A bound
// other than 0 replaces every rhThread::End bound, so that a test reaches
// the waits past them in milliseconds.
using rhDelayHook = void (*)(const char* point);
void rhSetDelayHook(rhDelayHook hook, uint32_t boundMs = 0);
void rhDelayPoint(const char* point);
