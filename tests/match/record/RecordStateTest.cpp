// The match-state record: the current writer round trip, fixtures of older
// versions made by a writer of their own, damaged records refused with nothing
// changed, and the stand-alone table-settings file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "match/aids/ShotClock.h"
#include "match/cues/CueManager.h"
#include "match/links/CameraLink.h"
#include "match/record/MatchState.h"
#include "match/record/MatchStateLink.h"
#include "match/record/MatchStateRecord.h"
#include "tests/match/FlowTestSupport.h"
#include "tests/match/record/RecordTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using flowtest::MatchWorld;

// ------------------------------------------------ a writer of older records
// Follows the layout rules version by version on its own, for the fixtures.
struct OldWriter {
  // The layout version being written. S consults it for the width of a number, and OldRecord for
  // which fields exist at all.
  int v;
  std::vector<uint8_t> b;
  void U8(int x) { b.push_back(uint8_t(x)); }
  // Low byte first, as in U32, whatever the byte order of the machine that runs the test.
  void I16(int x) {
    U8(x & 0xFF);
    U8((x >> 8) & 0xFF);
  }
  void U32(uint32_t x) {
    for (int i = 0; i < 4; ++i) U8(int(x >> (8 * i)) & 0xFF);
  }
  void F32(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    U32(u);
  }
  void F64(double d) {
    uint64_t u;
    std::memcpy(&u, &d, 8);
    U32(uint32_t(u));
    U32(uint32_t(u >> 32));
  }
  // A real number takes 8 bytes up to version 20 and 4 from 21 on, so offsets worked out for one
  // side of that change do not hold on the other. Values compared exactly after reading must be
  // exact in a float, as 0.25 and -0.75 are.
  void S(double d) { v >= 21 ? F32(float(d)) : F64(d); }
  // Writes exactly n bytes, filling up with zeros. A string of n characters or more leaves the
  // field without a terminator.
  void Name(const char* s, size_t n) {
    for (size_t i = 0; i < n; ++i) U8(i < std::strlen(s) ? s[i] : 0);
  }
};

// The values every fixture holds.
constexpr double kOrient[4] = {0.5, 0.25, -0.75, 0.125};
constexpr double kEnglishX = 0.25;

// Two teams of two, alternate shot; without teams two players.
std::vector<uint8_t> OldRecord(int v, int gameType = GT_NINE_BALL, bool teams = true) {
  // The order of the writes is the layout. Each version test adds, drops or widens a field, which
  // moves everything behind it, so a line moved here makes the reader take one field for another.
  OldWriter w{v, {}};
  // Format id 2 in the low half, the version in the high half: version 57 (0x39) gives the bytes
  // 02 00 39 00.
  w.U32(2u | uint32_t(v) << 16);
  for (int i = 0; i < 46; ++i) w.U8(0);
  if (v >= 36) w.U8(0);
  // A conspicuous value: a reader that failed to step over these four bytes would take it for the
  // mode bits that follow.
  if (v >= 20 && v <= 41) w.U32(0xDEADBEEF);
  w.U32(0x5);  // mode bits
  // Game block.
  for (double q : kOrient) w.S(q);
  for (double a : {-1.0, 0.0, 0.0}) w.S(a);
  for (double t : {kEnglishX, -0.5, 1.5}) w.S(t);
  if (v >= 46)
    for (double t : {0.125, 0.0, 2.0}) w.S(t);
  for (double s : {0.25, 0.5, 0.75, 96.0}) w.S(s);
  w.U8(1);                                                             // shooter
  if (v >= 52) w.U8(0);                                                // paired slot
  if (v >= 38) teams ? (w.U8(0), w.U8(1)) : (w.U8(0xFF), w.U8(0xFF));  // partner turns
  // Team play and its two shot counters are stored from version 53 on. From 38 to 52 only the
  // partner turns above are there, and 0xFF in both means no teams.
  if (v >= 53) teams ? (w.U8(1), w.U8(0), w.U8(2)) : (w.U8(0), w.U8(0), w.U8(0));
  w.U8(0);  // breaker
  w.I16(9);
  w.I16(5);
  w.U8(1), w.U8(3), w.U8(7);
  if (v >= 35)
    w.U32(0x10004);
  else
    w.U8(0x4);
  w.U8(2);
  w.U32(0x1FE);
  w.I16(4);
  for (double c : {1.0, 0.0, 20.0, 2.0, 0.0, -20.0, 3.0, 0.0, 4.0}) w.S(c);  // two positions, look-at
  w.I16(GS_SHOOT_1);
  w.U8(1), w.U8(5), w.U8(2);
  w.I16(0x30);
  if (v >= 32) w.U32(0x6);
  if (v >= 56) w.U32(0x3f3f), w.U32(77);
  if (v >= 51) w.U8(1), w.U8(1), w.U8(2);
  // Records before version 17 have room for two players only, and this count applies to the frame
  // sheets further down as well.
  const int slots = v < 17 ? 2 : 6;
  for (int i = 0; i < slots; ++i) {
    w.I16(10 + i), w.I16(i), w.I16(1), w.I16(3);
    w.U8(0xFF), w.U8(0), w.U8(2);
    for (int view = 0; view < 2; ++view) {
      for (double e : {1.0, -2.0, 3.0}) w.S(e);
      for (double q : kOrient) w.S(q);
      w.S(0.5), w.S(0.5);
      w.S(view == 1 && i == 0 ? 0.0 : 40.0);  // slot 0's aim distance 0 reads as 50
    }
    if (v >= 51) w.I16(12);
  }
  // Thirteen frames for each slot, 7 bytes a frame: six slots take 6 x 13 x 7 = 546 bytes.
  for (int i = 0; i < slots; ++i)
    for (int f = 0; f < 13; ++f) w.I16(f), w.U8(0xFF), w.U8(0xFF), w.U8(0xFF), w.U8(0), w.U8(0xFF);
  // Balls.
  for (int i = 0; i < 22; ++i) {
    // Neighbours are sqrt(2.5 x 2.5 + 1) = 2.69 apart, more than the 2 at which balls touch, so
    // the reader's overlap check passes.
    for (double p : {2.5 * i - 10.0, 0.0, -double(i)}) w.S(p);  // apart, on the bed
    for (double q : {1.0, 0.0, 0.0, 0.0}) w.S(q);
    // Ball 3 carries status 16, which reads as BALL_OFF_TABLE; the others are at rest. One odd
    // ball shows that statuses land on the right index.
    w.U8(i % 8), w.U8(i >= 9), w.U8(i == 3 ? 16 : 1), w.U8(0);
  }
  // Settings block.
  w.I16(gameType);
  if (v >= 33)
    w.U8(1), w.U8(2), w.U8(1), w.U8(2), w.U32(3);
  else
    w.I16(3);
  if (v >= 34) {
    w.U8(5), w.U8(1);
    w.F32(2.5f);
  }
  w.S(80.0);
  w.I16(4), w.I16(AIM_AIMING);
  w.U8(teams ? 4 : 2);
  const size_t nameSize = v >= 29 ? 128 : 32;
  w.Name("Ann!x", nameSize), w.U32(0);
  w.Name("Bob", nameSize), w.U32(1);
  if (teams) w.Name("Cy", nameSize), w.U32(0), w.Name("Di", nameSize), w.U32(1);
  if (v >= 41) w.Name("KnownTable", 32);
  if (v >= 42) {
    w.U32(1);
    w.F32(0.25f), w.F32(24.0f), w.F32(2.0f), w.F32(26.0f), w.F32(23.0f), w.F32(22.0f);
    if (v >= 45) w.U32(1);
  } else {
    // Before version 42 there are five numbers here, and the first is the table choice. The 99s
    // would stand out if the reader took one of the others for it.
    for (int i = 0; i < 5; ++i) w.U32(i == 0 ? 1 : 99);
  }
  if (v >= 55) {
    w.Name("c100", 32), w.Name("", 32);
    w.U32(0);
    for (float f : {0.2f, 0.3f, 1.25f, 0.5f, 1.5f, 0.5f, 60.0f, 0.0f}) w.F32(f);
  } else if (v >= 44) {
    w.Name("c100", 32), w.Name("", 32);
    w.U8(CUE_TYPE_BREAK);
    // Deflection is stored 22 times as large in these versions: 33 in the record reads back as
    // 1.5.
    w.F32(22.0f * 1.5f);
    w.F32(1.25f);
    if (v >= 47 && v <= 50) w.U8(1);
  } else {
    w.U32(7);
  }
  if (v >= 49) {
    // The size in front of a block must match what follows: 17 floats and 4 integers are 21 x 4 =
    // 84 bytes. A block with another size is refused.
    w.U32(84);
    // Values a table can have (a value out of range is refused).
    for (float f : {386.0f, 40.0f, 1.5f, 10.0f, 20.0f, 30.0f, 5.0f, 10.0f, 0.01f, 0.001f, 0.01f, 0.9f, 1.0f,
                    0.5f, 0.5f, 0.5f, 1.0f})
      w.F32(f);
    for (int i = 0; i < 4; ++i) w.U32(0);
    for (int block = 0; block < 2; ++block) {
      // 4 integers and 28 floats make 32 x 4 = 128 bytes. The second block's floats are 0.1
      // higher, so a reader that mixed up the two blocks would be caught.
      w.U32(128);
      for (int i = 0; i < 4; ++i) w.U32(uint32_t(i + 1));
      for (int i = 0; i < 28; ++i) w.F32(0.1f * float(block) + 0.025f * float(i));
    }
  }
  if (v >= 31) w.I16(5);
  if (v >= 37)
    w.Name("KnownRoom", 32);
  else
    w.I16(2);
  w.I16(30), w.U8(1), w.I16(25);
  w.S(50.0);
  if (v >= 50) w.U8(0);
  if (v >= 29) w.U32(2);
  // This flag has to stay the last byte: the bracket test sets it through bytes.back() and appends
  // the tournament block after it.
  w.U8(0);  // no tournament
  return w.b;
}

