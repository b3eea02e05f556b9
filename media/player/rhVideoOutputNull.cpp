/*
 * Takes pictures into one plain memory block and shows none of them, yet keeps working out a
 * viewport. SetVideoFormat drives the set-up: Open sizes the block and, at the first call without
 * a host window, starts the manager thread; then the rectangles are laid out. Window events and
 * the output's own moves meet in m_Queue, and the manager thread runs them in order through
 * WindowProcNull. The rectangles are shared under m_LayoutLock, which is recursive because
 * GetBuffer and SetFullscreen call UpdateNullLayout while holding it.
 */
#include "media/player/rhVideoOutputNull.h"

#include <algorithm>
#include <vector>

#include "engine/log/geMessageLogger.h"
#include "media/player/rhARKMan.h"
#include "media/player/rhFont.h"
#include "platform/gfx/gfxTypes.h"
#include "platform/window/rhEventPump.h"
#include "platform/window/rhWindow.h"

rhVideoOutputNull::rhVideoOutputNull(rhARKMan* ark) : rhBaseOutput(true, kNull, ark) {
  // CalcViewportByAspect multiplies this by width over height, so 1.0 keeps the picture's own
  // proportions.
  m_Aspect = 1.0f;
  gfxRect desk{};
  rhWindow::GetDesktopRect(&desk);
  if (desk.right - desk.left > 0 && desk.bottom - desk.top > 0)
    SetDesktopSize(desk.right - desk.left, desk.bottom - desk.top);
}

rhVideoOutputNull::~rhVideoOutputNull() {
  // The draw thread calls this output's overrides: it ends while they exist.
  EndDrawThread();
  // In a destructor this is the class's own Close: it frees the picture block and leaves the
  // window to the manager thread.
  Close();
  // Nothing of the output may outlive it: its thread ends, taking its window.
  // On a slow display the thread may still be making its window, and it
  // reads the queue after that: it is waited for however long it takes.
  bool quitPosted = false;
  rhThread::End(m_WindowThread, "WindowManagerProcNull", kCreateWaitMs, [this, &quitPosted] {
    if (!quitPosted) PostWindowMessage(WM_QUIT);
    quitPosted = true;
  });
  // Does nothing when the manager has already destroyed its window, since m_OwnWindow is null by
  // then.
  Unregister();
}

// The window is borrowed, not owned, and must really be an rhWindow because the cast is unchecked.
// It has to be set before the first SetVideoFormat, or Open makes a window of its own.
int rhVideoOutputNull::SetDevice(void*, void* window, const bool*) {
  m_Window = static_cast<rhWindow*>(window);
  return 0;
}

// The order matters: the base class takes the format, Open sizes the block from it, and the layout
// comes last because Open may just have made the window whose client area it reads.
int rhVideoOutputNull::SetVideoFormat(const rhPictureFormat& format) {
  rhBaseOutput::SetVideoFormat(format);
  Open();
  UpdateNullLayout();
  return 0;
}

int rhVideoOutputNull::Open() {
  if (!m_Window && !m_WindowTried) OpenOwnWindow();
  // One picture as the producer writes it: 4:2:0 in 1.5 rows of bytes per
  // pixel row, YUY2 in two bytes per pixel.
  const int w = std::max(m_Width, 1), h = std::max(m_Height, 1);
  // A 640x480 picture with m_Format set has a pitch of 640 and 480 + 240 = 720 rows, 460800 bytes;
  // with m_Format zero it has a pitch of 1280 and 480 rows, 614400 bytes.
  m_Pitch = m_Format ? w : 2 * w;
  const int rows = m_Format ? h + (h + 1) / 2 : h;
  m_BufferSize = m_Pitch * rows;
  // The trailing parentheses zero the block. The former block is freed here, so a pointer from an
  // earlier GetBuffer is dead after a format change.
  m_Buffer.reset(new uint8_t[size_t(m_BufferSize)]());
  m_Active = true;
  return 0;
}

// GetBuffer hands out a null pointer from here until the next Open; the window and its thread
// stay.
int rhVideoOutputNull::Close() {
  m_Buffer.reset();
  m_BufferSize = 0;
  return 0;
}

