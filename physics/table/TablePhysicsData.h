#pragma once
// The table-data record of one pocket variant ("PhysicsData" of a table's keys
// file): 64 doubles in ball radii, y pointing down (bed surface at y = 1).
#include <cstdint>

enum TablePhysicsField : int {
  TPD_tableWidth,
  TPD_tableLength,
  TPD_frameHeight,
  TPD_legDepth,
  TPD_sideFrame,
  TPD_noseHeight,
  TPD_cushionWidth,
  TPD_pocketDepth,
  TPD_sidePocketCenter,
  TPD_sideBackCenter,
  TPD_sidePocketMouth,
  TPD_sidePocketThroat,
  TPD_sidePocketThroatX,
  TPD_sideProfileMidX,
  TPD_sideProfileMidZ,
  TPD_sideProfileBackX,
  TPD_sideProfileBackZ,
  TPD_sideExtensionTopX,
  TPD_sideExtensionTopZ,
  TPD_sideExtensionX,
  TPD_sideExtensionZ,
  TPD_sideExtBotX,
  TPD_sideExtBotZ,
  TPD_sideExtBackBotX,
  TPD_sideExtBackBotZ,
  TPD_sidePocketRadius,
  TPD_sideBackRadiusTop,
  TPD_sideBackRadius,
  TPD_sideBackRadiusBot,
  TPD_sideRadiusBot,
  TPD_sideChannelX,
  TPD_sideChannelZ,
  TPD_cornerPocketCenter,
  TPD_cornerBackCenter,
  TPD_cornerPocketMouth,
  TPD_cornerPocketThroat,
  TPD_cornerPocketThroatZ,
  TPD_cornerProfileMidX,
  TPD_cornerProfileMidZ,
  TPD_cornerProfileBackX,
  TPD_cornerProfileBackZ,
  TPD_cornerExtensionTopX,
  TPD_cornerExtensionTopZ,
  TPD_cornerExtensionX,
  TPD_cornerExtensionZ,
  TPD_cornerExtBotX,
  TPD_cornerExtBotZ,
  TPD_cornerExtBackBotX,
  TPD_cornerExtBackBotZ,
  TPD_cornerPocketRadius,
  TPD_cornerBackRadiusTop,
  TPD_cornerBackRadius,
  TPD_cornerBackRadiusBot,
  TPD_cornerRadiusBot,
  TPD_cornerChannelX,
  TPD_cornerChannelZ,
  TPD_cornerOuterCenter,
  TPD_cornerOuterRadius,
  TPD_cornerBumperCenterX,
  TPD_cornerBumperCenterZ,
  TPD_sideBumperCenterX,
  TPD_sideBumperCenterZ,
  TPD_cornerBumperRadius,
  TPD_sideBumperRadius,
  TPD_FieldCount
};
static_assert(TPD_FieldCount == 64);

struct TablePhysicsData {
  double v[TPD_FieldCount];

  double& operator[](int field) { return v[field]; }
  double operator[](int field) const { return v[field]; }

  // The attribute (element) name of a field, e.g. "tableWidth"; null outside 0..63.
  static const char* FieldName(int field);
  // Fields in the order a keys file lists them for a table type (54, 60 or 64 of them).
  static int FileFieldCount(int32_t tableType);
  static int FileField(int32_t tableType, int position);
};
