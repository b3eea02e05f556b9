#pragma once
// The dialog manager: a stack of modal dialogs (only the top one takes input
// and is drawn), a list of modeless dialogs beside it, closing of finished
// dialogs with a notice to the one below, deferred deletion and auto-repeat.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/display/geDisplayTypes.h"

class geCursor;
class geLinkSingle;
class uiDlg;

// One input event per Tick, filled by the frame.
struct uiInputEvent {
  uint32_t message = 0;  // 0: no event
  uint32_t wParam = 0;
  uint32_t lParam = 0;  // mouse: x in the low, y in the high 16 bits
  uint32_t time = 0;    // milliseconds of the frame's clock
};

class uiDlgMan {
 public:
  explicit uiDlgMan(geCursor* cursor);
  ~uiDlgMan();
  uiDlgMan(const uiDlgMan&) = delete;
  uiDlgMan& operator=(const uiDlgMan&) = delete;

  int32_t Push(uiDlg* dialog, int32_t requestCode);
  int32_t PushBottom(uiDlg* dialog, int32_t requestCode);
  int32_t ReplaceTop(uiDlg* dialog, int32_t requestCode);
  int32_t AddModeless(uiDlg* dialog, int32_t requestCode);
  uiDlg* Pop(bool queue);
  void PopAll(bool queue);
  uiDlg* RemoveById(int32_t id, bool queue);

  bool IsDialogOpen(int32_t id, uint32_t flags);
  bool IsTopDialog(int32_t id, uint32_t flags);
  uiDlg* FindDialog(int32_t id, uint32_t flags);
  bool HasDialogs(uint32_t flags);
  uiDlg* DialogFromPoint(gePoint point, uint32_t flags);

  bool CloseFinished();
  void DeleteDeferred();
  int32_t Tick(uiInputEvent* event);
  void Draw();
  void InvalidateTop();
  bool CheckRedraw();
  void DisplayResize();

  uiDlg* GetTop() const { return m_top >= 0 ? m_stack[(size_t)m_top] : nullptr; }
  int32_t GetStackCount() const { return (int32_t)m_stack.size(); }
  uiDlg* GetStackEntry(int32_t i) const { return m_stack[(size_t)i]; }
  int32_t GetModelessCount() const;
  int32_t GetQueuedCount() const { return (int32_t)m_deferred.size(); }
  uiDlg* GetQueuedEntry(int32_t i) const { return m_deferred[(size_t)i]; }
  bool NeedsRedraw() const { return m_redraw; }
  // The next Draw paints every open dialog (a frame drawn from nothing, as
  // under a movie).
  void SetRedraw() { m_redraw = true; }
  geCursor* GetCursor() const { return m_cursor; }

  // Auto-repeat timing (milliseconds) and mask (0x1 keys, 0x2 left button).
  uint32_t m_firstDelay = 300;
  uint32_t m_fastAfter = 3000;
  uint32_t m_interval = 80;
  uint32_t m_fastInterval = 40;
  uint32_t m_repeatMask = 3;

 private:
  void Start(uiDlg* dialog, int32_t requestCode);
  void Queue(uiDlg* dialog);
  void Reactivate();
  void AutoRepeat(uiInputEvent* event);

  std::vector<uiDlg*> m_stack;
  int32_t m_top = -1;
  geLinkSingle* m_modeless;
  // Dialogs taken off for deletion; it grows, so every one of them is deleted.
  std::vector<uiDlg*> m_deferred;
  bool m_redraw = true;
  geCursor* m_cursor;
  int m_repeatState = 0;
  uint32_t m_lastRepeat = 0;
  uint32_t m_fastStart = 0;
  uint32_t m_firstRepeat = 0;
};

// The manager of the running program; the frame application creates it.
extern uiDlgMan* g_DlgMan;
