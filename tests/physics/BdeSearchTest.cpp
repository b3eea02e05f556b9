// Collecting the events due next: ties, near-simultaneous contacts, the cache
// and the target-circle mode.
#include "tests/support/BdeTestTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace bdetest;

namespace {

// Slot 0 with four balls whose states the case sets; caches all "never".
bde::Slot& Prepared(Table& t, const int states[4]) {
  // Install comes before bde_gen_first_event, which fills the slot; the loops below then overwrite
  // the caches that call left behind.
  EXPECT_EQ(t.Install(), BDE_OK);
  BDEBallInit balls[4] = {Ball(0, 0), Ball(0, 10), Ball(-1, 20), Ball(1, 20)};
  BDEStickVelocity stroke = Stroke(0);
  EXPECT_EQ(bde_gen_first_event(0, 4, balls, &stroke), BDE_OK);
  bde::Slot& s = bde::g_slots[0];
  for (int i = 0; i < 4; ++i) {
    s.work[i].state = states[i];
    // A ball whose case gives no own time keeps this unknown mark, and the last case expects four
    // stopped balls marked so to yield nothing.
    s.own[i].time = BDE_TIME_UNKNOWN;
  }
  // The full square is filled, not just the rows of four balls, so a case writes only the pairs it
  // is about.
  for (int i = 0; i < BDE_MAX_BALLS * BDE_MAX_BALLS; ++i) s.matrix[i] = BDE_TIME_NEVER;
  // Earlier than each time the cases write, the smallest being 0.6, so none of their events lies
  // in the past.
  s.current_time = 0.5;
  return s;
}

// In the expected lists kind 0 is a ball's own event and kind 1 a contact with ball other.
struct Item {
  int ball, kind, other;
};

// Keeps the slot's order, so the comparison checks the order of simultaneous events as well as
// which ones were taken.
std::vector<Item> Pending(const bde::Slot& s) {
  std::vector<Item> out;
  for (int i = 0; i < s.pending_count; ++i) out.push_back({s.pending[i].ball, s.pending[i].kind, s.pending[i].other});
  return out;
}

}  // namespace

