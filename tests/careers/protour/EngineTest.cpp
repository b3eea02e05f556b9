// The Pro Tour engine: matches and their simulation, brackets, draws and
// payouts, round play, tours with their entry rules, rankings, promotion and
// qualifiers, the season's fixtures and whole simulated seasons.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "careers/protour/RHEvent.h"
#include "careers/protour/RHMatch.h"
#include "careers/protour/RHSeason.h"
#include "careers/protour/RHTour.h"
#include "engine/math/geRandom.h"
#include "tests/careers/protour/ProTourTestSupport.h"
#include "tests/support/ProTourSimulator.h"

namespace {

using protourtest::Lines;
using protourtest::RecordingStore;

// A season with n computer players of the given skill (ids 0 to n-1).
void AddPlayers(RHSeason& s, int n, int skill = 50, int winnings = 0) {
  for (int i = 0; i < n; ++i) {
    // The new record goes in at the current count and takes that count as its id, so id and array
    // index stay equal. The tests rely on this when they look up m_opponents by id, and a second
    // call appends after the first.
    RHOpponent& o = s.m_opponents[static_cast<size_t>(s.m_numOpponents)];
    o.id = s.m_numOpponents++;
    o.name = "P" + std::to_string(o.id);
    o.computer = 1;
    o.skill_level = skill;
    o.winnings = winnings;
    // With 100 in both fields the entry tests get the full lists they expect. The elite test sets
    // open_event to 0 for one player to make him decline.
    o.open_event = 100;
    o.higher_open_event = 100;
  }
}

// Payouts for every eliminating place of the format, cash 100 x place.
void AddPayouts(RHEvent& e) {
  // Place 1 is put in by hand because GetPlaceForRound answers for the players a round sends out,
  // and the champion leaves in none of them. A round that eliminates nobody gives 0 and is
  // skipped; the set drops a place met twice.
  std::set<int> places = {1};
  for (int r = 0; r <= e.m_finalRound + 1; ++r)
    if (int p = e.GetPlaceForRound(r)) places.insert(p);
  for (int p : places) {
    RHPayout pay;
    pay.position = p;
    // Whole-number division: place 3 pays 333 cash and 33 points, place 13 pays 76 and 7. The
    // whole-event test works out its expected cash with the same 1000 / place, so the two must
    // change together.
    pay.cash = 1000 / p;
    pay.points = 100 / p;
    pay.label = "place " + std::to_string(p);
    e.AddPayout(pay);
  }
}

// The event keeps plain pointers to the season, its achievements and its array of players, so the
// season has to outlive the event. Players may still be added afterwards, since AddPlayers writes
// into slots the array already has.
std::unique_ptr<RHEvent> MakeEvent(RHSeason& s, int format, int players, int type = kEventRanking,
                                   int race = 3) {
  auto e = std::make_unique<RHEvent>();
  e->m_season = &s;
  e->m_achievements = &s.m_achievements;
  e->m_opponents = s.m_opponents.data();
  e->m_type = type;
  e->m_tourIndex = 0;
  RHEventSetup setup;
  setup.name = "Event";
  setup.nPlayers = players;
  setup.game = 3;
  setup.format = format;
  setup.winnersRaceTo = race;
  setup.losersRaceTo = race;
  // EXPECT and not ASSERT, because Google Test's ASSERT macros return without a value and so fit
  // only functions that return void.
  EXPECT_TRUE(e->Setup(setup));
  // The payouts come after Setup: the loop in AddPayouts needs the final round and the places,
  // which depend on the format and field size given there.
  AddPayouts(*e);
  return e;
}

// Fills the field with ids 0.. (players of them), byes after, and draws.
void FillAndDraw(RHEvent& e, int players) {
  // The order matters. Reset clears the previous field, the entrants take the first slots, the
  // byes fill what is left up to the field size, and only a full field is drawn. With 5 players in
  // a field of 8 that makes three byes.
  e.Reset();
  for (int i = 0; i < players; ++i) e.AddEntrant(i);
  e.PadWithByes();
  e.DoRandomDraw();
}

TEST(ProTourBracket, LayoutOfTheSixteenSlotDoubleEvent) {
  RHSeason s;
  auto e = MakeEvent(s, 1, 16);
  FillAndDraw(*e, 16);
  // The 31 slots are 15 of the winners' side (8+4+2+1, rounds 0 to 3), 14 of the losers' side
  // (4+4+2+2+1+1, rounds 4 to 9), the final in round 10 and one spare slot for a second final.
  EXPECT_EQ(e->m_numMatches, 31);
  EXPECT_EQ(e->m_finalRound, 10);
  const int starts[11] = {0, 8, 12, 14, 15, 19, 23, 25, 27, 28, 29};
  const int counts[11] = {8, 4, 2, 1, 4, 4, 2, 2, 1, 1, 1};
  for (int r = 0; r < 11; ++r) {
    int count = 0;
    EXPECT_EQ(e->GetRoundStart(r, &count), starts[r]) << r;
    EXPECT_EQ(count, counts[r]) << r;
  }
  int count = 0;
  // Round 11 lies one past m_finalRound. It is the second final, in the last slot, 30.
  EXPECT_EQ(e->GetRoundStart(11, &count), 30);
  // Drop-downs: winners' round 1 position 0 to losers' round 5 position 3,
  // round 2 position 0 to round 7 position 0, the winners' final to the losers' final.
  struct Drop {
    int index, round, position;
  } drops[3] = {{8, 5, 3}, {12, 7, 0}, {14, 9, 0}};
  for (const Drop& d : drops) {
    // The score of 3 reaches the race, so player 1 wins and 101 is the loser whose way down is
    // followed. For slot 8 he must turn up at 19 + 3 = slot 22, as player 2.
    RHMatch* m = e->GetMatch(d.index);
    m->m_player1 = 100;
    m->m_player2 = 101;
    m->m_score1 = 3;
    e->SetMatchWinnerNextMatch(d.index, m->m_round);
    int st = e->GetRoundStart(d.round, &count);
    EXPECT_EQ(e->GetMatch(st + d.position)->m_player2, 101) << d.index;
  }
  // A loss in winners' rounds 0 to 3 sends nobody out, hence the zeros. After that the place is
  // one more than the number of players left: round 4 takes 4 of 16 out, 12 stay, so its losers
  // share place 13; round 5 leaves 8 and gives place 9.
  const int doublePlaces[11] = {0, 0, 0, 0, 13, 9, 7, 5, 4, 3, 2};
  for (int r = 0; r < 11; ++r) EXPECT_EQ(e->GetPlaceForRound(r), doublePlaces[r]) << r;
  auto single = MakeEvent(s, 0, 16);
  // The same count in the single format: round 0 sends 8 of 16 out, so they share place 9.
  const int singlePlaces[4] = {9, 5, 3, 2};
  for (int r = 0; r < 4; ++r) EXPECT_EQ(single->GetPlaceForRound(r), singlePlaces[r]);
}

// Every field from 2 to 128 in both formats, played out: each slot has its
// round's place, both players of every played slot are filled, each player
// leaves after one loss (single) or two (double), one champion, and the
// places are those of the payout table.
TEST(ProTourBracket, WholeEventsForEveryFieldAndFormat) {
  RecordingStore store;
  RandomSeed(7);
  for (int format = 0; format < 2; ++format)
    for (int n = 2; n <= 128; n *= 2) {
      SCOPED_TRACE(std::to_string(format) + "/" + std::to_string(n));
      RHSeason s;
      AddPlayers(s, n);
      auto e = MakeEvent(s, format, n);
      // A double event has one slot more than it may need, for the second final: a field of 16
      // gives 31 slots against 15 in the single format.
      ASSERT_EQ(e->m_numMatches, format ? 2 * n - 1 : n - 1);
      // Slots in layout order: every round's slots lie at its start.
      for (int r = 0; r <= e->m_finalRound + format; ++r) {
        // In the double format the loop runs one round past m_finalRound, so the second final's
        // slot is checked as well.
        int count = 0;
        const int start = e->GetRoundStart(r, &count);
        for (int i = 0; i < count; ++i) {
          ASSERT_EQ(e->GetMatch(start + i)->m_round, r);
          EXPECT_EQ(e->GetMatch(start + i)->m_position, i);
        }
      }
      FillAndDraw(*e, n);
      e->PlayAllMatches();
      ASSERT_TRUE(e->m_complete);
      std::map<int, int> losses;
      int played = 0;
      for (int i = 0; i < e->m_numMatches; ++i) {
        const RHMatch* m = e->GetMatch(i);
        // A slot that was not played is passed over. In the double format that is the second final
        // when the first one settled the event.
        if (!m->m_over) continue;
        ++played;
        EXPECT_GE(m->m_player1, 0);
        EXPECT_GE(m->m_player2, 0);
        ++losses[m->GetLoser()];
      }
      // Counted by losses. In the single format n - 1 players lose once. In the double format they
      // lose twice, which makes 2n - 2 matches, and one more when the champion lost a match too:
      // 30 or 31 for a field of 16.
      EXPECT_EQ(played, format ? 2 * n - 2 + (e->NeedsSecondFinal() ? 1 : 0) : n - 1);
      int champions = 0;
      std::map<int, int> places;
      for (int id = 0; id < n; ++id) {
        const RHEventResult* r = e->FindResult(id);
        ASSERT_NE(r, nullptr);
        ++places[r->place];
        if (r->place == 1) {
          ++champions;
          EXPECT_EQ(e->m_winner, id);
          // The format number is also the number of losses a champion can afford: none in the
          // single format, one in the double.
          EXPECT_LE(losses[id], format);
        } else {
          EXPECT_EQ(losses[id], format ? 2 : 1) << id;
        }
        EXPECT_EQ(r->cash, 1000 / r->place);
        // The players start with nothing and the event has no entry fee, so the winnings after one
        // event are exactly the cash of the place.
        EXPECT_EQ(s.m_opponents[static_cast<size_t>(id)].winnings, 1000 / r->place) << "winnings of an event";
        EXPECT_EQ(r->racksLost, r->racksPlayed - r->racksWon);
      }
      EXPECT_EQ(champions, 1);
      // Places by elimination round: 2^k players leave in the round k from the end.
      int expected = 0;
      // Since each id has one result row, the places must add up to the whole field.
      for (auto [place, c] : places) expected += c;
      EXPECT_EQ(expected, n);
      if (format == 0) {
        // For a field of 16 this asks for one player at place 2, two at 3, four at 5 and eight at
        // 9.
        for (int k = 0; (1 << k) < n; ++k) EXPECT_EQ(places[(1 << k) + 1], 1 << k);
      }
      // Rows sorted by place.
      for (int i = 1; i < n; ++i) EXPECT_LE(e->m_results[i - 1].place, e->m_results[i].place);
      // Next season the winner defends.
      const int winner = e->m_winner;
      e->Reset();
      EXPECT_EQ(e->m_defendingChampion, winner);
      EXPECT_EQ(e->GetMatch(0)->m_defendingChampion, winner);
    }
}

TEST(ProTourBracket, SecondFinalWhenTheLosersSideWinsTheFirst) {
  RHSeason s;
  AddPlayers(s, 4);
  auto e = MakeEvent(s, 1, 4);
  // A field of 4 has 7 slots: the final in slot 5 and the second final in slot 6. Player 2 of the
  // final is the one from the losers' side, so his win leaves both players with one loss and the
  // title open.
  RHMatch* final = e->GetMatch(e->m_numMatches - 2);
  final->m_player1 = 0;
  final->m_player2 = 1;
  final->m_score2 = 3;
  EXPECT_TRUE(e->NeedsSecondFinal());
  // Whether a match is the final depends on its score and not just on its slot: the same match
  // counts as the final further down, once player 1 has won it.
  EXPECT_FALSE(e->IsFinalMatch(final));
  e->SetMatchWinnerNextMatch(final->m_index, e->m_finalRound);
  RHMatch* second = e->GetMatch(e->m_numMatches - 1);
  // The winner of the first final moves on as player 1 and the loser as player 2, so the two
  // change seats for the second.
  EXPECT_EQ(second->m_player1, 1);
  EXPECT_EQ(second->m_player2, 0);
  EXPECT_TRUE(e->IsFinalMatch(second));
  final->m_score2 = 0;
  final->m_score1 = 3;
  EXPECT_TRUE(e->IsFinalMatch(final));
}

TEST(ProTourDraw, SeededDrawsPlaceEveryIdOnceWithByesOnlySecond) {
  RandomSeed(11);
  for (int n : {2, 5, 8, 13, 16, 33, 64, 100, 128})
    for (int seed = 0; seed < 20; ++seed) {
      RHSeason s;
      AddPlayers(s, n);
      // The human's id moves with the seed. When fewer than n players enter, his id may lie
      // outside the field; the check of m_playerFirstMatch then has nothing to compare.
      const int human = seed % n;
      s.m_playerID = human;
      // The smallest power of two that holds n: 5 gives 8, 33 gives 64, and 16 stays 16.
      int field = 1;
      while (field < n) field *= 2;
      // At least half the field real.
      const int players = std::max(field / 2, n - seed % 3);
      auto e = MakeEvent(s, seed % 2, field);
      // A field of 8 has four first-round matches, so at least four real players are needed to
      // give each match a player 1. With fewer, a bye would have to stand first and the check
      // below could not hold.
      FillAndDraw(*e, std::min(players, n));
      // A multiset keeps repeats, so a player drawn twice shows up as a count of 2 and a player
      // left out as 0.
      std::multiset<int> drawn;
      for (int i = 0; i < field / 2; ++i) {
        const RHMatch* m = e->GetMatch(i);
        EXPECT_GE(m->m_player1, 0) << "a bye is never player 1";
        drawn.insert(m->m_player1);
        if (m->m_player2 >= 0)
          drawn.insert(m->m_player2);
        else
          EXPECT_EQ(m->m_player2, -2);
        if (m->m_player1 == human || m->m_player2 == human) {
          EXPECT_EQ(e->m_playerFirstMatch, i);
        }
      }
      for (int id = 0; id < std::min(players, n); ++id) {
        EXPECT_EQ(drawn.count(id), 1u) << id;
        EXPECT_EQ(s.m_opponents[static_cast<size_t>(id)].in_match, 1);
      }
      // Together with the count of 1 for each entrant, the total rules out any id that was not
      // entered.
      EXPECT_EQ(static_cast<int>(drawn.size()), std::min(players, n));
    }
}

TEST(ProTourDraw, AnEmptyPoolGivesByesAndIsLogged) {
  RHSeason s;
  rhtest::LogCapture log;
  auto e = MakeEvent(s, 0, 8);
  e->Reset();
  // Neither -1 nor -7 is a player or the bye value -2. Both are dropped with a message of their
  // own, while the six byes that PadWithByes adds pass without one.
  e->AddEntrant(-1);
  e->AddEntrant(-7);
  e->PadWithByes();
  e->DoRandomDraw();
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(e->GetMatch(i)->m_player1, -2);
    EXPECT_EQ(e->GetMatch(i)->m_player2, -2);
  }
  EXPECT_EQ(Lines(log),
            (std::vector<std::string>{
                "RHEvent::DoRandomDraw - Whut Whoa - found -1 in m_opponentIDs",
                "RHEvent::DoRandomDraw - Whut Whoa - found bad id in m_opponentIDs = -7",
                "RHEvent::DoRandomDraw - Whut Whoa, not enough players, field size = 8, players = 0"}));
  // With a bye on both sides there is nobody to carry forward, so playing the event must come to
  // an end without marking it complete.
  e->PlayAllMatches();
  EXPECT_FALSE(e->m_complete) << "no player to book as champion";
  EXPECT_EQ(e->m_winner, -1);
}

