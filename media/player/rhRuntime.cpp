/*
 * Backs the player's strings, timing and threads with small classes over the platform layer, and
 * writes failures to the message log. An event has two forms: Set raises a flag and also signals
 * the platform object if there is one, and a wait uses that object or else polls the flag. A
 * thread is started into a record by rhThread::Create and taken down by rhThread::End, which frees
 * the record only once the procedure has returned.
 */
#include "media/player/rhRuntime.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/log/geMessageLogger.h"
#include "platform/thread/PlatformEvent.h"
#include "platform/thread/PlatformThread.h"
#include "platform/time/PerformanceCounter.h"
#include "platform/time/PlatformSleep.h"

namespace {

// Cuts the text to size - 1 characters and still ends it with a zero, so a 200-character name
// leaves 127 characters in a 128-byte field. Null text gives an empty string.
void CopyBounded(char* buffer, int size, const char* text) {
  if (buffer == nullptr || size <= 0) return;
  std::snprintf(buffer, static_cast<size_t>(size), "%s", text ? text : "");
}

}  // namespace

void rhSleep(int milliseconds) {
  platform::PlatformSleep(milliseconds > 0 ? static_cast<uint32_t>(milliseconds) : 0);
}

namespace {
std::atomic<rhDelayHook> g_delayHook{nullptr};
std::atomic<uint32_t> g_boundOverride{0};
}  // namespace

void rhSetDelayHook(rhDelayHook hook, uint32_t boundMs) {
  // The bound is stored before the hook, so a thread that picks up the new hook also sees the
  // bound that belongs to it.
  g_boundOverride = boundMs;
  g_delayHook = hook;
}

void rhDelayPoint(const char* point) {
  if (const rhDelayHook hook = g_delayHook.load(std::memory_order_acquire)) hook(point);
}

// ---- rhLinkList

rhLinkList::~rhLinkList() { DeleteAll(); }

// The node owns its copy. Null is stored as an empty string, so a null from TextAt can only mean
// that there is no such node.
rhLinkList::Node* rhLinkList::MakeNode(const char* text) {
  if (text == nullptr) text = "";
  const size_t length = std::strlen(text);
  Node* node = new Node;
  node->text = new char[length + 2];
  std::memcpy(node->text, text, length + 1);
  node->text[length + 1] = 0;
  node->next = nullptr;
  return node;
}

void rhLinkList::DeleteAll() {
  while (m_head) {
    Node* next = m_head->next;
    delete[] m_head->text;
    delete m_head;
    m_head = next;
  }
}

void rhLinkList::Add(const char* text) {
  Node* node = MakeNode(text);
  // Walks the links, not the nodes, so an empty list needs no case of its own: the link written is
  // then m_head.
  Node** at = &m_head;
  while (*at) at = &(*at)->next;
  *at = node;
}

void rhLinkList::AddHead(const char* text) {
  Node* node = MakeNode(text);
  node->next = m_head;
  m_head = node;
}

void rhLinkList::addafter(int n, const char* text) {
  Node* at = m_head;
  // With two nodes, n = 1 stops on the last one and n = 2 runs off the end, which leaves at null
  // and inserts nothing.
  for (int i = 0; at && i < n; ++i) at = at->next;
  if (n < 0 || at == nullptr) {
    geLogPrintf(g_MessageLogger, 0, 0, "rhLinkList::addafter - There are less than %d elements", n);
    return;
  }
  Node* node = MakeNode(text);
  node->next = at->next;
  at->next = node;
}

// Compares addresses and frees the text on a match, so the caller's pointer is dead once this
// returns true.
bool rhLinkList::Remove(const void* pointer) {
  for (Node** at = &m_head; *at; at = &(*at)->next) {
    if ((*at)->text == pointer) {
      Node* gone = *at;
      *at = gone->next;
      delete[] gone->text;
      delete gone;
      return true;
    }
  }
  return false;
}

void rhLinkList::del(const char* text) {
  if (!Remove(text))
    geLogPrintf(g_MessageLogger, 0, 0, "rhLinkList::del - Element %s not Found", text ? text : "");
}

void rhLinkList::del(const void* data) {
  if (!Remove(data))
    geLogPrintf(g_MessageLogger, 0, 0, "rhLinkList::del - Element %x not Found",
                static_cast<unsigned>(reinterpret_cast<uintptr_t>(data)));
}

// With "a" and "b" in the list, the first call drops "a", copies "b" and gives 0; the second drops
// "b", leaves the buffer alone and gives -1. The text dropped is not handed out, so read it with
// GetAt(0) before.
int rhLinkList::RemoveHeadNext(char* buffer, int size) {
  if (m_head == nullptr) return -1;
  Node* gone = m_head;
  m_head = gone->next;
  delete[] gone->text;
  delete gone;
  if (m_head == nullptr) return -1;
  CopyBounded(buffer, size, m_head->text);
  return 0;
}

int rhLinkList::GetAt(int index, char* buffer, int size) const {
  const char* text = TextAt(index);
  if (text == nullptr) return -1;
  CopyBounded(buffer, size, text);
  return 0;
}

const char* rhLinkList::TextAt(int index) const {
  if (index < 0) return nullptr;
  Node* at = m_head;
  for (int i = 0; at && i < index; ++i) at = at->next;
  return at ? at->text : nullptr;
}

int rhLinkList::Count() const {
  int n = 0;
  for (Node* at = m_head; at; at = at->next) ++n;
  return n;
}

// ---- rhTime

void rhTime::Start() {
  m_frequency = platform::PerformanceCounterFrequency();
  m_start = platform::PerformanceCounterNow();
}

