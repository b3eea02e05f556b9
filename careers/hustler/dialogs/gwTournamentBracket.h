#pragma once
// The bracket of a tournament: a name button with the score for every player
// of every match, connectors from each match to the next, the champion's box
// and, once the tournament is over, the trophy and the prize winners. The
// bracket scrolls both ways. "Play" (or "OK") closes it; "Career on Hold"
// leaves the career while the tournament runs.
#include <cstdint>
#include <string>
#include <vector>

#include "careers/hustler/dialogs/TourneyBracketLayout.h"
#include "ui/toolkit/uiDlg.h"

class Tourney;
class geFont;
class uiListBox;
class uiPicture;
class uiPictureButton;
class uiScrollBar;
class uiText;

class gwTournamentBracket : public uiDlg {
 public:
  static constexpr int32_t kDialogId = 1045;
  enum : int32_t {
    ID_NAME = 2,
    ID_FORMAT = 3,
    ID_PLAYERS = 5,
    ID_AREA = 11,
    ID_HOLD = 14,
    ID_HSCROLL = 15,
    ID_VSCROLL = 16,
    ID_HEADER = 17,
    ID_TROPHY = 18,
    ID_PLAY = 20,
    ID_MONEY_HEADER = 26,
    ID_PLAYER_HEADER = 27,
    ID_RESULTS_FRAME = 29,
    ID_RESULTS_LIST = 30,
    ID_RESULTS_TITLE = 31,
    ID_DIVIDER = 32,
    ID_FIRST_BUTTON = 256,
    kScoreOffset = 1000,
  };
  static constexpr int kUnplaced = -999999;
  static constexpr uint32_t kHumanColour = 0xFFF9BB4Au;

  explicit gwTournamentBracket(Tourney* tourney) : m_tourney(tourney) {}
  ~gwTournamentBracket() override;
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;
  void DisplayResize() override;
  void OnTick(uint32_t wParam, uint32_t time) override;
  bool OnPaint(const geRect* update, bool erase) override;

  void OnInitDialog();
  void OnPlay();
  void OnCareerOnHold();

  // The name of a database id ("" for none); the human's without the part from its first '!'.
  static std::string PlayerName(int id, bool human);
  // "%d Points", "1 Game" or "Race to %d".
  static std::string FormatText(int gameType, int raceLength, int pointsTarget);
  // The rows of the results list, "%s\t$%d", for a finished single-elimination bracket.
  static std::vector<std::string> ResultRows(const Tourney& t, const int* payouts, int count);

  void BuildButtons();
  void LayoutBracket(int ox, int oy);
  void FillResults();

  int ButtonCount() const { return static_cast<int>(m_buttons.size()); }
  uiPictureButton* Button(int i) const {
    return i >= 0 && i < ButtonCount() ? m_buttons[static_cast<size_t>(i)] : nullptr;
  }
  const tourneybracket::Layout& LastLayout() const { return m_layout; }
  int LayoutCount() const { return m_layouts; }
  int ButtonsDrawn() const { return m_buttonsDrawn; }
  uiScrollBar* HorizontalBar() const { return m_hscroll; }
  uiScrollBar* VerticalBar() const { return m_vscroll; }
  uiListBox* ResultsList() const { return m_resultsList; }
  bool IsOver() const;

 private:
  uiPictureButton* CreateNameButton(int k);
  void SetNameButton(uiPictureButton* button, const std::string& name, int score, bool human);
  std::vector<uiWnd*> ResultsGroup() const;

  Tourney* m_tourney;
  std::vector<uiPictureButton*> m_buttons;
  tourneybracket::Shape m_shape;
  tourneybracket::Layout m_layout;
  int m_w = 0, m_h = 0;
  geFont* m_font = nullptr;
  int m_lineHeight = 0;
  int m_lastH = kUnplaced, m_lastV = 0;
  bool m_dirty = true;
  int m_layouts = 0;
  int m_buttonsDrawn = 0;
  uiPicture* m_area = nullptr;
  uiPicture* m_trophy = nullptr;
  uiPicture* m_resultsFrame = nullptr;
  uiText* m_resultsTitle = nullptr;
  uiListBox* m_resultsList = nullptr;
  uiText* m_playerHeader = nullptr;
  uiText* m_moneyHeader = nullptr;
  uiPicture* m_divider = nullptr;
  uiScrollBar* m_hscroll = nullptr;
  uiScrollBar* m_vscroll = nullptr;
  uiPictureButton* m_play = nullptr;
  uiPictureButton* m_hold = nullptr;
};
