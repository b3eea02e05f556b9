#pragma once
// One player of the Pro Tour career. The season keeps every record in one
// table; tours, events and matches name a player by its index there (`id`).
#include <cstdint>
#include <string>

struct RHOpponent {
  RHOpponent() = default;

  int32_t id = -1;
  std::string name;  // also the key of the player's picture files
  std::string realname;
  std::string nickname;
  std::string hometown;
  std::string url;
  std::string url2;
  int32_t flag_id = 1;
  int32_t ideas = -1;  // shot-idea mask, one of the six named below
  // Variance profile.
  double aim_min = -1.0, aim_max = -1.0, english_min = -1.0, english_max = -1.0, draw_min = -1.0,
         draw_max = -1.0, follow_min = -1.0, follow_max = -1.0, butt_angle_min = -1.0, butt_angle_max = -1.0,
         velocity_percent = -1.0;
  // Shot profile (short_, long_: the file's "short" and "long").
  double jack_up = -1.0, short_ = -1.0, medium = -1.0, long_ = -1.0, english = -1.0, draw = -1.0,
         follow = -1.0, reverse_english = -1.0, high_velocity = -1.0, combo = -1.0, bank = -1.0, kick = -1.0,
         masse = -1.0, jump = -1.0, carom = -1.0, billiard = -1.0;
  // Cue-ball shape profile.
  double cluster_break = -1.0, path_down_line = -1.0, path_length = -1.0, rail_hits = -1.0,
         object_angle = -1.0;
  // Mental profile.
  double state = -1.0, choke = -1.0, distraction = -1.0, safety = -1.0, crunch_cash = -1.0;
  // Cue codes: play, break, jump, shaft, play cue for UK games, spare.
  std::string play, break_, jump_cue, shaft, play_uk, spare;
  std::string desc;
  int32_t computer = -1;  // 1 computer, 0 the human
  int32_t skill_level = -1;
  int32_t winnings = 0;
  uint8_t in_match = 0;
  int32_t tour = -1;  // the tour the record was placed on when it was filled
  int32_t ranking_event = 0;
  int32_t open_event = 0;
  int32_t higher_open_event = 0;
};

// The six shot-idea masks by name, strongest first:
// CHAMPION, A, B, C, D, I_SUCK ("..._PLAYER_SHOT_IDEAS").
constexpr int kShotIdeaMaskCount = 6;
extern const char* const kShotIdeaMaskNames[kShotIdeaMaskCount];
extern const int32_t kShotIdeaMaskValues[kShotIdeaMaskCount];
// The mask of a name compared exactly, or fallback when it is none of the six.
int32_t ShotIdeaMaskFromName(const char* name, int32_t fallback);
// The name of a mask, or "" when it is none of the six.
const char* ShotIdeaMaskName(int32_t mask);
