/*
 * Keeps an ordered list of tabs in parallel arrays and shows part of it through a set of buttons
 * and combos created once in the constructor. A slot is a place on screen, and SlotToTab turns it
 * into a position in the list from the scroll offset. AddTab and RemoveTab edit the arrays,
 * LayoutTabs places the controls and counts the slots that fit, and RefreshTabs uses that count to
 * decide what is shown, so a layout has to come first. The selection is held both as a slot and as
 * a state value, which ApplyTabStates passes to the buttons.
 */
#include "online/dialogs/TabWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/display/geFont.h"
#include "engine/log/geMessageLogger.h"
#include "ui/toolkit/uiComboBox.h"
#include "ui/toolkit/uiConstants.h"
#include "ui/toolkit/uiDlg.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiPictureButton.h"

namespace {

constexpr const char* kFolder = "art/ui";
constexpr const char* kArchive = "res.ark";

// Answers nullptr without an owner or when Create fails, so a slot can lack a control and the code
// using the arrays tests each pointer. A null font or bitmap name leaves that setting alone.
template <class T>
T* MakeControl(uiDlg* owner, int type, const geRect& layout, int id, const char* caption, uint32_t style,
               uint32_t exStyle, const char* font, const char* bitmap) {
  if (!owner) return nullptr;
  T* w = new T();
  if (!w->Create(owner->GetDisplay(), owner, &layout, caption, type, style, exStyle, id, 0)) {
    geLogPrintf(g_MessageLogger, 0, 0, "TabWindow - cannot create control %d", id);
    return nullptr;
  }
  if (font) w->SetFontByName(font, kFolder, kArchive);
  if (bitmap) w->SetBitmap(bitmap, kFolder, kArchive, 0);
  // Controls start hidden; RefreshTabs shows those in use.
  w->ShowWindow(0);
  return w;
}

// Taking the shades as a reference to an array of five makes a table of another length a compile
// error.
void Look(uiWnd* w, uint32_t text, uint32_t back, const uint32_t (&shades)[5]) {
  if (!w) return;
  w->SetTextColor(text);
  w->SetBkColor(back);
  w->SetFrameColors(shades);
}

int WidthOf(const uiWnd* w) { return w->GetRect().right - w->GetRect().left; }
int HeightOf(const uiWnd* w) { return w->GetRect().bottom - w->GetRect().top; }

void Place(uiWnd* w, int left, int top, int right, int bottom) {
  if (w) w->MoveWindow(left, top, right - left, bottom - top, false);
}

}  // namespace

// The vectors are sized from the m_capacity member, already clamped to zero or more, which works
// because it is declared before them. Each caption buffer has one char more than maxCaption for
// the terminator.
TabWindow::TabWindow(uiDlg* owner, uiWnd* anchor, int capacity, int maxCaption, int tabIdBase,
                     int closeIdBase, int scrollId, int comboIdBase, int dropIdBase, uint32_t style,
                     int leftOffset)
    : m_owner(owner),
      m_anchor(anchor),
      m_capacity(std::max(0, capacity)),
      m_tabIdBase(tabIdBase),
      m_closeIdBase(closeIdBase),
      m_scrollId(scrollId),
      m_comboIdBase(comboIdBase),
      m_dropIdBase(dropIdBase),
      m_leftOffset(leftOffset),
      m_values(m_capacity, 0),
      m_captions(m_capacity, std::vector<char>(std::max(0, maxCaption) + 1, 0)),
      m_tabs(m_capacity, nullptr),
      m_closes(m_capacity, nullptr),
      m_drops(m_capacity, nullptr),
      m_combos(m_capacity, nullptr),
      m_flags(m_capacity, 0),
      m_states(m_capacity, 0),
      m_maxCaption(std::max(0, maxCaption)),
      m_style(style) {
  CreateTabControls();
}

// The controls belong to the owner dialog, which deletes them with its children.
TabWindow::~TabWindow() = default;