void rhVideoOutputNull::OpenOwnWindow() {
  // Set before anything can fail, so a failed attempt is not repeated at each format change.
  m_WindowTried = true;
  if (!rhThreadWindow::VideoReady()) {
    geLogPrintf(g_MessageLogger, 0, 0, "rhVideoOutputNull::Open - no window: %s",
                rhThreadWindow::LastError());
    return;
  }
  {
    std::lock_guard<std::recursive_mutex> layout(m_LayoutLock);
    m_WindowRect = {0, 0, 640, 480};
  }
  // The event must exist before the thread starts, because the thread sets it.
  m_WindowCreated.Create("rhVideoOutputNull::windowCreated");
  m_WindowThread = std::make_unique<rhThread>();
  // Raised before the thread exists: raised afterwards, it could overwrite the false that a
  // quickly ending thread leaves.
  m_ManagerRunning = true;
  if (rhThread::Create(m_WindowThread.get(), &WindowManagerProcNull, this, 3, "WindowManagerProcNull") != 0) {
    m_ManagerRunning = false;
    m_WindowThread.reset();
    return;
  }
  // A window that cannot be made leaves the output without one; it goes on.
  m_WindowCreated.Wait(kCreateWaitMs);
}

// Runs on the manager thread. The client rectangle is filled in before the shown flag goes up,
// since UpdateNullLayout on other threads reads the rectangle once it sees the flag.
bool rhVideoOutputNull::MakeOwnWindow() {
  m_OwnWindow.reset(rhThreadWindow::Create(0, 0, 640, 480));
  if (!m_OwnWindow) {
    geLogPrintf(g_MessageLogger, 0, 0, "rhVideoOutputNull::Open - CreateWindow Failed - %s",
                rhThreadWindow::LastError());
    return false;
  }
  {
    std::lock_guard<std::recursive_mutex> layout(m_LayoutLock);
    m_OwnClient = {0, 0, 640, 480};
  }
  rhWindowRoute::Register(m_OwnWindow->Id(), &OnWindowEvent, this);
  m_OwnWindowShown = true;
  return true;
}

// May run twice, on a close and again at the end of the thread; the second time m_OwnWindow is
// null and nothing happens.
void rhVideoOutputNull::DestroyOwnWindow() {
  // Off the pump first: no event of it is taken for a window that is gone.
  Unregister();
  m_OwnWindowShown = false;
  m_OwnWindow.reset();
}

void rhVideoOutputNull::Unregister() {
  if (m_OwnWindow) rhWindowRoute::Unregister(m_OwnWindow->Id());
}

void rhVideoOutputNull::OnWindowEvent(void* user, rhWindowRoute::Message message,
                                      const rhWindowRoute::Position& at) {
  // On the pumping thread: the messages go to the manager thread.
  auto* self = static_cast<rhVideoOutputNull*>(user);
  if (message == rhWindowRoute::kClose) self->PostWindowMessage(WM_CLOSE);
  if (message == rhWindowRoute::kPaint) self->PostWindowMessage(WM_PAINT);
  // A move by the window system is replayed as a before and an after message, so the procedure
  // gets its chance to change the rectangle. The queue copies pos, which lives only in this call.
  if (message == rhWindowRoute::kPositionChanged) {
    const rhWindowPos pos{at.x, at.y, at.width, at.height};
    self->PostWindowMessage(RH_WM_WINDOWPOSCHANGING, &pos);
    self->PostWindowMessage(RH_WM_WINDOWPOSCHANGED, &pos);
  }
}

// The position is stored by value and lParam stays unset, because a pointer into the queue would
// not survive the pop; the manager sets it on its own copy. The notify comes after the unlock, so
// the woken thread does not run straight into the lock.
void rhVideoOutputNull::PostWindowMessage(uint32_t message, const rhWindowPos* pos) {
  {
    std::lock_guard<std::mutex> lock(m_QueueLock);
    Queued q;
    q.msg.message = message;
    if (pos) q.pos = *pos;
    m_Queue.push_back(q);
  }
  m_QueueCv.notify_one();
}

