#pragma once
// The record of the match in progress. Plain public data with methods: the live
// block (GameLiveBlock, everything a shot's undo restores), its undo copy, the
// undo copy of the ball display states, then the settings block.
//
// Ball numbers: 0 the cue ball, 1 to 22 object balls. A ball mask has bit i-1 for
// object ball i, except the bank and kick masks (bit i for ball i). Player indexes
// are the six match slots; in team play per-player arrays are indexed by team
// (player index >> 1).
#include <cstdint>

#include "match/game/BallDisplayState.h"
#include "match/game/CameraView.h"
#include "physics/bdeRecords.h"
#include "physics/table/TableSettings.h"

constexpr int kGameTypeCount = 31;  // codes 0 to 30
constexpr int kMaxPlayers = 6;
constexpr int kFrameSheetFrames = 13;

// Game-type codes.
enum : int32_t {
  GT_PRACTICE = 0,
  GT_STRAIGHT_POOL = 1,
  GT_NINE_BALL = 2,
  GT_ROTATION = 3,
  GT_TEN_BALL = 4,
  GT_SIX_BALL = 5,
  GT_THREE_BALL = 6,
  GT_ONE_POCKET = 7,
  GT_BANK_POOL = 8,
  GT_FIFTEEN_BALL = 9,
  GT_BASIC_POCKET = 10,
  GT_COWBOY = 11,
  GT_HONOLULU = 12,
  GT_BOWLLIARDS = 13,
  GT_CRIBBAGE = 14,
  GT_SNOOKER = 15,
  GT_THREE_CUSHION = 16,
  GT_ONE_CUSHION = 17,
  GT_EIGHT_BALL_US2 = 18,
  GT_EIGHT_BALL_US_BAR = 19,
  GT_PUB_OLD_2 = 20,
  GT_EIGHT_BALL_WORLD = 21,
  GT_ENGLISH_BILLIARDS = 22,
  GT_STRAIGHT_RAIL = 23,
  GT_FOUR_BALL = 24,
  GT_BALKLINE = 25,
  GT_PUB_OLD_1 = 26,
  GT_PUB_WORLD = 27,
  GT_BLACK_BALL = 28,
};

// h_Flags bits.
enum : uint32_t {
  GF_BREAK = 0x1,
  GF_BALL_IN_HAND = 0x2,
  GF_BEHIND_HEAD_STRING = 0x4,
  GF_PUSH_OUT_AVAILABLE = 0x8,
  GF_PUSH_OUT_DECLARED = 0x10,
  GF_TWO_VISITS = 0x20,
  GF_CHOICE = 0x40,
  GF_JUMP_CUE = 0x80,
  GF_FREE_BALL = 0x100,
  GF_SAFETY = 0x200,
  GF_MISS_RULE = 0x400,
  GF_LAG_PLAYING = 0x100000,
  GF_LAG_DECIDED = 0x200000,
  GF_KIBITZ = 0x800000,
  GF_RACK_AGAIN = 0x1000000,
};

// h_ResultCode values.
enum : uint8_t {
  RC_NONE = 0,
  RC_GAME_OVER = 1,
  RC_SCRATCH = 2,
  RC_FOUL = 3,
  RC_MISCALL = 4,
  RC_TURN_PASSED = 5,
  RC_MATCH_OVER = 6,
  RC_ILLEGAL_SHOT = 9,
  RC_SAFETY = 11,
  RC_LAG = 12,
};

// h_PlayerKinds bits.
enum : uint32_t {
  PK_NONE = 0x1,  // free practice: the rules are off
  PK_LOCAL = 0x2,
  PK_COMPUTER = 0x4,
  PK_REMOTE = 0x8,
  PK_SAME_PLAYER = 0x10,
};

// Lag distances.
constexpr uint16_t kLagIllegal = 65535;
constexpr uint16_t kLagNotYet = 65534;

// The cue stroke being aimed.
struct GameStroke {
  double aim[3];         // unit vector in the table plane (y 0)
  double englishX;       // side, fraction of the ball radius, within +-0.72
  double englishY;       // follow and draw
  double stickDistance;  // tip behind the ball; 1.5 at rest
  double reqEnglishX;    // as the player last set them, before the cue clearance
  double reqEnglishY;
  double reqStickDistance;
  double buttAngle;     // elevation the physics uses, at most 87 degrees
  double setButtAngle;  // elevation the player last set
  double tipDepth;      // sqrt(1 - englishX^2 - englishY^2)
  double speed;         // cue speed of the stroke; 0 no shot taken yet
};

