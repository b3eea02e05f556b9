// Dialog manager: opening, closing, deferred deletion, per-frame ticks and
// input routing, auto-repeat and drawing.
#include "ui/toolkit/uiDlgMan.h"

#include <algorithm>

#include "engine/containers/geLinkSingle.h"
#include "ui/toolkit/uiDlg.h"

// Keeps the open dialogs in two places, a stack of modal ones and a list of modeless ones, and
// drives both once per frame. Tick sends the time, turns a held key or button into repeats, routes
// the event, then removes the dialogs that have answered. A dialog taken off with queueing only
// moves to m_deferred, and DeleteDeferred frees it later, so a dialog may close itself from its
// own handler. Draw paints when m_redraw is set and clears it. m_top is the last index of m_stack,
// or -1, and must be recomputed after each change to the stack.
uiDlgMan* g_DlgMan = nullptr;

// The list belongs to the manager and is freed in the destructor, while the cursor is only
// borrowed.
uiDlgMan::uiDlgMan(geCursor* cursor) : m_modeless(new geLinkSingle(true)), m_cursor(cursor) {}

uiDlgMan::~uiDlgMan() {
  PopAll(true);
  // Modeless dialogs still open belong to the manager as well.
  m_modeless->Rewind(0);
  while (void* d = m_modeless->Next()) Queue(static_cast<uiDlg*>(d));
  // The list is emptied only after its dialogs are in m_deferred, which DeleteDeferred then frees
  // together with those from the stack.
  m_modeless->DeleteAll();
  DeleteDeferred();
  delete m_modeless;
}

// Defined here because the header only forward-declares geLinkSingle.
int32_t uiDlgMan::GetModelessCount() const { return m_modeless->GetCount(); }

void uiDlgMan::Start(uiDlg* d, int32_t requestCode) {
  // Runs before InitDialog, so a dialog already finds its manager, request code and cursor there.
  d->m_manager = this;
  d->m_requestCode = requestCode;
  d->SetCursor(m_cursor);
  m_redraw = true;
}

int32_t uiDlgMan::Push(uiDlg* d, int32_t requestCode) {
  if (!d) return 0;
  Start(d, requestCode);
  m_stack.push_back(d);
  // Set before InitDialog, so a dialog opened from inside it lands above this one. The result of
  // InitDialog is only passed back; the dialog stays on the stack whatever it is.
  m_top = (int32_t)m_stack.size() - 1;
  return d->InitDialog();
}

int32_t uiDlgMan::PushBottom(uiDlg* d, int32_t requestCode) {
  if (!d) return 0;
  Start(d, requestCode);
  // An existing top dialog stays on top and only its index grows by one; on an empty stack the new
  // dialog becomes the top.
  m_stack.insert(m_stack.begin(), d);
  m_top = (int32_t)m_stack.size() - 1;
  return d->InitDialog();
}

int32_t uiDlgMan::ReplaceTop(uiDlg* d, int32_t requestCode) {
  // The old top goes even when d is null, in which case Push returns 0.
  Pop(true);
  return Push(d, requestCode);
}

int32_t uiDlgMan::AddModeless(uiDlg* d, int32_t requestCode) {
  if (!d) return 0;
  Start(d, requestCode);
  m_modeless->Add(d);
  return d->InitDialog();
}

void uiDlgMan::Queue(uiDlg* d) {
  // A dialog queued twice must be stored once, or DeleteDeferred would delete it twice.
  if (d && std::find(m_deferred.begin(), m_deferred.end(), d) == m_deferred.end()) m_deferred.push_back(d);
}

void uiDlgMan::Reactivate() {
  if (uiDlg* top = GetTop()) {
    top->Invalidate(false);
    top->OnKillFocus();
  }
}

uiDlg* uiDlgMan::Pop(bool queue) {
  if (m_stack.empty()) return nullptr;
  uiDlg* removed = m_stack.back();
  m_stack.pop_back();
  m_top = (int32_t)m_stack.size() - 1;
  // Without queueing the manager forgets the dialog, and the caller has to delete it.
  if (queue) Queue(removed);
  Reactivate();
  // With A below B, the first Pop removes B and returns A; the second removes A and returns A too,
  // since nothing is left to be the top.
  return m_stack.empty() ? removed : GetTop();
}

void uiDlgMan::PopAll(bool queue) {
  while (!m_stack.empty()) Pop(queue);
}

uiDlg* uiDlgMan::RemoveById(int32_t id, bool queue) {
  // Searches from the bottom, so of two dialogs with the same id the lower one goes, whereas
  // FindDialog returns the upper one.
  for (auto it = m_stack.begin(); it != m_stack.end(); ++it)
    if ((*it)->GetId() == id) {
      uiDlg* removed = *it;
      m_stack.erase(it);
      if (queue) Queue(removed);
      break;
    }
  m_top = (int32_t)m_stack.size() - 1;
  Reactivate();
  return GetTop();
}

