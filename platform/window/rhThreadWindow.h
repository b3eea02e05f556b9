#pragma once
// A borderless window that stays on top, made, painted, moved and destroyed
// by one thread of its owner's (not necessarily the main one); its picture
// is painted in software. Its events reach its owner through rhWindowRoute.
#include <cstdint>
#include <vector>

struct SDL_Window;

class rhThreadWindow {
 public:
  // Starts the window system's video when nothing has yet (on the thread
  // that will pump the events): false with the reason in LastError.
  static bool VideoReady();
  // The window, or none with the reason in LastError.
  static rhThreadWindow* Create(int x, int y, int width, int height);
  static const char* LastError();
  // What the window system keeps for the calling thread goes (a thread that
  // made windows calls it when it ends).
  static void ThreadEnd();
  ~rhThreadWindow();
  rhThreadWindow(const rhThreadWindow&) = delete;
  rhThreadWindow& operator=(const rhThreadWindow&) = delete;

  uint32_t Id() const { return m_Id; }
  void SetPosition(int x, int y);
  void SetSize(int width, int height);
  void GetPosition(int* x, int* y) const;
  void GetSize(int* width, int* height) const;
  // The picture to paint, 0x00RRGGBB words a row of width, then EndPaint
  // shows it.
  std::vector<uint32_t>& BeginPaint(int* width, int* height);
  void EndPaint();
  // What the window shows now, in the same form; false when it shows none.
  bool ReadShown(std::vector<uint32_t>* pixels, int* width, int* height) const;

 private:
  rhThreadWindow() = default;
  SDL_Window* m_Window = nullptr;
  uint32_t m_Id = 0;
  std::vector<uint32_t> m_Paint;
  int m_PaintWidth = 0, m_PaintHeight = 0;
};
