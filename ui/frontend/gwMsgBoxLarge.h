/*
 * Declares the large box as a sibling of gwMsgBox, not a subclass: it derives from uiDlg and
 * repeats the same interface with bigger buffers. Code holding a gwMsgBox pointer therefore cannot
 * take one.
 */
#pragma once
// The large message box: longer texts, column stops in the body, and the
// answers of the small box.
#include <cstdint>

#include "ui/frontend/feMsgLayout.h"
#include "ui/frontend/gwMsgBox.h"

class gwMsgBoxLarge : public uiDlg {
 public:
  explicit gwMsgBoxLarge(bool sceneFlag);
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
  // Holds 1023 characters and the terminator; SetMessage cuts longer texts.
  char m_body[1024] = {};
  char m_title[96] = {};
  bool m_sceneFlag;
  // The kind comes from the enum in gwMsgBox.h, which is why that header is included.
  int m_kind = MSG_KIND_PLAIN;
};
