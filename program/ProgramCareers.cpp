#include "program/ProgramCareers.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/FrameD3DApp.h"
#include "app/game/GameFrame.h"
#include "app/game/GameProc.h"
#include "app/sound/SoundRoom.h"
#include "careers/hustler/CareerPlay.h"
#include "careers/hustler/CareerScores.h"
#include "careers/hustler/CareerServices.h"
#include "careers/hustler/Tourney.h"
#include "careers/hustler/dialogs/CareerDialogs.h"
#include "careers/protour/ProTour.h"
#include "dialogs/interface/IFMessageBox.h"
#include "engine/lang/geLang.h"
#include "engine/log/geMessageLogger.h"
#include "match/control/AdversaryControl.h"
#include "match/control/Control.h"
#include "match/game/Game.h"
#include "match/game/GameSet.h"
#include "match/links/CareerLink.h"
#include "match/links/PlayersLink.h"
#include "match/record/MatchState.h"
#include "online/dialogs/gwSteamHustlerLeaders.h"
#include "online/store/SteamManager.h"
#include "opponent/OpponentProfile.h"
#include "opponent/search/Opponent.h"
#include "opponent/search/OpponentSeams.h"
#include "physics/table/TableData.h"
#include "profiles/players/UIDatabase.h"
#include "profiles/players/UIPlayer.h"
#include "profiles/profile/PlayerProfile.h"
#include "program/ProgramDialogs.h"
#include "program/ProgramGameSet.h"
#include "program/ProgramInGame.h"
#include "program/ProgramMatchState.h"
#include "program/ProgramOnline.h"
#include "program/ProgramProTour.h"
#include "program/ProgramProfilesLink.h"
#include "program/ProgramStartChecks.h"
#include "render/LoadScene.h"
#include "ui/frontend/gwMainMenu.h"
#include "ui/toolkit/uiDlgMan.h"

namespace {

// The display exists only once the shell is up: the context is taken at each opening.
void TakeContext() { SetCareerDialogContext(g_DlgMan, g_Display, g_Input, g_LangUI); }

// The store finds the career's boards a few frames after they are made, and a
// score uploaded before that is refused: they are made as the careers open,
// not only when the leader boards are first looked at.
void CreateCareerBoards() {
  if (g_SteamManager) g_SteamManager->CreateHustlerLeaderboards();
}

// The career's map (with the room of the last match over it). A career that
// was never begun (its profile could not be made) ends, so the main menu comes back.
bool ShowCareerScreens(bool room) {
  if (!g_CareerPlay) return false;
  if (g_CareerPlay->PlayerId() < 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "GameFrame - Whut Whoa - the money career was never begun: it ends");
    delete g_CareerPlay;
    return false;
  }
  TakeContext();
  CreateCareerBoards();
  return OpenCareerScreens(room);
}

bool OpenCareersFromMenu(uiDlg* menu) {
  (void)menu;
  TakeContext();
  CreateCareerBoards();
  return OpenCareerManager();
}

