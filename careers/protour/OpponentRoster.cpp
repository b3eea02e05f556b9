#include "careers/protour/OpponentRoster.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Invented names; none is a name of the quick-play personas.
const char* const kFirst[16] = {"Aldous", "Bettany", "Casimir", "Delphine", "Emrys",  "Fenella",
                                "Gideon", "Honora",  "Ivo",     "Jessamy",  "Kester", "Linnea",
                                "Magnus", "Noreen",  "Osric",   "Perpetua"};
const char* const kLast[12] = {"Ashgrove", "Blackmore", "Carrow",   "Dunleavy", "Eversley", "Fothergill",
                               "Garside",  "Holloway",  "Inchbald", "Jessop",   "Kilbride", "Lockyer"};
const char* const kNickFirst[16] = {"Cool",    "Iron",    "Gentle",  "Cannon", "Velvet", "Granite",
                                    "Whisper", "Thunder", "Patient", "Nimble", "Lucky",  "Stone",
                                    "Silk",    "Rapid",   "Shadow",  "Sure"};
const char* const kNickLast[12] = {"Hand", "Cue",  "Eye",  "Touch",  "Break", "Bank",
                                   "Kiss", "Draw", "Spin", "Stroke", "Chalk", "Pocket"};
// The players' home towns; the land after the comma names the flag.
constexpr int kTownCount = 24;
const char* const kTowns[kTownCount] = {
    "Harrowgate, Ostmark", "Velsen, Norland",      "Port Aubrey, Caldera", "Kessingham, Albrenne",
    "Montravel, Vauclair", "San Teodoro, Ardesia", "Lindqvist, Skarholm",  "Duncarrick, Ebrinne",
    "Rosenau, Halvetia",   "Marlow Bay, Coraline", "Tarsk, Velmoria",      "Quillon, Brevanne",
    "Eastfield, Tamsland", "Oakhaven, Verdanne",   "Solvberg, Nordvik",    "Castelmare, Lucenza",
    "Greywater, Ostmark",  "Fairhollow, Albrenne", "Bramport, Caldera",    "Innisgrove, Ebrinne",
    "Kaltern, Halvetia",   "Mirabel, Ardesia",     "Westerlo, Norland",    "Vessa, Velmoria"};

// The land of a town, the text after its comma.
std::string LandOf(const char* town) {
  const char* comma = std::strchr(town, ',');
  return comma ? std::string(comma + 2) : std::string(town);
}

// The flag of a town: one per land, numbered from 1 in the order the lands first appear.
int FlagOf(int town) {
  std::vector<std::string> lands;
  for (int t = 0; t <= town; ++t) {
    const std::string land = LandOf(kTowns[t]);
    if (std::find(lands.begin(), lands.end(), land) == lands.end()) lands.push_back(land);
  }
  return int(std::find(lands.begin(), lands.end(), LandOf(kTowns[town])) - lands.begin()) + 1;
}

struct Class {
  int32_t mask;
  int32_t skill;
  double aim, english, spin, butt, velocity;  // half-widths of the variance bounds
  double weight;                              // shot factors around this value
  double choke, distraction;
  const char* kind;
};

// One profile per class that many players share; every eighth player varies it.
const Class kClasses[6] = {
    {0xFFFFF, 100, 0.0010, 0.025, 0.018, 0.0032, 0.019, 0.85, 0.25, 0.30,
     "one of the finest players on the circuit"},
    {0x7FFFF, 100, 0.0022, 0.060, 0.050, 0.0105, 0.046, 1.00, 0.45, 0.50, "a seasoned touring professional"},
    {0x7BBEB, 60, 0.0045, 0.072, 0.068, 0.0194, 0.092, 1.15, 0.80, 0.90,
     "a tough competitor on the regional scene"},
    {0x592A9, 60, 0.0075, 0.085, 0.085, 0.0324, 0.137, 1.30, 1.10, 1.20,
     "a steady club player chasing a tour card"},
    {0x482A1, 40, 0.0147, 0.127, 0.126, 0.0406, 0.190, 1.45, 1.40, 1.50,
     "a league regular finding a place on the tour"},
    {0x48201, 40, 0.0224, 0.168, 0.170, 0.0488, 0.195, 1.60, 1.70, 1.80, "a hopeful newcomer to the tour"},
};

// Tours: World 32 (8 CHAMPION, 24 A), National 32 (16 A, 16 B), Regional 64
// (24 B, 40 C), Local 64 (16 C, 24 D, 24 I_SUCK).
struct Band {
  int32_t tour, cls, count;
};
const Band kBands[] = {{3, 0, 8},  {3, 1, 24}, {2, 1, 16}, {2, 2, 16}, {1, 2, 24},
                       {1, 3, 40}, {0, 3, 16}, {0, 4, 24}, {0, 5, 24}};

