// The Pro Tour achievements: the catalogue as installed, the three changes and
// what the store hears of them, registration by first title, the saved block.
#include <gtest/gtest.h>

#include <set>

#include "careers/protour/ProTourAchievements.h"
#include "engine/files/geMemStream.h"
#include "tests/careers/protour/ProTourTestSupport.h"

namespace {

using protourtest::RecordingStore;

// Checks the achievement records, one for each kind, career game and tour: 67 x 7 x 4 = 1876 in
// all. Each test declares its RecordingStore ahead of the achievements, because constructing them
// already registers with the store although nothing hands it over. The tests then change records
// by unlocking, counting or setting progress, and compare the returned flag, the record and the
// calls the store received. The numbers below are kinds, the first index of a lookup, before
// career game and tour.
enum {
  kMaxRun = 0,
  kCombo = 1,
  kJump = 7,
  kTotal3Fouls = 14,
  kRun15 = 17,
  kBreak10 = 25,
  kWinMatch = 36,
  kTotalMatches = 37,
  kConsecutive = 52,
  kWinQualifier = 59,
  kMovingUp = 65
};

TEST(ProTourAchievementCatalogue, OffersTheKindsWhereTheyBelong) {
  RecordingStore store;
  ProTourAchievements a;
  // The least count starts at 99, above the 67 kinds a pair could offer, so the first pair
  // replaces it.
  int offered = 0, least = 99, most = 0;
  std::set<std::string> icons, reported;
  for (int g = 0; g < 7; ++g)
    for (int t = 0; t < 4; ++t) {
      int here = 0;
      for (int k = 0; k < 67; ++k) {
        const bool on = a.IsAvailable(k, g, t);
        // A kind counts as offered exactly where it has a description; the two must agree for all
        // 1876 combinations.
        EXPECT_EQ(on, !a.GetDescription(k, g, t).empty()) << k;
        if (!on) {
          EXPECT_EQ(a.GetTitle(k, g, t), "");
          EXPECT_EQ(a.GetIcon(k, g, t), "");
          EXPECT_EQ(a.GetProgress(k, g, t), -1);
          EXPECT_EQ(a.GetTarget(k, g, t), -1);
          continue;
        }
        ++here;
        icons.insert(a.GetIcon(k, g, t));
        // Collected by title, so a kind offered on several tours or games counts once. The 46
        // titles found here are the same number the store is given at registration.
        if (a.Record(ProTourAchievements::Index(k, g, t)).reportToStore) reported.insert(a.GetTitle(k, g, t));
      }
      offered += here;
      least = std::min(least, here);
      most = std::max(most, here);
    }
  EXPECT_EQ(offered, 1217);
  EXPECT_EQ(least, 37);
  EXPECT_EQ(most, 52);
  EXPECT_EQ(icons.size(), 53u);
  EXPECT_EQ(reported.size(), 46u);
  // Black ball and pub eight-ball on the Local tour offer the fewest, snooker on the World tour the most.
  auto count = [&](int g, int t) {
    int n = 0;
    for (int k = 0; k < 67; ++k) n += a.IsAvailable(k, g, t);
    return n;
  };
  EXPECT_EQ(count(4, 0), 37);
  EXPECT_EQ(count(5, 0), 37);
  EXPECT_EQ(count(2, 3), 52);
  for (int g = 0; g < 7; ++g)
    for (int t = 0; t < 4; ++t) {
      // Kinds 41 and 45 are offered nowhere, but they keep their places in the index, so later
      // kinds do not shift.
      EXPECT_FALSE(a.IsAvailable(41, g, t));
      EXPECT_FALSE(a.IsAvailable(45, g, t));
    }
  // Where the tour limits a kind.
  EXPECT_FALSE(a.IsAvailable(kWinQualifier, 0, 0));
  EXPECT_TRUE(a.IsAvailable(kWinQualifier, 0, 1));
  EXPECT_TRUE(a.IsAvailable(kMovingUp, 0, 2));
  EXPECT_FALSE(a.IsAvailable(kMovingUp, 0, 3));
  EXPECT_TRUE(a.IsAvailable(kConsecutive, 1, 3));
  EXPECT_FALSE(a.IsAvailable(kConsecutive, 1, 2));
  EXPECT_FALSE(a.IsAvailable(kJump, 2, 0)) << "no jump shots in snooker";
  EXPECT_TRUE(a.IsAvailable(kJump, 6, 0));
  EXPECT_EQ(a.GetTitle(62, 0, 0), "Defend Tour _T(");
  EXPECT_EQ(a.GetDescription(30, 2, 0), "Maximum break,147 points in one turn");
  EXPECT_EQ(a.GetIcon(9, 0, 0), "SafetyShot.tga");
}

TEST(ProTourAchievementCatalogue, TargetsAndRackBalls) {
  RecordingStore store;
  ProTourAchievements a;
  const int racks[8] = {9, 10, 15, 8, 8, 8, 15, 0};
  // Career game 7 has no records but is still answered, with 0 balls; the target loop below
  // therefore stops at game 6.
  for (int g = 0; g < 8; ++g) EXPECT_EQ(ProTourAchievements::GetRackBalls(g), racks[g]) << g;
  // The target of this kind is the rack's ball count, so it differs by game: 9 for game 0, 15 for
  // game 2.
  for (int g = 0; g < 7; ++g) EXPECT_EQ(a.GetTarget(kMaxRun, g, 1), racks[g]);
  EXPECT_TRUE(a.IsMultiplier(kMaxRun, 0, 0));
  EXPECT_EQ(a.GetProgress(kMaxRun, 0, 0), 0);
  EXPECT_EQ(a.GetTarget(kRun15 + 4, 6, 2), 150);
  EXPECT_EQ(a.GetTarget(31, 2, 0), 155);
  EXPECT_EQ(a.GetTarget(35, 2, 0), 15);
  EXPECT_FALSE(a.IsMultiplier(35, 2, 0));
  EXPECT_EQ(a.GetTarget(kTotalMatches, 3, 3), 25);
  EXPECT_EQ(a.GetTarget(58, 3, 3), 999);
  // Target and progress of -1 mark an offered kind that is not counted: it can be unlocked but not
  // incremented.
  EXPECT_EQ(a.GetTarget(kCombo, 0, 0), -1);
  EXPECT_EQ(a.GetProgress(kCombo, 0, 0), -1);
  EXPECT_TRUE(a.IsMultiplier(40, 0, 0));
  EXPECT_FALSE(a.IsMultiplier(46, 0, 0));
}

TEST(ProTourAchievementChanges, UnlockOnceWithCallbackAndReport) {
  RecordingStore store;
  ProTourAchievements a;
  // Static because the callback is a lambda without captures and can only reach variables that
  // outlive the call. It is cleared first, since its contents would survive into a repeated run of
  // the test.
  static std::vector<std::string> flashed;
  flashed.clear();
  a.SetCallback([](int k, int g, int t) {
    flashed.push_back(std::to_string(k) + "/" + std::to_string(g) + "/" + std::to_string(t));
  });
  EXPECT_TRUE(a.Unlock(kCombo, 3, 1));
  EXPECT_TRUE(a.IsUnlocked(kCombo, 3, 1));
  // Unlocking holds for one tour only; the same kind and game on tour 0 stay locked.
  EXPECT_FALSE(a.IsUnlocked(kCombo, 3, 0));
  EXPECT_FALSE(a.Unlock(kCombo, 3, 1)) << "a second unlock";
  // Still one callback and, below, one store call: the refused second unlock has no side effects.
  // The store hears the title alone, without game or tour.
  EXPECT_EQ(flashed, std::vector<std::string>{"1/3/1"});
  EXPECT_EQ(store.calls, std::vector<std::string>{"unlock Combo Shot"});
  // A kind that is not reported still unlocks and calls back, silently for the store.
  store.calls.clear();
  EXPECT_TRUE(a.Unlock(57, 0, 0));
  EXPECT_TRUE(store.calls.empty());
  EXPECT_EQ(flashed.size(), 2u);
}

TEST(ProTourAchievementChanges, IncrementReportsProgressThenUnlock) {
  RecordingStore store;
  ProTourAchievements a;
  EXPECT_FALSE(a.Increment(kCombo, 0, 0)) << "target -1 never moves";
  EXPECT_EQ(a.GetProgress(kCombo, 0, 0), -1);
  // Lowers the catalogue's target of 25 so that two increments reach it.
  a.SetTarget(kTotalMatches, 0, 0, 2);
  EXPECT_FALSE(a.Increment(kTotalMatches, 0, 0));
  // True is returned only by the step that unlocks. The third call returns false and leaves the
  // progress at 2.
  EXPECT_TRUE(a.Increment(kTotalMatches, 0, 0));
  EXPECT_FALSE(a.Increment(kTotalMatches, 0, 0));
  EXPECT_EQ(a.GetProgress(kTotalMatches, 0, 0), 2);
  EXPECT_TRUE(a.IsUnlocked(kTotalMatches, 0, 0));
  // The step that reaches the target reports its progress first and the unlock after it.
  EXPECT_EQ(store.calls, (std::vector<std::string>{"progress Total Matches 1/2", "progress Total Matches 2/2",
                                                   "unlock Total Matches"}));
  // A counted kind that is not reported: nothing reaches the store.
  store.calls.clear();
  for (int i = 0; i < 5; ++i) a.Increment(kTotal3Fouls, 0, 0);
  EXPECT_TRUE(a.IsUnlocked(kTotal3Fouls, 0, 0));
  EXPECT_TRUE(store.calls.empty());
}

TEST(ProTourAchievementChanges, SetProgressStoresTheTargetWhenPassed) {
  RecordingStore store;
  ProTourAchievements a;
  EXPECT_FALSE(a.SetProgress(kBreak10, 2, 0, 0)) << "not above the progress";
  EXPECT_FALSE(a.SetProgress(kBreak10, 2, 0, 6));
  EXPECT_FALSE(a.SetProgress(kBreak10, 2, 0, 6)) << "equal: nothing changes";
  EXPECT_FALSE(a.SetProgress(kBreak10, 2, 0, 4)) << "lower: nothing changes";
  EXPECT_EQ(a.GetProgress(kBreak10, 2, 0), 6);
  // 23 passes the target of 10, so 10 is stored and the record unlocks. The later 30 is above 10
  // too, but the record is already unlocked and nothing moves.
  EXPECT_TRUE(a.SetProgress(kBreak10, 2, 0, 23));
  EXPECT_EQ(a.GetProgress(kBreak10, 2, 0), 10);
  EXPECT_FALSE(a.SetProgress(kBreak10, 2, 0, 30));
  // Unlike Increment, reaching the target here reports the unlock without a 10/10 progress call
  // before it. The repeated 6 and the lower 4 left no call either.
  EXPECT_EQ(store.calls, (std::vector<std::string>{"progress Break 10 6/10", "unlock Break 10"}));
}

TEST(ProTourAchievementChanges, OutOfRangeIsLoggedAndNotOffered) {
  RecordingStore store;
  rhtest::LogCapture log;
  ProTourAchievements a;
  log.Logged();
  // Valid indices are kinds 0 to 66, games 0 to 6 and tours 0 to 3. The seven calls go just past
  // or below these limits, and each logs one line.
  EXPECT_FALSE(a.IsAvailable(0, 7, 0));
  EXPECT_FALSE(a.Unlock(5, 0, 4));
  EXPECT_FALSE(a.Increment(67, 0, 0));
  EXPECT_FALSE(a.SetProgress(-1, 0, 0, 5));
  EXPECT_EQ(a.GetTarget(0, -1, 0), -1);
  EXPECT_EQ(a.GetTitle(0, 0, -3), "");
  a.SetTarget(0, 9, 9, 4);
  const std::vector<std::string> lines = protourtest::Lines(log);
  // An assertion that stops the test, because the lines are indexed right after it.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(
      lines[0],
      "ProTourAchievements::IsAvailable - Whut Whoa - no achievement for kind 0, career game 7, tour 0");
  EXPECT_EQ(lines[1],
            "ProTourAchievements::Unlock - Whut Whoa - no achievement for kind 5, career game 0, tour 4");
  EXPECT_TRUE(store.calls.empty());
}

