#pragma once
// Switches for tracing the computer opponent's search. Nothing opens it and
// nothing reads its switches; OK and Cancel only close it.
#include "ui/toolkit/uiDlg.h"

class geInput;
class geLang;

class gwCODebug : public uiDlg {
 public:
  gwCODebug() = default;
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;
};
