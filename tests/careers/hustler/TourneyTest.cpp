// The tournament engine: bracket tables for 4 to 64 players in both formats,
// every player's way through a bracket, the decided matches against the win
// expectancy, and whole room tournaments of the money career with scripted
// results of the human's matches.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <set>

#include "careers/hustler/Tourney.h"
#include "engine/math/geRandom.h"
#include "opponent/search/OpponentPersonas.h"
#include "profiles/players/UIDatabase.h"
#include "profiles/players/UIStats.h"
#include "tests/support/CareerSimulator.h"
#include "tests/support/FixtureLinks.h"

namespace {

using rhtest::CareerSimulator;

// The bracket tests drive a bare Tourney: they set a shape, fill the first round and check rounds,
// transfers and results. The TourneyCareer tests link a Tourney to the simulated career, with Host
// recording what the engine asks for. There StartTournamentMatch opens the field, each call of
// MatchFinished reports one match of the human, and the engine settles the rest of the bracket and
// the prizes. The global pointer and the installed services must be in place before a tournament
// starts and gone before the fixture ends.
TEST(TourneyBracket, RecordsRoundsAndNames) {
  Tourney t;
  // The arguments are the number of players, the format (0 single, 1 double elimination) and
  // whether the second final is dropped.
  t.SetBracketShape(8, 0, 0);
  EXPECT_EQ(t.GetMatchCount(), 7);
  // First record and number of matches of each round: 4 + 2 + 1 = 7 for eight players.
  const int single[3][2] = {{0, 4}, {4, 2}, {6, 1}};
  for (int r = 0; r < 3; ++r) {
    int c;
    EXPECT_EQ(t.GetRoundStart(r, &c), single[r][0]);
    EXPECT_EQ(c, single[r][1]);
  }
  const char* singleNames[3] = {"R-1", "R-2", "Final"};
  for (int r = 0; r < 3; ++r) {
    // GetRoundName answers for the current position, so the position has to be set before each
    // call.
    t.SetPosition(single[r][0], r);
    EXPECT_STREQ(t.GetRoundName(), singleNames[r]);
  }

  t.SetBracketShape(8, 1, 0);
  EXPECT_EQ(t.GetMatchCount(), 15);
  EXPECT_EQ(t.GetFirstLosersRound(), 3);
  EXPECT_EQ(t.GetLosersRoundCount(), 4);
  EXPECT_EQ(t.GetFinalRound(), 7);
  // Records run through the winners' rounds (0 to 6), then the losers' rounds (7 to 12), then the
  // two finals (13 and 14).
  const int dbl[9][2] = {{0, 4}, {4, 2}, {6, 1}, {7, 2}, {9, 2}, {11, 1}, {12, 1}, {13, 1}, {14, 1}};
  const char* names[9] = {"Winners R-1", "Winners R-2",  "Winners Final", "Losers R-1", "Losers R-2",
                          "Losers R-3",  "Losers Final", "Final 1",       "Final 2"};
  for (int r = 0; r < 9; ++r) {
    int c;
    EXPECT_EQ(t.GetRoundStart(r, &c), dbl[r][0]) << r;
    EXPECT_EQ(c, dbl[r][1]) << r;
    const TourneyMatch* m = t.GetMatch(dbl[r][0]);
    EXPECT_EQ(m->round, r);
    EXPECT_EQ(m->slot, 0);
    t.SetPosition(dbl[r][0], r);
    EXPECT_STREQ(t.GetRoundName(), names[r]);
  }
  t.SetBracketShape(8, 1, 1);
  // Without the second final only the last record goes; the first final keeps record 13 and round
  // 7.
  EXPECT_EQ(t.GetMatchCount(), 14);
  int c;
  EXPECT_EQ(t.GetRoundStart(7, &c), 13);
  EXPECT_EQ(t.GetMatch(13)->round, 7);

  for (int n = 4; n <= 64; n *= 2)
    for (int f = 0; f < 2; ++f) {
      t.SetBracketShape(n, f, 0);
      // Double elimination has n - 1 winners' matches, n - 2 losers' matches and two finals: for
      // eight players 7 + 6 + 2 = 15.
      EXPECT_EQ(t.GetMatchCount(), f ? 2 * n - 1 : n - 1);
      // Every record is found at its round's start plus its slot.
      for (int i = 0; i < t.GetMatchCount(); ++i) {
        const TourneyMatch* m = t.GetMatch(i);
        int count;
        EXPECT_EQ(t.GetRoundStart(m->round, &count) + m->slot, i) << n << " " << f;
        EXPECT_LT(m->slot, count);
        // -1 marks an empty place and an undecided match; other tests here rely on both.
        EXPECT_EQ(m->id1, -1);
        EXPECT_EQ(m->winnerId, -1);
      }
    }
}

TEST(TourneyBracket, TransferMaps) {
  // Arguments are the winners' round, its number of matches and the slot; the result is the slot
  // in the losers' round. Round 1 turns the order around, so slot 0 of 4 goes to 3.
  const int r1_16[4] = {3, 2, 1, 0};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Tourney::TransferSlot(1, 4, i), r1_16[i]);
  EXPECT_EQ(Tourney::TransferSlot(2, 2, 0), 0);
  EXPECT_EQ(Tourney::TransferSlot(2, 2, 1), 1);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Tourney::TransferSlot(1, 8, i), 7 - i);
  // Here neighbours change places within each pair, while round 2 with only two matches keeps its
  // order.
  const int r2_32[4] = {1, 0, 3, 2};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Tourney::TransferSlot(2, 4, i), r2_32[i]);
  EXPECT_EQ(Tourney::TransferSlot(3, 2, 0), 1);
  EXPECT_EQ(Tourney::TransferSlot(3, 2, 1), 0);
  EXPECT_EQ(Tourney::TransferSlot(4, 4, 2), 2);

  // 16 players: the loser of winners' round 1 slot 0 meets the losers' round 5 at slot 3.
  Tourney t;
  t.SetBracketShape(16, 1, 0);
  int c;
  const int w1 = t.GetRoundStart(1, &c);
  TourneyMatch* m = t.GetMatch(w1);
  m->id1 = 10;
  m->id2 = 11;
  m->roster1 = 1;
  m->roster2 = 2;
  m->winnerId = 10;
  // The return value is the winner's next match; moving the loser is a second effect, read from
  // the losers' bracket below. With 16 players the winners' rounds are 0 to 3, so round 5 is the
  // second losers' round.
  const int dest = t.SetMatchWinnerNextMatch(w1, 1);
  EXPECT_EQ(dest, t.GetRoundStart(2, &c));
  EXPECT_EQ(t.GetMatch(dest)->id1, 10);
  const TourneyMatch* l = t.GetMatch(t.GetRoundStart(5, &c) + 3);
  EXPECT_EQ(l->id2, 11);
  EXPECT_EQ(l->roster2, 2);
}

