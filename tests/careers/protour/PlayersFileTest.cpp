// The players file: the reader's defaults, cuts, masks and cues, placement
// on the tours, its failures and limit; the writer and the round trip; the
// ranking order the tours keep; the built-in roster.
#include <gtest/gtest.h>

#include <set>

#include "careers/protour/OpponentRoster.h"
#include "careers/protour/RHSeason.h"
#include "careers/protour/RHTour.h"
#include "dialogs/interface/IFFolders.h"
#include "opponent/search/OpponentPersonas.h"
#include "tests/careers/protour/ProTourTestSupport.h"

namespace {

using protourtest::DataFolder;
using protourtest::Lines;
using protourtest::RecordingStore;

// A season with two tours of the given sizes, no events.
void AddTours(RHSeason* s, int local, int regional) {
  // The order of the AddTour calls matters: Local becomes tour 0 and Regional tour 1, and the tour
  // attribute of a player in the XML picks between them by that number. Their sizes set how many
  // players fit before a swap begins.
  auto* a = new RHTour();
  a->Init("Local", 0, local, local, 0, 500, 2);
  auto* b = new RHTour();
  b->Init("Regional", 1, regional, regional, 0, 900, 2);
  s->AddTour(a);
  s->AddTour(b);
}

// What one load leaves behind: the return value of LoadOpponents and the log lines written during
// it.
struct Read {
  bool result = false;
  std::vector<std::string> lines;
};
// Writes the text as players.xml in a data folder of its own, then loads it into the caller's
// season. The log capture starts only after the file is written, so the lines belong to the load,
// and they are copied into the result before the capture goes out of scope. The season stays with
// the caller, who can fill its tables beforehand and inspect them afterwards.
Read LoadPlayers(RHSeason* s, const std::string& text) {
  DataFolder folder;
  folder.Write("players.xml", text);
  rhtest::LogCapture log;
  Read r;
  r.result = s->LoadOpponents();
  r.lines = Lines(log);
  return r;
}

// One player with every element filled in. The shot_profile factors all differ from each other, so
// a value read from the wrong attribute shows up. Three entries are there for a rule rather than a
// plain copy: reverse_english, the differing cue names, and a skill_level too large for 16 bits.
// The entity in desc checks that escapes are decoded.
const std::string kFull =
    "<Players><player>"
    "<names name=\"Ada Quill\" realname=\"Ada B. Quill\" nickname=\"The Quill\"/>"
    "<info hometown=\"Vessa\" url=\"http://a.example\" url2=\"http://b.example\" flag_id=\"7\" desc=\"Plays "
    "&amp; wins\"/>"
    "<ideas>A_PLAYER_SHOT_IDEAS</ideas>"
    "<shot_profile jack_up=\"1.5\" short=\"0.9\" medium=\"1.0\" long=\"1.2\" english=\"1.1\" draw=\"0.8\" "
    "follow=\"0.7\" reverse_english=\"1.9\" high_velocity=\"1.3\" combo=\"1.4\" bank=\"1.6\" kick=\"1.7\" "
    "masse=\"1.8\" jump=\"0.6\" carom=\"0.5\" billiard=\"0.4\">"
    "<variance aim_min=\"-0.002\" aim_max=\"0.002\" english_min=\"-0.05\" english_max=\"0.05\" "
    "draw_min=\"-0.04\" "
    "draw_max=\"0.04\" follow_min=\"-0.03\" follow_max=\"0.03\" butt_angle_min=\"0\" butt_angle_max=\"0.01\" "
    "velocity_percent=\"0.045\"/></shot_profile>"
    "<cueball_shape_profile cluster_break=\"0.9\" path_down_line=\"0.8\" path_length=\"1.1\" "
    "rail_hits=\"1.2\" "
    "object_angle=\"1.05\"/>"
    "<mental_profile state=\"1.0\" choke=\"0.3\" distraction=\"0.4\" safety=\"1.3\" crunch_cash=\"0.9\"/>"
    "<cues play=\"c148\" break=\"c126\" jump=\"j300\" shaft=\"standard\" play_uk=\"c160\" spare=\"\"/>"
    "<pro_career_profile skill_level=\"70000\" tour=\"1\">"
    "<propensity_turnup ranking_event=\"96\" open_event=\"85\" "
    "higher_open_event=\"70\"/></pro_career_profile>"
    "</player></Players>";

TEST(PlayersFile, ReadsEveryFieldWithItsRules) {
  RecordingStore store;
  RHSeason s;
  AddTours(&s, 4, 4);
  // Loading appends after the records already counted, so the player lands in slot 1 and takes 1
  // as its id.
  s.m_numOpponents = 1;  // the human's record
  const Read r = LoadPlayers(&s, kFull);
  EXPECT_TRUE(r.result);
  EXPECT_TRUE(r.lines.empty());
  ASSERT_EQ(s.m_numOpponents, 2);
  const RHOpponent& p = s.m_opponents[1];
  EXPECT_EQ(p.id, 1);
  EXPECT_EQ(p.name, "Ada Quill");
  EXPECT_EQ(p.realname, "Ada B. Quill");
  EXPECT_EQ(p.nickname, "The Quill");
  EXPECT_EQ(p.hometown, "Vessa");
  EXPECT_EQ(p.url, "http://a.example");
  EXPECT_EQ(p.url2, "http://b.example");
  EXPECT_EQ(p.flag_id, 7);
  EXPECT_EQ(p.desc, "Plays & wins");
  EXPECT_EQ(p.ideas, 0x7FFFF);
  EXPECT_DOUBLE_EQ(p.jack_up, 1.5);
  EXPECT_DOUBLE_EQ(p.short_, 0.9);
  EXPECT_DOUBLE_EQ(p.long_, 1.2);
  // The file gives 1.9, yet the record keeps its initial -1.0.
  EXPECT_DOUBLE_EQ(p.reverse_english, -1.0) << "not read";
  EXPECT_DOUBLE_EQ(p.billiard, 0.4);
  EXPECT_DOUBLE_EQ(p.aim_min, -0.002);
  EXPECT_DOUBLE_EQ(p.velocity_percent, 0.045);
  EXPECT_DOUBLE_EQ(p.object_angle, 1.05);
  EXPECT_DOUBLE_EQ(p.crunch_cash, 0.9);
  // The file names a different cue for each use and leaves spare empty, but all six fields end up
  // with the value of the play attribute.
  for (const std::string* cue : {&p.play, &p.break_, &p.jump_cue, &p.shaft, &p.play_uk, &p.spare})
    EXPECT_EQ(*cue, "c148") << "every cue is the play cue";
  // 70000 - 65536 = 4464.
  EXPECT_EQ(p.skill_level, 4464) << "cut to 16 bits";
  EXPECT_EQ(p.tour, 1);
  EXPECT_EQ(p.ranking_event, 96);
  EXPECT_EQ(p.open_event, 85);
  EXPECT_EQ(p.higher_open_event, 70);
  EXPECT_EQ(p.computer, 1);
  EXPECT_EQ(p.winnings, 0);
  // The tour holds the player's index in the season's table, here 1, and tour="1" selects the
  // second tour.
  EXPECT_EQ(s.GetTour(1)->members[0], 1);
  EXPECT_EQ(s.GetTour(1)->memberCount, 1);
  EXPECT_EQ(s.GetTour(0)->memberCount, 0);
}

// The root element is called Roster here and the players are still found, so the load does not
// depend on the root's name. Each player leaves out or distorts something else, and the checks
// show which default stands in.
TEST(PlayersFile, DefaultsMasksAndSkippedElements) {
  RecordingStore store;
  RHSeason s;
  AddTours(&s, 4, 4);
  const Read r = LoadPlayers(
      &s,
      "<?xml version=\"1.0\"?><Roster>"
      "<player><names name=\"Bare\"/></player>"
      "<comment/>"
      "<player><ideas>a_player_shot_ideas</ideas><pro_career_profile skill_level=\"60\" tour=\"65535\"/>"
      "<variance aim_min=\"0.5\"/></player>"
      "<player><ideas>CHAMPION_PLAYER_SHOT_IDEAS</ideas><ideas>D_PLAYER_SHOT_IDEAS</ideas>"
      "<names name=\"First\"/><info flag_id=\" 12abc\"/><pro_career_profile tour=\"0\"/>"
      "<names name=\"Second names\"/></player>"
      "<player><ideas>D_PLAYER_SHOT_IDEAS</ideas><pro_career_profile tour=\"7\"/></player>"
      "</Roster>");
  EXPECT_TRUE(r.result);
  // Skipped elements use up no slot, so the four players sit in slots 0 to 3 without a gap.
  ASSERT_EQ(s.m_numOpponents, 4) << "the comment is skipped";
  const RHOpponent& bare = s.m_opponents[0];
  EXPECT_EQ(bare.id, 0);
  EXPECT_EQ(bare.name, "Bare");
  // With no ideas element the mask is the one named I_SUCK_PLAYER_SHOT_IDEAS, not the -1 of a
  // fresh record.
  EXPECT_EQ(bare.ideas, 0x48201);
  EXPECT_EQ(bare.flag_id, 1);
  EXPECT_EQ(bare.skill_level, -1);
  EXPECT_EQ(bare.tour, -1);
  EXPECT_EQ(bare.ranking_event, 0);
  EXPECT_DOUBLE_EQ(bare.aim_min, -1.0);
  EXPECT_DOUBLE_EQ(bare.state, -1.0);
  EXPECT_EQ(bare.play, "");
  const RHOpponent& lower = s.m_opponents[1];
  EXPECT_EQ(lower.ideas, 0x48201) << "names compare with case";
  EXPECT_EQ(lower.tour, -1) << "65535 is -1 in 16 bits";
  EXPECT_EQ(lower.skill_level, 60);
  EXPECT_EQ(lower.ranking_event, 0) << "no propensity_turnup";
  EXPECT_DOUBLE_EQ(lower.aim_min, -1.0) << "a variance outside shot_profile is not looked for";
  const RHOpponent& first = s.m_opponents[2];
  EXPECT_EQ(first.ideas, 0xFFFFF) << "the first ideas element counts";
  // Leading space is passed over and reading stops at the first letter, so " 12abc" gives 12.
  EXPECT_EQ(first.flag_id, 12);
  // A second names element does not overwrite the first.
  EXPECT_EQ(first.name, "First");
  EXPECT_EQ(s.m_opponents[3].ideas, 0x482A1);
  // The number is kept in the record even though the season has only tours 0 and 1; the player is
  // then placed on neither.
  EXPECT_EQ(s.m_opponents[3].tour, 7);
  EXPECT_EQ(s.GetTour(0)->memberCount, 1) << "only the player of tour 0 joins a tour";
  EXPECT_EQ(s.GetTour(1)->memberCount, 0);
}

TEST(PlayersFile, FailuresFailTheLoad) {
  RecordingStore store;
  {
    // The folder exists but no players.xml is written into it, which gives the missing-file error.
    RHSeason s;
    DataFolder folder;
    rhtest::LogCapture log;
    EXPECT_FALSE(s.LoadOpponents());
    EXPECT_EQ(Lines(log),
              std::vector<std::string>{
                  "RHSeason::LogXMLError - ERROR - XML  error: RHSeason::LoadOpponents - Null XML file"});
  }
  {
    // The names element is not closed before the player's end tag, so the document is not well
    // formed.
    RHSeason s;
    const Read r = LoadPlayers(&s, "<Players><player><names name=\"x\"></player>");
    EXPECT_FALSE(r.result);
    EXPECT_EQ(r.lines,
              std::vector<std::string>{
                  "RHSeason::LogXMLError - ERROR - XML  error: RHSeason::LoadOpponents - XML parse error"});
    // The parse error leaves the table untouched; no player from the broken file is counted.
    EXPECT_EQ(s.m_numOpponents, 0);
    EXPECT_FALSE(s.m_eventError) << "no event error";
  }
}

// Starting at 998, five players would make 1003. P0 and P1 take slots 998 and 999, the other three
// are dropped with a single log line, and the load still counts as a success.
TEST(PlayersFile, StopsAtTheTableOfAThousand) {
  RecordingStore store;
  RHSeason s;
  s.m_numOpponents = 998;
  std::string text = "<Players>";
  for (int i = 0; i < 5; ++i) text += "<player><names name=\"P" + std::to_string(i) + "\"/></player>";
  text += "</Players>";
  const Read r = LoadPlayers(&s, text);
  EXPECT_TRUE(r.result);
  EXPECT_EQ(s.m_numOpponents, 1000);
  EXPECT_EQ(s.m_opponents[999].name, "P1");
  EXPECT_EQ(r.lines,
            std::vector<std::string>{"RHSeason::LoadOpponents - Whut Whoa - the table holds 1000 players, "
                                     "the rest of the file is skipped"});
}

// Ann and Bea fill the two places of tour 0, then Cal takes Bea's. The test does the steps of
// LoadPlayers itself because the debug level has to be raised on the capture before the load runs.
TEST(PlayersFile, AFullTourNamesThePlayersItSwaps) {
  RecordingStore store;
  RHSeason s;
  AddTours(&s, 2, 2);
  std::string text = "<Players>";
  for (const char* n : {"Ann", "Bea", "Cal"})
    text += std::string("<player><names name=\"") + n + "\"/><pro_career_profile tour=\"0\"/></player>";
  text += "</Players>";
  rhtest::LogCapture log;
  log.Logger().SetDebugLevel(3);
  DataFolder folder;
  folder.Write("players.xml", text);
  log.Logged();
  EXPECT_TRUE(s.LoadOpponents());
  EXPECT_TRUE(log.Contains("RHTour::AddOpponent - Local - opponent Cal added, opponent Bea removed"));
  // Members are table indexes: Ann is 0 and Cal is 2. Bea's index 1 is gone from the tour.
  EXPECT_EQ(s.GetTour(0)->members, (std::vector<int32_t>{0, 2}));
}

// A roster record with an id, winnings and a spare cue set to values that must not survive a trip
// through the file, so that the round trip can tell a dropped field from a copied one.
RHOpponent Sample() {
  RHOpponent r = g_OpponentRoster[5];
  r.id = 17;
  r.computer = 1;
  r.winnings = 1234;
  r.spare = "c999";
  return r;
}

// Writes three records to the path the loader reads, then loads them into a new season. Record 0
// checks plain copying, record 1 the mask, length and escaping rules, and record 2 number
// formatting and the unread reverse_english.
TEST(PlayersFile, WriterRoundTrip) {
  RecordingStore store;
  DataFolder folder;
  RHOpponent records[3] = {Sample(), Sample(), Sample()};
  records[0].tour = records[1].tour = 1;
  records[1].ideas = 0x1234;  // none of the six
  records[1].desc = std::string(2000, 'd');
  records[1].nickname = "Quote \"<&>\"";
  records[2].reverse_english = 1.25;
  records[2].tour = 3;
  records[2].aim_max = 0.00123456789;
  const std::string path = (folder.Dir().path() / "dezoriv" / "protour" / "players.xml").string();
  rhtest::LogCapture log;
  ASSERT_TRUE(Write_PlayersXML(records, 3, path.c_str()));
  EXPECT_TRUE(log.Contains("GE_strcpy_s - Whut Whoa")) << "the cut is logged";
  const std::string text = rhtest::ReadWholeFile(path);
  // Searching backwards from position 0 can match only at the very start, so this checks the
  // prefix of the file.
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Players>\n\t<player>\n\t\t<names ", 0),
            0u)
      << text.substr(0, 120);
  EXPECT_NE(text.find("\t\t<ideas/>\n"), std::string::npos);
  EXPECT_NE(text.find("reverse_english=\"1.250000\""), std::string::npos);
  EXPECT_NE(text.find("spare=\"\""), std::string::npos);
  EXPECT_EQ(text.find("c999"), std::string::npos);
  // This search works only while no other written value contains these digits. Record 2's aim_max
  // is written as 0.001235, and the mask 0x1234 comes out as an empty element.
  EXPECT_EQ(text.find("1234"), std::string::npos) << "winnings are not written";