// The match's and the frame's view of the money career and the Pro Tour.
class ProgramCareerLink : public CareerLink {
 public:
  // The one tournament engine lives as long as the game procedure.
  bool MakeTourney() override {
    if (!g_Tourney) g_Tourney = new Tourney();
    return true;
  }
  void DeleteTourney() override {
    delete g_Tourney;
    g_Tourney = nullptr;
  }
  bool StartRoomTournament() override { return g_CareerPlay && g_CareerPlay->StartTournamentMatch(); }
  bool IsTourneyRunning() override { return g_Tourney && g_Tourney->Mode() != 0; }
  void TourneyStoreScore() override {
    if (g_Tourney) g_Tourney->StoreMatchScore();
  }
  void TourneyMatchFinished(int winner) override {
    if (g_Tourney) g_Tourney->MatchFinished(winner);
  }
  bool IsMoneyCareerRunning() override { return g_CareerPlay != nullptr; }
  void MoneyCareerSave() override {
    if (g_CareerPlay) g_CareerPlay->Save();
  }
  void MoneyCareerAfterMatch(int winner) override {
    if (g_CareerPlay) g_CareerPlay->AfterMatchEvents(winner);
  }
  bool MoneyCareerStartMatch(int position) override {
    return g_CareerPlay && g_CareerPlay->StartMatch(static_cast<int16_t>(position));
  }
  bool MoneyCareerResume(const uint8_t** state) override {
    *state = nullptr;
    if (!g_CareerPlay) return false;
    const uint8_t* stored = g_PlayerProfile ? g_PlayerProfile->GetGameData(1) : nullptr;
    if (g_CareerPlay->GetState()->matchKind != 0 && stored) {
      *state = stored;
      return true;
    }
    // No match to take up: the menus go and the career's map opens.
    if (g_DlgMan) g_DlgMan->PopAll(true);
    ShowCareerScreens(false);
    return false;
  }
  // After a career match (the frame's target 2) the room is entered again.
  bool MoneyCareerFrontEnd() override {
    return ShowCareerScreens(g_GameFrame && g_GameFrame->frontEndTarget == 2);
  }
  void MoneyCareerMatchRestored() override {
    if (g_CareerPlay) g_CareerPlay->SetCurrentOpponent(g_UIPlayers[1].rosterIndex);
  }
  void StartCareerScores() override {
    delete g_CareerScores;
    g_CareerScores = new CareerScores();
    if (!g_CareerScores->Notice().empty()) QueueStartNotice("High Scores", g_CareerScores->Notice());
  }
  // The Pro Tour's side.
  bool IsProTourRunning() override { return g_ProTour != nullptr; }
  bool IsKickShotOpen() override { return g_ProTour && g_ProTour->IsJumpShotOpen(); }
  void ProTourUpdate() override {
    if (g_ProTour) g_ProTour->Update();
  }
  void ProTourUpdateScores() override {
    if (g_ProTour) g_ProTour->UpdateScores();
  }
  void ProTourGameOver(int winner) override {
    if (g_ProTour) g_ProTour->GameOver(winner);
  }
  void ProTourMatchOver(int winner) override {
    if (g_ProTour) g_ProTour->MatchOver(winner);
  }
  void ProTourSnapshotAchievements() override {
    if (g_ProTour) g_ProTour->SnapshotAchievements();
  }
  void ProTourFrontEnd() override {
    if (g_ProTour) g_ProTour->SetProTourUIToState();
  }
  void ProTourResign(bool computerResigned) override {
    if (g_ProTour) g_ProTour->Resign(computerResigned);
  }
  void EndCareers() override {
    delete g_ProTour;  // saves itself and clears g_ProTour
    delete g_CareerPlay;
    g_CareerPlay = nullptr;
    delete g_CareerScores;
    g_CareerScores = nullptr;
  }
};

void OnEventBoxAnswer(int answer, int kind) {
  (void)answer;
  if (g_CareerPlay) g_CareerPlay->OnEventBoxOK(kind);
}

// A career or tournament match through the game procedure; the human is game player 0.
bool StartCareerGame(const CareerMatchStart& m) {
  if (!g_GameProc) return false;
  GameStartSettings s;
  s.gameType = m.gameType;
  s.ruleWords[0] = uint32_t(m.rules.breakRule) | uint32_t(m.rules.callShot) << 8 |
                   uint32_t(m.rules.threeFoul) << 16 | uint32_t(m.rules.lag) << 24;
  s.ruleWords[1] = static_cast<uint32_t>(m.rules.variant);
  s.ruleWords[2] = uint32_t(m.handicap.kind) | uint32_t(m.handicap.player) << 8;
  s.ruleWords[3] = uint32_t(m.handicap.valueA) | uint32_t(m.handicap.valueB) << 16;
  s.matchGoal = m.raceLength;
  s.pointGoal = m.pointsTarget;
  s.trainingLevel = m.trainingAids;
  std::snprintf(s.room, sizeof s.room, "%s", m.room);
  PendingPlayer players[2];
  players[0].id = m.humanId;
  players[0].kind = PLAYER_PROFILE;
  players[1].id = m.opponentId;
  players[1].kind = PLAYER_COMPUTER;
  // A known record is seated by its id; the name only finds one that is not.
  if (m.opponentId < 0) std::snprintf(players[1].name, sizeof players[1].name, "%.31s", m.opponentName);
  TableSettings table = m.table;
  // The preset fills the default table of the room the match is played in.
  if (m.tablePreset >= 0) {
    const int room = g_LoadScene ? g_LoadScene->GetRoomIndex(m.room) : -1;
    g_TableData.SetupTableSettings(&table, m.tablePreset, room < 0 ? 0 : room, "DefaultTable");
  }
  if (!g_GameProc->NewGame(s, &table, 2, players, 0, 0, false)) return false;
  g_UIPlayers[1].rosterIndex = m.opponentRoster;
  return true;
}

