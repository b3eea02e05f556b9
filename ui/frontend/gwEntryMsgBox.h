#pragma once
// The message box with one line of text entry between the body and the
// answers; the entry is left in g_EntryText when the user answers.
#include "ui/frontend/feMsgLayout.h"
#include "ui/toolkit/uiDlg.h"

class geInput;
class geLang;
class uiEditBox;
class uiPicture;

// The last answer's entry (empty after the second answer).
extern char g_EntryText[33];

class gwEntryMsgBox : public uiDlg {
 public:
  gwEntryMsgBox() = default;
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int SetMessage(const char* title, const char* body, const char* label, const char* first, const char* third,
                 const char* second, int align);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;

  const fe::MsgBoxControls& Controls() const { return m_c; }
  uiEditBox* Entry() const { return m_entry; }
  const char* Label() const { return m_label; }

 private:
  void Answer(int answer);
  fe::MsgBoxControls m_c;
  uiPicture* m_labelControl = nullptr;
  uiEditBox* m_entry = nullptr;
  char m_body[512] = {};
  char m_title[64] = {};
  char m_label[16] = {};
};
