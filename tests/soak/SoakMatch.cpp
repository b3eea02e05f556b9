/*
 * Runs a full match between two computer players by stepping the real match objects on a driven
 * clock. The constructor loads the table and installs the links, Start racks and opens the
 * recording, and Play then calls Frame until the match ends, keeping a trace and a ball snapshot
 * for each finished shot. PlayBack sends the recording through that same Frame, so its snapshots
 * can be set against the live ones. Nearly everything goes through globals such as g_Game,
 * g_Control and g_BallStates, so setup and teardown order matter. Start has to come before Play,
 * and Play before PlayBack.
 */
#include "tests/soak/SoakMatch.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>

#include "engine/math/geRandom.h"
#include "engine/time/geGameClock.h"
#include "match/aids/ShotClock.h"
#include "match/control/AdversaryControl.h"
#include "match/control/Animation.h"
#include "match/control/Control.h"
#include "match/control/GameStates.h"
#include "match/game/Game.h"
#include "match/game/GameSet.h"
#include "match/game/GameSpot.h"
#include "match/game/GameStack.h"
#include "match/links/CueLink.h"
#include "match/links/GameProcLink.h"
#include "match/links/OpponentLink.h"
#include "match/record/MatchState.h"
#include "match/record/Recorder.h"
#include "match/rules/GameOption.h"
#include "opponent/geometry/Geometry.h"
#include "opponent/search/EvalShotScorer.h"
#include "opponent/search/Opponent.h"
#include "physics/bde.h"
#include "physics/table/TableData.h"
#include "physics/table/TableParameters.h"
#include "profiles/players/ProfilesPlayersLink.h"
#include "profiles/players/StatsRulesLink.h"
#include "profiles/players/UIDatabase.h"
#include "profiles/players/UIPlayer.h"
#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/match/FlowTestSupport.h"
#include "tests/match/record/RecordTestSupport.h"
#include "tests/support/FixtureLinks.h"
#include "tests/support/LogCapture.h"

namespace soak {

namespace {

// Game time one Frame call adds to the driven clock: 30 calls make one second, however long they
// really take. The frame limit in PlayBack counts on this rate.
constexpr double kFrameSeconds = 1.0 / 30.0;
const char* const kPlayerNames[2] = {"Soak Left", "Soak Right"};

// The game procedure's answers to the turn logic and to a recording's
// playback, as the program gives them: each choice is recorded while a
// recording is being made.
class SoakGameProc : public GameProcLink {
 public:
  // The choice is recorded only when there are players and the game option accepts it, so a
  // refused choice leaves no event in the recording. The aim is reset and the state set to aiming
  // either way.
  void ChangeTurn(int who, int choice, int flag, int extra) override {
    if (g_Game->h_PlayerCount > 0 && g_GameOption->ChangeTurn(who != 0, choice, flag != 0, extra != 0))
      Record(RECORD_EVENT_CHANGE_TURN, choice);
    g_Control->ResetAim();
    SetAim();
    if (choice == 43 || choice == 44) g_Animation->noViewReturn = 1;
  }
  void Resign(int flag) override {
    Game& g = *g_Game;
    if (!g_GameSet->IsGameActive()) return;
    g.Concede(g.h_Shooter);
    Record(RECORD_EVENT_RESIGN, flag);
    // The concession may have ended the whole match, so the set is asked again here. A new rack
    // follows only when one game is over and the match goes on.
    if (g_GameSet->IsGameActive() && g.h_ResultCode == RC_GAME_OVER) {
      g.RackNewGame(g.h_GameType);
      if (g_Control) g_Control->NewTurn();
      SetAim();
    }
  }
  void UndoShotChoice(int flag) override {
    (void)flag;
    g_Game->RestoreUndo();
  }
  void RackAgain(int flag) override {
    (void)flag;
    g_Game->RackNewGame(g_Game->h_GameType);
    Record(RECORD_EVENT_RACK_AGAIN, 0);
    SetAim();
    // Set after RackNewGame, so that nothing the new rack does to the flags can drop it.
    g_Game->h_Flags |= GF_RACK_AGAIN;
  }
  void Rerack(int flag) override {
    (void)flag;
    Game& g = *g_Game;
    g.ResetScores(true);
    g.h_ResultCode = RC_GAME_OVER;
    g.RackNewGame(g.h_GameType);
    if (g_Control) g_Control->NewTurn();
    Record(RECORD_EVENT_RERACK, 0);
    SetAim();
  }
  void SpotBall(int ball) override {
    if (g_GameSpot) g_GameSpot->SpotBall(ball);
    Record(RECORD_EVENT_SPOT_BALL, ball);
  }
  void SpotCueBall() override {
    if (g_GameSpot) g_GameSpot->SpotCueBall();
    g_Game->h_Flags |= GF_BALL_IN_HAND | GF_BEHIND_HEAD_STRING;
    g_Game->h_Flags &= ~0x1000u;
  }