void TabWindow::CreateTabControls() {
  static const uint32_t kTabShades[5] = {0x100FFF, 0xF0F0E0, 0xE3E3D3, 0x8F8F7F, 0x4F4F3F};
  static const uint32_t kButtonShades[5] = {0xFFFFFF, 0xE0E0E0, 0xD3D3D3, 0x7F7F7F, 0x3F3F3F};
  static const uint32_t kComboShades[5] = {0x5EA8BE, 0xF0F0E0, 0, 0x8F8F7F, 0x4F4F3F};
  auto arrowLook = [](uiPictureButton* b, uint32_t shadow, int dx, int dy, int mode) {
    if (!b) return;
    Look(b, 0xFFFFFFFF, 0xFFD3D3D3, kButtonShades);
    b->SetShadowColor(shadow);
    b->SetShadowOffset(dx, dy);
    b->SetShadowMode(mode);
  };
  m_scroll = MakeControl<uiPictureButton>(m_owner, UI_TYPE_PICTUREBUTTON, {62688, 40576, 64288, 42538},
                                          m_scrollId, "", 0x10010811, 0xA00000, "Times New Roman20K0_AA",
                                          "RightArrow_Button.tga");
  arrowLook(m_scroll, 0x99000000, 11, 22, 4);
  for (int s = 0; s < m_capacity; ++s) {
    uiPictureButton* tab = MakeControl<uiPictureButton>(
        m_owner, UI_TYPE_PICTUREBUTTON, {1056, 32981, 12576, 34944}, m_tabIdBase + s, "Tab",
        m_style | 0x10011840, 0, "Verdana11K0_AA", "ChatTabSolid_Window.tga");
    if (tab) {
      Look(tab, 0xFFF9BB4A, 0xFFD3D3D3, kTabShades);
      tab->SetShadowColor(0);
      if (m_style == 0)
        tab->SetMargins(HasCloseButtons() ? 25 : 8, 0, 0, 0, 0);
      else
        tab->SetMargins(0, 0, m_style == 2 ? 10 : 0, 0, 0);
    }
    m_tabs[s] = tab;
    uiPictureButton* close = MakeControl<uiPictureButton>(
        m_owner, UI_TYPE_PICTUREBUTTON, {1184, 33493, 2208, 34858}, m_closeIdBase + s, "", 0x10010A11,
        0x200000, "Verdana11K0_AA", "CloseTab_Button.tga");
    arrowLook(close, 0xCC000000, 16, 30, 5);
    m_closes[s] = close;
    uiComboBox* combo =
        MakeControl<uiComboBox>(m_owner, UI_TYPE_COMBOBOX, {32, 27264, 1312, 29824}, m_comboIdBase + s, "",
                                0x10010010, 0x20, "Verdana11K0_AA", nullptr);
    if (combo) {
      Look(combo, 0xFFF9BB4A, 0xFFD3D3D3, kComboShades);
      combo->SetMargins(6, 20, 0, 0, 0);
      if (uiListBox* list = combo->GetList()) {
        list->SetStyle(list->GetStyle() | 0x800800);
        list->SetExStyle(list->GetExStyle() & ~0x20u);
      }
    }
    m_combos[s] = combo;
    uiPictureButton* drop = MakeControl<uiPictureButton>(
        m_owner, UI_TYPE_PICTUREBUTTON, {62688, 40576, 64288, 42538}, m_dropIdBase + s, "", 0x10010811,
        0x200000, "Times New Roman20K0_AA", "Drop_Button.tga");
    arrowLook(drop, 0x99000000, 11, 22, 4);
    m_drops[s] = drop;
  }
}

// Fixed slots map to themselves; the others walk a ring that wraps from the last tab to the first
// one after the fixed tabs. With 2 fixed tabs, 6 tabs and offset 3, slot 2 gives 5, slot 3 gives 6
// and wraps to 2, and slot 4 gives 3.
int TabWindow::SlotToTab(int slot) const {
  if (slot < m_fixedCount) return slot;
  const int t = slot + m_scrollOffset;
  return t < m_tabCount ? t : t + m_fixedCount - m_tabCount;
}

int TabWindow::GetTabValue(int slot) const {
  const int t = SlotToTab(slot);
  return t >= 0 && t < m_capacity ? m_values[t] : -1;
}

int TabWindow::GetCurrentTab() const { return m_current < 0 ? -1 : SlotToTab(m_current); }

// A value below the fixed count doubles as the position, so fixed tabs land in their own places
// whatever the order of the calls. Other tabs go to the end, or with insert directly after the
// fixed ones. A full strip answers false and changes nothing.
bool TabWindow::AddTab(const char* caption, int value, bool closable, bool hasDropDown, bool insert) {
  if (m_tabCount >= m_capacity) return false;
  int at = m_tabCount;
  if (value < m_fixedCount && value >= 0) {
    at = value;
  } else if (insert) {
    // Runs from the end down so that no entry is overwritten before it has been copied. The
    // capacity test above guarantees room for p + 1.
    for (int p = m_tabCount - 1; p >= m_fixedCount; --p) {
      m_values[p + 1] = m_values[p];
      m_flags[p + 1] = m_flags[p];
      m_states[p + 1] = m_states[p];
      m_captions[p + 1] = m_captions[p];
    }
    at = m_fixedCount;
  }
  // Bit 1 shows the close button, bit 2 the combo and its drop button; ShowSlot reads them.
  m_flags[at] = (closable ? 1u : 0u) | (hasDropDown ? 2u : 0u);
  m_states[at] = 0;
  m_values[at] = value;
  std::snprintf(m_captions[at].data(), m_captions[at].size(), "%s", caption ? caption : "");
  ++m_tabCount;
  m_scrollOffset = 0;
  LayoutTabs();
  RefreshTabs();
  return true;
}

