#pragma once
// The browser of the saved files by type (saved games, trick, artistic and
// practice shots, recordings): sorted by date or in the folder's order; loads
// the chosen file, and renames or deletes saved games and recordings.
#include <cstdint>

#include "ui/toolkit/uiDlg.h"

class geInput;
class geLang;
class uiListBox;
class uiPictureButton;

class gwLoadGame : public uiDlg {
 public:
  static constexpr int32_t kDialogId = 1017;
  static constexpr int32_t ID_LOAD = 3;
  static constexpr int32_t ID_CANCEL = 5;
  static constexpr int32_t ID_LIST = 12;
  static constexpr int32_t ID_SAVED = 13;
  static constexpr int32_t ID_TRICK = 16;
  static constexpr int32_t ID_RECORDED = 17;
  static constexpr int32_t ID_PRACTICE = 21;
  static constexpr int32_t ID_ARTISTIC = 22;
  static constexpr int32_t ID_SORT = 33;
  static constexpr int32_t ID_RENAME = 36;
  static constexpr int32_t ID_DELETE = 37;
  static constexpr int32_t ID_SHOT_FILES = 55;
  static constexpr int32_t ID_RECORDED_FILES = 57;
  static constexpr int32_t kRequestRename = 512;
  static constexpr int32_t kRequestDelete = 513;

  gwLoadGame() = default;
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;

  virtual void OnInitDialog();
  virtual void OnOK();
  void SetFileType(int type, bool setSort);
  void FillList(int type, const char* pattern, const char* select);
  void OnSortToggle();
  void OnRename();
  void OnRenameClosed();
  void OnDelete();
  // The confirmation's answer: 1 is its Delete button; any other answer deletes nothing.
  void OnDeleteConfirmed(int result);

  int FileType() const { return m_type; }
  uiListBox* List() const { return m_list; }
  bool SortByDate() const;
  uiPictureButton* Button(int32_t id) const;

 private:
  const char* SelectedName(char* out, int size) const;

  int m_type = 1;
  uiPictureButton* m_load = nullptr;
  uiListBox* m_list = nullptr;
  uiPictureButton* m_types[5] = {};
  uiPictureButton* m_sort = nullptr;
  uiPictureButton* m_rename = nullptr;
  uiPictureButton* m_delete = nullptr;
  uiWnd* m_second[6] = {};
  // The file the open confirmation is about.
  char m_pending[260] = {};
};
