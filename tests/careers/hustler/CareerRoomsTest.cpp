// The money career's rooms on the simulator: the players drawn over seeded
// draws, their bets and refusals, handicaps against the handicap formula, the
// refusal boxes and the found money; and the opponent table's career fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/math/geRandom.h"
#include "opponent/search/OpponentPersonas.h"
#include "profiles/players/UIStats.h"
#include "profiles/profile/PlayerProfile.h"
#include "tests/support/CareerSimulator.h"

namespace {

using rhtest::CareerSimulator;

// These tests put the money career into known states through CareerSimulator and read back what
// CareerPlay drew or computed. The first one walks the static opponent table alone; the others
// share the Rooms fixture, whose Enter starts a fresh visit and hands out the room's entries with
// their count. Wallet, difficulty and rating have to be set before Enter where the drawn bets or
// handicaps depend on them. Random parts run from fixed seeds, and expected values come from the
// table, from a formula worked out again in the test, or from listed cases.
TEST(CareerRoster, CareerFieldsOfTheOpponentTable) {
  const OpponentProfile* t = BuiltInProfiles();
  CareerPlay career;
  int regulars[6] = {}, lowestMin[6], highestMax[6] = {};
  // Starts far above the bets compared here, so the first regular of a level replaces it;
  // highestMax starts at 0 for the same reason.
  std::fill(lowestMin, lowestMin + 6, 1 << 30);
  std::set<std::string> realnames;
  for (int i = 0; i < kBuiltInProfiles; ++i) {
    const OpponentProfile& p = t[i];
    SCOPED_TRACE(p.realname);
    EXPECT_TRUE(realnames.insert(p.realname).second);
    EXPECT_GE(p.level, 0);
    EXPECT_LE(p.level, 5);
    EXPECT_GT(p.amount1, 0);
    EXPECT_LE(p.amount1, p.amount2);
    // The counts below are for freely drawn players, so bosses and these forced players stay out.
    // The Hawg Pen rival is not in this list and counts as a regular of level 1.
    const bool special = career.IsRoomBoss(i) || i == career.GarageRival() ||
                         i == career.HardTimesRegular(0) || i == career.HardTimesRegular(1);
    if (special) continue;
    ++regulars[p.level];
    lowestMin[p.level] = std::min<int>(lowestMin[p.level], p.amount1);
    highestMax[p.level] = std::max<int>(highestMax[p.level], p.amount2);
  }
  // Every place a room shows, beyond its boss and forced players.
  const int needed[6] = {4, 11, 11, 11, 12, 0};
  for (int r = 0; r < 6; ++r) EXPECT_GE(regulars[r], needed[r]) << "room " << r;
  // Each room is compared with the one before it. Room 5 needs no regulars, so its lowestMin may
  // still hold the 1 << 30 it began with and is left out.
  for (int r = 1; r < 5; ++r) {
    EXPECT_GT(lowestMin[r], lowestMin[r - 1]) << "room " << r;
    EXPECT_GT(highestMax[r], highestMax[r - 1]) << "room " << r;
  }
  // The special players: in their rooms, the final boss at 10,000, the rival within the starting wallet.
  for (int r = 0; r < 6; ++r) EXPECT_EQ(t[career.Room(r).boss].level, r);
  EXPECT_EQ(t[career.FinalBoss()].amount1, 10000);
  EXPECT_EQ(t[career.GarageRival()].level, 0);
  // With a higher minimum, a new career could not cover the rival's lowest bet.
  EXPECT_LE(t[career.GarageRival()].amount1, CareerPlay::kStartingMoney);
  EXPECT_EQ(t[career.HawgPenRival()].level, 1);
  EXPECT_EQ(t[career.HardTimesRegular(0)].level, 4);
  EXPECT_EQ(t[career.HardTimesRegular(1)].level, 4);
}

class Rooms : public ::testing::Test {
 protected:
  void SetUp() override {
    sim.NewCareer();
    // One bit for each room: 0x3F is binary 111111, rooms 0 to 5 open, so a test can enter any of
    // them directly.
    sim.state().unlockedRooms = 0x3F;
  }
  // Takes the index for Room(), not the room's number, and sets count as well as returning the
  // entries. Setting roomIndex to -1 first lets a test enter the same room again and again. The
  // AddMoney(0) leaves the wallet's amount alone but brings a new draw; without it the same
  // players come back, which TheSamePlayersUntilSomethingChanges relies on.
  const CareerOpponent* Enter(int room) {
    sim.state().roomIndex = -1;
    CareerPlay& c = sim.career();
    // A match, a purchase: new players next time.
    c.AddMoney(0);
    c.EnterRoom(c.Room(room).number);
    const CareerOpponent* e = nullptr;
    count = c.GetOpponents(&e);
    return e;
  }
  CareerSimulator sim;
  // Entries of the last Enter; indexes from count on must not be read.
  int count = 0;
};

TEST_F(Rooms, PlayersOverSeededDraws) {
  CareerPlay& c = sim.career();
  const OpponentProfile* t = BuiltInProfiles();
  for (int room = 0; room < 6; ++room) {
    const CareerRoom& r = c.Room(room);
    int walkIns = 0;
    for (int seed = 1; seed <= 60; ++seed) {
      SCOPED_TRACE(testing::Message() << "room " << room << " seed " << seed);
      RandomSeed(seed);
      // 30 is exactly the rival's bet in the Garage, checked below, so at least one player there
      // is affordable. A million keeps the wallet from limiting the bets in the other rooms.
      sim.state().wallet = room == 0 ? 30 : 1000000;
      const CareerOpponent* e = Enter(room);
      // Fatal checks, because the entries are indexed by count right after.
      ASSERT_GE(count, r.minOpponents);
      ASSERT_LE(count, r.maxOpponents);
      EXPECT_EQ(e[0].profile, r.boss);
      std::set<int> seen;
      int visitors = 0;
      bool affordable = false, finalBoss = false;
      for (int i = 0; i < count; ++i) {
        EXPECT_TRUE(seen.insert(e[i].profile).second) << "duplicate " << e[i].profile;
        const OpponentProfile& p = t[e[i].profile];
        EXPECT_EQ(e[i].minBet, p.amount1);
        EXPECT_EQ(e[i].maxBet, p.amount2);
        // Tested before the visitor branch, so that a walk-in of the final boss does not count
        // against maxVisitors.
        if (e[i].profile == c.FinalBoss() && room != 5) {
          finalBoss = true;
          ++walkIns;
        } else if (p.level != r.number) {
          ++visitors;
          EXPECT_FALSE(c.IsRoomBoss(e[i].profile));
          // A visitor belongs to another room by the table's level, yet his rating must fit this
          // one: with a boss of rating level 3, visitors of rating level 3 or 2 pass.
          const int bossLevel = CareerPlay::GetLevel(t[r.boss].rating);
          const int level = CareerPlay::GetLevel(p.rating);
          EXPECT_TRUE(level == bossLevel || level == bossLevel - 1);
        }
        if (e[i].bet >= 0 && e[i].bet <= sim.state().wallet) affordable = true;
        // Three kinds of bet are valid: -1 for a refusal, the whole wallet for a player who goes
        // all in, or an amount within the player's own limits. The all-in bet needs its own test
        // because it may lie outside those limits.
        EXPECT_TRUE(e[i].bet == -1 || e[i].bet == sim.state().wallet ||
                    (e[i].bet >= e[i].minBet && e[i].bet <= e[i].maxBet))
            << e[i].bet;
        EXPECT_EQ(e[i].level, CareerPlay::GetLevel(p.rating));
      }
      EXPECT_LE(visitors, r.maxVisitors);
      EXPECT_GE(e[0].bet, e[0].minBet);  // the boss never refuses
      if (room == 0) {
        EXPECT_EQ(e[1].profile, c.GarageRival());
        EXPECT_EQ(e[1].bet, 30);
        EXPECT_TRUE(affordable);
      }
      if (room == 4) {
        // The two regulars hold the places right after the boss; the fatal check keeps their
        // indexes in range.
        ASSERT_GE(count, 6);
        EXPECT_EQ(e[1].profile, c.HardTimesRegular(0));
        EXPECT_EQ(e[2].profile, c.HardTimesRegular(1));
        EXPECT_EQ(e[1].bet, 5000);
        EXPECT_EQ(e[2].bet, 5000);
      }
      if (room == 5) {
        EXPECT_EQ(count, 1);
        EXPECT_EQ(e[0].bet, 10000);
      }
      (void)finalBoss;
    }
    // The final boss walks in now and then while nobody has won from him.
    if (room < 5 && r.maxOpponents > r.minOpponents) {
      // Counted over all 60 seeds, since a single draw may well lack him. Rooms with equal minimum
      // and maximum sizes are not checked for walk-ins.
      EXPECT_GT(walkIns, 0) << "room " << room;
    }
  }
}

TEST_F(Rooms, TheSamePlayersUntilSomethingChanges) {
  CareerPlay& c = sim.career();
  RandomSeed(11);
  Enter(2);
  // A copy, because the second visit may refill the room's list. That visit calls EnterRoom
  // directly instead of Enter, so no AddMoney comes between the two.
  std::vector<CareerOpponent> first(c.CurrentRoom()->opponents.begin(),
                                    c.CurrentRoom()->opponents.begin() + count);
  sim.state().roomIndex = -1;
  c.EnterRoom(2);
  const CareerOpponent* e = nullptr;
  ASSERT_EQ(c.GetOpponents(&e), static_cast<int>(first.size()));
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(e[i].profile, first[i].profile);
    EXPECT_EQ(e[i].bet, first[i].bet);
  }
  EXPECT_EQ(c.MatchLength(), 5);
}

