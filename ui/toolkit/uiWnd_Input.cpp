// Window base: mouse routing down the tree, hover as focus, capture, keyboard
// focus and child removal.
#include <algorithm>

#include "ui/toolkit/uiWnd.h"

// All four edges count as inside, so a window from 0 to 10 also takes x = 10. Two neighbours
// sharing an edge both match there, and UpdateHover gives it to the later one.
bool uiWnd::PtInWindow(gePoint p) {
  return p.x >= m_screen.left && p.x <= m_screen.right && p.y >= m_screen.top && p.y <= m_screen.bottom;
}

// The loop runs on after a match, so the last visible child under the point wins, which is the one
// painted on top.
void uiWnd::UpdateHover(gePoint p) {
  uiWnd* old = m_hover;
  m_hover = nullptr;
  for (uint32_t i = 0; i < m_childCount; ++i) {
    uiWnd* c = m_children[i];
    if ((c->m_style & UI_WS_VISIBLE) && c->PtInWindow(p)) m_hover = c;
  }
  // The old child is passed along and loses the focus inside OnSetFocus; it is told directly just
  // when no child takes over. An unchanged hover calls neither, so moving within one child does
  // not repeat the notifications.
  if (m_hover && m_hover != old)
    m_hover->OnSetFocus(old, false);
  else if (!m_hover && old)
    old->OnKillFocus();
}

bool uiWnd::OnMouseMove(uint32_t wParam, uint32_t lParam) {
  // No hit test here, so a drag goes on after the pointer has left the window. A window that holds
  // the capture itself carries on with the usual routing.
  if (m_capture && m_capture != this) return m_capture->OnMouseMove(wParam, lParam);
  const gePoint p = PointOf(lParam);
  if (!PtInWindow(p)) return false;
  UpdateHover(p);
  return m_hover ? m_hover->OnMouseMove(wParam, lParam) : false;
}

// Unlike a move or a release, a press takes no notice of the capture. It refreshes the hover
// first, so it reaches the right child even with no move before it.
bool uiWnd::OnLButtonDown(uint32_t wParam, uint32_t lParam) {
  const gePoint p = PointOf(lParam);
  if (!PtInWindow(p)) return false;
  UpdateHover(p);
  return m_hover ? m_hover->OnLButtonDown(wParam, lParam) : false;
}

bool uiWnd::OnLButtonUp(uint32_t wParam, uint32_t lParam) {
  // The release goes straight to the holder wherever the pointer is, and the hover is left as it
  // was. The result is false even if the holder handled it.
  if (m_capture) {
    if (m_capture != this) m_capture->OnLButtonUp(wParam, lParam);
    return false;
  }
  m_lastReleaseRepeat = (wParam & UI_REPEAT_BIT) != 0;
  const gePoint p = PointOf(lParam);
  if (!PtInWindow(p)) return false;
  UpdateHover(p);
  return m_hover ? m_hover->OnLButtonUp(wParam, lParam) : false;
}

bool uiWnd::OnLButtonDblClk(uint32_t wParam, uint32_t lParam) {
  const gePoint p = PointOf(lParam);
  if (!PtInWindow(p)) return false;
  UpdateHover(p);
  return m_hover ? m_hover->OnLButtonDblClk(wParam, lParam) : false;
}

bool uiWnd::OnRButtonDown(uint32_t wParam, uint32_t lParam) {
  const gePoint p = PointOf(lParam);
  if (!PtInWindow(p)) return false;
  UpdateHover(p);
  return m_hover ? m_hover->OnRButtonDown(wParam, lParam) : false;
}

bool uiWnd::OnRButtonUp(uint32_t wParam, uint32_t lParam) {
  const gePoint p = PointOf(lParam);
  if (!PtInWindow(p)) return false;
  UpdateHover(p);
  return m_hover ? m_hover->OnRButtonUp(wParam, lParam) : false;
}