int rhTime::Now() const {
  if (m_frequency == 0) return 0;
  // Multiplying before dividing keeps the milliseconds. The cut to 32 bits wraps after about 49.7
  // days, and the int turns negative after half of that.
  return static_cast<int>(static_cast<uint32_t>(platform::PerformanceCounterNow() * 1000 / m_frequency));
}

int rhTime::Elapsed() const {
  if (m_frequency == 0) return 0;
  return static_cast<int>(
      static_cast<uint32_t>((platform::PerformanceCounterNow() - m_start) * 1000 / m_frequency));
}

// ---- rhSyncEvent

rhSyncEvent::rhSyncEvent() = default;
rhSyncEvent::~rhSyncEvent() = default;

int rhSyncEvent::Create(const char* name) {
  m_signalled = 0;
  CopyBounded(m_name, sizeof m_name, name);
  // Out of memory leaves a null handle here instead of throwing. The event then works by polling,
  // which is why 0 is returned either way.
  m_handle.reset(new (std::nothrow) platform::PlatformEvent(false, false));
  if (!m_handle) geLogPrintf(g_MessageLogger, 0, 0, "Create Event err = %d", ENOMEM);
  return 0;
}

void rhSyncEvent::Set() {
  m_signalled = 1;
  if (m_handle) m_handle->Set();
}

int rhSyncEvent::Reset() {
  if (!m_handle) return static_cast<int>(0x80004005u);  // E_FAIL
  m_handle->Reset();
  return 0;
}

int rhSyncEvent::Wait(int milliseconds) {
  // A negative time becomes 0, a mere look at the event, not an endless wait.
  if (m_handle)
    return m_handle->Wait(milliseconds < 0 ? 0 : static_cast<uint32_t>(milliseconds)) ==
                   platform::WaitResult::Signalled
               ? 0
               : -1;
  // 1000 ms gives 20 looks; less than 50 gives none and fails at once. The exchange takes the flag
  // back to 0 in the same step, so one Set lets one waiter through.
  for (int poll = 0; poll < milliseconds / 50; ++poll) {
    int expected = 1;
    if (m_signalled.compare_exchange_strong(expected, 0)) {
      geLogPrintf(g_MessageLogger, 0, 0, "Hack good exit for %s", m_name);
      return 0;
    }
    rhSleep(50);
  }
  geLogPrintf(g_MessageLogger, 0, 0, "Hack bad exit for %s", m_name);
  return -1;
}

int rhSyncEvent::WaitForever() {
  if (m_handle) {
    m_handle->Wait(platform::PlatformEvent::kInfinite);
    return 0;
  }
  for (;;) {
    int expected = 1;
    if (m_signalled.compare_exchange_strong(expected, 0)) return 0;
    rhSleep(50);
  }
}

void rhSyncEvent::Close() { m_handle.reset(); }

// ---- rhThread

rhThread::rhThread() = default;
rhThread::~rhThread() = default;

// -1 means that no thread runs. A bad priority code or a refused priority still gives 0, and the
// running thread has to be ended like any other.
int rhThread::Create(rhThread* thread, rhThreadProc procedure, void* argument, int priority,
                     const char* name) {
  if (thread == nullptr || procedure == nullptr) return -1;
  int error = 0;
  thread->m_thread = platform::PlatformThread::Start(procedure, argument, &error);
  if (!thread->m_thread) {
    geLogPrintf(g_MessageLogger, 0, 0, "rhThread::Create - ERROR - CreateThread failed - %x", error);
    thread->m_id = 0;
    return -1;
  }
  thread->m_id = thread->m_thread->GetId();
  thread->m_thread->SetName(name);
  // The process's own priority is left alone: on this platform it is shared
  // by every thread of the game, not only the player's.
  platform::ThreadPriority level = platform::ThreadPriority::Normal;
  switch (priority) {
    case 2:
      break;
    case 3:
      level = platform::ThreadPriority::AboveNormal;
      break;
    case 4:
      level = platform::ThreadPriority::Highest;
      break;
    default:
      geLogPrintf(g_MessageLogger, 0, 0, "rhThread::Create - ERROR - rhThread - bad thread prioirty");
      return 0;
  }
  if (level != platform::ThreadPriority::Normal && !thread->m_thread->SetPriority(level, &error))
    geLogPrintf(g_MessageLogger, 0, 0, "rhThread::Create - ERROR - SetThreadPriority failed - %x", error);
  return 0;
}

bool rhThread::IsCurrent(const rhThread* thread) {
  return thread && thread->m_thread && thread->m_thread->IsCurrent();
}

bool rhThread::Join(uint32_t milliseconds) { return !m_thread || m_thread->Wait(milliseconds); }

bool rhThread::End(std::unique_ptr<rhThread>& thread, const char* name, uint32_t boundMs,
                   const std::function<void()>& stop) {
  if (!thread) return true;
  if (const uint32_t bound = g_boundOverride.load()) boundMs = bound;
  if (stop) stop();
  // Keeps the answer of the first wait: a thread that ends in a later round still gives false.
  bool inTime = thread->Join(boundMs);
  if (!inTime) {
    geLogPrintf(g_MessageLogger, 0, 0, "rhThread::End - %s is slow to end: waiting for it", name ? name : "");
    do {
      if (stop) stop();
    } while (!thread->Join(boundMs));
  }
  thread.reset();
  return inTime;
}

// ---- rhCriticalSection

rhCriticalSection::rhCriticalSection(const char* name) { CopyBounded(m_name, sizeof m_name, name); }

void rhCriticalSection::Reinit(const char* name) { CopyBounded(m_name, sizeof m_name, name); }
