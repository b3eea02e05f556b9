#pragma once
// The ball-spotting dialog of English Billiards' two cue balls and the object ball (dialog 1051).
#include "dialogs/status/SpotPocketDlg.h"

class gwSpotPocketEB : public SpotPocketDlg {
 public:
  static constexpr int32_t kDialogId = 1051;
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiWnd* parent);
  void OnInitDialog() override;
  void OnOK() override;

 protected:
  int BallBase() const override { return 0; }
};
