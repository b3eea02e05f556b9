#pragma once
// A strip of tabs on the top edge of another window (the anchor) inside a
// dialog. Not a window itself: its controls are children of the owner dialog,
// which routes their clicks back (tab -> SelectTab, drop -> OpenTabCombo,
// scroll -> ScrollTabs). Each tab has a caption and one value of the
// owner's choosing. Leading fixed tabs never scroll and cannot be removed;
// the others show as a ring starting at the scroll offset.
//
// Looks and flags are kept by tab position and read at the slot's index, as
// both coincide while the strip is not scrolled; a scrolled slot shows the
// caption of the tab it shows.
#include <cstdint>
#include <vector>

class uiDlg;
class uiWnd;
class uiPictureButton;
class uiComboBox;

class TabWindow {
 public:
  TabWindow(uiDlg* owner, uiWnd* anchor, int capacity, int maxCaption, int tabIdBase, int closeIdBase,
            int scrollId, int comboIdBase, int dropIdBase, uint32_t style, int leftOffset);
  virtual ~TabWindow();
  TabWindow(const TabWindow&) = delete;
  TabWindow& operator=(const TabWindow&) = delete;

  virtual bool RemoveTab(int slot);
  virtual void SelectNextTab();
  virtual bool AddTab(const char* caption, int value, bool closable, bool hasDropDown, bool insert);
  virtual void SelectTab(int slot);
  virtual void LayoutTabs();
  virtual void RefreshTabs();
  virtual bool ScrollToTab(int tab);
  virtual void SetTabFont(const char* font);

  void ScrollTabs();
  void SetTabState(int slot, int state);
  void ApplyTabStates();
  void SetTabBitmap(const char* image);
  void OpenTabCombo(int slot);
  void PaintTabCombo(int slot);
  int GetTabValue(int slot) const;
  // The value of a tab by its position.
  int TabValueAt(int tab) const { return tab >= 0 && tab < m_capacity ? m_values[tab] : -1; }
  int GetCurrentTab() const;
  int SlotToTab(int slot) const;

  int Capacity() const { return m_capacity; }
  int TabCount() const { return m_tabCount; }
  int CurrentSlot() const { return m_current; }
  int ScrollOffset() const { return m_scrollOffset; }
  int VisibleSlots() const { return m_visibleSlots; }
  int FixedCount() const { return m_fixedCount; }
  int State(int slot) const { return slot >= 0 && slot < m_capacity ? m_states[slot] : -1; }
  const char* Caption(int tab) const { return m_captions[tab].data(); }
  uiPictureButton* TabButton(int slot) const { return m_tabs[slot]; }
  uiPictureButton* ScrollButton() const { return m_scroll; }
  uiComboBox* Combo(int slot) const { return m_combos[slot]; }
  uiWnd* Anchor() const { return m_anchor; }
  uiDlg* Owner() const { return m_owner; }
  // The caption fitted to a tab's width (".." marks a cut).
  const char* FitCaption(int tab);

 protected:
  void SetFixedCount(int count) { m_fixedCount = count; }
  void SetTabValue(int tab, int value) {
    if (tab >= 0 && tab < m_capacity) m_values[tab] = value;
  }
  bool HasCloseButtons() const { return m_closeIdBase >= 0; }

 private:
  void CreateTabControls();
  void ShowSlot(int slot, int tab, bool show);

  uiDlg* m_owner;
  uiWnd* m_anchor;
  int m_capacity;
  int m_tabIdBase, m_closeIdBase, m_scrollId, m_comboIdBase, m_dropIdBase;
  int m_leftOffset;
  int m_current = 0;
  std::vector<int> m_values;
  int m_tabCount = 0;
  int m_scrollOffset = 0;
  std::vector<std::vector<char>> m_captions;
  int m_visibleSlots = 0;
  std::vector<uiPictureButton*> m_tabs, m_closes, m_drops;
  std::vector<uiComboBox*> m_combos;
  uiPictureButton* m_scroll = nullptr;
  std::vector<uint32_t> m_flags;
  std::vector<int> m_states;
  int m_fixedCount = 0;
  int m_maxCaption;
  uint32_t m_style;
  int m_previous = -1;
  char m_fitted[128] = {};
};