// ------------------------------------------------------------ the fixture

using recordtest::FakeStateLink;

struct RecordState : ::testing::Test {
  MatchWorld w;
  FakeStateLink link;
  // Needs link to exist already, and is destroyed before it, because members are torn down in
  // reverse order.
  ScopedLink<MatchStateLink> stateLink{&link};
  void SetUp() override {
    flowtest::LoadTable("HardTimes");
    // Taken after LoadTable, so these are the loaded table's values. Records from version 49 on
    // bring physics blocks of their own, and TearDown needs these copies to undo that for later
    // tests.
    core = *GetBDECorePhysics();
    rail = *GetBDERailPhysics();
    // The shot clock's settings belong to the module and not to the world, so they would carry
    // over from one test to the next. Hence the reset here and again in TearDown.
    ShotClock_ResetModule();
    w.StartMatch(GT_NINE_BALL, 2);
    link.playingCount = 2;
    std::snprintf(link.playing[0].name, 128, "Ann");
    std::snprintf(link.playing[1].name, 128, "Bob");
    link.playing[1].kind = PLAYER_COMPUTER;
    Game& g = *w.game;
    g.RackNewGame(GT_NINE_BALL);
    g.h_Shooter = 1;
    g.h_Score[0] = 3;
    g.h_ReturnState = GS_AIM;  // the reader turns any other resume state into aiming
    g.h_Handicap = {5, 1, 0, 0};
    const float value = 2.5f;
    // valueA is an integer field that here carries the bits of a float. An assignment would
    // convert 2.5 to 2; copying the four bytes keeps it.
    std::memcpy(&g.h_Handicap.valueA, &value, 4);
    for (int i = 0; i < kMaxPlayers; ++i) {
      // The x of the eye differs from slot to slot, so views stored under the wrong slot would
      // show up in the byte comparison.
      g.h_AimView[i] = {{1.0 + i, -2.0, 3.0}, {1, 0, 0, 0}, 40.0, 0.5, 0.5};
      g.h_ShotView[i] = g.h_AimView[i];
    }
    links::Camera().SetView(g.h_AimView[1]);
    ShotClock_Setup(30, 1, 20);
  }
  void TearDown() override {
    ShotClock_ResetModule();
    // The fixtures' physics blocks are not a table's: put the table's back.
    SetBDECorePhysics(core);
    SetBDERailPhysics(rail);
  }
  BDECorePhysics core{};
  BDEMaterial rail{};
  // Runs the real writer on the live game and cuts the buffer to the length it returns. A refused
  // write returns 0 and so gives an empty vector.
  std::vector<uint8_t> Write() {
    std::vector<uint8_t> out(kMatchStateSize);
    const size_t n = WriteGameState(out.data(), out.size());
    out.resize(n);
    return out;
  }
  // Runs the decoder by itself, so a test can look at the fields of a record without loading it
  // into the game. A refusal comes back as nullptr. The records live on the heap.
  static std::unique_ptr<MatchStateRecord> Decode(const std::vector<uint8_t>& bytes, MatchStateLink& l) {
    auto r = std::make_unique<MatchStateRecord>();
    auto base = std::make_unique<MatchStateRecord>();
    if (!DecodeMatchState(bytes.data(), bytes.size(), *base, l, r.get())) return nullptr;
    return r;
  }
};

