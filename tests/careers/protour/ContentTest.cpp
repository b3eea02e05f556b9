// The Pro Tour data the game ships, read from the program folder with the
// game's own readers: nothing logged, tours as designed, every event in a
// room of the scene loader and a week of its own, every picture present, and
// every player's portrait a face of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "careers/protour/OpponentRoster.h"
#include "careers/protour/RHEvent.h"
#include "careers/protour/RHSeason.h"
#include "careers/protour/RHTour.h"
#include "engine/files/geARKMan.h"
#include "engine/files/geFile.h"
#include "engine/image/geJPEG.h"
#include "opponent/search/OpponentPersonas.h"
#include "render/LoadScene.h"
#include "tests/careers/protour/ProTourTestSupport.h"

namespace {

using protourtest::Lines;
using protourtest::RecordingStore;

class ProTourContent : public ::testing::Test {
 protected:
  void SetUp() override { IFSetProgramFolder((rhtest::BinaryDir() + "/game/").c_str()); }
  void TearDown() override { IFSetProgramFolder(""); }
};

TEST_F(ProTourContent, SeasonAndPlayersLoadForEveryCareerGame) {
  RecordingStore store;
  std::set<std::string> rooms;
  for (int i = 0; i < 8; ++i) rooms.insert(GetRoomName(i));
  for (int game = 0; game < 7; ++game) {
    SCOPED_TRACE(game);
    rhtest::LogCapture log;
    RHSeason season;
    season.m_careerGame = game;
    ASSERT_TRUE(season.LoadSeason());
    ASSERT_TRUE(season.LoadOpponents());
    EXPECT_EQ(Lines(log), std::vector<std::string>{}) << "nothing logged";
    ASSERT_EQ(season.NumTours(), 4);
    EXPECT_EQ(season.m_numOpponents, kOpponentRosterCount);
    const char* names[4] = {"Local Tour", "Regional Tour", "National Tour", "World Tour"};
    const int members[4] = {64, 64, 32, 32};
    std::set<int> weeks;
    for (int t = 0; t < 4; ++t) {
      const RHTour* tour = season.GetTour(t);
      EXPECT_EQ(tour->name, names[t]);
      EXPECT_EQ(tour->id, t);
      EXPECT_EQ(tour->nPlayers, members[t]);
      EXPECT_EQ(tour->memberCount, members[t]) << "the roster fills every tour";
      EXPECT_EQ(tour->tourQualifier != nullptr, t > 0) << "tour qualifiers on tours 1 to 3";
      if (tour->tourQualifier) {
        EXPECT_GT(tour->tourQualifier->m_fieldSize, 0);
        EXPECT_TRUE(rooms.count(tour->tourQualifier->m_location)) << tour->tourQualifier->m_location;
      }
      int main = 0;
      std::set<int> types;
      for (int e = 0; e < tour->EventCount(); ++e) {
        const RHEvent* ev = tour->GetEvent(e);
        SCOPED_TRACE(ev->m_name);
        EXPECT_TRUE(rooms.count(ev->m_location)) << ev->m_location;
        EXPECT_GE(ev->m_week, 0);
        EXPECT_LE(ev->m_week, 51);
        EXPECT_TRUE(weeks.insert(ev->m_week).second) << "week " << ev->m_week << " twice";
        EXPECT_GE(ev->m_winnersRaceTo, 1);
        EXPECT_GT(ev->m_fieldSize, 0);
        if (game == 6) {
          EXPECT_GE(ev->m_winnersPoints, 1);
        }
        types.insert(ev->m_type);
        main += ev->m_type != kEventQualifier;
        if (ev->m_type >= kEventElite) {
          ASSERT_GT(e, 0);
          EXPECT_EQ(tour->GetEvent(e - 1)->m_type, kEventQualifier) << "an elite event follows its qualifier";
        }
      }
      EXPECT_GE(main, 5);
      EXPECT_LE(main, 7);
      EXPECT_TRUE(types.count(kEventRankingChamps)) << "every tour has its championship";
    }
  }
}

TEST_F(ProTourContent, RacesAreShortOnTheLowTours) {
  RecordingStore store;
  RHSeason season;
  season.m_careerGame = 0;
  ASSERT_TRUE(season.LoadSeason());
  EXPECT_LT(season.GetTour(0)->GetEvent(0)->m_winnersRaceTo, season.GetTour(3)->GetEvent(0)->m_winnersRaceTo);
  std::set<int> formats;
  for (int t = 0; t < 4; ++t)
    for (int e = 0; e < season.GetTour(t)->EventCount(); ++e)
      formats.insert(season.GetTour(t)->GetEvent(e)->m_format);
  EXPECT_EQ(formats, (std::set<int>{0, 1})) << "both formats";
}

TEST_F(ProTourContent, EveryPictureTheDataNamesIsInTheArchive) {
  RecordingStore store;
  geARKMan ark;
  ark.SetBasePath((rhtest::BinaryDir() + "/game").c_str());
  auto present = [&](const std::string& member) {
    std::unique_ptr<geFile> f(ark.Open(member.c_str(), "art/ui", "res.ark", geFile::kRead, 3));
    return f && ark.GetLastResult() == geARKMan::kFound && f->Size() > 0;
  };
  for (int i = 0; i < kOpponentRosterCount; ++i) {
    const RHOpponent& r = g_OpponentRoster[i];
    EXPECT_TRUE(present("COPic/" + r.name + ".jpg")) << r.name;
    EXPECT_TRUE(present("COProTour/" + r.name + ".tga")) << r.name;
    EXPECT_TRUE(present("profileFlags/" + std::to_string(r.flag_id) + ".tga")) << r.flag_id;
  }
  ProTourAchievements catalogue;
  std::set<std::string> icons;
  for (int i = 0; i < kProTourAchievementRecords; ++i)
    if (!catalogue.Record(i).icon.empty()) icons.insert(catalogue.Record(i).icon);
  EXPECT_EQ(icons.size(), 53u);
  for (const std::string& icon : icons) {
    EXPECT_TRUE(present("icons/protour/96/" + icon)) << icon;
    EXPECT_TRUE(present("icons/protour/256/" + icon)) << icon;
  }
  // A medal is a 32-bit picture of its size.
  std::unique_ptr<geFile> f(ark.Open("icons/protour/96/WinEvent.tga", "art/ui", "res.ark", geFile::kRead, 3));
  ASSERT_TRUE(f);
  uint8_t header[18] = {};
  ASSERT_EQ(f->Read(header, 18), 18);
  EXPECT_EQ(header[12] | header[13] << 8, 96);
  EXPECT_EQ(header[14] | header[15] << 8, 96);
  EXPECT_EQ(header[16], 32);
}

// A portrait seen small: the mean colour of each of 16 x 16 cells, red,
// green and blue; empty when the picture is missing or unreadable.
std::vector<int> Glance(geARKMan& ark, const std::string& member) {
  std::unique_ptr<geFile> f(ark.Open(member.c_str(), "art/ui", "res.ark", geFile::kRead, 3));
  if (!f || ark.GetLastResult() != geARKMan::kFound) return {};
  std::vector<uint8_t> bytes(size_t(f->Size()));
  if (bytes.empty() || f->Read(bytes.data(), int(bytes.size())) != int(bytes.size())) return {};
  int w = 0, h = 0, layout = 5;
  bool alpha = false;
  uint8_t* px = geDecodeJPEG(bytes.data(), bytes.size(), &w, &h, &layout, &alpha);
  if (!px) return {};
  std::vector<int> cells(16 * 16 * 3, 0);
  if (w >= 16 && h >= 16) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int k = 0; k < 3; ++k)
          cells[size_t(((y * 16 / h) * 16 + x * 16 / w) * 3 + k)] += px[(y * w + x) * 4 + k];
    for (int& c : cells) c /= (w / 16) * (h / 16);
  }
  delete[] px;
  return cells;
}

