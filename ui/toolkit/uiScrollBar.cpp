// Scroll bar: children, layout, thumb placement, arrows, keys, paging and
// dragging.
#include "ui/toolkit/uiScrollBar.h"

#include <algorithm>
#include <cstdio>

#include "engine/display/geDisplay.h"
#include "engine/display/geFont.h"
#include "engine/log/geMessageLogger.h"
#include "ui/toolkit/uiButton.h"
#include "ui/toolkit/uiPictureButton.h"

namespace {
// A part's size as drawn: a picture sized to its image keeps its placed rectangle
// (the size it was created or last moved with), while its screen rectangle is the image's.
int32_t W(const uiWnd* w) { return w ? w->GetScreenRect().right - w->GetScreenRect().left : 0; }
// A missing part measures 0, so the layout can subtract arrows and thumb without testing for each.
int32_t H(const uiWnd* w) { return w ? w->GetScreenRect().bottom - w->GetScreenRect().top : 0; }
}  // namespace

uiScrollBar::uiScrollBar() = default;

// Part 0 is the first arrow, 1 the thumb and 2 the second arrow, in both kinds of bar. The result
// is null for a part that the style left out.
uiWnd* uiScrollBar::GetPart(int part) const {
  if (part < 0 || part > 2) return nullptr;
  return m_buttons[part] ? static_cast<uiWnd*>(m_buttons[part]) : static_cast<uiWnd*>(m_pictures[part]);
}

int32_t uiScrollBar::PictureThickness() const {
  if (Kind() != UI_SBS_KIND_PICTURES) return 0;
  int32_t thickness = 0;
  for (const uiPictureButton* p : m_pictures) thickness = std::max(thickness, m_vertical ? W(p) : H(p));
  return thickness;
}

bool uiScrollBar::Create(geDisplay* display, uiWnd* parent, const geRect* layout, const char* caption,
                         int32_t type, uint32_t style, uint32_t exStyle, int32_t id, int32_t userValue) {
  if (!uiWnd::Create(display, parent, layout, caption, type, style | 0x10000, exStyle, id, userValue))
    return false;
  // The direction must be known before the arrow size is worked out and before the parts are
  // created, as both depend on it.
  m_vertical = (style & UI_SBS_VERT) != 0;
  CalcArrowSize();
  if (Kind() == 0) m_style |= UI_SBS_KIND_DEFAULT;
  // The parts start with a placeholder size. Arrow and thumb buttons get their real places from
  // the layout that follows, pictures once their images have been set.
  const geRect provisional{0, 0, 0x1000, 0x1000};
  if (Kind() == UI_SBS_KIND_BUTTONS) {
    const bool large = (m_exStyle & UI_SBSX_LARGEARROWS) != 0;
    const uint32_t arrowStyle = large ? 0x10808000u : 0x10800000u;
    const uint32_t arrowEx = large ? 0x800020u : 0x800000u;
    const uint32_t dirOne = m_vertical ? 1 : 4, dirTwo = m_vertical ? 3 : 2;
    if (!(m_style & UI_SBS_NOARROWS)) {
      m_buttons[0] = new uiButton();
      m_buttons[0]->Create(display, this, &provisional, "", UI_TYPE_BUTTON, arrowStyle, arrowEx | dirOne,
                           kArrowOneId, 0);
      m_buttons[2] = new uiButton();
      m_buttons[2]->Create(display, this, &provisional, "", UI_TYPE_BUTTON, arrowStyle, arrowEx | dirTwo,
                           kArrowTwoId, 0);
    }
    if (!(m_style & UI_SBS_NOTHUMB)) {
      m_buttons[1] = new uiButton();
      m_buttons[1]->Create(display, this, &provisional, "", UI_TYPE_BUTTON, 0x10800c00u, 0, kThumbId, 0);
    }
    ReCalcLayout();
    return true;
  }
  if (Kind() == UI_SBS_KIND_PICTURES) {
    for (int part = 0; part < 3; ++part) {
      // Part 1 follows the thumb's style bit, the other two the arrows' bit. A skipped part stays
      // null.
      if (part == 1 ? (m_style & UI_SBS_NOTHUMB) != 0 : (m_style & UI_SBS_NOARROWS) != 0) continue;
      m_pictures[part] = new uiPictureButton();
      // The ids count up from the first arrow's. OnChildCommand finds the part in their low two
      // bits, so those bits must read 0, 1 and 2.
      m_pictures[part]->Create(display, this, &provisional, "", UI_TYPE_PICTUREBUTTON, 0x100000c0u, 0x800000u,
                               kArrowOneId + part, 0);
      m_pictures[part]->InheritColors(this);
      m_pictures[part]->InheritFont(this);
    }
    PlaceThumb();
    return true;
  }
  return false;
}

