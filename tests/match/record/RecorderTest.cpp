// The match recorder on the real table: a short match recorded and played back
// through the shot machinery, the record bar's commands, and damaged or
// hostile-named files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "match/aids/ShotClock.h"
#include "match/links/GameProcLink.h"
#include "match/record/MatchState.h"
#include "match/record/Recorder.h"
#include "physics/table/TableData.h"
#include "tests/match/FlowTestSupport.h"
#include "tests/match/record/RecordTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using flowtest::DrivenClock;
using flowtest::MatchWorld;

struct FakeGameProc : GameProcLink {
  std::vector<std::string> calls;
  void ChangeTurn(int flag, int nextState, int a, int b) override {
    calls.push_back("turn " + std::to_string(flag) + " " + std::to_string(nextState) + " " +
                    std::to_string(a) + " " + std::to_string(b));
  }
  void Resign(int slot) override { calls.push_back("resign " + std::to_string(slot)); }
  void Rerack(int flag) override { calls.push_back("rerack " + std::to_string(flag)); }
  void SpotBall(int ball) override { calls.push_back("spot " + std::to_string(ball)); }
  void RackAgain(int flag) override { calls.push_back("again " + std::to_string(flag)); }
};

uint32_t Get32(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
         uint32_t(uint8_t(b[at + 3])) << 24;
}

// The record types of a recording file, in order.
std::vector<int> RecordTypes(const std::string& file) {
  std::vector<int> types;
  size_t pos = 8;
  while (pos + 4 <= file.size()) {
    const uint32_t h = Get32(file, pos);
    types.push_back(int(h >> 24));
    if ((h & 0xFFFFFF) < 4) break;
    pos += h & 0xFFFFFF;
  }
  return types;
}

struct TableCopy {
  BallDisplayState balls[kBallDisplayCount];
  TableCopy() { std::memcpy(balls, g_BallStates, sizeof(balls)); }
  double Distance(const TableCopy& other) const {
    double worst = 0;
    for (int i = 0; i < 16; ++i) {
      if (balls[i].d_status != other.balls[i].d_status) return 1e9;
      for (int k = 0; k < 3; ++k)
        worst = std::max(worst, std::fabs(balls[i].d_loc[k] - other.balls[i].d_loc[k]));
    }
    return worst;
  }
};

class Recorder : public ::testing::Test {
 protected:
  void SetUp() override {
    DrivenClock::Install();
    GameClockStart();
    flowtest::LoadTable("HardTimes");
    w = std::make_unique<MatchWorld>();
    InstallMatchRecorder();
    Record_SetFolder(dir.str().c_str());
    ShotClock_ResetModule();
    w->StartMatch(GT_NINE_BALL, 2);
    w->game->h_Shooter = 0;
    w->game->h_ReturnState = GS_AIM;
    w->game->h_Flags = 0;
    link.playingCount = 2;
    std::snprintf(link.playing[0].name, 128, "Ann!profile");
    std::snprintf(link.playing[1].name, 128, "Bob");
    for (BallDisplayState& b : g_BallStates) b.d_status = BALL_OFF_TABLE;
  }
  void TearDown() override {
    RemoveMatchRecorder();
    w.reset();
    DrivenClock::Uninstall();
  }

  // A straight shot of the cue ball up the table into one object ball; the
  // table where the balls stop.
  TableCopy Shot(double x) {
    flowtest::PlaceBall(0, x, -20.0);
    flowtest::PlaceBall(1, x + 0.25, 10.0);
    flowtest::SetStroke(0.0, 1.0, 64.0);
    w->game->SaveUndo();
    w->game->StartShot();
    g_Animation->ForceTransition(AT_SHOT);
    EXPECT_GT(flowtest::PlayToIdle(1.0 / 60.0), 0);
    return TableCopy();
  }

  bool StartRecording() {
    w->control->recorderState = RECORDER_RECORDING;
    if (!Record_Save(RECORD_SAVE_INIT)) {
      w->control->recorderState = RECORDER_NONE;
      return false;
    }
    return Record_Save(RECORD_SAVE_FULL);
  }