// Slot -1 means the current one. Fixed tabs and slots past the last tab are refused with false.
bool TabWindow::RemoveTab(int slot) {
  if (slot == -1) slot = m_current;
  if (slot < m_fixedCount || slot >= m_tabCount) return false;
  if (m_previous == slot)
    m_previous = -1;
  else if (m_previous > slot)
    --m_previous;
  for (int p = slot; p + 1 < m_tabCount; ++p) {
    m_values[p] = m_values[p + 1];
    m_flags[p] = m_flags[p + 1];
    m_states[p] = m_states[p + 1];
    m_captions[p] = m_captions[p + 1];
  }
  --m_tabCount;
  // The shift leaves a copy of the last entry behind; a stale state 1 there would make the search
  // below believe a tab is still selected.
  m_flags[m_tabCount] = 0;
  m_states[m_tabCount] = 0;
  if (m_scrollOffset >= m_tabCount) m_scrollOffset = std::max(0, m_tabCount - 1);
  RefreshTabs();
  for (int s = 0; s < m_capacity; ++s)
    if (m_states[s] == 1) return true;
  // SelectTab copies m_current into m_previous, so clearing it first keeps the removed tab from
  // being remembered. The selection goes back to the previous slot, else to the last fixed tab, or
  // to none (-1) when there are no fixed tabs.
  m_current = -1;
  SelectTab(m_previous >= 0 ? m_previous : m_fixedCount - 1);
  return true;
}

void TabWindow::SelectTab(int slot) {
  m_previous = m_current;
  m_current = slot;
  // State 1 is the selected tab. State 2 outlasts the selection of other tabs and ends here only
  // when its own slot is selected.
  for (int& s : m_states)
    if (s != 2) s = 0;
  if (slot >= 0 && slot < m_capacity) {
    m_states[slot] = 1;
    ApplyTabStates();
  }
}

// Cycles through the slots on screen only, going back to slot 0 after the last visible or last
// existing tab.
void TabWindow::SelectNextTab() {
  int s = m_current + 1;
  if (s >= m_visibleSlots || s >= m_tabCount) s = 0;
  SelectTab(s);
}

// Takes the size of the first tab button for the whole strip. With an anchor from 0 to 400, tabs
// 90 wide and 24 high and no left offset, h is 20 and scrollLeft 379; right edges 90, 180, 270 and
// 360 fit, 450 does not, so four slots are visible.
void TabWindow::LayoutTabs() {
  if (!m_anchor || m_capacity == 0 || !m_tabs[0]) return;
  const geRect a = m_anchor->GetRect();
  const int W = WidthOf(m_tabs[0]), H = HeightOf(m_tabs[0]);
  int x = a.left + m_leftOffset;
  // The tabs reach 2 pixels into the anchor, so the strip joins its top edge.
  const int bottom = a.top + 2, top = bottom - H, h = H - 4;
  m_visibleSlots = 0;
  const int scrollLeft = a.right - h - 1;
  Place(m_scroll, scrollLeft, top, scrollLeft + h + 1, top + h);
  for (int s = 0; s < m_capacity; ++s) {
    Place(m_tabs[s], x, top, x + W, bottom);
    const int tabLeft = x, tabRight = x + W;
    x += W;
    if (uiPictureButton* c = m_closes[s]) {
      const int w = WidthOf(c);
      Place(c, tabLeft + 3, top + 3, tabLeft + 3 + w, top + 3 + w);
    }
    // The drop button sits at the right end of the combo, or of the tab when the slot has no
    // combo.
    int comboRight = tabRight;
    if (uiComboBox* c = m_combos[s]) {
      const int w = WidthOf(c);
      Place(c, tabRight - 70, top, tabRight - 70 + w, bottom);
      comboRight = tabRight - 70 + w;
    }
    Place(m_drops[s], comboRight, top + 3, comboRight + h - 1, top + h);
    if (tabRight < scrollLeft) ++m_visibleSlots;
  }
}

// The result lives in one member buffer that the next call overwrites, so use or copy it at once.
// The room is 92% of the tab width less the 25 or 8 also set as the tab's margin for style 0: a
// 120 pixel tab leaves 85 with close buttons, 102 without.
const char* TabWindow::FitCaption(int tab) {
  m_fitted[0] = 0;
  if (tab < 0 || tab >= m_capacity) return m_fitted;
  uiPictureButton* b = m_tabs[0];
  geFont* font = b ? b->GetFont() : nullptr;
  const int width = b ? WidthOf(b) : 0;
  const int room = static_cast<int>(0.92 * width) - (HasCloseButtons() ? 25 : 8);
  if (font) {
    font->FitText(m_fitted, m_captions[tab].data(), sizeof m_fitted, room);
    font->Release();
  } else
    std::snprintf(m_fitted, sizeof m_fitted, "%s", m_captions[tab].data());
  return m_fitted;
}

