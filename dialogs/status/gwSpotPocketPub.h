#pragma once
// The ball-spotting dialog of the pub eight-ball games' two groups of seven and the black (dialog 1033).
#include "dialogs/status/SpotPocketDlg.h"

class gwSpotPocketPub : public SpotPocketDlg {
 public:
  static constexpr int32_t kDialogId = 1033;
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiWnd* parent);
};