bool uiWnd::OnMouseWheel(uint32_t wParam, uint32_t lParam) {
  const gePoint p = PointOf(lParam);
  if (!PtInWindow(p)) return false;
  UpdateHover(p);
  // Children come first. With none under the pointer, this window reports the wheel itself as a
  // command to its parents.
  if (m_hover) return m_hover->OnMouseWheel(wParam, lParam);
  // The low half is read as signed before it is widened: 0xFF88 becomes -120 and travels as
  // 0xFFFFFF88, so the receiver can cast it back to int32_t.
  NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_WHEEL, m_id), (uint32_t)(int32_t)(int16_t)(wParam & 0xFFFF));
  return false;
}

int32_t uiWnd::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  return m_parent ? m_parent->NotifyMsg(message, wParam, lParam) : 0;
}

bool uiWnd::SetCapture(uiWnd* window, uint32_t flags) {
  // The old holder is let go all the way up before the new one is recorded.
  ReleaseCapture(flags);
  if (flags & 1) {
    m_capture = window;
    // Just the window that captures for itself is told. Further up, window differs from this, so
    // the call does not repeat the focus change.
    if (window && window == this) window->OnSetFocus(nullptr, false);
  }
  if (flags & 2) m_keyFocus = window;
  if (m_parent) m_parent->SetCapture(window, flags);
  return true;
}

bool uiWnd::ReleaseCapture(uint32_t flags) {
  // Cleared ahead of the focus part because OnKillFocus does nothing while the window still holds
  // the capture. With flags 3 the other order would leave it looking focused.
  if (flags & 1) m_capture = nullptr;
  if ((flags & 2) && m_keyFocus) {
    uiWnd* focus = m_keyFocus;
    // Emptied before the call, so a release made from within OnKillFocus finds no focus to drop a
    // second time.
    m_keyFocus = nullptr;
    if (focus != this || !m_beingDestroyed) focus->OnKillFocus();
  }
  if (m_parent) m_parent->ReleaseCapture(flags);
  return false;
}

bool uiWnd::RemoveChild(uiWnd* child, bool keep) {
  uiWnd** end = m_children + m_childCount;
  uiWnd** at = std::find(m_children, end, child);
  if (!child || at == end) return false;
  // Moves the later children down by one and so keeps their stacking order.
  std::copy(at + 1, end, at);
  --m_childCount;
  if (m_hover == child) m_hover = nullptr;
  if (keep)
    child->m_parent = nullptr;
  else {
    // Unlinked first, so nothing that runs during the deletion can climb from the child back to
    // this window.
    child->m_parent = nullptr;
    delete child;
  }
  Invalidate(true);
  return true;
}

// The flags are set before the previous window is told to let go. A window passed as its own
// previous is skipped, or it would lose the focus it has just gained.
bool uiWnd::OnSetFocus(uiWnd* previous, bool fromKeyboard) {
  m_focused = true;
  m_showFocus = true;
  m_focusFromKeyboard = fromKeyboard;
  if (previous && previous != this) previous->OnKillFocus();
  if (m_parent) m_parent->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_SETFOCUS, m_id), 0);
  Invalidate(false);
  return true;
}

bool uiWnd::OnKillFocus() {
  // The holder of the capture keeps its focus look while the pointer wanders off during a drag.
  if (m_capture == this) return true;
  m_focusFromKeyboard = false;
  m_focused = false;
  m_showFocus = false;
  // The whole branch below is cleared too, since a hovered child may have a focused child of its
  // own.
  for (uint32_t i = 0; i < m_childCount; ++i) m_children[i]->OnKillFocus();
  Invalidate(false);
  return true;
}

bool uiWnd::Click() {
  Invalidate(false);
  return true;
}

uiWnd* uiWnd::ChildFromPoint(gePoint p) {
  if (!(m_style & UI_WS_VISIBLE) || !PtInWindow(p)) return nullptr;
  if (m_childCount < 2) return this;
  // Runs backwards to meet the topmost child first. Testing before the decrement lets the unsigned
  // index reach 0 without wrapping: 3 children are visited as 2, 1, 0.
  for (uint32_t i = m_childCount; i-- > 0;) {
    uiWnd* c = m_children[i];
    if ((c->m_style & UI_WS_VISIBLE) && c->PtInWindow(p)) {
      uiWnd* found = c->ChildFromPoint(p);
      if (found && found->m_cursor) return found;
      // Children lying under the topmost hit are not tried, even if it offers no cursor; this
      // window is the answer then.
      break;
    }
  }
  return this;
}
