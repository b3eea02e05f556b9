#pragma once
// Derives a table's 64 table-data values per pocket variant from a dozen real
// measurements in inches (playing area, cushion and rail, pocket openings, shelf,
// depth and jaw profile). The table-designer tool and the tests share it.
#include <cstdint>
#include <string>

#include "physics/table/TablePhysicsData.h"
#include "physics/table/TableSettings.h"

struct TablePocketOpenings {
  // Corner and side openings in inches as the pocket-size log reports them for the
  // nominal cushion cut: mouth between the nose points, throat at the rail-top
  // edges. On rounded-jaw tables the mouth is the gap between the jaw posts.
  double cornerMouth, cornerThroat, sideMouth, sideThroat;
};

struct TableMeasurements {
  std::string name, displayName, description;
  int32_t tableType = 0;
  int32_t feltType = 0;
  float feltColor[3] = {0.0668f, 0.5177f, 0.2839f};
  std::string ballType = "BALL_POOL_STYLE1";
  std::string condition = "BALL_CONDITION_NORMAL";
  float shinyness = 1.0f;

  double playLength = 0, playWidth = 0;           // between the cushion noses
  double noseHeight = 0;                          // above the bed
  double railHeight = 0;                          // rail top above the bed
  double cushionWidth = 0;                        // nose line to the rail-top inner edge
  double railWidth = 0;                           // wooden rail beyond the cushion
  double bedHeight = 0;                           // floor to the bed surface
  double pocketDepth = 0;                         // pocket bottom below the bed
  double cornerShelf = 0, sideShelf = 0;          // mouth line to the edge of the bed hole
  double noseUndercut = 0.3;                      // how far the rubber under the nose is set back
  double cornerJawRadius = 0, sideJawRadius = 0;  // rounded jaws (snooker, pub)
  double outerCornerRadius = 1.5;                 // rounding of the outer rail corners
  TablePocketOpenings variants[kPocketVariantCount] = {};

  // Reads "key = value" lines ('#' starts a comment); variants as
  // "Loose = cornerMouth cornerThroat sideMouth sideThroat". False with a message
  // naming the first bad line.
  bool Parse(const std::string& text, std::string* error);
};

class TableDesign {
 public:
  static double InchesPerRadius(int32_t tableType);
  // The cushion cut the openings are quoted for (0 where the cut does not apply).
  static double NominalCut(int32_t tableType);

  // All 64 values of one variant. False (with a reason) for measurements that
  // cannot make a playable table.
  static bool Derive(const TableMeasurements& m, int variant, TablePhysicsData* out, std::string* error);
};