  // Records two shots around a change of turn, then the second player quits.
  std::string RecordMatch() {
    EXPECT_TRUE(StartRecording());
    first = Shot(0.0);
    EXPECT_TRUE(Record_Save(RECORD_EVENT_CHANGE_TURN, 1));
    second = Shot(-2.0);
    w->game->h_ResultPlayer = 1;
    EXPECT_TRUE(Record_Save(RECORD_SAVE_PLAYER_QUITS));
    EXPECT_EQ(w->control->recorderState, RECORDER_NONE);
    return Record_GetFileName();
  }

  // One frame of the game tick's playback part: the clock, the wait, and the
  // recorded shot when one was read.
  void Tick(double seconds) {
    DrivenClock::Advance(seconds);
    GameClockTick();
    Record_Play(nullptr, &state, true, false);
    w->stack->currentState = state;
  }
  // Plays the recorded shot that the last step put up.
  void RunRecordedShot() {
    ASSERT_EQ(state, GS_RECORD_SHOOT);
    state = w->control->Run(state, MouseEvent{0, 0}, 0);
    ASSERT_GT(flowtest::PlayToIdle(1.0 / 60.0), 0);
    int reported = 0;
    Record_SetPlaybackDelay(1000, &reported);
    EXPECT_EQ(reported, 1);
    state = GS_VIEW;
    w->stack->currentState = state;
  }

  rhtest::TempDir dir;
  std::unique_ptr<MatchWorld> w;
  recordtest::FakeStateLink link;
  FakeGameProc proc;
  ScopedLink<MatchStateLink> stateLink{&link};
  ScopedLink<GameProcLink> procLink{&proc};
  TableCopy first, second;
  int state = GS_AIM;
};

TEST_F(Recorder, ARecordedMatchPlaysBackShotByShot) {
  const std::string path = RecordMatch();
  const std::string file = rhtest::ReadWholeFile(path);
  ASSERT_GE(file.size(), 8u);
  EXPECT_EQ(Get32(file, 0), kRecordingMagic);
  EXPECT_EQ(Get32(file, 4), kRecordingVersion);
  EXPECT_EQ(RecordTypes(file), (std::vector<int>{1, 2, 10, 2, 3, 5}));
  EXPECT_EQ(Get32(file, file.size() - 4), 0x05000004u);

  // Spoil the table and the game, then open the recording.
  for (BallDisplayState& b : g_BallStates) b.d_status = BALL_OFF_TABLE;
  w->game->h_GameType = GT_EIGHT_BALL_WORLD;
  ASSERT_TRUE(Record_Play(path.c_str(), &state, false, false));
  w->stack->currentState = state;
  EXPECT_EQ(state, GS_VIEW);
  EXPECT_EQ(w->control->recorderState, RECORDER_PAUSED);
  EXPECT_EQ(w->game->h_GameType, GT_NINE_BALL);
  EXPECT_EQ(Record_PositionCount(), 7);

  state = w->control->RecorderCommand(RECCMD_PLAY);
  EXPECT_EQ(w->control->recorderState, RECORDER_PLAYING);
  Tick(0.5);  // still waiting
  EXPECT_EQ(state, GS_VIEW);
  Tick(0.6);
  RunRecordedShot();
  EXPECT_LT(first.Distance(TableCopy()), 1e-9);

  // The change of turn, re-issued after the wait.
  Tick(1.1);
  EXPECT_EQ(proc.calls, (std::vector<std::string>{"turn 0 1 0 0"}));
  Tick(1.0);
  EXPECT_NE(state, GS_RECORD_SHOOT);  // events wait two seconds
  Tick(1.1);
  RunRecordedShot();
  EXPECT_LT(second.Distance(TableCopy()), 1e-9);

  // The quit, then the end: the notice names the player who quit.
  Tick(1.1);
  Tick(2.1);
  EXPECT_EQ(w->control->recorderState, RECORDER_NONE);
  ASSERT_FALSE(w->status.messages.empty());
  EXPECT_EQ(
      w->status.messages.back(),
      std::make_pair(std::string("Notice"), std::string("The match playback has ended because Bob quit")));
  EXPECT_FALSE(w->set->IsGameActive());
  EXPECT_TRUE(Record_TakePlaybackEnded());
}

