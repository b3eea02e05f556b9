/*
 * Plain records for a room and its table light, whose initialisers make an unfilled entry neutral:
 * contrast and envBlendBallScale are 1, and everything else is zero or empty.
 */
#pragma once
// One room of the catalogue as its description file gives it, and the light
// over its table.
#include <cstdint>

enum LightModel : int32_t {
  LIGHTMODEL_1_LIGHT = 0,
  LIGHTMODEL_2_LIGHT = 1,
  LIGHTMODEL_3_LIGHT = 2,
  LIGHTMODEL_TUBE = 3,
  LIGHTMODEL_CIRCLE = 4,
};

struct TableLightDesc {
  int32_t lightModel = LIGHTMODEL_1_LIGHT;
  float ambientTable[3] = {};
  float ambientBalls[3] = {};
  float diffuseTable[3] = {};
  float diffuseBalls[3] = {};
  float specularTable[3] = {};
  float envBlendBallSpec = 0.0f;
  float envBlendBallScale = 1.0f;
  uint8_t specMap = 0;
  uint8_t specCompute = 0;
  float position[3] = {};
  float length = 0.0f;
  float attenuation[4] = {};
};

struct RoomDesc {
  char name[32] = {};
  char displayName[64] = {};
  char description[256] = {};
  char tableName[32] = {};
  // FindFloorHeight compares this, ignoring case, with texture names stripped of their folders;
  // left empty, the floor height is 0.
  char floorTexture[32] = {};
  float brightness[3] = {};
  float contrast = 1.0f;
  float shadowAlpha = 0.0f;
  // At 0 or below, MaxViewDistance falls back to 300.
  float zoomLimit = 0.0f;
  float zoomFactor = 0.0f;
};
