/*
 * A test makes a MatchRecord, an Inputs and a Calls, drives the display, then compares what they
 * gathered. Data goes in through plain public fields, which are read afresh at each call, so a
 * test may change an answer between two steps. What comes out is appended to lists or counted.
 * Inputs and Calls install themselves as the links from their constructors, while MatchRecord
 * points g_Game and g_GameStack at its own members. Calls looks up names through g_Game, so the
 * record has to exist before a set-up name can be found.
 */
#pragma once
// The status display and its prompts on the headless display: a match record
// of its own, the display's inputs set by the test, and links that record what
// the prompts ask of the game procedure, the shell and the cues.
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/status/StatusInputs.h"
#include "match/game/Game.h"
#include "match/game/GameStack.h"
#include "match/links/CueLink.h"
#include "match/links/GameProcLink.h"
#include "match/links/PlayersLink.h"
#include "match/links/SceneLink.h"
#include "match/links/ShellLink.h"
#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/support/FixtureLinks.h"
#include "tests/ui/toolkit/UiTestSupport.h"

namespace statustest {

class Inputs : public StatusInputs {
 public:
  int ControlMode() override { return mode; }
  int MouseFunction() override { return mouse; }
  int RecorderState() override { return recorder; }
  bool ReplayRunning() override { return false; }
  bool AutoDistanceActive() override { return autoDistanceActive; }
  int ReplayRateExponent() override { return rate; }
  bool CueAngleKeyDown() override { return cueAngleKey; }
  bool GameIdle() override { return false; }
  // Slot and volume share one number: slot 3 at volume 100 is kept as 3100. The two can be told
  // apart only while the volume stays within 0 to 999.
  void PlayEffectSound(int slot, int volume) override { sounds.push_back(slot * 1000 + volume); }
  double Now() override { return now; }
  // Makes a real, bare dialog on the given display and ignores the input, language and parent.
  // Only the kind is remembered, so nothing here deletes the dialog.
  uiDlg* CreateChild(int kind, geDisplay* display, geInput*, geLang*, uiDlg*) override {
    auto* d = new uiDlg();
    const geRect r{0, 0, 0x4000, 0x4000};
    d->Create(display, nullptr, &r, "child", UI_TYPE_DIALOG, UI_WS_VISIBLE, 0, 1000 + kind, 0);
    children.push_back(kind);
    return d;
  }
  void CloseInGameMenu(uiDlg*) override { menuResumed++; }
  void SetGameCursor(bool on) override { cursor.push_back(on); }
  bool GameCursorOn() override { return gameCursor; }
  void UpdateQuickRefFonts(uiDlg* quickRef) override { quickRefFonts.push_back(quickRef); }
  void SetRenderMode(int mode) override { renderModes.push_back(mode); }
  std::vector<int> renderModes;
  std::vector<uiDlg*> quickRefFonts;
  std::vector<int> children;
  std::vector<bool> cursor;
  int menuResumed = 0;
  int mode = 2, mouse = 1, recorder = 0, rate = 0;
  bool autoDistanceActive = false, cueAngleKey = false, gameCursor = false;
  double now = 100.0;
  std::vector<int> sounds;
  // Kept as the last member: it is built after the lists and destroyed before them.
  ScopedLink<StatusInputs> installed{this};
};

// Records the game procedure's, the shell's and the cues' calls in one list.
class Calls : public GameProcLink, public ShellLink, public CueLink, public PlayersLink, public SceneLink {
 public:
  Calls() {
    installed.Install<GameProcLink>(this);
    installed.Install<ShellLink>(this);
    installed.Install<CueLink>(this);
    installed.Install<PlayersLink>(this);
    installed.Install<SceneLink>(this);
  }
  // The destructor's body runs before any member is destroyed, so the links go while the list
  // still exists.
  ~Calls() override { installed.Remove(); }
  // The overload without arguments logs "OwnBreakCue" instead, which keeps the two apart in the
  // shared list.
  void ChangeTurn(int flag, int state, int a, int b) override {
    Add("ChangeTurn " + std::to_string(flag) + " " + std::to_string(state) + " " + std::to_string(a) + " " +
        std::to_string(b));
  }
  void UndoShotChoice(int flag) override { Add("UndoShotChoice " + std::to_string(flag)); }
  void RackAgain(int flag) override { Add("RackAgain " + std::to_string(flag)); }
  void SpotBall(int ball) override { Add("SpotBall " + std::to_string(ball)); }
  void SpotCueBall() override { Add("SpotCueBall"); }
  void SpotAllBalls() override { Add("SpotAllBalls"); }
  // Reads flags[1] to flags[15], so the caller's array needs at least 16 entries; entry 0 is left
  // out. With only ball 3 flagged the text starts "SpotBalls 0 0 1 0".
  void SpotBalls(const uint8_t* flags) override {
    std::string s = "SpotBalls";
    for (int i = 1; i < 16; ++i) s += " " + std::to_string(flags[i]);
    Add(s);
  }
  void NotifyGameFlags() override { Add("NotifyGameFlags"); }
  void SetPendingPrompt(int prompt) override { Add("Prompt " + std::to_string(prompt)); }
  // Counted apart from the list, so it does not show up in Joined().
  void RestoreAimAids() override { restoredAids++; }
  // Cues: the turn's cue for a new break.
  void ChangeTurn() override { Add("OwnBreakCue"); }
  // Players: kinds and ratings by slot.
  int Kind(int slot) override { return slot >= 0 && slot < 6 ? kinds[slot] : PLAYER_LOCAL; }
  // A slot's name: its own when set (a demo's players), else the quick-play
  // set-up's, as the game's slots take it from the set-up.
  const char* Name(int slot) override {
    // The pointer returned leads into slotNames or the current match record and holds only while
    // that name is unchanged.
    if (slot < 0 || slot >= 6) return "";
    if (!slotNames[slot].empty()) return slotNames[slot].c_str();
    return g_Game ? g_Game->h_QuickPlaySettings.names[slot].name : "";
  }
  std::string slotNames[6];
  int Rating(int slot, int gameType) override {
    (void)gameType;
    return slot >= 0 && slot < 6 ? ratings[slot] : 0;
  }
  int PickBallOrPocket(int x, int y) override {
    (void)x;
    (void)y;
    return pick;
  }
  void ShowPickMarker(int kind, bool show, double x, double z) override {
    (void)x;
    (void)z;
    // The mask keeps the index within the two entries: kind 3 lands in markers[1].
    markers[kind & 1] = show;
  }