bool uiDlgMan::IsDialogOpen(int32_t id, uint32_t flags) { return FindDialog(id, flags) != nullptr; }

bool uiDlgMan::IsTopDialog(int32_t id, uint32_t flags) {
  // Flag 1 asks the stack, flag 2 the modeless list. A modeless dialog has no rank, so being in
  // the list is enough.
  if ((flags & 1) && GetTop() && GetTop()->GetId() == id) return true;
  if (flags & 2) {
    m_modeless->Rewind(0);
    while (void* d = m_modeless->Next())
      if (static_cast<uiDlg*>(d)->GetId() == id) return true;
  }
  return false;
}

uiDlg* uiDlgMan::FindDialog(int32_t id, uint32_t flags) {
  if (flags & 1)
    for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it)
      if ((*it)->GetId() == id) return *it;
  if (flags & 2) {
    m_modeless->Rewind(0);
    while (void* d = m_modeless->Next())
      if (static_cast<uiDlg*>(d)->GetId() == id) return static_cast<uiDlg*>(d);
  }
  return nullptr;
}

bool uiDlgMan::HasDialogs(uint32_t flags) {
  return ((flags & 1) && !m_stack.empty()) || ((flags & 2) && m_modeless->GetCount() > 0);
}

uiDlg* uiDlgMan::DialogFromPoint(gePoint p, uint32_t flags) {
  if (!HasDialogs(flags)) return nullptr;
  if ((flags & 1) && GetTop() && GetTop()->PtInWindow(p)) return GetTop();
  if (flags & 2) {
    m_modeless->Rewind(0);
    while (void* d = m_modeless->Next())
      if (static_cast<uiDlg*>(d)->PtInWindow(p)) return static_cast<uiDlg*>(d);
  }
  return nullptr;
}

bool uiDlgMan::CloseFinished() {
  // Only the top is examined: a dialog that has answered beneath others waits until they are gone.
  if (uiDlg* top = GetTop(); top && uiIsClosingResult(top->m_result)) {
    const int32_t request = top->m_requestCode, result = top->m_result;
    uiDlg* below = m_stack.size() > 1 ? m_stack[m_stack.size() - 2] : nullptr;
    Pop(true);
    // The notice follows the Pop, so the receiver is already the top and whatever it opens goes
    // above it. The request code travels in the high 16 bits.
    if (below)
      below->NotifyMsg(UIM_DLGCLOSED, ((uint32_t)request << 16) | ((uint32_t)below->GetId() & 0xFFFF),
                       (uint32_t)result);
    return true;
  }
  m_modeless->Rewind(0);
  while (void* p = m_modeless->Next()) {
    uiDlg* d = static_cast<uiDlg*>(p);
    if (uiIsClosingResult(d->m_result)) {
      m_modeless->DeleteData(d);
      Queue(d);
      // Leaves at once because the list has just changed under the walk; Tick calls again until
      // nothing is left to close.
      return true;
    }
  }
  return false;
}

void uiDlgMan::DeleteDeferred() {
  // An empty queue leaves m_redraw alone, so idle frames cause no painting.
  if (m_deferred.empty()) return;
  m_redraw = true;
  // A destructor may not open or close dialogs, but take the list first all the same.
  std::vector<uiDlg*> doomed;
  doomed.swap(m_deferred);
  for (uiDlg* d : doomed) delete d;
}

void uiDlgMan::AutoRepeat(uiInputEvent* e) {
  // Relies on the down message arriving again while the key or button is held. The event is
  // rewritten in place, so the dialogs receive a repeat as a release marked with UI_REPEAT_BIT.
  const bool key = e->message == WM_KEYDOWN && (m_repeatMask & 0x1);
  const bool button = e->message == WM_LBUTTONDOWN && (m_repeatMask & 0x2);
  if (!key && !button) {
    if (e->message == WM_KEYUP || e->message == WM_LBUTTONUP) {
      m_repeatState = 0;
      m_lastRepeat = 0;
    }
    return;
  }
  const uint32_t interval = button ? 2 * m_interval : m_interval;
  const uint32_t fastInterval = button ? 2 * m_fastInterval : m_fastInterval;
  auto repeat = [&]() {
    e->message = button ? WM_LBUTTONUP : WM_KEYUP;
    e->wParam |= UI_REPEAT_BIT;
    m_lastRepeat = e->time;
  };
  // With the default times, a key held from 1000 first repeats after 1300, then at gaps of more
  // than 80 ms, and after 4000 at gaps of more than 40 ms. The left button uses double gaps, 160
  // and 80.
  switch (m_repeatState) {
    case 0:
      m_lastRepeat = e->time;
      m_firstRepeat = e->time + m_firstDelay;
      m_fastStart = e->time + m_fastAfter;
      m_repeatState = 1;
      break;
    case 1:
      if (e->time > m_firstRepeat) {
        repeat();
        m_repeatState = 2;
      }
      break;
    case 2:
      if (e->time - m_lastRepeat > interval) repeat();
      if (e->time > m_fastStart) m_repeatState = 3;
      break;
    default:
      if (e->time - m_lastRepeat > fastInterval) repeat();
      break;
  }
}

