#pragma once
// The store's leader boards of one career (kind 0 the money career, 1 the
// Pro Tour): for the game type of the selected tab, the held entries of the
// five difficulty boards as top players, around the user or friends. The
// boards download one per idle frame after a scope is chosen; the list
// fills once all five have answered.
#include <cstdint>
#include <string>

#include "ui/toolkit/uiDlg.h"

class geDisplay;
class geInput;
class geLang;
class uiListBox;
class uiPictureButton;
class uiText;
class TabWindow;
class CSteamLeaderboards;

class gwSteamHustlerLeaders : public uiDlg {
 public:
  static constexpr int32_t kDialogId = 1081;
  static constexpr int32_t ID_CANCEL = 3;
  static constexpr int32_t ID_TITLE = 11;
  static constexpr int32_t ID_LIST = 17;
  static constexpr int32_t ID_TOP = 21;
  static constexpr int32_t ID_AROUND = 24;
  static constexpr int32_t ID_FRIENDS = 25;
  static constexpr int32_t ID_LOADING = 27;
  static constexpr int32_t ID_ALL = 28;
  static constexpr int32_t ID_GOOD_LUCK = 33;
  static constexpr int32_t ID_EXTRA_HARD = 34;
  static constexpr int32_t ID_HARD = 35;
  static constexpr int32_t ID_NORMAL = 36;
  static constexpr int32_t ID_EASY = 38;
  static constexpr int32_t ID_TAB_BASE = 1350;
  static constexpr int32_t ID_TAB_SCROLL = 1250;

  // The name the user's own entries show: that of the career that made the
  // score (kind, difficulty, game type, score), installed by the careers;
  // empty keeps the store's name of the user.
  using OwnEntryNamer = std::string (*)(int kind, int difficulty, int gameType, int score);
  static void SetOwnEntryNamer(OwnEntryNamer namer);

  explicit gwSteamHustlerLeaders(int kind);
  ~gwSteamHustlerLeaders() override;
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;
  void OnTick(uint32_t wParam, uint32_t time) override;
  void DisplayResize() override;

  void OnInitDialog();
  void SetScope(int scope);
  void SetDifficultyFilter(int filter);
  void OnGameTab(int slot);
  void FillList();
  void AddBoardRows(int difficulty);

  TabWindow* Tabs() const { return m_tabs; }
  int Scope() const { return m_scope; }
  int Filter() const { return m_filter; }
  int GameType() const { return m_gameType; }
  bool Filled() const { return m_filled; }

 private:
  CSteamLeaderboards* Boards() const;
  void Highlight(const int* ids, int count, int on);

  uiListBox* m_list = nullptr;
  uiText* m_title = nullptr;
  uiPictureButton* m_top = nullptr;
  uiPictureButton* m_friends = nullptr;
  uiPictureButton* m_around = nullptr;
  uiText* m_loading = nullptr;
  uiPictureButton* m_all = nullptr;
  uiPictureButton* m_goodLuck = nullptr;
  uiPictureButton* m_extraHard = nullptr;
  uiPictureButton* m_hard = nullptr;
  uiPictureButton* m_normal = nullptr;
  uiPictureButton* m_easy = nullptr;
  bool m_filled = false;
  bool m_kind;
  int m_scope = -1;
  int m_nextBoard = 0;
  int m_filter = -1;
  TabWindow* m_tabs = nullptr;
  int m_gameCount = 0;
  int m_gameType = 0;
};

// The message box that tells a new user of the maker's online service how to
// bind the store account to an online account. Nothing in this program
// opens it.
class gwSteamAccount : public uiDlg {
 public:
  static constexpr int32_t kDialogId = 1083;
  using Callback = void (*)(int result, int userValue);
  gwSteamAccount(Callback callback, int userValue) : m_callback(callback), m_userValue(userValue) {}
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;
  void OnInitDialog() {}
  void OnOK();

 private:
  Callback m_callback;
  int m_userValue;
};

class uiDlgMan;
// Pushes the leader boards of a career (0 money, 1 Pro Tour), creating that
// career's board object first when it does not exist; false (logged) when
// the dialog cannot be built.
bool OpenStoreLeaderboards(uiDlgMan* manager, geDisplay* display, geInput* input, geLang* lang, int kind);
