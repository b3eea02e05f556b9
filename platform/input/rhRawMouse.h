#pragma once
// Raw mouse reports from the X server (XInput 2 raw motion and raw
// buttons): movement as the device reports it, before pointer acceleration
// and unaffected by the screen's edges. Its own X connection, read by the
// thread that calls Run.
#include <atomic>
#include <cstdint>

#include "platform/input/rhReportAge.h"

class rhRawMouse {
 public:
  // Raw button transition flags: 1/2 left down/up, 4/8 right, 16/32 middle,
  // 64/128 first extra button, 256/512 second; 0x400 a wheel turn.
  enum : uint16_t { kWheel = 0x400 };
  // Called on the reading thread for every report, with how long ago
  // (milliseconds) the server says it happened; a true answer puts the
  // pointer back at the centre (SetCentre).
  using Sink = bool (*)(void* user, uint16_t buttonFlags, int32_t dx, int32_t dy, uint32_t ageMs);

  rhRawMouse();
  ~rhRawMouse();
  rhRawMouse(const rhRawMouse&) = delete;
  rhRawMouse& operator=(const rhRawMouse&) = delete;

  // Connects (null: $DISPLAY) and asks for raw events from every device.
  // False, with a reason in Error(), when there is no X server or no XInput 2.
  bool Open(const char* displayName);
  // Reads reports until Stop; returns at once when not open.
  void Run(Sink sink, void* user);
  // From any thread: Run returns after the report it is handling.
  void Stop();
  // The point, in screen coordinates, that re-centring moves the pointer to.
  void SetCentre(int x, int y) {
    m_centreX = x;
    m_centreY = y;
  }
  const char* Error() const { return m_error; }

  bool IsOpen() const { return m_display != nullptr; }

 private:
  void* m_display = nullptr;  // Display*
  int m_opcode = 0;
  int m_wake[2] = {-1, -1};
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_centreX{0}, m_centreY{0};
  double m_restX = 0, m_restY = 0;
  rhReportAge m_age;
  const char* m_error = "";
};