constexpr double kMaxButtAngle = 1.5184364492351665;  // 87 degrees

struct BowlFrame {
  int16_t total;
  int16_t rolls;
  uint8_t flags;
  uint16_t bonus;
};

// ---- rulesa ----
// A frame record's seven bytes as the Bowlliards rules read them: the total;
// three rolls (-1 not played) in `rolls` (first two) and `flags` (third); the
// frame's flags and its bonus rolls owed in the low and high byte of `bonus`.
enum : uint8_t {
  BOWL_STRIKE = 0x1,
  BOWL_SPARE = 0x2,
  BOWL_SECOND_STRIKE = 0x4,
  BOWL_THIRD_STRIKE = 0x8,
};
inline int BowlRoll(const BowlFrame& f, int i) {
  const uint16_t r = static_cast<uint16_t>(f.rolls);
  if (i == 0) return static_cast<int8_t>(r & 0xff);
  if (i == 1) return static_cast<int8_t>(r >> 8);
  return static_cast<int8_t>(f.flags);
}
inline void SetBowlRoll(BowlFrame& f, int i, int pins) {
  const uint16_t v = static_cast<uint8_t>(static_cast<int8_t>(pins));
  uint16_t r = static_cast<uint16_t>(f.rolls);
  if (i == 0)
    r = static_cast<uint16_t>((r & 0xff00) | v);
  else if (i == 1)
    r = static_cast<uint16_t>((r & 0x00ff) | (v << 8));
  else
    f.flags = static_cast<uint8_t>(v);
  f.rolls = static_cast<int16_t>(r);
}
inline uint8_t BowlFlags(const BowlFrame& f) { return static_cast<uint8_t>(f.bonus & 0xff); }
inline void SetBowlFlags(BowlFrame& f, uint8_t flags) {
  f.bonus = static_cast<uint16_t>((f.bonus & 0xff00) | flags);
}
inline int BowlBonus(const BowlFrame& f) { return static_cast<int8_t>(f.bonus >> 8); }
inline void SetBowlBonus(BowlFrame& f, int owed) {
  f.bonus =
      static_cast<uint16_t>((f.bonus & 0x00ff) | (static_cast<uint8_t>(static_cast<int8_t>(owed)) << 8));
}
// ---- end rulesa ----

struct GameRuleOptions {
  uint8_t breakRule;  // 0 default of the type, 1 winner, 2 after winner, 3 alternate, 4 fewest games won
  uint8_t callShot;   // 0 default, 1 off, 2 on
  uint8_t threeFoul;  // 1 turns the three-foul loss and its warning off
  uint8_t lag;        // 2 decides the first break by a lag
  int32_t variant;
};

struct GameHandicap {
  uint8_t kind;  // 0 none, 1 games won, 2 score, 3 money-ball mask, 4 individual goals
  uint8_t player;
  uint16_t valueA;
  uint16_t valueB;
};

struct QuickPlayName {
  char name[32];
  int32_t value;
};

// The quick-play settings kept between matches by the set-up dialogs and the
// preferences. The settings record's content belongs to them.
struct QuickPlaySettings {
  int32_t settings[16];
  TableSettings tables[3];
  QuickPlayName names[kMaxPlayers];
  int32_t extraValue;
  GameRuleOptions ruleTables[6][kGameTypeCount];  // three pairs: defaults, then zeros
};

// The live block: exactly what a shot's undo restores.
struct GameLiveBlock {
  GameStroke h_Stroke;
  CameraView h_ShotView[kMaxPlayers];
  CameraView h_AimView[kMaxPlayers];
  int8_t h_Shooter;
  int8_t h_LastInning;
  uint8_t h_NextPartner[2];
  uint8_t h_TeamShot[2];
  uint8_t h_TeamPlay;  // 0 none, 1 partners alternate per inning, 2 per shot
  int8_t h_Breaker;
  int16_t h_Score[kMaxPlayers];
  int16_t h_GamesWon[kMaxPlayers];
  int16_t h_FoulStreak[kMaxPlayers];
  int16_t h_GameGoal;
  int16_t h_MatchGoal;
  int8_t h_ResultPlayer;
  uint8_t h_ResultCode;
  uint8_t h_ResultDetail;
  uint32_t h_Flags;
  uint8_t h_GroupOwner;
  uint32_t h_Pocketed;
  int16_t h_RackSpotBall;
  double h_SavedCueBall[3];
  double h_SavedSpotBall[3];
  int16_t h_ReturnState;
  uint8_t h_AmplifyMode;
  uint8_t h_BallsOwed[kMaxPlayers];
  int8_t h_CalledBall;
  int8_t h_CalledPocket;
  uint16_t h_SpotMask;
  uint16_t h_PendingSpots[kMaxPlayers];
  uint32_t h_TouchingMask;
  uint32_t h_NominationMask;
  int32_t h_RuleState;
  uint16_t h_LagDistance[kMaxPlayers];
  uint8_t h_OnePocket[kMaxPlayers];
  BowlFrame h_FrameSheet[kMaxPlayers][kFrameSheetFrames];
  uint8_t h_ClockExtensions[kMaxPlayers];
  uint8_t h_RunCount;
  int8_t h_BreakShooter;
  uint8_t h_PivotMode;
};