TEST(ProTourResults, QualifiersAreRealFinishersAndPayNoWinnings) {
  RHSeason s;
  AddPlayers(s, 5);
  auto e = MakeEvent(s, 0, 8, kEventQualifier);
  // Three places for five players in a field of eight: the qualifiers have to be picked from the
  // real finishers and not from the three byes.
  e->SetQualifierPlaces(3);
  FillAndDraw(*e, 5);
  e->PlayAllMatches();
  ASSERT_EQ(e->m_numQualified, 3);
  EXPECT_EQ(e->GetQualifier(0), e->m_winner);
  for (int i = 0; i < 3; ++i) {
    const int id = e->GetQualifier(i);
    ASSERT_GE(id, 0);
    EXPECT_GE(e->FindResult(id)->place, 1);
  }
  // Asking past the last qualifier gives -1, so a caller can tell an empty place from a player.
  EXPECT_EQ(e->GetQualifier(3), -1);
  // MakeEvent gave this event a cash table like the others; it is the qualifier type that keeps
  // the money from being booked.
  for (int id = 0; id < 5; ++id) EXPECT_EQ(s.m_opponents[static_cast<size_t>(id)].winnings, 0);
}

TEST(ProTourResults, TiesOnPlaceGoByRackDifferenceThenRacksPlayed) {
  RHSeason s;
  auto e = MakeEvent(s, 0, 4);
  // Won minus lost is -2 for id 0, 0 for id 1 and +4 for id 2, so the three on place 3 come out as
  // 2, 1, 0. Id 3 goes ahead of them on place alone, although his difference is just +2.
  const int rows[4][3] = {{3, 6, 2}, {3, 8, 4}, {3, 8, 6}, {1, 4, 3}};  // place, played, won
  for (int i = 0; i < 4; ++i) {
    e->m_results[static_cast<size_t>(i)].id = i;
    e->m_results[static_cast<size_t>(i)].place = rows[i][0];
    e->m_results[static_cast<size_t>(i)].racksPlayed = rows[i][1];
    e->m_results[static_cast<size_t>(i)].racksWon = rows[i][2];
  }
  e->FinishResults();
  std::vector<int> order;
  for (const RHEventResult& r : e->m_results) order.push_back(r.id);
  EXPECT_EQ(order, (std::vector<int>{3, 2, 1, 0}));
  EXPECT_EQ(e->m_winner, 3);
}