// A bracket of computers only, seeded with ids 0 to n-1 and played out.
TEST(TourneyBracket, EveryPlayerFindsHisWayToTheEnd) {
  RandomSeed(7);
  for (int n = 4; n <= 64; n *= 2)
    for (int f = 0; f < 2; ++f)
      for (int second = 0; second < 2; ++second) {
        // Single elimination has no second final to drop, so this shape would only repeat the one
        // before.
        if (f == 0 && second) continue;
        SCOPED_TRACE(testing::Message() << n << " players, format " << f << ", no second final " << second);
        Tourney t;
        t.SetBracketShape(n, f, second);
        // Mode 1 is a bracket of computers only; career tournaments run in mode 2, and 0 means
        // that nothing is running.
        t.SetMode(1);
        // Two neighbouring ids share a match, the even one on the first side: player 5 goes to
        // match 2 as its second player.
        for (int s = 0; s < n; ++s) {
          TourneyMatch* m = t.GetMatch(s / 2);
          (s % 2 ? m->id2 : m->id1) = static_cast<int16_t>(s);
          (s % 2 ? m->roster2 : m->roster1) = static_cast<int16_t>(s);
        }
        t.PlayRemaining();
        std::map<int, int> losses;
        int played = 0;
        for (int i = 0; i < t.GetMatchCount(); ++i) {
          const TourneyMatch* m = t.GetMatch(i);
          if (m->winnerId == -1) {
            // Only the second final stays unplayed, when the winners' side took the final.
            EXPECT_EQ(m->round, t.GetFinalRound() + 1);
            continue;
          }
          ++played;
          ASSERT_NE(m->id1, -1);
          ASSERT_NE(m->id2, -1);
          EXPECT_NE(m->id1, m->id2);
          EXPECT_NE(m->score1, m->score2);
          // The map makes a zero entry on first use, so a player who never loses counts as 0
          // losses later.
          ++losses[m->winnerId == m->id1 ? m->id2 : m->id1];
        }
        const int out = f ? 2 : 1;
        int champions = 0;
        for (int id = 0; id < n; ++id) {
          // Whoever has fewer losses than the format allows is still in: unbeaten in single
          // elimination, at most one loss in double.
          if (losses[id] < out) ++champions;
          EXPECT_LE(losses[id], out);
        }
        // Without a second final the final's loser from the winners' side leaves with one loss.
        EXPECT_EQ(champions, f && second ? champions : 1);
        // Two remain when the winners' side loses the only final: that player then has his first
        // loss, and the winner has one from earlier.
        EXPECT_LE(champions, 2);
        if (f == 0) {
          // Each match of single elimination puts out exactly one player, and all but one must go.
          EXPECT_EQ(played, n - 1);
        }
      }
}