TEST(BdeSearch, CollectTieRules) {
  // Written to rows[i][j] alone; the mirrored entry stays "never" unless a case sets it, which
  // lets a case show which direction is read.
  struct Entry {
    int i, j;
    double t;
  };
  struct Case {
    const char* what;
    int states[4];
    std::vector<std::pair<int, double>> own;
    std::vector<Entry> pairs;
    std::vector<Item> expected;
  };
  // The cases place contacts at multiples of this float constant: after a contact at 0.9, one
  // about 0.0005 later joins the cluster, while one about 0.003 later stays out.
  const double lim = (double)0.001f;
  // Each row sets the four states, the own times, the pair times and the expected items. With
  // balls 0 and 1 both rolling, rows[1][0] = 0.7 is passed over and the contact comes from
  // rows[0][1] = 0.8, though 0.7 is earlier.
  const std::vector<Case> cases = {
      {"own events at the same time, in ball order",
       {ROLLING, ROLLING, STOPPED, STOPPED}, {{1, 1.0}, {0, 1.0}}, {}, {{0, 0, 0}, {1, 0, 0}}},
      {"earliest own event alone", {ROLLING, ROLLING, STOPPED, STOPPED}, {{1, 1.0}, {0, 1.2}}, {}, {{1, 0, 0}}},
      {"own event wins a tie with a contact",
       {ROLLING, STOPPED, STOPPED, STOPPED}, {{0, 1.0}}, {{0, 1, 1.0}}, {{0, 0, 0}}},
      {"an earlier contact replaces the own events",
       {ROLLING, STOPPED, STOPPED, STOPPED}, {{0, 1.0}}, {{0, 1, 0.9}}, {{0, 1, 1}}},
      {"cluster: resting balls within the time window join",
       {ROLLING, STOPPED, STOPPED, TWIRLING}, {{0, 2.0}}, {{0, 1, 0.9}, {0, 2, 0.9 + lim * 0.5}, {0, 3, 0.9 + lim * 3}},
       {{0, 1, 1}, {0, 1, 2}}},
      {"equal time with a resting ball joins",
       {SLIDING, STOPPED, STOPPED, STOPPED}, {{0, 2.0}}, {{0, 1, 0.9}, {0, 2, 0.9}}, {{0, 1, 1}, {0, 1, 2}}},
      {"a flying ball draws no further balls in",
       {FLYING, STOPPED, STOPPED, STOPPED}, {{0, 2.0}}, {{0, 1, 0.9}, {0, 2, 0.9}, {0, 3, 0.9 + lim * 0.5}}, {{0, 1, 1}}},
      {"a contact of another ball does not join",
       {ROLLING, ROLLING, STOPPED, STOPPED}, {{0, 2.0}, {1, 2.0}}, {{0, 2, 0.9}, {1, 3, 0.9}}, {{0, 1, 2}}},
      {"moving pairs are read from the lower index only",
       {ROLLING, ROLLING, STOPPED, STOPPED}, {{0, 2.0}, {1, 2.0}}, {{1, 0, 0.7}, {0, 1, 0.8}}, {{0, 1, 1}}},
      {"a moving partner draws no resting balls in",
       {ROLLING, ROLLING, STOPPED, STOPPED}, {{0, 2.0}, {1, 2.0}}, {{0, 1, 0.8}, {0, 2, 0.8 + lim * 0.5}}, {{0, 1, 1}}},
      {"pocketed balls take part in nothing",
       {ROLLING, POCKETED, STOPPED, STOPPED}, {{0, 2.0}, {1, 0.6}}, {{0, 1, 0.7}}, {{0, 0, 0}}},
      {"no candidate at all ends the shot", {STOPPED, STOPPED, STOPPED, STOPPED}, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Table t;
    bde::Slot& s = Prepared(t, c.states);
    for (auto [b, time] : c.own) {
      s.own[b].time = time;
      s.own[b].kind = 0;
      s.own[b].object = nullptr;
    }
    for (const Entry& e : c.pairs) s.rows[e.i][e.j] = e.t;
    bde::collect_earliest_events(s);
    const auto got = Pending(s);
    // Fatal on a mismatch, because the loop below indexes the expected list by the size of the
    // actual one.
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t k = 0; k < got.size(); ++k) {
      EXPECT_EQ(got[k].ball, c.expected[k].ball) << k;
      EXPECT_EQ(got[k].kind, c.expected[k].kind) << k;
      // For an own event the expected 0 in the last place is only a filler, so it is not compared.
      if (c.expected[k].kind == BDE_KIND_BALL) {
        EXPECT_EQ(got[k].other, c.expected[k].other) << k;
      }
    }
  }
}

// The contact of balls 0 and 1 at 1.0 comes before the own times of 3.0 and the pair 3-2 at 4.0,
// so it alone becomes pending. Invalidation must then forget the rows and columns of those two
// balls and keep what balls 3 and 2 know of each other.
TEST(BdeSearch, InvalidationTouchesOnlyTheBallsInvolved) {
  Table t;
  const int states[4] = {ROLLING, STOPPED, STOPPED, ROLLING};
  bde::Slot& s = Prepared(t, states);
  for (int i = 0; i < 4; ++i) s.own[i].time = 3.0;
  s.rows[3][2] = 4.0;
  s.rows[0][1] = 1.0;
  bde::collect_earliest_events(s);
  ASSERT_EQ(s.pending_count, 1);
  bde::invalidate_event_balls(s);
  EXPECT_EQ(s.own[0].time, BDE_TIME_UNKNOWN);
  EXPECT_EQ(s.own[1].time, BDE_TIME_UNKNOWN);
  EXPECT_EQ(s.rows[0][1], BDE_TIME_UNKNOWN);
  EXPECT_EQ(s.rows[3][1], BDE_TIME_UNKNOWN);  // column of ball 1
  EXPECT_EQ(s.own[3].time, 3.0);
  EXPECT_EQ(s.rows[3][2], 4.0);
  // A known candidate is not searched again.
  s.own[3].time = 2.5;
  // Balls 0 and 1 are unknown at this point, while 2.5 was put in by hand, so a repeated search of
  // ball 3 would show as a changed time.
  bde::find_ball_events(s);
  EXPECT_EQ(s.own[3].time, 2.5);
}

