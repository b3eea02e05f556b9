/*
 * Judges a shot by turning the game type into a member routine and running it on g_Game, and holds
 * the texts and the bookkeeping that such routines share. Control goes from JudgeShot through
 * RunRules and RoutineFor to the routine, which takes no arguments and leaves its outcome in
 * g_Game. RunRules and JudgeShot answer false without a game, but the bookkeeping methods use
 * g_Game untested and need one. Fouls and scores are kept per side, turns and play status per
 * player, so SideOf links the two.
 */
#include "match/rules/GameRules.h"

#include "match/game/Game.h"
#include "match/links/PlayersLink.h"
#include "match/rules/RulesLink.h"

GameRules* g_GameRules = nullptr;

namespace {

// Indexed by RuleResult. Push-outs, safeties and lags have empty texts, so they show no result
// line of their own. Too few strings would still compile and leave null pointers at the end.
constexpr const char* kResultTexts[kResultCount] = {
    "", "GAME OVER",    "SCRATCH", "FOUL", "MISCALL", "TURN PASSED", "MATCH QUIT", "",
    "", "ILLEGAL SHOT", "",        "",     "",
};

// The position is the reason code, for example 41 for the shot clock and 52 for three fouls.
// Inserting or removing a line shifts the text of every later code, so new reasons belong at the
// end, together with kReasonCount.
constexpr const char* kReasonTexts[kReasonCount] = {
    "PUSH OUT PASSED",
    "Wins",
    "Loses",
    "Resigns",
    "LOW BALL NOT HIT FIRST",
    "RAIL NOT HIT",
    "CUE + 2 BALLS DID NOT HIT RAILS",
    "OWN BALL NOT HIT FIRST",
    "8-BALL NOT HIT FIRST",
    "BALL NOT HIT",
    "SCRATCH",
    "BALL HIT OFF TABLE",
    "4 BALLS DID NOT HIT RAILS",
    "CUE NOT PLAYED OUT OF KITCHEN",
    "BALL NOT BANKED CLEANLY",
    "NOT A BANK SHOT",
    "RAIL HIT FIRST",
    "HEAD OR 2ND BALL NOT HIT",
    "2 BALLS DID NOT HIT RAILS",
    "EIGHT BALL HIT FIRST",
    "NOT A VALID HONOLULU SHOT",
    "BALL ON WAS NOT HIT FIRST",
    "POTTED BALL NOT BALL ON",
    "SNOOKERED BY FREE BALL",
    "FREE BALL WAS NOT HIT FIRST",
    "BALL WAS JUMPED",
    "TOUCHING BALL HIT FIRST",
    "1 BALL DID NOT HIT RAIL",
    "COMPANION BALL WAS NOT POCKETED",
    "3 BALL WAS NOT HIT FIRST",
    "NOT A CAROM",
    "MISCALL ON CUE BALL",
    "POINT 90 NOT REACHED EXACTLY",
    "POINT 100 NOT REACHED EXACTLY",
    "CUE HIT OBJECT OTHER THAN 1",
    "75 CANNONS IN A ROW",
    "15 HAZZARDS IN A ROW",
    "CUE NOT PLAYED OUT OF BAULK",
    "RED BALL WAS NOT HIT FIRST",
    "PINK BALL WAS NOT HIT FIRST",
    "3 CROTCH SHOTS BALLS STILL IN CROTCH",
    "SHOT CLOCK EXPIRED",
    "OPPONENTS BALL POTTED",
    "OPPONENT SHOOT AGAIN",
    "OPPONENT SHOOT SAME SHOT OVER",
    "2 BALLS NOT PAST CENTER OF TABLE",
    "COMPANION BALL MADE IN WRONG POCKET",
    "FOUL AND A MISS",
    "LAG WON BY",
    "RELAG BOTH LAGS ILLEGAL",
    "LAG BREAK PASSED",
    "PARTNER PASSED TURN",
    "3 Fouls",
    "8 Ball Foul",
    "8 Miscall",
    "8 Not Banked",
    "Deliberate Foul on Opp Ball",
    "Scratched on 8 Ball",
    "Not Enough Points Left",
};

}  // namespace

GameRules::GameRules() = default;

GameRules::~GameRules() {
  // Unlike GameOption, the constructor does not register the object; g_GameRules has to be set
  // from outside. Only the registered instance clears it.
  if (g_GameRules == this) g_GameRules = nullptr;
}

const char* GameRules::ResultText(int32_t code) {
  return code >= 0 && code < kResultCount ? kResultTexts[code] : "";
}

const char* GameRules::ReasonText(int32_t code) {
  return code >= 0 && code < kReasonCount ? kReasonTexts[code] : "";
}

