/*
 * Reports the box's result to a callback, after the dialog's own end or cancel has run, whichever
 * path closed it.
 */
#include "ui/frontend/gwMsgSimpleDlg.h"

gwMsgSimpleDlg::gwMsgSimpleDlg(bool sceneFlag, gwMsgCallback callback, intptr_t userValue)
    : gwMsgBox(sceneFlag), m_callback(callback), m_userValue(userValue) {
  m_kind = MSG_KIND_CALLBACK;
}

void gwMsgSimpleDlg::Call(int answer) {
  if (m_called) return;
  // Set before the callback runs, so a callback that ends the box again does not get a second
  // call.
  m_called = true;
  if (m_callback) m_callback(answer, m_userValue);
}

void gwMsgSimpleDlg::OnAnswer(int answer) {
  // The base's end and cancel, so the overrides below do not call again.
  if (answer == fe::ANSWER_SECOND)
    uiDlg::OnCancel();
  else
    uiDlg::EndDialog(UI_RESULT_OK);
  Call(answer);
}

bool gwMsgSimpleDlg::EndDialog(int32_t result) {
  const bool r = uiDlg::EndDialog(result);
  Call(result);
  return r;
}

bool gwMsgSimpleDlg::OnCancel() {
  const bool r = uiDlg::OnCancel();
  Call(UI_RESULT_CANCEL);
  return r;
}