void uiScrollBar::CalcArrowSize() {
  if (m_style & UI_SBS_NOARROWS) {
    m_arrowSize = 0;
    return;
  }
  if (Kind() == UI_SBS_KIND_PICTURES) {
    m_arrowSize = H(m_pictures[0]);
    return;
  }
  m_arrowSize = FontHeight() * ((m_exStyle & UI_SBSX_LARGEARROWS) ? 2 : 1);
  if (!m_vertical && (m_style & UI_SBS_SHOWVALUE)) {
    // The box is sized from the number of digits in the maximum: the width of one "0" doubles for
    // each of 10, 100 and 1000 that is reached. A maximum of 250 with a digit 7 wide gives 28,
    // plus 12 makes 40; a maximum of 5 gives 19.
    int32_t w = m_font ? m_font->GetTextWidth("0") : 0;
    for (int32_t d : {1000, 100, 10})
      if (m_info.maximum / d != 0) w *= 2;
    m_valueBoxWidth = w + 12;
  }
  m_arrowSize = std::max(m_arrowSize, m_arrowFactor * m_borderWidth);
}

// The distance in pixels the thumb can move, shared by PlaceThumb and the drag so that both use
// one scale. It turns negative when the bar is too short for its parts, so callers test it before
// using it.
int32_t uiScrollBar::Travel() const {
  if (Kind() == UI_SBS_KIND_PICTURES) {
    const uiWnd* t = m_pictures[1];
    if (m_vertical) return Height() - H(t) - H(m_pictures[0]) - H(m_pictures[2]);
    return Width() - W(t) - W(m_pictures[0]) - W(m_pictures[2]);
  }
  // The two arrows and the thumb are equally long here: a bar 200 high with arrows of 16 leaves
  // 152.
  if (m_vertical) return Height() - 3 * m_arrowSize;
  // Without a value box the thumb keeps the arrow size as its width.
  const int32_t thumb = m_valueBoxWidth > 0 ? m_valueBoxWidth : m_arrowSize;
  return Width() - 2 * m_arrowSize - thumb;
}

// Turns the position into a place for the thumb and must run after any change to the position or
// the range. The arrow size is computed again first, because the value box depends on the maximum.
void uiScrollBar::PlaceThumb() {
  if ((m_style & UI_SBS_NOTHUMB) || Kind() == UI_SBS_KIND_DEFAULT) return;
  CalcArrowSize();
  const int64_t range = (int64_t)m_info.maximum - m_info.minimum;
  const int32_t travel = Travel();
  // No range or no travel: the thumb rests at the track start.
  int32_t offset = 0;
  if (range > 0 && travel > 0) {
    // A position outside the range puts the thumb at the nearer end without changing the stored
    // position. The arithmetic is 64-bit, as the difference of two 32-bit limits may not fit in 32
    // bits.
    const int64_t along = std::clamp<int64_t>((int64_t)m_info.position - m_info.minimum, 0, range);
    // Position 10 in a range from 0 to 50 with a travel of 152 gives 1520 / 50 = 30, rounded down.
    offset = (int32_t)(along * travel / range);
  }
  if (Kind() == UI_SBS_KIND_PICTURES) {
    uiWnd* t = m_pictures[1];
    if (!t) return;
    uiWnd* a = m_pictures[0];
    // The thumb is centred across the bar on the first arrow, if there is one: a thumb 14 wide
    // beside an arrow 20 wide sits 3 in.
    if (m_vertical)
      t->MoveWindow(a ? (W(a) - W(t)) >> 1 : 0, offset + H(a), W(t), H(t), false);
    else
      t->MoveWindow(offset + W(a), a ? (H(a) - H(t)) >> 1 : 0, W(t), H(t), false);
  } else if (uiWnd* t = m_buttons[1]) {
    if (m_vertical)
      t->MoveWindow(0, m_arrowSize + offset, Width(), m_arrowSize, false);
    else
      t->MoveWindow(m_arrowSize + offset, 0, m_valueBoxWidth > 0 ? m_valueBoxWidth : m_arrowSize, Height(),
                    false);
  }
  // The whole bar is marked, as the place the thumb has left needs repainting too.
  Invalidate(false);
}