bool GameRules::ThreeFoulDefault(int32_t gameType) {
  // Straight Pool answers false, as its third foul has a penalty of its own in StraightPoolFoul.
  switch (gameType) {
    case GT_NINE_BALL:
    case GT_ROTATION:
    case GT_TEN_BALL:
    case GT_SIX_BALL:
    case GT_THREE_BALL:
    case GT_ONE_POCKET:
    case GT_BANK_POOL:
    case GT_COWBOY:
    case GT_CRIBBAGE:
      return true;
    default:
      return false;
  }
}

uint32_t GameRules::KeptFlags(int32_t gameType) {
  switch (gameType) {
    case GT_STRAIGHT_POOL:
    case GT_BANK_POOL:
    case GT_BASIC_POCKET:
      return 0x1000000;
    case GT_BOWLLIARDS:
      return 0x10;
    case GT_SNOOKER:
      return 0x418;
    case GT_PUB_OLD_1:
    case GT_PUB_WORLD:
      // The same bit as EF_TWO_VISITS, so two visits granted to a player outlast a single shot.
      return 0x20000;
    case 30:
      return 0xf0;
    default:
      // Codes 1 to 28 without a case keep no flag. Practice, 29 and codes outside the range keep
      // every bit, since no routine exists to set them anew.
      return (gameType >= 1 && gameType <= 28) ? 0u : 0xffffffffu;
  }
}

RuleRoutine GameRules::RoutineFor(int32_t gameType) {
  switch (gameType) {
    case GT_STRAIGHT_POOL:
      return &GameRules::StraightPoolRules;
    case GT_NINE_BALL:
      return &GameRules::NineBallRules;
    case GT_ROTATION:
      return &GameRules::RotationRules;
    case GT_TEN_BALL:
      return &GameRules::TenBallRules;
    case GT_SIX_BALL:
      return &GameRules::SixBallRules;
    case GT_THREE_BALL:
      return &GameRules::ThreeBallRules;
    case GT_ONE_POCKET:
      return &GameRules::OnePocketRules;
    case GT_BANK_POOL:
      return &GameRules::BankPoolRules;
    case GT_FIFTEEN_BALL:
      return &GameRules::FifteenBallRules;
    case GT_BASIC_POCKET:
      return &GameRules::BasicPocketRules;
    case GT_COWBOY:
      return &GameRules::CowboyRules;
    case GT_HONOLULU:
      return &GameRules::HonoluluRules;
    case GT_BOWLLIARDS:
      return &GameRules::BowlliardsRules;
    case GT_CRIBBAGE:
      return &GameRules::CribbageRules;
    case GT_SNOOKER:
      return &GameRules::SnookerRules;
    case GT_THREE_CUSHION:
      return &GameRules::ThreeCushionRules;
    case GT_ONE_CUSHION:
      return &GameRules::OneCushionRules;
    // All seven eight-ball codes lead to one routine, which must look up the type itself where
    // their rules differ.
    case GT_EIGHT_BALL_US2:
    case GT_EIGHT_BALL_US_BAR:
    case GT_PUB_OLD_2:
    case GT_EIGHT_BALL_WORLD:
    case GT_PUB_OLD_1:
    case GT_PUB_WORLD:
    case GT_BLACK_BALL:
      return &GameRules::EightBallRules;
    case GT_ENGLISH_BILLIARDS:
      return &GameRules::EnglishBilliardsRules;
    case GT_STRAIGHT_RAIL:
    case GT_BALKLINE:  // judged as Straight Rail: the crotch rule stands in for the balk spaces
      return &GameRules::StraightRailRules;
    case GT_FOUR_BALL:
      return &GameRules::FourBallRules;
    case 30:
      return &GameRules::DrillRules;
    default:
      return nullptr;  // Practice, 29 and unknown codes
  }
}

bool GameRules::RunRules(int32_t gameType) {
  if (g_Game == nullptr) return false;
  // Trick and set-up mode plays without rules, whatever the game type.
  if ((g_Game->h_ModeFlags & 1u) != 0 || g_Game->IsFreePractice()) gameType = GT_PRACTICE;
  // Practice counts as handled although nothing is judged; a code such as 29 answers false below.
  if (gameType == GT_PRACTICE) return true;
  // The code only picks the routine and is not passed on, so a routine that needs the type has to
  // take it from g_Game.
  const RuleRoutine routine = RoutineFor(gameType);
  if (routine == nullptr) return false;
  (this->*routine)();
  return true;
}

bool GameRules::JudgeShot() { return g_Game != nullptr && RunRules(g_Game->h_GameType); }

// ---- shared bookkeeping

