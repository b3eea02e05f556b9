#pragma once
// The interface functions' and pending commands' seam answered by the program:
// message boxes through the front end's box, the dialog manager, and the game
// procedure's prompt answers. Dialogs of the set-up and in-game screens open
// through their own installs; the rest keep the seam's "not available" answers.
#include "dialogs/interface/DialogsLink.h"
#include "program/ProgramOnline.h"

// The online questions answer through ProgramOnlineDialogs.
class ProgramDialogs : public ProgramOnlineDialogs {
 public:
  int PushMessageBox(const MessageBoxSpec& box) override;
  // Prompts over the table (call shot, play choice, spotting) and the set-up's views.
  // The social network (program/ProgramSocial.cpp).
  bool SocialVerify() override;
  void UpdateLoginButtons() override;
  // One frame of the scene and the status display without the other dialogs (the posted pictures).
  void RenderSceneOnly() override;
  // The interface art's picture (the versus icon of a posted recording).
  bool LoadArtPixels(const char* name, std::vector<uint32_t>* pixels, int* width, int* height) override;
  bool OpenDialog(const DialogRequest& request) override;
  void PopAllDialogs() override;
  bool LessonPracticeActive() override;
  bool TrainerRunning() override;
  void TrainerProcessResult(int id) override;
  void RestartLessonPractice() override;
  void PopTopDialog() override;
  void InvalidateTopDialog() override;
  bool MessageBoxOrMenuOpen() override;
  bool TopIsMessageBox(int userValue) override;
  bool MainMenuOpen() override;

  // The money career (program/ProgramCareers.cpp).
  bool MoneyCareerRunning() override;
  void EndMoneyCareer() override;
  bool ProTourRunning() override;
  void EndProTour() override;
  void SetProTourMatchText(const char* text) override;
  std::string ProTourRoundName() override;
  bool MoneyCareerMoney(int* stake, int* wallet) override;
  void SetMoneyCareerMatchText(const char* text) override;
  std::string TourneyRoundName() override;

  // The scene's tables by name and their kinds.
  int TableIndex(const char* name) override;
  int TableKind(int index) override;
  int CurrentRoomIndex() override;
  void GetCurrentTableSettings(TableSettings* out) override;

  // The match's declarations and racks.
  void TogglePushOut() override;
  void ToggleSafety() override;
  void ToggleJumpCue() override;
  void RackNewGame(int gameType) override;
  bool HasLastShot() override;

  bool CanQuitMatch() override;
  bool CanQuitTrickSetup() override;
  bool CanSpotLowestBall() override;

  void ChangeTurn(int flag, int reason, int a, int b) override;
  // A miscall's Yes: the table goes back to the opponent.
  void PassTurn() override;
  void Rerack(int flag) override;
  void Resign(int flag) override;
  void QuitGame(int code, int online) override;
  void Kibitz() override;
  void SpotBall(int ball) override;
  bool LoadGameFile(int mode, const char* path, int type) override;
  // The running game's match-state record for a saved game or position file.
  bool SaveGameState(uint8_t* buffer, int size) override;
  void SetGameCursor(bool on) override;
  void SetGameStateAim() override;
  bool QuickRefOpen() override;
  void ShowQuickRef(bool show) override;
  void HideStatusBanner() override;
  void UpdateRecordingIcon() override;
  void RequestRedraw() override;
  void SetMouseCapture(bool on) override;
  void StoreUserView() override;
  void ApplyAdversaryView() override;
  std::string ScreenShot() override;

  // The match recorder: recording from the menu, playback from Load Game.
  int RecorderState() override;
  void SetRecorderState(int state) override;
  bool RecordSave(int kind) override;
  bool RecordPlay(const char* path) override;
  std::string RecordFileName() override;
  bool IsPlaybackActive() override;

  // The box answer handed to the callback stored for a box (tests call it as
  // the box does); the slot is freed.
  static int Answer(int answer, intptr_t slot);
  // Frees every slot unanswered: the boxes were popped without an answer and
  // their callbacks must never run (a test that opened boxes leaves the
  // process's table as it found it).
  static void DropUnanswered();
};

// The post dialog of the request (program/ProgramSocial.cpp).
bool OpenProgramPostPicture(const DialogRequest& request);