uint32_t rhVideoOutputNull::WindowManagerProcNull(void* argument) {
  auto* self = static_cast<rhVideoOutputNull*>(argument);
  // Stored before any message is handled: WindowProcNull compares it with the running thread to
  // tell the own window from a host's.
  self->m_ManagerId = std::this_thread::get_id();
  const bool made = self->MakeOwnWindow();
  // Set on failure too, or OpenOwnWindow would wait out its whole time limit.
  self->m_WindowCreated.Set();
  if (made) self->PostWindowMessage(WM_PAINT);
  // The loop runs even without a window, and only WM_QUIT ends it.
  for (;;) {
    Queued q;
    {
      std::unique_lock<std::mutex> lock(self->m_QueueLock);
      self->m_QueueCv.wait(lock, [self] { return !self->m_Queue.empty(); });
      q = self->m_Queue.front();
      self->m_Queue.pop_front();
    }
    if (q.msg.message == WM_QUIT) break;
    if (q.msg.message == kMoveRequest) {
      // The output's own move: asked of the procedure first (full screen
      // holds the window), then made, then told.
      rhMsg changing{};
      changing.message = RH_WM_WINDOWPOSCHANGING;
      // Points at the local copy, so a rectangle rewritten by the procedure is the one applied
      // below.
      changing.lParam = reinterpret_cast<int64_t>(&q.pos);
      WindowProcNull(self, changing);
      if (self->m_OwnWindowShown) {
        self->m_OwnWindow->SetPosition(q.pos.x, q.pos.y);
        self->m_OwnWindow->SetSize(q.pos.cx, q.pos.cy);
      }
      // Renamed so that the rest of the loop treats the finished move like one reported by the
      // window system.
      q.msg.message = RH_WM_WINDOWPOSCHANGED;
    }
    const bool positions =
        q.msg.message == RH_WM_WINDOWPOSCHANGING || q.msg.message == RH_WM_WINDOWPOSCHANGED;
    if (positions) q.msg.lParam = reinterpret_cast<int64_t>(&q.pos);
    const rhWindowPos asked = q.pos;
    // The geometry is read back from the window, which may not have taken the size asked for, and
    // before the procedure runs, because its layout uses m_OwnClient.
    if (q.msg.message == RH_WM_WINDOWPOSCHANGED && self->m_OwnWindowShown) {
      std::lock_guard<std::recursive_mutex> layout(self->m_LayoutLock);
      self->m_OwnWindow->GetPosition(&self->m_OwnClient.x, &self->m_OwnClient.y);
      self->m_OwnWindow->GetSize(&self->m_OwnClient.w, &self->m_OwnClient.h);
    }
    WindowProcNull(self, q.msg);
    // A move by someone else that the procedure changed is carried out.
    if (q.msg.message == RH_WM_WINDOWPOSCHANGING && self->m_OwnWindowShown &&
        (asked.x != q.pos.x || asked.y != q.pos.y || asked.cx != q.pos.cx || asked.cy != q.pos.cy)) {
      // In full screen on a 1920x1080 desktop, a move to 100,50 with size 640x480 comes back as
      // 0,0 and 1920x1080, and that is applied. An unchanged rectangle causes no further move.
      self->m_OwnWindow->SetPosition(q.pos.x, q.pos.y);
      self->m_OwnWindow->SetSize(q.pos.cx, q.pos.cy);
    }
  }
  self->DestroyOwnWindow();
  // What the window system kept for this thread goes with it.
  rhThreadWindow::ThreadEnd();
  rhDelayPoint("WindowManagerProcNull end");
  geLogPrintf(g_MessageLogger, 0, 2, "WindowManagerProcNull exiting!");
  // Cleared because the system may give a finished thread's id to a new thread, which would then
  // pass for the manager.
  self->m_ManagerId = std::thread::id();
  self->m_ManagerRunning = false;
  return 0;
}

// Only queues the request: the window has not moved yet on return, and without a manager the
// request is dropped.
void rhVideoOutputNull::MoveOwnWindow(int x, int y, int width, int height) {
  if (!m_ManagerRunning) return;
  const rhWindowPos pos{x, y, width, height};
  PostWindowMessage(kMoveRequest, &pos);
}

