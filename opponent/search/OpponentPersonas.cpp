/*
 * Generates the built-in computer players from a small table of classes instead of listing them
 * one by one. Build walks the classes from weakest to strongest with one running row number, and
 * derives names, error ranges, weights, bets and cues from that number and from the position in
 * the class. A few row numbers are singled out for the money career, so changing a class count or
 * the class order moves those roles to other players. BuiltInProfiles fills the shared table on
 * first use and returns it.
 */
#include "opponent/search/OpponentPersonas.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "opponent/geometry/ShotIdea.h"

namespace {

struct ClassRow {
  int32_t count;
  uint32_t ideas;
  // Each pair is low bound, then high bound. Build starts from the high bound and works down, so
  // the strongest row gets the smallest errors.
  double aim[2], english[2], spin[2], butt[2], velocity[2], mental[2];
  int32_t rating;
  double weight[2];  // the shot profile's difficulty weights, weakest row first
  const char* kind;
};

// Class by class: the ranges every row of it keeps to.
const ClassRow kClasses[] = {
    {18,
     I_SUCK_PLAYER_SHOT_IDEAS,
     {0.0186, 0.0261},
     {0.1445, 0.1913},
     {0.14, 0.20},
     {0.0452, 0.0523},
     {0.30, 0.35},
     {1.04, 1.98},
     1000,
     {1.75, 1.45},
     "a weekend hopeful"},
    {19,
     D_PLAYER_SHOT_IDEAS,
     {0.0122, 0.0172},
     {0.1055, 0.1495},
     {0.105, 0.148},
     {0.0376, 0.0436},
     {0.21, 0.25},
     {0.81, 1.97},
     1250,
     {1.6, 1.3},
     "a league regular"},
    {23,
     C_PLAYER_SHOT_IDEAS,
     {0.0064, 0.0087},
     {0.070, 0.099},
     {0.07, 0.10},
     {0.0301, 0.0347},
     {0.128, 0.146},
     {0.1, 1.8},
     1500,
     {1.4, 1.15},
     "a club champion"},
    {29,
     B_PLAYER_SHOT_IDEAS,
     {0.0037, 0.0052},
     {0.060, 0.083},
     {0.056, 0.080},
     {0.0179, 0.0209},
     {0.085, 0.099},
     {0.3, 2.0},
     1750,
     {1.25, 1.05},
     "a hardened road player"},
    {25,
     A_PLAYER_SHOT_IDEAS,
     {0.0019, 0.0026},
     {0.049, 0.070},
     {0.043, 0.060},
     {0.0097, 0.0113},
     {0.043, 0.050},
     {0.2, 0.95},
     2000,
     {1.1, 0.9},
     "a touring professional"},
    {4,
     CHAMPION_PLAYER_SHOT_IDEAS,
     {0.0009, 0.0011},
     {0.023, 0.029},
     {0.015, 0.020},
     {0.0030, 0.0034},
     {0.018, 0.020},
     {0.23, 0.60},
     2250,
     {0.95, 0.8},
     "a champion of the green baize"},
};

// Invented names, combined so that no two rows share one.
const char* const kFirst[24] = {"Orvin",   "Talia",   "Brannock", "Mirelle", "Dusty",   "Quenby",
                                "Hollis",  "Yarrow",  "Celwyn",   "Pim",     "Ardetta", "Ludo",
                                "Sorrel",  "Fenwick", "Ilsa",     "Corvin",  "Maddock", "Vesna",
                                "Thorley", "Nell",    "Rufus",    "Oona",    "Tamsin",  "Griff"};
const char* const kLast[24] = {
    "Quellmore", "Brackwater", "Tinsdale", "Ferrowby",  "Olcott",     "Haskerley", "Wimbrell",  "Dunmorrow",
    "Pelloway",  "Sattersby",  "Crumlish", "Vantreece", "Mabberley",  "Gorringe",  "Yelverton", "Ashcombe",
    "Rudwick",   "Lanyard",    "Kettleby", "Fairlop",   "Smallridge", "Trewin",    "Hobday",    "Nettlefold"};
const char* const kNickFirst[12] = {"Chalky", "Dutch",  "Slow",   "Lucky",  "Quiet", "Rusty",
                                    "Silver", "Steady", "Little", "Sudden", "Lefty", "Doc"};
const char* const kNickLast[10] = {"Ferret", "Owl",    "Heron", "Badger", "Kestrel",
                                   "Otter",  "Magpie", "Stoat", "Lark",   "Pike"};

// The cue catalogue's play cues "c100" to "c147".
const char* PlayCue(int32_t i) {
  // The names live in static storage, so the returned pointers stay valid. They repeat after 48
  // rows: row 50 gets "c102". The index must not be negative.
  static char names[48][8];
  static std::once_flag once;
  std::call_once(once, [] {
    for (int k = 0; k < 48; ++k) std::snprintf(names[k], sizeof(names[k]), "c%d", 100 + k);
  });
  return names[i % 48];
}

double Lerp(const double r[2], double t) { return r[0] + (r[1] - r[0]) * t; }

// The money career's special rows: the strongest player of each class bosses
// the room below his class, the two other champions are the Hard Times
// regulars, the strongest of the weakest class is the Garage's rival.
constexpr int32_t kBossRows[career_roster::kRooms] = {36, 59, 88, 113, 116, 117};
constexpr int32_t kGarageRivalRow = 17, kHawgPenRivalRow = 35, kHardTimesRows[2] = {114, 115};

// A regular's bets by room: the lowest minimum, its spread, and how far the
// maximum lies above the minimum at least and at most.
struct RoomBets {
  int32_t minLow, minSpread, aboveLow, aboveSpread;
};
// Indexed by room. The highest regular maximum is 1200 + 800 + 1200 + 1600 = 4800, which stays
// below the fixed 5000 of the two special rows in room 4.
constexpr RoomBets kRoomBets[5] = {
    {10, 15, 15, 15}, {60, 60, 60, 140}, {200, 150, 200, 300}, {500, 400, 500, 700}, {1200, 800, 1200, 1600}};

struct SpecialRow {
  int32_t row, room, minBet, maxBet;
  const char* realname;
};
// The names are defined further down, but they are set from string literals at compile time and so
// are ready when this table is filled. Equal minimum and maximum mean a fixed stake.
const SpecialRow kSpecialRows[] = {
    {kBossRows[0], 0, 40, 80, career_roster::kBossNames[0]},
    {kBossRows[1], 1, 250, 500, career_roster::kBossNames[1]},
    {kBossRows[2], 2, 700, 1400, career_roster::kBossNames[2]},
    {kBossRows[3], 3, 1800, 3500, career_roster::kBossNames[3]},
    {kBossRows[4], 4, 4000, 8000, career_roster::kBossNames[4]},
    {kBossRows[5], 5, 10000, 10000, career_roster::kBossNames[5]},
    {kGarageRivalRow, 0, 30, 30, career_roster::kGarageRivalName},
    {kHawgPenRivalRow, 1, 60, 200, career_roster::kHawgPenRivalName},
    {kHardTimesRows[0], 4, 5000, 5000, career_roster::kHardTimesRegularNames[0]},
    {kHardTimesRows[1], 4, 5000, 5000, career_roster::kHardTimesRegularNames[1]},
};

// Minimum bet, maximum bet and room of a row; a regular plays in the room of
// his class, and his bets rise with the room.
void SetCareerFields(OpponentProfile* p, int32_t row, int32_t classIndex, double t, double u) {
  for (const SpecialRow& s : kSpecialRows)
    if (s.row == row) {
      // Replaces the generated name, so text built from the name has to be made after this call.
      p->realname = p->name = s.realname;
      p->amount1 = static_cast<int16_t>(s.minBet);
      p->amount2 = static_cast<int16_t>(s.maxBet);
      p->level = static_cast<int16_t>(s.room);
      return;
    }
  // kRoomBets has five entries, so class 5 shares the last room instead of reading past the end.
  const int32_t room = classIndex < 5 ? classIndex : 4;
  const RoomBets& b = kRoomBets[room];
  // Row 0 has t = 0 and u = 3/17, which gives a minimum of 10 and a maximum of 10 + 15 + 2 = 27.
  // The fractions are cut off, not rounded.
  const int32_t minBet = b.minLow + static_cast<int32_t>(b.minSpread * t);
  p->amount1 = static_cast<int16_t>(minBet);
  p->amount2 = static_cast<int16_t>(minBet + b.aboveLow + static_cast<int32_t>(b.aboveSpread * u));
  p->level = static_cast<int16_t>(room);
}

OpponentProfile s_Table[kBuiltInProfiles];

void Build() {
  int32_t row = 0;
  for (const ClassRow& c : kClasses) {
    for (int32_t j = 0; j < c.count; ++j, ++row) {
      // t runs from the weakest row of the class (0) to its strongest (1).
      const double t = c.count > 1 ? static_cast<double>(j) / (c.count - 1) : 1.0;
      // A second, scrambled fraction so the rows do not all move together.
      const double u = static_cast<double>((j * 7 + 3) % c.count) / (c.count > 1 ? c.count - 1 : 1);
      OpponentProfile p;
      const int32_t r = row % 24, k = row / 24;
      // Rows 24 apart share a first name, but k shifts the last name, so the pair stays unique.
      // Row 30 has r = 6 and k = 1 and takes last name 31 % 24 = 7.
      p.realname = std::string(kFirst[r]) + " " + kLast[(5 * r + k) % 24];
      p.name = p.realname;
      // Twelve first parts and ten last parts give 120 combinations, enough for the 118 rows
      // without a repeat.
      p.nickname = std::string(kNickFirst[row % 12]) + " " + kNickLast[(row / 12) % 10];
      if (row == 0) {
        // The quick-play default opponent of a first start is known by this name only.
        p.name = p.nickname = kDefaultOpponent;
      }
      p.ideas = c.ideas;
      // In the weakest class the aim error falls from 0.0261 at t = 0 to 0.0186 at t = 1. The
      // fields that use u instead vary independently of the row's rank.
      p.aim_max = c.aim[1] - (c.aim[1] - c.aim[0]) * t;
      p.english_max = c.english[1] - (c.english[1] - c.english[0]) * u;
      p.draw_max = c.spin[1] - (c.spin[1] - c.spin[0]) * t;
      p.follow_max = c.spin[1] - (c.spin[1] - c.spin[0]) * u;
      p.butt_angle_max = c.butt[1] - (c.butt[1] - c.butt[0]) * t;
      p.velocity_percent = c.velocity[1] - (c.velocity[1] - c.velocity[0]) * u;
      // The lower limits mirror the upper ones, so they must be set after them. The butt angle is
      // the exception and only errs upwards from 0.
      p.aim_min = -p.aim_max;
      p.english_min = -p.english_max;
      p.draw_min = -p.draw_max;
      p.follow_min = -p.follow_max;
      p.butt_angle_min = 0.0;
      // Weights fall as the player gets stronger, from 1.75 to 1.45 in the first class. The fields
      // below scale one of the two, so long shots start at 1.1 * 1.75 = 1.925.
      const double w = Lerp(c.weight, t), v = Lerp(c.weight, u);
      p.jack_up = w;
      // Pulls the weight a tenth of the way towards 1: 1.75 becomes 1.675, while 0.8 rises to
      // 0.82.
      p.short_ = 0.9 * w + 0.1;
      p.medium = w;
      p.long_ = 1.1 * w;
      p.english = v;
      p.draw = w;
      p.follow = v;
      p.reverse_english = 1.05 * v;
      p.high_velocity = w;
      p.combo = 1.1 * v;
      p.bank = 1.05 * w;
      p.kick = w;
      p.masse = 1.1 * w;
      p.jump = 1.05 * v;
      p.carom = v;
      p.billiard = w;
      // From here to object_angle the values rise with t or u, unlike the weights above;
      // path_length, for example, goes from 0.8 to 1.2.
      p.cluster_break = 0.5 + 0.5 * t;
      p.path_down_line = 0.6 + 0.4 * u;
      p.path_length = 0.8 + 0.4 * t;
      p.rail_hits = 0.7 + 0.5 * u;
      p.object_angle = 0.9 + 0.3 * t;
      p.state = 1.0;
      p.choke = c.mental[1] - (c.mental[1] - c.mental[0]) * t;
      p.distraction = c.mental[1] - (c.mental[1] - c.mental[0]) * u;
      p.safety = 0.6 + 0.8 * t;
      p.crunch_cash = 0.5 + 0.5 * u;
      // The class index is the distance of c from the start of kClasses, which works only because
      // c is a reference into that array and not a copy.
      SetCareerFields(&p, row, static_cast<int32_t>(&c - kClasses), t, u);
      p.rating = static_cast<int16_t>(c.rating);
      p.play = PlayCue(row);
      // Equipment depends on the class mask: the two strongest classes get a shaft, and the four
      // strongest get a break cue and a jump cue. The rest keep empty strings.
      const bool shafts = c.ideas == A_PLAYER_SHOT_IDEAS || c.ideas == CHAMPION_PLAYER_SHOT_IDEAS;
      const bool breaks = shafts || c.ideas == C_PLAYER_SHOT_IDEAS || c.ideas == B_PLAYER_SHOT_IDEAS;
      p.break_ = breaks ? "c136" : "";
      p.jump_cue = breaks ? "c141" : "";
      p.shaft = shafts ? "standard" : "";
      // Comes after SetCareerFields and the default-opponent override, so the text carries the
      // final name and nickname.
      p.desc = p.realname + ", known around the halls as \"" + p.nickname + "\", is " + c.kind + ".";
      s_Table[row] = p;
    }
  }
}

}  // namespace

namespace career_roster {
// Indexed by room, in the same order as kBossRows, because kSpecialRows pairs the two by index.
const char* const kBossNames[kRooms] = {"Wendell Marrowby", "Bertha Hollowell", "Ambrose Kettlewick",
                                        "Lavinia Sturrock", "Thaddeus Brimble", "Montague Silverstrand"};
const char* const kFinalBossName = kBossNames[kRooms - 1];
const char* const kGarageRivalName = "Dilly Pocklington";
const char* const kHawgPenRivalName = "Horace Bunwell";
const char* const kHardTimesRegularNames[2] = {"Minnie Tallowgate", "Jasper Coldharbour"};
}  // namespace career_roster

const OpponentProfile* BuiltInProfiles() {
  static std::once_flag once;
  // Threads that arrive during the first call wait until the table is complete. Later calls return
  // the same array, which the caller must not free.
  std::call_once(once, Build);
  return s_Table;
}
