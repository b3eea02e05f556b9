#pragma once
// The quick reference: a panel in the status display listing the key commands
// with the keys bound to them, the most used first with their help texts, a
// "Full Manual" button and a close tab.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/toolkit/uiDlg.h"

class geInput;
class geLang;
class uiListBox;
class uiScrollBar;

class gwQuickRef : public uiDlg {
 public:
  static constexpr int32_t kDialogId = 1066;
  // Command-table indices shown first, in this order.
  static constexpr int kPriority[15] = {7, 39, 35, 9, 47, 32, 36, 8, 4, 15, 14, 5, 6, 13, 38};

  gwQuickRef() = default;
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;
  void ReCalcLayout() override;
  // Follows "Game Font Size" (slot 24): 0 gives Verdana 9, 10 gives 13.
  void UpdateFonts();
  // What the close tab does (the status display takes the panel down); none: the panel hides itself.
  void SetCloser(void (*closer)()) { m_closer = closer; }

  static const char* FontFor(int gameFontSize);
  uiListBox* List() const { return m_list; }

 private:
  void Fill();
  // The rows anew from the entries, each text wrapped onto rows of its own
  // below its key where it is wider than the panel shows.
  void AddRows();
  // Sizes the rows to their longest text and the horizontal bar's range to them.
  void FitRows();
  struct Entry {
    std::string key;  // the key with its colour codes
    std::string text;
  };
  std::vector<Entry> m_entries;
  uiScrollBar* m_vbar = nullptr;
  uiListBox* m_list = nullptr;
  uiScrollBar* m_hbar = nullptr;
  uiWnd* m_manual = nullptr;
  uiWnd* m_close = nullptr;
  uiWnd* m_panel = nullptr;
  uiWnd* m_title = nullptr;
  void (*m_closer)() = nullptr;
};
