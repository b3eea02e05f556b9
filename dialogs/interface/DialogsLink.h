#pragma once
// What the interface functions and the pending commands need of the layers
// that are not built yet or sit above them: the dialog manager and the message
// boxes of the front end, the dialogs they open, the game procedure, the scene,
// the recorder, the careers, the trainer and the online session. The program
// installs its implementation at start (InstallLink); until then every request
// is logged "not available" and answers as failed or absent, and every query
// reads the match record (g_Game) where it holds the answer.
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/interface/GameSettings.h"
#include "dialogs/status/StatusTexts.h"
#include "engine/log/geLinkDefault.h"
#include "match/links/LinkSlot.h"
#include "physics/table/TableSettings.h"

// A message box's answer: 1 first button, 2 second button or Escape, 11 third.
using IFMessageCallback = void (*)(int answer, int userValue);

struct MessageBoxSpec {
  IFMessageCallback callback = nullptr;
  int userValue = 0;
  std::string title, body;
  // An empty label hides its button.
  std::string first, second, third;
  bool hideScene = true;
  bool atBottom = false;
  int requestCode = 0;
  bool escape = true;
  bool large = false;
  int align = 1;  // body: 0 left, 1 centred, 2 right
};

// The dialogs the commands open.
enum class IFDialog {
  LoadGame,
  SaveGame,           // ints[0] option, userValue
  SpotPocket,         // replaces the top modal dialog
  SpotPocketSnooker,  // replaces the top modal dialog
  SpotPocketPub,      // replaces the top modal dialog
  SpotPocketEB,       // replaces the top modal dialog
  CustomTable,        // ints[0] room index, ints[1] game type, table, flags[0] view only
  CueCase,
  ProfileStats,
  GameRules,  // settings, ints[0] player count, texts[0..1] names
  MouseSet,
  Loading,
  CallShot,        // ints[0] type, ints[1..2] values, flags[0..1], atBottom
  PlayChoice,      // ints[0] command id, texts[0] title, texts[1] body, texts[2..5] answers
  PostPicture,     // texts[0] file, ints[0] recording flag, texts[1] thumbnail
  MessageBoxChat,  // texts[0] title, texts[1] body, texts[2] button, atBottom: under the top dialog
};

struct DialogRequest {
  IFDialog kind = IFDialog::LoadGame;
  int userValue = 0;
  int ints[4] = {};
  bool flags[2] = {};
  bool atBottom = false;
  std::string texts[6];
  GameSettings settings{};
  TableSettings table;
};

const char* IFDialogName(IFDialog kind);

class DialogsLink {
 public:
  virtual ~DialogsLink() = default;

  // ---- dialog manager and message boxes
  // Opens the box; the push's result (0 when it cannot be shown).
  virtual int PushMessageBox(const MessageBoxSpec& box);
  // False when the dialog cannot be opened.
  virtual bool OpenDialog(const DialogRequest& request);
  virtual void PopAllDialogs() {}
  virtual void PopTopDialog() {}
  virtual void InvalidateTopDialog() {}
  // A message box (dialog 1031) or the in-game menu is open.
  virtual bool MessageBoxOrMenuOpen() { return false; }
  // The top modal dialog is a message box with a callback and this user value.
  virtual bool TopIsMessageBox(int userValue) {
    (void)userValue;
    return false;
  }
  virtual bool MainMenuOpen() { return false; }
  virtual void UpdateLoginButtons() { LinkNotWired("DialogsLink", "UpdateLoginButtons"); }

  // ---- scene and tables
  virtual int TableIndex(const char* name) {
    (void)name;
    return -1;
  }
  virtual int TableKind(int index) {
    (void)index;
    return 0;
  }
  virtual int CurrentRoomIndex() { return 0; }
  virtual void GetCurrentTableSettings(TableSettings* out) { *out = TableSettings(); }
  // A dialog-art picture as 32-bit pixels (blue, green, red, alpha); false when it cannot be loaded.
  virtual bool LoadArtPixels(const char* name, std::vector<uint32_t>* pixels, int* width, int* height) {
    LinkNotWired("DialogsLink", "LoadArtPixels");
    (void)name;
    (void)pixels;
    (void)width;
    (void)height;
    return false;
  }

