/*
 * Carries mouse input into two rings, hands it out again and places the game cursor. Raw reports
 * arrive through RawSink on the input thread or, when no raw device opens, through SdlRawHook;
 * both lead to OnRawReport, which filters and stamps them for the raw ring. SumMouseRaw and
 * TakeMouseEvent drain the rings, stopping at a button or other non-move entry so that it isn't
 * merged with what follows. The thread and the hook hold a bare pointer to the application, so
 * StopMouseThread has to run before it is destroyed.
 */
#include <algorithm>
#include <cstdlib>

#include "app/FrameD3DApp.h"
#include "app/GameLink.h"
#include "engine/input/geCursor.h"
#include "engine/log/geMessageLogger.h"
#include "engine/thread/geThread.h"
#include "engine/time/geSleep.h"
#include "engine/time/geTimer.h"
#include "platform/input/rhRawMouse.h"
#include "platform/window/rhEventPump.h"
#include "platform/window/rhWindow.h"

namespace {

// Passes OnRawReport's answer back to the device loop; SdlRawHook drops it.
bool RawSink(void* user, uint16_t flags, int32_t dx, int32_t dy, uint32_t ageMs) {
  return static_cast<FrameD3DApp*>(user)->OnRawReport(flags, dx, dy, ageMs);
}

// Without a raw device the window's own motion feeds the ring; the pointer
// is not re-centred (that would feed its own jump back).
void SdlRawHook(void* user, uint16_t flags, int32_t dx, int32_t dy, uint32_t ageMs) {
  static_cast<FrameD3DApp*>(user)->OnRawReport(flags, dx, dy, ageMs);
}

}  // namespace

uint32_t MouseInputThread(void* parameter) {
  FrameD3DApp* app = static_cast<FrameD3DApp*>(parameter);
  app->m_rawMouse->Run(RawSink, app);
  // The last use of the application on this thread: StopMouseThread polls the flag and goes on
  // once it is set.
  app->m_mouseThreadEnded = true;
  return 0;
}

// A sample that finds the ring full is lost and logged; the ones already waiting stay.
bool FrameD3DApp::PutMouseRawBuffer(const MouseRawSample& sample) {
  if (m_rawRing.Put(sample)) return true;
  geLogPrintf(g_MessageLogger, 0, 3, "FrameD3DApp::PutMouseRawBuffer - data overrun");
  return false;
}

bool FrameD3DApp::GetMouseRawBuffer(MouseRawSample* out) { return m_rawRing.Get(out); }

// Adds up the waiting motion, up to and including the first report with buttons. Reports of (3,0),
// (2,1), a button at (0,0) and (4,0) give (5,1) with the button, and the (4,0) waits for the next
// call. Time and kind are those of the last report taken; an empty ring gives false and a zeroed
// sample.
bool FrameD3DApp::SumMouseRaw(MouseRawSample* out) {
  *out = MouseRawSample{};
  m_rawSlices.BeginFrame();
  bool any = false;
  MouseRawSample s;
  while (m_rawRing.Get(&s)) {
    any = true;
    // The sum keeps one time, so the slices get each report with its own.
    m_rawSlices.Add(s.dx, s.dy, s.time);
    out->dx += s.dx;
    out->dy += s.dy;
    out->time = s.time;
    out->kind = s.kind;
    if (s.buttons) {
      out->buttons = s.buttons;
      break;
    }
  }
  return any;
}

// The shortest gap between neighbouring samples in the ring, in milliseconds: times 1000, 2000 and
// 2500 at a million ticks a second give 0.5. With fewer than two samples the huge starting value
// comes back, about ten million.
double FrameD3DApp::GetMouseRawInterval() {
  int64_t best = 9999999999ll;
  bool have = false;
  uint32_t last = 0;
  m_rawRing.ForEach([&](const MouseRawSample& s) {
    if (have && (int64_t)(s.time - last) < best) best = (int64_t)(uint32_t)(s.time - last);
    last = s.time;
    have = true;
  });
  const double perSecond = m_fineTimer ? (double)m_fineTimer->GetResolution() : 1000000.0;
  return (double)best * 1000.0 / perSecond;
}

bool FrameD3DApp::PutMouseEventBuffer(const MouseRingEvent& event) {
  if (m_eventRing.Put(event)) return true;
  geLogPrintf(g_MessageLogger, 0, 3, "FrameD3DApp::PutMouseEventBuffer - data overrun");
  return false;
}

bool FrameD3DApp::GetMouseEventBuffer(MouseRingEvent* out) { return m_eventRing.Get(out); }

// Collapses a run of moves into its latest one and stops at the first other message. Move, move,
// button, move returns the button and leaves the last move for the next call.
bool FrameD3DApp::TakeMouseEvent(MouseRingEvent* out) {
  *out = MouseRingEvent{};
  bool any = false;
  MouseRingEvent e;
  while (m_eventRing.Get(&e)) {
    any = true;
    *out = e;
    if (e.message != WM_MOUSEMOVE) break;
  }
  return any;
}

// Raw capture overrides the other conditions. Otherwise the device must be usable, the application
// active, and a game frame shown outside cursor mode; open dialogs block reports unless the table
// view is toggled on.
bool FrameD3DApp::RawReportWanted() const {
  if (m_rawCapture) return true;
  const GameLink* link = GetGameLink();
  return m_deviceUsable && m_active && link->HasGameFrame() && !link->CursorMode() &&
         (!link->DialogsOpen() || link->TableViewToggle());
}