  RHSeason s;
  AddTours(&s, 8, 8);
  EXPECT_TRUE(s.LoadOpponents());
  ASSERT_EQ(s.m_numOpponents, 3);
  const RHOpponent& a = s.m_opponents[0];
  const RHOpponent& w = records[0];
  EXPECT_EQ(a.name, w.name);
  EXPECT_EQ(a.realname, w.realname);
  EXPECT_EQ(a.nickname, w.nickname);
  EXPECT_EQ(a.hometown, w.hometown);
  EXPECT_EQ(a.url, w.url);
  EXPECT_EQ(a.url2, w.url2);
  EXPECT_EQ(a.desc, w.desc);
  EXPECT_EQ(a.flag_id, w.flag_id);
  EXPECT_EQ(a.ideas, w.ideas);
  EXPECT_EQ(a.skill_level, w.skill_level);
  EXPECT_EQ(a.tour, w.tour);
  EXPECT_EQ(a.ranking_event, w.ranking_event);
  EXPECT_EQ(a.open_event, w.open_event);
  EXPECT_EQ(a.higher_open_event, w.higher_open_event);
  // Six decimals leave a rounding error of at most half a unit in the last place, which is 5e-7.
  for (auto field : {&RHOpponent::aim_min, &RHOpponent::butt_angle_max, &RHOpponent::velocity_percent,
                     &RHOpponent::jack_up, &RHOpponent::billiard, &RHOpponent::masse, &RHOpponent::rail_hits,
                     &RHOpponent::state, &RHOpponent::crunch_cash})
    EXPECT_NEAR(a.*field, w.*field, 5e-7);
  EXPECT_DOUBLE_EQ(a.reverse_english, -1.0);
  // The break and spare cues come back as the play cue, by the same reader rule as above.
  EXPECT_EQ(a.break_, w.play);
  EXPECT_EQ(a.spare, w.play);
  // The id comes from the position in the table, not from the 17 in the written record.
  EXPECT_EQ(a.id, 0);
  EXPECT_EQ(a.winnings, 0);
  const RHOpponent& b = s.m_opponents[1];
  EXPECT_EQ(b.ideas, 0x48201) << "an empty ideas element reads as the default";
  // Of the 2000 characters 1023 remain, one less than 1024.
  EXPECT_EQ(b.desc, std::string(1023, 'd'));
  EXPECT_EQ(b.nickname, "Quote \"<&>\"");
  EXPECT_NEAR(s.m_opponents[2].aim_max, 0.001235, 1e-9) << "six decimals";
  // Records 0 and 1 ask for tour 1; record 2 asks for tour 3, which this season lacks.
  EXPECT_EQ(s.GetTour(1)->memberCount, 2);
}