TEST_F(Rooms, WithACheapCueFourInFiveRegularsRefuse) {
  // Cue factor 0 (no catalogue cue): every regular but the last two (while no one plays) takes the test.
  int tests = 0, refusals = 0;
  for (int seed = 1; seed <= 120; ++seed) {
    RandomSeed(seed);
    const CareerOpponent* e = Enter(3);
    // Starts at 1 because the boss at position 0 never refuses; a walk-in of the final boss is
    // skipped too, as he is no regular.
    for (int i = 1; i < count; ++i) {
      if (e[i].profile == sim.career().FinalBoss()) continue;
      ++tests;
      if (e[i].bet < 0) ++refusals;
    }
  }
  const double share = static_cast<double>(refusals) / tests;
  // The share is taken over all 120 visits together; anything from 75 to 85 percent passes.
  EXPECT_NEAR(share, 0.8, 0.05) << refusals << " of " << tests;
}

TEST_F(Rooms, AGarageWithoutAnAffordablePlayer) {
  CareerPlay& c = sim.career();
  RandomSeed(3);
  sim.state().wallet = 12;
  const CareerOpponent* e = Enter(0);
  // The rival's 30 is beyond the wallet: the first from position 2 whose minimum it covers bets it all.
  int allIn = -1;
  // Positions 0 and 1 are the boss and the rival. A draw may hold nobody with a minimum of 12 or
  // less, and then allIn stays -1 and the bet is not checked.
  for (int i = 2; i < count; ++i)
    if (e[i].minBet <= 12) {
      allIn = i;
      break;
    }
  if (allIn >= 0) {
    EXPECT_EQ(e[allIn].bet, 12);
  }
  // With nothing at all: found money raises the wallet to the lowest bet.
  sim.state().wallet = 0;
  sim.services.Clear();
  const int lowest = c.GetLowestBet();
  // GetLowestBet answers 999999 when no entry has a positive bet, so this makes sure there is a
  // real bet to reach.
  ASSERT_LT(lowest, 999999);
  EXPECT_TRUE(c.CheckFoundMoney());
  EXPECT_EQ(sim.state().wallet, lowest);
  ASSERT_EQ(sim.services.boxes.size(), 1u);
  EXPECT_EQ(sim.services.boxes[0].title, "Found Money!");
  EXPECT_NE(sim.services.boxes[0].text.find(std::to_string(lowest) + " dollars"), std::string::npos);
  EXPECT_EQ(g_PlayerProfile->GetCareerMoney(), lowest);
  // The wallet now covers the lowest bet, so a second call gives nothing.
  EXPECT_FALSE(c.CheckFoundMoney());
  // No positive bet: nothing to reach, no found money.
  sim.state().wallet = 0;
  for (int i = 0; i < count; ++i) sim.PutOpponent(i, e[i].profile, -1);
  EXPECT_EQ(c.GetLowestBet(), 999999);
  EXPECT_FALSE(c.CheckFoundMoney());
  EXPECT_EQ(sim.state().wallet, 0);
  // Only in the Garage.
  Enter(1);
  // The wallet is still 0 here, so it is not money in hand that stops the gift.
  EXPECT_FALSE(c.CheckFoundMoney());
}

