#pragma once
// What the status display asks of the running program beyond the game record:
// here, its three child panels, built by their own dialogs.
#include "dialogs/status/StatusInputs.h"

class ProgramStatusInputs : public StatusInputs {
 public:
  uiDlg* CreateChild(int kind, geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) override;
};