TEST(ProTourAchievementStore, RegistersEachTitleOnceByItsFirstRecord) {
  RecordingStore store;
  ProTourAchievements a;
  EXPECT_EQ(store.registrations, 1) << "construction registers";
  EXPECT_EQ(store.entries.size(), 46u);
  EXPECT_EQ(std::set<std::string>(store.names.begin(), store.names.end()).size(), 46u);
  // Registration walks the tours outermost, then the career games, and the first record with a
  // title supplies its entry. The identifier is that record's kind number.
  EXPECT_EQ(store.names[0], "Combo Shot") << "tour 0, career game 0 first";
  EXPECT_EQ(store.entries[0].identifier, 1);
  EXPECT_STREQ(store.entries[0].displayName, "Combo Shot");
  EXPECT_STREQ(store.entries[0].description, "");
  // "Win Qualifier" is first seen on tour 1.
  for (const StoreAchievementEntry& e : store.entries)
    if (std::string(e.apiName) == "Win Qualifier") {
      EXPECT_EQ(e.identifier, kWinQualifier);
    }
  // Unlocked for career game 3, while the title's entry is taken from game 0, so the store still
  // sees it as not achieved. The two changes after it are made on game 0, tour 0 and do show.
  a.Unlock(kCombo, 3, 0);
  a.Unlock(kWinMatch, 0, 0);
  a.Increment(kTotalMatches, 0, 0);
  // Entries hold the state at the time of registration, so registering again is what brings in the
  // changes above.
  a.RegisterWithStore();
  EXPECT_EQ(store.registrations, 2);
  for (const StoreAchievementEntry& e : store.entries) {
    const std::string name = e.apiName;
    if (name == "Combo Shot") {
      EXPECT_FALSE(e.achieved) << "career game 0 on tour 0 decides";
    }
    if (name == "Win Match") {
      EXPECT_TRUE(e.achieved);
    }
    if (name == "Total Matches") {
      EXPECT_EQ(e.progress, 1);
      EXPECT_EQ(e.target, 25);
    }
  }
}

