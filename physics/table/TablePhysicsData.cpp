/*
 * Maps the fields of a table-data record to their names and to the order a keys file lists them
 * in. A reader or writer of such a file asks FileFieldCount for the length of its table type,
 * turns each position into a field index with FileField, and gets the attribute name from
 * FieldName. The answers come from constant tables, so calls keep no state and may come in any
 * sequence.
 */
#include "physics/table/TablePhysicsData.h"

#include <cstring>

#include "physics/table/TableParameters.h"

namespace {

// Indexed by TablePhysicsField, so the names must stay in enum order. A name left out would still
// compile and leave a null at the end.
const char* const kNames[TPD_FieldCount] = {
    "tableWidth",          "tableLength",         "frameHeight",         "legDepth",
    "sideFrame",           "noseHeight",          "cushionWidth",        "pocketDepth",
    "sidePocketCenter",    "sideBackCenter",      "sidePocketMouth",     "sidePocketThroat",
    "sidePocketThroatX",   "sideProfileMidX",     "sideProfileMidZ",     "sideProfileBackX",
    "sideProfileBackZ",    "sideExtensionTopX",   "sideExtensionTopZ",   "sideExtensionX",
    "sideExtensionZ",      "sideExtBotX",         "sideExtBotZ",         "sideExtBackBotX",
    "sideExtBackBotZ",     "sidePocketRadius",    "sideBackRadiusTop",   "sideBackRadius",
    "sideBackRadiusBot",   "sideRadiusBot",       "sideChannelX",        "sideChannelZ",
    "cornerPocketCenter",  "cornerBackCenter",    "cornerPocketMouth",   "cornerPocketThroat",
    "cornerPocketThroatZ", "cornerProfileMidX",   "cornerProfileMidZ",   "cornerProfileBackX",
    "cornerProfileBackZ",  "cornerExtensionTopX", "cornerExtensionTopZ", "cornerExtensionX",
    "cornerExtensionZ",    "cornerExtBotX",       "cornerExtBotZ",       "cornerExtBackBotX",
    "cornerExtBackBotZ",   "cornerPocketRadius",  "cornerBackRadiusTop", "cornerBackRadius",
    "cornerBackRadiusBot", "cornerRadiusBot",     "cornerChannelX",      "cornerChannelZ",
    "cornerOuterCenter",   "cornerOuterRadius",   "cornerBumperCenterX", "cornerBumperCenterZ",
    "sideBumperCenterX",   "sideBumperCenterZ",   "cornerBumperRadius",  "sideBumperRadius",
};

// Indices 0-29, 32-53, 56-57; then the rounded jaws (snooker, pub); then the channels (pub).
int FileOrder(int position) {
  // Three runs skip the channel fields 30-31 and 54-55: position 30 gives 32 (cornerPocketCenter),
  // 51 gives 53 and 52 gives 56 (cornerOuterCenter).
  if (position < 30) return position;
  if (position < 52) return position + 2;
  if (position < 54) return position + 4;
  static const int kTail[] = {TPD_cornerBumperCenterX, TPD_cornerBumperCenterZ, TPD_cornerBumperRadius,
                              TPD_sideBumperCenterX,   TPD_sideBumperCenterZ,   TPD_sideBumperRadius,
                              TPD_cornerChannelX,      TPD_cornerChannelZ,      TPD_sideChannelX,
                              TPD_sideChannelZ};
  // Position 54 gives cornerBumperCenterX and 60 gives cornerChannelX. There is no bounds check
  // here; FileField keeps position below 64.
  return kTail[position - 54];
}

}  // namespace

const char* TablePhysicsData::FieldName(int field) {
  return field >= 0 && field < TPD_FieldCount ? kNames[field] : nullptr;
}

// Each count is a prefix of the one FileOrder sequence: 54 common fields, 60 with the six bumper
// fields, 64 with the four channel fields as well.
int TablePhysicsData::FileFieldCount(int32_t tableType) {
  if (tableType == TABLE_POOL_PUB) return 64;
  if (tableType == TABLE_SNOOKER) return 60;
  return 54;
}

int TablePhysicsData::FileField(int32_t tableType, int position) {
  if (position < 0 || position >= FileFieldCount(tableType)) return -1;
  return FileOrder(position);
}