void uiScrollBar::ReCalcLayout() {
  uiWnd::ReCalcLayout();
  CalcArrowSize();
  const int32_t w = Width(), h = Height();
  if (Kind() == UI_SBS_KIND_PICTURES) {
    uiPictureButton* one = m_pictures[0];
    uiPictureButton* two = m_pictures[2];
    if (!(m_style & UI_SBS_NOARROWS)) {
      // Without its first arrow the bar cannot be measured, so the track and the thumb stay as
      // they were.
      if (!one) return;
      one->MoveWindow(0, 0, W(one), H(one), false);
      if (two) {
        if (m_vertical)
          two->MoveWindow(0, h - H(two), W(two), H(two), false);
        else
          two->MoveWindow(w - W(two), 0, W(two), H(two), false);
      }
      // The track is kept relative to the bar's corner, and Draw adds the screen position. A
      // vertical bar of 20 x 200 with arrows 16 high gets a track from 16 to 184.
      m_track = m_vertical ? geRect{0, H(one), w, h - H(two)} : geRect{W(one), 0, w - W(two), h};
    } else {
      if (!m_pictures[1]) return;
      // With no arrows the thumb starts at the corner, and the PlaceThumb call at the end moves it
      // to match the position.
      m_pictures[1]->MoveWindow(0, 0, W(m_pictures[1]), H(m_pictures[1]), false);
      m_track = {0, 0, w, h};
    }
  } else if (Kind() == UI_SBS_KIND_BUTTONS) {
    const int32_t a = m_arrowSize;
    if (!(m_style & UI_SBS_NOARROWS)) {
      if (!m_buttons[0]) return;
      if (m_vertical) {
        m_buttons[0]->MoveWindow(0, 0, w, a, false);
        if (m_buttons[2]) m_buttons[2]->MoveWindow(0, h - a, w, a, false);
      } else {
        m_buttons[0]->MoveWindow(0, 0, a, h, false);
        if (m_buttons[2]) m_buttons[2]->MoveWindow(w - a, 0, a, h, false);
      }
    } else if (m_buttons[1]) {
      if (m_vertical)
        m_buttons[1]->MoveWindow(0, 0, w, a, false);
      else
        m_buttons[1]->MoveWindow(0, 0, a, h, false);
    }
    m_track = m_vertical ? geRect{0, a, w, h - a} : geRect{a, 0, w - a, h};
  }
  PlaceThumb();
}

// Moves the thumb without telling the parent, so an owner may call it while handling a scroll
// message. The previous position is returned.
int32_t uiScrollBar::SetScrollPos(int32_t pos, bool redraw) {
  const int32_t old = m_info.position;
  m_info.position = std::min(std::max(pos, m_info.minimum), m_info.maximum);
  // With the limits reversed the clamp above would end on the maximum; the minimum is used
  // instead.
  if (m_info.maximum < m_info.minimum) m_info.position = m_info.minimum;
  PlaceThumb();
  if (redraw) UpdateWindow();
  return old;
}

void uiScrollBar::SetScrollRange(int32_t minimum, int32_t maximum, bool redraw) {
  m_info.maximum = maximum;
  m_info.minimum = minimum;
  // A page is a tenth of the range, but at least 1 so that paging moves: 0 to 250 gives 25, 0 to 5
  // gives 1. The position is not pulled into the new range here.
  m_info.page = (int32_t)(((int64_t)maximum - minimum) / 10);
  if (m_info.page == 0) m_info.page = 1;
  ReCalcLayout();
  PlaceThumb();
  if (redraw) UpdateWindow();
}

