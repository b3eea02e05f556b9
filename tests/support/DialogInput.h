#pragma once
// Input as a player gives it, through a dialog manager: a click at the middle
// of a control (or at a point), a wheel turn over a point and a key press,
// each followed by a drawn frame.
#include <cstdint>

#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiWnd.h"

namespace rhtest {

class DialogInput {
 public:
  explicit DialogInput(uiDlgMan* man) : m_man(man) {}

  static uint32_t At(int x, int y) { return (uint32_t)(x & 0xFFFF) | ((uint32_t)(y & 0xFFFF) << 16); }
  static uint32_t Middle(const uiWnd* w) {
    const geRect& r = w->GetScreenRect();
    return At((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  void Send(uint32_t message, uint32_t wParam, uint32_t lParam) {
    uiInputEvent e;
    e.message = message;
    e.wParam = wParam;
    e.lParam = lParam;
    e.time = (m_time += 40);
    m_man->Tick(&e);
    m_man->DeleteDeferred();
    // As every frame of the game: the dialogs are drawn (lists place their rows then).
    m_man->InvalidateTop();
    m_man->Draw();
  }
  // A frame without input: the dialogs' ticks and closings.
  void Tick() { Send(0, 0, 0); }
  void ClickAt(uint32_t point) {
    Send(WM_MOUSEMOVE, 0, point);
    Send(WM_LBUTTONDOWN, 0, point);
    Send(WM_LBUTTONUP, 0, point);
    Tick();
  }
  void Click(const uiWnd* w) { ClickAt(Middle(w)); }
  // Notches as the game frame gives them: positive away from the player (up).
  void Wheel(uint32_t point, int notches) {
    Send(WM_MOUSEMOVE, 0, point);
    Send(WM_MOUSEWHEEL, (uint32_t)(uint16_t)(int16_t)notches, point);
    Tick();
  }
  void Key(uint32_t key) {
    Send(WM_KEYDOWN, key, 0);
    Send(WM_KEYUP, key, 0);
    Tick();
  }

 private:
  uiDlgMan* m_man;
  uint32_t m_time = 1000;
};

}  // namespace rhtest