// What the career needs of the game procedure, the frame and the screens.
class ProgramCareerServices : public CareerServices {
 public:
  bool StartGame(const CareerMatchStart& m) override { return StartCareerGame(m); }
  bool GameIdle() override { return !g_GameSet || g_GameSet->IsIdle(); }
  bool SaveGameState(uint8_t* buffer, int size) override {
    return size > 0 && ::SaveGameState(buffer, static_cast<size_t>(size));
  }
  bool CareerTourneyRunning() override { return g_Tourney && g_Tourney->Mode() == 2; }
  void LeaveCareer() override {
    if (g_SoundRoom) {
      g_SoundRoom->LoadRoomSounds(SoundRoom::kDefaultRoom);
      g_SoundRoom->PlayMusic();
    }
    if (g_GameSet) g_GameSet->SetGameActive(false);
    UI_SetPlayers(0, nullptr);
  }
  void RequestResume() override {
    if (g_GameFrame) g_GameFrame->savedCareerRequest = true;
  }
  void RequestMatch(int position) override {
    if (g_GameFrame) g_GameFrame->careerMatchRequest = static_cast<int16_t>(position);
  }
  // The offer, the map under it and the dialog under the map go; the frame
  // starts the tournament on its next tick.
  void RequestTournament() override {
    for (int i = 0; i < 3 && g_DlgMan && g_DlgMan->GetTop(); ++i) g_DlgMan->Pop(true);
    if (g_GameFrame) g_GameFrame->tourneyMatchRequest = true;
  }
  void ShowTournamentOffer(int roomNumber, const char* title, const char* text,
                           const int amounts[4]) override {
    TakeContext();
    OpenTournamentOffer(roomNumber, title, text, amounts);
  }
  bool PlayMovie(const char* file) override { return g_FrmApp && g_FrmApp->PlayMovie(file, 0); }
  void UploadHustlerScore(int difficulty, int score, int gameCode) override {
    if (g_SteamManager) g_SteamManager->UploadHustlerScore(difficulty, score, gameCode);
  }
  void OpenLeaderboards(int boardSet) override {
    OpenStoreLeaderboards(g_DlgMan, g_Display, g_Input, g_LangUI, boardSet);
  }
  void ShowEventBox(int kind, const char* title, const char* text) override {
    TakeContext();
    if (OpenCareerEventBox(kind, IFText(title), IFText(text))) return;
    // Without the screens' box the follow-up still runs when the plain box closes.
    IFMessageBox(OnEventBoxAnswer, kind, title, text, "OK", nullptr, nullptr, false, false, 0, true, false,
                 1);
  }
  void ShowMessage(const char* title, const char* text) override { IFMessageBoxOK(title, text); }
};

// The computer's skill in a money career match.
class ProgramCareerLevels : public OppCareerLevels {
 public:
  int32_t RunningCareer(int32_t* level) override {
    if (!g_CareerPlay) return ProTourCareerLevel(level);
    if (level) *level = g_CareerPlay->GetPlayerLevel();
    return 1;
  }
};

// What the tournament engine needs of the game above it.
class ProgramTourneyServices : public TourneyServices {
 public:
  bool StartGame(const CareerMatchStart& start) override { return StartCareerGame(start); }
  void StopAdversary() override {
    if (!g_AdversaryControl || !g_AdversaryControl->IsActive()) return;
    g_AdversaryControl->SetActive(false);
    links::Opponent().Process(2);
  }
  void SetGameActive(bool active) override {
    if (g_GameSet) g_GameSet->SetGameActive(active);
  }
  // The game procedure takes the next match as a fresh start.
  void SetStartFlag() override {
    if (g_GameProc) g_GameProc->freshStart = true;
  }
  void StopRecording() override {
    if (g_Control) g_Control->recorderState = RECORDER_NONE;
  }
  int MatchScore(int gamePlayer, bool points) override {
    if (!g_Game || gamePlayer < 0 || gamePlayer >= kMaxPlayers) return 0;
    return points ? g_Game->h_Score[gamePlayer] : g_Game->h_GamesWon[gamePlayer];
  }
  // A quit names the quitting player as the result's player.
  bool EndedByHumanQuit() override {
    return g_Game && g_Game->h_ResultCode == RC_MATCH_OVER && g_Game->h_ResultPlayer == 0;
  }
  void ShowBracket(bool below) override {
    TakeContext();
    if (g_Tourney) OpenTournamentBracket(g_Tourney, below);
  }
};

