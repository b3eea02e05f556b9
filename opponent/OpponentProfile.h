#pragma once
// One computer player: its shot-idea mask, shot variance, shot and shape
// profiles, mental values and cues. The value names are the roster's keys.
#include <cstdint>
#include <string>

struct OpponentProfile {
  uint32_t id = 0xFFFFFFFFu;  // players-database id once the profiles are added
  std::string name;
  std::string realname;
  std::string nickname;
  uint32_t ideas = 0;  // one of the class presets of ShotIdea.h
  double aim_min = 0.0, aim_max = 0.0;
  double english_min = 0.0, english_max = 0.0;
  double draw_min = 0.0, draw_max = 0.0;
  double follow_min = 0.0, follow_max = 0.0;
  double butt_angle_min = 0.0, butt_angle_max = 0.0;
  double velocity_percent = 0.0;
  // Shot profile: difficulty weights (1 neutral, larger weaker).
  double jack_up = 1.0, short_ = 1.0, medium = 1.0, long_ = 1.0, english = 1.0, draw = 1.0, follow = 1.0,
         reverse_english = 1.0, high_velocity = 1.0, combo = 1.0, bank = 1.0, kick = 1.0, masse = 1.0,
         jump = 1.0, carom = 1.0, billiard = 1.0;
  // Cue-ball shape profile.
  double cluster_break = 0.0, path_down_line = 0.0, path_length = 0.0, rail_hits = 0.0, object_angle = 0.0;
  // Mental profile.
  double state = 0.0, choke = 0.0, distraction = 0.0, safety = 0.0, crunch_cash = 0.0;
  int16_t amount1 = 0, amount2 = 0;  // kept with the profile, not read by the search
  int16_t level = 0, rating = 0;
  const char* play = "";  // cue names: constant texts of the catalogue
  const char* break_ = "";
  const char* jump_cue = "";
  const char* shaft = "";
  std::string desc;
};