  void Add(const std::string& s) { list.push_back(s); }
  // Gives the calls in the order they came, such as "SpotCueBall; Prompt 4", and an empty string
  // when there were none.
  std::string Joined() const {
    std::string s;
    for (const std::string& c : list) s += (s.empty() ? "" : "; ") + c;
    return s;
  }
  std::vector<std::string> list;
  int restoredAids = 0;
  int kinds[6] = {0, 0, 0, 0, 0, 0};
  int ratings[6] = {1500, 1400, 0, 0, 0, 0};
  int pick = -1;
  bool markers[2] = {false, false};
  rhtest::FixtureLinks installed;
};

// A match record as g_Game for the test's life: two players, every ball on the table.
class MatchRecord {
 public:
  // The former pointers are put back by the destructor, so records may nest if the inner one goes
  // first.
  explicit MatchRecord(int gameType, int ballCount = 16) {
    saved = g_Game;
    savedStack = g_GameStack;
    g_Game = &game;
    g_GameStack = &stack;
    game.h_GameType = (int16_t)gameType;
    game.h_BallCount = ballCount;
    game.h_PlayerCount = 2;
    game.h_Shooter = 0;
    game.h_MatchGoal = 5;
    game.h_CalledBall = -1;
    game.h_CalledPocket = -1;
    std::strcpy(game.h_QuickPlaySettings.names[0].name, "Ann");
    std::strcpy(game.h_QuickPlaySettings.names[1].name, "Bob");
    std::strcpy(game.h_QuickPlaySettings.names[2].name, "Cy");
    std::strcpy(game.h_QuickPlaySettings.names[3].name, "Dee");
    // Each entry is reset before its status is set, so no earlier state carries over. With
    // ballCount 10, entries 0 to 9 are at rest and the others are off the table.
    for (int b = 0; b < kBallDisplayCount; ++b) {
      g_BallStates[b] = BallDisplayState{};
      g_BallStates[b].d_status = b < ballCount ? BALL_AT_REST : BALL_OFF_TABLE;
    }
  }
  ~MatchRecord() {
    g_Game = saved;
    g_GameStack = savedStack;
  }
  Game game;
  GameStack stack;

 private:
  Game* saved;
  GameStack* savedStack;
};

}  // namespace statustest