int SimulateWins(int s1, int s2, int games) {
  RHSeason s;
  AddPlayers(s, 2);
  s.m_opponents[0].skill_level = s1;
  s.m_opponents[1].skill_level = s2;
  int wins = 0;
  RHMatch m;
  m.m_opponents = s.m_opponents.data();
  m.m_player1 = 0;
  m.m_player2 = 1;
  // A race to 1 makes the match a single game, so the share of matches won is the chance of
  // winning one game. One match object serves for the whole run, with Start clearing it each time.
  m.Init(3, 1, 0, true, 0, 0);
  for (int i = 0; i < games; ++i) {
    m.Start();
    m.Simulate(-1);
    wins += m.GetWinner() == 0;
  }
  return wins;
}

TEST(ProTourSimulation, WinRateFollowsTheSkillGap) {
  RandomSeed(3);
  const int games = 20000;
  const int cases[][2] = {{50, 50}, {60, 40}, {70, 50}, {20, 80}, {150, 50}};
  for (const auto& c : cases) {
    // Half a percent for each point of skill gap around an even 50: 60 against 40 gives 60, 20
    // against 80 gives 20, and 150 against 50 reaches the upper limit of 100.
    const double p = std::clamp((c[0] - c[1]) / 200.0 * 100.0 + 50.0, 0.0, 100.0);
    // Over 20000 games an even chance has a standard deviation of about 0.35 percent, so the
    // margin of 1.5 is more than four of them.
    EXPECT_NEAR(SimulateWins(c[0], c[1], games) * 100.0 / games, p, 1.5) << c[0] << " " << c[1];
  }
}

