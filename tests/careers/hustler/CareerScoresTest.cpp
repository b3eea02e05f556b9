// The career high scores: "scores.bin" byte fixtures, the table's order, the
// uploads, and a failed write.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "careers/hustler/CareerPlay.h"
#include "careers/hustler/CareerScores.h"
#include "profiles/players/UIPlayerInfo.h"
#include "tests/support/CareerSimulator.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestSupport.h"

namespace {

std::string Int(int32_t v) {
  std::string s(4, '\0');
  std::memcpy(&s[0], &v, 4);
  return s;
}
std::string Entry(const std::string& name, int money, int game, int difficulty, char fill = '\0') {
  std::string n(128, fill);
  std::memcpy(&n[0], name.data(), name.size());
  n[name.size()] = '\0';
  return n + Int(money) + Int(game) + Int(difficulty);
}
void WriteFile(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_TRUE(f);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}
CareerState State(int wallet, int game = 2, int difficulty = 0) {
  CareerState s{};
  s.wallet = wallet;
  s.gameCode = game;
  s.difficulty = static_cast<uint8_t>(difficulty);
  return s;
}
std::vector<std::string> Names(const CareerScores& t) {
  std::vector<std::string> out;
  for (const CareerScoreEntry& e : t.Entries()) out.push_back(e.name + "=" + std::to_string(e.money));
  return out;
}

class Scores : public ::testing::Test {
 protected:
  std::string Path() const { return dir.file("scores.bin"); }
  rhtest::TempDir dir;
  rhtest::RecordingCareerServices services;
};

TEST_F(Scores, TheTablesOrderAndItsUploads) {
  CareerScores t(Path());
  t.UpdateScore("Ann", State(500));
  EXPECT_TRUE(services.uploads.empty()) << "nothing goes up for a new entry";
  ASSERT_TRUE(std::filesystem::exists(Path()));
  t.UpdateScore("Bob", State(500));  // ties go behind
  t.UpdateScore("Cy", State(900, 4, 1));
  t.UpdateScore("Dee", State(100));
  EXPECT_EQ(Names(t), (std::vector<std::string>{"Cy=900", "Ann=500", "Bob=500", "Dee=100"}));
  // A raise to exactly the stored money changes and writes nothing.
  std::filesystem::remove(Path());
  t.UpdateScore("Bob", State(500));
  EXPECT_FALSE(std::filesystem::exists(Path()));
  EXPECT_TRUE(services.uploads.empty());
  // A raise passes less money and stops behind the same money; the best of its game and difficulty goes up.
  t.UpdateScore("Dee", State(500));
  EXPECT_EQ(Names(t), (std::vector<std::string>{"Cy=900", "Ann=500", "Bob=500", "Dee=500"}));
  EXPECT_EQ(services.uploads, std::vector<std::string>{"0:500:2"});
  // The upload is the best over every local name of that game and difficulty, and the entry keeps its first
  // game.
  services.uploads.clear();
  t.UpdateScore("Bob", State(700, 9, 3));
  EXPECT_EQ(Names(t), (std::vector<std::string>{"Cy=900", "Bob=700", "Ann=500", "Dee=500"}));
  EXPECT_EQ(t.Entries()[1].gameCode, 2);
  EXPECT_EQ(services.uploads, std::vector<std::string>{});  // no entry of game 9 at difficulty 3
  services.uploads.clear();
  t.UpdateScore("Ann", State(600));
  EXPECT_EQ(services.uploads, std::vector<std::string>{"0:700:2"});
  // The file holds the table, byte for byte.
  const std::string bytes = rhtest::ReadWholeFile(Path());
  ASSERT_EQ(bytes.size(), 8u + 4 * 140);
  EXPECT_EQ(bytes.substr(0, 8), Int(1) + Int(4));
  EXPECT_EQ(bytes.substr(8, 3), std::string("Cy\0", 3));
  EXPECT_EQ(bytes.substr(8 + 128, 12), Int(900) + Int(4) + Int(1));
  CareerScores again(Path());
  EXPECT_EQ(Names(again), Names(t));
}

// A file that is not as the writer leaves it keeps what reads whole, is kept
// aside as it was (never written over) and is told, naming the file.
TEST_F(Scores, DamagedAndForeignFiles) {
  const std::string three = Entry("One", 30, 2, 0) + Entry("Two", 20, 2, 0, 'x') + Entry("Three", 10, 2, 0);
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> names;
    const char* notice;  // "" when the file reads whole
  } cases[] = {
      {"whole", Int(1) + Int(3) + three, {"One=30", "Two=20", "Three=10"}, ""},
      {"version 2",
       Int(2) + Int(3) + three,
       {},
       "The high scores file \"scores.bin\" could not be read (it was written by a newer version of Rackhall "
       "4). It was kept as \"scores.bin.newer\". The high scores start empty."},
      {"six bytes",
       Int(1) + std::string("\3\0", 2),
       {},
       "The high scores file \"scores.bin\" could not be read (it is damaged). It was kept as "
       "\"scores.bin.damaged\". The high scores start empty."},
      {"empty",
       "",
       {},
       "The high scores file \"scores.bin\" could not be read (it is damaged). It was kept as "
       "\"scores.bin.damaged\". The high scores start empty."},
      {"cut in the third entry",
       Int(1) + Int(3) + three.substr(0, 2 * 140 + 50),
       {"One=30", "Two=20"},
       "The high scores file \"scores.bin\" could not be read (it is damaged). It was kept as "
       "\"scores.bin.damaged\". The 2 scores that could be read were kept."},
      {"count flipped down",
       Int(1) + Int(1) + three,
       {"One=30"},
       "The high scores file \"scores.bin\" could not be read (it is damaged). It was kept as "
       "\"scores.bin.damaged\". The 1 score that could be read was kept."},
      {"huge count",
       Int(1) + Int(0x7FFFFFFF) + three,
       {"One=30", "Two=20", "Three=10"},
       "The high scores file \"scores.bin\" could not be read (it is damaged). It was kept as "
       "\"scores.bin.damaged\". The 3 scores that could be read were kept."},
      {"negative count",
       Int(1) + Int(-4) + three,
       {},
       "The high scores file \"scores.bin\" could not be read (it is damaged). It was kept as "
       "\"scores.bin.damaged\". The high scores start empty."},
      {"a name without its end",
       Int(1) + Int(1) + std::string(128, 'N') + Int(5) + Int(2) + Int(0),
       {std::string(128, 'N') + "=5"},
       "The high scores file \"scores.bin\" could not be read (it is damaged). It was kept as "
       "\"scores.bin.damaged\". The 1 score that could be read was kept."},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::filesystem::remove(Path() + ".damaged");
    std::filesystem::remove(Path() + ".newer");
    WriteFile(Path(), k.bytes);
    CareerScores t(Path());
    EXPECT_EQ(Names(t), k.names);
    EXPECT_EQ(t.Version(), 1);
    EXPECT_EQ(t.Notice(), k.notice);
    if (!*k.notice) {
      EXPECT_TRUE(rhtest::ReadWholeFile(Path()) == k.bytes);
      continue;
    }
    const std::string aside = Path() + (std::strstr(k.what, "version") ? ".newer" : ".damaged");
    EXPECT_TRUE(rhtest::ReadWholeFile(aside) == k.bytes);
    // The next change writes a file of its own; the kept one stays as it was.
    t.UpdateScore("New", State(40));
    EXPECT_TRUE(rhtest::ReadWholeFile(aside) == k.bytes);
    CareerScores again(Path());
    EXPECT_EQ(again.Notice(), "");
    EXPECT_EQ(again.Count(), static_cast<int>(k.names.size()) + 1);
  }
}