// The writer does not create missing folders: it returns false, logs the path and leaves no file.
TEST(PlayersFile, WriterThatCannotOpenFails) {
  RecordingStore store;
  rhtest::TempDir dir;
  rhtest::LogCapture log;
  const std::string path = dir.file("missing/folder/newplayers.xml");
  EXPECT_FALSE(Write_PlayersXML(g_OpponentRoster, 1, path.c_str()));
  EXPECT_TRUE(log.Contains("Write_PlayersXML - can't open " + path + " for writing"));
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(ProTourRanking, OrderByPointsPercentageAndRacks) {
  RHTour t;
  t.Init("T", 0, 6, 6, 0, 0, 0);
  for (int id = 0; id < 5; ++id) t.AddOpponent(id);
  auto set = [&](int i, int id, int points, int won, int played) {
    t.rankings[static_cast<size_t>(i)].id = id;
    t.rankings[static_cast<size_t>(i)].points = points;
    t.rankings[static_cast<size_t>(i)].racksWon = won;
    t.rankings[static_cast<size_t>(i)].racksPlayed = played;
  };
  // A (10, 5/10), B (12, 1/10), C (10, 6/10), D empty, E (10, 6/12).
  set(0, 0, 10, 5, 10);
  set(1, 1, 12, 1, 10);
  set(2, 2, 10, 6, 10);
  set(3, -1, 40, 0, 0);
  set(4, 4, 10, 6, 12);
  // B leads with 12 points. Of the three with 10, C has 60 per cent and goes first; E and A both
  // have 50, and E's 12 racks played beat A's 10. D's 40 points don't help it, as an id of -1
  // marks an empty place and sorts last.
  t.SortRankings();
  std::vector<int> order;
  for (int i = 0; i < 5; ++i) order.push_back(t.rankings[static_cast<size_t>(i)].id);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 4, 0, -1}));
  // 29 of 100 is 28 per cent in double precision: a tie with 28 of 100, then
  // racks played decide, and full ties keep their order.
  RHTour u;
  u.Init("U", 0, 3, 3, 0, 0, 0);
  for (int id = 0; id < 3; ++id) u.AddOpponent(id);
  u.rankings[0] = {0, 5, 0, 100, 28, 0, 0};
  u.rankings[1] = {1, 5, 0, 100, 29, 0, 0};
  u.rankings[2] = {2, 5, 0, 100, 28, 0, 0};
  // 29 / 100 * 100 comes to just under 29 and is truncated. Rounding instead would give 29 and
  // move id 1 to the top.
  EXPECT_EQ(WinPercentage(u.rankings[1]), 28);
  u.SortRankings();
  EXPECT_EQ(u.rankings[0].id, 0);
  EXPECT_EQ(u.rankings[1].id, 1);
  EXPECT_EQ(u.rankings[2].id, 2);
}

