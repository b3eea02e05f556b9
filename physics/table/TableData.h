#pragma once
// The one record of the table being played: a copy of its description, the
// dimensions of the chosen pocket variant, the ball radius in inches, and the
// geometry derived from them that the rest of the system reads.
#include <cstdint>

#include "physics/bdeRecords.h"
#include "physics/table/TableDesc.h"
#include "physics/table/TableSettings.h"

struct TablePoint2 {
  float x, z;
};
struct TablePoint3 {
  float x, y, z;
};
// A point of the table plane with its height in the drawing frame (up positive).
struct TableMark {
  float x, z, height;
};

class TableData {
 public:
  static constexpr int kSightMarks = 28;

  void SetBaseTable(const TableDesc& desc, int32_t pocketWidth);
  void ComputeNewTable(const TableDesc& desc, int32_t pocketWidth);
  void ModifyTableParameters(const TableSettings& settings, int32_t room, const char* tableName);
  void ModifyTableParametersLoaded(const TableSettings& settings, int32_t room, const char* tableName,
                                   const BDECorePhysics& storedCore, const BDEMaterial& storedCushion);
  void ComputePresets(TableSettings* settings, int32_t room, const char* tableName);
  void SetupTableSettings(TableSettings* settings, int32_t choice, int32_t room, const char* tableName);

  // The description copy; its first pocket-variant record is the chosen variant.
  TableDesc desc{};
  int32_t tableType = 0;
  double inchesPerRadius = 1.125;
  double radiiPerInch = 1.0 / 1.125;

  // Pocket openings of the chosen variant before the cushion cut ...
  double baseSidePocketMouth = 0, baseSidePocketThroat = 0, baseCornerPocketMouth = 0,
         baseCornerPocketThroat = 0;
  // ... and after it (read back from the table model).
  double sidePocketMouth = 0, sidePocketThroat = 0, cornerPocketMouth = 0, cornerPocketThroat = 0;

  // Copies of the chosen variant.
  double tableWidth = 0, tableLength = 0, frameHeight = 0, legDepth = 0, sideFrame = 0, noseHeight = 0;
  double cushionWidth = 0, sidePocketCenter = 0, cornerPocketCenter = 0, cornerPocketRadius = 0;
  double cornerBumperCenterX = 0, cornerBumperCenterZ = 0, sideBumperCenterX = 0, sideBumperCenterZ = 0;
  double cornerBumperRadius2 = 0, sideBumperRadius2 = 0;  // squared
  double cornerChannelX = 0, cornerChannelZ = 0, sideChannelX = 0, sideChannelZ = 0;
  TablePoint3 cornerHoleCenter{}, sideHoleCenter{};  // rail-top hole centres of pockets 0 and 4 (x >= 0 form)
  double cornerHoleRadius2 = 0, sideHoleRadius2 = 0;
  double cornerMidPlusMouth = 0;  // cornerProfileMidX + cornerPocketMouth
  double sideMidMinusMouth = 0;   // sideProfileMidZ - sidePocketMouth
  double cornerProfileMidZ = 0;

  // Derived geometry.
  double ballMaxX = 0, ballMinX = 0, ballMaxZ = 0, ballMinZ = 0;
  double cushionSlope = 0, cushionAngle = 0;
  TableMark sightMarks[kSightMarks]{};  // height -frameHeight: on the rail top
  float sightMarkAngles[kSightMarks]{};
  bool hasPockets = false;
  TablePoint3 pocketCenters[6]{};   // (x, 0, z), pockets 0..5
  TablePoint3 jawPoints[12]{};      // side 4 (+z, -z), side 5 (+z, -z), pockets 0, 2, 1, 3 (long, short)
  TablePoint3 jawDirections[12]{};  // unit jaw-face normals in the table plane, same order
  TablePoint2 rackArea[3]{};        // rack triangle grown by 2.5 ball radii
  TableMark rackOutline[3]{};       // grown by 1.5, at bed level (height -1)

 private:
  void SelectVariant(const TableDesc& d, int32_t pocketWidth);
  void CopyDimensions();
  void DeriveGeometry();
  void ReadOpenings();
  void LogPocketSizes(const char* sideFormat, const char* cornerFormat) const;
  int32_t Resolve(int32_t room, const char* tableName, const TableSettings& settings, TableSettings* out,
                  int32_t* type) const;
};

extern TableData g_TableData;
