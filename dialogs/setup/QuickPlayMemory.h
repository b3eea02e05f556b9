#pragma once
// The last quick-play choices, kept for the next set-up and between runs: the
// preferences read them from and write them to their registry values
// (QuickPlayValueNames) at start and close.
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/interface/GameSettings.h"
#include "physics/table/TableSettings.h"

constexpr int kQuickPlayGameTypes = 31;
constexpr int kQuickPlayRemembered = 6;

struct QuickPlayRemembered {
  char name[32];
  int32_t kind;  // the players-database record's kind
};

struct QuickPlayMemory {
  GameSettings last{};
  RuleOptions rules[kQuickPlayGameTypes]{};
  HandicapOptions handicaps[kQuickPlayGameTypes]{};
  TableSettings table;
  int32_t playerCount = 2;
  int32_t playMode = 3;
  QuickPlayRemembered players[kQuickPlayRemembered]{};

  // The first run's choices: 9-Ball, match goal 3, point goal 25, ball
  // tracking, room "Garage", against the computer with "Player 1".
  void Reset();
  // The registry values ("Game", "Rules Variation", ...): names and bytes.
  // A value of the wrong size is refused (logged) and leaves the field alone.
  bool SetValue(const char* name, const void* data, uint32_t size);
  // Every value as the writer stores it; texts carry their terminator.
  struct Value {
    std::string name;
    bool text;
    std::vector<uint8_t> data;
  };
  std::vector<Value> Values() const;
  // Every name the memory reads, in the writer's order (all six players).
  static std::vector<std::string> ValueNames();
  // Restores from the preferences store at start: read fills data with a
  // stored value and answers false when there is none; each value found goes
  // through SetValue. Answers how many were taken.
  using Reader = bool (*)(void* user, const char* name, std::vector<uint8_t>* data);
  int Restore(Reader read, void* user);
};

// The process's memory (reset on first use).
QuickPlayMemory& QuickPlayLast();
