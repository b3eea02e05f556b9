#pragma once
// The full-screen loading splash: draws itself when it starts and at each
// progress step (one dot per step), since loading blocks the frame loop.
#include "ui/toolkit/uiDlg.h"

class geInput;
class geLang;
class uiText;

class gwLoading : public uiDlg {
 public:
  static constexpr int32_t kDialogId = 1006;
  // The label's shadow, in hundredths of the font height each way.
  static constexpr int32_t kShadowOffset = 4;
  gwLoading();
  ~gwLoading() override;
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;
  void OnTick(uint32_t wParam, uint32_t time) override;
  const char* Text() const { return m_text; }

 private:
  void DropPicturesBelow();

  uiText* m_label = nullptr;
  char m_text[64] = {};
};

// The one open splash, or null.
extern gwLoading* g_LoadingDialog;
// One progress step of the open splash; nothing when none is open.
void UpdateLoadingDialog();