void TabWindow::ShowSlot(int slot, int tab, bool show) {
  const uint32_t flags = show && tab >= 0 && tab < m_capacity ? m_flags[slot] : 0;
  if (m_tabs[slot]) {
    if (show) m_tabs[slot]->SetWindowText(FitCaption(tab));
    m_tabs[slot]->ShowWindow(show ? 5 : 0);
  }
  if (m_closes[slot]) m_closes[slot]->ShowWindow(show && (flags & 1) ? 5 : 0);
  if (m_combos[slot]) m_combos[slot]->ShowWindow(show && (flags & 2) ? 5 : 0);
  if (m_drops[slot]) m_drops[slot]->ShowWindow(show && (flags & 2) ? 5 : 0);
}

// Fixed tabs are shown regardless of the visible count. The rest are hidden first, then shown up
// to the smaller of visible slots and tabs, since a longer run would go round the ring and repeat
// tabs.
void TabWindow::RefreshTabs() {
  for (int s = 0; s < m_fixedCount && s < m_capacity; ++s) ShowSlot(s, s, true);
  for (int s = m_fixedCount; s < m_capacity; ++s) ShowSlot(s, -1, false);
  const int last = std::min(m_visibleSlots, m_tabCount);
  for (int s = m_fixedCount; s < last; ++s) ShowSlot(s, SlotToTab(s), true);
  ApplyTabStates();
  if (m_scroll) m_scroll->ShowWindow(m_visibleSlots < m_tabCount ? 5 : 0);
}

// Answers true if the tab is already on screen. Otherwise it moves on by one page and answers
// false, even if the tab has now come into view; calling again tells. With 2 fixed tabs, 5 visible
// slots and 9 tabs the offset goes 0, 3, 6, then back to 0.
bool TabWindow::ScrollToTab(int tab) {
  int walked = 0;
  for (int s = m_fixedCount; s < m_visibleSlots; ++s, ++walked)
    if (SlotToTab(s) == tab) return true;
  m_scrollOffset += walked;
  if (m_scrollOffset >= m_tabCount - m_fixedCount) m_scrollOffset = 0;
  RefreshTabs();
  return false;
}

void TabWindow::ScrollTabs() {
  ++m_scrollOffset;
  if (m_scrollOffset >= m_tabCount - m_fixedCount) m_scrollOffset = 0;
  RefreshTabs();
  // The current slot now may show another tab, so it is selected again to let an overriding
  // SelectTab act on the new one.
  SelectTab(m_current);
}

// Captions are not refitted here; they are cut to the new font at the next RefreshTabs.
void TabWindow::SetTabFont(const char* font) {
  for (int s = 0; s < m_capacity; ++s) {
    if (m_tabs[s]) m_tabs[s]->SetFontByName(font, kFolder, kArchive);
    if (m_combos[s]) m_combos[s]->SetFontByName(font, kFolder, kArchive);
    if (m_drops[s]) m_drops[s]->SetFontByName(font, kFolder, kArchive);
  }
}

// Only records the state; the button changes at the next ApplyTabStates.
void TabWindow::SetTabState(int slot, int state) {
  if (slot >= 0 && slot < m_capacity) m_states[slot] = state;
}

void TabWindow::ApplyTabStates() {
  for (int s = 0; s < m_capacity; ++s) {
    uiPictureButton* b = m_tabs[s];
    // A state outside 0 to 2 leaves the button's check as it was.
    if (!b || m_states[s] < 0 || m_states[s] > 2) continue;
    b->SetCheck(m_states[s]);
    b->Invalidate(false);
  }
}

void TabWindow::SetTabBitmap(const char* image) {
  for (uiPictureButton* b : m_tabs)
    if (b) b->SetBitmap(image, kFolder, kArchive, 0);
}

void TabWindow::OpenTabCombo(int slot) {
  if (slot >= 0 && slot < m_capacity && m_combos[slot]) m_combos[slot]->Click();
}

void TabWindow::PaintTabCombo(int slot) {
  if (slot < 0 || slot >= m_capacity || !m_combos[slot]) return;
  uiComboBox* c = m_combos[slot];
  // The rectangle is in the combo's own coordinates, from 0, 0 to its full size, so all of it is
  // redrawn.
  c->SetUpdateRect(geRect{0, 0, WidthOf(c), HeightOf(c)}, false);
  c->Draw(nullptr);
}
