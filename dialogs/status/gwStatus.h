#pragma once
// The in-game status display (dialog 1004): the player rows, scores, race and
// handicap, ball on, ball trays and the Bowlliards scorecard, the result
// banner, the legend, the help line, the training texts and the indicators.
// It lies over the whole 3-D view and is painted by the frame after the scene
// whenever something changed; it reads the game and never changes it (the help
// line's close button turns the "Prompts" preference off).
#include <cstdint>
#include <string>

#include "dialogs/status/StatusRules.h"
#include "ui/toolkit/uiDlg.h"

class geFont;
class geTexture;
class uiWnd;

class gwStatus : public uiDlg {
 public:
  static constexpr int32_t kDialogId = 1004;
  // Control ids (the interface with the banner, panels, trays and indicators).
  enum : int32_t {
    ID_TYPE_ICON_1 = 28,
    ID_TYPE_ICON_2 = 9,
    ID_NAME_1 = 4,
    ID_NAME_2 = 5,
    ID_RATING_1 = 86,
    ID_RATING_2 = 88,
    ID_LONG_FRAME_1 = 59,
    ID_LONG_FRAME_2 = 67,
    ID_SHORT_FRAME_1 = 200,
    ID_SHORT_FRAME_2 = 198,
    ID_MODE_TEXT = 10,
    ID_MOUSE_TEXT = 11,
    ID_REPLAY_RATE = 12,
    ID_ANGLE_VALUE = 13,
    ID_HEAD_COL1 = 14,
    ID_HEAD_COL2 = 17,
    ID_HEAD_COL3 = 18,
    ID_BANNER = 26,
    ID_BANNER_TEXT = 27,
    ID_PICTURE = 34,
    ID_SPINNER = 35,
    ID_REPLAY_LABEL = 43,
    ID_FRAME_RATE = 46,
    ID_TRAIN_TITLE = 49,
    ID_TRAIN_BODY = 50,
    ID_SHOT_CLOCK = 51,
    ID_RECORDING = 58,
    ID_HEAD_RATING = 61,
    ID_HEAD_TYPE = 64,
    ID_HEAD_PLAYER = 65,
    ID_TRAY_GROUP_2 = 69,
    ID_TRAY_GROUP_1 = 71,
    ID_TRAY_15 = 72,
    ID_MATCH_FRAME_1 = 79,
    ID_HEAD_MATCH = 81,
    ID_MODE_BOX = 90,
    ID_MOUSE_BOX = 92,
    ID_MODE_FRAME = 93,
    ID_REPLAY_FRAME = 96,
    ID_MOUSE_FRAME = 97,
    ID_ANGLE_FRAME = 99,
    ID_ANGLE_LABEL = 100,
    ID_DIVIDER = 101,
    ID_VERTICAL_DIVIDER = 102,
    ID_RACE_TEXT = 103,
    ID_ANGLE_DEVICE = 144,
    ID_CUE_PICTURE = 146,
    ID_TRAY_SNOOKER = 148,
    ID_GAME_TITLE = 181,
    ID_HANDICAP_LABEL = 182,
    ID_HANDICAP_TEXT = 183,
    ID_MATCH_FRAME_2 = 184,
    ID_TRAY_BOWLLIARDS = 186,
    ID_SHOT_CLOCK_BACK = 203,
    ID_SHOT_CLOCK_BORDER = 205,
    ID_MENU = 206,
    ID_HELP = 207,
    ID_PLAY_NOTICE = 209,
    ID_TRICK_TITLE = 211,
    ID_HELP_CLOSE = 213,
    ID_BALL_ON_LABEL = 216,
    ID_SIDE_TEXT = 217,
  };
  // The score fields: row 1 columns 1 to 3, then row 2.
  static constexpr int32_t kScoreIds[2][3] = {{15, 20, 21}, {16, 23, 24}};
  static constexpr int32_t kBallOnIds[5] = {29, 30, 31, 32, 33};
  // Tray icons of ball n (index n - 1).
  static constexpr int32_t kTray15Ids[15] = {109, 110, 111, 112, 113, 114, 115, 116,
                                             117, 118, 119, 120, 121, 122, 123};
  static constexpr int32_t kGroupTrayIds[2][8] = {{126, 127, 128, 129, 130, 131, 132, 133},
                                                  {135, 136, 137, 138, 139, 140, 141, 142}};
  // Snooker: balls 1 to 6 the colours, 7 to 21 the reds.
  static constexpr int32_t kSnookerIds[21] = {151, 158, 159, 160, 161, 162, 163, 164, 165, 166, 167,
                                              168, 169, 170, 171, 172, 173, 174, 175, 176, 177};
  static constexpr int32_t kPinIds[10] = {187, 188, 189, 190, 191, 192, 193, 194, 195, 196};

