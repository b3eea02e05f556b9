#pragma once
// The about box: the build's product name, version and private build, two
// legal lines and the way to the credits roll.
#include "ui/toolkit/uiDlg.h"

class geInput;
class geLang;

class gwAbout : public uiDlg {
 public:
  gwAbout() = default;
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;

 private:
  uiWnd* m_title = nullptr;
  uiWnd* m_version = nullptr;
  uiWnd* m_build = nullptr;
  uiWnd* m_builtFor = nullptr;
  uiWnd* m_legal[2] = {};
};