void uiScrollBar::GetScrollRange(int32_t* minimum, int32_t* maximum) const {
  if (minimum) *minimum = m_info.minimum;
  if (maximum) *maximum = m_info.maximum;
}

bool uiScrollBar::GetScrollInfo(uiScrollInfo* out) const {
  if (out) *out = m_info;
  return true;
}

bool uiScrollBar::SetScrollInfo(const uiScrollInfo* info, bool redraw) {
  // The structure is taken over as it is, page and position included, with no clamping. A null
  // pointer leaves the values alone and only lays the bar out again.
  if (info) m_info = *info;
  ReCalcLayout();
  PlaceThumb();
  if (redraw) UpdateWindow();
  return true;
}

// The two kinds differ: a picture part stays visible and turns grey, while a button part is shown
// or hidden.
void uiScrollBar::EnablePart(int part, int show) {
  if (part < 0 || part > 2) return;
  if (Kind() == UI_SBS_KIND_PICTURES) {
    if (!m_pictures[part]) return;
    m_pictures[part]->SetCheck(show ? UI_PB_NORMAL : UI_PB_GREYED);
    m_pictures[part]->Invalidate(false);
  } else if (m_buttons[part]) {
    m_buttons[part]->ShowWindow(show);
  }
}

// The position travels in the upper 16 bits and the code in the lower. Only the low half of a
// large position fits, so 70000 arrives as 4464; GetScrollInfo gives the full value.
void uiScrollBar::SendScroll(uint32_t code) {
  if (m_parent)
    m_parent->NotifyMsg(m_vertical ? WM_VSCROLL : WM_HSCROLL, ((uint32_t)m_info.position << 16) | code,
                        (uint32_t)(uintptr_t)this);
}

// Each setter generated here changes the bar and then the children it has at that moment, so
// arrows and thumb keep matching the bar.
#define RH_FORWARD_COLOUR(Name, Type)                                   \
  void uiScrollBar::Name(Type v) {                                      \
    uiWnd::Name(v);                                                     \
    for (uint32_t i = 0; i < m_childCount; ++i) m_children[i]->Name(v); \
  }
RH_FORWARD_COLOUR(SetTextColor, uint32_t)
RH_FORWARD_COLOUR(SetBkColor, uint32_t)
RH_FORWARD_COLOUR(SetShadowColor, uint32_t)
RH_FORWARD_COLOUR(SetShadowMode, int32_t)
RH_FORWARD_COLOUR(SetFrameColors, const uint32_t*)
#undef RH_FORWARD_COLOUR

void uiScrollBar::SetShadowOffset(int32_t x, int32_t y) {
  uiWnd::SetShadowOffset(x, y);
  for (uint32_t i = 0; i < m_childCount; ++i) m_children[i]->SetShadowOffset(x, y);
}

bool uiScrollBar::SetBitmap(const char* file, const char* folder, const char* archive, int slot) {
  // Slots 0 and 1 belong to the bar itself; 2 is the thumb, 3 the first arrow and 4 the second.
  if (slot <= 1) return uiWnd::SetBitmap(file, folder, archive, slot);
  if (slot > 4) {
    geLogPrintf(g_MessageLogger, 0, 0, "uiScrollBar::SetBitmap: bitmap index %d is out of range", slot);
    return false;
  }
  uiPictureButton* target = m_pictures[slot == 2 ? 1 : slot == 3 ? 0 : 2];
  if (target) {
    target->SetBitmap(file, folder, archive, 0);
    target->ReCalcLayout();
  }
  // A part may have changed size with its image, which alters the track and the travel. The result
  // is true even when the part does not exist or its image failed to load.
  ReCalcLayout();
  return true;
}

