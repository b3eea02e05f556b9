/*
 * Runs the large message box in the same sequence as the small one: build, set the message, show
 * the texts at WM_INITDIALOG, end with an answer. SetMessage works on the controls CreateDlg
 * filled in, so it comes second. Unlike the small box, it logs a body that was too long.
 */
#include "ui/frontend/gwMsgBoxLarge.h"

#include <cstring>

#include "engine/log/geMessageLogger.h"
#include "ui/frontend/FrontEndHost.h"
#include "ui/frontend/feBuild.h"
#include "ui/toolkit/uiMessages.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiText.h"

gwMsgBoxLarge::gwMsgBoxLarge(bool sceneFlag) : m_sceneFlag(sceneFlag) { FEHost().ClearHeldButtons(); }

bool gwMsgBoxLarge::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  const bool ok = fe::BuildMsgBox(this, display, parent, 1080, true, false, &m_c);
  SetInputObjects(input, lang);
  auto b = [&](int a, int s) -> uiWnd* { return m_c.buttons[a][s]; };
  // The second set of buttons leads the focus cycle here, the reverse of the small box's order.
  uiWnd* cycle[] = {b(0, 1), b(1, 1), b(2, 1), b(0, 0), b(1, 0), b(2, 0)};
  fe::LinkCycle(cycle, 6);
  return ok;
}

int gwMsgBoxLarge::SetMessage(const char* title, const char* body, const char* first, const char* third,
                              const char* second, int align, bool escape) {
  if (escape) SetStyle(GetStyle() | UI_DS_ESCAPECANCELS);
  fe::CopyCut(m_title, sizeof(m_title), title);
  fe::CopyCut(m_body, sizeof(m_body), body);
  // The caller's text is measured, not the copy: 1023 characters fit with the terminator, 1024 are
  // logged as cut. A null body skips the test.
  if (body && std::strlen(body) >= sizeof(m_body))
    geLogPrintf(g_MessageLogger, 0, 2, "gwMsgBoxLarge::SetMessage - body cut to %d characters",
                (int)sizeof(m_body) - 1);
  fe::SetBodyAlignment(m_c.body, align);
  static const float stops[3] = {0.1f, 0.2f, 0.3f};
  if (m_c.body) m_c.body->SetColumnFractions(3, stops);
  fe::PlaceAnswers(m_c, first, second, third, 0.85, fe::ThresholdRounding::kTruncated);
  return 0;
}

void gwMsgBoxLarge::OnInitDialogBox() {
  if (m_c.title) m_c.title->SetWindowText(m_title);
  if (m_c.body) m_c.body->SetWindowText(m_body);
}

void gwMsgBoxLarge::OnAnswer(int answer) {
  // Only the second answer takes the cancel path; the others become the dialog's result.
  if (answer == fe::ANSWER_SECOND)
    uiDlg::OnCancel();
  else
    uiDlg::EndDialog(answer);
}

int32_t gwMsgBoxLarge::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) OnInitDialogBox();
  if (message == WM_COMMAND && (wParam >> 16) == UI_CODE_CLICKED) {
    const int answer = m_c.AnswerFor((int)(wParam & 0xFFFF));
    if (answer != fe::ANSWER_NONE) {
      OnAnswer(answer);
      return 1;
    }
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}