// Everything a refused read must leave as it was.
struct Snapshot {
  GameLiveBlock undo;
  BallDisplayState undoBalls[kBallDisplayCount];
  int16_t type;
  uint8_t players;
  // Call counters of the fake link. They catch a refused read that installed players or loaded a
  // location before it gave up, even if the game's own fields look the same afterwards.
  int installs, loads;
  explicit Snapshot(const RecordState& t)
      : undo(t.w.game->h_Undo),
        type(t.w.game->h_GameType),
        players(t.w.game->h_PlayerCount),
        installs(t.link.installs),
        loads(t.link.loads) {
    std::memcpy(undoBalls, t.w.game->h_UndoBallStates, sizeof(undoBalls));
  }
  bool Same(const RecordState& t) const {
    // Compares raw bytes, so a difference in a field that no test names is noticed as well.
    return std::memcmp(&undo, &t.w.game->h_Undo, sizeof(undo)) == 0 &&
           std::memcmp(undoBalls, t.w.game->h_UndoBallStates, sizeof(undoBalls)) == 0 &&
           type == t.w.game->h_GameType && players == t.w.game->h_PlayerCount &&
           installs == t.link.installs && loads == t.link.loads;
  }
};

// Writes, spoils the live game, loads, and writes again. A field that the writer stores but the
// reader drops or changes shows up as a differing byte in the second record.
TEST_F(RecordState, WriteReadWriteGivesTheSameBytes) {
  const auto first = Write();
  ASSERT_GT(first.size(), 55u);
  EXPECT_EQ(first[0] | first[1] << 8 | first[2] << 16 | first[3] << 24, int(kMatchStateHeader));
  // The 47 bytes between the header and the mode bits are zero in an offline save. The last of
  // them, offset 50, is the online-save marker, and the reader refuses a record in which it is
  // set.
  for (int i = 4; i < 51; ++i) EXPECT_EQ(first[i], 0) << i;
  // Spoil the live game, then load the record back.
  Game& g = *w.game;
  g.h_Score[0] = 99;
  g.h_GameType = GT_EIGHT_BALL_WORLD;
  g_BallStates[1].d_loc[0] += 3.0;
  ASSERT_TRUE(LoadGameState(first.data(), first.size(), false));
  // Loading fills the undo copies of the live block and the balls. The score becomes visible in
  // the game only when RestoreUndo copies them over.
  g.RestoreUndo();
  EXPECT_EQ(g.h_Score[0], 3);
  EXPECT_EQ(g.h_GameType, GT_NINE_BALL);
  EXPECT_EQ(g.h_Handicap.kind, 5);
  float value;
  std::memcpy(&value, &g.h_Handicap.valueA, 4);
  EXPECT_EQ(value, 2.5f);
  EXPECT_EQ(link.installed.size(), 2u);
  EXPECT_STREQ(link.installed[1].name, "Bob");
  EXPECT_EQ(link.installed[1].kind, PLAYER_COMPUTER);
  uint8_t extensions = 0;
  int16_t length = 0;
  EXPECT_EQ(ShotClock_GetSettings(&extensions, &length), 30);
  EXPECT_EQ(extensions, 1);
  EXPECT_EQ(length, 20);
  const auto second = Write();
  ASSERT_EQ(second.size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "byte " << i;
  // The codec alone gives the same bytes too.
  auto r = Decode(first, link);
  ASSERT_TRUE(r);
  std::vector<uint8_t> third(kMatchStateSize);
  third.resize(EncodeMatchState(*r, third.data(), third.size()));
  EXPECT_EQ(third, first);
}

// With nobody in the playing list the record still carries one entry, kept apart from the players:
// the count stays 0 and the entry goes to practice.
TEST_F(RecordState, APracticeWritesOnePracticePlayerEntry) {
  link.playingCount = 0;
  const auto bytes = Write();
  auto r = Decode(bytes, link);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->playerCount, 0);
  EXPECT_STREQ(r->practice.name, "Practice");
  EXPECT_EQ(r->practice.kind, 4);
}

TEST_F(RecordState, SavingIsRefusedWhileAShotIsAnimated) {
  std::vector<uint8_t> buffer(kMatchStateSize);
  // Both directions are refused while balls move. The buffer is still all zeros at this point, and
  // the same save succeeds as soon as the flag is cleared.
  w.control->ballsMoving = 1;
  EXPECT_FALSE(SaveGameState(buffer.data(), buffer.size()));
  EXPECT_FALSE(LoadGameState(buffer.data(), buffer.size(), false));
  w.control->ballsMoving = 0;
  EXPECT_TRUE(SaveGameState(buffer.data(), buffer.size()));
}

TEST_F(RecordState, ARecordThatDoesNotFitIsRefused) {
  rhtest::LogCapture log;
  link.tourneyRunning = true;
  link.tourney.players = 64;
  link.tourney.matchCount = kMaxTourneyMatches;  // 128 x 26 bytes: past 4,096
  std::vector<uint8_t> buffer(kMatchStateSize);
  EXPECT_EQ(WriteGameState(buffer.data(), buffer.size()), 0u);
  EXPECT_FALSE(SaveGameState(buffer.data(), buffer.size()));
  EXPECT_TRUE(log.Contains("does not fit"));
  // Four matches take 4 x 26 = 104 bytes instead of 128 x 26 = 3,328. Nothing else has changed, so
  // the size alone caused the refusal.
  link.tourney.matchCount = 4;
  EXPECT_GT(WriteGameState(buffer.data(), buffer.size()), 0u);
}

