#pragma once
// The message box: a title, a body and up to three answers (1 first,
// 2 second or Escape when allowed, 11 third).
#include <cstdint>

#include "ui/frontend/feMsgLayout.h"
#include "ui/toolkit/uiDlg.h"

class geInput;
class geLang;

// The result callback of the boxes that have one: (answer, user value).
using gwMsgCallback = int (*)(int answer, intptr_t userValue);

enum gwMsgKind {
  MSG_KIND_PLAIN = 0,
  MSG_KIND_PROGRESS = 1,
  MSG_KIND_CAREER = 2,
  MSG_KIND_CALLBACK = 3,
  MSG_KIND_TRAINER = 4
};

class gwMsgBox : public uiDlg {
 public:
  explicit gwMsgBox(bool sceneFlag);
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int SetMessage(const char* title, const char* body, const char* first, const char* third,
                 const char* second, int align, bool escape);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;
  bool ShowsDialogBelow() const override { return true; }

  const char* Body() const { return m_body; }
  const char* Title() const { return m_title; }
  bool SceneFlag() const { return m_sceneFlag; }
  int Kind() const { return m_kind; }
  const fe::MsgBoxControls& Controls() const { return m_c; }

 protected:
  virtual void OnAnswer(int answer);
  void OnInitDialogBox();

  fe::MsgBoxControls m_c;
  char m_body[512] = {};
  char m_title[64] = {};
  bool m_sceneFlag;
  int m_kind = MSG_KIND_PLAIN;
};
