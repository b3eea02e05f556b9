#pragma once
// The start layouts of the balls per game type on the loaded table: the cue
// ball's place and the rack or spots of the object balls, in ball radii in the
// table frame (x across, z along, the head end negative). Racking, re-spotting,
// the rules, the computer opponent and the table markings read them.
#include <cstdint>

constexpr int32_t kLayoutBalls = 23;
constexpr int32_t kLayoutGameTypes = 31;
// A ball the game does not place sits here, far off the table.
constexpr double kLayoutUnused = 100.0;
// Distance between two rows of a rack.
constexpr double kRackRowStep = 1.734375;

// pos[ball][0] is x, pos[ball][1] is z.
struct BallLayout {
  double pos[kLayoutBalls][2];
};

// Recomputes every layout from g_TableData; the table graphics call it at each
// table set-up, before the first rack.
void SetupBallLayouts();
// The layout of a game-type code 0-30; any other code gets the Practice layout.
const BallLayout& GetBallLayout(int32_t gameType);
// True once SetupBallLayouts has run.
bool BallLayoutsReady();

// The scale of inch measures per table type: 1 on snooker tables, else 0.
double TableTypeScale(int32_t tableType);
// The baulk line's z and the D's radius of the loaded table (ball radii).
double BaulkLineZ();
double DRadius();