// Every version's fixture reads, with the older versions' defaults.
TEST_F(RecordState, EveryLayoutVersionReads) {
  // Chosen around the layout changes, mostly the version before a change and the one that brings
  // it, such as 16 and 17 or 20 and 21. A new layout version needs its number here and its fields
  // in OldRecord.
  const int versions[] = {16, 17, 20, 21, 27, 28, 29, 31, 32, 33, 34, 35, 36, 37, 38, 40,
                          41, 42, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57};
  for (int v : versions) {
    SCOPED_TRACE(v);
    const auto bytes = OldRecord(v);
    auto r = Decode(bytes, link);
    ASSERT_TRUE(r);
    const GameLiveBlock& b = r->block;
    EXPECT_EQ(r->version, v);
    // Mirrored orientations up to 27.
    const double sign = v <= 27 ? -1.0 : 1.0;
    // Mirroring flips components 0 and 2 and leaves 1 alone: 0.5, 0.25, -0.75 becomes -0.5, 0.25,
    // 0.75.
    EXPECT_DOUBLE_EQ(r->cameraOrient[0], sign * kOrient[0]);
    EXPECT_DOUBLE_EQ(r->cameraOrient[1], kOrient[1]);
    EXPECT_DOUBLE_EQ(r->cameraOrient[2], sign * kOrient[2]);
    EXPECT_DOUBLE_EQ(b.h_AimView[1].orient[2], sign * kOrient[2]);
    EXPECT_DOUBLE_EQ(b.h_Stroke.englishX, v <= 40 ? -kEnglishX : kEnglishX);
    // The requested english is a field of its own from version 46 on. Earlier it is copied from
    // the english after the sign change, so version 40 gives -0.25 for both.
    EXPECT_DOUBLE_EQ(b.h_Stroke.reqEnglishX, v >= 46 ? 0.125 : b.h_Stroke.englishX);
    EXPECT_DOUBLE_EQ(b.h_Stroke.speed, 96.0);
    EXPECT_EQ(b.h_Shooter, 1);
    EXPECT_EQ(b.h_LastInning, 0);  // stored from 52, the shooter (1) with its lowest bit flipped before
    EXPECT_EQ(b.h_NextPartner[0], v >= 38 ? 0 : 0xFF);
    if (v >= 53) {
      EXPECT_EQ(b.h_TeamPlay, 2);
      EXPECT_EQ(b.h_TeamShot[0], 1);
      EXPECT_EQ(b.h_TeamShot[1], 0);
    } else if (v >= 38) {
      // Between 38 and 52 the mode is not in the record. The reader works out team play 2 from
      // partner turns that are not 0xFF, and fills in the shot counters.
      EXPECT_EQ(b.h_TeamPlay, 2);
      EXPECT_EQ(b.h_TeamShot[1], 1);
    } else {
      EXPECT_EQ(b.h_TeamPlay, 0);
    }
    EXPECT_EQ(b.h_MatchGoal, 5);
    EXPECT_EQ(b.h_ResultDetail, 7);
    EXPECT_EQ(b.h_Flags, v >= 35 ? 0x10004u : 0x4u);
    EXPECT_EQ(b.h_Pocketed, 0x1FEu);
    EXPECT_DOUBLE_EQ(b.h_SavedSpotBall[2], -20.0);
    EXPECT_DOUBLE_EQ(r->cameraLookAt[2], 4.0);
    EXPECT_EQ(b.h_ReturnState, GS_AIM);  // GS_SHOOT_1 -> GS_SHOOT -> aim
    EXPECT_EQ(b.h_SpotMask, 0x30);
    EXPECT_EQ(b.h_TouchingMask, v >= 32 ? 6u : 0u);
    EXPECT_EQ(b.h_RuleState, v >= 56 ? 77 : 0);
    EXPECT_EQ(b.h_PivotMode, v >= 51 ? 2 : 0);
    const int slots = v < 17 ? 2 : 6;
    EXPECT_EQ(b.h_Score[slots - 1], 10 + slots - 1);
    EXPECT_DOUBLE_EQ(b.h_AimView[0].distance, 50.0);
    EXPECT_DOUBLE_EQ(b.h_AimView[1].distance, 40.0);
    EXPECT_EQ(b.h_LagDistance[0], v >= 51 ? 12 : kLagNotYet);
    EXPECT_EQ(b.h_FrameSheet[slots - 1][12].total, 12);
    EXPECT_EQ(b.h_FrameSheet[0][0].rolls, -1);
    // The frame's last two bytes are 0 and 0xFF. Taken low byte first they make 0xff00, so this
    // also pins the byte order.
    EXPECT_EQ(b.h_FrameSheet[0][0].bonus, 0xff00);
    EXPECT_EQ(r->balls[3].status, BALL_OFF_TABLE);
    EXPECT_EQ(r->balls[21].status, BALL_AT_REST);
    EXPECT_DOUBLE_EQ(r->balls[21].pos[2], -21.0);
    EXPECT_EQ(r->gameType, GT_NINE_BALL);
    EXPECT_EQ(r->rules.variant, 3);
    EXPECT_EQ(r->rules.callShot, v >= 33 ? 2 : 0);
    EXPECT_EQ(r->handicap.kind, v >= 34 ? 5 : 0);
    EXPECT_DOUBLE_EQ(r->strokeSpeed, 80.0);
    EXPECT_EQ(r->playerCount, 4);
    EXPECT_STREQ(r->players[0].name, "Ann!x");
    EXPECT_EQ(r->players[1].kind, 1);
    EXPECT_STREQ(r->tableName, v >= 41 ? "KnownTable" : "DefaultTable");
    EXPECT_EQ(r->table.tableChoice, 1);
    // Before version 42 the record has only the number of the table choice and no speeds or pocket
    // sizes, and this flag tells whoever installs the record so.
    EXPECT_EQ(r->tableFromChoice, v < 42);
    if (v >= 42) {
      EXPECT_EQ(r->table.pocketWidth, 2);
      EXPECT_FLOAT_EQ(r->table.slip, 22.0f);
      EXPECT_EQ(r->table.cloth, v >= 45 ? 1 : -1);
    }
    if (v >= 55) {
      EXPECT_FLOAT_EQ(r->stick.half_width, 0.2f);
      EXPECT_EQ(r->cueOverrideMode, -1);
    } else if (v >= 44) {
      EXPECT_EQ(r->stick.index, 0);  // the break cue
      EXPECT_FLOAT_EQ(r->stick.deflection, 1.5f);
      EXPECT_FLOAT_EQ(r->stick.boost, 1.25f);
      // Versions 47 to 50 carry an extra byte, here 1, which reads as mode 0. The neighbours 44 to
      // 46 and 51 to 54 lack it and get 2.
      EXPECT_EQ(r->cueOverrideMode, v >= 47 && v <= 50 ? 0 : 2);
    } else {
      EXPECT_STREQ(r->cueName, "c100");
      EXPECT_FLOAT_EQ(r->stick.deflection, 1.8181819f);
      EXPECT_FLOAT_EQ(r->stick.boost, 1.3f);
      EXPECT_EQ(r->cueOverrideMode, 0);
    }
    EXPECT_EQ(r->hasPhysics, v >= 49);
    if (v >= 49) {
      EXPECT_FLOAT_EQ(r->core.gravity, 386.0f);
      EXPECT_EQ(r->rail.third_points, 4);
      // The rail is the second of the two 128-byte blocks, hence the 0.1. The threshold is its
      // last float: 0.1 + 0.025 x 27 = 0.775.
      EXPECT_FLOAT_EQ(r->rail.callback_threshold, 0.1f + 0.025f * 27);
    }
    EXPECT_EQ(r->skillLevel, v >= 31 ? 5 : 3);
    if (v >= 37) {
      EXPECT_STREQ(r->roomName, "KnownRoom");
    } else {
      EXPECT_EQ(r->roomId, 2);
    }
    EXPECT_EQ(r->clockTime, 30);
    EXPECT_EQ(r->clockExtensionLength, 25);
    EXPECT_DOUBLE_EQ(r->fieldOfView, 50.0);
    EXPECT_EQ(r->animationOption, v >= 50 ? 0 : 1);
    EXPECT_EQ(r->trainingAids, v >= 29 ? 2 : 0);
    EXPECT_FALSE(r->tourney.running);
  }
}

