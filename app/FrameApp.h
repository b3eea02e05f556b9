#pragma once
// The application frame: the first base of the frame application. Its
// operations in slot order; the frame application overrides them.
#include <cstdint>

class FrameApp {
 public:
  virtual ~FrameApp() = default;
  // Answers true and does nothing.
  virtual bool Query() { return true; }
  virtual int Render();
  // Runs one game-frame tick with the active flag; 0.
  virtual int FrameMove();
  virtual int RenderSetup(int mode) {
    (void)mode;
    return -1;
  }
};