  // ---- match record (defaults read g_Game)
  virtual int GameType();
  virtual int PlayerCount();
  virtual bool TeamPlay();
  virtual int Shooter();
  virtual int CalledBall();
  virtual int CalledPocket();
  virtual int FoulCode();
  // Shot flags: 0x100 free ball may be taken, 0x200 opponent may be made to shoot again,
  // 0x400 safety called, 0x100000 the lag for the break is in progress.
  virtual uint32_t ShotFlags();
  virtual bool CueBallOffTable();
  virtual bool TrickSetupMode();
  virtual int FindLowestBall();
  virtual bool IsGameBallLast();
  virtual void FillGameSettings(GameSettings* out);
  // The status display's foul text of a foul code ("" when none).
  virtual std::string FoulText(int code) { return status::FoulText(code); }
  // The status display's short game-type name ("" when none).
  virtual std::string ShortGameName(int code);

  // ---- match actions
  virtual void TogglePushOut() {}
  virtual void ToggleSafety() {}
  virtual void ToggleJumpCue() {}
  virtual void RackNewGame(int gameType) { (void)gameType; }
  virtual void SetGameStateAim() {}
  virtual bool CanQuitMatch() { return false; }
  virtual bool CanQuitTrickSetup() { return false; }
  virtual bool CanSpotLowestBall() { return false; }
  virtual bool HasLastShot() { return false; }
  // The match state as a saved position (4,096 bytes); false while a shot is animated.
  virtual bool SaveGameState(uint8_t* buffer, int size);

  // ---- game procedure
  virtual void ChangeTurn(int flag, int reason, int a, int b);
  virtual void PassTurn() {}
  virtual void Rerack(int flag) { (void)flag; }
  virtual void Resign(int flag) { (void)flag; }
  virtual void QuitGame(int code, int online) {
    (void)code;
    (void)online;
  }
  virtual void Kibitz() {}
  virtual void SpotBall(int ball) { (void)ball; }
  // Reads a saved game or position file and starts it.
  virtual bool LoadGameFile(int mode, const char* path, int type);
  virtual void SetGameCursor(bool on) { (void)on; }
  virtual void SetMouseCapture(bool on) { (void)on; }
  virtual void StoreUserView() {}
  virtual void ApplyAdversaryView() {}
  virtual bool QuickRefOpen() { return false; }
  virtual void ShowQuickRef(bool show) { (void)show; }
  virtual void HideStatusBanner() {}
  virtual void UpdateRecordingIcon() {}
  virtual void RequestRedraw() {}
  // Renders one frame without the dialogs.
  virtual void RenderSceneOnly() { LinkNotWired("DialogsLink", "RenderSceneOnly"); }
  // Writes a screenshot; its path, or "" when none was written.
  virtual std::string ScreenShot() { return ""; }
  virtual bool SocialVerify() {
    LinkNotWired("DialogsLink", "SocialVerify");
    return false;
  }

  // ---- recorder
  virtual int RecorderState() { return 0; }
  virtual void SetRecorderState(int state) { (void)state; }
  virtual bool RecordSave(int kind);
  virtual bool RecordPlay(const char* path);
  virtual std::string RecordFileName() { return ""; }
  virtual bool IsPlaybackActive() { return false; }

