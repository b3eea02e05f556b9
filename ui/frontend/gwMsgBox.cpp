/*
 * Runs the small message box from building its controls to ending with the chosen answer.
 * CreateDlg has to come before SetMessage, which places the answers on the built controls. The
 * title and body wait in the box's own buffers until WM_INITDIALOG puts them on screen.
 */
#include "ui/frontend/gwMsgBox.h"

#include "ui/frontend/FrontEndHost.h"
#include "ui/frontend/feBuild.h"
#include "ui/toolkit/uiMessages.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiText.h"

gwMsgBox::gwMsgBox(bool sceneFlag) : m_sceneFlag(sceneFlag) { FEHost().ClearHeldButtons(); }

bool gwMsgBox::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  const bool ok = fe::BuildMsgBox(this, display, parent, 1031, false, false, &m_c);
  SetInputObjects(input, lang);
  auto b = [&](int a, int s) -> uiWnd* { return m_c.buttons[a][s]; };
  // The focus cycle visits all three answers of the first set before those of the second.
  uiWnd* cycle[] = {b(0, 0), b(1, 0), b(2, 0), b(0, 1), b(1, 1), b(2, 1)};
  fe::LinkCycle(cycle, 6);
  return ok;
}

int gwMsgBox::SetMessage(const char* title, const char* body, const char* first, const char* third,
                         const char* second, int align, bool escape) {
  if (escape) SetStyle(GetStyle() | UI_DS_ESCAPECANCELS);
  fe::CopyCut(m_title, sizeof(m_title), title);
  fe::CopyCut(m_body, sizeof(m_body), body);
  fe::SetBodyAlignment(m_c.body, align);
  fe::PlaceAnswers(m_c, first, second, third, 0.85, fe::ThresholdRounding::kTruncated);
  return 0;
}

void gwMsgBox::OnInitDialogBox() {
  if (m_c.title) m_c.title->SetWindowText(m_title);
  if (m_c.body) m_c.body->SetWindowText(m_body);
}

void gwMsgBox::OnAnswer(int answer) {
  // The second answer ends as a cancel. The qualified calls bypass overrides of OnCancel and
  // EndDialog in derived boxes.
  if (answer == fe::ANSWER_SECOND)
    uiDlg::OnCancel();
  else
    uiDlg::EndDialog(answer);
}

int32_t gwMsgBox::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) OnInitDialogBox();
  if (message == WM_COMMAND && (wParam >> 16) == UI_CODE_CLICKED) {
    const int answer = m_c.AnswerFor((int)(wParam & 0xFFFF));
    // Clicks on ids that belong to no answer fall through to the base class.
    if (answer != fe::ANSWER_NONE) {
      OnAnswer(answer);
      return 1;
    }
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}