TEST(ProTourSimulation, RacesProgressLimitsAndFrameBounds) {
  RandomSeed(5);
  RHSeason s;
  AddPlayers(s, 2);
  RHMatch m;
  m.m_opponents = s.m_opponents.data();
  m.m_player1 = 0;
  m.m_player2 = 1;
  m.Init(3, 9, 0, true, 0, 0);
  // A race to 9 lasts at most 9 + 8 games, and a record is kept for each possible game.
  EXPECT_EQ(m.m_games1.size(), 17u);
  for (int i = 0; i < 200; ++i) {
    m.Start();
    // A progress of 4 stops the match near four games, with some spread, and -1 plays it to the
    // end. Six games cannot finish a race to 9, so the match is still open here.
    m.Simulate(4);
    const int played = m.m_score1 + m.m_score2;
    EXPECT_GE(played, 2);
    EXPECT_LE(played, 6);
    if (played >= 3 && !m.m_over) {
      m.Simulate(4);
      EXPECT_EQ(m.m_score1 + m.m_score2, played) << "no games while progress is not ahead";
    }
    m.Simulate(-1);
    EXPECT_TRUE(m.m_over);
    EXPECT_EQ(std::max(m.m_score1, m.m_score2), 9);
  }
  // Snooker frames: even type loser may be -1, odd type totals at most 147.
  RHMatch snooker;
  snooker.m_opponents = s.m_opponents.data();
  snooker.m_player1 = 0;
  snooker.m_player2 = 1;
  snooker.Init(2, 5, 0, true, 0, 0);
  int minimum = 1000;
  for (int i = 0; i < 300; ++i) {
    snooker.Start();
    snooker.Simulate(-1);
    for (int g = 0; g < snooker.m_maxGames; ++g) {
      const RHGameRecord& a = snooker.m_games1[static_cast<size_t>(g)];
      const RHGameRecord& b = snooker.m_games2[static_cast<size_t>(g)];
      // Records exist for all games the race could need, so those after the deciding frame were
      // not played and hold nothing to check.
      if (!a.played) continue;
      const RHGameRecord& w = a.won ? a : b;
      const RHGameRecord& l = a.won ? b : a;
      EXPECT_GE(w.points, 60);
      // A winner's score of 80 or more marks the odd type, the one whose total is capped. Lower
      // scores may belong to either type, so the cap is not asked of them.
      if (w.points >= 80) {
        EXPECT_LE(w.points + l.points, 147) << "an odd-type frame";
      }
      EXPECT_GE(l.points, -1);
      EXPECT_LE(w.highRun, w.points);
      minimum = std::min(minimum, l.points);
    }
  }
  // The bound inside the loop would also hold if no loser ever got -1; this makes sure the case
  // really came up in the 300 matches.
  EXPECT_EQ(minimum, -1);
  // A points race to 100 at progress -1 ends on exactly the target.
  RHMatch race;
  race.m_opponents = s.m_opponents.data();
  race.m_player1 = 0;
  race.m_player2 = 1;
  // Here the third number is the target in points and the match is one game, so the points
  // themselves decide it. The winner stops at 100 and the loser has to stay below.
  race.Init(6, 1, 100, true, 0, 0);
  for (int i = 0; i < 200; ++i) {
    race.Start();
    race.Simulate(-1);
    ASSERT_TRUE(race.m_over);
    EXPECT_EQ(std::max(race.GetScore1(), race.GetScore2()), 100);
    EXPECT_LE(std::min(race.GetScore1(), race.GetScore2()), 99);
  }
  // The sign tells which side is stronger. The size does not grow in step with the gap: 60 points
  // give 0.75 while 10 points give 0.55.
  EXPECT_DOUBLE_EQ(RHMatch::SkillEdge(80, 20), 0.75);
  EXPECT_DOUBLE_EQ(RHMatch::SkillEdge(40, 50), -0.55);
}

TEST(ProTourSimulation, ByesHumansAndMatchAchievements) {
  RecordingStore store;
  RHSeason s;
  AddPlayers(s, 2);
  s.m_opponents[0].computer = 0;
  s.m_playerID = 0;
  RHMatch m;
  m.m_opponents = s.m_opponents.data();
  m.m_season = &s;
  m.m_achievements = &s.m_achievements;
  m.m_player1 = 0;
  m.m_player2 = -2;
  m.Init(3, 3, 0, true, 1, 0);
  // A match with a human can still be simulated when the other side is a bye: he gets the full
  // 3-0, with the game records filled in as if it had been played.
  m.Simulate(-1);
  EXPECT_TRUE(m.m_over);
  EXPECT_EQ(m.GetWinner(), 0);
  EXPECT_EQ(m.m_score1, 3);
  EXPECT_TRUE(m.m_games2[0].played);
  EXPECT_TRUE(m.m_games1[2].opponentScoreless);
  EXPECT_FALSE(s.m_achievements.IsUnlocked(36, 3, 1)) << "no report after a bye";
  // A bye still yields an opponent record. Its computer value of 2 is neither the 0 of a human nor
  // the 1 of a computer player, so the checks for a human answer no.
  EXPECT_EQ(m.GetOpponent2()->computer, 2);
  EXPECT_TRUE(m.IsPlayer1Human());
  EXPECT_FALSE(m.IsPlayer2Human());
  // A 3-0 win of the human: win, total and whitewash.
  m.m_player2 = 1;
  // Start has to clear the 3-0 over the bye first, or the match would already be over before its
  // first game.
  m.Start();
  for (int g = 0; g < 3; ++g) m.RecordGameWon1(g, g == 1);
  EXPECT_TRUE(m.m_over);
  EXPECT_TRUE(m.m_games1[1].threeFoulWin);
  EXPECT_TRUE(m.m_games1[0].opponentScoreless);
  m.EvaluateAchievements();
  EXPECT_TRUE(s.m_achievements.IsUnlocked(36, 3, 1));
  EXPECT_TRUE(s.m_achievements.IsUnlocked(38, 3, 1));
}

