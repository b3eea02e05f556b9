#pragma once
// One table of the scene's table catalogue, as its description and keys files give
// it. Plain data: the scene loader fills it, the table data copies it whole.
#include <cstdint>

#include "physics/table/TablePhysicsData.h"
#include "physics/table/TableSettings.h"

struct TableBallInfo {
  float modelScale;
  int32_t type;       // 0-7 pool styles, 8 snooker, 9 billiards, 10 pub
  int32_t condition;  // 0 dirty, 1 normal, 2 clean, 3 pristine
  float shinyness;
  int32_t useProCue;
};

struct TableDesc {
  char name[32];
  char displayName[64];
  char description[256];
  int32_t tableType;
  float feltColor[3];
  int32_t feltType;
  float feltDetailAlpha;
  TableBallInfo ballInfo;
  float bottomBrightness[3];
  float bottomContrast;
  float bedShadowContrast;
  float bedShadowBrightness[3];
  float bedSpecularAdjust;
  float bedSpecularPowerAdjust;
  TablePhysicsData physics[kPocketVariantCount];  // "Loose", "Normal", "Tight", "Narrow"
};