TEST_F(RecordState, AnOldRecordLoadsIntoTheGame) {
  // One version from before the 4-byte reals and two from after, all three older than the physics
  // blocks, so the whole way into the game is covered for old layouts.
  for (int v : {20, 36, 47}) {
    SCOPED_TRACE(v);
    const auto bytes = OldRecord(v);
    ASSERT_TRUE(LoadGameState(bytes.data(), bytes.size(), false));
    EXPECT_EQ(w.game->h_Undo.h_Score[1], 11);
    EXPECT_EQ(w.game->h_UndoBallStates[3].d_status, BALL_OFF_TABLE);
    // A record holds 22 balls, 0 to 21. Display slots past those must come out as off the table,
    // or an old ball would stay visible there.
    EXPECT_EQ(w.game->h_UndoBallStates[22].d_status, BALL_OFF_TABLE);
    EXPECT_EQ(w.game->h_PlayerCount, 4);
  }
}

// Bowlliards: the side that has played fewer frames than the loaded shooter plays.
TEST_F(RecordState, BowlliardsGivesTheShotToTheSideBehindInFrames) {
  for (int behind : {0, 3}) {
    SCOPED_TRACE(behind);
    auto bytes = OldRecord(57, GT_BOWLLIARDS, false);
    // Positions in a version-57 record. A slot is 93 bytes: four 16-bit numbers and three bytes,
    // two views of 40 bytes, and a 16-bit lag distance. The frame number is the second of the
    // three bytes, at 8 + 1 = 9.
    const size_t slots = 207, perSlot = 93, ballsOwed = 9;
    bytes[129] = 0;                              // no team play
    bytes[slots + ballsOwed] = uint8_t(behind);  // slot 0's frame number
    bytes[slots + perSlot + ballsOwed] = 3;      // the shooter, slot 1
    ASSERT_TRUE(LoadGameState(bytes.data(), bytes.size(), false));
    // Slot 0 with 0 frames is behind the loaded shooter's 3 and gets the shot. With 3 frames each
    // nobody is behind, and the loaded shooter, slot 1, keeps it.
    EXPECT_EQ(w.game->h_Undo.h_Shooter, behind < 3 ? 0 : 1);
  }
}

