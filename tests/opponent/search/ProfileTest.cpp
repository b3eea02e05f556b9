// The built-in computer players, the profile table and the players database.
#include <map>
#include <set>
#include <string>

#include "opponent/search/OpponentPersonas.h"
#include "tests/opponent/search/SearchTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace searchtest;

namespace {

// Closed interval for a profile value. The 1e-12 slack on both ends keeps a value that sits
// exactly on a bound, such as 0.0261 for an upper limit of 0.0261, from failing through
// floating-point rounding.
struct Range {
  double lo, hi;
  bool Holds(double v) const { return v >= lo - 1e-12 && v <= hi + 1e-12; }
};

// What one class's block of consecutive table rows must hold. The spin range serves both draw and
// follow, and the mental range both choke and distraction.
struct ClassSpec {
  uint32_t mask;
  int count;
  Range aim, english, spin, butt, velocity, mental;
  int rating;
};

// Rows are matched to classes by position, so the order here must be the table's. The counts 18,
// 19, 23, 29, 25 and 4 put the class starts at rows 0, 18, 37, 60, 89 and 114, 118 rows in all.
const ClassSpec kSpecs[] = {
    {I_SUCK_PLAYER_SHOT_IDEAS,
     18,
     {0.0186, 0.0261},
     {0.1445, 0.1913},
     {0.14, 0.20},
     {0.0452, 0.0523},
     {0.30, 0.35},
     {1.04, 1.98},
     1000},
    {D_PLAYER_SHOT_IDEAS,
     19,
     {0.0122, 0.0172},
     {0.1055, 0.1495},
     {0.105, 0.148},
     {0.0376, 0.0436},
     {0.21, 0.25},
     {0.81, 1.97},
     1250},
    {C_PLAYER_SHOT_IDEAS,
     23,
     {0.0064, 0.0087},
     {0.070, 0.099},
     {0.07, 0.10},
     {0.0301, 0.0347},
     {0.128, 0.146},
     {0.1, 1.8},
     1500},
    {B_PLAYER_SHOT_IDEAS,
     29,
     {0.0037, 0.0052},
     {0.060, 0.083},
     {0.056, 0.080},
     {0.0179, 0.0209},
     {0.085, 0.099},
     {0.3, 2.0},
     1750},
    {A_PLAYER_SHOT_IDEAS,
     25,
     {0.0019, 0.0026},
     {0.049, 0.070},
     {0.043, 0.060},
     {0.0097, 0.0113},
     {0.043, 0.050},
     {0.2, 0.95},
     2000},
    {CHAMPION_PLAYER_SHOT_IDEAS,
     4,
     {0.0009, 0.0011},
     {0.023, 0.029},
     {0.015, 0.020},
     {0.0030, 0.0034},
     {0.018, 0.020},
     {0.23, 0.60},
     2250},
};

// A players database in memory: names to ids and each player's rating.
struct FakeDatabase : OppPlayersDatabase {
  std::map<std::string, int32_t> ids;
  std::map<int32_t, int32_t> ratings;
  std::map<int32_t, std::string> playCues;
  int32_t added = 0;
  int32_t FindPlayer(const char* name) override {
    const auto it = ids.find(name);
    return it == ids.end() ? -1 : it->second;
  }
  // The id is taken before the name goes in: with one name already present the first newcomer gets
  // 101. Ids set by hand must stay below 100 to remain distinct.
  int32_t AddComputerPlayer(const char* name) override {
    const int32_t id = 100 + static_cast<int32_t>(ids.size());
    ids[name] = id;
    ++added;
    return id;
  }
  // Overwrites whatever rating the id had, so a call for a player who is already known would show
  // up as a changed rating.
  void InitComputerRecord(int32_t id, int32_t rating, const char* play, const char*, const char*) override {
    ratings[id] = rating;
    playCues[id] = play;
  }
  // The second argument is ignored, so a player has one rating here; an id without a record yields
  // 0.
  int32_t Rating(int32_t id, int32_t) override {
    const auto it = ratings.find(id);
    return it == ratings.end() ? 0 : it->second;
  }
};

}  // namespace

