#pragma once
// What the new- and edit-player dialogs share: the full-screen page with its
// header, nickname field, picture and help panel, the picture chosen through
// the shell, and the report to the open quick-play dialog.
#include <cstdint>
#include <string>

#include "ui/toolkit/uiDlg.h"

class geInput;
class geLang;
class uiEditBox;
class uiPicture;
class uiText;

class PlayerDialogBase : public uiDlg {
 public:
  static constexpr int32_t ID_OK = 4;
  static constexpr int32_t ID_CANCEL = 2;
  static constexpr int32_t ID_HELP_ICON = 11;
  static constexpr int32_t ID_HELP_TEXT = 10;
  static constexpr int32_t ID_PICTURE = 30;
  static constexpr int32_t ID_SET_PICTURE = 31;

  explicit PlayerDialogBase(int list) : m_list(list) {}

  int List() const { return m_list; }
  bool PictureChosen() const { return m_pictureChosen; }
  const std::string& HelpIcon() const { return m_helpIcon; }
  const char* HelpText() const;
  // The picture file the dialog shows ("silhouette.tga" when none loads).
  const std::string& PictureFile() const { return m_pictureFile; }

  // The pictures folder (with its trailing '/'); "" when it cannot be made.
  static std::string PicturesFolder();
  // "%s.jpg" of a legal nickname in the pictures folder; "" for any other name.
  static std::string PicturePath(const char* nickname);
  // Sends message 1025 to the open quick-play dialog, if any.
  void ReportToQuickPlay(int value);
  // Set Picture: the shell's chooser writes the temporary picture, which is shown.
  void OnSetPicture();
  void OnSetPictureFocus();
  // The in-game picture list closed: with OK the temporary picture is shown as by the chooser.
  void OnPictureListClosed(uint32_t result);

 protected:
  // The page: window, background, header, title, divider, help panel, nickname
  // label and frame, the picture and Set Picture. The nickname field is the
  // caller's (ids and styles differ).
  bool CreatePage(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent, int32_t id,
                  const char* background, const char* title, const geRect& titleRect, const geRect& labelRect,
                  const geRect& frameRect, int headerIds[2]);
  void Help(const char* icon, const char* text);
  // Shows the picture file (silhouette when it does not load).
  void ShowPicture(const std::string& path);
  // Moves the chosen picture over the nickname's picture; false when it cannot.
  bool TakeChosenPicture(const char* nickname);

  int m_list;
  bool m_pictureChosen = false;
  std::string m_helpIcon;
  std::string m_pictureFile;
  uiPicture* m_picture = nullptr;
  uiPicture* m_helpPicture = nullptr;
  uiText* m_helpText = nullptr;
  uiEditBox* m_nickname = nullptr;
};
