/*
 * Adds a framed label and an edit box to the shared message box layout and hands the typed text
 * back through a global. CreateDlg builds the controls, SetMessage stores the texts, and
 * WM_INITDIALOG copies them into the controls. Clicked answers and a finished edit both end in
 * Answer, which fills g_EntryText before closing the box.
 */
#include "ui/frontend/gwEntryMsgBox.h"

#include "ui/frontend/feBuild.h"
#include "ui/toolkit/uiEditBox.h"
#include "ui/toolkit/uiMessages.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiText.h"

// Holds the 32 characters the edit box accepts plus the terminator. Being global, it outlives the
// dialog.
char g_EntryText[33] = {};

bool gwEntryMsgBox::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  bool ok = fe::BuildMsgBox(this, display, parent, 1040, false, true, &m_c);
  SetInputObjects(input, lang);
  // Gives up only if there is no display to build on. After a lesser failure the remaining
  // controls are still made, and the false result is returned at the end.
  if (!ok && !GetDisplay()) return false;
  uiPicture* frame = fe::Make<uiPicture>(display, this, UI_TYPE_PICTURE, fe::Frac(0.05, 0.265, 0.67, 0.315),
                                         0, "", nullptr, "OvalTextBox.tga");
  if (frame) frame->SetStretchedMiddle(true);
  ok = frame != nullptr && ok;
  m_labelControl = fe::Make<uiPicture>(display, this, UI_TYPE_PICTURE, fe::Frac(0.055, 0.27, 0.22, 0.31), 40,
                                       "Entry", "Verdana11K0_AA", "GreenGlassyTextBox.tga");
  m_entry = fe::Make<uiEditBox>(display, this, UI_TYPE_EDITBOX, fe::Frac(0.23, 0.27, 0.66, 0.31), 41, "",
                                "Verdana11K0_AA", nullptr, UI_WS_VISIBLE, UI_WSX_TABSTOP);
  if (m_entry) m_entry->SetTextColor(0xFF000000);
  auto b = [&](int a, int s) -> uiWnd* { return m_c.buttons[a][s]; };
  uiWnd* cycle[] = {m_entry, b(0, 0), b(1, 0), b(2, 0), b(0, 1), b(1, 1), b(2, 1)};
  fe::LinkCycle(cycle, 7);
  return ok && m_labelControl && m_entry;
}

// Call it before WM_INITDIALOG: the title, body and label are only stored here and reach their
// controls there. Note the argument order, with third ahead of second.
int gwEntryMsgBox::SetMessage(const char* title, const char* body, const char* label, const char* first,
                              const char* third, const char* second, int align) {
  fe::CopyCut(m_title, sizeof(m_title), title);
  fe::CopyCut(m_body, sizeof(m_body), body);
  fe::CopyCut(m_label, sizeof(m_label), label);
  fe::SetBodyAlignment(m_c.body, align);
  fe::PlaceAnswers(m_c, first, second, third, 0.9, fe::ThresholdRounding::kTruncated);
  return 0;
}

void gwEntryMsgBox::Answer(int answer) {
  if (answer == fe::ANSWER_SECOND) {
    g_EntryText[0] = 0;
    uiDlg::OnCancel();
    return;
  }
  // Copied before EndDialog, while the edit box is certain to exist.
  fe::CopyCut(g_EntryText, sizeof(g_EntryText), m_entry ? m_entry->Text() : "");
  uiDlg::EndDialog(answer);
}

int32_t gwEntryMsgBox::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    if (m_c.title) m_c.title->SetWindowText(m_title);
    if (m_c.body) m_c.body->SetWindowText(m_body);
    if (m_labelControl) m_labelControl->SetWindowText(m_label);
    if (m_entry) {
      m_entry->Click();
      m_entry->SetLimitWidth(290);
      m_entry->SetLimitText(32);
      m_entry->SetText("");
      m_entry->SetStyle((m_entry->GetStyle() | 0x400) & ~0x800u);
    }
  }
  if (message == WM_COMMAND) {
    const uint32_t code = wParam >> 16;
    const int id = (int)(wParam & 0xFFFF);
    // Finishing the edit counts as the first answer, without a click on its button.
    if (id == 41 && code == UI_CODE_EDITDONE) {
      Answer(fe::ANSWER_FIRST);
      return 1;
    }
    const int answer = code == UI_CODE_CLICKED ? m_c.AnswerFor(id) : fe::ANSWER_NONE;
    if (answer != fe::ANSWER_NONE) {
      Answer(answer);
      return 1;
    }
  }
  // Escape never ends this box: the style bit is never set.
  return uiDlg::NotifyMsg(message, wParam, lParam);
}
