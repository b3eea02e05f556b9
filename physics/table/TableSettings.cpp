/*
 * Builds table settings records and keeps their name and pocket width within bounds. The
 * constructors store the numbers as given, so a pocket width from outside needs ClampPocketWidth
 * before it is used as a variant.
 */
#include "physics/table/TableSettings.h"

#include <cstring>

TableSettings::TableSettings() : TableSettings("DefaultTable", 0, 0, 25.0f, 25.0f, 0, 25.0f, 25.0f, 25.0f) {}

TableSettings::TableSettings(const char* name, int32_t choice, int32_t clothType, float speed,
                             float cushSpeed, int32_t pockets, float cut, float grab, float slipValue)
    : tableName{},
      tableChoice(choice),
      cloth(clothType),
      tableSpeed(speed),
      cushionSpeed(cushSpeed),
      pocketWidth(pockets),
      cushionCut(cut),
      cushionGrab(grab),
      slip(slipValue) {
  SetName(name);
}

void TableSettings::SetName(const char* name) {
  // Clearing the whole array first guarantees the terminator, since strncpy writes at most 31 of
  // the 32 bytes.
  std::memset(tableName, 0, sizeof(tableName));
  if (name) std::strncpy(tableName, name, kNameSize - 1);
}

bool TableSettings::IsDefaultName() const {
  return tableName[0] == '\0' || std::strcmp(tableName, "DefaultTable") == 0;
}

int32_t TableSettings::ClampPocketVariant(int32_t pockets) {
  if (pockets < 0) return 0;
  if (pockets >= kPocketVariantCount) return kPocketVariantCount - 1;
  return pockets;
}

// A width of 7 becomes 3 and returns true; 2 stays and returns false.
bool TableSettings::ClampPocketWidth() {
  const int32_t clamped = ClampPocketVariant(pocketWidth);
  const bool changed = clamped != pocketWidth;
  pocketWidth = clamped;
  return changed;
}
