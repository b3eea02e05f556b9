#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace platform {
class PlatformEvent;
}

// An automatic-reset event (each signal releases one wait) with a name kept
// for messages. An event that was never created falls back to polling a
// flag every 50 ms.
class geEvent {
 public:
  static constexpr int kNameSize = 128;

  geEvent();
  ~geEvent();

  geEvent(const geEvent&) = delete;
  geEvent& operator=(const geEvent&) = delete;

  // Clears the flag, keeps the name and creates the event, not signalled.
  // Returns 0 (a failure is logged; the event then polls).
  int Create(const char* name);
  void Set();
  // 0 when signalled within the time, -1 otherwise.
  int Wait(uint32_t milliseconds);
  // 0, or 0x80004005 when there is no event to reset.
  int Reset();
  // Closes the event; it must not be waited on meanwhile.
  void Close();

  const char* GetName() const { return m_name; }

 private:
  std::unique_ptr<platform::PlatformEvent> m_event;
  std::atomic<bool> m_set;  // read and written by different threads when polling
  char m_name[kNameSize];
};