TEST_F(Scores, AFailedWriteKeepsTheOldFile) {
  rhtest::LogCapture log;
  const std::string old = Int(1) + Int(1) + Entry("Old", 77, 2, 0);
  WriteFile(Path(), old);
  CareerScores t(Path());
  {
    rhtest::FileSizeLimit full(200);  // the new table needs 288 bytes
    t.UpdateScore("New", State(99));
  }
  EXPECT_TRUE(log.Contains("Unable to write scores file!"));
  EXPECT_EQ(rhtest::ReadWholeFile(Path()), old);
  EXPECT_FALSE(std::filesystem::exists(Path() + ".tmp"));
  EXPECT_EQ(Names(t), (std::vector<std::string>{"New=99", "Old=77"}));  // the run goes on with the table
}

TEST(CareerScoresInTheCareer, FoundMoneyAndWinsReachTheTable) {
  rhtest::CareerSimulator sim;
  CareerPlay& c = sim.NewCareer();
  ASSERT_EQ(sim.scores->Count(), 1);
  EXPECT_EQ(sim.scores->Entries()[0].name, g_CareerPlay->PlayerRecord()->name);
  c.EnterRoom(0);
  sim.state().wallet = 0;
  ASSERT_TRUE(c.CheckFoundMoney());
  EXPECT_EQ(sim.scores->Entries()[0].money, 30);  // not above the stored 30
  sim.state().wallet = 45;
  c.AddMoney(0);
  sim.PutOpponent(1, c.GarageRival(), 30);
  ASSERT_TRUE(c.StartMatch(1));
  sim.services.gameIdle = true;
  c.AfterMatchEvents(0);
  EXPECT_EQ(sim.scores->Entries()[0].money, 75);
  // The high scores dialog shows the live table.
  EXPECT_EQ(CareerScoreFile::LiveTable(), &sim.scores->Entries());
}

}  // namespace