// The user's own leader-board entry under the name its career plays under: for
// the money career the high-score entry of that game, difficulty and money; for
// the Pro Tour the loaded Pro Tour profile's.
std::string OwnEntryName(int kind, int difficulty, int gameType, int score) {
  if (kind == 0) {
    if (!g_CareerScores) return "";
    for (const CareerScoreEntry& e : g_CareerScores->Entries())
      if (e.difficulty == difficulty && e.gameCode == gameType && e.money == score)
        return UI_StripPlayerName(e.name.c_str());
    return "";
  }
  if (!g_PlayerProfile || !g_PlayerProfile->HasData() || g_PlayerProfile->GetCareerKind() != CAREER_PRO_TOUR)
    return "";
  return UI_StripPlayerName(g_PlayerProfile->GetProfileName().c_str());
}

ProgramCareerLink g_careerLink;
ProgramTourneyServices g_tourneyServices;
ProgramCareerServices g_careerServices;
ProgramCareerLevels g_careerLevels;

}  // namespace

void InstallProgramCareers() {
  InstallLink<CareerLink>(&g_careerLink);
  InstallLink<CareerServices>(&g_careerServices);
  InstallLink<TourneyServices>(&g_tourneyServices);
  Opponent::SetCareerLevels(&g_careerLevels);
  SetMainMenuOpener(MM_ZARAROR_CAREER, OpenCareersFromMenu);
  gwSteamHustlerLeaders::SetOwnEntryNamer(OwnEntryName);
}

void RemoveProgramCareers() {
  gwSteamHustlerLeaders::SetOwnEntryNamer(nullptr);
  SetMainMenuOpener(MM_ZARAROR_CAREER, nullptr);
  SetCareerDialogContext(nullptr, nullptr, nullptr, nullptr);
  Opponent::SetCareerLevels(nullptr);
  InstallLink<TourneyServices>(nullptr);
  InstallLink<CareerServices>(nullptr);
  InstallLink<CareerLink>(nullptr);
}

// ---- the program's other links, where they meet the money career

bool OpenProgramCueCase() {
  TakeContext();
  return OpenCueCase();
}

bool ProgramDialogs::MoneyCareerRunning() { return g_CareerPlay != nullptr; }

void ProgramDialogs::EndMoneyCareer() {
  delete g_CareerPlay;
  g_CareerPlay = nullptr;
}

bool ProgramDialogs::MoneyCareerMoney(int* stake, int* wallet) {
  // A tournament match is played for the bracket, not for a stake.
  if (!g_CareerPlay || (g_Tourney && g_Tourney->Mode() == 2)) return false;
  if (stake) *stake = g_CareerPlay->GetState()->bet;
  if (wallet) *wallet = g_CareerPlay->GetState()->wallet;
  return true;
}

void ProgramDialogs::SetMoneyCareerMatchText(const char* text) {
  if (!g_CareerPlay) return;
  std::snprintf(g_CareerPlay->MatchText(), CareerPlay::kMatchTextSize, "%s", text ? text : "");
}

void ProgramInGame::PlayCareerMovie() {
  if (g_CareerPlay) g_CareerPlay->PlayCareerMovie();
}

// A new money-career profile: its career exists before the profile (whose
// player then starts at the career's rating) and begins once it is saved.
void ProgramProfileDialogs::PrepareCareer(int careerKind) {
  if (careerKind == CAREER_ZARAROR && !g_CareerPlay) g_CareerPlay = new CareerPlay();
}

bool ProgramProfileDialogs::StartCareer(int careerKind, int playerId) {
  if (careerKind == CAREER_PRO_TOUR) return StartProTourCareer();
  if (careerKind != CAREER_ZARAROR) return ProfileDialogsLink::StartCareer(careerKind, playerId);
  if (!g_CareerPlay) g_CareerPlay = new CareerPlay();
  // Every dialog goes; the intro movie or the backer's box comes next, then the map.
  if (g_DlgMan) g_DlgMan->PopAll(true);
  g_CareerPlay->Begin(playerId);
  return true;
}