 private:
  static void SetAim() { g_GameStack->currentState = GS_AIM; }
  static void Record(int event, int value) {
    // During a playback the state is not RECORDER_RECORDING, so choices made again from the
    // recording are not written a second time.
    if (g_Control && g_Control->recorderState == RECORDER_RECORDING) Record_Save(event, value);
  }
};

// Both players strike with the house play cue of the game type, the stick the
// recorder writes into a shot record when there is no cue case.
class SoakCues : public CueLink {
 public:
  // The slot is ignored: both sides get the same stick, picked by the game type alone.
  bool SetBDEStickSpec(int slot, BDEStickSpec* spec) override {
    (void)slot;
    SetBDEStickSpecForCueType(g_Game->h_GameType, 0, 1.0, 1.3, spec);
    return true;
  }
};

// The stroke as a shot record carries it (single precision), so that the
// recording holds exactly the shot that was played.
void KeepToRecordPrecision(GameStroke& s) {
  // Going through float and back drops the digits a float cannot hold: 0.1 becomes about
  // 0.10000000149. Doing it again changes nothing, so Frame can call this on every frame of a
  // computer turn.
  auto f = [](double& v) { v = static_cast<double>(static_cast<float>(v)); };
  for (double& a : s.aim) f(a);
  for (double* v : {&s.englishX, &s.englishY, &s.stickDistance, &s.reqEnglishX, &s.reqEnglishY,
                    &s.reqStickDistance, &s.buttAngle, &s.setButtAngle, &s.tipDepth, &s.speed})
    f(*v);
}

// Copies a whole table of balls by value, so later changes to the source do not reach it. The
// pointer must lead to at least kBallDisplayCount entries.
TableRest Snapshot(const BallDisplayState* balls) {
  TableRest t;
  std::memcpy(t.data(), balls, sizeof(BallDisplayState) * kBallDisplayCount);
  return t;
}

}  // namespace

// Everything that must live as long as the match. Members go in reverse order of declaration, so
// the folders and the log outlast the rest, while the destructor of SoakMatch takes down by hand
// the parts that globals and links point to.
struct SoakMatch::World {
  rhtest::UserFolders folders;
  rhtest::LogCapture log;
  rhtest::TempDir recordings;
  std::unique_ptr<flowtest::MatchWorld> match;
  std::unique_ptr<Opponent> opponent;
  std::unique_ptr<GameOption> option;
  recordtest::FakeStateLink state;
  SoakGameProc proc;
  SoakCues cues;
  ProfilesPlayersLink players;
  StatsRulesLink rules;
  bool recorderInstalled = false;
  rhtest::FixtureLinks links, opponentLink;
  // Holds a value only when a preset was asked for. The two saved physics blocks below mean
  // something only then, and the destructor tests this one for all three.
  std::optional<TableSettings> savedSettings;
  BDECorePhysics savedCore{};
  BDEMaterial savedCushion{};
};

// The tests run in order and the first that fits decides. A type that is neither snooker, carom
// nor pub gets the last table.
const char* SoakMatch::TableFor(int gameType) {
  if (Game::IsSnookerTableGame(gameType)) return "VovaRazova";
  if (Game::IsCaromGame(gameType)) return "MonteCarlo";
  if (Game::IsPubGame(gameType)) return "EnglishPub";
  return "HardTimes";
}

SoakMatch::SoakMatch(int gameType, int profile, int preset)
    : m_World(std::make_unique<World>()), m_GameType(gameType) {
  World& w = *m_World;
  flowtest::DrivenClock::Install();
  GameClockStart();
  flowtest::LoadTable(TableFor(gameType));
  if (preset >= 0) {
    // The preset's friction, cushions and pockets as a set-up's table choice
    // gives them; the engine's values come back at the end of the match.
    w.savedSettings.emplace();
    // All three saves come before any setter runs, since the calls below overwrite these same
    // engine values.
    GetCurrentTableSettings(&*w.savedSettings);
    w.savedCore = *GetBDECorePhysics();
    w.savedCushion = *GetBDERailPhysics();
    const TableDesc desc = flowtest::DescFor(TableFor(gameType));
    // Starts from the current settings, so whatever SetTableChoice leaves alone keeps its present
    // value.
    TableSettings s = *w.savedSettings;
    SetTableChoice(&s, preset, desc.tableType, desc.feltType);
    SetCurrentTableSettings(s);
    g_TableData.ComputeNewTable(desc, s.pocketWidth);
    SetBDETableParameters(s, desc.feltType, desc.tableType);
    SetupBallLayouts();
  }
  // Comes after the preset block because ComputeNewTable may have changed the pockets. Set up
  // earlier, the geometry would describe the table as it was before.
  Geometry().SetupTableGeometry();
  w.match = std::make_unique<flowtest::MatchWorld>();
  w.option = std::make_unique<GameOption>();
  g_GameOption = w.option.get();
  // The real players database and its statistics in place of the match fakes.
  UI_Free_Database();
  UI_ResetPlayers();
  UI_Read_Database();
  ProfilesPlayersLink::Install(&w.players);
  w.links.Install<RulesLink>(&w.rules);
  w.links.Install<GameProcLink>(&w.proc);
  w.links.Install<CueLink>(&w.cues);
  w.links.Install<MatchStateLink>(&w.state);
  w.opponent = std::make_unique<Opponent>(2, &MakeEvalShotScorer);
  w.opponent->SetOpponentDefaultDB();
  w.opponent->SetProfileIndex(profile);
  w.opponentLink.Install<OpponentLink>(w.opponent.get());
  InstallMatchRecorder();
  w.recorderInstalled = true;
  // Recordings go to a temporary folder owned by the World, which is why the destructor shuts the
  // recorder down before that folder goes.
  Record_SetFolder(w.recordings.str().c_str());
  ShotClock_ResetModule();
}

// Takes things down roughly in reverse: the recorder first, then each link or global before the
// object it points to. Resetting the opponent or the option earlier would leave a dangling pointer
// behind for the calls that follow.
SoakMatch::~SoakMatch() {
  World& w = *m_World;
  Record_Shutdown();
  if (w.recorderInstalled) RemoveMatchRecorder();
  w.opponentLink.Remove();
  w.opponent.reset();
  w.links.Remove();
  ProfilesPlayersLink::Install(nullptr);
  UI_ClearPlayers();
  g_GameOption = nullptr;
  w.option.reset();
  w.match.reset();
  UI_Free_Database();
  if (w.savedSettings) {
    SetCurrentTableSettings(*w.savedSettings);
    *GetBDECorePhysics() = w.savedCore;
    *GetBDERailPhysics() = w.savedCushion;
    // Hands the restored core values to the physics engine, after both blocks have been written
    // back.
    bde_set_parameters(GetBDECorePhysics());
  }
  flowtest::DrivenClock::Uninstall();
}

void SoakMatch::Start(int matchGoal, int pointGoal, const GameHandicap& handicap) {
  World& w = *m_World;
  Game& g = *w.match->game;
  UIPlayer slots[2];
  for (int i = 0; i < 2; ++i) {
    UI_AddPlayer(kPlayerNames[i], 1);
    UI_Get_Player(kPlayerNames[i], &slots[i]);
  }
  UI_SetPlayers(2, slots);
  w.state.playingCount = 2;
  for (int i = 0; i < 2; ++i) {
    std::snprintf(w.state.playing[i].name, sizeof(w.state.playing[i].name), "%s", kPlayerNames[i]);
    w.state.playing[i].kind = 1;
  }
  // As the game procedure starts a quick game: the type's own rule options,
  // the goals, the game set's new game, the recording, the first rack.
  g.h_GameType = static_cast<int16_t>(m_GameType);
  g.h_RuleOptions = g.GetDefaultRuleOptions(m_GameType, 2);
  g.h_Handicap = handicap;
  g.h_MatchGoal = static_cast<int16_t>(matchGoal);
  g.h_GameGoal = static_cast<int16_t>(pointGoal);
  // The seed depends only on the game type, so the same type starts from the same random sequence
  // on each run. It is set before the new game and the rack, which may already draw numbers.
  RandomSeed(1000 + m_GameType);
  g_GameSet->NewGame(0, 0);
  // If the opening record cannot be written, the match is played without a recording and later
  // events are dropped. The state is set before the first rack, so the recorder is already running
  // when the balls are placed.
  w.match->control->recorderState = Record_Save(RECORD_SAVE_INIT) ? RECORDER_RECORDING : RECORDER_NONE;
  g.RackNewGame(m_GameType);
  if (g_AdversaryControl) g_AdversaryControl->SetActive(false);
  w.match->control->NewTurn();
  w.match->control->ResetAim();
  w.match->stack->Clear();
  w.match->control->Run(GS_INITIALIZE, MouseEvent{0, 0}, 0);
  w.match->stack->currentState = GS_AIM;
}

bool SoakMatch::Frame() {
  flowtest::DrivenClock::Advance(kFrameSeconds);
  GameClockTick();
  // A reference, not a copy: what the turn machine, the playback or the computer's stroke writes
  // here is the state the next frame starts from.
  int& state = g_GameStack->currentState;
  bool endOfShot = false;
  if (!g_GameSet->IsIdle()) {
    state = g_Control->Run(state, MouseEvent{0, 0}, 0);
    if (g_Animation->GetAction() != AS_IDLE) {
      if (g_Animation->Frame()) g_Animation->Next();
      // Tested inside the branch that saw a running animation, so this is true only on the frame
      // in which the last action finished, once for each shot.
      if (g_Animation->GetAction() == AS_IDLE) endOfShot = true;
    }
  }
  // The frame that ends a shot does not start the next record, so the caller can take its snapshot
  // of the result first.
  if (!endOfShot && g_Control->IsPlaybackActive() && g_Animation->GetAction() == AS_IDLE)
    Record_Play(nullptr, &state, true, false);
  if (g_AdversaryControl->IsActive()) {
    // The computer's stroke as it is shown, before it is struck.
    KeepToRecordPrecision(g_Game->h_Stroke);
    // The ball orientations are cut to single precision along with the stroke. Otherwise the live
    // shot would start from digits the recording lacks, and the playback could drift from it.
    for (BallDisplayState& b : g_BallStates)
      for (double& q : b.d_orient) q = static_cast<float>(q);
    if (g_AdversaryControl->Run(false) == 1) {
      // Kept now because the call belongs to this stroke, and the game's own fields may have
      // changed by the time Play writes the trace.
      m_CalledBall = g_Game->h_CalledBall;
      m_CalledPocket = g_Game->h_CalledPocket;
      state = g_AdversaryControl->StartShot(state);
    }
  }
  if (endOfShot) {
    // Only a state still in the shot is popped. If something above already chose another state, it
    // stands.
    if (state == GS_ACTION) state = g_GameStack->Pop(GS_AIM);
    if (g_Control->IsPlaybackActive()) Record_SetPlaybackDelay(1000, nullptr);
  }
  return endOfShot;
}

SoakOutcome SoakMatch::Play(int maxShots) {
  Game& g = *m_World->match->game;
  // A computer turn thinks for a few hundred frames at most; a match that
  // stops shooting for this long hangs.
  constexpr int kFramesWithoutAShot = 20000;
  int idle = 0;
  // m_Shots is kept between calls, so maxShots is a total for the match: after Play(5), a Play(8)
  // adds at most three shots.
  while (g_GameSet->IsGameActive() && m_Shots < maxShots && idle < kFramesWithoutAShot) {
    if (Frame()) {
      ++m_Shots;
      ShotTrace t;
      t.shooter = g.h_ShooterAtShot;
      t.result = g.h_ResultCode;
      t.detail = g.h_ResultDetail;
      t.flags = g.h_Flags;
      t.pocketed = g.h_Pocketed;
      // Counts the frames before the one that ended the shot, which is not included itself.
      t.frames = idle;
      t.score[0] = g.h_Score[0];
      t.score[1] = g.h_Score[1];
      t.calledBall = m_CalledBall;
      t.calledPocket = m_CalledPocket;
      for (int p = 0; p < 6; ++p) t.pockets[p] = g.GetPocketContents(p);
      m_Trace.push_back(t);
      // RH_SOAK_TRACE=1 follows the match shot by shot.
      if (std::getenv("RH_SOAK_TRACE")) std::fprintf(stderr, "%s", Trace(1).c_str());
      idle = 0;
      m_Rests.push_back(Snapshot(g.h_EndBallStates));
    } else {
      ++idle;
    }
  }
  SoakOutcome out;
  out.shots = m_Shots;
  out.ended = !g_GameSet->IsGameActive();
  out.winner = out.ended ? g.CheckMatchWinner() : -1;
  for (int s = 0; s < 2; ++s) {
    out.games[s] = g.h_GamesWon[s];
    out.score[s] = g.h_Score[s];
  }
  // A match stopped by maxShots or by the idle limit keeps its recording open. PlayBack then
  // writes the end record.
  if (out.ended && m_World->match->control->recorderState == RECORDER_RECORDING) Record_Save(RECORD_SAVE_EOF);
  out.recording = Record_GetFileName() ? Record_GetFileName() : "";
  return out;
}

void SoakMatch::Leave() {
  Game& g = *m_World->match->game;
  if (!g_GameSet->IsGameActive()) return;
  g.h_ResultPlayer = g.h_Shooter;
  // The quit is recorded while the match still counts as active, before the result code and the
  // active flag change.
  if (m_World->match->control->recorderState == RECORDER_RECORDING) Record_Save(RECORD_SAVE_PLAYER_QUITS);
  g.h_ResultCode = RC_MATCH_OVER;
  g_GameSet->SetGameActive(false);
}

bool SoakMatch::PlayBack(std::vector<TableRest>* rests, std::string* why) {
  World& w = *m_World;
  if (w.match->control->recorderState == RECORDER_RECORDING) Record_Save(RECORD_SAVE_EOF);
  // Copied into a string before Record_Shutdown, after which the recorder's own name may no longer
  // be there.
  const std::string path = Record_GetFileName() ? Record_GetFileName() : "";
  Record_Shutdown();
  int& state = w.match->stack->currentState;
  state = GS_AIM;
  if (!Record_Play(path.c_str(), &state, false, false)) {
    *why = "the recording " + path + " could not be played";
    return false;
  }
  state = w.match->control->RecorderCommand(RECCMD_PLAY);
  // Sixty seconds of frames for each shot, plus ten shots to spare: with 2 rests the limit is 1800
  // * 12 = 21600 frames.
  Game& g = *w.match->game;
  // Each record waits its delay on the game clock; a shot plays at game speed.
  const int limit = 60 * 30 * (static_cast<int>(m_Rests.size()) + 10);
  for (int f = 0; f < limit && w.match->control->recorderState != RECORDER_NONE; ++f)
    if (Frame()) rests->push_back(Snapshot(g.h_EndBallStates));
  if (w.match->control->recorderState != RECORDER_NONE) {
    *why = "the playback did not end";
    return false;
  }
  return true;
}

std::string SoakMatch::Trace(size_t last) const {
  std::ostringstream o;
  // With 5 shots and last = 2 this starts at index 3 and prints shots 4 and 5. Asking for more
  // than there are prints them all, without the subtraction wrapping below zero.
  const size_t from = m_Trace.size() > last ? m_Trace.size() - last : 0;
  for (size_t i = from; i < m_Trace.size(); ++i) {
    const ShotTrace& t = m_Trace[i];
    char line[256];
    std::snprintf(
        line, sizeof(line),
        "shot %zu: player %d result %d detail %d flags %#x pocketed %#x after %d frames, score %d-%d, "
        "called %d in %d, pockets",
        i + 1, t.shooter, t.result, t.detail, t.flags, t.pocketed, t.frames, t.score[0], t.score[1],
        t.calledBall, t.calledPocket);
    o << line;
    for (uint32_t p : t.pockets) o << ' ' << std::hex << p << std::dec;
    o << '\n';
  }
  return o.str();
}

int SoakMatch::Stat(int slot, int counter) const {
  const UIPlayerInfo* r = g_UIPlayers[slot].record;
  const UIStatBlock* b = r ? r->Block(m_GameType) : nullptr;
  // -1 stands for a player without a record or a record without a block for this game type, which
  // keeps it apart from a counter at zero.
  return b ? b->v[counter] : -1;
}

bool SoakMatch::SaveAndReload(std::string* why) {
  Game& g = *m_World->match->game;
  std::vector<uint8_t> buffer(kMatchStateSize);
  const size_t n = WriteGameState(buffer.data(), buffer.size());
  if (n == 0) {
    *why = "the match-state record was not written";
    return false;
  }
  // Copies taken before the spoiling below, to compare with what the record brings back.
  const GameLiveBlock before = g.Live();
  const TableRest table = Snapshot(g_BallStates);
  const int16_t type = g.h_GameType;
  // Spoil what the record carries, then read it back.
  g.h_GameType = type == GT_NINE_BALL ? GT_TEN_BALL : GT_NINE_BALL;
  for (int s = 0; s < 2; ++s) g.h_GamesWon[s] = g.h_Score[s] = -7;
  // A shift far above the 1e-4 allowed below, so a position that was not restored cannot pass.
  for (BallDisplayState& b : g_BallStates) b.d_loc[0] += 3.0;
  if (!ReadGameState(buffer.data(), n, false)) {
    *why = "the match-state record was refused";
    return false;
  }
  g.RestoreUndo();
  std::ostringstream diff;
  if (g.h_GameType != type) diff << " game type " << g.h_GameType << " for " << type << ';';
  for (int s = 0; s < 2; ++s) {
    if (g.h_GamesWon[s] != before.h_GamesWon[s]) diff << " games won of side " << s << ';';
    if (g.h_Score[s] != before.h_Score[s]) diff << " score of side " << s << ';';
  }
  if (g.h_Shooter != before.h_Shooter) diff << " shooter;";
  for (int i = 0; i < kBallDisplayCount; ++i) {
    if (g_BallStates[i].d_status != table[i].d_status) diff << " ball " << i << " status;";
    // The record keeps positions in single precision.
    if (table[i].d_status != BALL_OFF_TABLE && std::fabs(g_BallStates[i].d_loc[0] - table[i].d_loc[0]) > 1e-4)
      diff << " ball " << i << " at " << g_BallStates[i].d_loc[0] << " for " << table[i].d_loc[0] << ';';
  }
  *why = diff.str();
  // On success why is left empty. Otherwise it lists all the differences found, not just the
  // first.
  return why->empty();
}

std::vector<std::string> SoakMatch::LoggedFailures() const {
  std::vector<std::string> out;
  std::istringstream in(m_World->log.Text());
  // What the loaders log when a file or a part of the content is missing or
  // cannot be read.
  static const char* const kMarks[] = {"could not be loaded", "could not be opened", "could not be read",
                                       "cannot load",         "failed to load",      "not found",
                                       "is missing",          "no rack for"};
  for (std::string line; std::getline(in, line);)
    for (const char* mark : kMarks)
      if (line.find(mark) != std::string::npos) {
        out.push_back(line);
        // One mark is enough, so a line that holds several is listed once. The search respects
        // upper and lower case.
        break;
      }
  return out;
}

}  // namespace soak
