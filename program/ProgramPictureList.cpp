/*
 * Lists the pictures found in the user's folders and makes the chosen one into a thumbnail at the
 * path given to the constructor. OpenPictureList builds the dialog and pushes it, WM_INITDIALOG
 * fills m_files and the list box, and a click on Choose or a double click on a row leads to
 * OnChoose. Each row carries its index into m_files as item data, so the vector must not change
 * while the rows stand.
 */
#include "program/ProgramPictureList.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/FrameD3DApp.h"
#include "dialogs/interface/IFMessageBox.h"
#include "dialogs/interface/IFPictures.h"
#include "dialogs/setup/SetupBuild.h"
#include "dialogs/setup/SetupLink.h"
#include "engine/lang/geLang.h"
#include "engine/log/geMessageLogger.h"
#include "profiles/dialogs/ProfileDialogParts.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiMessages.h"
#include "ui/toolkit/uiPictureButton.h"

namespace fs = std::filesystem;
using namespace profdlg;

namespace {
bool IsPicture(const fs::path& p) {
  std::string ext = p.extension().string();
  // Lower case lets ".JPG" match ".jpg". The character is taken as unsigned because std::tolower
  // is undefined for negative values.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return (char)std::tolower(c); });
  return ext == ".jpg" || ext == ".jpeg" || ext == ".png";
}
}  // namespace

std::vector<std::string> ProgramPictureList::PictureFolders() {
  std::vector<std::string> folders;
  const char* home = std::getenv("HOME");
  if (const char* pictures = std::getenv("XDG_PICTURES_DIR"); pictures && pictures[0])
    folders.push_back(pictures);
  else if (home && home[0])
    folders.push_back(std::string(home) + "/Pictures");
  // The home folder comes last, so its pictures follow those of the pictures folder. With neither
  // variable set the result is empty and the list has no rows.
  if (home && home[0]) folders.push_back(home);
  return folders;
}

std::vector<std::string> ProgramPictureList::FindPictures(const std::vector<std::string>& folders) {
  std::vector<std::string> files;
  for (const std::string& folder : folders) {
    std::vector<std::string> here;
    std::error_code ec;
    // Subfolders are not searched. The error codes keep the iterator's opening and stepping from
    // throwing: a folder that cannot be opened adds nothing, and the search goes on with the next
    // one.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code fileError;
      if (it->is_regular_file(fileError) && IsPicture(it->path())) here.push_back(it->path().string());
    }
    std::sort(here.begin(), here.end());
    // If XDG_PICTURES_DIR names the home folder itself, that folder is read twice, and the paths
    // found the second time are dropped here.
    for (const std::string& f : here)
      if (std::find(files.begin(), files.end(), f) == files.end()) files.push_back(f);
  }
  return files;
}

bool ProgramPictureList::CreateDlg(geDisplay* display, geInput* input, geLang* lang) {
  // A false from any step leaves the dialog partly built; OpenPictureList then deletes it.
  if (!CreateFullScreen(this, display, input, lang, kDialogId, "Hardtimes03.tga", 0xFFFFFF00)) return false;
  uiPictureButton* cancel = MakeGlassButton(display, this, ID_CANCEL, "Cancel", {31328, 58496, 39584, 62506});
  uiPictureButton* choose = MakeGlassButton(display, this, ID_CHOOSE, "Choose", {51296, 58496, 59552, 62506});
  if (!cancel || !choose) return false;
  if (!MakePicture(display, this, 0, "LoadGame_Window.tga", {16544, 13098, 61536, 52693})) return false;
  if (!MakeText(display, this, 0, "Choose a Picture", {18016, 13354, 48000, 15146}, 0x10000200, 0xFF7EE477))
    return false;
  m_list = MakeList(display, this, ID_LIST, {16544, 15061, 61536, 52522}, 0x100220, 5, 30);
  if (!m_list) return false;
  uiWnd* const ring[] = {m_list, choose, cancel};
  setup::LinkRing(ring, 3);
  return true;
}

int32_t ProgramPictureList::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    m_files = FindPictures(PictureFolders());
    if (m_list) {
      m_list->ResetContent();
      // Rows show the bare file name, so pictures from two folders can look alike; the index tells
      // them apart.
      for (size_t i = 0; i < m_files.size(); ++i)
        m_list->AddStringData(fs::path(m_files[i]).filename().string().c_str(), (int32_t)i);
      m_list->SetCurSel(0);
    }
    geLogPrintf(g_MessageLogger, 0, 3, "Picture list - %d pictures", (int)m_files.size());
    return 1;
  }
  if (message == WM_COMMAND) {
    if (wParam == uiCommand(UI_CODE_CLICKED, ID_CANCEL)) return EndDialog(UI_RESULT_CANCEL), 1;
    if (wParam == uiCommand(UI_CODE_CLICKED, ID_CHOOSE) || wParam == uiCommand(UI_CODE_ROWDBLCLK, ID_LIST))
      return OnChoose(), 1;
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

void ProgramPictureList::OnChoose() {
  const int row = m_list ? m_list->GetCurSel() : -1;
  // An empty list or no selection makes Choose do nothing, and the dialog stays open.
  if (row < 0 || row >= m_list->GetCount()) return;
  const int index = m_list->GetItemData(row);
  if (index < 0 || index >= (int)m_files.size()) return;
  if (IFMakeThumbnailFile(m_files[(size_t)index].c_str(), m_out.c_str())) {
    EndDialog(UI_RESULT_OK);
    return;
  }
  geLogPrintf(g_MessageLogger, 0, 0, "ChoosePlayerPicture - %s could not be read",
              m_files[(size_t)index].c_str());
  IFMessageBoxOK(
      "Picture",
      "This image file could not be opened. Please verify it is a legal type: .jpg, .jpeg, or .png. "
      "If it is legal, then the image file is corrupt.");
}

bool OpenPictureList(const char* outPath) {
  if (!outPath || !g_DlgMan || !g_Display) return false;
  auto* list = new ProgramPictureList(outPath);
  // The dialog has not been pushed yet, so it is still this function's to delete.
  if (!list->CreateDlg(g_Display, g_Input, g_LangUI)) {
    delete list;
    return false;
  }
  g_DlgMan->Push(list, SetupLink::kPictureChosenRequest);
  return true;
}