// One change per row; each must be refused and change nothing.
TEST_F(RecordState, DamagedRecordsAreRefusedWithNothingChanged) {
  const auto good = OldRecord(57);
  // The unpatched record must be accepted first. Otherwise the rows below could be refused for a
  // reason that has nothing to do with their patch.
  ASSERT_TRUE(Decode(good, link));
  // Offsets in a version-57 record.
  const size_t gameBlock = 55;
  // Each offset builds on the one before and mirrors the order of writes in OldRecord, so a
  // changed field size there has to be changed here too. This one comes to 55 + 16 + 36 + 16 =
  // 123.
  const size_t shooter = gameBlock + 16 + 12 * 3 + 16;
  const size_t breaker = shooter + 7;
  const size_t gamesToWin = breaker + 3;
  // Points at slot 0's first view, 218. The final 11 are the numbers and bytes that open a slot,
  // which is why balls takes 11 off again to get the slot's start, 207.
  const size_t slotViews =
      gameBlock + 16 + 36 + 16 + 8 + 4 + 3 + 4 + 1 + 4 + 2 + 24 + 12 + 2 + 5 + 4 + 8 + 3 + 11;
  const size_t perSlot = 8 + 3 + 40 + 40 + 2;
  const size_t balls = gameBlock + (slotViews - gameBlock - 11) + 6 * perSlot + 6 * 13 * 7;
  const size_t settings = balls + 22 * 32;
  const size_t playerCount = settings + 2 + 8 + 6 + 4 + 4;
  const size_t firstKind = playerCount + 1 + 128;
  const size_t tableName = playerCount + 1 + 4 * 132;
  const size_t physics = tableName + 32 + 32 + 64 + 36;
  const size_t roomName = physics + 4 + 84 + 2 * 132 + 2;
  const size_t ballsOwed = slotViews - 2;  // of slot 0
  struct Patch {
    size_t offset;
    std::vector<uint8_t> bytes;
  };
  struct Case {
    const char* what;
    std::vector<Patch> patches;
    const char* message;
  };
  auto f32 = [](float f) {
    uint8_t b[4];
    std::memcpy(b, &f, 4);
    return std::vector<uint8_t>(b, b + 4);
  };
  const std::vector<uint8_t> nanV = f32(std::nanf(""));
  // Ball i's x and z of a version-57 record.
  auto ballAt = [&](int i, float x, float z) {
    return std::vector<Patch>{{balls + 32 * size_t(i), f32(x)}, {balls + 32 * size_t(i) + 8, f32(z)}};
  };
  std::vector<Patch> oneSpot;
  // All ten balls of a nine-ball rack go to (1, 2), a place on the bed, so that it is the overlap
  // and not the position that gets refused.
  for (int i = 0; i < 10; ++i)
    for (const Patch& p : ballAt(i, 1.0f, 2.0f)) oneSpot.push_back(p);
  const std::vector<Case> cases = {
      {"version 58", {{2, {58, 0}}}, "unknown format or version"},
      {"format id 3", {{0, {3}}}, "unknown format or version"},
      {"an online-save marker", {{50, {1}}}, "an online save"},
      {"shooter 6", {{shooter, {6}}}, "shooter or breaker out of range"},
      {"shooter negative", {{shooter, {0xFF}}}, "shooter or breaker out of range"},
      {"shooter 4 of four players", {{shooter, {4}}}, "shooter or breaker out of range"},
      {"breaker 6", {{breaker, {6}}}, "shooter or breaker out of range"},
      {"breaker 4 of four players", {{breaker, {4}}}, "shooter or breaker out of range"},
      {"next partner 126", {{shooter + 2, {126}}}, "a next partner out of range"},
      {"next partner 2 of side 1", {{shooter + 3, {2}}}, "a next partner out of range"},
      {"team play 3", {{shooter + 6, {3}}}, "unknown team-play mode"},
      {"the result's player 4", {{shooter + 12, {4}}}, "a result's player out of range"},
      {"the break shooter 5", {{shooter + 82, {5}}}, "a result's player out of range"},
      {"bowlliards frame 13",
       {{settings, {GT_BOWLLIARDS, 0}}, {ballsOwed, {13}}},
       "a frame outside the frame sheet"},
      {"negative games to win", {{gamesToWin, {0xFF, 0xFF}}}, "negative games to win"},
      {"a view that is not finite", {{slotViews + 4, nanV}}, "a view is not finite"},
      {"a ball that is not finite", {{balls, nanV}}, "a ball is not finite"},
      {"a ball status of 9", {{balls + 30, {9}}}, "a ball status is unknown"},
      {"the cue ball at (1e7, -1e7)", ballAt(0, 1e7f, -1e7f), "a ball off the bed"},
      {"a ball past the cushions of this table", ballAt(2, 0.0f, 60.0f), "a ball off the bed"},
      {"a ball above the bed", {{balls + 4, f32(-10.0f)}}, "a ball off the bed"},
      {"every ball on one spot", oneSpot, "two balls in one another"},
      {"two balls half a radius apart", ballAt(5, 2.5f * 4 - 10.0f, -4.5f), "two balls in one another"},
      {"game type 31", {{settings, {31, 0}}}, "game type outside 0-30"},
      {"handicap kind 6", {{settings + 2 + 8, {6}}}, "unknown handicap kind"},
      {"7 players", {{playerCount, {7}}}, "more than 6 players"},
      {"player kind 5", {{firstKind, {5, 0, 0, 0}}}, "unknown player kind"},
      {"unknown table", {{tableName, {'X'}}}, "unknown table"},
      {"core physics block of 83 bytes", {{physics, {83}}}, "core physics block of a wrong size"},
      {"unknown room", {{roomName, {'X'}}}, "unknown room"},
      {"a room name that fills its field", {{roomName, std::vector<uint8_t>(32, 'X')}}, "unknown room"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row starts from a fresh copy, so patches do not add up. The snapshot and the log are
    // new per row too, and a message from an earlier row cannot satisfy this one.
    auto bad = good;
    for (const Patch& p : c.patches) {
      ASSERT_LE(p.offset + p.bytes.size(), bad.size());
      std::memcpy(bad.data() + p.offset, p.bytes.data(), p.bytes.size());
    }
    const Snapshot before(*this);
    rhtest::LogCapture log;
    EXPECT_FALSE(ReadGameState(bad.data(), bad.size(), false));
    EXPECT_TRUE(before.Same(*this));
    EXPECT_TRUE(log.Contains("Match state record refused")) << log.Text();
    // The text pins down which check refused the record. Without it a row could pass because some
    // other check happened to object to its patch.
    EXPECT_TRUE(log.Contains(c.message)) << log.Text();
  }
  // The full field was asked for as a name of 31 bytes and its terminator.
  EXPECT_EQ(link.askedRoom, std::string(31, 'X'));
  // Team play needs its four players.
  {
    // A two-player record that decodes by itself; with the team-play byte set to 2 it claims a
    // mode its player list cannot fill.
    auto pair = OldRecord(57, GT_NINE_BALL, false);
    ASSERT_TRUE(Decode(pair, link));
    pair[shooter + 6] = 2;
    const Snapshot before(*this);
    rhtest::LogCapture log;
    EXPECT_FALSE(ReadGameState(pair.data(), pair.size(), false));
    EXPECT_TRUE(before.Same(*this));
    EXPECT_TRUE(log.Contains("team play without four players")) << log.Text();
  }
  // Balls touching are a position.
  {
    auto touching = good;
    // Ball 4 lies at (0, -4) and ball 5 goes to (0, -2), a distance of exactly 2. That is contact
    // and is accepted, while the row above with 0.5 between the same two balls is refused.
    for (const Patch& p : ballAt(5, 2.5f * 4 - 10.0f, -4.0f + 2.0f))
      std::memcpy(touching.data() + p.offset, p.bytes.data(), p.bytes.size());
    EXPECT_TRUE(ReadGameState(touching.data(), touching.size(), false));
  }
  // Every shorter length runs past the data somewhere.
  for (size_t n = 0; n < good.size(); ++n) {
    const Snapshot before(*this);
    ASSERT_FALSE(ReadGameState(good.data(), n, false)) << n;
    ASSERT_TRUE(before.Same(*this)) << n;
  }
  // A location that does not load refuses the record.
  link.loadResult = 5;
  // The bytes are the good ones, so only the failed load can be the reason. The game must not be
  // left marked active at a location that did not load.
  EXPECT_FALSE(ReadGameState(good.data(), good.size(), false));
  EXPECT_FALSE(w.set->IsGameActive());
}

// The fuzzers' find: a saved team-play game whose next partner of side 0 reads
// 126 seated shooter 127. Refused with the reader's message, nothing changed;
// with the byte put back the same file loads.
TEST_F(RecordState, ASavedGameWithANextPartnerOutOfRangeIsRefused) {
  const std::string file =
      rhtest::ReadWholeFile(rhtest::SourceDir() + "/tests/fuzz/regress/matchstate/next-partner-126.bin");
  std::vector<uint8_t> bytes(file.begin(), file.end());
  // Offset 125, two bytes after the shooter. The two checks below stop the test with a clear
  // failure if the stored file is replaced by one with another layout.
  const size_t partner = 55 + 16 + 36 + 16 + 2;
  ASSERT_GT(bytes.size(), partner);
  ASSERT_EQ(bytes[partner], 126);
  link.playingCount = 4;
  const Snapshot before(*this);
  rhtest::LogCapture log;
  EXPECT_FALSE(LoadGameState(bytes.data(), bytes.size(), false));
  EXPECT_TRUE(log.Contains("Match state record refused - a next partner out of range"));
  EXPECT_TRUE(before.Same(*this));
  bytes[partner] = 0;
  ASSERT_TRUE(LoadGameState(bytes.data(), bytes.size(), false));
  EXPECT_EQ(w.game->h_Undo.h_TeamPlay, 2);
  EXPECT_EQ(w.game->h_PlayerCount, 4);
}

// The tournament block: the roster indexes of a record (values 2 and 3) are
// checked, not its ratings; the field, the format and the position must fit.
TEST_F(RecordState, TournamentBracketsAreChecked) {
  link.roster = 3;
  struct Case {
    const char* what;
    int format, players, match, round, bracket;
    int16_t roster1, roster2;
    bool ok;
  };
  // A single-elimination field of 4 has 3 matches in rounds 0 and 1, so match 3 and round 2 are
  // refused. In double elimination it has 7 matches and rounds 0 to 5, so round 6 is the first one
  // outside.
  const Case cases[] = {
      {"ratings above the roster's size", 0, 4, 2, 1, 3, 2, -1, true},
      {"player 2's roster index outside the roster", 0, 4, 0, 0, 3, 0, 3, false},
      {"player 1's roster index outside the roster", 0, 4, 0, 0, 3, 3, 0, false},
      {"a roster index below -1", 0, 4, 0, 0, 3, -2, 0, false},
      {"double elimination up to its second final", 1, 4, 6, 5, 7, 1, 2, true},
      {"a round past the second final", 1, 4, 0, 6, 7, 1, 2, false},
      {"a round past the final", 0, 4, 0, 2, 3, 1, 2, false},
      {"a negative round", 0, 4, 0, -1, 3, 1, 2, false},
      {"a current match outside the bracket", 0, 4, 3, 0, 3, 1, 2, false},
      {"an unknown format", 2, 4, 0, 0, 3, 1, 2, false},
      {"a field of 3", 0, 3, 0, 0, 2, 1, 2, false},
      {"a field of 1", 0, 1, 0, 0, 1, 1, 2, false},
      {"a field of 128", 0, 128, 0, 0, 127, 1, 2, false},
      {"a 64-player field", 0, 64, 0, 0, 63, 1, 2, true},
      {"a bracket larger than the block holds", 0, 4, 0, 0, kMaxTourneyMatches + 1, 1, 2, false},
      {"no bracket for the field", 0, 4, 0, 0, 0, 1, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto bytes = OldRecord(57);
    bytes.back() = 1;  // running
    // Format, field, current match and round follow the running flag as 16-bit numbers, low byte
    // first. The cast to unsigned lets -1 come out as FF FF.
    for (int v : {c.format, c.players, c.match, c.round})
      bytes.push_back(uint8_t(v)), bytes.push_back(uint8_t(uint16_t(v) >> 8));
    // The record does not say how many matches follow. The reader gets that number from the link,
    // so the bytes appended below must agree with it.
    link.bracket = c.bracket;
    // For the row with one match too many only as many records as the block holds are written; the
    // bracket size itself has to be what gets refused.
    const int records = std::min(c.bracket, kMaxTourneyMatches);
    for (int m = 0; m < records; ++m) {
      // ids 1 and 2, the case's roster indexes in the second record, ratings 1850 and 1900.
      const int16_t values[13] = {1,
                                  2,
                                  int16_t(m == 1 ? c.roster1 : 0),
                                  int16_t(m == 1 ? c.roster2 : -1),
                                  1850,
                                  1900,
                                  -1,
                                  0,
                                  0,
                                  0,
                                  0,
                                  -1,
                                  -1};
      for (int16_t v : values) bytes.push_back(uint8_t(v)), bytes.push_back(uint8_t(uint16_t(v) >> 8));
    }
    EXPECT_EQ(Decode(bytes, link) != nullptr, c.ok);
    if (c.ok) {
      // Two bytes less cut off the last value of the last match. The reader must notice this and
      // not accept a bracket with an unfinished record.
      bytes.resize(bytes.size() - 2);  // the last record cut short
      EXPECT_FALSE(Decode(bytes, link));
    }
  }
}

// A running tournament is written with the match and handed back on a load,
// its players looked up again by name: the profile player for roster index
// -1, the roster's opponents for the others; a winner keeps his side.
TEST_F(RecordState, ATournamentGoesThroughTheRecordAndBack) {
  link.playing[0].kind = 4;  // the profile player "Ann"
  link.roster = 8;
  link.bracket = 3;
  link.tourneyRunning = true;
  TourneyState& t = link.tourney;
  t.format = 0;
  t.players = 4;
  t.currentMatch = 2;
  t.currentRound = 1;
  t.matchCount = 3;
  // The first seven columns are the two ids, the two roster indexes, the two ratings and the
  // winner's id. The ids 10 to 13 belong to the saving session and mean nothing after a load.
  const int16_t records[3][13] = {
      {10, 11, -1, 4, 1500, 1600, 10, 0, 0, 3, 1, -1, -1},  // the human beat roster 4
      {12, 13, 5, 6, 1700, 1800, 13, 0, 1, 2, 3, 0, 1},     // roster 6 beat roster 5
      {10, 13, -1, 6, 1500, 1800, -1, 1, 0, 1, 0, -1, -1},  // the final, running
  };
  for (int m = 0; m < 3; ++m) std::memcpy(t.matches[m].values, records[m], sizeof records[m]);
  const auto bytes = Write();
  ASSERT_FALSE(bytes.empty());
  auto r = Decode(bytes, link);
  ASSERT_TRUE(r);
  ASSERT_TRUE(r->tourney.running);
  EXPECT_EQ(r->tourney.matchCount, 3);
  // Decoding hands the matches over byte for byte, old ids included. The new ids are put in only
  // when the record is loaded into the game.
  EXPECT_EQ(std::memcmp(r->tourney.matches, t.matches, 3 * sizeof(TourneyMatchRecord)), 0);

  ASSERT_TRUE(LoadGameState(bytes.data(), bytes.size(), false)) << link.resolved.size();
  ASSERT_EQ(link.restored.size(), 1u);
  const TourneyState& back = link.restored[0];
  EXPECT_EQ(back.players, 4);
  EXPECT_EQ(back.currentMatch, 2);
  EXPECT_EQ(back.currentRound, 1);
  // Resolved: the profile player "Ann" is 100, roster index i is 200 + i.
  const int16_t ids[3][3] = {{100, 204, 100}, {205, 206, 206}, {100, 206, -1}};
  for (int m = 0; m < 3; ++m) {
    SCOPED_TRACE(m);
    EXPECT_EQ(back.matches[m].values[TMV_ID1], ids[m][0]);
    EXPECT_EQ(back.matches[m].values[TMV_ID2], ids[m][1]);
    EXPECT_EQ(back.matches[m].values[TMV_WINNER], ids[m][2]);
    EXPECT_EQ(back.matches[m].values[TMV_RATING2], records[m][TMV_RATING2]);
    EXPECT_EQ(back.matches[m].values[9], records[m][9]);
  }
  for (const std::string& name : link.resolved) EXPECT_EQ(name, "Ann");
}

// Random damage under the sanitizers: never a crash, and a refusal changes nothing.
TEST_F(RecordState, MutatedRecordsNeverCrash) {
  const auto good = OldRecord(57);
  // With a fixed seed this generator gives the same sequence on each platform, so the round number
  // in a failure is enough to repeat it.
  std::mt19937 rng(1234);
  int refused = 0;
  for (int round = 0; round < 1500; ++round) {
    auto bad = good;
    const int flips = 1 + int(rng() % 4);
    // The value XORed in is 1 to 255, not 0, so a single flip does change its byte.
    for (int f = 0; f < flips; ++f) bad[rng() % bad.size()] ^= uint8_t(1 + rng() % 255);
    // About one round in eight also cuts the record short, which mixes damaged values with missing
    // ones.
    const size_t length = rng() % 8 == 0 ? rng() % bad.size() : bad.size();
    const Snapshot before(*this);
    // Some damage leaves a valid record, which is then read in and changes the game. That is why
    // the snapshot is taken anew in each round.
    if (!ReadGameState(bad.data(), length, true)) {
      ++refused;
      ASSERT_TRUE(before.Same(*this)) << round;
    }
  }
  EXPECT_GT(refused, 0);
}

TEST(RecordStick, CueTypesGiveTheirStickRecords) {
  struct Case {
    int gameType, cueType;
    double deflection;
    int index;
    float halfWidth, radius, pinch, miscue;
  };
  const Case cases[] = {
      {GT_NINE_BALL, CUE_TYPE_PLAY, 1.5, 1, 0.23f, 0.33f, 0.4f, 0.5555556f},
      {GT_NINE_BALL, CUE_TYPE_SHAFT, 1.1818181, 1, 0.21f, 0.29f, 0.4f, 0.5555556f},
      {GT_NINE_BALL, CUE_TYPE_PLAY_UK, 1.19, 1, 0.21f, 0.29f, 0.4f, 0.5555556f},
      {GT_SNOOKER, CUE_TYPE_PLAY_UK, 1.1818181, 1, 0.18f, 0.22f, 0.4f, 0.5555556f},
      {GT_PUB_WORLD, CUE_TYPE_PLAY, 1.5, 1, 0.18f, 0.22f, 0.4f, 0.5555556f},
      {GT_ENGLISH_BILLIARDS, CUE_TYPE_PLAY, 1.5, 1, 0.18f, 0.22f, 0.4f, 0.5555556f},
      {GT_SNOOKER, CUE_TYPE_BREAK, 1.5, 0, 0.23f, 0.33f, 0.4f, 0.4888889f},
      {GT_NINE_BALL, CUE_TYPE_JUMP, 1.5, 0, 0.24f, 0.37f, 0.9f, 0.4888889f},
      {GT_NINE_BALL, 9, 1.5, 1, 0.23f, 0.33f, 0.3f, 0.5277778f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gameType << "/" << c.cueType);
    rhtest::LogCapture log;
    BDEStickSpec s{};
    SetBDEStickSpecForCueType(c.gameType, c.cueType, c.deflection, 1.25, &s);
    EXPECT_EQ(s.index, c.index);
    EXPECT_FLOAT_EQ(s.half_width, c.halfWidth);
    EXPECT_FLOAT_EQ(s.radius, c.radius);
    EXPECT_FLOAT_EQ(s.pinch, c.pinch);
    EXPECT_FLOAT_EQ(s.miscue_limit, c.miscue);
    EXPECT_FLOAT_EQ(s.boost, 1.25f);
    EXPECT_FLOAT_EQ(s.deflection, float(c.deflection));
    EXPECT_FLOAT_EQ(s.length, 60.0f);
    EXPECT_FLOAT_EQ(s.butt_radius, 0.0f);
    // Compared both ways: type 9 must log the message and still give a usable record, and the
    // known types must not log it.
    EXPECT_EQ(log.Contains("CueManager::SetBDEStickSpec - Whut Whoa - unknown cue type"), c.cueType == 9);
  }
}

TEST(RecordTableFile, WrittenThroughATemporaryFileAndReadBack) {
  const std::string dir = ::testing::TempDir();
  const std::string path = dir + "/table_settings.bin";
  // The table speed, 26, comes before the cushion speed, 24, in the arguments. Each number differs
  // from the others, so two swapped fields would be seen on reading back.
  TableSettings s("KnownTable", 2, 1, 26.0f, 24.0f, 3, 0.25f, 23.0f, 22.0f);
  ASSERT_TRUE(WriteTableSettingsFile(path.c_str(), s));
  // After a successful write the temporary file must be gone, leaving only the file under its
  // final name.
  FILE* tmp = std::fopen((path + ".tmp").c_str(), "rb");
  EXPECT_EQ(tmp, nullptr);
  if (tmp) std::fclose(tmp);
  const std::string bytes = rhtest::ReadWholeFile(path);
  ASSERT_EQ(bytes.size(), 64u);
  // Format id 2 and version 57, then the name: 4 + 10 = 14 bytes. The literal contains zero bytes,
  // so a string comparison would stop too early.
  EXPECT_EQ(std::memcmp(bytes.data(), "\x02\x00\x39\x00KnownTable", 14), 0);
  TableSettings back;
  ASSERT_TRUE(ReadTableSettingsFile(path.c_str(), &back));
  EXPECT_STREQ(back.tableName, "KnownTable");
  EXPECT_EQ(back.tableChoice, 2);
  EXPECT_EQ(back.pocketWidth, 3);
  EXPECT_FLOAT_EQ(back.cushionCut, 0.25f);
  EXPECT_FLOAT_EQ(back.cushionSpeed, 24.0f);
  EXPECT_FLOAT_EQ(back.tableSpeed, 26.0f);
  EXPECT_FLOAT_EQ(back.cushionGrab, 23.0f);
  EXPECT_FLOAT_EQ(back.slip, 22.0f);
  // A short or foreign file is refused and leaves the settings alone.
  for (const std::string& content : {bytes.substr(0, 63), std::string(64, 'x')}) {
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(content.data(), 1, content.size(), f);
    std::fclose(f);
    rhtest::LogCapture log;
    // The read goes into a copy with known contents, so a partly filled result would show in the
    // name.
    TableSettings kept = back;
    EXPECT_FALSE(ReadTableSettingsFile(path.c_str(), &kept));
    EXPECT_STREQ(kept.tableName, "KnownTable");
    EXPECT_TRUE(log.Contains("ReadTableSettingsFile"));
  }
  EXPECT_FALSE(ReadTableSettingsFile((dir + "/missing.bin").c_str(), &back));
}

TEST(RecordOnline, NoOnlineSaveHeaderIsReadOffline) {
  OnlineSaveHeader header{};
  // The file name is made up. With no online link installed the answer is -2.
  EXPECT_EQ(ReadOnlineSaveHeader("whatever.rho", &header, "Ann"), -2);
}

}  // namespace