TEST_F(Rooms, RefusalsAndTheirBoxes) {
  CareerPlay& c = sim.career();
  RandomSeed(5);
  const OpponentProfile* t = BuiltInProfiles();
  sim.state().wallet = 100;
  Enter(1);
  const std::string says = " Says";
  // With 100 in the wallet, each case gives another reason to refuse: an entry already at -1, a
  // boss's 5000, a bet one dollar too high, and the final boss outside his own room, although his
  // 50 could be paid.
  struct Case {
    int position;
    int16_t profile;
    int bet;
    const char* text;  // null: one of the generic lines
  } cases[] = {
      {1, c.HawgPenRival(), -1, "Hey buddy. I said I didn't want to play. Get lost!"},
      {0, c.Room(1).boss, 5000, "Don't ask me to play if you don't have the cash!"},
      {1, c.HawgPenRival(), 101, nullptr},
      {1, c.FinalBoss(), 50, "I won't play you here.  You must come to the beach house to play me."},
  };
  for (const Case& k : cases) {
    sim.services.Clear();
    sim.PutOpponent(k.position, k.profile, k.bet);
    EXPECT_FALSE(c.CanPlayOpponent(static_cast<int16_t>(k.position)));
    ASSERT_EQ(sim.services.boxes.size(), 1u);
    EXPECT_EQ(sim.services.boxes[0].title, t[k.profile].nickname + says);
    if (k.text) {
      EXPECT_EQ(sim.services.boxes[0].text, k.text);
    } else {
      EXPECT_FALSE(sim.services.boxes[0].text.empty());
    }
  }
  sim.services.Clear();
  // A bet equal to the wallet is still playable, the other side of the 101 above.
  sim.PutOpponent(1, c.HawgPenRival(), 100);
  EXPECT_TRUE(c.CanPlayOpponent(1));
  EXPECT_TRUE(sim.services.boxes.empty());
  // The final boss without money.
  Enter(5);
  // Emptied after the entries were drawn, so the refusal has to come from the check at the
  // challenge.
  sim.state().finalBossBankroll = 0;
  EXPECT_FALSE(c.CanPlayOpponent(0));
  EXPECT_EQ(sim.services.boxes.back().text,
            "I have nothing left to bet.  You've already taken all my money.");
  // After the career is complete about one in five refuses, outside the Beach House.
  sim.state().beatenBosses = 0x3F;
  // A full wallet and a bet of 10 rule out a refusal for lack of money, which leaves only the
  // random one. Of the 500 tries, 75 to 125 refusals pass.
  sim.state().wallet = 1000000;
  Enter(2);
  int refused = 0;
  sim.PutOpponent(0, c.Room(2).boss, 10);
  for (int i = 0; i < 500; ++i)
    if (!c.CanPlayOpponent(0)) ++refused;
  EXPECT_NEAR(refused / 500.0, 0.2, 0.05);
}