bool GameRules::ReachesPointTarget(int32_t side, bool tableCleared) const {
  Game& g = *g_Game;
  // Whole-number division: three players have a target of 40 and win with 41, and a team needs 61.
  // A player count of 0 is treated as 1.
  const int32_t target = g.h_TeamPlay != 0 ? 60 : 120 / (g.h_PlayerCount > 0 ? g.h_PlayerCount : 1);
  if (!tableCleared) return g.h_Score[side] > target;
  // Clearing the table on exactly 40 makes the score 41. This changes the game although the method
  // is const, so asking twice is not the same as asking once with a cleared table in mind.
  if (g.h_Score[side] == target) ++g.h_Score[side];
  return true;
}

bool GameRules::IsTopScoreTied() const {
  const Game& g = *g_Game;
  const int32_t sides = g.h_TeamPlay != 0 ? 2 : g.h_PlayerCount;
  int32_t top = -999, holders = 0;
  for (int32_t side = 0; side < sides && side < kMaxPlayers; ++side) {
    // In team play a side is looked up by one of its players: slot 0 for side 0, slot 2 for side
    // 1.
    const int32_t slot = g.h_TeamPlay != 0 ? 2 * side : side;
    if (links::Players().PlayStatus(slot) != PLAY_IN) continue;
    int32_t score = g.h_Score[side];
    // Bowlliards with a points start: the handicapped side's pending bonus counts.
    if (g.h_GameType == GT_BOWLLIARDS && g.h_Handicap.kind == 2 && g.SideOf(g.h_Handicap.player) == side)
      score += g.h_Handicap.valueA;
    // A new highest score starts the count again: 120, 150, 150 gives one holder, one holder, then
    // two, a tie. With nobody in play the count stays 0 and the answer is false.
    if (score > top) {
      top = score;
      holders = 1;
    } else if (score == top) {
      ++holders;
    }
  }
  return holders > 1;
}

void GameRules::DropTrailingPlayers() const {
  const Game& g = *g_Game;
  const int32_t players = g.h_PlayerCount;
  // Two passes are needed, because the highest score must be known before anyone is dropped.
  int32_t top = -999, inPlay = 0;
  for (int32_t p = 0; p < players && p < kMaxPlayers; ++p) {
    if (links::Players().PlayStatus(p) != PLAY_IN) continue;
    ++inPlay;
    const int32_t score = g.h_Score[g.SideOf(p)];
    if (score > top) top = score;
  }
  // Players leave in slot order, not lowest score first, and the loop stops at two. Scores 3, 4, 9
  // drop only the first player; the second stays in although below the top.
  for (int32_t p = 0; p < players && p < kMaxPlayers && inPlay > 2; ++p) {
    if (links::Players().PlayStatus(p) != PLAY_IN) continue;
    if (g.h_Score[g.SideOf(p)] < top) {
      links::Players().SetPlayStatus(p, PLAY_OUT);
      --inPlay;
    }
  }
}

void GameRules::BookFoul(int32_t reason) const {
  if (reason == REASON_SHOT_CLOCK) return;
  Game& g = *g_Game;
  links::Rules().StatsFoul(g.h_Shooter, g.h_GameType);
  // The streak belongs to the side, so partners add to the same one, and a legal shot by either
  // clears it in BookLegalShot.
  ++g.h_FoulStreak[g.SideOf(g.h_Shooter)];
}

void GameRules::BookLegalShot() const { g_Game->h_FoulStreak[g_Game->SideOf(g_Game->h_Shooter)] = 0; }

void GameRules::ChangeTurn() const {
  Game& g = *g_Game;
  // The statistics must close the turn first, as the next line overwrites the shooter it belongs
  // to.
  links::Rules().StatsEndTurn(g.h_Shooter, g.h_GameType, 0, 0);
  g.h_Shooter = static_cast<int8_t>(g.NextPlayer(g.h_Shooter, false));
}

bool GameRules::IsThreeFoulLoss() const { return g_Game->IsThreeFoulLoss(g_Game->h_GameType); }

void GameRules::BookGameOver(int32_t winnerPlayer, int32_t reason) const {
  Game& g = *g_Game;
  g.h_ResultCode = RESULT_GAME_OVER;
  g.h_ResultDetail = static_cast<uint8_t>(reason);
  g.h_ResultPlayer = static_cast<int8_t>(winnerPlayer);
  // Counted for the winner's side, so in team play a win by either partner goes to the same total.
  ++g.h_GamesWon[g.SideOf(winnerPlayer)];
  links::Players().StatsGameOver(0, 1, g.h_GameType, winnerPlayer);
  // Needs the player who made the last shot, so it has to run before h_Shooter becomes the next
  // breaker.
  links::Rules().StatsEndTurn(g.h_Shooter, g.h_GameType, 1, 0);
  g.h_Shooter = static_cast<int8_t>(g.GetNextBreaker(g.h_Breaker, winnerPlayer));
  // The new breaker is already in h_Shooter when the balls are racked. On a remote turn the game
  // is booked here, but no rack is set up.
  if (!links::Rules().IsRemoteTurn()) g.RackNewGame(g.h_GameType);
}