TEST(ProTourAchievementBlock, WriteThenReadRestoresUnlockedAndProgressOnly) {
  RecordingStore store;
  ProTourAchievements a;
  a.Unlock(kCombo, 6, 3);
  a.SetProgress(kBreak10, 2, 1, 7);
  a.SetTarget(kTotalMatches, 4, 2, 3);
  a.Increment(kTotalMatches, 4, 2);
  // The leading byte proves that Write appends rather than replaces; every offset below is
  // therefore shifted by 1.
  std::vector<uint8_t> block = {0xAB};  // appended behind what the stream holds
  a.Write(&block);
  // Five bytes a record, one for unlocked and four for progress: 1876 x 5 = 9380.
  ASSERT_EQ(block.size(), 1u + 9380u);
  // The record of (kind 1, game 6, tour 3): byte 1 + 5 x ((6 x 4 + 3) x 67 + 1).
  EXPECT_EQ(block[1 + 5 * ((6 * 4 + 3) * 67 + 1)], 1);
  // Skips the unlocked byte to reach the progress: record 9 x 67 + 25 = 628, so 1 + 3140 + 1 =
  // 3142.
  const size_t p = 1 + 5 * ((2 * 4 + 1) * 67 + kBreak10) + 1;
  EXPECT_EQ(block[p], 7);
  EXPECT_EQ(block[p + 3], 0);
  // Kind 41 is offered nowhere, so its progress is still -1.
  EXPECT_EQ(block[1 + 5 * 41 + 1], 0xFF) << "progress -1 little-endian";

  ProTourAchievements b;
  geMemStream in(block.data() + 1, static_cast<int>(block.size()) - 1);
  ASSERT_TRUE(b.ReadVersioned(in, 2));
  EXPECT_EQ(in.Tell(), 9380);
  EXPECT_TRUE(b.IsUnlocked(kCombo, 6, 3));
  EXPECT_EQ(b.GetProgress(kBreak10, 2, 1), 7);
  EXPECT_EQ(b.GetProgress(kTotalMatches, 4, 2), 1);
  // The target of 3 set on the first object is not part of the block, so the reader keeps its own
  // 25.
  EXPECT_EQ(b.GetTarget(kTotalMatches, 4, 2), 25) << "targets come from the catalogue";
  for (int i = 0; i < kProTourAchievementRecords; ++i) {
    EXPECT_EQ(b.Record(i).unlocked, a.Record(i).unlocked);
    EXPECT_EQ(b.Record(i).progress, a.Record(i).progress);
  }
  // Format 1 reads nothing; a short block is refused and changes nothing.
  ProTourAchievements c;
  geMemStream none(block.data() + 1, 9380);
  EXPECT_TRUE(c.ReadVersioned(none, 1));
  // The stream has not moved, so whatever follows in a format 1 career is still there to be read.
  EXPECT_EQ(none.Tell(), 0);
  rhtest::LogCapture log;
  geMemStream shortBlock(block.data() + 1, 9379);
  EXPECT_FALSE(c.Read(shortBlock));
  // This record starts at byte 9050 of the block, within the 9379 bytes present, so it would be
  // unlocked if the read had applied records before checking the length.
  EXPECT_FALSE(c.IsUnlocked(kCombo, 6, 3));
  EXPECT_TRUE(log.Contains(
      "ProTourAchievements::Read - Whut Whoa - 9379 bytes left of the 9380-byte achievements block"));
}

TEST(ProTourAchievementBlock, AssignCopiesEveryRecordAndTheCallback) {
  RecordingStore store;
  ProTourAchievements a, b;
  a.SetCallback([](int, int, int) {});
  a.Unlock(kRun15, 6, 0);
  a.SetTarget(kRun15, 6, 0, 3);
  b.Assign(a);
  EXPECT_TRUE(b.IsUnlocked(kRun15, 6, 0));
  // Assign copies targets as well, which the saved block does not carry.
  EXPECT_EQ(b.GetTarget(kRun15, 6, 0), 3);
  EXPECT_EQ(b.GetCallback(), a.GetCallback());
  EXPECT_EQ(b.GetTitle(kRun15, 6, 0), "Run 15");
}

}  // namespace