// The computer's call lives in its plan, which no record holds: a Straight
// Pool ball pocketed by the computer counts in the playback exactly when it
// counted at the table, so a miscall takes the point back in both.
TEST_F(Recorder, AComputersCalledShotIsJudgedInThePlaybackAsItWasPlayed) {
  constexpr int kPocket = 2;
  struct Case {
    const char* what;
    int calledPocket;
    int result, score;
  };
  const Case cases[] = {
      {"the ball into its called pocket", kPocket, RC_NONE, 1},
      {"the ball into another pocket than called", kPocket ^ 1, RC_MISCALL, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    Game& g = *w->game;
    w->StartMatch(GT_STRAIGHT_POOL, 2);
    w->players.kinds[0] = PLAYER_COMPUTER;
    g.UpdatePlayerKinds();
    g.h_Shooter = 0;
    g.h_Flags = 0;
    g.h_GameGoal = 16;
    for (int b = 2; b <= 6; ++b) flowtest::PlaceBall(b, -15.0 + 5.0 * b, 0.0);  // more racks to play
    ASSERT_TRUE(StartRecording());
    // Ball 1 six inches out on the line to the pocket, the cue ball behind it.
    const TablePoint3 p = g_TableData.pocketCenters[kPocket];
    const double l = std::hypot(p.x, p.z), ux = p.x / l, uz = p.z / l;
    flowtest::PlaceBall(0, p.x - 12.0 * ux, p.z - 12.0 * uz);
    flowtest::PlaceBall(1, p.x - 6.0 * ux, p.z - 6.0 * uz);
    flowtest::SetStroke(ux, uz, 48.0);
    const uint8_t plan[4] = {7 /* a stun pot */, uint8_t(c.calledPocket), 1, 0};
    g.SetPlannedShot(plan, sizeof(plan));
    g.SetCalledShot(1, c.calledPocket, 2);
    g.SaveUndo();
    g.StartShot();
    g_Animation->ForceTransition(AT_SHOT);
    ASSERT_GT(flowtest::PlayToIdle(1.0 / 60.0), 0);
    ASSERT_TRUE(g_BallStates[1].d_status == BALL_OFF_TABLE || (g.h_Pocketed & 1u)) << "ball 1 did not drop";
    EXPECT_EQ(g.h_ResultCode, c.result);
    EXPECT_EQ(g.h_Score[0], c.score);
    ASSERT_TRUE(Record_Save(RECORD_SAVE_EOF));
    const std::string path = Record_GetFileName();

    // The plan is gone by the playback.
    std::memset(g_PlannedShot, 0, sizeof(g_PlannedShot));
    ASSERT_TRUE(Record_Play(path.c_str(), &state, false, false));
    w->stack->currentState = state;
    state = w->control->RecorderCommand(RECCMD_PLAY);
    Tick(1.1);
    RunRecordedShot();
    EXPECT_EQ(g.h_ResultCode, c.result);
    EXPECT_EQ(g.h_Score[0], c.score);
    EXPECT_EQ(g.h_Shooter, c.result == RC_MISCALL ? 1 : 0);
  }
}

// The lag is not recorded; the first rack of a match recorded from its start
// writes the full state.
TEST_F(Recorder, TheLagIsLeftOutAndTheFirstRackIsFull) {
  ASSERT_TRUE(StartRecording());
  w->game->h_Flags = GF_LAG_PLAYING;
  Shot(0.0);
  w->game->h_LagDone = 0;
  w->game->RackNewGame(GT_NINE_BALL);
  ASSERT_TRUE(Record_Save(RECORD_SAVE_EOF));
  EXPECT_EQ(RecordTypes(rhtest::ReadWholeFile(Record_GetFileName())), (std::vector<int>{1, 1, 5}));
}

TEST_F(Recorder, TheRecordBarStepsPausesRewindsAndStops) {
  const std::string path = RecordMatch();
  ASSERT_TRUE(Record_Play(path.c_str(), &state, false, false));
  w->stack->currentState = state;
  state = w->control->RecorderCommand(RECCMD_PLAY);
  Tick(1.1);
  RunRecordedShot();
  EXPECT_EQ(Record_NextIndex(), 2);
  // Stepping back from the first played record stays on it.
  state = w->control->RecorderCommand(RECCMD_STEP_BACKWARD);
  EXPECT_EQ(w->control->recorderState, RECORDER_PLAYING);
  EXPECT_EQ(Record_NextIndex(), 2);
  RunRecordedShot();
  EXPECT_LT(first.Distance(TableCopy()), 1e-9);
  // Pause: steps do nothing, however long.
  state = w->control->RecorderCommand(RECCMD_PLAY);
  EXPECT_EQ(w->control->recorderState, RECORDER_STEP_PAUSED);
  for (int i = 0; i < 5; ++i) Tick(1.0);
  EXPECT_TRUE(proc.calls.empty());
  // Step forward from the pause plays the next record (the change of turn).
  state = w->control->RecorderCommand(RECCMD_STEP_FORWARD);
  EXPECT_EQ(w->control->recorderState, RECORDER_PLAYING);
  EXPECT_EQ(proc.calls.size(), 1u);
  // Step forward while playing zips on.
  const int next = Record_NextIndex();
  state = w->control->RecorderCommand(RECCMD_STEP_FORWARD);
  EXPECT_EQ(w->control->recorderState, RECORDER_PLAYING);
  EXPECT_EQ(Record_NextIndex(), next);
  // Rewind: back to the record after the full record.
  state = w->control->RecorderCommand(RECCMD_PAUSE);
  EXPECT_EQ(w->control->recorderState, RECORDER_PAUSED);
  EXPECT_EQ(Record_NextIndex(), 1);
  // Stop ends the playback at once (the game no longer runs to step it), with
  // the plain notice; the close (quit) ends one without a word.
  state = w->control->RecorderCommand(RECCMD_STOP);
  EXPECT_EQ(w->control->recorderState, RECORDER_NONE);
  EXPECT_EQ(w->status.messages.back().second, "The playback has ended");
  w->status.messages.clear();
  ASSERT_TRUE(Record_Play(path.c_str(), &state, false, false));
  state = w->control->RecorderCommand(RECCMD_QUIT);
  EXPECT_EQ(w->control->recorderState, RECORDER_NONE);
  EXPECT_TRUE(w->status.messages.empty());
}

class RecorderFiles : public Recorder {
 protected:
  std::string Minimal() {
    EXPECT_TRUE(StartRecording());
    EXPECT_TRUE(Record_Save(RECORD_SAVE_EOF));
    return rhtest::ReadWholeFile(Record_GetFileName());
  }
  std::string Put(const std::string& bytes) {
    const std::string path = dir.file("case.rhr");
    rhtest::WriteWholeFile(path, bytes);
    return path;
  }
  static std::string Record(int type, const std::string& payload) {
    std::string r(4, '\0');
    const uint32_t h = uint32_t(payload.size() + 4) | uint32_t(type) << 24;
    for (int i = 0; i < 4; ++i) r[i] = char(h >> (8 * i));
    return r + payload;
  }
  // Plays a file to its end; the notice shown and whether it was logged corrupt.
  std::pair<std::string, bool> PlayOut(const std::string& path) {
    rhtest::LogCapture log;
    w->status.messages.clear();
    if (!Record_Play(path.c_str(), &state, false, false)) return {"not opened", false};
    w->stack->currentState = state;
    state = w->control->RecorderCommand(RECCMD_PLAY);
    for (int i = 0; i < 10 && w->control->recorderState != RECORDER_NONE; ++i) {
      Tick(2.5);
      if (state == GS_RECORD_SHOOT) RunRecordedShot();
    }
    EXPECT_EQ(w->control->recorderState, RECORDER_NONE);
    const std::string notice = w->status.messages.empty() ? "" : w->status.messages.back().second;
    return {notice, log.Contains("Corrupt Recording Aborting")};
  }
};

TEST_F(RecorderFiles, TheFullStateAloneThenTheNotice) {
  const std::string file = Minimal();
  EXPECT_EQ(RecordTypes(file), (std::vector<int>{1, 5}));
  EXPECT_EQ(PlayOut(Put(file)), std::make_pair(std::string("The playback has ended"), false));
}

TEST_F(RecorderFiles, DamagedRecordingsEndInOrder) {
  const std::string good = Minimal();
  const std::string head = good.substr(0, good.size() - 4);  // without the end record
  const std::string end = Record(5, "");
  std::string badShot = Record(2, std::string(22 * 44, '\0'));  // balls only: the Game block is missing
  std::string shortHeader(4, '\0');
  shortHeader[0] = 2;  // a length below 4
  std::string huge(4, '\0');
  huge[2] = 0x10;  // 0x100000 bytes: past the buffer
  struct Case {
    const char* what;
    std::string bytes;
    bool corrupt;
  };
  const std::vector<Case> cases = {
      {"a record of type 13", head + Record(13, "x") + end, true},
      {"a record of type 4", head + Record(4, "x") + end, true},
      {"types 0 and 6 are passed over", head + Record(0, "") + Record(6, "ab") + end, false},
      {"a length below 4", head + shortHeader + end, true},
      {"a length past the buffer", head + huge + end, true},
      {"a truncated shot record", head + Record(2, std::string(200, '\0')).substr(0, 100), true},
      {"a cut record head", head + end.substr(0, 2), true},
      {"a shot record that stops short", head + badShot + end, true},
      {"a resign of slot 9", head + Record(8, "\x09") + end, true},
      {"a spot of ball 40", head + Record(11, "\x28") + end, true},
      {"an event without its byte", head + Record(9, "") + end, true},
      {"a quit of slot 7", head + Record(3, "\x07") + end, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto [notice, corrupt] = PlayOut(Put(c.bytes));
    EXPECT_EQ(notice,
              c.corrupt ? "The recording is damaged: the playback has ended" : "The playback has ended");
    EXPECT_EQ(corrupt, c.corrupt);
  }
  EXPECT_TRUE(proc.calls.empty());
  // Files that do not play at all.
  std::string wrongMagic = good;
  wrongMagic[0] ^= 1;
  EXPECT_EQ(PlayOut(Put(wrongMagic)).first, "not opened");
  EXPECT_EQ(PlayOut(Put(good.substr(0, 8) + Record(2, "x") + end)).first, "not opened");
  EXPECT_EQ(PlayOut(Put(good.substr(0, 6))).first, "not opened");
  EXPECT_EQ(PlayOut(dir.file("missing.rhr")).first, "not opened");
}

// Every byte of a recorded match turned over in turn (two patterns): each
// playback comes to its end, every shot it plays comes to rest, and a record
// that is refused ends the playback as damaged, told in the notice.
TEST_F(RecorderFiles, EveryDamagedByteEndsThePlaybackAndIsTold) {
  const std::string good = rhtest::ReadWholeFile(RecordMatch());
  const std::string ended = "The playback has ended", quit = "The match playback has ended because Bob quit",
                    damaged = "The recording is damaged: the playback has ended";
  int told = 0;
  for (const int pattern : {0x40, 0xFF}) {
    for (size_t at = 12; at < good.size(); at += pattern == 0x40 ? 1 : 3) {
      SCOPED_TRACE(testing::Message() << "byte " << at << " ^ " << pattern);
      std::string bad = good;
      bad[at] = char(bad[at] ^ pattern);
      TearDown();
      SetUp();
      rhtest::LogCapture log;
      if (!Record_Play(Put(bad).c_str(), &state, false, false)) continue;
      w->stack->currentState = state;
      state = w->control->RecorderCommand(RECCMD_PLAY);
      for (int i = 0; i < 10 && w->control->recorderState != RECORDER_NONE; ++i) {
        Tick(2.5);
        if (state != GS_RECORD_SHOOT) continue;
        state = w->control->Run(state, MouseEvent{0, 0}, 0);
        // 50 s of play: no shot of a sound record lasts that long.
        ASSERT_GT(flowtest::PlayToIdle(1.0 / 60.0, 3000), 0) << "the shot never came to rest";
        int reported = 0;
        Record_SetPlaybackDelay(1000, &reported);
        state = GS_VIEW;
        w->stack->currentState = state;
      }
      ASSERT_EQ(w->control->recorderState, RECORDER_NONE) << "the playback did not end";
      ASSERT_FALSE(w->status.messages.empty());
      const std::string& notice = w->status.messages.back().second;
      if (log.Contains("Corrupt Recording Aborting")) {
        EXPECT_EQ(notice, damaged);
        ++told;
      } else {
        EXPECT_TRUE(notice == ended || notice == quit) << notice;
      }
    }
  }
  EXPECT_GT(told, 0);
}

// A recording whose head is refused changes nothing: the game keeps its undo
// copy and balls, and the match being recorded goes on into its own file.
TEST_F(RecorderFiles, ARefusedRecordingLeavesTheGameAndTheRecordingAsTheyWere) {
  std::string bad = Minimal();
  const size_t shooter = 8 + 4 + 55 + 16 + 36 + 16;  // file head, record head, the Game block's shooter
  bad[shooter] = 6;
  const std::string path = Put(bad);
  ASSERT_TRUE(StartRecording());
  const std::string recording = Record_GetFileName();
  Shot(0.0);
  const GameLiveBlock undo = w->game->h_Undo;
  BallDisplayState balls[kBallDisplayCount];
  std::memcpy(balls, g_BallStates, sizeof(balls));
  rhtest::LogCapture log;
  EXPECT_FALSE(Record_Play(path.c_str(), &state, false, false));
  EXPECT_TRUE(log.Contains("Match state record refused - shooter or breaker out of range"));
  EXPECT_TRUE(log.Contains("is no recording this program can play"));
  EXPECT_EQ(std::memcmp(&undo, &w->game->h_Undo, sizeof(undo)), 0);
  EXPECT_EQ(std::memcmp(balls, g_BallStates, sizeof(balls)), 0);
  EXPECT_EQ(w->control->recorderState, RECORDER_RECORDING);
  Shot(-2.0);  // recorded as the first was
  ASSERT_TRUE(Record_Save(RECORD_SAVE_EOF));
  EXPECT_EQ(RecordTypes(rhtest::ReadWholeFile(recording)), (std::vector<int>{1, 2, 2, 5}));
}

TEST_F(RecorderFiles, FileNamesComeFromThePlayersWithinTheFolder) {
  std::snprintf(link.playing[0].name, 128, "../../evil!tag");
  std::snprintf(link.playing[1].name, 128, "a/b\\c:d*?");
  ASSERT_TRUE(StartRecording());
  const std::string path = Record_GetFileName();
  Record_Save(RECORD_SAVE_EOF);
  const std::filesystem::path p(path);
  EXPECT_EQ(p.parent_path(), dir.path());
  const std::string name = p.filename().string();
  EXPECT_EQ(name.find('/'), std::string::npos);
  EXPECT_EQ(name.rfind("9-Ball, ______evil vs a_b_c_d__, ", 0), 0u) << name;
  EXPECT_EQ(name.size(), std::string("9-Ball, ______evil vs a_b_c_d__, MMDDYY-HHMMSS.rhr").size());
  EXPECT_TRUE(std::filesystem::exists(p));
  // One player, and a practice ("Trick").
  link.playingCount = 1;
  std::snprintf(link.playing[0].name, 128, "Ann!x");
  ASSERT_TRUE(StartRecording());
  EXPECT_NE(std::string(Record_GetFileName()).find("/9-Ball, Ann, "), std::string::npos);
  Record_Save(RECORD_SAVE_EOF);
  link.playingCount = 0;
  ASSERT_TRUE(StartRecording());
  EXPECT_NE(std::string(Record_GetFileName()).find("/9-Ball, Trick, "), std::string::npos);
  Record_Save(RECORD_SAVE_EOF);
}

TEST_F(RecorderFiles, ARecordingThatCannotBeCreatedDoesNotStart) {
  rhtest::LogCapture log;
  Record_SetFolder(dir.file("no/such/folder").c_str());
  EXPECT_FALSE(StartRecording());
  EXPECT_EQ(w->control->recorderState, RECORDER_NONE);
  EXPECT_FALSE(Record_Save(RECORD_SAVE_SHOT));
  Record_SetFolder("");
  EXPECT_FALSE(StartRecording());
  EXPECT_TRUE(log.Contains("Record_Save"));
}

}  // namespace