TEST(BuiltInProfiles, EveryRowKeepsToItsClass) {
  const OpponentProfile* table = BuiltInProfiles();
  std::set<std::string> names, nicknames;
  int row = 0;
  for (const ClassSpec& c : kSpecs) {
    // The row runs on across the classes and is not reset, so a wrong count shifts each later
    // class onto its neighbour's rows.
    for (int j = 0; j < c.count; ++j, ++row) {
      const OpponentProfile& p = table[row];
      SCOPED_TRACE(testing::Message() << "row " << row << " " << p.realname);
      EXPECT_EQ(p.ideas, c.mask);
      // The id of a profile that has not joined a players database; joining replaces it.
      EXPECT_EQ(p.id, 0xFFFFFFFFu);
      EXPECT_EQ(p.state, 1.0);
      EXPECT_TRUE(c.aim.Holds(p.aim_max));
      EXPECT_TRUE(c.english.Holds(p.english_max));
      EXPECT_TRUE(c.spin.Holds(p.draw_max));
      EXPECT_TRUE(c.spin.Holds(p.follow_max));
      EXPECT_TRUE(c.butt.Holds(p.butt_angle_max));
      EXPECT_TRUE(c.velocity.Holds(p.velocity_percent));
      EXPECT_TRUE(c.mental.Holds(p.choke));
      EXPECT_TRUE(c.mental.Holds(p.distraction));
      // The money career's fields (its own tests check them room by room).
      EXPECT_LE(p.amount1, p.amount2);
      EXPECT_TRUE(p.level >= 0 && p.level <= 5);
      EXPECT_EQ(p.rating, c.rating);
      // The ranges above check only the upper limits. These exact comparisons tie the lower ones
      // to them, since negating a double does not round; the butt angle alone starts at zero.
      EXPECT_EQ(p.aim_min, -p.aim_max);
      EXPECT_EQ(p.english_min, -p.english_max);
      EXPECT_EQ(p.draw_min, -p.draw_max);
      EXPECT_EQ(p.follow_min, -p.follow_max);
      EXPECT_EQ(p.butt_angle_min, 0.0);
      for (double w : {p.jack_up,      p.short_,        p.medium,          p.long_,         p.english,
                       p.draw,         p.follow,        p.reverse_english, p.high_velocity, p.combo,
                       p.bank,         p.kick,          p.masse,           p.jump,          p.carom,
                       p.billiard,     p.cluster_break, p.path_down_line,  p.path_length,   p.rail_hits,
                       p.object_angle, p.safety,        p.crunch_cash})
        EXPECT_TRUE(w >= 0.1 && w <= 2.0) << w;
      // Cues: a catalogue play cue; break and jump cues from class C up, the shaft from A up.
      const std::string play = p.play;
      // Stops the test before substr and stoi, which throw on a string that is too short or has no
      // digits.
      ASSERT_EQ(play.size(), 4u);
      EXPECT_EQ(play[0], 'c');
      EXPECT_TRUE(std::stoi(play.substr(1)) >= 100 && std::stoi(play.substr(1)) <= 147);
      const bool cb = c.mask != I_SUCK_PLAYER_SHOT_IDEAS && c.mask != D_PLAYER_SHOT_IDEAS;
      const bool ac = c.mask == A_PLAYER_SHOT_IDEAS || c.mask == CHAMPION_PLAYER_SHOT_IDEAS;
      EXPECT_EQ(std::string(p.break_), cb ? "c136" : "");
      EXPECT_EQ(std::string(p.jump_cue), cb ? "c141" : "");
      EXPECT_EQ(std::string(p.shaft), ac ? "standard" : "");
      EXPECT_FALSE(p.desc.empty());
      names.insert(p.realname);
      nicknames.insert(p.nickname);
    }
  }
  // A set drops duplicates, so the sizes below equal the row count only when no real name and no
  // nickname occurs twice.
  EXPECT_EQ(row, kBuiltInProfiles);
  EXPECT_EQ(names.size(), static_cast<size_t>(kBuiltInProfiles));
  EXPECT_EQ(nicknames.size(), static_cast<size_t>(kBuiltInProfiles));
}