  gwStatus();
  ~gwStatus() override;

  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiWnd* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;
  void DisplayResize() override;
  void ReCalcLayout() override;
  void OnTick(uint32_t wParam, uint32_t time) override;
  bool OnOK();
  bool OnCloseHelp();
  void OnInitDialog();

  // ---- display and layout
  bool AdjustClientRect(int32_t rect[4], const double displaySize[2]);
  int32_t GetPanelBottom();
  int32_t GetNameFieldWidth();
  void SetCursorMode() {}

  // ---- display state
  void SetDisplayMode(int mode, bool force);
  int GetDisplayMode() const { return m_displayMode; }
  void ResetPanels();
  void UpdateAll();
  void SetDirty(uint32_t flags) { m_dirty |= flags; }
  bool IsDirty() const { return m_dirty != 0; }
  void ClearDirty() { m_dirty = 0; }
  void Paint(bool shotClockOnly);
  // The visibility rule at a Status HUD level (1 panels, 2 trays, 3 legend).
  bool PanelsShown(int level = 1);

  // ---- banner
  void ShowShotResult();
  void ShowShotResult(int resultCode, int foulCode, const char* concernedName);
  void HideStatusBanner();
  void RefreshStatusBanner() {
    HideStatusBanner();
    ShowShotResult();
  }
  static const char* GetFoulText(int n);
  static void OnMatchOverAnswer(int answer, int userValue);

  // ---- panels
  int GetShownPlayers(int players[2], int* count);
  std::string FormatPanelName(int player, bool greyMarks, bool markAfterFirst);
  // The display name of a match player: its slot's name (a profile's up to
  // its first '!'); the quick-play set-up's name when the slot has none.
  static std::string DisplayName(int player);
  void UpdatePlayerPanels();
  void UpdateScores();
  void UpdateMatchPanel();
  void UpdatePlayNotice();
  void UpdatePlayerPicture();
  void ClearPlayerPicture();
  void ShowRatings(int row1, int rating1, int row2, int rating2);

  // ---- ball on, trays, scorecard
  void UpdateBallOn();
  void UpdateBallsPanel();
  void UpdateGroupIcons();
  void UpdateGroupTrays();
  void GetGroupsCleared(bool* side0, bool* side1);
  void LayoutScorecard();
  void DrawScorecard();

  // ---- help line, legend, indicators
  void UpdateHelpLine();
  void UpdateHelpText();
  void SetHelpLineText(const char* text);
  void ShowLegend(bool show);
  void UpdateLegend();
  void ShowAmplifyState(bool on);
  void ShowReplayInfo(bool show);
  bool UpdateReplayRate();
  void UpdateAngleReadout();
  void ShowAngleReadout(bool show);
  bool UpdateCueAngleIcon();
  void CheckShotClock();
  void DrawShotClock();
  void SetFrameRate(float fps);
  void ShowFrameRate(bool on);
  void UpdateRecordingIcon();
  void SetTrainingText(const char* title, const char* body);
  void ShowTrainingText(bool show);
  void ShowTrickTitle(const char* text);

  // ---- children (the record bar, quick reference and in-game menu are opened
  // by their own dialogs' owners; these are their slots)
  void ShowRecordBar(bool show);
  void ShowQuickRef(bool show);
  void HideQuickRef() { ShowQuickRef(false); }
  void ShowInGameMenu(bool show);
  void UpdateRecordBar(int code);
  // A Pro Tour achievement flash (kind, career game, tour) in the first free
  // of four slots, stacked upward from the table view's bottom right; the
  // flash frees its slot when it ends.
  void FlashAchievement(int kind, int careerGame, int tour);
  void ReleaseFlashSlot(int slot);
  int FlashSlotsUsed() const;
  uiDlg* FlashInSlot(int slot) const { return slot >= 0 && slot < 4 ? m_flash[slot] : nullptr; }
  // The table view's area the status display keeps (pixels; empty before the first layout).
  geRect TableViewRect() const {
    return geRect{m_clientX, m_clientY, m_clientX + m_clientWidth, m_clientY + m_clientHeight};
  }

