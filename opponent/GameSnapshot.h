#pragma once
// The game values a search reasons on, copied from the match record when the
// computer's turn is prepared and handed to every search context. Nothing of
// it changes while a search runs.
#include <cstdint>

constexpr int kSnapshotPlayers = 6;
constexpr int kSnapshotBallsOn = 22;

struct GameSnapshot {
  uint8_t ballCount = 0;  // cue ball included
  uint8_t gameType = 0;
  uint8_t groupOwner = 0;  // 0 while the table is open
  uint8_t shooter = 0;
  int32_t shotFlags = 0;
  uint8_t playerCount = 0;
  uint8_t nextPlayer = 0;
  uint8_t ballOn = 0;
  int16_t targetScore = 0;
  int16_t inningMask = 0;              // Cribbage: balls made earlier in the inning, bit n - 1 for ball n
  int16_t scores[kSnapshotPlayers]{};  // the first playerCount are used
  int32_t ballsOnCount = 0;            // Cribbage only: the balls the shooter may play
  int32_t ballsOn[kSnapshotBallsOn]{};
  int32_t ruleVariant = 0;     // the game flags word (8-ball games: the 8's pocket rule)
  int32_t ruleOption = 0;      // the handicap kind when the shooter's side receives it, else 0
  int32_t ruleOptionMask = 0;  // its amount (kind 3: extra money balls, bit n - 1 for ball n)
  int16_t allowedPockets = 0;  // low seven bits of the shooter's side of the pocket word
  int32_t ruleState = 0;       // Cowboy: the alternate sequence's next kind (0 either, 1 a pot, 2 a carom)
  uint8_t hazardStreak = 0;    // English Billiards: hazards and cannons in a row so far
  uint8_t cannonStreak = 0;
};

// Where the 8 may go when it is the shooter's last ball ("8 Pocketing").
enum : int32_t {
  kEightBallPocketRuleAny = 0,
  kEightBallPocketRuleLast = 1,
  kEightBallPocketRuleBanked = 2,
  kEightBallPocketRuleOpposite = 3,
  kEightBallPocketRuleSide = 4,
};

// The 8-ball games keep their pocket rule in the rule word; any other game,
// or a word no rule stands for, lets the 8 go anywhere.
inline int32_t EightBallPocketRule(const GameSnapshot& s) {
  const bool eightBall = (s.gameType >= 18 && s.gameType <= 21) || (s.gameType >= 26 && s.gameType <= 28);
  if (!eightBall || s.ruleVariant < kEightBallPocketRuleAny || s.ruleVariant > kEightBallPocketRuleSide)
    return kEightBallPocketRuleAny;
  return s.ruleVariant;
}