  // ---- careers, trainer, lessons (later subsystems: never running here)
  virtual bool MoneyCareerRunning() {
    LinkNotWired("DialogsLink", "MoneyCareerRunning");
    return false;
  }
  virtual void EndMoneyCareer() { LinkNotWired("DialogsLink", "EndMoneyCareer"); }
  // The running money career's stake of the current money game and its wallet
  // before settlement; false when no money career runs (or a career
  // tournament plays).
  virtual bool MoneyCareerMoney(int* stake, int* wallet) {
    LinkNotWired("DialogsLink", "MoneyCareerMoney");
    (void)stake;
    (void)wallet;
    return false;
  }
  // The money career's end-of-match message (at most 255 characters kept).
  virtual void SetMoneyCareerMatchText(const char* text) {
    LinkNotWired("DialogsLink", "SetMoneyCareerMatchText");
    (void)text;
  }
  // The round of the money career's tournament match being played; empty
  // when none is.
  virtual std::string TourneyRoundName() {
    LinkNotWired("DialogsLink", "TourneyRoundName");
    return "";
  }
  virtual bool ProTourRunning() {
    LinkNotWired("DialogsLink", "ProTourRunning");
    return false;
  }
  virtual void EndProTour() { LinkNotWired("DialogsLink", "EndProTour"); }
  // The Pro Tour's result banner of the finished match (at most 255 characters kept).
  virtual void SetProTourMatchText(const char* text) {
    LinkNotWired("DialogsLink", "SetProTourMatchText");
    (void)text;
  }
  // The running Pro Tour match's round ("R-1", "Winners Final", ...).
  virtual std::string ProTourRoundName() {
    LinkNotWired("DialogsLink", "ProTourRoundName");
    return "";
  }
  virtual bool TrainerRunning() {
    LinkNotWired("DialogsLink", "TrainerRunning");
    return false;
  }
  virtual void TrainerProcessResult(int id) {
    LinkNotWired("DialogsLink", "TrainerProcessResult");
    (void)id;
  }
  virtual bool LessonPracticeActive() {
    LinkNotWired("DialogsLink", "LessonPracticeActive");
    return false;
  }
  virtual void RestartLessonPractice() { LinkNotWired("DialogsLink", "RestartLessonPractice"); }

  // ---- online session (none in this program)
  virtual bool IsOnline() {
    LinkNotWired("DialogsLink", "IsOnline");
    return false;
  }
  virtual bool OnlineInMatch() {
    LinkNotWired("DialogsLink", "OnlineInMatch");
    return false;
  }
  virtual int OnlinePlayMode() {
    LinkNotWired("DialogsLink", "OnlinePlayMode");
    return 0;
  }
  virtual bool InEventRoom() {
    LinkNotWired("DialogsLink", "InEventRoom");
    return false;
  }
  virtual bool OnlineCanPostRecording() {
    LinkNotWired("DialogsLink", "OnlineCanPostRecording");
    return false;
  }
  virtual std::string OnlineNotice() {
    LinkNotWired("DialogsLink", "OnlineNotice");
    return "";
  }
  virtual int OnlineSlotIndex() {
    LinkNotWired("DialogsLink", "OnlineSlotIndex");
    return -1;
  }
  virtual int OnlineMyPlayerIndex() {
    LinkNotWired("DialogsLink", "OnlineMyPlayerIndex");
    return -1;
  }
  virtual void OnlineDisconnect() { LinkNotWired("DialogsLink", "OnlineDisconnect"); }
  virtual void OnlineStalemateRequest() { LinkNotWired("DialogsLink", "OnlineStalemateRequest"); }
  virtual void OnlineStalemateRefuse() { LinkNotWired("DialogsLink", "OnlineStalemateRefuse"); }
  virtual void OnlineShowRatings() { LinkNotWired("DialogsLink", "OnlineShowRatings"); }
  virtual void LobbyRelogin() { LinkNotWired("DialogsLink", "LobbyRelogin"); }
  virtual std::string OnlineAssetFolder(int kind) {
    LinkNotWired("DialogsLink", "OnlineAssetFolder");
    (void)kind;
    return "";
  }
};

// What the commands read of the match player slots; the players database installs it.
class PlayerSlotsLink {
 public:
  virtual ~PlayerSlotsLink() = default;
  // The slot holds a player record.
  virtual bool HasPlayer(int slot) {
    (void)slot;
    return false;
  }
  virtual std::string SlotName(int slot) {
    (void)slot;
    return "";
  }
  virtual int SlotKind(int slot) {
    (void)slot;
    return -1;
  }
  virtual int SlotOnlineId(int slot) {
    (void)slot;
    return -1;
  }
  // Cue code (0 playing, 1 break, 2 jump ...) of a slot's record; slot -1: the
  // practice player. False when there is no such record.
  virtual bool SlotCue(int slot, int cue, std::string* code) {
    (void)slot;
    (void)cue;
    (void)code;
    return false;
  }
};

namespace links {
inline DialogsLink& Dialogs() { return LinkSlot<DialogsLink>::Get(); }
inline PlayerSlotsLink& PlayerSlots() { return LinkSlot<PlayerSlotsLink>::Get(); }
}  // namespace links
