#pragma once
// The output that accepts pictures and shows none: it keeps one picture's
// buffer for the producer and lays out a viewport like the other outputs.
// Without a window from the host it opens one of its own, black with a
// centred line of text, made and served by a manager thread
// ("WindowManagerProcNull") that takes the window's messages one at a time
// and is the only thread that touches the window: the events of that
// window are taken off the event pump, whoever pumps it, and handed to the
// thread, and the output's own moves are asked of it the same way.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "media/player/rhBaseOutput.h"
#include "media/player/rhWindowPos.h"
#include "platform/window/rhMessages.h"
#include "platform/window/rhThreadWindow.h"
#include "platform/window/rhWindowRoute.h"

class rhFont;
class rhWindow;

class rhVideoOutputNull : public rhBaseOutput {
 public:
  static constexpr const char* kText = "Luvane NULL Output";
  static constexpr int kCreateWaitMs = 2000;

  explicit rhVideoOutputNull(rhARKMan* ark);
  ~rhVideoOutputNull() override;
  int SetDevice(void* device, void* window, const bool* presentWhole) override;
  int SetVideoFormat(const rhPictureFormat& format) override;
  int Open() override;
  int Close() override;
  int GetBuffer(uint8_t** buffer, int* pitch) override;
  int ReleaseBuffer() override { return 0; }
  int SetWindowRect(int x, int y, int width, int height) override;
  int SetFullscreen(bool on) override;
  void CalcViewportByAspect(const rhRect& source, rhRect* out) const override;
  void GetWindowSize(int* w, int* h) const override { *w = *h = 0; }
  rhRect GetClientArea() const override { return {}; }
  void GetClientOrigin(int* x, int* y) const override { *x = *y = 0; }
  void GetParentOrigin(int* x, int* y) const override { *x = *y = 0; }
  void UpdateNullLayout();
  // The window procedure of the null output's window (and of a host's
  // window whose messages are passed on).
  static int64_t WindowProcNull(rhVideoOutputNull* output, const rhMsg& msg);
  rhRect Destination() const;
  int BufferSize() const { return m_BufferSize; }
  // The window the output made, while it shows (none after a close request
  // or without a display).
  rhThreadWindow* OwnWindow() const { return m_OwnWindowShown ? m_OwnWindow.get() : nullptr; }
  bool ManagerRunning() const { return m_ManagerRunning; }
  // How often the window has been painted, and with its text.
  int Paints() const { return m_Paints; }
  bool PaintedText() const { return m_PaintedText; }
  // Hands a message to the manager thread (any thread).
  void PostWindowMessage(uint32_t message, const rhWindowPos* pos = nullptr);

 private:
  struct Queued {
    rhMsg msg;
    rhWindowPos pos;
  };
  static uint32_t WindowManagerProcNull(void* output);
  static void OnWindowEvent(void* user, rhWindowRoute::Message message, const rhWindowRoute::Position& at);
  static constexpr uint32_t kMoveRequest = WM_USER + 1;  // the output moves its window (manager)
  void OpenOwnWindow();
  bool MakeOwnWindow();
  void DestroyOwnWindow();
  void MoveOwnWindow(int x, int y, int width, int height);
  void Paint();
  void Unregister();

  rhWindow* m_Window = nullptr;
  mutable std::recursive_mutex m_LayoutLock;  // the rectangles: host, manager and decode threads
  rhRect m_WindowRect{0, 0, 640, 480};
  rhRect m_FullscreenViewport, m_WindowedPlacement, m_Destination;
  std::unique_ptr<rhThread> m_WindowThread;
  rhSyncEvent m_WindowCreated;
  std::unique_ptr<uint8_t[]> m_Buffer;
  int m_Pitch = 0;
  int m_BufferSize = 0;
  std::unique_ptr<rhThreadWindow> m_OwnWindow;
  std::atomic<bool> m_OwnWindowShown{false}, m_ManagerRunning{false};
  rhRect m_OwnClient;
  std::atomic<std::thread::id> m_ManagerId{};
  std::atomic<int> m_Paints{0};
  std::atomic<bool> m_PaintedText{false};  // the own window's client area on the screen (under m_LayoutLock)
  bool m_WindowTried = false;
  std::mutex m_QueueLock;
  std::condition_variable m_QueueCv;
  std::deque<Queued> m_Queue;
  std::unique_ptr<rhFont> m_Font;
};