// Flag ids run from 1 to kRosterFlagCount with a different land for each; the ids just outside
// that range give an empty string.
TEST(OpponentRoster, OneFlagALand) {
  std::set<std::string> lands;
  for (int id = 1; id <= kRosterFlagCount; ++id) {
    const std::string land = RosterFlagLand(id);
    EXPECT_FALSE(land.empty()) << id;
    EXPECT_TRUE(lands.insert(land).second) << land << " has two flags";
  }
  EXPECT_EQ(RosterFlagLand(0), "");
  EXPECT_EQ(RosterFlagLand(kRosterFlagCount + 1), "");
}

TEST(OpponentRoster, NamesValuesAndTours) {
  std::set<std::string> names, nicknames, builtIn;
  for (int i = 0; i < kBuiltInProfiles; ++i) builtIn.insert(BuiltInProfiles()[i].name);
  int perTour[4] = {};
  for (int i = 0; i < kOpponentRosterCount; ++i) {
    const RHOpponent& r = g_OpponentRoster[i];
    SCOPED_TRACE(r.name);
    EXPECT_TRUE(IFIsLegalName(r.name.c_str()));
    EXPECT_TRUE(names.insert(r.name).second) << "names are distinct";
    EXPECT_TRUE(nicknames.insert(r.nickname).second) << r.nickname << ": nicknames are distinct";
    EXPECT_EQ(builtIn.count(r.name), 0u) << "no name of a quick-play persona";
    EXPECT_FALSE(r.realname.empty());
    EXPECT_FALSE(r.nickname.empty());
    EXPECT_FALSE(r.hometown.empty());
    EXPECT_FALSE(r.desc.empty());
    // The writer cuts desc to 1023 characters, so a longer one would not survive being written out
    // and read back.
    EXPECT_LT(r.desc.size(), 1024u);
    // No made-up address reaches the profile card.
    for (const std::string& a : {r.url, r.url2}) EXPECT_EQ(a, "") << a;
    EXPECT_GE(r.flag_id, 1);
    EXPECT_LE(r.flag_id, kRosterFlagCount);
    // The flag is the home town's land's: "Town, Land".
    const size_t comma = r.hometown.find(", ");
    // This must stop the test, because the next check computes the start of the land from the
    // comma's position.
    ASSERT_NE(comma, std::string::npos);
    EXPECT_EQ(RosterFlagLand(r.flag_id), r.hometown.substr(comma + 2));
    // A mask without a name would be written as an empty ideas element and read back as the
    // default mask.
    EXPECT_STRNE(ShotIdeaMaskName(r.ideas), "");
    EXPECT_TRUE(r.skill_level == 40 || r.skill_level == 60 || r.skill_level == 100);
    EXPECT_DOUBLE_EQ(r.state, 1.0);
    EXPECT_DOUBLE_EQ(r.butt_angle_min, 0.0);
    EXPECT_LT(r.aim_max, 0.03);
    EXPECT_GT(r.aim_max, 0.0);
    EXPECT_LT(r.english_max, 0.2);
    for (double v : {r.jack_up, r.short_, r.combo, r.masse, r.jump, r.cluster_break, r.safety, r.choke})
      EXPECT_TRUE(v > 0.0 && v <= 2.0) << v;
    EXPECT_FALSE(r.play.empty());
    EXPECT_FALSE(r.play_uk.empty());
    EXPECT_TRUE(r.spare.empty());
    EXPECT_EQ(r.computer, 1);
    EXPECT_GE(r.ranking_event, 95);
    EXPECT_LE(r.ranking_event, 97);
    EXPECT_GE(r.open_event, 80);
    EXPECT_LE(r.open_event, 93);
    EXPECT_GE(r.higher_open_event, 65);
    EXPECT_LE(r.higher_open_event, 77);
    // These two bounds are asserts because the tour indexes perTour, which has four entries.
    ASSERT_GE(r.tour, 0);
    ASSERT_LE(r.tour, 3);
    ++perTour[r.tour];
  }
  // The four tours together take 192 players, so adding or moving a roster entry means changing
  // these counts.
  EXPECT_EQ(perTour[0], 64);
  EXPECT_EQ(perTour[1], 64);
  EXPECT_EQ(perTour[2], 32);
  EXPECT_EQ(perTour[3], 32);
}