bool ProgramProfilesLink::MoneyCareerExists() { return g_CareerPlay != nullptr; }

void ProgramProfilesLink::RestoreCareerData(int careerKind, const uint8_t* data, int size) {
  if (careerKind == CAREER_PRO_TOUR) {
    RestoreProTourData(data, size);
    return;
  }
  if (careerKind != CAREER_ZARAROR || !g_CareerPlay || !data || size < static_cast<int>(sizeof(CareerState)))
    return;
  CareerState state;
  std::memcpy(&state, data, sizeof state);
  g_CareerPlay->SetState(&state);
}

std::string ProgramDialogs::TourneyRoundName() {
  if (!g_CareerPlay || !g_Tourney || g_Tourney->Mode() != 2) return "";
  return g_Tourney->GetRoundName();
}

bool ShowRoomTournamentSheet() {
  if (!g_Tourney || g_Tourney->Mode() == 0) return false;
  g_Tourney->ShowBracket(false);
  return true;
}

bool ProgramProfilesLink::HandicappedTourney() {
  return g_Tourney && g_Tourney->Mode() == 1 && g_Tourney->Handicapped();
}

void ProgramGameSet::ClearTourney() {
  if (g_Tourney) g_Tourney->SetMode(0);
}

// ---- the saved match's tournament block

bool ProgramMatchState::GetTourney(TourneyState* out) {
  *out = TourneyState{};
  if (!g_Tourney || g_Tourney->Mode() == 0) return false;
  const int count = g_Tourney->GetMatchCount();
  if (count <= 0 || count > kMaxTourneyMatches) return false;
  out->running = true;
  out->format = static_cast<int16_t>(g_Tourney->GetFormat());
  out->players = static_cast<int16_t>(g_Tourney->GetPlayerCount());
  out->currentMatch = static_cast<int16_t>(g_Tourney->GetCurrentMatch());
  out->currentRound = static_cast<int16_t>(g_Tourney->GetCurrentRound());
  out->matchCount = static_cast<int16_t>(count);
  for (int i = 0; i < count; ++i)
    std::memcpy(out->matches[i].values, g_Tourney->GetMatch(i), sizeof(TourneyMatch));
  return true;
}

int ProgramMatchState::BracketSize(int format, int players) {
  return g_Tourney ? g_Tourney->BracketSizeFor(format, players) : 0;
}

int ProgramMatchState::RosterSize() { return CareerPlay::RosterCount(); }

int ProgramMatchState::ResolveTourneyPlayer(int rosterIndex, const char* profileName) {
  char name[128];
  if (rosterIndex == -1) {
    std::snprintf(name, sizeof name, "%s", profileName ? profileName : "");
    return name[0] ? UI_AddPlayer(name, 4) : -1;
  }
  const OpponentProfile* p = CareerPlay::RosterProfile(rosterIndex);
  if (!p) return -1;
  std::snprintf(name, sizeof name, "%s", p->name.c_str());
  return UI_AddPlayer(name, 1);
}

void ProgramMatchState::SetTourney(const TourneyState& state) {
  if (!g_Tourney) return;
  static_assert(sizeof(TourneyMatchRecord) == sizeof(TourneyMatch),
                "the recorder keeps the engine's records");
  if (!g_Tourney->RestoreState(g_CareerPlay ? 2 : 1, state.format, state.players, state.currentMatch,
                               state.currentRound, state.matches[0].values, state.matchCount))
    return;
  // The loaded game's settings are the tournament's.
  CareerMatchStart settings = g_Tourney->GetGameSettings();
  if (g_Game) {
    settings.gameType = g_Game->h_GameType;
    settings.rules = g_Game->h_RuleOptions;
    settings.handicap = g_Game->h_Handicap;
    settings.raceLength = g_Game->h_MatchGoal;
    settings.pointsTarget = g_Game->h_GameGoal;
  }
  std::snprintf(settings.room, sizeof settings.room, "%s", CurrentRoomName());
  if (g_CareerPlay) settings.humanId = g_CareerPlay->PlayerId();
  g_Tourney->SetGameSettings(settings);
}
