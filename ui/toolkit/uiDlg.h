#pragma once
// The dialog base: a window of type 0 that the dialog manager opens. Turns the
// manager's events into keyboard navigation, paired clicks and ticks, and
// carries the result code that makes the manager close it.
#include <cstdint>

#include "ui/toolkit/uiWnd.h"

class uiDlgMan;

class uiDlg : public uiWnd {
 public:
  uiDlg();
  ~uiDlg() override;

  // --- overridden window operations
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;
  bool OnSetFocus(uiWnd* previous, bool fromKeyboard) override;
  bool OnKillFocus() override;
  bool OnClose() override;
  void OnTick(uint32_t wParam, uint32_t time) override;

  // --- operations added after the window's, in slot order
  virtual int32_t Reserved3();
  virtual bool OnPaint(const geRect* update, bool erase);
  virtual bool EndDialog(int32_t result);
  virtual bool OnCancel();

  int32_t InitDialog();
  uiWnd* GetDlgItem(int32_t id) { return FindChild(id); }
  void SetDefaultButtons(int32_t idA, int32_t idB);
  void SetDefaultButtons(int32_t idA, int32_t idB, int32_t idExtra);
  void SetDefaultButtons(int32_t id1, int32_t id2, int32_t id3, int32_t id4);
  // 0 the first tab stop, 1 previous, 2 next, 3 and 4 the further links.
  void MoveFocus(int direction);
  bool NeedsPaint() const { return !IsRectEmpty(m_update); }
  // A small box over another dialog leaves that dialog in sight around it:
  // the manager draws it first (otherwise only the top dialog is drawn).
  virtual bool ShowsDialogBelow() const { return false; }

  // The control that has the focus (the hover child).
  uiWnd* GetFocusedControl() const { return m_hover; }

  int32_t m_requestCode = 0;
  bool m_active = false;
  bool m_focusHidden = false;
  int32_t m_result = 0;
  uiWnd* m_defaultA = nullptr;
  uiWnd* m_defaultB = nullptr;
  uiWnd* m_extra[5] = {};
  uiDlgMan* m_manager = nullptr;
  uint32_t m_firstTick = 0;
  uint32_t m_pressed = 0;  // 0x1 left, 0x2 right press whose release is due

 protected:
  bool HandleKeyUp(uint32_t wParam, uint32_t lParam);
};