class Game : public GameLiveBlock {
 public:
  Game();
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  GameLiveBlock& Live() { return *this; }
  const GameLiveBlock& Live() const { return *this; }

  // ---- undo copies
  GameLiveBlock h_Undo{};
  BallDisplayState h_UndoBallStates[kBallDisplayCount]{};

  // ---- settings block
  int16_t h_GameType{};
  GameRuleOptions h_RuleOptions{};
  GameHandicap h_Handicap{};
  uint8_t h_LowestBall{};
  uint32_t h_OnTableMask{};  // object balls on the table at the start of the shot
  int32_t h_TrainingAids{};
  uint8_t h_Racked{};
  int32_t h_BallCount{};
  int32_t h_PocketedCount{};
  uint32_t h_ShotFlags{};     // h_Flags as the shot started
  uint32_t h_StillOnTable{};  // object balls on the table at the end of the shot
  uint8_t h_BallsToRail{};
  uint8_t h_ObjectBallsToRail{};
  uint8_t h_BallsPastCentre{};  // eight-ball rules' state
  uint8_t h_Foul{};
  int32_t h_BowlingState{};
  BallDisplayState h_EndBallStates[kBallDisplayCount]{};
  int16_t h_SavedScores[2][kMaxPlayers]{};  // scores, foul streaks
  int32_t h_ReplaceBalls{};
  uint8_t h_PlayerCount{};
  uint32_t h_PlayerKinds{};
  QuickPlaySettings h_QuickPlaySettings{};
  int32_t h_NominatedFlag{};
  uint8_t h_LagDone{};
  uint32_t h_BankedMask{};
  uint32_t h_CleanBankMask{};
  uint32_t h_KickedMask{};
  int8_t h_PrevCalledBall{};
  int32_t h_Scratched{};
  uint8_t h_LaggedBy[2]{};
  int32_t h_ShooterAtShot{};
  // Bit 0 the trick and set-up mode (the rules are off); bits 2 to 4 kept for the
  // match-state record.
  uint32_t h_ModeFlags{};

  // ---- construction, undo
  void ResetQuickPlaySettings();
  void SaveUndo();
  void RestoreUndo();
  void SetCueBallColours(int player);
  void ResetFrameSheets();

  // ---- per shot
  void StartShot();
  void ClearShotResult();

  // ---- game-type predicates (codes outside 0 to 30 answer false)
  static bool IsPubGame(int32_t code);
  static bool IsCaromGame(int32_t code);
  static bool IsSnookerTableGame(int32_t code);
  static bool IsAmericanPoolGame(int32_t code);
  static bool IsValidGameType(int32_t code);
  static int DefaultBreakRule(int32_t code);
  static bool CallShotByDefault(int32_t code);
  static bool IsDrawAllowedFor(int32_t code);
  bool IsPointsGame() const;
  bool UsesBreakCue() const;
  bool IsDrawAllowed() const;
  int GetShotClockSeconds() const;
  bool IsRingGame() const;
  bool IsAlternateShotTeams() const;
  bool IsFreePractice() const { return (h_PlayerKinds & PK_NONE) != 0; }

  // ---- defaults
  GameRuleOptions GetDefaultRuleOptions(int32_t code, int players) const;
  bool IsDefaultRuleOptions(int32_t code, const GameRuleOptions& options, int players) const;
  int GetDefaultGamesGoal() const;
  // mode 1 (alone) becomes 2 for the listed types; slots holds kMaxPlayers entries.
  int AdjustSoloPracticeMode(int32_t code, int mode, QuickPlayName* slots) const;

  // ---- players
  int UpdatePlayerKinds();
  int CountPlayersInPlay() const;
  int CountActivePlayers() const;
  int SideOf(int player) const;    // team in team play, else the player
  int SideCount() const;           // 2 in team play, else h_PlayerCount
  bool IsPersonShooter() const;    // match has players and the shooter is kind 0, 2 or 4
  bool IsComputerShooter() const;  // match has players and the shooter is kind 1
  bool IsRemoteShooter() const;    // match has players and the shooter is kind 3

