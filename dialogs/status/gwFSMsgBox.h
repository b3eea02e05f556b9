#pragma once
// The full-screen choice box (dialog 1005): a top band with a title, a body and
// a hint, a bottom band with up to four answer buttons, and the table overview
// open between them. The base of the play choice and the call-shot prompt.
#include <cstdint>

#include "ui/toolkit/uiDlg.h"

class gwFSMsgBox : public uiDlg {
 public:
  static constexpr int32_t kDialogId = 1005;
  enum : int32_t {
    ID_TITLE = 2,
    ID_ANSWER_1 = 3,
    ID_ANSWER_2 = 4,
    ID_ANSWER_3 = 5,
    ID_BODY = 6,
    ID_UP = 7,
    ID_DOWN = 8,
    ID_LEFT = 9,
    ID_RIGHT = 10,
    ID_BALL_PICTURE = 20,
    ID_ANSWER_4 = 25,
    ID_TOP_BAND = 35,
    ID_BOTTOM_BAND = 36,
    ID_DIVIDER = 37,
    ID_HINT = 40,
  };
  static constexpr int32_t kAnswerIds[4] = {ID_ANSWER_1, ID_ANSWER_2, ID_ANSWER_3, ID_ANSWER_4};

  gwFSMsgBox();
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiWnd* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;
  bool OnPaint(const geRect* update, bool erase) override;
  void DisplayResize() override;

  // Null labels hide their buttons.
  void SetTexts(const char* title, const char* body, const char* label1, const char* label2,
                const char* label3, const char* label4);
  bool InUse(int answer) const { return answer >= 1 && answer <= 4 && m_inUse[answer - 1]; }
  void MarkInUse(int answer, bool inUse) {
    if (answer >= 1 && answer <= 4) m_inUse[answer - 1] = inUse;
  }
  int32_t BandHeight() const { return m_bandHeight; }

  // ---- the box's own operations, overridden by the prompts
  virtual void OnInitDialog() {}
  virtual void OnAnswer1() { CloseIfInUse(1); }
  virtual void OnAnswer2() { CloseIfInUse(2); }
  virtual void OnAnswer3() { CloseIfInUse(3); }
  virtual void OnUp() {}
  virtual void OnDown() {}
  virtual void OnLeft() {}
  virtual void OnRight() {}
  virtual void OnAnswer4() { CloseIfInUse(4); }
  virtual void Show3DView(bool on) { m_view3D = on; }
  virtual void OnPick(int x, int y) {
    (void)x;
    (void)y;
  }

 protected:
  void CloseIfInUse(int answer) {
    if (InUse(answer)) uiDlg::OnCancel();
  }
  void ScaleFonts();
  void LayoutControls();

  bool m_inUse[4] = {};
  int32_t m_bandHeight = 0;
  int32_t m_bodyBase[2] = {0, 0};
  int32_t m_buttonBase = 0;
  bool m_view3D = false;
};