TEST_F(Rooms, HandicapsAgainstTheFormula) {
  CareerPlay& c = sim.career();
  const int16_t opponent = c.Room(2).boss;
  struct Case {
    int game, difficulty, human, other, length;
  } cases[] = {
      {2, 0, 1500, 1900, 5},  {2, 1, 1500, 1900, 5},  {2, 2, 1500, 1900, 5},  {2, 0, 2100, 1400, 5},
      {2, 1, 2100, 1400, 5},  {2, 2, 1200, 2300, 11}, {21, 1, 1600, 1750, 3}, {1, 1, 1500, 2300, 55},
      {15, 0, 1500, 1800, 2}, {15, 1, 1500, 2300, 2}, {15, 2, 1500, 2300, 2}, {13, 0, 1500, 1800, 1},
      {13, 2, 1000, 2300, 1},
  };
  const double share[3] = {0.5, 0.45, 0.4};
  // Taken off the human's rating before the comparison, so the lower difficulties treat him as
  // weaker. At difficulty 0 a human of 1500 counts as 1200, at difficulty 2 as 1400.
  const int lower[3] = {300, 200, 100};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.game << " d" << k.difficulty << " " << k.human << "/" << k.other);
    sim.state().gameCode = k.game;
    sim.state().difficulty = static_cast<uint8_t>(k.difficulty);
    sim.SetHumanRating(k.human);
    sim.SetOpponentRating(opponent, k.other);
    const double u = share[k.difficulty];
    const int h = std::max(0, k.human - lower[k.difficulty]), o = k.other;
    int v;
    if (k.game == 13) {
      const int d[6] = {50, 45, 30, 24, 18, 12};
      // Rating points for each point of handicap, by the opponent's level; the integer division
      // drops the rest. The cap is 75 at difficulty 0 and 60 at difficulty 2.
      v = std::min((o - h) / d[CareerPlay::GetLevel(o)], static_cast<int>(u * 150));
    } else if (k.game == 15) {
      // Game 15 ignores the race length and uses a length of its own. An opponent of 2300 at
      // difficulty 1 gives 45 + int(33.75) = 78, and the last argument becomes int(78 * 0.45) =
      // 35; at difficulty 2 the length is 50 and the argument 20.
      const int l = o > 2000 ? (k.difficulty == 1 ? 45 + static_cast<int>((o - 2000) / 400.0 * 45) : 50) : 45;
      v = UI_CalcHandicap(o, h, 15, l, static_cast<int>(l * u));
    } else {
      // Adding 0.5 rounds the share of the race to the nearest whole: a race to 5 gives 3 at
      // difficulty 0, and 55 gives 25 at difficulty 1.
      v = UI_CalcHandicap(o, h, k.game, k.length, static_cast<int>(k.length * u + 0.5));
    }
    // Applied to the finished result and cut to a whole number, so 21 would become 25.
    if (k.game == 1 && o > 2200 && k.difficulty == 1) v = static_cast<int>(1.2 * v);
    if (k.difficulty == 0 && v < 0) v = 0;
    EXPECT_EQ(c.HandicapFor(opponent, k.length), v);
    // Difficulties 3 and 4 have no handicap, whatever the ratings; the next case sets the
    // difficulty again.
    for (int d = 3; d <= 4; ++d) {
      sim.state().difficulty = static_cast<uint8_t>(d);
      EXPECT_EQ(c.HandicapFor(opponent, k.length), 0);
    }
  }
  // A stronger human at difficulty 0 never gives a spot; the table agrees with one.
  sim.state().gameCode = 2;
  sim.state().difficulty = 0;
  sim.SetHumanRating(2600);
  EXPECT_EQ(c.HandicapFor(opponent, 7), 0);
  sim.state().difficulty = 2;
  // Negative means that the human gives the spot: his 2600 counts as 2500 here, still above the
  // 2300 left from the last case.
  EXPECT_LT(c.HandicapFor(opponent, 7), 0);
  // The room's entries carry them; the Hard Times regulars play level.
  sim.state().difficulty = 1;
  // A weak human gives the boss's entry a positive handicap, so the zeros of the two regulars come
  // from a rule of their own. The rating is set before Enter because the entries carry the
  // handicap.
  sim.SetHumanRating(1000);
  const CareerOpponent* e = Enter(4);
  EXPECT_EQ(e[1].handicap, 0);
  EXPECT_EQ(e[2].handicap, 0);
  EXPECT_EQ(e[0].handicap, c.HandicapFor(e[0].profile, c.MatchLength()));
  EXPECT_GT(e[0].handicap, 0);
}

TEST_F(Rooms, TheFinalBossesStake) {
  CareerPlay& c = sim.career();
  // The second and third cases differ only in the wallet, as do the fourth and fifth, and the
  // stake stays the same. With all bosses beaten, a bankroll of 20000 still stakes 10000, while
  // 3000 gives 6000, more than the bankroll itself.
  struct {
    int bankroll, wallet;
    uint16_t beaten;
    int stake;
  } cases[] = {{10000, 500, 0, 10000},    {4000, 500, 0, 4000},        {4000, 9000, 0, 4000},
               {20000, 500, 0x3F, 10000}, {20000, 15000, 0x3F, 10000}, {3000, 100, 0x3F, 6000}};
  for (const auto& k : cases) {
    sim.state().finalBossBankroll = k.bankroll;
    sim.state().wallet = k.wallet;
    sim.state().beatenBosses = k.beaten;
    EXPECT_EQ(c.GetFinalBossStake(), k.stake) << k.bankroll << " " << k.wallet;
  }
}

}  // namespace