  // ---- ball display states
  void RandomizeBallOrientations(bool randomize);
  void SwapCueBalls();

  // ---- racking and the lag
  int RackNewGame(int32_t rack);
  void PlaceRackBalls(bool protectFootSpot);
  void RandomizeRackOrder(int32_t code);
  void ApplyRackVariant(int32_t code, const GameRuleOptions& options);
  void PlayRackSound();
  int GetStraightPoolRackList(int* list);
  int GetHandicapRackList(int32_t code, int* list);
  void RerackAll();
  void RerackAroundBall(int ball);
  void ShuffleRack();
  int CheckMatchWinner() const;
  bool UpdateLag();
  bool IsLegalLag(int ball, int side, bool fromSecondRow) const;
  void PlayerLagged(bool remote);
  bool BallInterferes(int ball, bool protectFootSpot) const;
  bool CueBallInterferes() const;
  int CountMaskBalls(uint32_t mask) const;

  // ---- shot result processing
  void ProcessShotResult();
  void SetPlannedShot(const uint8_t* record, int size);
  int AfterShotPrompts();
  void WarnFoulStreak();
  void CheckTouchingBalls();
  void ComputeBankMasks();
  void CopyShotMasks();
  void CopyRailCounts();
  bool CueRailBeforeHit() const;
  int GetCueContactCount() const;
  bool IsCueContact(int ball) const;
  int GetRailsBeforeSecond() const;
  bool CueJumpedOver() const;
  bool IsMiscue() const;
  bool AnyBallOffTable() const;
  bool IsBallOffTable(int ball) const;
  uint32_t GetZoneContacts(int zone) const;
  bool TouchedHeadCushions(int ball) const;
  uint32_t GetPocketContents(int pocket) const;
  int CountPocketBalls(int pocket, uint32_t* mask) const;
  int CountAllPocketBalls(uint32_t* mask) const;
  int GetFirstCushionHitBy(int ball) const;
  int CountCushionContacts(int ball) const;
  bool IsBanked(int ball) const;
  bool IsCleanBank(int ball) const;
  bool IsKicked(int ball) const;
  int GetPocketedBall() const;

  // ---- turns, miscalls, the end of a game
  int NextPlayer(int player, bool toTeammate);
  int PrevPlayer(int player) const;
  int GetNextBreaker(int lastBreaker, int resultPlayer);
  void PassTurn(bool byBreakRule, bool toTeammate);
  void ResetScores(bool newMatch);
  void FinishGame(bool countStatistics);
  void MatchOver(int winner);
  void EndGameWithWinner(int winner, bool countStatistics);
  void Concede(int player);
  int PlayerWhoWonGame() const;
  bool ScoresChanged() const;
  void ApplyMiscall();
  void MiscallStraightPool();
  void MiscallNineBall();
  void MiscallRotation();
  void MiscallBankPool();
  void MiscallBowlliards();
  void MiscallEightBall();
  int SpotMarkedBalls();
  bool SpotPendingBall(int side);
  bool SpotOwedBalls(int side);
  int CountPendingSpots(int side) const;

