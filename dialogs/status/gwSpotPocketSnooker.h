#pragma once
// The ball-spotting dialog of the six colours and the fifteen reds (dialog 1032).
#include "dialogs/status/SpotPocketDlg.h"

class gwSpotPocketSnooker : public SpotPocketDlg {
 public:
  static constexpr int32_t kDialogId = 1032;
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiWnd* parent);
};
