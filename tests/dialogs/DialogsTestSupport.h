/*
 * Replaces the dialog code's surroundings for the life of a test object. The folder type points
 * the XDG variables and the program folder into a temporary folder, the size limit makes large
 * writes fail, and the link answers questions from plain public fields and appends requests to
 * vectors. A test sets the fields, runs the code, then reads the vectors, which keep the order of
 * arrival. The environment, program folder and file limit belong to the whole process, so the
 * destructors set them again.
 */
#pragma once
// Shared by the dialogs and profiles tests: the user's folders in a temporary
// folder, and a dialogs link that records the boxes and dialogs it is asked for.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "dialogs/interface/DialogsLink.h"
#include "dialogs/interface/IFFolders.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestSupport.h"

namespace rhtest {

// XDG documents, local data and common data all inside one temporary folder.
class UserFolders {
 public:
  // The folders are made before the variables name them, so code under test can write there
  // without creating the roots itself.
  UserFolders() {
    for (const char* sub : {"docs", "local", "common", "program"})
      std::filesystem::create_directories(m_dir.path() / sub);
    m_env.Set("XDG_DOCUMENTS_DIR", Docs());
    m_env.Set("XDG_DATA_HOME", Local());
    m_env.Set("XDG_DATA_DIRS", Common());
    IFSetProgramFolder(Program().c_str());
  }
  // Runs before the members are destroyed, so the variables are put back while the temporary
  // folder still exists. The program folder is set to an empty string, not to what it was before
  // this object.
  ~UserFolders() {
    m_env.Restore();
    IFSetProgramFolder("");
  }
  std::string Docs() const { return m_dir.file("docs"); }
  std::string Local() const { return m_dir.file("local"); }
  std::string Common() const { return m_dir.file("common"); }
  std::string Program() const { return m_dir.file("program"); }
  // Only joins text: the constructor makes the four roots, not this subfolder.
  std::string Product(const std::string& root) const { return root + "/Brennick/Rackhall 4"; }

 private:
  TempDir m_dir;
  ScopedEnv m_env;
};

// Writes beyond this many bytes fail (EFBIG), as on a full disk, while it lives.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    // SIGXFSZ ends the process by default. It has to be ignored before the limit drops, so that an
    // oversized write returns an error to the code under test instead.
    m_oldHandler = signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_old);
    // Starting from the old values keeps the hard limit as it was. Only the soft limit is lowered,
    // and an ordinary process may raise that again up to the hard one.
    rlimit limit = m_old;
    limit.rlim_cur = bytes;
    // The limit counts for each file, not for the total: with 100 bytes, two files of 100 bytes
    // each can both be written. It holds for whatever else the process writes too, such as a log
    // file.
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The limit goes back before the handler, so no write can meet the low limit with the default
  // signal action in force.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &m_old);
    signal(SIGXFSZ, m_oldHandler);
  }

 private:
  rlimit m_old{};
  sighandler_t m_oldHandler;
};

