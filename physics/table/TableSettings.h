#pragma once
// The table choice passed between set-up, games, careers, saved games and the scene.
// The five floats hold either slider positions (0..50, 25 = the preset) or engine
// values, depending on which form the holder keeps (see TableParameters.h).
#include <cstdint>

enum TableChoice : int32_t {
  TABLE_CHOICE_NOVICE = 0,
  TABLE_CHOICE_CLUB = 1,
  TABLE_CHOICE_TOURNAMENT = 2,
  TABLE_CHOICE_CUSTOM = 3,
};

// Pocket variants of a table: 0 "Loose", 1 "Normal", 2 "Tight", 3 "Narrow".
constexpr int32_t kPocketVariantCount = 4;

struct TableSettings {
  static constexpr int kNameSize = 32;

  char tableName[kNameSize];
  int32_t tableChoice;
  int32_t cloth;  // felt type 0 smooth, 1 fuzzy, 2 smooth fine; -1 before a table is resolved
  float tableSpeed;
  float cushionSpeed;
  int32_t pocketWidth;  // pocket variant 0..3
  float cushionCut;
  float cushionGrab;
  float slip;

  TableSettings();  // "DefaultTable", choice 0, cloth 0, pocket width 0, floats 25.0
  TableSettings(const TableSettings& other) = default;
  TableSettings& operator=(const TableSettings& other) = default;
  TableSettings(const char* name, int32_t choice, int32_t cloth, float tableSpeed, float cushionSpeed,
                int32_t pocketWidth, float cushionCut, float cushionGrab, float slip);

  void SetName(const char* name);  // bounded copy; null gives ""
  bool IsDefaultName() const;      // "DefaultTable" or empty

  // A pocket width outside 0..3 (from preferences or a saved game) is clamped; true when it was.
  bool ClampPocketWidth();
  static int32_t ClampPocketVariant(int32_t pocketWidth);
};