  // ---- rule queries (Game_Queries.cpp) ----
  // Where a query reads the game type, free practice counts as type 0.
  int QueryGameType() const;
  // Balls on and the table.
  int FindLowestBall();  // sets h_LowestBall and h_OnTableMask
  int CountBallsOnTable() const;
  bool IsGroupCleared() const;
  bool IsLowestBallBehindHeadString() const;
  bool IsGameBallLast() const;
  // Fills balls (room for kBallDisplayCount) with the balls the shooter may hit
  // first; their count.
  int GetBallsOn(int* balls);
  int GetCribbageBallsOn(int* balls) const;
  bool CanResign() const { return true; }
  bool AnyBallMoved() const;
  int FindTouchingBalls();  // sets h_TouchingMask
  bool IsTouchingCueBall(int ball) const;
  // False when a touching ball lies ahead of the cue ball along the stroke (h_Stroke.aim points back).
  bool PlayedAwayFromTouchingBalls() const;
  // Re-spot marks (into h_SpotMask).
  int MarkOffTableBalls();
  void MarkExtraPocketed(bool all);
  void MarkExtraCalledPocketed();
  void MarkOtherPocketsBalls(int side);
  void MarkAllPocketed();
  void UnmarkPocketed(uint32_t mask);  // bit i for ball i
  // Called shots; -1 for none.
  void GetCalledShot(int* ball, int* pocket) const;
  // The call the computer's planned shot makes (-1 for none).
  void PlannedCall(int* ball, int* pocket) const;
  bool IsCalledShotMade() const;
  bool HasCalledShot() const;
  bool IsCalledBallIn(uint32_t mask) const;
  bool IsCalledCombination() const;
  bool IsCalledCarom() const;
  bool IsCalledKiss() const;
  void SetCalledShot(int ball, int pocket, int promptKind);
  void ClearCalledShot();
  void NominateBall(int ball, int value);
  bool IsCallShotByOption() const;
  bool IsCallShotRequired() const;
  bool CanMiscall() const;
  // Declarations.
  void TogglePushOut(bool byUser);
  bool IsPushOutState() const;
  bool CanPushOut() const;
  bool IsNineBallFamily() const;
  void ToggleSafety();
  bool CanDeclareSafety() const;
  void ToggleJumpCue();
  void SetJumpCue(bool on);
  bool CanDesignateBallOn() const;
  bool IsFreeBallAwarded() const;
  // Eight-ball groups and pub games.
  uint32_t ShooterGroupBits() const;  // 0x7f7f open, 0x7f low, 0x7f00 high
  bool IsShooterGroupGone() const;
  bool ShooterGroupRemains() const;
  uint32_t GetShooterGroupMask() const;
  bool IsTouchingOwnGroup() const;
  void ComputeNominationMask();
  // 8-Ball US2, US Bar and World Rules: the pockets each side may call for
  // the 8 under the match's "8 Pocketing" rule (bits 0-5 side 0, 8-13 side 1).
  void ComputeEightBallPockets();
  // Shot kinds (all false on a break shot).
  bool IsCombinationPot(int ball) const;
  bool IsCaromPot(int ball) const;
  bool IsKissPot(int ball) const;
  bool IsMassePot(int ball) const;
  bool IsJumpPot(int ball) const;
  // Other rule queries.
  bool IsThreeFoulLoss(int32_t gameType) const;
  bool IsLegalFromKitchen() const;
  bool IsLegalFromBaulk() const;
  int PointsOnTable(bool redsAsEight, bool freeBall) const;
  bool NeedsSnookers(bool freeBall) const;
  int SnookersRequired(bool redsAsEight, int* out) const;
  void BeginComputerSnookerTurn(bool flag);
  int GetHandicapSpot(bool second) const;
  int GetPlayerGameGoal(bool second) const;
  bool BallsLeftArea(int area) const;
  int GetCommonArea() const;
  // ---- end of rule queries ----

  // ---- spotting/rules helpers ----
  // ---- end of spotting/rules helpers ----
  // ---- rulesa ----
  // The made-ball games' names for the owed-ball operations.
  bool PayBall(int side) { return SpotPendingBall(side); }
  bool PayOwedBalls(int side) { return SpotOwedBalls(side); }
  int CountMadeBalls(int side) const { return CountPendingSpots(side); }
  int HandicapHeadStart(int side) const { return GetHandicapSpot(side != 0); }
  // The object balls still on the table (bit n-1 for ball n), read from the
  // display states.
  uint32_t ObjectBallsOnTable() const;
  // Puts back every ball pocketed on the shot that is still off the table.
  void RespotPocketedBalls();
  // The Bowlliards frame record of a side, its frame number clamped to the
  // 13-record sheet (a number outside it is logged); null for no side.
  BowlFrame* CurrentBowlFrame(int side);
  // ---- end rulesa ----

  // ---- rulesb ----
  // Whether the computer opponent, at a search level (1 to 3), finds a shot at
  // the balls on as the shot was struck: ballOn 1-6 a colour, else every red
  // that was at rest then. False without an opponent.
  bool ComputerCouldHit(int ballOn, int level) const;
  // ---- end rulesb ----

 private:
  void MiscallRestoreAndPass(bool scores, bool pendingSpots, bool ballsOwed);
};

extern Game* g_Game;

// The match's copy of simulation row 0's shot result.
extern BDEShotResult g_ShotResult;

// The shot about to be fired for a computer or received shooter: byte 0 the shot
// kind, then a pocket and two ball numbers.
constexpr int kPlannedShotSize = 64;
extern uint8_t g_PlannedShot[kPlannedShotSize];

// The first and second object balls the cue ball touched on the last shot.
int GetFirstBallHit();
int GetSecondBallHit();

// Distance tests of racking.
double SpotOverlapLift(const double point[3], int ball);
bool IsPointInPolygon(const float point[2], const float* corners, int count);