// The chance of taking a race to T with chance p for each game.
double RaceChance(double p, int T) {
  // Sums over k, the games lost before the last win: the winner takes T games, the last one among
  // them, and the k losses can fall anywhere before it. For p = 0.5 and T = 2 that is 0.25 + 2 *
  // 0.25 * 0.5 = 0.5.
  double sum = 0;
  double binom = 1;
  for (int k = 0; k < T; ++k) {
    // Steps from one binomial coefficient to the next without factorials; for T = 3 it gives 1, 3,
    // 6.
    if (k > 0) binom = binom * (T - 1 + k) / k;
    sum += binom * std::pow(p, T) * std::pow(1 - p, k);
  }
  return sum;
}

class TourneyCareer : public ::testing::Test {
 protected:
  void SetUp() override {
    sim.NewCareer();
    // The global points at a member of this fixture, so TearDown has to clear it before the member
    // is destroyed.
    g_Tourney = &tourney;
    installed.Install<TourneyServices>(&host);
    sim.services.Clear();
  }
  // Takes the links down while host and tourney still exist; googletest destroys the fixture only
  // after this.
  void TearDown() override {
    installed.Remove();
    g_Tourney = nullptr;
  }
  void EnterRoom(int room) {
    CareerPlay& c = sim.career();
    // Opens the asked room and every one below it; for room 2 the bits 0, 1 and 2 are set. Bits
    // that were already set stay, and the list of open rooms is rebuilt before the room is
    // entered.
    for (int i = 0; i <= room; ++i) sim.state().unlockedRooms |= static_cast<uint16_t>(1u << i);
    c.BuildOpenRoomList();
    c.EnterRoom(c.Room(room).number);
  }
  // Plays the human's matches with these results (0 he wins) until the tournament ends.
  void Play(std::vector<int> results) {
    for (int w : results) {
      // Stops a script that is longer than the tournament: once the human's last match is settled,
      // the mode is 0.
      ASSERT_NE(tourney.Mode(), 0);
      tourney.MatchFinished(w);
    }
  }
  // Stands in for the game around the engine. Its answers are fixed or set by the test (quit), and
  // calls are kept for checking, such as one entry in brackets for each time the bracket is shown.
  struct Host : TourneyServices {
    void SetGameActive(bool a) override { active = a; }
    void ShowBracket(bool below) override { brackets.push_back(below); }
    bool EndedByHumanQuit() override { return quit; }
    int MatchScore(int p, bool) override { return p == 0 ? 3 : 1; }
    void StopRecording() override { ++recordingsStopped; }
    bool active = true, quit = false;
    int recordingsStopped = 0;
    std::vector<bool> brackets;
  } host;
  CareerSimulator sim;
  Tourney tourney;
  rhtest::FixtureLinks installed;
};