void rhVideoOutputNull::Paint() {
  if (!m_OwnWindowShown) return;
  int width = 0, height = 0;
  std::vector<uint32_t>& pixels = m_OwnWindow->BeginPaint(&width, &height);  // black
  // The font is loaded at the first paint and kept; while loading fails, each paint tries again
  // and the window stays black.
  if (!m_Font && m_Ark) {
    uint8_t* data = nullptr;
    const int size = m_Ark->LoadMember(&data, nullptr, "rh.ark", "Arial12.fnt");
    auto font = std::make_unique<rhFont>();
    if (size > 0 && data && font->Load(data, size_t(size)) == 0) m_Font = std::move(font);
    delete[] data;
  }
  if (m_Font && !pixels.empty()) {
    // One line, white on black, centred both ways.
    const int h = m_Font->Height();
    // A text 100 wide in a 640 wide window starts at 270. A text wider than the window gives a
    // negative start, which the pixel tests below cut off.
    int x = (width - m_Font->GetTextWidth(kText)) / 2;
    const int y0 = (height - h) / 2;
    const std::vector<uint8_t>& bits = m_Font->Bitmap();
    const int pitch = m_Font->BitmapWidth();
    for (const char* p = kText; *p; ++p) {
      int column = 0, gw = 0;
      if (*p == ' ') {
        x += m_Font->SpaceWidth() + m_Font->Spacing();
        continue;
      }
      // A character the font lacks is skipped and takes no width.
      if (!m_Font->Glyph(static_cast<unsigned char>(*p), &column, &gw)) continue;
      for (int r = 0; r < h; ++r) {
        const int py = y0 + r;
        if (py < 0 || py >= height) continue;
        for (int c = 0; c < gw; ++c) {
          const int px = x + c;
          // The glyphs share one bitmap, pitch bytes to a row, and column is where this glyph
          // begins in each row.
          const size_t at = size_t(r) * size_t(pitch) + size_t(column + c);
          if (px < 0 || px >= width || at >= bits.size()) continue;
          const uint32_t v = bits[at];
          // One brightness byte goes into all three colour channels: 0x80 becomes 0x808080.
          pixels[size_t(py) * size_t(width) + size_t(px)] = v << 16 | v << 8 | v;
        }
      }
      x += gw + m_Font->Spacing();
    }
    m_PaintedText = true;
  }
  m_OwnWindow->EndPaint();
  ++m_Paints;
}

// Recurses for a close: WM_CLOSE destroys the own window and then handles WM_DESTROY directly,
// which queues the WM_QUIT that ends the manager's loop. For a host's window WM_CLOSE only records
// the request, and WM_DESTROY ends the main pump instead.
int64_t rhVideoOutputNull::WindowProcNull(rhVideoOutputNull* output, const rhMsg& msg) {
  // On the manager thread the message is the own window's; otherwise a
  // host's window's, passed on.
  const bool own = output && output->m_ManagerId.load() == std::this_thread::get_id();
  switch (msg.message) {
    case WM_DESTROY:
      if (own)
        output->PostWindowMessage(WM_QUIT);
      else
        rhEventPump::Main().PostQuitMessage(0);
      return 0;
    case WM_PAINT:
      if (own) output->Paint();
      return 0;
    case WM_CLOSE: {
      if (output) output->SetCloseRequested();
      // The default handling of the own window's close: it goes, and its
      // thread with it.
      if (own) {
        output->DestroyOwnWindow();
        rhMsg destroy{};
        destroy.message = WM_DESTROY;
        WindowProcNull(output, destroy);
      }
      return 0;
    }
    case RH_WM_WINDOWPOSCHANGING: {
      auto* pos = reinterpret_cast<rhWindowPos*>(msg.lParam);
      if (!pos) return 0;
      geLogPrintf(g_MessageLogger, 0, 3, "WM_WINDOWPOSCHANGING - %d,%d  %d,%d", pos->x, pos->y, pos->cx,
                  pos->cy);
      if (output && output->IsFullscreen()) *pos = {0, 0, output->DesktopWidth(), output->DesktopHeight()};
      return 0;
    }
    case RH_WM_WINDOWPOSCHANGED: {
      if (const auto* pos = reinterpret_cast<const rhWindowPos*>(msg.lParam))
        geLogPrintf(g_MessageLogger, 0, 3, "WM_WINDOWPOSCHANGED - %d,%d  %d,%d", pos->x, pos->y, pos->cx,
                    pos->cy);
      if (output && own) {
        // Read without the lock because only the manager thread writes m_OwnClient, and own means
        // this is that thread.
        const rhRect r = output->m_OwnClient;
        geLogPrintf(g_MessageLogger, 0, 3, "wRect - %d,%d  %d,%d", r.x, r.y, r.w, r.h);
      }
      if (output) output->UpdateNullLayout();
      return 0;
    }
    default:
      return 0;
  }
}

rhRect rhVideoOutputNull::Destination() const {
  std::lock_guard<std::recursive_mutex> layout(m_LayoutLock);
  return m_Destination;
}