int Difference(const std::vector<int>& a, const std::vector<int>& b) {
  long sum = 0;
  for (size_t i = 0; i < a.size(); ++i) sum += std::abs(a[i] - b[i]);
  return int(sum / long(a.size()));
}

// Every player of both careers has a portrait; a money-career player's
// nickname shows the same face as the name; no two players look alike seen
// small, as a room's list or a bracket shows them side by side.
TEST_F(ProTourContent, EveryPlayerHasAFaceOfHisOwn) {
  RecordingStore store;
  geARKMan ark;
  ark.SetBasePath((rhtest::BinaryDir() + "/game").c_str());
  std::map<std::string, std::vector<int>> faces;  // by player name
  for (int i = 0; i < kBuiltInProfiles; ++i) {
    const OpponentProfile& p = BuiltInProfiles()[i];
    const std::vector<int> face = Glance(ark, "COPic/" + p.name + ".jpg");
    ASSERT_FALSE(face.empty()) << p.name;
    faces[p.name] = face;
    const std::vector<int> nick = Glance(ark, "COPic/" + p.nickname + ".jpg");
    ASSERT_FALSE(nick.empty()) << p.nickname;
    // A nickname that is another player's name shows that player.
    bool another = false;
    for (int k = 0; k < kBuiltInProfiles; ++k) another = another || BuiltInProfiles()[k].name == p.nickname;
    if (!another) {
      EXPECT_LE(Difference(face, nick), 1) << p.nickname << " shows another face than " << p.name;
    }
  }
  for (int i = 0; i < kOpponentRosterCount; ++i) {
    const std::vector<int> face = Glance(ark, "COPic/" + g_OpponentRoster[i].name + ".jpg");
    ASSERT_FALSE(face.empty()) << g_OpponentRoster[i].name;
    faces[g_OpponentRoster[i].name] = face;
  }
  ASSERT_EQ(faces.size(), size_t(kBuiltInProfiles + kOpponentRosterCount));
  int closest = 1 << 30;
  std::string pair;
  for (auto a = faces.begin(); a != faces.end(); ++a)
    for (auto b = std::next(a); b != faces.end(); ++b) {
      const int d = Difference(a->second, b->second);
      if (d < closest) closest = d, pair = a->first + " and " + b->first;
    }
  // The same look with small changes stays under 3; two players told apart
  // by their hair and clothes alone differ by 5 or more.
  EXPECT_GE(closest, 4) << pair << " look alike";
}

}  // namespace