// A tour of `members` computer players (ids from first) over the season s.
RHTour* AddTour(RHSeason& s, int id, int slots, int members, int first, int field = -1) {
  auto* t = new RHTour();
  t->season = &s;
  t->achievements = &s.m_achievements;
  // Without a field size of its own the tour takes its number of slots.
  t->Init("T" + std::to_string(id), id, slots, field < 0 ? slots : field, 3, 0, 2);
  t->opponents = s.m_opponents.data();
  for (int i = 0; i < members; ++i) t->AddOpponent(first + i);
  // Tours must be added from the lowest up. The last one so far is the tour below, and it has to
  // be fetched before AddTour makes the new tour the last. For the first tour this asks for index
  // -1 and relies on getting null.
  if (RHTour* below = s.GetTour(s.NumTours() - 1)) {
    below->SetTourAbove(t);
    t->SetTourBelow(below);
  }
  s.AddTour(t);
  return t;
}

TEST(ProTourTour, RankingRuleTakesFeesAndEntersTheHumanFree) {
  RHSeason s;
  AddPlayers(s, 3);
  s.m_opponents[0].winnings = 400;
  s.m_opponents[1].winnings = 600;
  s.m_opponents[2].computer = 0;
  RHTour* t = AddTour(s, 0, 4, 3, 0);
  auto e = MakeEvent(s, 0, 4);
  e->m_entryFee = 500;
  t->AddEvent(std::move(e));
  t->FillEventEntrants(0);
  // Player 0 has 400, cannot pay 500 and leaves a bye in his slot with his money untouched. Player
  // 1 pays and keeps 100. The human enters with nothing and pays nothing. The fourth slot has no
  // member and is a bye too.
  EXPECT_EQ(t->GetEvent(0)->m_opponentIDs, (std::vector<int32_t>{-2, 1, 2, -2}));
  EXPECT_EQ(s.m_opponents[0].winnings, 400);
  EXPECT_EQ(s.m_opponents[1].winnings, 100);
  EXPECT_EQ(s.m_opponents[2].winnings, 0);
}

TEST(ProTourTour, OpenEliteAndQualifierRules) {
  RandomSeed(9);
  RHSeason s;
  AddPlayers(s, 24, 50, 1000);
  // The lower tour holds ids 8 to 23 and the upper one 0 to 7, so an id in an entry list tells at
  // once which tour it came from.
  AddTour(s, 0, 16, 16, 8);
  RHTour* top = AddTour(s, 1, 8, 8, 0);
  // Open: all 8 members, then 8 of the tour below by ranking order.
  top->AddEvent(MakeEvent(s, 0, 16, kEventOpen));
  auto qualifier = MakeEvent(s, 0, 16, kEventQualifier);
  qualifier->SetQualifierPlaces(4);
  top->AddEvent(std::move(qualifier));
  auto elite = MakeEvent(s, 0, 8, kEventElite);
  elite->m_autoQualifiers = 4;
  top->AddEvent(std::move(elite));
  top->FillEventEntrants(0);
  std::vector<int32_t> open = top->GetEvent(0)->m_opponentIDs;
  EXPECT_EQ(open, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
  // The event qualifier walks each tour from entry 4: 4 of this tour, 12 below.
  RHEvent* q = top->GetEvent(1);
  q->Reset();
  top->FillEventEntrants(1);
  // The first four of each tour are passed over, so the list reads 4 to 7 from the upper tour and
  // then 12 to 23 from the lower, which fills the 16 places.
  EXPECT_EQ(q->m_opponentIDs[0], 4);
  EXPECT_EQ(q->m_opponentIDs[4], 12);
  q->DoRandomDraw();
  // The qualifier must be played out before the elite event is filled, because that event takes
  // its last four entrants from the qualifier's result.
  q->PlayAllMatches();
  ASSERT_EQ(q->m_numQualified, 4);
  // Elite: the top 4 (one declines, leaving a bye) and the 4 qualifiers.
  s.m_opponents[2].open_event = 0;
  top->FillEventEntrants(2);
  const std::vector<int32_t>& ids = top->GetEvent(2)->m_opponentIDs;
  EXPECT_EQ(std::vector<int32_t>(ids.begin(), ids.begin() + 4), (std::vector<int32_t>{0, 1, -2, 3}));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ids[static_cast<size_t>(4 + i)], q->GetQualifier(i));
  EXPECT_EQ(s.m_opponents[0].winnings, 1000 - 0) << "fees of 0";
}

TEST(ProTourTour, RankingOrderAndPositions) {
  RHSeason s;
  AddPlayers(s, 5);
  RHTour* t = AddTour(s, 0, 5, 5, 0);
  const int rows[5][3] = {{10, 5, 10}, {12, 1, 10}, {10, 6, 10}, {0, 0, 0}, {10, 6, 12}};
  for (int i = 0; i < 5; ++i) {
    t->rankings[static_cast<size_t>(i)].points = rows[i][0];
    t->rankings[static_cast<size_t>(i)].racksWon = rows[i][1];
    t->rankings[static_cast<size_t>(i)].racksPlayed = rows[i][2];
  }
  // The row without a player must sort to the end.
  t->rankings[3].id = -1;
  t->SortRankings();
  std::vector<int> order;
  for (const RankingEntry& e : t->rankings) order.push_back(e.id);
  // Id 1 leads on points. Of the three with 10 points, id 2 won 60 percent of his racks; ids 4 and
  // 0 both won half, and 6 racks won from 12 go before 5 from 10.
  EXPECT_EQ(order, (std::vector<int>{1, 2, 4, 0, -1}));
  // Positions count from 1, and a player who is not in the ranking gets -1.
  EXPECT_EQ(t->GetRankPosition(1), 1);
  EXPECT_EQ(t->GetRankPosition(3), -1);
  RankingEntry a, b;
  a.id = b.id = 1;
  a.racksPlayed = b.racksPlayed = 100;
  a.racksWon = 29;
  b.racksWon = 28;
  // The percentage is cut, not rounded: 29 / 100 * 100 comes out just below 29 in double
  // arithmetic. A change to whole-number arithmetic would give 29 and alter this result.
  EXPECT_EQ(WinPercentage(a), 28);
}