int rhVideoOutputNull::GetBuffer(uint8_t** buffer, int* pitch) {
  {
    std::lock_guard<std::recursive_mutex> layout(m_LayoutLock);
    if (m_Fullscreen) {
      m_Destination = m_FullscreenViewport;
    } else {
      // Done for each picture, so a host window moved in the meantime is followed.
      UpdateNullLayout();
      m_Destination = m_WindowRect;
    }
    m_DisplayWidth = m_Destination.w;
    m_DisplayHeight = m_Destination.h;
  }
  *buffer = m_Buffer.get();
  *pitch = m_Pitch;
  return 0;
}

int rhVideoOutputNull::SetWindowRect(int x, int y, int width, int height) {
  // Only the far side is limited: on a 1920 wide desktop 2500 becomes 1920, while a negative x
  // stays.
  x = std::min(x, m_DesktopWidth);
  y = std::min(y, m_DesktopHeight);
  {
    std::lock_guard<std::recursive_mutex> layout(m_LayoutLock);
    m_DisplayWidth = width;
    m_DisplayHeight = height;
    m_WindowedPlacement = {x, y, width, height};
    m_WindowRect = m_WindowedPlacement;
  }
  if (m_Fullscreen)
    MoveOwnWindow(0, 0, m_DesktopWidth, m_DesktopHeight);
  else
    MoveOwnWindow(x, y, width, height);
  return 0;
}

int rhVideoOutputNull::SetFullscreen(bool on) {
  rhRect to;
  {
    std::lock_guard<std::recursive_mutex> layout(m_LayoutLock);
    m_Fullscreen = on ? 1 : 0;
    if (on) {
      geLogPrintf(g_MessageLogger, 0, 3, "rhVideoOutputNull::SetFullscreen - flag = %d", 1);
      to = {0, 0, m_DesktopWidth, m_DesktopHeight};
    } else {
      // A width of 0 means no windowed placement has been recorded yet.
      if (m_WindowedPlacement.w == 0) m_WindowedPlacement = m_WindowRect;
      geLogPrintf(g_MessageLogger, 0, 3, "rhVideoOutputNull::SetFullscreen - flag = %d, %d, %d, %d, %d", 0,
                  m_WindowedPlacement.x, m_WindowedPlacement.y, m_WindowedPlacement.w, m_WindowedPlacement.h);
      to = m_WindowedPlacement;
    }
    UpdateNullLayout();
  }
  MoveOwnWindow(to.x, to.y, to.w, to.h);
  return 0;
}

// Fits the picture's proportions into source and centres it. A 1280x720 picture in a 640x480
// source at 100,50 keeps the width, gets height 360, and lands at 100,110.
void rhVideoOutputNull::CalcViewportByAspect(const rhRect& source, rhRect* out) const {
  if (!m_KeepAspect || m_Aspect == 0.0f || m_Height == 0) {
    *out = source;
    return;
  }
  const float r = m_Aspect * (float(m_Width) / float(m_Height));
  const int W = source.w, H = source.h;
  int w, h;
  // A picture narrower than the source takes the full height: 640x480 in 1920x1080 becomes 1440
  // wide with 240 free on each side. The test on H keeps a zero height out of the division.
  if (H > 0 && r < float(W) / float(H)) {
    h = H;
    w = int(float(H) * r);
  } else {
    w = W;
    h = int(float(W) / r);
  }
  *out = {(W - w) / 2, (H - h) / 2, w, h};
  if (!m_Fullscreen) {
    out->x += source.x;
    out->y += source.y;
  }
}

void rhVideoOutputNull::UpdateNullLayout() {
  std::lock_guard<std::recursive_mutex> layout(m_LayoutLock);
  if (m_Fullscreen) {
    CalcViewportByAspect({0, 0, m_DesktopWidth, m_DesktopHeight}, &m_FullscreenViewport);
    m_Destination = m_FullscreenViewport;
  }
  rhRect client = m_WindowRect;
  // A host window comes before the own one, and its client origin is converted to screen
  // coordinates. With neither window the last m_WindowRect is fitted again.
  if (m_Window) {
    gfxRect r{};
    m_Window->GetClientRect(&r);
    int32_t ox = 0, oy = 0;
    m_Window->ClientToScreen(&ox, &oy);
    client = {ox, oy, r.right - r.left, r.bottom - r.top};
  } else if (m_OwnWindowShown) {
    client = m_OwnClient;
  }
  CalcViewportByAspect(client, &m_WindowRect);
  m_Destination = m_WindowRect;
  m_WindowedPlacement = client;
}
