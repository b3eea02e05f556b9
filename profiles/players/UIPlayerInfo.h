#pragma once
// One players-database record as stored in "players.sts" (version 6): 4,580
// bytes, little-endian, stored whole.
#include <cstddef>
#include <cstdint>

constexpr int kUIStatCounters = 35;
constexpr int kUIStatBlocks = 31;  // game codes 1 to 31
constexpr int kUICueCount = 6;
constexpr int kUICueSize = 16;
constexpr int kUINameSize = 128;

// The ratings the rating changes can reach from the starting ratings (a
// 16-bit change a game, never below 100 but for a penalty); a stored rating
// outside them is damage.
constexpr int kUIRatingMin = 0;
constexpr int kUIRatingMax = 32767;

// Counter indices of a statistics block.
enum UIStatIndex : int {
  STAT_RATING = 0,
  STAT_GAMES_PLAYED = 1,
  STAT_GAMES_WON = 2,
  STAT_SHOTS = 3,
  STAT_BALLS_MADE = 4,
  STAT_NON_ATTEMPTS = 5,
  STAT_FOULS = 6,
  STAT_TURNS = 7,
  STAT_TOURNAMENTS_WON = 8,
  STAT_TOURNAMENTS_IN_MONEY = 9,
  STAT_TOURNAMENT_MONEY = 10,
  STAT_SCORING_TURNS = 11,
  STAT_BREAKS = 12,
  STAT_BALLS_ON_BREAK = 13,
  STAT_BREAK_FOULS = 14,
  STAT_BREAKS_MADE_BALL = 15,
  STAT_RUNOUTS_FROM_BREAK = 16,
  STAT_RUNOUTS = 17,
  STAT_MONEY_BALLS_SHOT = 18,
  STAT_MONEY_BALLS_MADE = 19,
  STAT_BREAK_MONEY_BALLS = 20,
  STAT_POINTS = 21,
  STAT_LONG_RUN = 22,
  STAT_BILLIARD_SHOTS = 23,
  STAT_KICK_SHOTS = 24,
  STAT_CAROM_SHOTS = 25,
  STAT_COMBO_SHOTS = 26,
  STAT_BANK_SHOTS = 27,
  STAT_BOWLING_HIGH_GAME = 28,
  STAT_STRIKES = 29,
  STAT_SPARES = 30,
  STAT_PERFECT_GAMES = 31,
  STAT_SECOND_BALL_CHANCES = 32,
  STAT_SECOND_BALL_POINTS = 33,
  STAT_CAROM_POINTS = 34,
};

struct UIStatBlock {
  int32_t v[kUIStatCounters];
};

// Cue slots.
enum : int { CUE_PLAY = 0, CUE_BREAK = 1, CUE_JUMP = 2, CUE_SHAFT = 3, CUE_UK_PLAY = 4, CUE_SPARE = 5 };

struct UIPlayerInfo {
  char name[kUINameSize];
  int16_t kind;  // 0 local, 1 computer, 2 and 3 online, 4 profile player
  int16_t id;
  int16_t reserved1;
  int16_t reserved2;
  int16_t reserved3;
  char cues[kUICueCount][kUICueSize];
  int16_t gameCode;
  int16_t difficulty;
  int16_t padding;
  UIStatBlock stats[kUIStatBlocks];

  // The block of a game code 1 to 31; null for any other code.
  UIStatBlock* Block(int gameCode);
  const UIStatBlock* Block(int gameCode) const;
};

static_assert(sizeof(UIStatBlock) == 140);
static_assert(sizeof(UIPlayerInfo) == 4580);
static_assert(offsetof(UIPlayerInfo, cues) == 138 && offsetof(UIPlayerInfo, gameCode) == 234 &&
              offsetof(UIPlayerInfo, stats) == 240);

// Bytes 0 to 233: what a profile keeps of its player's record.
constexpr int kUIPlayerHeadSize = 234;
