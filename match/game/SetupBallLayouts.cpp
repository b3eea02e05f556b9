/*
 * Turns the loaded table's dimensions into start positions for the balls of each game.
 * SetupBallLayouts fills one shared array, g_Layouts; GetBallLayout looks a game-type code up in
 * kLayoutOf and returns that entry, so several codes can share a rack. Set-up reads g_TableData,
 * which must already describe the table, and has to run again when that changes. Before the first
 * run the entries are zero, which puts every ball at the table's centre.
 */
#include "match/game/SetupBallLayouts.h"

#include "physics/table/TableData.h"
#include "physics/table/TableParameters.h"

namespace {

// The 15 distinct layouts and which game type uses which.
enum Layout {
  kRack15,
  kNineBall,
  kRotation,
  kTenBall,
  kSixBall,
  kThreeBall,
  kCowboy,
  kEightBall,
  kPubOld,
  kPubWorld,
  kBlackBall,
  kSnooker,
  kEnglish,
  kCarom,
  kFourBall,
  kLayoutCount
};

// Indexed by game-type code, so the order must follow the codes. A missing last entry would still
// compile and silently become 0, kRack15.
constexpr Layout kLayoutOf[kLayoutGameTypes] = {
    kRack15,     // 0 Practice
    kRack15,     // 1 Straight Pool
    kNineBall,   // 2
    kRotation,   // 3
    kTenBall,    // 4
    kSixBall,    // 5
    kThreeBall,  // 6
    kRack15,     // 7 One Pocket
    kRack15,     // 8 Bank Pool
    kRotation,   // 9 15-Ball
    kRack15,     // 10 Basic Pocket Billiards
    kCowboy,     // 11
    kRack15,     // 12 Honolulu
    kRack15,     // 13 Bowlliards
    kRotation,   // 14 Cribbage
    kSnooker,    // 15
    kCarom,      // 16
    kCarom,      // 17
    kEightBall,  // 18
    kEightBall,  // 19
    kPubOld,     // 20
    kEightBall,  // 21
    kEnglish,    // 22
    kCarom,      // 23
    kFourBall,   // 24
    kCarom,      // 25
    kPubOld,     // 26
    kPubWorld,   // 27
    kBlackBall,  // 28
    kRack15,     // 29
    kThreeBall,  // 30
};

BallLayout g_Layouts[kLayoutCount];
bool g_Ready = false;

// A rack slot: ball at (x, row k) with row 0 on the foot spot F.
struct Slot {
  int ball;
  double x;
  double row;
};

// Balls not named in slots keep their place. Neighbours in adjacent rows are 1 apart in x and
// 1.734375 in z, so their centres are about 2.002 apart and balls of radius 1 don't overlap.
void Rack(BallLayout& l, double F, const Slot* slots, int n) {
  for (int i = 0; i < n; ++i) {
    l.pos[slots[i].ball][0] = slots[i].x;
    l.pos[slots[i].ball][1] = F + kRackRowStep * slots[i].row;
  }
}

void Set(BallLayout& l, int ball, double x, double z) {
  l.pos[ball][0] = x;
  l.pos[ball][1] = z;
}

}  // namespace

double TableTypeScale(int32_t tableType) { return tableType == TABLE_SNOOKER ? 1.0 : 0.0; }

double BaulkLineZ() {
  // s is 0 off snooker tables, which leaves the line at -tableLength, the head end.
  const double s = TableTypeScale(g_TableData.tableType) * g_TableData.radiiPerInch;
  return 29.0 * s - g_TableData.tableLength;
}

double DRadius() { return 11.5 * TableTypeScale(g_TableData.tableType) * g_TableData.radiiPerInch; }

