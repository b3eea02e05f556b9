#pragma once
// One shot idea of the computer's search, its shot-type codes and the
// shot-idea mask with its class presets.
#include <cstdint>

#include "engine/math/Vec2.h"
#include "opponent/geometry/GeometryTypes.h"

enum : uint8_t {
  IDEA_HIT = 0,
  IDEA_HIT_CLEAR = 1,
  IDEA_SAFETY = 2,
  IDEA_KICK = 3,
  IDEA_SAFETY_DRAW = 4,
  IDEA_POT_DRAW = 5,
  IDEA_POT_FOLLOW = 6,
  IDEA_POT_STUN = 7,
  IDEA_COMBO_STUN = 8,
  IDEA_COMBO_FOLLOW = 9,
  IDEA_COMBO_DRAW = 10,
  IDEA_PUSH_OUT = 11,
  IDEA_MASSE = 12,
  IDEA_JUMP = 13,
  IDEA_BANK_STUN = 14,
  IDEA_BANK_FOLLOW = 15,
  IDEA_BANK_DRAW = 16,
  IDEA_KISS_STUN = 17,
  IDEA_KISS_FOLLOW = 18,
  IDEA_KISS_DRAW = 19,
  IDEA_CAROM_POT_STUN = 20,
  IDEA_CAROM_POT_FOLLOW = 21,
  IDEA_CAROM_POT_DRAW = 22,
  IDEA_KICK_POT = 23,
  IDEA_KICK_HIT = 24,
  IDEA_KICK_TWO_RAIL = 25,
  IDEA_KICK_THREE_RAIL = 26,
  IDEA_CAROM_STUN = 27,
  IDEA_CAROM_DRAW = 28,
  IDEA_CAROM_FOLLOW = 29,
  IDEA_TYPE_COUNT = 30,
};

// Bits of the shot-idea mask (which stages and shot kinds a player knows).
enum : uint32_t {
  IDEAS_SAFETY = 1u << 0,
  IDEAS_THIN_SAFETY = 1u << 1,
  IDEAS_SIDE = 1u << 3,
  IDEAS_STRONG_SIDE = 1u << 4,
  IDEAS_DRAW = 1u << 5,
  IDEAS_STRONG_DRAW = 1u << 6,
  IDEAS_FOLLOW = 1u << 7,
  IDEAS_STRONG_FOLLOW = 1u << 8,
  IDEAS_KICK_POT = 1u << 9,
  IDEAS_KICK_THROUGH_BALL = 1u << 10,
  IDEAS_STUN_DRAW = 1u << 11,
  IDEAS_JUMP = 1u << 12,
  IDEAS_MASSE = 1u << 13,
  IDEAS_STRONG_MASSE = 1u << 14,
  IDEAS_BANK = 1u << 15,
  IDEAS_KISS = 1u << 16,
  IDEAS_CAROM_POT = 1u << 17,
  IDEAS_COMBINATION = 1u << 18,
};

// Class presets, strongest first; each holds every bit of the ones below it.
constexpr uint32_t CHAMPION_PLAYER_SHOT_IDEAS = 0xFFFFF;
constexpr uint32_t A_PLAYER_SHOT_IDEAS = 0x7FFFF;
constexpr uint32_t B_PLAYER_SHOT_IDEAS = 0x7BBEB;
constexpr uint32_t C_PLAYER_SHOT_IDEAS = 0x592A9;
constexpr uint32_t D_PLAYER_SHOT_IDEAS = 0x482A1;
constexpr uint32_t I_SUCK_PLAYER_SHOT_IDEAS = 0x48201;

struct ShotIdea {
  uint8_t shotType = IDEA_HIT;
  uint8_t pocket = POCKET_NONE;
  uint8_t objectBall = 0;
  uint8_t secondBall = 0;  // second ball of a two-ball shot; massé level of a massé
  uint8_t firstRail = 0;   // rail id 0, 1, 4, 5
  uint8_t secondRail = 0;
  uint8_t thirdRail = 0;
  uint8_t speedSamples = 1;
  double factor = 0.0;
  Window aimWindow{};    // multi-rail kicks keep rail contact points here instead
  double quality = 0.0;  // cosine of the cut at the object ball
  double secondCut = 0.0;
  double distance = 0.0;
  double sideOffset = 0.0;
  double verticalOffset = 0.0;
  double elevation = 0.0;
  Vec2 aimDirection{0.0, 0.0};
  Vec2 cueBallPosition{0.0, 0.0};
  Vec2 objectDirection{0.0, 0.0};
  Vec2 railContact{0.0, 0.0};
  Vec2 auxPoint{0.0, 0.0};
  Window auxWindow{};
};
