#pragma once
// The player-picture chooser of the game's own when the desktop has none: a
// list of the pictures (.jpg, .jpeg, .png) of the usual picture folders; the
// chosen one is made into the thumbnail and the list closes with OK under the
// set-up's picture request, which tells the dialog below.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/toolkit/uiDlg.h"

class uiListBox;

class ProgramPictureList : public uiDlg {
 public:
  static constexpr int32_t kDialogId = 1095;
  static constexpr int32_t ID_CANCEL = 3;
  static constexpr int32_t ID_LIST = 4;
  static constexpr int32_t ID_CHOOSE = 5;

  explicit ProgramPictureList(std::string outPath) : m_out(std::move(outPath)) {}
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;

  // The picture files of the folders, sorted by name within each folder.
  static std::vector<std::string> FindPictures(const std::vector<std::string>& folders);
  // The user's pictures folder (XDG_PICTURES_DIR, else ~/Pictures) and the home folder.
  static std::vector<std::string> PictureFolders();

  uiListBox* List() const { return m_list; }
  const std::vector<std::string>& Files() const { return m_files; }
  // Makes the selected picture into the thumbnail and closes; a picture that
  // cannot be read is told in a box and the list stays.
  void OnChoose();

 private:
  std::string m_out;
  std::vector<std::string> m_files;
  uiListBox* m_list = nullptr;
};

// Pushes the list over the top dialog; false when it cannot be built.
bool OpenPictureList(const char* outPath);
