/*
 * Declares a dialog that holds one GameSettings value for editing or for display. The constructor
 * takes the settings, the player count, the side names and two flags, CreateDlg takes the display
 * and input objects, and NotifyMsg receives the messages. The selectors are setup::Row members
 * addressed by the numbers in Id, and the opener reads the state back through Settings().
 */
#pragma once
// The rule options and the handicap of one game type for one match: edited
// before a quick game, shown read-only during one.
#include <cstdint>
#include <string>

#include "dialogs/interface/GameSettings.h"
#include "dialogs/setup/SetupBuild.h"
#include "ui/toolkit/uiDlg.h"

class geInput;
class geLang;
class uiText;
class uiPicture;
class uiTextList;
class gwQuickPlay2;

class gwGameRules : public uiDlg {
 public:
  static constexpr int32_t kDialogId = 1028;
  // These numbers identify controls inside this dialog alone: 78, 91 and 93 also occur in
  // gwQuickPlay2::Id with other meanings.
  enum Id : int32_t {
    ID_OK = 15,
    ID_CANCEL = 14,
    ID_RESET = 87,
    ID_GAME_ICON = 91,
    ID_GAME_NAME = 93,
    ID_INFO_TEXT = 32,
    ID_INFO_ICON = 70,
    ID_BREAK = 40,
    ID_CALL_SHOT = 41,
    ID_THREE_FOUL = 42,
    ID_FIRST_BREAK = 47,
    ID_SPECIFIC1 = 44,
    ID_SPECIFIC2 = 78,
    ID_SPECIFIC3 = 81,
    ID_SPECIFIC4 = 84,
    ID_HANDICAP_TYPE = 55,
    ID_PLAYER_GETTING = 88,
    ID_AMOUNT = 57,
    ID_BALL_GOAL = 53,
  };

  // names: consecutive 128-character side names, or null.
  gwGameRules(const GameSettings& settings, int playerCount, const char* names, bool handicapsAllowed,
              bool readOnly);
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;

  void OnInitDialog();
  void FillRuleLists(int gameType);
  void FillHandicapLists(int type);
  void ShowHandicapControls(bool show);
  void UpdateHandicapText();
  void OnOK();
  void OnReset();
  void OnCancelButton();
  // Handlers of the selectors (step or focus).
  void OnSelector(int id, bool step);

  // Returns a reference to the member, so a caller that outlives the dialog has to copy the value
  // first.
  const GameSettings& Settings() const { return m_settings; }
  const char* InfoText() const;
  const std::string& InfoIcon() const { return m_infoIcon; }
  uiTextList* List(int id);
  // The label shown above a selector.
  const char* Label(int listId);

 private:
  struct Specific;
  void Info(const char* icon, const char* text);
  int HandicapValue(int entry) const;
  int LowestGoal() const;
  int PointMax() const;
  void FillAmountForGoals(int keep);
  const char* SideName(int side) const;

  gwQuickPlay2* m_opener = nullptr;
  GameSettings m_settings{};
  int m_playerCount;
  // Two sides of 128 bytes, which leaves 127 characters and the terminator for a name.
  char m_names[2][128] = {};
  int m_nameCount = 0;
  bool m_handicapsAllowed;
  bool m_readOnly;
  int m_handicapType = 0;
  int m_lowestGoal = 8;
  int m_handicapValues[4] = {};
  int m_handicapEntries = 0;
  std::string m_infoIcon;
  uiText* m_infoText = nullptr;
  uiPicture* m_infoPicture = nullptr;
  uiText* m_gameName = nullptr;
  uiPicture* m_gameIcon = nullptr;
  // The four m_specific rows have the ids 44, 78, 81 and 84, so an id cannot be computed from an
  // index.
  setup::Row m_break, m_callShot, m_threeFoul, m_firstBreak, m_specific[4], m_handicap, m_getting, m_amount,
      m_ballGoal;
};