TEST_F(TourneyCareer, SimulatedMatchesFollowTheExpectancyAndTheCap) {
  // Two computers of the roster: ratings decide the match.
  const int16_t a = 0, b = 1;
  struct Case {
    int gameType, race, ra, rb;
  } cases[] = {{2, 3, 1600, 1400}, {2, 5, 2400, 1000}, {15, 2, 1800, 1500}, {13, 1, 1700, 1300}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.gameType);
    sim.SetOpponentRating(a, k.ra);
    sim.SetOpponentRating(b, k.rb);
    CareerMatchStart s;
    s.gameType = k.gameType;
    s.raceLength = k.race;
    tourney.SetGameSettings(s);
    // A match needs both numbers: the id of the player's record, looked up by name, and his index
    // in the roster.
    const int ida = UI_FindPlayer(BuiltInProfiles()[a].name.c_str());
    const int idb = UI_FindPlayer(BuiltInProfiles()[b].name.c_str());
    RandomSeed(11);
    int wins = 0;
    const int N = 2000;
    for (int i = 0; i < N; ++i) {
      TourneyMatch m;
      // Fills every byte with 0xFF, which makes the integer fields -1, the empty value of a new
      // bracket.
      std::memset(&m, 0xFF, sizeof m);
      // The stronger player sits on the second side, so a result that favoured the first side
      // would lower his wins.
      m.id1 = static_cast<int16_t>(idb);
      m.id2 = static_cast<int16_t>(ida);
      m.roster1 = b;
      m.roster2 = a;
      const int w = tourney.SimulateMatch(m);
      ASSERT_TRUE(w == m.id1 || w == m.id2);
      ASSERT_NE(m.score1, m.score2);
      // Game 13 is not a race, so only the range of its scores is checked. In the other games the
      // winner must reach exactly the race length.
      if (k.gameType == 13) {
        ASSERT_GE(std::min(m.score1, m.score2), -1);
        ASSERT_LE(std::max(m.score1, m.score2), 300);
      } else {
        ASSERT_EQ(std::max(m.score1, m.score2), k.race);
        ASSERT_EQ((w == m.id1 ? m.score1 : m.score2), k.race);
      }
      if (w == ida) ++wins;
    }
    // The chance for a single game stops at 0.9, even for 2400 against 1000; the race then raises
    // or lowers it further.
    const double p = std::min(0.9, UI_WinExpectancy(k.ra, k.rb));
    if (k.gameType == 2) {
      // Compared with the exact chance for a race. The 0.04 is more than three standard deviations
      // for 2000 matches, where one is at most about 0.011.
      EXPECT_NEAR(static_cast<double>(wins) / N, RaceChance(p, k.race), 0.04);
    }
    // The other game types have no formula here; the higher rated player just has to win more than
    // half.
    EXPECT_GT(wins, N / 2);
  }
}

TEST_F(TourneyCareer, PayoutsByField) {
  // The first row only fills index 0, as the loop starts at room 1. Values left out of a row are
  // 0, so places beyond the paid ones must come back as 0 too.
  const int expected[5][8] = {
      {0}, {1000}, {2800, 1200}, {8350, 3800, 1500, 1500}, {19750, 9600, 4600, 4600, 1800, 1800, 1800, 1800}};
  const int places[5] = {0, 1, 2, 4, 8};
  for (int room = 1; room <= 4; ++room) {
    EnterRoom(room);
    int out[8];
    EXPECT_EQ(sim.career().TournamentPayouts(out, 8), places[room]);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(out[i], expected[room][i]) << room << " " << i;
  }
  // A room number without a room holds none.
  EXPECT_FALSE(sim.career().IsTournamentToday(99));
  EXPECT_FALSE(sim.career().IsTournamentToday(sim.career().Room(0).number));
}

// Every money match and room-tournament match asks for the table preset of
// the career's difficulty; a tournament's start also stops the recorder.
TEST_F(TourneyCareer, MatchesAskForTheTableOfTheDifficultyAndATournamentStartsUnrecorded) {
  // From difficulty 2 on, the preset stays the same.
  const int presets[5] = {0, 1, 2, 2, 2};
  for (int difficulty = 0; difficulty <= 4; ++difficulty) {
    EXPECT_EQ(CareerPlay::TablePresetFor(difficulty), presets[difficulty]) << difficulty;
    sim.state().difficulty = static_cast<uint8_t>(difficulty);
    // Enough for both starts in each turn: the rival's bet in the Garage and the fee of 50 in room
    // 1.
    sim.state().wallet = 100;
    sim.services.Clear();
    EnterRoom(0);
    ASSERT_TRUE(sim.career().StartMatch(1));
    EnterRoom(1);
    // Reset after the money match, so the count checked below belongs to the tournament alone.
    host.recordingsStopped = 0;
    ASSERT_TRUE(sim.career().StartTournamentMatch());
    ASSERT_EQ(sim.services.starts.size(), 2u);
    EXPECT_EQ(sim.services.starts[0].tablePreset, presets[difficulty]) << "money match " << difficulty;
    EXPECT_EQ(sim.services.starts[1].tablePreset, presets[difficulty]) << "tournament " << difficulty;
    EXPECT_EQ(host.recordingsStopped, 1);
    // Ends the tournament, so the next difficulty starts with none running.
    tourney.Cancel();
  }
  // A tournament engine that has not run yet holds the first room's easiest table.
  Tourney fresh;
  EXPECT_EQ(fresh.GetGameSettings().table.tableChoice, TABLE_CHOICE_NOVICE);
  EXPECT_STREQ(fresh.GetGameSettings().table.tableName, "DefaultTable");
}