class RecordingDialogsLink : public DialogsLink {
 public:
  // Nothing is shown and no callback runs; a test that wants an answer has to deliver it itself.
  int PushMessageBox(const MessageBoxSpec& box) override {
    boxes.push_back(box);
    return 1;
  }
  bool OpenDialog(const DialogRequest& request) override {
    dialogs.push_back(request);
    return true;
  }
  // The methods that log text share one vector, so a test can check the order between different
  // calls, not just that each happened.
  void PopAllDialogs() override { calls.push_back("PopAll"); }
  void PopTopDialog() override { calls.push_back("PopTop"); }
  bool MessageBoxOrMenuOpen() override { return boxOrMenuOpen; }
  int TableIndex(const char* name) override {
    auto it = tables.find(name);
    return it == tables.end() ? -1 : it->second.first;
  }
  // The map is keyed by name, so an index has to be searched for. With "A" -> {3, 1},
  // TableIndex("A") gives 3 and TableKind(3) gives 1; an unknown index gives 0, which a table of
  // kind 0 gives as well.
  int TableKind(int index) override {
    for (auto& [name, t] : tables)
      if (t.first == index) return t.second;
    return 0;
  }
  int GameType() override { return gameType; }
  int PlayerCount() override { return playerCount; }
  bool TeamPlay() override { return teamPlay; }
  int Shooter() override { return shooter; }
  int CalledBall() override { return calledBall; }
  int CalledPocket() override { return calledPocket; }
  int FoulCode() override { return foulCode; }
  uint32_t ShotFlags() override { return shotFlags; }
  bool CueBallOffTable() override { return cueBallOff; }
  bool TrickSetupMode() override { return trick; }
  bool IsGameBallLast() override { return gameBallLast; }
  std::string FoulText(int code) override { return code == 10 ? "SCRATCH" : ""; }
  bool CanQuitMatch() override { return canQuit; }
  bool CanSpotLowestBall() override { return canSpotLowest; }
  // Fills the buffer with a rising pattern that wraps at 256: from the default 7 it runs 7, 8, 9
  // and reaches 0 again at index 249. A refusal leaves the buffer untouched.
  bool SaveGameState(uint8_t* buffer, int size) override {
    if (!stateAvailable) return false;
    for (int i = 0; i < size; ++i) buffer[i] = static_cast<uint8_t>(stateByte + i);
    return true;
  }
  void ChangeTurn(int flag, int reason, int a, int b) override {
    calls.push_back("ChangeTurn " + std::to_string(flag) + " " + std::to_string(reason) + " " +
                    std::to_string(a) + " " + std::to_string(b));
  }
  void PassTurn() override { calls.push_back("PassTurn"); }
  void Rerack(int flag) override { calls.push_back("Rerack " + std::to_string(flag)); }
  void Resign(int flag) override { calls.push_back("Resign " + std::to_string(flag)); }
  void QuitGame(int code, int online) override {
    calls.push_back("QuitGame " + std::to_string(code) + " " + std::to_string(online));
  }
  void ToggleJumpCue() override { calls.push_back("ToggleJumpCue"); }
  void RackNewGame(int type) override { calls.push_back("RackNewGame " + std::to_string(type)); }
  void SetGameStateAim() override { calls.push_back("GS_AIM"); }
  // The path is recorded even when loadSucceeds makes the load fail.
  bool LoadGameFile(int mode, const char* path, int type) override {
    loads.push_back(path);
    (void)mode;
    (void)type;
    return loadSucceeds;
  }
  bool MoneyCareerRunning() override { return moneyCareer; }
  // Both outputs are written even when the result is false, so neither pointer may be null.
  bool MoneyCareerMoney(int* stake, int* wallet) override {
    *stake = careerStake;
    *wallet = careerWallet;
    return moneyCareer;
  }
  void SetMoneyCareerMatchText(const char* text) override { careerMatchText = text; }
  int careerStake = 0, careerWallet = 0;
  // Starts as a word rather than empty, so a test can tell text set to "" from text never set.
  std::string careerMatchText = "unset";
  void EndMoneyCareer() override { calls.push_back("EndMoneyCareer"); }
  int RecorderState() override { return recorderState; }
  void SetRecorderState(int state) override { recorderState = state; }
  bool RecordSave(int kind) override {
    calls.push_back("RecordSave " + std::to_string(kind));
    return recordSaveSucceeds;
  }
  bool IsPlaybackActive() override { return playback; }
  bool RecordPlay(const char* path) override {
    played.push_back(path);
    return playSucceeds;
  }
  bool ProTourRunning() override { return proTour; }
  std::string ProTourRoundName() override { return roundName; }
  void SetProTourMatchText(const char* text) override { proTourMatchText = text; }
  void RenderSceneOnly() override { calls.push_back("RenderSceneOnly"); }
  std::string ScreenShot() override {
    calls.push_back("ScreenShot");
    return screenShot;
  }
  std::string RecordFileName() override { return recordFile; }
  bool proTour = false;
  std::string roundName, proTourMatchText, screenShot, recordFile;
  void HideStatusBanner() override { calls.push_back("HideStatusBanner"); }
  void UpdateRecordingIcon() override { calls.push_back("UpdateRecordingIcon"); }
  // An empty icon means failure with the outputs untouched. The sizes are separate fields, so a
  // test that fills icon must set them to match.
  bool LoadArtPixels(const char* name, std::vector<uint32_t>* pixels, int* width, int* height) override {
    if (icon.empty()) return false;
    (void)name;
    *pixels = icon;
    *width = iconWidth;
    *height = iconHeight;
    return true;
  }

  bool IsOnline() override { return online; }
  bool OnlineInMatch() override { return inMatch; }
  int OnlinePlayMode() override { return playMode; }
  bool InEventRoom() override { return eventRoom; }
  std::string OnlineNotice() override { return notice; }
  int OnlineSlotIndex() override { return slotIndex; }
  void OnlineDisconnect() override { calls.push_back("Disconnect"); }

  // Needs at least one recorded box. The reference may dangle once another box is recorded, as the
  // vector can move.
  const MessageBoxSpec& LastBox() const { return boxes.back(); }

  bool online = false, inMatch = false, eventRoom = false;
  int playMode = 0, slotIndex = -1;
  std::string notice;

  std::vector<MessageBoxSpec> boxes;
  std::vector<DialogRequest> dialogs;
  std::vector<std::string> calls;
  std::vector<std::string> loads;
  std::vector<std::string> played;
  bool playSucceeds = false;
  std::map<std::string, std::pair<int, int>> tables;  // name -> index, kind
  int gameType = 2, playerCount = 2, shooter = 0, calledBall = -1, calledPocket = -1, foulCode = 0;
  uint32_t shotFlags = 0;
  bool teamPlay = false, cueBallOff = false, trick = false, gameBallLast = false, canQuit = true,
       canSpotLowest = false, boxOrMenuOpen = false, stateAvailable = true, loadSucceeds = true,
       moneyCareer = false, playback = false, recordSaveSucceeds = true;
  int recorderState = 0;
  uint8_t stateByte = 7;
  std::vector<uint32_t> icon;
  int iconWidth = 0, iconHeight = 0;
  // Declared last, so the other fields have their values before the link is installed, and it is
  // the first to be destroyed.
  ScopedLink<DialogsLink> installed{this};
};

}  // namespace rhtest