TEST_F(SearchTest, LoadingATableSetsLevelThreeAndDrawsEveryState) {
  rhtest::LogCapture log;
  log.Logger().SetDebugLevel(10);
  // A level other than 3, so that the 3 found after loading proves that loading set it.
  Opponent::SetSkillLevel(0);
  Opponent& o = Make(2);
  EXPECT_EQ(o.ProfileCount(), kBuiltInProfiles);
  EXPECT_EQ(Opponent::GetSkillLevel(), 3);
  // Lower end of the state draw, indexed by class. The draw spans 0.3 with the top excluded: a
  // base of 0.35 allows 0.35 up to just under 0.65.
  const double base[] = {0.35, 0.4, 0.45, 0.5, 0.55, 0.65};
  for (int i = 0; i < o.ProfileCount(); ++i) {
    const OpponentProfile& p = o.Profile(i);
    const double b = base[ClassOfMask(p.ideas)];
    EXPECT_GE(p.state, b);
    EXPECT_LT(p.state, b + 0.3);
  }
  EXPECT_EQ(o.Current(), &o.Profile(kBuiltInProfiles - 1)) << "the last profile is current after the draw";
  EXPECT_TRUE(log.Contains("Max profile desc is "));
  // The reference profile of the miss check is the last built-in one, apart from the table.
  EXPECT_EQ(Opponent::ReferenceProfile().realname, BuiltInProfiles()[kBuiltInProfiles - 1].realname);
  o.FreeProfiles();
  EXPECT_EQ(o.ProfileCount(), 0);
  EXPECT_EQ(Opponent::ReferenceProfile().ideas, CHAMPION_PLAYER_SHOT_IDEAS);
  // The skill level is static and outlives this test, so the 3 left by loading is replaced before
  // the next one runs.
  Opponent::SetSkillLevel(4);
}

TEST_F(SearchTest, FindingProfilesByNameAndRealName) {
  Opponent& o = Make(2);
  const OpponentProfile& p = o.Profile(40);
  EXPECT_EQ(o.FindProfileByName(p.nickname.c_str()), 40);
  EXPECT_EQ(o.FindProfileByRealName(p.realname.c_str()), 40);
  // The two lookups report a miss differently: by nickname it is -1, by real name it is the
  // profile count, which is one past the last valid index.
  EXPECT_EQ(o.FindProfileByName("Nobody Here"), -1);
  EXPECT_EQ(o.FindProfileByRealName("Nobody Here"), o.ProfileCount());
  EXPECT_EQ(o.FindProfileByName(p.realname.c_str()), -1) << "nicknames only";
}

// A first start's quick play names "11 to 5" as the computer opponent: the
// roster holds it as its weakest persona, found by name and by nickname.
TEST_F(SearchTest, TheQuickPlayDefaultOpponentIsInTheRoster) {
  Game fresh;
  const std::string name = fresh.h_QuickPlaySettings.names[1].name;
  EXPECT_EQ(name, kDefaultOpponent);
  Opponent& o = Make(2);
  // The search stops at the first match, so a result of 0 means the very first row carries the
  // name.
  int found = -1;
  for (int i = 0; i < o.ProfileCount() && found < 0; ++i)
    if (o.Profile(i).name == name) found = i;
  ASSERT_EQ(found, 0);
  EXPECT_EQ(o.FindProfileByName(name.c_str()), 0);
  EXPECT_EQ(o.Profile(0).ideas, I_SUCK_PLAYER_SHOT_IDEAS) << "the Rookie skill level";
  EXPECT_NE(o.Profile(0).desc.find(name), std::string::npos);
}

TEST_F(SearchTest, ProfilesJoinThePlayersDatabaseOnce) {
  FakeDatabase db;
  Opponent::SetPlayersDatabase(&db);
  Opponent& o = Make(2);
  // One of them is already a player with a rating of its own.
  db.ids[o.Profile(3).name] = 7;
  // 1333 is no class's rating, and row 3's class has 1000, so reading 1333 back shows that the
  // database's rating won and was not initialised anew.
  db.ratings[7] = 1333;
  o.AddProfilesToPlayerDatabase();
  EXPECT_EQ(db.added, kBuiltInProfiles - 1);
  EXPECT_EQ(o.Profile(3).id, 7u);
  EXPECT_EQ(db.ratings[7], 1333);
  EXPECT_EQ(o.ProfileRating(3, GT_NINE_BALL), 1333);
  // One row from inside each class block: row 20 lies in 18 to 36, row 70 in 60 to 88, and 117 is
  // the last row.
  const struct {
    int row, rating;
  } rows[] = {{0, 1000}, {20, 1250}, {40, 1500}, {70, 1750}, {100, 2000}, {117, 2250}};
  for (const auto& r : rows) {
    const OpponentProfile& p = o.Profile(r.row);
    ASSERT_NE(p.id, 0xFFFFFFFFu);
    EXPECT_EQ(db.ratings[static_cast<int32_t>(p.id)], r.rating) << r.row;
  }
  // A second pass adds nobody.
  o.AddProfilesToPlayerDatabase();
  EXPECT_EQ(db.added, kBuiltInProfiles - 1);
  // The database is a local of this test, so the pointer to it is withdrawn before it goes out of
  // scope.
  Opponent::SetPlayersDatabase(nullptr);
  // Without a database the class rating stands.
  EXPECT_EQ(o.ProfileRating(70, GT_NINE_BALL), 1750);
}