const char* const kPlayCues[6] = {"c150", "c140", "c130", "c120", "c110", "c100"};
const char* const kTourNames[4] = {"Local", "Regional", "National", "World"};

struct Roster {
  RHOpponent records[kOpponentRosterCount];
  Roster() {
    int i = 0;
    for (const Band& b : kBands)
      for (int j = 0; j < b.count; ++j, ++i) Fill(&records[i], i, b.tour, kClasses[b.cls], b.cls);
  }
  static void Fill(RHOpponent* r, int i, int tour, const Class& c, int cls) {
    // k runs through 0 to 191 once (37 is prime to 192), so every first and
    // last name pair is taken once, scattered over the tours.
    const int k = (i * 37) % kOpponentRosterCount, first = k % 16, last = k / 16;
    r->name = std::string(kFirst[first]) + " " + kLast[last];
    r->realname = std::string(kFirst[first]) + " " + kFirst[(first + 7) % 16][0] + ". " + kLast[last];
    // Nicknames run through the 192 pairs once as well (53 is prime to 192):
    // brackets and result lists show nicknames, so none may repeat.
    const int nick = (i * 53 + 11) % kOpponentRosterCount;
    r->nickname = std::string(kNickFirst[nick % 16]) + " " + kNickLast[nick / 16];
    const int town = (i * 11) % kTownCount;
    r->hometown = kTowns[town];
    r->flag_id = FlagOf(town);
    // These players have no web pages: a made-up address on the profile card
    // would lead nowhere, so the card shows no link.
    r->url.clear();
    r->url2.clear();
    r->ideas = c.mask;
    // Every eighth player of a class leans a little away from the shared profile.
    const double lean = i % 8 == 3 ? 0.9 : (i % 8 == 6 ? 1.1 : 1.0);
    r->aim_max = c.aim * lean;
    r->aim_min = -r->aim_max;
    r->english_max = c.english * lean;
    r->english_min = -r->english_max;
    r->draw_max = c.spin * lean;
    r->draw_min = -r->draw_max;
    r->follow_max = c.spin;
    r->follow_min = -c.spin;
    r->butt_angle_min = 0.0;
    r->butt_angle_max = c.butt;
    r->velocity_percent = c.velocity;
    const double w = c.weight * lean;
    auto f = [w](double k) { return std::min(2.0, w * k); };  // shot factors stay within 0 to 2
    r->jack_up = f(1.1);
    r->short_ = f(0.9);
    r->medium = f(1.0);
    r->long_ = f(1.15);
    r->english = f(1.0);
    r->draw = f(1.0);
    r->follow = f(0.95);
    r->reverse_english = f(1.1);
    r->high_velocity = f(1.0);
    r->combo = f(1.2);
    r->bank = f(1.1);
    r->kick = f(1.15);
    r->masse = f(1.3);
    r->jump = f(1.25);
    r->carom = f(1.1);
    r->billiard = f(1.1);
    r->cluster_break = 0.5 + 0.1 * (5 - cls);
    r->path_down_line = 0.6 + 0.08 * (5 - cls);
    r->path_length = 0.8 + 0.06 * (5 - cls);
    r->rail_hits = 0.7 + 0.1 * (5 - cls);
    r->object_angle = 0.9 + 0.05 * (5 - cls);
    r->state = 1.0;
    r->choke = c.choke;
    r->distraction = c.distraction;
    r->safety = 0.6 + 0.16 * (5 - cls);
    r->crunch_cash = 0.5 + 0.1 * (5 - cls);
    r->play = kPlayCues[cls];
    r->play_uk = cls <= 2 ? "c160" : "c153";
    const bool kit = i % 7 != 4;  // most carry break and jump cues and a shaft
    r->break_ = kit ? (cls <= 2 ? "b210" : "b200") : "";
    r->jump_cue = kit ? (cls <= 2 ? "j310" : "j300") : "";
    r->shaft = kit ? (cls <= 1 ? "s410" : (cls <= 3 ? "s400" : "standard")) : "";
    r->spare = "";
    r->desc = r->name + " of " + r->hometown + ", known as \"" + r->nickname + "\", is " + c.kind +
              "; the season starts on the " + kTourNames[tour] + " Tour.";
    r->computer = 1;
    r->skill_level = c.skill;
    r->winnings = 0;
    r->in_match = 0;
    r->tour = tour;
    r->ranking_event = 95 + i % 3;
    r->open_event = 80 + (i * 7) % 14;
    r->higher_open_event = 65 + (i * 5) % 13;
  }
};

const Roster s_Roster;

}  // namespace

const RHOpponent* const g_OpponentRoster = s_Roster.records;

std::string RosterFlagLand(int flagId) {
  for (int t = 0; t < kTownCount; ++t)
    if (FlagOf(t) == flagId) return LandOf(kTowns[t]);
  return std::string();
}