TEST(ProTourTour, PromotionAndRelegationWithTheHumanAtEachBoundary) {
  RecordingStore store;
  for (int humanAt : {0, 3, 4, 7}) {
    SCOPED_TRACE(humanAt);
    RHSeason s;
    AddPlayers(s, 16);
    AddTour(s, 0, 8, 8, 8);
    RHTour* top = AddTour(s, 1, 8, 8, 0);
    RHTour* low = s.GetTour(0);
    // Four places change hands, one of them kept for the qualifier. So four players go down but
    // only three come straight up.
    top->nTotalSpots = 4;
    top->nQualifierSpots = 1;
    // Ranking order is slot order; the human sits in slot humanAt of the top
    // (0, 3) or of the lower tour (4, 7 mean slots 0 and 3 there).
    RHTour* home = humanAt < 4 ? top : low;
    // The values 0 and 4 put the human first in his tour, 3 and 7 put him last.
    const int slot = humanAt % 4 == 0 ? 0 : 7;
    const int human = home->members[static_cast<size_t>(slot)];
    s.m_opponents[static_cast<size_t>(human)].computer = 0;
    s.m_playerID = human;
    s.m_playerTour = home->id;
    for (RHTour* t : {top, low})
      for (int i = 0; i < 8; ++i) t->rankings[static_cast<size_t>(i)].points = 100 - i;
    s.relegateAndPromoteForTour(1);
    s.relegateAndPromoteForTour(0);
    EXPECT_EQ(top->relegatedOut, 4);
    EXPECT_EQ(low->promotedOut, 3);
    EXPECT_EQ(low->relegatedOut, 0) << "the lowest tour relegates nobody";
    // The relegated arrive from the last place upwards, the promoted from the first place
    // downwards. In both cases where the human moves he is therefore the first of his list.
    EXPECT_EQ(low->relegatedIn, (std::vector<int32_t>{7, 6, 5, 4}));
    EXPECT_EQ(top->promotedIn, (std::vector<int32_t>{8, 9, 10}));
    const bool moves = (home == top && slot == 7) || (home == low && slot == 0);
    EXPECT_EQ(s.m_playerMoveMark, moves ? 0 : -1);
    // The tours have ids 0 and 1, so 1 - id is the other one.
    EXPECT_EQ(s.m_playerTour, moves ? 1 - home->id : home->id);
    EXPECT_EQ(s.m_achievements.IsUnlocked(65, 3, 0), home == low && slot == 0);
    EXPECT_EQ(s.m_achievements.IsUnlocked(66, 3, 1), home == top && slot == 0);
    top->BeginTour();
    low->BeginTour();
    // Eight members less four, plus three promoted, makes seven; the slot still at -1 waits for
    // the winner of the tour qualifier.
    EXPECT_EQ(std::count(top->members.begin(), top->members.end(), -1), 1) << "the qualifier's place";
  }
}

TEST(ProTourTour, BeginTourPlacesArrivalsInOrderAndCountsThem) {
  RHSeason s;
  AddPlayers(s, 10);
  // Six slots with three members leave three free for four arrivals. The two promoted and the
  // qualified player fill them, and relegated player 8 is logged and left out.
  RHTour* t = AddTour(s, 0, 6, 3, 0);
  t->startCash = 50;
  t->AddPromotedIn(5);
  t->AddPromotedIn(6);
  t->AddQualifiedIn(7);
  t->AddRelegatedIn(8);
  rhtest::LogCapture log;
  t->BeginTour();
  EXPECT_EQ(t->members, (std::vector<int32_t>{0, 1, 2, 5, 6, 7}));
  EXPECT_EQ(t->memberCount, 6) << "arrivals beyond the filled slots are members";
  // An arrival gets the tour's starting cash; these players had nothing before.
  EXPECT_EQ(s.m_opponents[7].winnings, 50);
  EXPECT_TRUE(log.Contains("RHTour::BeginTour - Whut Whoa, spot not found for relegated player 8"));
}

TEST(ProTourTour, QualifierPicksByPlayerFunctionAndCappedQuotas) {
  RandomSeed(13);
  for (int tours : {3, 4}) {
    RHSeason s;
    AddPlayers(s, 200);
    int first = 0;
    for (int i = 0; i < tours; ++i, first += 40) AddTour(s, i, 40, 40, first);
    RHTour* top = s.GetTour(tours - 1);
    top->InitQualifier("Q", 4, 16, 0.5f);
    top->populateTourQualifier(-1);
    ASSERT_EQ(top->qualifierPickCount, 16);
    std::map<int, int> from;
    for (int id : top->qualifierPicks) ++from[s.FindTourOfPlayer(id)->id];
    // Each tour below gives half of the places still open and the lowest gives the rest. With two
    // tours below that is 8 and 8; with three it is 8, then half of the remaining 8, then the last
    // 4.
    if (tours == 3)
      EXPECT_EQ(from, (std::map<int, int>{{1, 8}, {0, 8}}));
    else
      EXPECT_EQ(from, (std::map<int, int>{{2, 8}, {1, 4}, {0, 4}}));
  }
  // A thin tour below gives what it has; the human is the first pick.
  RHSeason s;
  AddPlayers(s, 8);
  AddTour(s, 0, 8, 3, 0);
  RHTour* top = AddTour(s, 1, 4, 4, 3);
  s.m_opponents[1].computer = 0;
  top->InitQualifier("Q", 2, 8, 0.5f);
  rhtest::LogCapture log;
  // The argument is the human's id, or -1 for none as above. He goes to the front of the picks,
  // ahead of player 0, who stands before him in the tour.
  top->populateTourQualifier(1);
  EXPECT_EQ(top->qualifierPickCount, 3);
  EXPECT_EQ(top->qualifierPicks[0], 1);
  EXPECT_TRUE(
      log.Contains("RHTour::populateTourQualifier - Whut Whoa - T0 has 3 players for 8 qualifier places"));
}

TEST(ProTourTour, SeasonRankingAchievementsByPosition) {
  RecordingStore store;
  for (int place : {1, 5}) {
    RHSeason s;
    AddPlayers(s, 8);
    RHTour* t = AddTour(s, 3, 8, 8, 0);
    for (int i = 0; i < 8; ++i) t->rankings[static_cast<size_t>(i)].points = 100 - i;
    // The season's m_playerID is not set here, so it is the computer flag of 0 that marks the
    // ranked player as the human.
    s.m_opponents[static_cast<size_t>(place - 1)].computer = 0;
    t->AwardSeasonRanking();
    for (int k = 46; k <= 51; ++k)
      EXPECT_EQ(s.m_achievements.IsUnlocked(k, 3, 3), place == 1 || k >= 50) << k;
    EXPECT_EQ(s.m_achievements.GetProgress(52, 3, 3) > 0, place == 1);
  }
}

