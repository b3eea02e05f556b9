#pragma once
// The output that accepts pictures and shows none: it keeps one picture's
// buffer for the producer and lays out a viewport like the other outputs.
// It has no window of its own (the host's window, when given, is only read
// for its size).
#include <memory>

#include "video/player/rhBaseOutput.h"

class rhWindow;
struct rhMsg;

class rhVideoOutputNull : public rhBaseOutput {
 public:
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
  rhRect WindowRect() const { return m_WindowRect; }
  rhRect Destination() const { return m_Destination; }
  int BufferSize() const { return m_BufferSize; }

 private:
  rhWindow* m_Window = nullptr;
  rhRect m_WindowRect{0, 0, 640, 480};
  rhRect m_FullscreenViewport, m_WindowedPlacement, m_Destination;
  std::unique_ptr<uint8_t[]> m_Buffer;
  int m_Pitch = 0;
  int m_BufferSize = 0;
};
