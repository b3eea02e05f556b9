#pragma once
// The ball-spotting dialog of balls 1 to 15 of the pool games (dialog 1030).
#include "dialogs/status/SpotPocketDlg.h"

class gwSpotPocket : public SpotPocketDlg {
 public:
  static constexpr int32_t kDialogId = 1030;
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiWnd* parent);
};
