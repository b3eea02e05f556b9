#pragma once
// Renames one file of a file type in its folder; the old extension stays and
// an existing file is never replaced.
#include <cstdint>
#include <string>

#include "ui/toolkit/uiDlg.h"

class geInput;
class geLang;
class uiEditBox;
class uiText;

class gwRenameFile : public uiDlg {
 public:
  static constexpr int32_t kDialogId = 1068;
  static constexpr int32_t ID_RENAME = 3;
  static constexpr int32_t ID_CANCEL = 5;
  static constexpr int32_t ID_INSTRUCTION = 7;
  static constexpr int32_t ID_TITLE = 8;
  static constexpr int32_t ID_NAME = 51;

  gwRenameFile(int type, const char* fileName)
      : m_type(type), m_oldName(std::string(fileName ? fileName : "").substr(0, 259)) {}
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;

  virtual void OnInitDialog();
  virtual void OnOK();
  void OnCancelButton() { OnCancel(); }

  uiEditBox* Name() const { return m_name; }
  const char* Instruction() const;

 private:
  int m_type;
  std::string m_oldName;
  uiText* m_title = nullptr;
  uiText* m_instruction = nullptr;
  uiEditBox* m_name = nullptr;
};