TEST_F(TourneyCareer, HawgPenWinAndLoss) {
  EnterRoom(1);
  sim.state().wallet = 100;
  ASSERT_TRUE(sim.career().StartTournamentMatch());
  ASSERT_EQ(sim.services.starts.size(), 1u);
  EXPECT_EQ(tourney.GetPlayerCount(), 4);
  EXPECT_EQ(tourney.Mode(), 2);
  EXPECT_EQ(host.brackets, std::vector<bool>{true});
  // The human's opponent is a roster player, never himself; the field has no repeats.
  std::set<int> ids;
  for (int i = 0; i < 2; ++i) {
    ids.insert(tourney.GetMatch(i)->id1);
    ids.insert(tourney.GetMatch(i)->id2);
  }
  // The two first-round matches hold the whole field, so four different ids mean that nobody
  // appears twice.
  EXPECT_EQ(ids.size(), 4u);
  // The human himself has roster index -1, so this also shows that he was not drawn against
  // himself.
  EXPECT_GE(sim.services.starts[0].opponentRoster, 0);
  Play({0, 0});
  EXPECT_EQ(tourney.Mode(), 0);
  EXPECT_TRUE(tourney.IsFinished());
  EXPECT_EQ(tourney.LastPlace(), 1);
  // The prize of 1000 less the entry fee of 50.
  EXPECT_EQ(sim.state().wallet, 100 + 950);
  ASSERT_FALSE(sim.services.boxes.empty());
  EXPECT_EQ(sim.services.boxes[0].title, "Tournament Winner");
  EXPECT_EQ(
      sim.services.boxes[0].text,
      "Congratulations you have won the tournament! Your winnings are $1000. You now have $1050 in your "
      "wallet.");
  const UIStatBlock* b = sim.HumanRecord()->Block(sim.state().gameCode);
  EXPECT_EQ(b->v[STAT_TOURNAMENTS_WON], 1);
  EXPECT_EQ(b->v[STAT_TOURNAMENTS_IN_MONEY], 1);
  // The record counts the full prize, without taking off the fee.
  EXPECT_EQ(b->v[STAT_TOURNAMENT_MONEY], 1000);

  // Losing the semi-final in a four-player field pays nothing: the fee is lost.
  sim.services.Clear();
  ASSERT_TRUE(sim.career().StartTournamentMatch());
  Play({1});
  // Both losers of the semi-finals share place 3, which pays nothing in this field.
  EXPECT_EQ(tourney.LastPlace(), 3);
  EXPECT_EQ(sim.state().wallet, 1050 - 50);
  EXPECT_EQ(sim.services.Titles().back(), "Tournament Over");
  EXPECT_EQ(sim.services.boxes.back().text, "You have finished out of the money.");
}