  // The child dialogs (null while closed) and the cached client size.
  uiDlg* m_recordBar = nullptr;
  uiDlg* m_quickRef = nullptr;
  uiDlg* m_inGameMenu = nullptr;
  int32_t m_clientWidth = 0, m_clientHeight = 0;

  // The Bowlliards card in client pixels. A frame column is three cells wide
  // (a roll box of two cells and the mark box), the tenth frame has three
  // one-cell boxes, and the sudden-death frame takes twice the width.
  struct CardGeometry {
    int32_t x = 0, y[2] = {0, 0}, cell = 0, row = 0, line = 1;
  };
  struct CardColumn {
    int32_t left = 0, right = 0;  // from the card's left edge
    int boxes = 2;                // 2: roll and mark box; 3: three roll boxes
  };
  // The three layouts, by the last frame index shown: up to 8, 9 (the tenth
  // frame at the right), 10 (the ninth, the tenth and the sudden-death frame).
  struct CardLayout {
    int columns = 0;
    CardColumn col[4];
    geRect header{};     // the header band above the first row
    geRect bounds[2]{};  // each row's grid
  };
  static int ScorecardLayoutIndex(int frame) { return frame >= 10 ? 2 : frame == 9 ? 1 : 0; }
  const CardLayout& ScorecardLayout(int index) const {
    return m_cardLayouts[index < 0 ? 0 : index > 2 ? 2 : index];
  }
  const CardGeometry& ScorecardGeometry() const { return m_card; }

  // For the tests and the frame: the font index last chosen.
  int FontIndex() const { return m_fontIndex; }

 private:
  bool CreateControls(geDisplay* display);
  void UpdateFonts();
  // The display's width over the layout's own 1024 pixels.
  float DisplayScale() const;
  void LayoutControls();
  void Show(int32_t id, bool show);
  void SetText(int32_t id, const char* text);
  void SetPicture(int32_t id, const char* picture);
  bool IsShown(int32_t id);
  void ShowFoulBanner(int resultCode, int foulCode);
  void ShowBanner(const char* picture, uint32_t colour, bool textShown, const char* text);
  void ShowMatchQuit();
  void ShowGameOver();
  bool OnlineWithoutSession();
  void DrawScorecardGrid(int row, int frame);
  void DrawScorecardHeader(bool suddenDeath);
  void DrawScorecardRow(int row, int player, int frame, bool isShooterRow, bool suddenDeath);

  uiDlg* OpenChild(int kind);
  void CloseChild(uiDlg** child);

  geInput* m_input = nullptr;
  geLang* m_lang = nullptr;
  int32_t m_clientX = 0, m_clientY = 0;
  int32_t m_lastRect[4] = {-1, -1, -1, -1};
  double m_lastDisplay[2] = {-1, -1};
  int m_lastGameType = -1;
  int32_t m_chatOffset = 0;
  uint32_t m_lastTick = 0;
  bool m_firstTick = true;
  int m_spinnerFrame = 0;
  geTexture* m_spinner[8] = {};
  geFont* m_drawFont = nullptr;
  int m_fontIndex = 4;
  int32_t m_refWidth = 0, m_refHeight = 0;
  float m_layoutScaleX = 1.0f, m_layoutScaleY = 1.0f;
  float m_cueTransform[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  uint32_t m_dirty = 0;
  bool m_trainingShown = false;
  int m_displayMode = 0;
  // A mode change shows the current result again: its banner, not its box.
  bool m_reshowing = false;
  uiDlg* m_flash[4] = {};
  bool m_angleShown = true;
  // Remembered indicator values (redraw on a change only).
  int m_lastMode = -1, m_lastMouse = -1, m_lastModifier = -1;
  int m_lastRate = 99;
  int m_lastClock = -1;
  float m_lastAngle = -1000.0f;
  double m_lastCueAngle = -1000.0;
  int m_amplify = -1;
  uint32_t m_mouseColour = 0xFFFFFFFF;
  CardGeometry m_card;
  CardLayout m_cardLayouts[3];
};

extern gwStatus* g_Status;