namespace {
// Despite the name, moves count as well; the wheel does not, and Tick tests for it separately.
bool IsMouseClick(uint32_t m) {
  return m == WM_MOUSEMOVE || m == WM_LBUTTONDOWN || m == WM_LBUTTONUP || m == WM_LBUTTONDBLCLK;
}
}  // namespace

int32_t uiDlgMan::Tick(uiInputEvent* e) {
  // Dialogs closed outside Tick may still be queued when nothing is open, so they are freed before
  // the early return.
  if (m_stack.empty() && m_modeless->GetCount() == 0) {
    DeleteDeferred();
    return -1;
  }
  uiInputEvent none;
  if (!e) e = &none;
  if (uiDlg* top = GetTop(); top && top->m_result == 0) {
    if (top->m_firstTick == 0) top->m_firstTick = e->time;
    top->NotifyMsg(UIM_TICK, 0, e->time);
  }
  {
    // A tick handler may add modeless dialogs: walk a copy.
    std::vector<uiDlg*> modeless;
    m_modeless->Rewind(0);
    while (void* d = m_modeless->Next()) modeless.push_back(static_cast<uiDlg*>(d));
    // The copied pointers stay valid if a handler closes a dialog, because closing only queues it.
    for (uiDlg* d : modeless)
      if (d->m_result == 0) d->NotifyMsg(UIM_TICK, 0, e->time);
  }
  AutoRepeat(e);
  if (e->message != 0) {
    // An lParam of 0x00640032 gives x 50 and y 100.
    const gePoint p{(int32_t)(e->lParam & 0xFFFF), (int32_t)(e->lParam >> 16)};
    bool outside = true;
    if (uiDlg* top = GetTop(); top && top->m_result == 0) {
      // Decided before the handler runs, as that may move or close the dialog. The top receives
      // the event even when the point lies outside it; a modeless dialog gets it only if the top
      // did not cover the point.
      outside = !(IsMouseClick(e->message) && top->PtInWindow(p));
      top->NotifyMsg(e->message, e->wParam, e->lParam);
    }
    if (outside && m_modeless->GetCount() > 0 && (IsMouseClick(e->message) || e->message == WM_MOUSEWHEEL)) {
      uiDlg* hit = nullptr;
      m_modeless->Rewind(0);
      // The last match wins, which is the one Draw paints uppermost.
      while (void* d = m_modeless->Next())
        if (static_cast<uiDlg*>(d)->PtInWindow(p)) hit = static_cast<uiDlg*>(d);
      if (hit && hit->m_result == 0) hit->NotifyMsg(e->message, e->wParam, e->lParam);
    }
  }
  // Loops because closing one dialog can uncover another that has answered, or its notice can make
  // the one below answer.
  while (CloseFinished()) {
  }
  DeleteDeferred();
  if (uiDlg* top = GetTop(); top && top->NeedsPaint()) m_redraw = true;
  return m_top;
}

void uiDlgMan::Draw() {
  if (!m_redraw) return;
  auto paint = [](uiDlg* d) {
    const geRect r = d->GetScreenRect();
    d->SetUpdateRect(r, false);
    d->OnPaint(&r, true);
  };
  m_modeless->Rewind(0);
  while (void* d = m_modeless->Next()) paint(static_cast<uiDlg*>(d));
  if (m_top >= 0) {
    // A dialog that has answered stays on the stack until the boxes its answer
    // opened close; it is gone for the player: not drawn, and what lies below
    // it shows.
    auto closed = [](const uiDlg* d) { return uiIsClosingResult(d->m_result); };
    // With four dialogs, where 3 shows what is below, 2 has answered and 1 does neither, first
    // stops at 1, and 1 and 3 are painted.
    int32_t first = m_top;
    while (first > 0 && (closed(m_stack[(size_t)first]) || m_stack[(size_t)first]->ShowsDialogBelow()))
      --first;
    for (int32_t i = first; i <= m_top; ++i)
      if (!closed(m_stack[(size_t)i])) paint(m_stack[(size_t)i]);
  }
  m_redraw = false;
}

void uiDlgMan::InvalidateTop() {
  if (uiDlg* top = GetTop()) top->SetUpdateRect(top->GetScreenRect(), false);
}

// Only raises the flag; Draw is what clears it.
bool uiDlgMan::CheckRedraw() {
  m_modeless->Rewind(0);
  while (void* d = m_modeless->Next())
    if (static_cast<uiDlg*>(d)->NeedsPaint()) m_redraw = true;
  if (GetTop() && GetTop()->NeedsPaint()) m_redraw = true;
  return m_redraw;
}

void uiDlgMan::DisplayResize() {
  for (uiDlg* d : m_stack) d->DisplayResize();
  m_modeless->Rewind(0);
  while (void* d = m_modeless->Next()) static_cast<uiDlg*>(d)->DisplayResize();
}