// The low two bits of the child's id select the part and the upper half of wParam tells what
// happened. The step is applied first, then the thumb is placed, and the parent hears of it last.
void uiScrollBar::OnChildCommand(uint32_t wParam, uint32_t lParam) {
  const int part = (int)(wParam & 3);
  const uint32_t code = wParam >> 16;
  int scroll = -1;
  if (part == 0 && code == UI_CODE_CLICKED) {
    // A step is taken only if it fits whole: at position 2 with a minimum of 0 and a step of 5
    // nothing moves and no message is sent. The comparison is 64-bit so that limits near the ends
    // of int32_t cannot overflow.
    if ((int64_t)m_info.position >= (int64_t)m_info.minimum + m_lineStep) {
      m_info.position -= m_lineStep;
      scroll = UI_SB_LINEUP;
    }
  } else if (part == 2 && code == UI_CODE_CLICKED) {
    if ((int64_t)m_info.position <= (int64_t)m_info.maximum - m_lineStep) {
      m_info.position += m_lineStep;
      scroll = UI_SB_LINEDOWN;
    }
  } else if (part == 1 && code == UI_CODE_PRESSED) {
    m_press = PointOf(lParam);
    if (uiWnd* t = GetPart(1)) {
      // The distance from the pointer to the thumb's corner, usually negative: a thumb at 50
      // pressed at 58 gives -8. The drag adds it back, so the thumb does not jump to the pointer.
      m_grab = {t->GetScreenRect().left - m_press.x, t->GetScreenRect().top - m_press.y};
    }
    SetCapture(this, 1);
  } else if (part == 1 && code == UI_CODE_CLICKED) {
    ReleaseCapture(1);
  }
  PlaceThumb();
  if (scroll < 0 || !m_parent) return;
  // A vertical bar with large arrows passes its arrow clicks on as key releases, so its parent
  // handles them like the up and down keys.
  if (m_vertical && (m_exStyle & UI_SBSX_LARGEARROWS))
    m_parent->NotifyMsg(WM_KEYUP, scroll == UI_SB_LINEUP ? UI_KEY_UP : UI_KEY_DOWN,
                        (uint32_t)(uintptr_t)this);
  else
    SendScroll((uint32_t)scroll);
}

int32_t uiScrollBar::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_COMMAND) {
    OnChildCommand(wParam, lParam);
    return 0;
  }
  if (message != WM_KEYUP) return 0;
  const bool repeat = (wParam & UI_REPEAT_BIT) != 0;
  if (repeat && !(m_exStyle & UI_WSX_REPEATCLICKS)) return 0;
  // The real release after repeated keys is swallowed, because the repeats have already moved the
  // position: two repeats and a release make two steps, not three.
  if (m_lastReleaseRepeat && !repeat) {
    m_lastReleaseRepeat = false;
    return 0;
  }
  m_lastReleaseRepeat = repeat;
  const uint32_t key = wParam & 0xFF;
  // Tab ends a drag and goes on to the parent, whose answer is returned.
  if (key == UI_KEY_TAB) {
    ReleaseCapture(2);
    return m_parent ? m_parent->NotifyMsg(message, wParam, lParam) : 0;
  }
  if (key == UI_KEY_ENTER || key == UI_KEY_DEFAULT_B) {
    ReleaseCapture(1);
    return 0;
  }
  // Only the keys along the bar's own direction move it. They send scroll messages even where
  // clicks on large arrows are passed on as keys.
  if (key == (m_vertical ? UI_KEY_UP : UI_KEY_LEFT)) {
    if ((int64_t)m_info.position >= (int64_t)m_info.minimum + m_lineStep) {
      m_info.position -= m_lineStep;
      SendScroll(UI_SB_LINEUP);
    }
    PlaceThumb();
  } else if (key == (m_vertical ? UI_KEY_DOWN : UI_KEY_RIGHT)) {
    if ((int64_t)m_info.position <= (int64_t)m_info.maximum - m_lineStep) {
      m_info.position += m_lineStep;
      SendScroll(UI_SB_LINEDOWN);
    }
    PlaceThumb();
  }
  return 0;
}

