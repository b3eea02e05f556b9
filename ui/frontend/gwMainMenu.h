#pragma once
// The front end's home screen: the column of main choices, three links and
// the social-network log-in picture. Dialogs of other subsystems open through
// the table of openers the program registers; an entry left without one (the
// program failed to install it) is logged as not wired.
#include <string>

#include "ui/toolkit/uiDlg.h"

class geInput;
class geLang;

enum MainMenuEntry {
  MM_QUICK_PLAY,
  MM_PRO_TOUR_CAREER,
  MM_ZARAROR_CAREER,
  MM_VIDEO_LESSONS,
  MM_SETTINGS,
  MM_LOAD_GAME,
  MM_ENTRY_COUNT
};

// Opens the entry's dialog on top of the menu; false when it could not.
using MainMenuOpener = bool (*)(uiDlg* menu);
void SetMainMenuOpener(MainMenuEntry entry, MainMenuOpener opener);
bool HasMainMenuOpener(MainMenuEntry entry);
const char* MainMenuEntryName(MainMenuEntry entry);
// The entry's own screen (never the training offer); false when it has none
// or it could not be opened.
bool OpenMainMenuEntry(MainMenuEntry entry, uiDlg* menu);
// The training offer that Quick Play, both careers and the lessons open
// instead of their screens while bit 0x1 of the Training preference is set.
using TrainingOfferOpener = bool (*)(MainMenuEntry entry, uiDlg* menu);
void SetTrainingOfferOpener(TrainingOfferOpener opener);

class gwMainMenu : public uiDlg {
 public:
  gwMainMenu() = default;
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;
  void UpdateLoginButtons();
  // The click handler of a control id; false when the id is none of the menu's.
  bool OnControl(int id);

 private:
  void Open(MainMenuEntry entry);
  void OpenAbout();
  void Information(const std::string& body);
  void OpenLink(const std::string& address, const char* what);
  uiWnd* m_update = nullptr;
  uiWnd* m_login = nullptr;
  uiWnd* m_logout = nullptr;
};