TEST(ProTourSeason, FixturesWeeksAndTargets) {
  RHSeason s;
  EXPECT_EQ(s.m_seasonYear, 2011);
  for (int w = 0; w < kSeasonWeeks; ++w) EXPECT_EQ(s.m_fixtures[w].week, w);
  AddPlayers(s, 16);
  RHTour* t0 = AddTour(s, 0, 8, 8, 8);
  RHTour* t1 = AddTour(s, 1, 8, 8, 0);
  const int weeks[3][2] = {{0, 0}, {0, 5}, {1, 5}};  // tour, week
  for (const auto& w : weeks) {
    auto e = MakeEvent(s, 0, 8);
    e->m_week = w[1];
    s.GetTour(w[0])->AddEvent(std::move(e));
  }
  auto bad = MakeEvent(s, 0, 8);
  // A season has weeks 0 to 51, so week 60 has no fixture. The event stays on its tour but must be
  // logged and not written into the table.
  bad->m_week = 60;
  t1->AddEvent(std::move(bad));
  rhtest::LogCapture log;
  s.SetupFixtures();
  EXPECT_EQ(Lines(log), (std::vector<std::string>{
                            "RHSeason::SetupFixtures - Whut Whoa - overlapping tournaments for week 5",
                            "RHSeason::SetupFixtures - Whut Whoa - tour T1, event 1 has week 60"}));
  EXPECT_EQ(s.m_fixtures[5].tour, 1) << "the later event keeps the week";
  EXPECT_EQ(s.m_fixtures[5].event, 0);
  s.m_playerTour = 0;
  s.BeginSeason();
  EXPECT_EQ(s.m_lastTourIndex, 1);
  // The call stops at the human's event without playing it, and leaves the week counter one past
  // it.
  EXPECT_EQ(s.NextPlayerEvent(), t0->GetEvent(0));
  EXPECT_EQ(s.m_fixtureWeek, 1);
  // The search now runs through weeks 1 to 51. The event of week 5 belongs to tour 1 and is played
  // by the computer on the way, and the counter ends at 52 with nothing left for the human.
  EXPECT_EQ(s.NextPlayerEvent(), nullptr) << "tour 0's second event lost its week";
  EXPECT_EQ(t1->currentEvent, 1);
  EXPECT_TRUE(t1->GetEvent(0)->m_complete);
  EXPECT_FALSE(t0->GetEvent(1)->m_complete);
  EXPECT_EQ(s.m_fixtureWeek, 52);
  s.m_playerTour = 1;
  // Set back to week 0 with the human on the other tour, the same walk plays tour 0's event and
  // stops at week 5.
  s.m_fixtureWeek = 0;
  EXPECT_EQ(s.NextPlayerEvent(), t1->GetEvent(0)) << "week 0 played on the way";
  EXPECT_EQ(s.m_fixtureWeek, 6);
  EXPECT_EQ(t0->currentEvent, 1);

  // Targets: one 8-slot event of race 3 per tour: a = 3 rounds, b = 9; a season of two tours.
  s.m_careerGame = 3;
  s.SetAchievementTargets();
  EXPECT_EQ(s.m_achievements.GetTarget(54, 3, 0), 2);
  EXPECT_EQ(s.m_achievements.GetTarget(53, 3, 0), 1);
  EXPECT_EQ(s.m_achievements.GetTarget(58, 3, 0), 2);
  // Two tours with 9 racks each make 18, and 18 * 0.4 = 7.2 is cut to 7. Two tours with 3 rounds
  // each make 6, and 6 * 0.65 = 3.9 is cut to 3.
  EXPECT_EQ(s.m_achievements.GetTarget(12, 3, 0), static_cast<int>(18 * 0.4));
  EXPECT_EQ(s.m_achievements.GetTarget(37, 3, 0), static_cast<int>(6 * 0.65));
  EXPECT_EQ(s.m_achievements.GetTarget(11, 3, 0), 1);
}

TEST(ProTourSeason, HeaderIsThirtySixBytesInFieldOrder) {
  RHSeason s;
  s.m_playerID = 7;
  s.m_playerTour = 2;
  s.m_careerGame = 6;
  // Four different bytes show the order in the header: the low byte 4 must come first, at offset
  // 24, and the high byte 1 last, at 27.
  s.m_rankingEventsWon = 0x01020304;
  s.m_wonChampionship = 1;
  s.m_state = 4;
  uint8_t bytes[RHSeason::kHeaderSize];
  s.WriteHeader(bytes);
  EXPECT_EQ(bytes[0], 7);
  // The year takes more than one byte; 2011 is 0x7DB, so the first byte holds 0xDB.
  EXPECT_EQ(bytes[4], 2011 & 0xFF);
  EXPECT_EQ(bytes[8], 2);
  EXPECT_EQ(bytes[16], 6);
  EXPECT_EQ(bytes[24], 4);
  EXPECT_EQ(bytes[27], 1);
  // The championship flag takes a single byte at 29, with another at 28 before it. The state
  // starts at 32, and its four bytes bring the header to 36.
  EXPECT_EQ(bytes[28], 0);
  EXPECT_EQ(bytes[29], 1);
  EXPECT_EQ(bytes[32], 4);
  RHSeason t;
  t.ReadHeader(bytes);
  EXPECT_EQ(t.m_rankingEventsWon, 0x01020304);
  EXPECT_EQ(t.m_state, 4);
  EXPECT_EQ(t.m_playerID, 7);
}

TEST(ProTourRoundPlay, HumanMovesThroughBothBracketsAndEarnsStages) {
  RecordingStore store;
  // In the 16-slot double event a loss in winners' round 0 leads to round 4 and one in round 2 to
  // round 7, while a win in the winners' final jumps from 3 to the final, 10. The kind is the
  // achievement for the stage reached, or -1 for none.
  struct Case {
    int format, field, round;
    bool won;
    int next, kind;
  } cases[] = {
      {0, 16, 0, true, 1, 43},  {0, 16, 1, true, 2, 42},  {0, 16, 2, true, 3, 40},  {0, 32, 0, true, 1, 44},
      {1, 16, 2, false, 7, -1}, {1, 16, 0, false, 4, -1}, {1, 16, 3, true, 10, 40}, {1, 16, 1, true, 2, 43},
      {1, 16, 7, true, 8, 42},  {1, 16, 8, true, 9, -1},  {1, 16, 5, true, 6, 43},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.format) + "/" + std::to_string(c.round));
    RHSeason s;
    auto e = MakeEvent(s, c.format, c.field);
    e->m_currentRound = c.round;
    e->AdvancePlayerRound(c.won);
    EXPECT_EQ(e->m_currentRound, c.next);
    e->AwardRoundReached(c.won);
    // Exactly the expected stage may be unlocked. A kind of -1 equals none of the four, so then
    // they must all stay locked.
    for (int k : {40, 42, 43, 44}) EXPECT_EQ(s.m_achievements.IsUnlocked(k, 3, 0), k == c.kind) << k;
  }
}