void SetupBallLayouts() {
  // Clearing first makes a ball that its game never places read as unused, on repeated runs too.
  for (BallLayout& l : g_Layouts)
    for (auto& p : l.pos) p[0] = p[1] = kLayoutUnused;
  g_Ready = true;

  const double H = g_TableData.tableLength, W = g_TableData.tableWidth;
  const double F = 0.5 * H;
  // Zero off snooker tables, where positions built from it collapse: balls 1, 2 and 3 of kSnooker
  // all land on (0, -H).
  const double inch = TableTypeScale(g_TableData.tableType) * g_TableData.radiiPerInch;  // S / R
  const double cueZ = -0.75 * H;

  // Row k runs from x = -k to k in steps of 2, one ball diameter.
  static const Slot rack15[] = {{1, 0, 0},   {2, -1, 1},  {3, 1, 1},  {4, -2, 2}, {5, 0, 2},
                                {6, 2, 2},   {7, -3, 3},  {8, -1, 3}, {9, 1, 3},  {10, 3, 3},
                                {11, -4, 4}, {12, -2, 4}, {13, 0, 4}, {14, 2, 4}, {15, 4, 4}};
  static const Slot nine[] = {{1, 0, 0}, {2, -1, 1}, {3, 1, 1}, {4, -2, 2}, {9, 0, 2},
                              {5, 2, 2}, {6, -1, 3}, {7, 1, 3}, {8, 0, 4}};
  static const Slot rotation[] = {{1, 0, 0},  {4, -1, 1},  {5, 1, 1},  {6, -2, 2}, {15, 0, 2},
                                  {7, 2, 2},  {8, -3, 3},  {9, -1, 3}, {10, 1, 3}, {11, 3, 3},
                                  {2, -4, 4}, {12, -2, 4}, {13, 0, 4}, {14, 2, 4}, {3, 4, 4}};
  static const Slot ten[] = {{1, 0, 0}, {4, -1, 1}, {5, 1, 1},  {6, -2, 2}, {10, 0, 2},
                             {7, 2, 2}, {2, -3, 3}, {8, -1, 3}, {9, 1, 3},  {3, 3, 3}};
  static const Slot six[] = {{1, 0, 0}, {2, -1, 1}, {3, 1, 1}, {4, -2, 2}, {6, 0, 2}, {5, 2, 2}};
  static const Slot three[] = {{1, 0, 0}, {2, -1, 1}, {3, 1, 1}};
  static const Slot eight[] = {{1, 0, 0},  {2, -1, 1},  {3, 1, 1},   {4, -2, 2}, {8, 0, 2},
                               {6, 2, 2},  {7, -3, 3},  {11, -1, 3}, {9, 1, 3},  {10, 3, 3},
                               {5, -4, 4}, {12, -2, 4}, {13, 0, 4},  {14, 2, 4}, {15, 4, 4}};
  // The pub racks start two rows before the foot spot, the eight on it.
  static const Slot pubOld[] = {{13, 0, -2}, {3, 1, -1}, {9, -1, -1}, {4, -2, 0},  {8, 0, 0},
                                {10, 2, 0},  {5, 3, 1},  {6, -1, 1},  {11, -3, 1}, {12, 1, 1},
                                {1, -4, 2},  {7, -2, 2}, {14, 0, 2},  {2, 2, 2},   {15, 4, 2}};
  // This is pubOld mirrored left to right, except that 2, 7 and 13 trade places, with 2 at the
  // apex.
  static const Slot black[] = {{2, 0, -2},  {3, -1, -1}, {9, 1, -1}, {4, 2, 0},  {8, 0, 0},
                               {10, -2, 0}, {5, -3, 1},  {6, 1, 1},  {11, 3, 1}, {12, -1, 1},
                               {1, 4, 2},   {7, -2, 2},  {13, 2, 2}, {14, 0, 2}, {15, -4, 2}};

  auto cueFirst = [&](Layout id, const Slot* slots, int n) {
    BallLayout& l = g_Layouts[id];
    Set(l, 0, 0, cueZ);
    Rack(l, F, slots, n);
  };
  cueFirst(kRack15, rack15, 15);
  cueFirst(kNineBall, nine, 9);
  cueFirst(kRotation, rotation, 15);
  cueFirst(kTenBall, ten, 10);
  cueFirst(kSixBall, six, 6);
  cueFirst(kThreeBall, three, 3);
  cueFirst(kEightBall, eight, 15);
  cueFirst(kPubOld, pubOld, 15);
  cueFirst(kPubWorld, pubOld, 15);
  // Swaps 7 and 14, which pubOld has at x = -2 and 0 in the last row. Must follow cueFirst, which
  // would write the old places back.
  Set(g_Layouts[kPubWorld], 7, 0, F + 2 * kRackRowStep);
  Set(g_Layouts[kPubWorld], 14, -2, F + 2 * kRackRowStep);
  cueFirst(kBlackBall, black, 15);

  BallLayout& cowboy = g_Layouts[kCowboy];
  Set(cowboy, 0, 0.5 * W, cueZ);
  Set(cowboy, 1, 0, -0.5 * H);
  Set(cowboy, 3, 0, 0.5 * H);
  Set(cowboy, 5, 0, 0);

  // Same formula as BaulkLineZ; the two have to change together.
  const double B = 29.0 * inch - H;
  BallLayout& snooker = g_Layouts[kSnooker];
  Set(snooker, 0, 0, B - 5);
  Set(snooker, 1, 11.5 * inch, B);
  Set(snooker, 2, -11.5 * inch, B);
  Set(snooker, 3, 0, B);
  Set(snooker, 4, 0, 0);
  Set(snooker, 5, 0, F);
  Set(snooker, 6, 0, H - 12.75 * inch);
  // The reds: five rows behind the pink, 2.03125 from it to the first row.
  int red = 7;
  // Numbers the 15 reds 7 to 21; 22 stays unused. Row 1 puts 8 and 9 at x = -1 and 1, z = F +
  // 3.765625.
  for (int row = 0; row < 5; ++row)
    for (int k = 0; k <= row; ++k) Set(snooker, red++, -row + 2.0 * k, F + 2.03125 + kRackRowStep * row);

  BallLayout& english = g_Layouts[kEnglish];
  Set(english, 0, 0, B - 5);
  Set(english, 2, 0, H - 12.75 * inch);

  BallLayout& carom = g_Layouts[kCarom];
  // Takes radiiPerInch directly, because inch is 0 off snooker tables and would put ball 0 on top
  // of ball 1.
  Set(carom, 0, 8.0 * g_TableData.radiiPerInch, -0.5 * H);
  Set(carom, 1, 0, -0.5 * H);
  Set(carom, 2, 0, 0.5 * H);

  BallLayout& four = g_Layouts[kFourBall];
  Set(four, 0, 0.5 * W, -0.5 * H);
  Set(four, 1, -0.5 * W, -0.5 * H);
  Set(four, 2, 0, -0.5 * H);
  Set(four, 3, 0, 0.5 * H);
}

// The reference points into g_Layouts, so a later SetupBallLayouts changes what its holder sees.
const BallLayout& GetBallLayout(int32_t gameType) {
  if (gameType < 0 || gameType >= kLayoutGameTypes) gameType = 0;
  return g_Layouts[kLayoutOf[gameType]];
}

bool BallLayoutsReady() { return g_Ready; }