TEST_F(TourneyCareer, PlacesInSixteenAndAQuit) {
  EnterRoom(3);
  // The place follows from the round of the loss: 2 in the final, 3 in the semi-final, 5 in the
  // quarter-final. A loss in the first round leaves -1, no place at all.
  struct Case {
    std::vector<int> results;
    int place, prize;
  } cases[] = {
      {{0, 0, 0, 0}, 1, 8350}, {{0, 0, 0, 1}, 2, 3800}, {{0, 0, 1}, 3, 1500}, {{0, 1}, 5, 0}, {{1}, -1, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.place);
    sim.state().wallet = 1000;
    sim.services.Clear();
    ASSERT_TRUE(sim.career().StartTournamentMatch());
    EXPECT_EQ(tourney.GetMatchCount(), 15);
    Play(k.results);
    EXPECT_EQ(tourney.Mode(), 0);
    EXPECT_EQ(tourney.LastPlace(), k.place);
    // The fee here is 200, so the first case ends at 1000 - 200 + 8350 = 9150.
    EXPECT_EQ(sim.state().wallet, 1000 - 200 + k.prize);
    // The whole bracket is decided.
    for (int i = 0; i < 15; ++i) EXPECT_NE(tourney.GetMatch(i)->winnerId, -1) << i;
    // One start for each match of the human: after he is out, the remaining matches are decided
    // without starting the game.
    EXPECT_EQ(sim.services.starts.size(), k.results.size());
  }
  // A quit ends it without a place or payment.
  sim.state().wallet = 1000;
  ASSERT_TRUE(sim.career().StartTournamentMatch());
  host.quit = true;
  Play({1});
  EXPECT_EQ(tourney.Mode(), 0);
  EXPECT_TRUE(tourney.IsFinished());
  // The wallet is back at its full amount, so a quit does not cost the fee, whereas a lost first
  // match leaves 800.
  EXPECT_EQ(sim.state().wallet, 1000);
}

TEST_F(TourneyCareer, AFailedStartLeavesNothingRunning) {
  EnterRoom(2);
  sim.state().wallet = 500;
  sim.services.startSucceeds = false;
  EXPECT_FALSE(sim.career().StartTournamentMatch());
  EXPECT_EQ(tourney.Mode(), 0);
  // A start that fails must not cost the entry fee either.
  EXPECT_EQ(sim.state().wallet, 500);
}

TEST_F(TourneyCareer, CareerHandicapOfTheHumansMatch) {
  EnterRoom(2);
  CareerMatchStart s;
  s.gameType = 2;
  s.raceLength = 5;
  tourney.SetGameSettings(s);
  tourney.SetMode(2);
  tourney.SetHandicapped(1);
  tourney.SetBracketShape(8, 0, 0);
  TourneyMatch* m = tourney.GetMatch(0);
  m->id1 = static_cast<int16_t>(sim.career().PlayerId());
  m->roster1 = -1;
  const int16_t opp = 3;
  m->id2 = static_cast<int16_t>(UI_FindPlayer(BuiltInProfiles()[opp].name.c_str()));
  m->roster2 = opp;
  const int h = sim.career().HandicapFor(opp, 5);
  tourney.SetMatchHandicap(*m);
  // A positive handicap goes to the human on side one; a negative one goes to the opponent with
  // its sign turned, so -2 would give 0 and 2. Neither field is ever below 0.
  EXPECT_EQ(m->handicap1, h >= 0 ? h : 0);
  EXPECT_EQ(m->handicap2, h < 0 ? -h : 0);
  // Set by hand, so the check of ApplyMatchHandicap does not depend on the formula. Two for the
  // second side must arrive as player 1, since players are counted from 0.
  m->handicap1 = 0;
  m->handicap2 = 2;
  // ApplyMatchHandicap works on the match at the current position, so the position is set first.
  tourney.SetPosition(0, 0);
  tourney.ApplyMatchHandicap();
  EXPECT_EQ(tourney.GetGameSettings().handicap.kind, 1);
  EXPECT_EQ(tourney.GetGameSettings().handicap.player, 1);
  EXPECT_EQ(tourney.GetGameSettings().handicap.valueA, 2);

  // Between computers: no handicap in One Pocket or caroms, half of 300 in Bowlliards.
  tourney.SetMode(1);
  // 700 points apart, so these games show 0 because of their type and not because the players are
  // equal.
  m->rating1 = 1200;
  m->rating2 = 1900;
  for (int type : {7, 11, 16, 17, 22, 23, 24, 25, 40}) {
    s.gameType = type;
    tourney.SetGameSettings(s);
    tourney.SetMatchHandicap(*m);
    EXPECT_EQ(m->handicap1 + m->handicap2, 0) << type;
  }
  s.gameType = 13;
  tourney.SetGameSettings(s);
  tourney.SetMatchHandicap(*m);
  // The halving is an integer division. A negative result goes to the first player and a positive
  // one to the second, each stored without its sign.
  const int hb = UI_CalcHandicap(1200, 1900, 13, 300, 0) / 2;
  EXPECT_EQ(hb < 0 ? m->handicap1 : m->handicap2, std::abs(hb));
}

}  // namespace