TEST(ProTourRoundPlay, RoundsBesideTheHumansAreLogged) {
  RHSeason s;
  AddPlayers(s, 16);
  s.m_opponents[0].computer = 0;
  s.m_playerID = 0;
  auto e = MakeEvent(s, 1, 16);
  FillAndDraw(*e, 16);
  rhtest::LogCapture log;
  log.Logger().SetDebugLevel(3);
  // Reading the lines also empties the log, so that the next check sees just the rounds played
  // after this point.
  Lines(log);
  // Winners' round 2 with the human not placed there: losers' rounds 5 and 6 beside.
  e->m_currentRound = 2;
  e->PlayCurrentRound(3);
  EXPECT_EQ(Lines(log), (std::vector<std::string>{"playing round 2, 2 matches, start match 12",
                                                  "playing round 5, 4 matches, start match 19",
                                                  "playing round 6, 2 matches, start match 23"}));
  e->m_currentRound = 3;
  e->PlayCurrentRound(-1);
  // Round 7 takes the losers of winners' round 2 and round 9 the loser of the winners' final. The
  // losers' side is thus played to its end, and the final has both its players.
  EXPECT_EQ(Lines(log).size(), 4u) << "the winners' final with losers' rounds 7, 8 and 9";
}

TEST(ProTourRoundPlay, ScriptedHumanEventsEndWithOneChampion) {
  RecordingStore store;
  RandomSeed(21);
  for (int format = 0; format < 2; ++format)
    for (int n : {2, 4, 16, 64})
      for (int script = 0; script < 3; ++script) {
        SCOPED_TRACE(std::to_string(format) + "/" + std::to_string(n) + "/" + std::to_string(script));
        rhtest::ProTourSimulator sim;
        AddPlayers(sim.season, n - 1);
        // The tour has one slot more than it has computer players, which leaves room for the human
        // and fills the field without byes.
        RHTour* t = AddTour(sim.season, 0, n, n - 1, 0);
        t->AddEvent(MakeEvent(sim.season, format, n));
        sim.AddHuman(0, 50);
        // The script says whether the human wins game g: script 0 wins them all, 1 loses them all,
        // and 2 wins the even ones. It is captured by value, as the simulator calls it later.
        sim.script = [script](const RHMatch&, int g) { return script == 0 || (script == 2 && g % 2 == 0); };
        sim.season.BeginSeason();
        sim.PlayHumanEvent(t, t->GetEvent(0));
        const RHEvent* e = t->GetEvent(0);
        ASSERT_TRUE(e->m_complete);
        if (script == 0) {
          EXPECT_EQ(e->m_winner, sim.season.m_playerID);
        } else if (script == 1) {
          // Losing every game, the human is out after one loss in the single format and after two
          // in the double.
          EXPECT_EQ(e->m_playerLosses, format + 1);
        }
        int champions = 0;
        for (const RHEventResult& r : e->m_results) champions += r.place == 1;
        EXPECT_EQ(champions, 1);
        for (int i = 0; i < e->m_numMatches; ++i) {
          const RHMatch* m = e->GetMatch(i);
          if (m->m_over) {
            EXPECT_TRUE(m->m_player1 >= 0 && m->m_player2 >= 0);
          }
        }
      }
}

TEST(ProTourSeasons, GeneratedDataKeepsItsInvariantsOverSeveralSeasons) {
  RecordingStore store;
  IFSetProgramFolder((rhtest::BinaryDir() + "/game/").c_str());
  RandomSeed(31);
  for (int game : {0, 2, 6}) {
    SCOPED_TRACE(game);
    rhtest::ProTourSimulator sim;
    ASSERT_TRUE(sim.Load(game));
    // The computer players warm up on their own first, so the human joins a world that already has
    // results.
    sim.WarmUp();
    EXPECT_TRUE(sim.Violations().empty());
    // Games 0, 2 and 6 put the human on tours 0, 2 and 2.
    sim.AddHuman(game % 4, 70);
    sim.script = [](const RHMatch&, int g) { return g % 3 != 2; };
    for (int season = 0; season < 3; ++season) {
      SCOPED_TRACE(season);
      // The previous season is closed before the next one starts; on the first pass that is the
      // one left by the warm-up.
      sim.EndSeason();
      sim.StartSeason();
      EXPECT_GT(sim.PlayHumanSeason(), 0);
      for (int t = 0; t < sim.season.NumTours(); ++t) {
        const RHTour* tour = sim.season.GetTour(t);
        EXPECT_TRUE(tour->IsSeasonOver());
        EXPECT_EQ(tour->memberCount, tour->nPlayers);
        for (int i = 0; i < tour->EventCount(); ++i) {
          const RHEvent* e = tour->GetEvent(i);
          EXPECT_TRUE(e->m_complete) << tour->name << " " << e->m_name;
          // At least half the field has to be real, 8 players of 16, as the draw needs a real
          // player 1 in each first-round match.
          EXPECT_GE(2 * rhtest::ProTourSimulator::RealEntrants(*e), e->m_fieldSize)
              << tour->name << " " << e->m_name;
          // No player is entered twice, so no nickname shows twice in a bracket.
          std::set<int> ids;
          // Byes have negative ids and may repeat, so just the real ids go into the set; an insert
          // that fails means a player entered twice.
          for (const RHEventResult& r : e->m_results)
            EXPECT_TRUE(r.id < 0 || ids.insert(r.id).second) << e->m_name << " enters " << r.id << " twice";
        }
      }
      // ADD_FAILURE does not stop the test, so one run reports all the broken rules and not just
      // the first.
      for (const std::string& v : sim.Violations()) ADD_FAILURE() << v;
      EXPECT_GE(sim.season.m_playerTour, 0);
    }
    EXPECT_GT(sim.humanMatches, 0);
  }
  // The program folder is set for the whole process, so it is put back to empty for the tests that
  // run after this one.
  IFSetProgramFolder("");
}

}  // namespace
