#pragma once
// The message box of a tour season's end that also presents the achievement
// just earned: title, message, the achievement's icon with its discipline
// and multiplier badges, its title and OK.
#include <cstdint>
#include <string>

#include "ui/toolkit/uiDlg.h"

class geInput;
class geLang;
class uiPicture;
class uiText;

class gwProTourEnd : public uiDlg {
 public:
  static constexpr int32_t kDialogId = 1069;
  enum : int32_t {
    ID_OK = 3,
    ID_MESSAGE = 7,
    ID_TITLE = 8,
    ID_ACHIEVEMENT_TITLE = 33,
    ID_ICON = 34,
    ID_DISCIPLINE = 35,
    ID_BADGE = 36,
  };

  gwProTourEnd(int kind, int careerGame, int tour, const char* title, const char* message)
      : m_kind(kind), m_careerGame(careerGame), m_tour(tour), m_titleText(title), m_messageText(message) {}
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;

  virtual void OnInitDialog();
  virtual void OnOK();

  // The pictures shown ("" for none).
  const std::string& IconFile() const { return m_iconFile; }
  const std::string& DisciplineFile() const { return m_disciplineFile; }
  const std::string& BadgeFile() const { return m_badgeFile; }

 private:
  int m_kind, m_careerGame, m_tour;
  const char* m_titleText;
  const char* m_messageText;
  uiText* m_title = nullptr;
  uiText* m_message = nullptr;
  uiPicture* m_icon = nullptr;
  uiPicture* m_discipline = nullptr;
  uiPicture* m_badge = nullptr;
  uiText* m_achievementTitle = nullptr;
  std::string m_iconFile, m_disciplineFile, m_badgeFile;
};
