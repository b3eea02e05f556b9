#pragma once
// The judging of every shot by the rules of its game type: one routine per
// game type, the result and reason codes with their texts, the shot flags the
// routines share, and the bookkeeping all routines do alike.
#include <cstdint>

// Result codes (Game::h_ResultCode).
enum RuleResult : int32_t {
  RESULT_NONE = 0,
  RESULT_GAME_OVER = 1,
  RESULT_SCRATCH = 2,
  RESULT_FOUL = 3,
  RESULT_MISCALL = 4,
  RESULT_TURN_PASSED = 5,
  RESULT_MATCH_QUIT = 6,
  RESULT_PUSH_OUT = 7,
  RESULT_PUSH_PASSED = 8,
  RESULT_ILLEGAL = 9,
  RESULT_PUSHING = 10,
  RESULT_SAFETY = 11,
  RESULT_LAG = 12,
};

// Reason codes (Game::h_ResultDetail) the shared machinery and the eight-ball
// rules name; the texts of all 59 come from ReasonText.
enum RuleReason : int32_t {
  REASON_NONE = 0,
  REASON_WINS = 1,
  REASON_LOSES = 2,
  REASON_RESIGNS = 3,
  REASON_RAIL_NOT_HIT = 5,
  REASON_OWN_BALL_NOT_FIRST = 7,
  REASON_EIGHT_NOT_FIRST = 8,
  REASON_BALL_NOT_HIT = 9,
  REASON_SCRATCH = 10,
  REASON_BALL_OFF_TABLE = 11,
  REASON_FOUR_BALLS_NO_RAIL = 12,
  REASON_NOT_OUT_OF_KITCHEN = 13,
  REASON_RAIL_HIT_FIRST = 16,
  REASON_HEAD_NOT_HIT = 17,
  REASON_TWO_BALLS_NO_RAIL = 18,
  REASON_EIGHT_HIT_FIRST = 19,
  REASON_BALL_JUMPED = 25,
  REASON_TOUCHING_BALL_FIRST = 26,
  REASON_SHOT_CLOCK = 41,
  REASON_OPPONENT_BALL = 42,
  REASON_NOT_PAST_CENTRE = 45,
  REASON_THREE_FOULS = 52,
  REASON_EIGHT_FOUL = 53,
  REASON_EIGHT_MISCALL = 54,
  REASON_EIGHT_NOT_BANKED = 55,
  REASON_DELIBERATE_FOUL = 56,
  REASON_SCRATCH_ON_EIGHT = 57,
  REASON_POINTS_LEFT = 58,
};
constexpr int32_t kReasonCount = 59;
constexpr int32_t kResultCount = 13;

// Shot flags shared by every family (Game::h_Flags, h_ShotFlags).
constexpr uint32_t SF_BREAK = 0x1;
constexpr uint32_t SF_BALL_IN_HAND = 0x2;
constexpr uint32_t SF_BEHIND_LINE = 0x4;
constexpr uint32_t SF_CHOICE = 0x40;
constexpr uint32_t SF_SAFETY = 0x200;
constexpr uint32_t SF_LAG = 0x100000;
// Eight-ball meanings of further bits.
constexpr uint32_t EF_EIGHT_ON_BREAK = 0x10;   // World: the eight fell on the break
constexpr uint32_t EF_OFF_ON_BREAK = 0x20;     // World: a ball left the table on the break
constexpr uint32_t EF_SNOOKERED = 0x800;       // PubWorld, Black: no rail needed on the next shot
constexpr uint32_t EF_TOUCHING = 0x1000;       // pub types: object balls touch the cue ball
constexpr uint32_t EF_FREE_SHOT = 0x10000;     // Pub2, Black, Pub1
constexpr uint32_t EF_TWO_VISITS = 0x20000;    // Pub1, PubWorld
constexpr uint32_t EF_GROUP_CHOICE = 0x40000;  // choice after a pub break or an open-table pot

// Eight-ball game types.
enum EightBallType : int32_t {
  EB_US2 = 18,
  EB_BAR = 19,
  EB_PUB2 = 20,
  EB_WORLD = 21,
  EB_PUB1 = 26,
  EB_PUB_WORLD = 27,
  EB_BLACK = 28,
};

class GameRules;
using RuleRoutine = void (GameRules::*)();

class GameRules {
 public:
  GameRules();
  ~GameRules();
  GameRules(const GameRules&) = delete;
  GameRules& operator=(const GameRules&) = delete;

  // The rule routine of a game-type code; null for Practice, 29 and codes
  // above 30 (nothing is judged).
  static RuleRoutine RoutineFor(int32_t gameType);
  // Judges the shot of g_Game by the routine of a game-type code; false when
  // the code has none (nothing judged). Game::ProcessShotResult calls it with
  // the game type (0 in free practice); a lag goes to Game::UpdateLag instead.
  bool RunRules(int32_t gameType);
  // RunRules for g_Game's game type, Practice in free practice or trick mode.
  bool JudgeShot();