// In a fresh record -1 means not set for the numbers checked here, except flag_id, which starts at
// 1, a valid flag.
TEST(OpponentRecord, FreshRecordAndMasks) {
  const RHOpponent r;
  EXPECT_EQ(r.id, -1);
  EXPECT_EQ(r.flag_id, 1);
  EXPECT_EQ(r.ideas, -1);
  EXPECT_EQ(r.computer, -1);
  EXPECT_EQ(r.skill_level, -1);
  EXPECT_EQ(r.tour, -1);
  EXPECT_DOUBLE_EQ(r.velocity_percent, -1.0);
  EXPECT_DOUBLE_EQ(r.crunch_cash, -1.0);
  // In the order of kShotIdeaMaskNames, strongest first. Each mask's bits are a subset of the one
  // before it.
  const int32_t values[6] = {0xFFFFF, 0x7FFFF, 0x7BBEB, 0x592A9, 0x482A1, 0x48201};
  for (int i = 0; i < 6; ++i) {
    // The fallback of 0 is none of the six values, so an unrecognised name fails here.
    EXPECT_EQ(ShotIdeaMaskFromName(kShotIdeaMaskNames[i], 0), values[i]);
    EXPECT_STREQ(ShotIdeaMaskName(values[i]), kShotIdeaMaskNames[i]);
  }
  EXPECT_STREQ(kShotIdeaMaskNames[5], "I_SUCK_PLAYER_SHOT_IDEAS");
  RHSeason* s = new RHSeason();
  EXPECT_EQ(s->m_seasonYear, 2011);
  EXPECT_EQ(s->m_opponents.size(), 1000u);
  EXPECT_EQ(s->m_opponents[999].id, -1);
  // Weeks are counted from 0, so the last of 52 fixtures is week 51, and it has no tour yet.
  EXPECT_EQ(s->m_fixtures[51].week, 51);
  EXPECT_EQ(s->m_fixtures[51].tour, -1);
  EXPECT_EQ(s->GetTour(0), nullptr);
  delete s;
}

}  // namespace
