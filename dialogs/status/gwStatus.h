#pragma once
// The in-game status display (dialog 1004). This first form carries the
// result banner group: banner picture 26, red divider 101, banner text 27 and
// the player picture 34 that the banner covers.
#include <cstdint>

#include "dialogs/status/StatusRules.h"
#include "ui/toolkit/uiDlg.h"

class gwStatus : public uiDlg {
 public:
  static constexpr int32_t kDialogId = 1004;
  enum : int32_t { ID_BANNER = 26, ID_BANNER_TEXT = 27, ID_PICTURE = 34, ID_DIVIDER = 101 };

  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiWnd* parent);
  // Shows the banner of the game's current result.
  void ShowShotResult();
  void ShowShotResult(int resultCode, int foulCode, const char* concernedName);
  void HideStatusBanner();
  void RefreshStatusBanner() {
    HideStatusBanner();
    ShowShotResult();
  }
  void SetDirty(uint32_t flags) { m_dirty |= flags; }
  bool IsDirty() const { return m_dirty != 0; }
  void ClearDirty() { m_dirty = 0; }

 private:
  uint32_t m_dirty = 0;
};

extern gwStatus* g_Status;