bool uiScrollBar::OnLButtonDown(uint32_t wParam, uint32_t lParam) {
  const gePoint p = PointOf(lParam);
  // While the thumb is being dragged, further presses are ignored.
  if (m_capture == this) return false;
  if ((wParam & UI_REPEAT_BIT) && !(m_exStyle & UI_WSX_REPEATCLICKS)) return false;
  if (!PtInWindow(p)) return false;
  UpdateHover(p);
  // A press on an arrow or the thumb belongs to that part; what remains is a press on the track,
  // which moves the position by a page.
  if (m_hover) return m_hover->OnLButtonDown(wParam, lParam);
  uiWnd* thumb = GetPart(1);
  if (!thumb) return false;
  const int32_t old = m_info.position;
  const bool before = m_vertical ? p.y < thumb->GetScreenRect().top : p.x < thumb->GetScreenRect().left;
  // While the button is held, paging may not turn back. Once the position has risen past the
  // pointer, the pointer lies before the thumb, and without this refusal the next repeat would
  // page back and the thumb would swing to and fro.
  const int32_t refuseBefore = m_vertical ? 2 : 3, refuseAfter = m_vertical ? 1 : 4;
  if (before ? m_pagingState == refuseBefore : m_pagingState == refuseAfter) return false;
  // The last page is cut at the limit: position 7 with a page of 10 and a minimum of 0 goes to 0.
  if (before)
    m_info.position = (int64_t)m_info.position <= (int64_t)m_info.minimum + m_info.page
                          ? m_info.minimum
                          : m_info.position - m_info.page;
  else
    m_info.position = (int64_t)m_info.position >= (int64_t)m_info.maximum - m_info.page
                          ? m_info.maximum
                          : m_info.position + m_info.page;
  const bool rose = m_info.position > old, fell = m_info.position < old;
  // Remembers which way the position moved, with separate values for each orientation; 0 means it
  // did not move, so neither side is refused.
  m_pagingState = rose ? (m_vertical ? 2 : 3) : fell ? (m_vertical ? 1 : 4) : 0;
  SendScroll(before ? UI_SB_PAGEUP : UI_SB_PAGEDOWN);
  PlaceThumb();
  return false;
}

bool uiScrollBar::OnLButtonUp(uint32_t wParam, uint32_t lParam) {
  if (m_capture == this) {
    ReleaseCapture(1);
    // The pointer may be released far from the thumb, which then never sees the release itself.
    // Taking the focus from all parts lets a pressed picture button up again.
    for (uint32_t i = 0; i < m_childCount; ++i) m_children[i]->OnKillFocus();
  }
  // A repeated release means the button is still held, so the paging direction must survive it;
  // only a real release clears it.
  if (wParam & UI_REPEAT_BIT) return false;
  m_pagingState = 0;
  return uiWnd::OnLButtonUp(wParam, lParam);
}

bool uiScrollBar::OnMouseMove(uint32_t wParam, uint32_t lParam) {
  // Only a captured pointer drags; otherwise this is ordinary movement for the base class.
  if (m_capture != this) return uiWnd::OnMouseMove(wParam, lParam);
  uiWnd* thumb = GetPart(1);
  if (!thumb) return true;
  const gePoint p = PointOf(lParam);
  const geRect& s = m_screen;
  int32_t lo, hi, start, want;
  // The limits are screen positions of the thumb's leading edge, from just behind the first arrow
  // to where the thumb meets the second.
  if (Kind() == UI_SBS_KIND_PICTURES) {
    uiWnd *one = m_pictures[0], *two = m_pictures[2];
    if (m_vertical) {
      lo = s.top + H(one), hi = s.bottom - H(two) - H(thumb);
    } else {
      lo = s.left + W(one), hi = s.right - W(two) - W(thumb);
    }
    start = lo;
  } else {
    if (m_vertical)
      lo = s.top + m_arrowSize, hi = s.bottom - 2 * m_arrowSize;
    else
      lo = s.left + m_arrowSize, hi = s.right - 2 * m_arrowSize;
    start = lo;
  }
  want = m_vertical ? p.y + m_grab.y : p.x + m_grab.x;
  // Written as max of min so that the lower limit wins when a short bar has its limits reversed, a
  // case std::clamp does not allow.
  want = std::max(lo, std::min(want, hi));
  // The inverse of PlaceThumb. In a vertical button bar with top 100, height 200 and arrows of 16,
  // the edge runs from 116 to 268; at 192 it has covered 76 of 152, which gives 25 in a range from
  // 0 to 50.
  const int32_t travel = Travel();
  // With no travel the drag cannot move the position.
  if (travel > 0)
    m_info.position =
        (int32_t)(m_info.minimum + ((int64_t)m_info.maximum - m_info.minimum) * (want - start) / travel);
  // The thumb is placed from the rounded position, not from the pointer, so in a small range it
  // moves in visible steps. The parent is told on each move, even if the position stayed the same.
  PlaceThumb();
  SendScroll(UI_SB_THUMBTRACK);
  return true;
}