  // Texts of the status display: "" for a code without one.
  static const char* ResultText(int32_t code);
  static const char* ReasonText(int32_t code);
  // The game type's default of the three-foul rule (the rules dialog shows it).
  static bool ThreeFoulDefault(int32_t gameType);
  // The game type's flags kept from shot to shot before the routine runs.
  static uint32_t KeptFlags(int32_t gameType);

  // Routines, one per game type.
  void StraightPoolRules();
  void NineBallRules();
  void RotationRules();
  void TenBallRules();
  void SixBallRules();
  void ThreeBallRules();
  void OnePocketRules();
  void BankPoolRules();
  void FifteenBallRules();
  void BasicPocketRules();
  void CowboyRules();
  void HonoluluRules();
  void BowlliardsRules();
  void CribbageRules();
  void SnookerRules();
  void ThreeCushionRules();
  void OneCushionRules();
  void EightBallRules();
  void EnglishBilliardsRules();
  void StraightRailRules();
  void FourBallRules();
  void DrillRules();

  // 15-Ball: the sum of the numbers of the object balls 1-15 on the table.
  int32_t PointsOnTable() const;

  // Clears h_ResultDetail, the foul flag and the balls-past-centre count, then
  // sets the reason and the foul flag of the first foul found.
  void EightBallFoul();

  // Shared bookkeeping.
  // Scores of the sides in play: the highest is shared.
  bool IsTopScoreTied() const;
  // Rotation and 15-Ball: whether the side's score wins against the target
  // (120 shared by the players, 60 a side in team play); clearing the table
  // exactly on the target first adds the point that wins.
  bool ReachesPointTarget(int32_t side, bool tableCleared) const;
  // Takes every player in play below the top score out of play while more
  // than two are in play.
  void DropTrailingPlayers() const;
  // A foul of the shooter: statistics and foul streak (not for the shot clock).
  void BookFoul(int32_t reason) const;
  // A legal shot clears the shooter's foul streak.
  void BookLegalShot() const;
  // The turn passes to the next player.
  void ChangeTurn() const;
  // The three-foul rule is in force and the shooter's side has 3 fouls.
  bool IsThreeFoulLoss() const;
  // Game over: result 1 with the reason, the winner's games won, statistics,
  // the next breaker, and (unless the turn is remote) a new rack.
  void BookGameOver(int32_t winnerPlayer, int32_t reason) const;

  // ---- rulesa ----
  // Straight Pool: the streak and penalty of a foul whose points the caller has
  // taken; true when the turn passes, false when the fouler must break again
  // after a third foul.
  bool StraightPoolFoul();
  // Cribbage: the cribbages the waiting balls make now (pairs leave the
  // waiting set; the 15 counts as the last ball, else it is re-spotted).
  int32_t CountCribbages();
  // Bowlliards: enters the inning's pins into the shooter's frame; true when
  // the frame ended or earned an extra rack.
  bool BowlingFrame(int32_t pins);
  // Bowlliards: every side has played its ten frames (or its tie-break frame);
  // books the winner, or sets up a tie-break and answers false.
  bool BowlingGameEnd();
  // The score of a side that counts made balls: head start + made - owed.
  void RecomputeMadeScore(int32_t side) const;
  // ---- end rulesa ----

  // ---- rulesb ----
  // Snooker, step by step; each reads and writes g_Game. A foul is result 3.
  void SnookerStartShot();
  bool SnookerFoulTest();  // true on a foul
  void SnookerFoulPenalty();
  int32_t SnookerMissTest();  // 0 no miss; 1 a ball on could be hit full; 2 the computer finds a shot
  void SnookerScorePots();
  // Re-spots the colours (1-6) of a mask (bit n-1 for ball n).
  void SnookerSpotColours(uint32_t colours);
  void SnookerRespot();
  bool SnookerFrameEnd();  // true when the frame is over
  void SnookerFrameWon();
  void SnookerNextTurn();
  void SnookerCheckColoursPhase();
  void SnookerResetBallOn();
  // The shooter's rating decides the level at which the computer is asked
  // whether a ball on could be hit; -1 below 1401.
  static int32_t SnookerMissLevel(int32_t rating);

  // English Billiards: the foul test (true on a foul) and the points of a fair shot.
  bool EnglishBilliardsFoul();
  int32_t EnglishBilliardsScore();

  // The three-ball carom games share one routine, keyed on the game type
  // (Balkline is judged as Straight Rail).
  void CaromRules();
  // Straight Rail: the crotch state at the start of a turn.
  void StartCrotchTurn();
  // ---- end rulesb ----

 private:
  // Eight-ball steps.
  void EightBallRespotOffTable(int32_t type, bool wasOnEight, bool foul);
};

extern GameRules* g_GameRules;