// True means the report was used for play. False covers both a filtered report and one stored
// under raw capture, so test the ring, not the result, to learn whether a sample came in.
bool FrameD3DApp::OnRawReport(uint16_t buttonFlags, int32_t dx, int32_t dy, uint32_t ageMs) {
  if (!RawReportWanted()) return false;
  MouseRawSample s;
  s.kind = kMouseRawKind;
  s.buttons = buttonFlags;
  s.dx = dx;
  s.dy = dy;
  // The time of the motion, not of its reading: the stroke fit divides by
  // these times, and reports read in a burst happened apart. Never before a
  // sample already stamped, so the ring stays in time order.
  const uint32_t now = GetFineElapsed();
  // Fine ticks are microseconds, so an age of 5 ms at tick 1,000,000 gives 995,000. The 60-second
  // cap keeps the product far inside 32 bits.
  uint32_t t = now - std::min<uint32_t>(ageMs, 60000u) * 1000u;
  // The signed difference stays right when the 32-bit time wraps. With 997,000 stamped last,
  // 995,000 is 2,000 too early and becomes 997,000; zero means nothing has been stamped yet.
  if (m_lastRawTime.load(std::memory_order_relaxed) != 0 && int32_t(t - m_lastRawTime) < 0) t = m_lastRawTime;
  m_lastRawTime = t;
  s.time = t;
  PutMouseRawBuffer(s);
  return !m_rawCapture;
}

void FrameD3DApp::StartMouseThread() {
  m_rawMouse = new rhRawMouse;
  if (!m_rawMouse->Open(nullptr)) {
    geLogPrintf(g_MessageLogger, 0, 0, "MouseInput - %s: the window's relative motion feeds the raw ring",
                m_rawMouse->Error());
    delete m_rawMouse;
    m_rawMouse = nullptr;
    rhEventPump::Main().SetRawHook(SdlRawHook, this);
    return;
  }
  // Cleared before the thread starts: done afterwards, it could wipe out the mark of a thread that
  // had already ended.
  m_mouseThreadEnded = false;
  m_mouseThread = new geThread;
  if (m_mouseThread->Create(3, this, MouseInputThread, "MouseInput") != 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "Raw input initialization failed");
    // Lets StopMouseThread return at once instead of waiting for a thread that isn't running.
    m_mouseThreadEnded = true;
  }
}

void FrameD3DApp::StopMouseThread() {
  // Unhooked first and in either set-up, since the early return below is the usual path when no
  // raw device opened.
  rhEventPump::Main().SetRawHook(nullptr, nullptr);
  if (!m_rawMouse || m_mouseThreadEnded) return;
  m_rawMouse->Stop();
  // Bounded: shut-down goes on after two seconds.
  for (int i = 0; i < 2000 && !m_mouseThreadEnded; ++i) geSleep(1);
  if (m_mouseThread && m_mouseThreadEnded) m_mouseThread->Wait(1000);
}

void FrameD3DApp::CenterSystemCursor() {
  if (!m_window) return;
  gfxRect r{};
  m_window->GetClientRect(&r);
  m_window->WarpPointer(r.right / 2, r.bottom / 2);
}

// Switching on puts cursor and system pointer at the given point, or at the centre of the view.
// Switching off drops the raw motion still waiting, so it isn't taken as later movement. Either
// way the held buttons are forgotten.
void FrameD3DApp::GameCursor(bool on, const gePoint* position) {
  if (on) {
    gePoint p{};
    if (position) {
      p = *position;
    } else {
      geRect view{};
      GetViewRect(&view);
      p = gePoint{(view.left + view.right) / 2, (view.top + view.bottom) / 2};
    }
    geLogPrintf(g_MessageLogger, 0, 6, "FrameD3DApp::GameCursor is true, pos = %d, %d", p.x, p.y);
    SetCursorMode(1);
    m_mouseCaptured = true;
    // Set without notification because the pointer is warped directly below; PlaceCursor relies on
    // the notification instead.
    if (m_cursor) m_cursor->SetPosition(p.x, p.y, false);
    GetGameLink()->RedrawTopDialog();
    if (m_window) m_window->WarpPointer(p.x, p.y);
  } else {
    m_rawRing.Empty();
  }
  GetGameLink()->ClearHeldButtons();
}

void FrameD3DApp::SetGameCursorPosition(int x, int y) {
  if (m_cursor) m_cursor->SetPosition(x, y, false);
  GetGameLink()->RedrawTopDialog();
}

void FrameD3DApp::PlaceCursor(int x, int y) {
  if (m_cursor)
    m_cursor->SetPosition(x, y, true);
  else if (m_window)
    m_window->WarpPointer(x, y);
  GetGameLink()->RedrawTopDialog();
}

// Without force the cursor is drawn just over open dialogs, and not while the table view is
// toggled on.
void FrameD3DApp::DrawGameCursor(bool force) {
  if (!m_mouseCaptured || m_posting || !m_cursor) return;
  const GameLink* link = GetGameLink();
  if (!force && !(link->DialogsOpen() && !link->TableViewToggle())) return;
  const int previous = m_renderMode;
  if (previous != 3) RenderSetup(3);
  m_cursor->Draw();
  // Puts back the mode the caller was drawing in; -1 means none had been set.
  if (previous != 3 && previous >= 0) RenderSetup(previous);
}