TEST(BdeSearch, CueBallHitsTwoTouchingBallsInOneStep) {
  Table t;
  ASSERT_EQ(t.Install(), BDE_OK);
  // Balls 1 and 2 touch each other and lie symmetric to the cue ball's path.
  BDEBallInit balls[3] = {Ball(0, 0), Ball(-1, 5), Ball(1, 5)};
  BDEStickVelocity stroke = Stroke(50);
  ASSERT_EQ(bde_gen_first_event(0, 3, balls, &stroke), BDE_OK);
  const bde::Slot& s = bde::g_slots[0];
  const long before = s.next_free - s.events;
  ASSERT_EQ(bde_gen_next_events(0), BDE_OK);
  // Two contacts add three records, one for each ball that took part; the cue ball gets a single
  // record for both.
  EXPECT_EQ(s.next_free - s.events, before + 3);
  ASSERT_EQ(s.pending_count, 2);
  const BDEEvent* e0 = s.newest[0];
  const BDEEvent* e1 = s.newest[1];
  const BDEEvent* e2 = s.newest[2];
  EXPECT_EQ(e0->kind, BDE_KIND_BALL);
  EXPECT_EQ(e0->other, 1);
  // An object ball's record carries the contact item's other, here its own number, not the cue
  // ball's; the cue ball's record names the first item's partner.
  EXPECT_EQ(e1->other, 1);
  EXPECT_EQ(e2->other, 2);
  EXPECT_EQ(e0->impact_speed, e1->impact_speed);
  EXPECT_EQ(e1->impact_speed, e2->impact_speed);
  // The contact point: cue centre at distance 2 from both, z = 5 - sqrt(3).
  EXPECT_NEAR(e0->location[2], 5.0 - std::sqrt(3.0), 1e-9);
  // Symmetric push: the two balls leave mirrored.
  EXPECT_NEAR(e1->velocity[0], -e2->velocity[0], 1e-9);
  // Ball 2 lies at x = 1, so the push sends it towards +x, away from the cue ball's line.
  EXPECT_GT(e2->velocity[0], 0.0);
  EXPECT_EQ(e1->state, SLIDING);
  EXPECT_EQ(RunToEnd(), BDE_FINISHED);
}

TEST(BdeSearch, TargetCircleMode) {
  // Circle of radius 5 around the cue ball's start: a ball rolling out of it
  // reports leaving it, then ends by stopping; one inside that stops first
  // reports nothing.
  struct Case {
    const char* what;
    double speed;
    bool exits;
  };
  const Case cases[] = {{"leaves the circle", 30.0, true}, {"stops inside", 5.0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Table t;
    // The last argument is the radius squared: 25.0 gives the circle of radius 5 that the exit
    // point is checked against.
    ASSERT_EQ(t.Install(BDE_EV_TARGET_CIRCLE, 0, 25.0), BDE_OK);
    // Ball 1 lies on the cue ball's path and would be struck after 3 - 2 = 1 unit of travel, well
    // inside the circle.
    BDEBallInit balls[2] = {Ball(0, 0), Ball(0, 3)};  // ball 1 is ignored in this mode
    BDEStickVelocity stroke = Stroke(c.speed);
    ASSERT_EQ(bde_gen_first_event(0, 2, balls, &stroke), BDE_OK);
    ASSERT_EQ(RunToEnd(), BDE_FINISHED);
    const auto ev = Events(0);
    bool exit_mark = false;
    for (const auto& e : ev)
      if (e.kind == BDE_KIND_OBJECT && e.cat == 2 && e.index == 4) {
        exit_mark = true;
        EXPECT_NEAR(std::hypot(e.location[0], e.location[2]), 5.0, 1e-6);
      }
    EXPECT_EQ(exit_mark, c.exits);
    // Holds in both cases: leaving the circle adds a record but does not end the shot.
    EXPECT_EQ(ev.back().state, STOPPED);
    const bde::Slot& s = bde::g_slots[0];
    EXPECT_EQ(s.last_touched, c.exits ? 5 : 2);  // the exit marker's index + 1
    // Just the initial record, so the cue ball passed through ball 1 without a contact.
    EXPECT_EQ(Events(1).size(), 1u);
  }
}
