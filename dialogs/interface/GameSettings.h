#pragma once
// The settings of one game: what the set-up hands to the game start, what the
// match keeps of the last quick game and what the rules dialog edits.
#include <cstdint>

struct RuleOptions {
  uint8_t breakOrder;
  uint8_t callShot;
  uint8_t threeFouls;
  uint8_t firstBreak;
  int32_t gameFlags;
};

struct HandicapOptions {
  uint8_t type;  // 0 none, 1 games, 2 points, 3 money balls, 4 balls to win, 5 odds
  uint8_t side;  // the player receiving it
  uint8_t reserved[2];
  int32_t level;
};

struct GameSettings {
  int32_t gameType;
  RuleOptions rules;
  HandicapOptions handicap;
  int32_t matchGoal;
  int32_t pointGoal;
  int32_t trainingAids;
  int16_t shotClock;
  uint8_t shotClockExtensions;
  int16_t shotClockExtensionLength;
  uint8_t record;
  int32_t teamPlay;
  char room[32];
};

static_assert(sizeof(RuleOptions) == 8 && sizeof(HandicapOptions) == 8);