bool uiScrollBar::Draw(const geRect* update) {
  if (!(m_style & UI_WS_VISIBLE)) return false;
  if (!m_parent) m_display->BeginScene();
  // A null update stands for the whole bar.
  const geRect area = update ? *update : m_screen;
  const geRect vis{std::max(area.left, m_screen.left), std::max(area.top, m_screen.top),
                   std::min(area.right, m_screen.right), std::min(area.bottom, m_screen.bottom)};
  if (!IsRectEmpty(vis)) {
    if (!(m_exStyle & UI_WSX_NOBACKGROUND)) {
      if (m_bitmaps[0]) {
        // The source is offset like the visible part, so a partial repaint shows the same piece of
        // the image: a bar at 100 repainted from 110 starts 10 pixels into it.
        const geRect src{vis.left - m_screen.left, vis.top - m_screen.top, vis.right - m_screen.left,
                         vis.bottom - m_screen.top};
        m_display->DrawTexture(m_bitmaps[0], &vis, &src, 0, (m_exStyle & UI_SBSX_STRETCH) != 0);
      } else {
        geRect t{m_screen.left + m_track.left, m_screen.top + m_track.top, m_screen.left + m_track.right,
                 m_screen.top + m_track.bottom};
        // The track is cut to the area being repainted and may end up empty, which the fills below
        // test for.
        t = {std::max(t.left, vis.left), std::max(t.top, vis.top), std::min(t.right, vis.right),
             std::min(t.bottom, vis.bottom)};
        if (m_exStyle & UI_WSX_TRANSLUCENT) {
          uint32_t c = m_frame[2];
          // Focus raises each of the three low bytes by 32 and keeps the top byte; 0x40 becomes
          // 0x60. The masks stop a carry from reaching the neighbouring byte.
          if (m_showFocus)
            c = (c & 0xFF000000u) | (((c >> 16) + 32) & 0xFF) << 16 | (((c >> 8) + 32) & 0xFF) << 8 |
                ((c + 32) & 0xFF);
          m_display->FillRect(&vis, 5, c);
        } else if (!IsRectEmpty(t)) {
          m_display->FillRect(&t, 3, m_showFocus ? m_textColour : m_bkColour);
        }
        if ((m_exStyle & UI_SBSX_LARGEARROWS) && !IsRectEmpty(t)) {
          // The lines along the two long sides of the track are half a border thick, but at least
          // one pixel so that a thin border does not make them vanish.
          const int32_t k = std::max(1, m_borderWidth / 2);
          geRect a = t, b = t;
          if (m_vertical)
            a.right = a.left + k, b.left = b.right - k;
          else
            a.bottom = a.top + k, b.top = b.bottom - k;
          m_display->FillRect(&a, 3, m_frame[0]);
          m_display->FillRect(&b, 3, m_frame[0]);
        }
      }
    }
    if (uiWnd* thumb = GetPart(1)) {
      char value[16] = "";
      // The number is written anew at each draw, before the children are drawn, so it follows the
      // position without further calls. Sixteen characters hold the longest 32-bit value with its
      // sign; without the style bit the caption is emptied.
      if (m_style & UI_SBS_SHOWVALUE) std::snprintf(value, sizeof value, "%d", m_info.position);
      thumb->SetWindowText(value);
    }
    DrawChildren(update);
  }
  if (!m_parent) {
    m_display->RenderScene();
    m_display->EndScene();
  }
  return true;
}
