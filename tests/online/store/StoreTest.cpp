// The store stand-in and the program's side of it: start-up, the callback
// pump, achievements, leader boards and the user's state file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/StoreFile.h"
#include "tests/online/store/StoreTestSupport.h"

namespace {

using storetest::Store;

// Moves on by one character after each match, so overlapping matches count: "aa" is found twice in
// "aaa".
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Builds Combo, Bank and Kick in that order, with identifiers 1 to 3 and a target of 5. The
// descriptions stay unset, and Kick is never unlocked here.
std::vector<StoreAchievementEntry> Table(bool comboUnlocked, bool bankUnlocked) {
  std::vector<StoreAchievementEntry> t(3);
  const char* names[] = {"Combo Shot", "Bank Shot", "Kick Shot"};
  for (int i = 0; i < 3; ++i) {
    t[i].identifier = i + 1;
    // The array is local but the literals last for the whole program, so the name stays valid
    // after the return.
    t[i].apiName = names[i];
    std::snprintf(t[i].displayName, sizeof t[i].displayName, "%s", names[i]);
    t[i].target = 5;
  }
  t[0].achieved = comboUnlocked;
  t[1].achieved = bankUnlocked;
  return t;
}

// Each case switches off one condition. The start must return 1, write one text to the log and
// show another to the player.
TEST(StoreStartup, FailuresAreLoggedToldAndEndTheStart) {
  struct Case {
    const char* setting;
    const char* logged;
    const char* told;
  } cases[] = {
      {"Client Running", "SteamAPI_Init() failed\n", "Steam must be running to play this game.\n"},
      {"Logged On", "Steam user is not logged in\n", "Steam user must be logged in to play this game.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    Store store;
    Store::Setting(c.setting, 0);
    // The text is static and outlives a Store, so it is emptied to leave only what this start
    // says.
    Store::FatalText().clear();
    EXPECT_EQ(store.Start(), 1);
    EXPECT_TRUE(store.log.Contains(c.logged));
    EXPECT_EQ(Store::FatalText(), c.told);
  }
  // With no setting switched off the same start returns 0 and leaves the manager and the user in
  // place.
  Store store;
  EXPECT_EQ(store.Start(), 0);
  ASSERT_NE(g_SteamManager, nullptr);
  ASSERT_NE(SteamUser(), nullptr);
  const CSteamID me = SteamUser()->GetSteamID();
  EXPECT_NE(me.GetAccountID(), 0u);
  EXPECT_NE(store.State().find("user " + std::to_string(me.ConvertToUint64())), std::string::npos)
      << "the user's identity is kept for the next start";
}

TEST(StoreAchievements, TheUnlockRoadBeforeAndAfterTheStatistics) {
  Store store;
  ASSERT_EQ(store.Start(), 0);
  SteamManager& m = *g_SteamManager;
  // The manager cannot know the name until CreateAchievements() has given it a table.
  EXPECT_FALSE(m.SetAchievement("Combo Shot")) << "no table registered yet";
  std::vector<StoreAchievementEntry> table = Table(false, false);
  m.CreateAchievements(table.data(), 3);
  // Before the statistics arrive the manager answers true and nothing reaches the store.
  EXPECT_TRUE(m.SetAchievement("Combo Shot"));
  EXPECT_FALSE(m.SetAchievement(nullptr));
  EXPECT_FALSE(m.Achievements()->IsReady());
  // The inner object answers false where the manager has just answered true, so the manager's
  // result does not show that an unlock was stored.
  EXPECT_FALSE(m.Achievements()->SetAchievement("Combo Shot"));
  EXPECT_EQ(store.log.Logged().find("Set Steam Achievement"), std::string::npos);
  // Delivers the statistics that were asked for; only after this is the object ready.
  Store::Pump();
  ASSERT_TRUE(m.Achievements()->IsReady());
  // The table came without descriptions, so this text can only have been filled in from the
  // store's data.
  EXPECT_STREQ(m.Achievements()->Entry(0).description, "Made a combination");
  // Starts as true so that the false below proves the call wrote the value.
  bool onStore = true;
  ASSERT_TRUE(SteamUserStats()->GetAchievement("Combo Shot", &onStore));
  EXPECT_FALSE(onStore) << "the unlock before the statistics was lost, as on the store";
  std::string logged = store.log.Logged();
  EXPECT_NE(logged.find("Received stats and achievements from Steam\n"), std::string::npos);

  // After: the log line at once, the store's answers only inside the pump.
  EXPECT_TRUE(m.Achievements()->SetAchievement("Combo Shot"));
  logged = store.log.Logged();
  EXPECT_NE(logged.find("Set Steam Achievement Combo Shot\n"), std::string::npos);
  EXPECT_EQ(logged.find("unlocked!"), std::string::npos);
  // The state file already holds the unlock before the pump; only the notices wait for it.
  EXPECT_NE(store.State().find("achievement Combo Shot\t1"), std::string::npos);
  Store::Pump();
  logged = store.log.Logged();
  EXPECT_NE(logged.find("Stored stats for Steam\n"), std::string::npos);
  EXPECT_NE(logged.find("Achievement 'Combo Shot' unlocked!"), std::string::npos);

  // Progress takes the same road and ends in its own line.
  EXPECT_TRUE(m.IndicateAchievementProgress("Kick Shot", 2, 5));
  Store::Pump();
  logged = store.log.Logged();
  EXPECT_NE(logged.find("Set Steam Achievement Kick Shot\n"), std::string::npos);
  EXPECT_NE(logged.find("Achievement 'Kick Shot' progress callback, (2,5)"), std::string::npos);

  // The table registered again (a career loaded) with Combo and Bank unlocked
  // in the game: the new object asks again, the store catches up with Bank
  // only, and the first object's listeners are gone.
  table = Table(true, true);
  m.CreateAchievements(table.data(), 3);
  // The first pump brings the statistics, on which the object sends Bank; the second brings the
  // store's answer to that.
  Store::Pump(2);
  logged = store.log.Logged();
  // A listener left over from the first object would log this line a second time.
  EXPECT_EQ(Count(logged, "Received stats and achievements from Steam"), 1);
  EXPECT_EQ(Count(logged, "Set Steam Achievement Bank Shot"), 1);
  // Logged() has to give only what came since the last call, since Combo's line was written
  // earlier in this test and must count 0 here.
  EXPECT_EQ(Count(logged, "Set Steam Achievement Combo Shot"), 0);
  EXPECT_EQ(Count(logged, "Achievement 'Bank Shot' unlocked!"), 1);
}

// Calls the handler directly and never pumps, so these two answers are the only ones the object
// gets.
TEST(StoreAchievements, AnotherApplicationsStatisticsChangeNothing) {
  Store store;
  ASSERT_EQ(store.Start(), 0);
  std::vector<StoreAchievementEntry> table = Table(true, false);
  g_SteamManager->CreateAchievements(table.data(), 3);
  UserStatsReceived_t other;
  // Differs by one from the program's own 23440, so even a good result has to be ignored.
  other.gameId = 23441;
  other.result = kStoreResultOK;
  g_SteamManager->Achievements()->OnUserStatsReceived(&other);
  EXPECT_FALSE(g_SteamManager->Achievements()->IsReady());
  UserStatsReceived_t failed;
  // The right application but a failed result: this one is logged, and the object still does not
  // become ready.
  failed.gameId = 23440;
  failed.result = 2;
  g_SteamManager->Achievements()->OnUserStatsReceived(&failed);
  EXPECT_FALSE(g_SteamManager->Achievements()->IsReady());
  EXPECT_TRUE(store.log.Contains("RequestStats - failed, 2\n"));
}

TEST(StoreBoards, FoundInOrderOneAtATimeAndTheChainStopsAtAMissingOne) {
  {
    Store store;
    ASSERT_EQ(store.Start(), 0);
    g_SteamManager->CreateHustlerLeaderboards();
    CSteamLeaderboards& b = *g_SteamManager->HustlerLeaderboards();
    // The boards' indices in the order they are searched for: 4 comes before 3.
    const int order[] = {0, 1, 2, 4, 3};
    // Before pump number step, exactly the first step boards of the order have handles. At step 3
    // these are 0, 1 and 2, while 3 and 4 are still 0. Each pump finishes one search and starts
    // the next.
    for (int step = 0; step < 5; ++step) {
      EXPECT_TRUE(b.IsFinding());
      for (int i = 0; i < 5; ++i)
        EXPECT_EQ(b.Handle(i) != 0, std::find(order, order + step, i) != order + step) << "step " << step;
      Store::Pump();
    }
    EXPECT_FALSE(b.IsFinding());
    // A second call must keep the object, and with it the handles already found.
    g_SteamManager->CreateHustlerLeaderboards();
    EXPECT_EQ(g_SteamManager->HustlerLeaderboards(), &b) << "created once";
  }
  // The block above has ended the first Store before this one starts, since both work through the
  // same global manager. With this configuration the search for the second board fails.
  Store store(storetest::Config(false));
  ASSERT_EQ(store.Start(), 0);
  g_SteamManager->CreateHustlerLeaderboards();
  // One pump more than five boards would need, so the empty handles below mean that the chain has
  // stopped and is not merely slow.
  Store::Pump(6);
  CSteamLeaderboards& b = *g_SteamManager->HustlerLeaderboards();
  EXPECT_NE(b.Handle(0), 0u);
  for (int i = 1; i < 5; ++i) EXPECT_EQ(b.Handle(i), 0u);
  // Exactly one message shows that no search followed the failed one.
  EXPECT_EQ(Count(store.log.Text(), "Leaderboard could not be found\n"), 1);
  EXPECT_TRUE(g_SteamManager->UploadHustlerScore(0, 100, 2));
  // A board without a handle refuses the score, whether it is named by index or by name.
  EXPECT_FALSE(g_SteamManager->UploadHustlerScore(2, 100, 2));
  EXPECT_FALSE(b.UploadScore("Zararor Medium", 100, 2));
  EXPECT_FALSE(g_SteamManager->UploadProTourScore(0, 100, 2)) << "the Pro Tour boards were never created";
}

// A state file with other players on "Zararor Easy": 25 friends and 5 others.
std::string SeededState(uint64_t me) {
  StoreState s;
  s.user = me;
  s.userName = "Me";
  // Scores run from 1000 to 30000 with the identifier. The detail is 5 for even i and 2 for odd i,
  // so an entry can be recognised by it. The user has no entry yet.
  for (int i = 0; i < 30; ++i) {
    const uint64_t id = 1000 + i;
    s.players[id] = {"Player " + std::to_string(i), i < 25};
    s.boards["Zararor Easy"].push_back({id, 1000 * (i + 1), i % 2 ? 2 : 5});
  }
  return SerialiseStoreState(s);
}

TEST(StoreBoards, KeepBestUploadsAndTheThreeDownloads) {
  Store store;
  // Has to be written before Start(), which reads it.
  store.WriteState(SeededState(0x5100000042ull));
  ASSERT_EQ(store.Start(), 0);
  // The account number is the low 32 bits of the identifier: 0x5100000042 gives 0x42.
  EXPECT_EQ(SteamUser()->GetSteamID().GetAccountID(), 0x42u);
  SteamManager& m = *g_SteamManager;
  m.CreateHustlerLeaderboards();
  // One pump for each of the five boards, so all have handles before the uploads.
  Store::Pump(5);
  CSteamLeaderboards& b = *m.HustlerLeaderboards();

  // Keep best: 15500 then 300 (kept 15500) then 15600.
  for (int score : {15500, 300}) {
    // The lower score is accepted too and logs no failure, but the stored record stays at 15500.
    // That puts the user below the fifteen scores from 16000 to 30000, at rank 16.
    EXPECT_TRUE(m.UploadHustlerScore(0, score, 2));
    Store::Pump();
  }
  EXPECT_NE(store.State().find("score Zararor Easy\t" + std::to_string(0x5100000042ull) + "\t15500\t2"),
            std::string::npos);
  EXPECT_EQ(store.log.Text().find("Score could not be uploaded"), std::string::npos);

  struct Case {
    int scope;
    int count;
    // The best score is rank 1 with 30000, so rank 7 has 24000. The friends are the first 25
    // players, whose best is 25000.
    int firstScore;
  } cases[] = {
      {0, 10, 30000},  // the top ten
      {7, 10, 30000},  // any other scope: the top ten
      {1, 10, 24000},  // around me (rank 16 of 31): ranks 7 to 26, held as ten
      {2, 10, 25000},  // friends (25 and me), held as ten
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scope);
    ASSERT_TRUE(b.DownloadScores(0, c.scope));
    EXPECT_TRUE(b.IsDownloading());
    // The second request is refused while the first still waits for its answer, and the pump then
    // completes the first.
    EXPECT_FALSE(b.DownloadScores(1, c.scope)) << "one download at a time";
    Store::Pump();
    EXPECT_FALSE(b.IsDownloading());
    LeaderboardEntryRecord* e = nullptr;
    ASSERT_EQ(m.GetHustlerEntries(0, &e), c.count);
    char name[256];
    int score = 0;
    // Returns the entry's detail. The scores 30000 and 24000 belong to odd i (29 and 23) and give
    // 2; 25000 belongs to i = 24 and gives 5.
    EXPECT_EQ(b.GetEntry(e, 0, name, sizeof name, &score), c.scope == 2 ? 5 : 2);
    EXPECT_EQ(score, c.firstScore);
  }
  // A board with fewer entries: only mine.
  EXPECT_TRUE(m.UploadHustlerScore(1, 700, 9));
  // Lets the answer to the upload arrive before the board is read.
  Store::Pump(2);
  ASSERT_TRUE(b.DownloadScores(1, 0));
  Store::Pump();
  LeaderboardEntryRecord* e = nullptr;
  ASSERT_EQ(m.GetHustlerEntries(1, &e), 1);
  char name[256] = "untouched";
  int score = -5;
  EXPECT_EQ(b.GetEntry(e, 0, name, sizeof name, &score), 9);
  EXPECT_STREQ(name, "Me");
  EXPECT_EQ(score, 700);
  std::snprintf(name, sizeof name, "untouched");
  // Index 10 is past the single entry held: the result is -1, and neither the name nor the score
  // is written.
  EXPECT_EQ(b.GetEntry(e, 10, name, sizeof name, &score), -1);
  EXPECT_STREQ(name, "untouched");
  EXPECT_EQ(score, 700);
  EXPECT_TRUE(b.DownloadScores(5, 0)) << "an index past the boards asks nothing";
  EXPECT_FALSE(b.IsDownloading());
  LeaderboardEntryRecord* untouched = e;
  // The count is 0 and the caller's pointer keeps its old value.
  EXPECT_EQ(m.GetHustlerEntries(5, &untouched), 0);
  EXPECT_EQ(untouched, e);
}

// Text is compared with text after a round trip, which covers all the records at once without
// comparing field by field.
TEST(StoreStateFile, RoundTripAndDamage) {
  StoreState s;
  s.user = 77;
  // A tab separates the fields of a record, so one inside a name is written as a blank.
  s.userName = "Tab\there";
  s.players[5] = {"Friend", true};
  s.achievements["Bank Shot"] = {true, 0, 0};
  s.achievements["Kick Shot"] = {false, 2, 5};
  // A negative score has to survive the trip as well.
  s.boards["ProTour Hard"] = {{77, -3, 4}, {5, 12, 6}};
  const std::string text = SerialiseStoreState(s);
  StoreState back;
  std::vector<std::string> why;
  ASSERT_TRUE(ParseStoreState(text, &back, &why));
  EXPECT_EQ(SerialiseStoreState(back), text);
  EXPECT_EQ(back.userName, "Tab here");

  struct Damage {
    const char* what;
    std::string text;
  } damaged[] = {
      {"cut short", text.substr(0, text.size() / 2)},
      {"a byte changed",
       [&] {
         std::string t = text;
         // Turns -3 into x3, which keeps the length and breaks a single number.
         t[t.find("-3")] = 'x';
         return t;
       }()},
      {"no header", text.substr(10)},
      {"empty", ""},
  };
  for (const Damage& d : damaged) {
    SCOPED_TRACE(d.what);
    StoreState got;
    // The list of reasons may be null when the caller only wants the verdict.
    EXPECT_FALSE(ParseStoreState(d.text, &got, nullptr));
  }
}

TEST(StoreStateFile, ADamagedFileIsKeptAsideAndWhatReadsIsKept) {
  Store store;
  StoreState s;
  s.user = 0x5100000007ull;
  s.userName = "Me";
  s.achievements["Bank Shot"] = {true, 0, 0};
  s.boards["Zararor Hard"] = {{s.user, 4200, 3}};
  std::string text = SerialiseStoreState(s);
  // A record broken in the middle of the file.
  text.insert(text.find("achievement"), "score Zararor Easy\tbroken\n");
  // The broken record stands before the achievement and the board, so both can be kept only if
  // reading goes on past it.
  store.WriteState(text);
  ASSERT_EQ(store.Start(), 0);
  EXPECT_TRUE(store.log.Contains("Store - the state file"));
  EXPECT_TRUE(store.log.Contains("is damaged"));
  // The copy must equal the damaged text byte for byte, broken record included.
  EXPECT_EQ(rhtest::ReadWholeFile(store.StatePath() + ".damaged"), text) << "kept aside as it was";
  EXPECT_EQ(SteamUser()->GetSteamID().GetAccountID(), 7u);
  bool unlocked = false;
  EXPECT_TRUE(SteamUserStats()->GetAchievement("Bank Shot", &unlocked));
  EXPECT_TRUE(unlocked);
  StoreState now;
  // The file in use has been replaced by one that parses without damage and still holds the
  // records that could be read.
  EXPECT_TRUE(ParseStoreState(store.State(), &now, nullptr)) << "written whole again";
  ASSERT_EQ(now.boards["Zararor Hard"].size(), 1u);
  EXPECT_EQ(now.boards["Zararor Hard"][0].score, 4200);
}

// Names that differ only in control bytes (a damaged or hand-edited file):
// the key names among them are refused, so none is written as another's and
// no record is merged away; the other names are taken as they are written.
TEST(StoreStateFile, NamesWithControlBytesNeverMergeRecords) {
  using namespace std::string_literals;
  // Adjacent literals join into one, so the s suffix covers the whole text and keeps its length
  // past the zero byte, where a plain literal would end. Each group of three names would become
  // the same name if control bytes were simply turned into blanks.
  const std::string text =
      "rhstore 1\n"
      "user 9\tMe\x01too\n"
      "player 5\t1\tPal\x7f\n"
      "achievement n\0\t1\t0\t0\n"s
      "achievement n\x02\t0\t1\t5\n"
      "achievement n \t0\t3\t7\n"
      "score b\x1f\t9\t10\t1\n"
      "score b \t9\t20\t2\n"
      "score b\r\t5\t30\t3\n";
  StoreState state;
  std::vector<std::string> why;
  EXPECT_FALSE(ParseStoreState(text, &state, &why)) << "control bytes are damage";
  // Names that are only shown are repaired, not refused: the control byte becomes a blank, and so
  // does 0x7f in the player's name.
  EXPECT_EQ(state.userName, "Me too");
  EXPECT_EQ(state.players[5].name, "Pal ");
  // Of the three achievements only the one written with a real blank is left, with its own
  // progress of 3.
  ASSERT_EQ(state.achievements.size(), 1u);
  EXPECT_EQ(state.achievements["n "].progress, 3u);
  ASSERT_EQ(state.boards.size(), 1u);
  // The boards follow the same rule: only the score of 20 stands under the plain name, and the 10
  // and the 30 are not merged into it.
  ASSERT_EQ(state.boards["b "].size(), 1u);
  EXPECT_EQ(state.boards["b "][0].score, 20);

  // Written, read and compared: every record read comes back, the same.
  const std::string written = SerialiseStoreState(state);
  StoreState back;
  // What is written has no control bytes left, so it must parse without damage although its source
  // did not.
  ASSERT_TRUE(ParseStoreState(written, &back, nullptr));
  EXPECT_EQ(back.user, state.user);
  EXPECT_EQ(back.userName, state.userName);
  ASSERT_EQ(back.players.size(), state.players.size());
  EXPECT_EQ(back.players[5].name, state.players[5].name);
  ASSERT_EQ(back.achievements.size(), state.achievements.size());
  EXPECT_EQ(back.achievements["n "].maximum, 7u);
  ASSERT_EQ(back.boards["b "].size(), 1u);
  EXPECT_EQ(back.boards["b "][0].detail, 2);
  EXPECT_EQ(SerialiseStoreState(back), written);

  // The configuration's names are keys too.
  std::vector<std::string> messages;
  // The literal is split after the escape because b is a hexadecimal digit and would otherwise be
  // read as part of it.
  const StoreConfig config = ParseStoreConfig(
      "achievement a\x01"
      "b\tA\tB\nachievement ab\tAB\tX\nboard z\x02\nboard z\n",
      &messages);
  // The name with the control byte is refused and not shortened to "ab", so the entry kept is the
  // one written that way.
  ASSERT_EQ(config.achievements.size(), 1u);
  EXPECT_EQ(config.achievements[0].name, "ab");
  EXPECT_EQ(config.boards, std::vector<std::string>{"z"});
  // One message for each refused name, the achievement and the board.
  EXPECT_EQ(messages.size(), 2u);
}

}  // namespace
