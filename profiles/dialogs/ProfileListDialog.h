#pragma once
// What the profile load and delete dialogs share: the full-screen page over
// the list of profile files, the Cancel and action buttons, and the list that
// shows each profile's name with its fields separated by commas. Each row
// keeps the number of its file in the folder list.
#include <cstdint>
#include <string>

#include "ui/toolkit/uiDlg.h"

class geInput;
class geLang;
class uiListBox;

class ProfileListDialog : public uiDlg {
 public:
  static constexpr int32_t ID_CANCEL = 3;
  static constexpr int32_t ID_LIST = 4;
  static constexpr int32_t ID_ACTION = 5;
  static constexpr int32_t kRequestBox = 512;

  uiListBox* List() const { return m_list; }
  // Fills the list with the profile files (all, or those of one career kind
  // when careerKind is 0 or 1), selects the loaded profile's row or row 0;
  // returns the number of rows.
  int FillProfileList(int careerKind);
  // The folder number of a row's profile file (-1 for none).
  int ProfileOfRow(int row) const;
  // The loaded profile's name ("" when none is loaded).
  static std::string LoadedProfileName();
  static int ProfileFileCount();

 protected:
  bool CreatePage(geDisplay* display, geInput* input, geLang* lang, int32_t id, const char* background,
                  const char* title, const geRect& titleRect, const char* action);
  void SelectedRowText(char* out, int size) const;

  uiListBox* m_list = nullptr;
};
