/*
 * Declares a dialog that is built in two steps: the constructor takes the career kind and leaves
 * the control pointers null, and CreateDlg makes the controls. After that the messages reaching
 * NotifyMsg drive the other methods.
 */
#pragma once
// Starts a new career: nickname, the career's game and difficulty, and an
// optional picture; OK creates the profile and hands it to its career.
#include <cstdint>
#include <string>

#include "ui/toolkit/uiDlg.h"

class geInput;
class geLang;
class uiEditBox;
class uiPicture;
class uiText;
class uiTextList;

class gwNewProfile2 : public uiDlg {
 public:
  static constexpr int32_t kDialogId = 1009;
  // NotifyMsg compares ids with the low word of wParam, so an id must fit in 16 bits and differ
  // from those of the other controls.
  static constexpr int32_t ID_NICKNAME = 27;
  static constexpr int32_t ID_GAME = 6;
  static constexpr int32_t ID_DIFFICULTY = 7;
  static constexpr int32_t ID_OK = 4;
  static constexpr int32_t ID_CANCEL = 2;
  static constexpr int32_t ID_SET_PICTURE = 31;
  static constexpr int32_t ID_PICTURE = 30;
  static constexpr int32_t ID_HELP_ICON = 11;
  static constexpr int32_t ID_HELP_TEXT = 10;
  static constexpr int32_t ID_ADVICE = 46;

  // 1 Zararor, any other value Pro Tour.
  explicit gwNewProfile2(int careerKind) : m_careerKind(careerKind) {}
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;

  void OnInitDialog();
  void OnOK();
  void OnSetPicture();
  void ShowGameHelp();
  void ShowDifficultyHelp();
  void ShowNicknameHelp();
  void ShowPictureHelp();

  // The profile's career kind (0 Pro Tour, 1 Zararor).
  int CareerKind() const { return m_careerKind == 1 ? 1 : 0; }
  int SelectedGame() const;
  int SelectedDifficulty() const;
  uiEditBox* Nickname() const { return m_nickname; }
  uiTextList* GameList() const { return m_game; }
  uiTextList* DifficultyList() const { return m_difficulty; }
  const std::string& HelpIcon() const { return m_helpIcon; }
  const char* HelpText() const;
  bool PictureChosen() const { return m_pictureChosen; }

 private:
  void Help(const char* icon, const char* text);
  // Numbered differently from CareerKind: a kind of 1 uses list 1, while any other value, such as
  // 0 or 5, uses list 2 and is reported as kind 0.
  int CareerGameList() const { return m_careerKind == 1 ? 1 : 2; }

  int m_careerKind;
  // Set by OnSetPicture and not cleared again; OnOK moves the temporary picture only when it is
  // true.
  bool m_pictureChosen = false;
  std::string m_helpIcon;
  uiEditBox* m_nickname = nullptr;
  uiTextList* m_game = nullptr;
  uiTextList* m_difficulty = nullptr;
  uiPicture* m_picture = nullptr;
  uiPicture* m_helpPicture = nullptr;
  uiText* m_helpText = nullptr;
  uiText* m_advice = nullptr;
};
