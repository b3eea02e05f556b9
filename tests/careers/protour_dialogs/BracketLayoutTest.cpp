// The bracket's geometry as pure functions of an event and a box size.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "careers/protour/RHEvent.h"
#include "careers/protour/dialogs/ProTourBracketLayout.h"

using namespace protourbracket;

namespace {

constexpr int kW = 223, kH = 30, kStep = kW + 24;

RHEvent* MakeEvent(int players, bool doubleElim) {
  auto* e = new RHEvent();
  RHEventSetup s;
  s.name = "Test Open";
  s.nPlayers = players;
  s.game = 0;
  s.format = doubleElim ? 1 : 0;
  EXPECT_TRUE(e->Setup(s));
  return e;
}

struct Bracket {
  Bracket(int players, bool doubleElim, int ox = 0, int oy = 0, int ax = 0, int ay = 0)
      : event(MakeEvent(players, doubleElim)),
        shape(ShapeOf(*event)),
        order(BoxOrder(shape)),
        layout(LayOut(shape, kW, kH, 100, ox, oy, ax, ay)) {}
  std::unique_ptr<RHEvent> event;
  Shape shape;
  std::vector<BoxSlot> order;
  Layout layout;
  // Index in the box order of a match's slot (side 0 or 1), -1 when absent.
  int BoxOf(int match, int side) const {
    for (size_t i = 0; i < order.size(); ++i)
      if (order[i].match == match && order[i].side == side) return static_cast<int>(i);
    return -1;
  }
};

TEST(BracketLayout, CountsAndColumnsOverFieldSizes) {
  for (int n : {4, 8, 16, 32, 64, 128}) {
    for (bool dbl : {false, true}) {
      SCOPED_TRACE(std::to_string(n) + (dbl ? " double" : " single"));
      Bracket b(n, dbl);
      const int matches = dbl ? 2 * n - 1 : n - 1;
      const int boxes = dbl ? 2 * matches + 2 : 2 * matches + 1;
      EXPECT_EQ(static_cast<int>(b.order.size()), boxes);
      EXPECT_EQ(static_cast<int>(b.layout.boxes.size()), boxes);
      EXPECT_EQ(ConnectorCount(b.shape), dbl ? matches + n / 2 : matches);
      EXPECT_EQ(static_cast<int>(b.layout.connectors.size()), ConnectorCount(b.shape));
      int rounds = 0;
      for (int h = n; h > 1; h /= 2) ++rounds;
      ASSERT_EQ(static_cast<int>(b.shape.winners.size()), rounds);
      // Winners' round r stands in column r; each box of the next round is
      // centred on the midline of the match that feeds it.
      for (int r = 0; r < rounds; ++r) {
        ASSERT_EQ(static_cast<int>(b.shape.winners[static_cast<size_t>(r)].size()), n >> (r + 1));
        for (size_t k = 0; k < b.shape.winners[static_cast<size_t>(r)].size(); ++k) {
          const int m = b.shape.winners[static_cast<size_t>(r)][k];
          const BoxPos p1 = b.layout.boxes[static_cast<size_t>(b.BoxOf(m, 0))];
          const BoxPos p2 = b.layout.boxes[static_cast<size_t>(b.BoxOf(m, 1))];
          EXPECT_EQ(p1.x, r * kStep);
          EXPECT_EQ(p2.x, r * kStep);
          EXPECT_GT(p2.y, p1.y + kH - 1);
          if (r + 1 < rounds) {
            const int next = b.shape.winners[static_cast<size_t>(r + 1)][k / 2];
            const BoxPos q = b.layout.boxes[static_cast<size_t>(b.BoxOf(next, static_cast<int>(k % 2)))];
            EXPECT_EQ(q.y + kH / 2, (p1.y + p2.y + kH) / 2) << "round " << r << " match " << k;
          }
        }
      }
      const BoxPos champion = b.layout.boxes.back();
      EXPECT_TRUE(b.order.back().IsChampion());
      if (!dbl) {
        EXPECT_EQ(champion.x, rounds * kStep);
        const int final = b.shape.winners.back()[0];
        const BoxPos f1 = b.layout.boxes[static_cast<size_t>(b.BoxOf(final, 0))];
        const BoxPos f2 = b.layout.boxes[static_cast<size_t>(b.BoxOf(final, 1))];
        EXPECT_EQ(champion.y + kH / 2, (f1.y + f2.y + kH) / 2);
        EXPECT_EQ(b.layout.trophy.x, (rounds + 1) * kStep);
        EXPECT_EQ(b.layout.results.x, (rounds + 1) * kStep - kW);
      } else {
        // Losers' columns left of 0, one per losers' round, the losers'
        // champion beyond them; the finals right of the winners' bracket.
        const int losers = 2 * rounds - 2;
        ASSERT_EQ(static_cast<int>(b.shape.losers.size()), losers);
        for (int i = 0; i < losers; ++i)
          for (int m : b.shape.losers[static_cast<size_t>(i)]) {
            EXPECT_EQ(b.layout.boxes[static_cast<size_t>(b.BoxOf(m, 0))].x, -(i + 1) * kStep);
            EXPECT_EQ(b.layout.boxes[static_cast<size_t>(b.BoxOf(m, 1))].x, -(i + 1) * kStep);
          }
        const size_t losersChampion = b.order.size() - 6;
        EXPECT_TRUE(b.order[losersChampion].IsChampion());
        EXPECT_EQ(b.layout.boxes[losersChampion].x, -(losers + 1) * kStep);
        EXPECT_EQ(b.layout.boxes[static_cast<size_t>(b.BoxOf(b.shape.grandFinal, 0))].x, rounds * kStep);
        EXPECT_EQ(b.layout.boxes[static_cast<size_t>(b.BoxOf(b.shape.secondFinal, 0))].x,
                  (rounds + 1) * kStep);
        EXPECT_EQ(champion.x, (rounds + 2) * kStep);
        EXPECT_EQ(b.layout.trophy.x, (rounds + 3) * kStep);
        EXPECT_EQ(b.layout.results.x, (rounds + 3) * kStep - 2 * kW);
      }
    }
  }
}

TEST(BracketLayout, EightPlayerSingleRowsAndTheDoubleBracketsRounds) {
  Bracket s(8, false);
  const int rows[] = {0, 34, 74, 108, 148, 182, 222, 256, 17, 91, 165, 239, 54, 202};
  ASSERT_EQ(s.layout.boxes.size(), 15u);
  for (size_t i = 0; i < 14; ++i) EXPECT_EQ(s.layout.boxes[i].y, rows[i]) << i;
  // Second boxes of round 1 sit g = 44 below the first ones, those of round 2 g = 118.
  EXPECT_EQ(s.layout.boxes[8].y, 17);
  EXPECT_EQ(s.layout.boxes[9].y, 17 + 30 + 44);
  EXPECT_EQ(s.layout.boxes[12].y, 54);
  EXPECT_EQ(s.layout.boxes[13].y, 54 + 30 + 118);
  EXPECT_EQ(s.layout.boxes[14].x, 3 * kStep);
  EXPECT_EQ(s.layout.boxes[14].y, 128);
  EXPECT_EQ(s.layout.trophy.y, 128 - 50);

  Bracket d(8, true);
  EXPECT_EQ(d.order.size(), 32u);
  EXPECT_EQ(d.layout.connectors.size(), 19u);
  ASSERT_EQ(d.shape.losers.size(), 4u);
  const size_t counts[] = {2, 2, 1, 1};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(d.shape.losers[i].size(), counts[i]);
  // Losers' round 0 (even): pairs H + g apart with g = H + 14; round 1
  // (odd): the second box H/2 + g/2 below the first's bottom.
  const int l0 = d.BoxOf(d.shape.losers[0][0], 0), l1 = d.BoxOf(d.shape.losers[1][0], 0);
  EXPECT_EQ(d.layout.boxes[static_cast<size_t>(l0)].y, 17);
  EXPECT_EQ(d.layout.boxes[static_cast<size_t>(l0) + 1].y, 17 + 30 + 44);
  EXPECT_EQ(d.layout.boxes[static_cast<size_t>(l0) + 2].y, 17 + 148);
  EXPECT_EQ(d.layout.boxes[static_cast<size_t>(l1)].y, 54);
  EXPECT_EQ(d.layout.boxes[static_cast<size_t>(l1) + 1].y, 54 + 30 + 15 + 22);
}

TEST(BracketLayout, SecondFinalDecidesTheChampionOnlyWhenNeeded) {
  std::unique_ptr<RHEvent> e(MakeEvent(8, true));
  RHMatch* gf = e->GetMatch(e->m_numMatches - 2);
  gf->m_player1 = 3;
  gf->m_player2 = 5;
  gf->m_score1 = 9;
  gf->m_score2 = 4;
  std::vector<BoxSlot> order = BoxOrder(ShapeOf(*e));
  const int second = e->m_numMatches - 1;
  EXPECT_EQ(order[order.size() - 3].match, second);
  EXPECT_TRUE(order[order.size() - 3].hideNames);
  EXPECT_EQ(order.back().match, e->m_numMatches - 2);
  // The winners' side lost the grand final: the second final is played and decides.
  gf->m_score2 = 10;
  order = BoxOrder(ShapeOf(*e));
  EXPECT_FALSE(order[order.size() - 3].hideNames);
  EXPECT_EQ(order.back().match, second);
  // A single-elimination champion shows the last match's winner.
  std::unique_ptr<RHEvent> s(MakeEvent(4, false));
  order = BoxOrder(ShapeOf(*s));
  ASSERT_EQ(order.size(), 7u);
  EXPECT_EQ(order.back().match, 2);
  EXPECT_EQ(order[4].match, 2);
  EXPECT_EQ(order[5].side, 1);
}

TEST(BracketLayout, ConnectorArcsAndStubsInScreenPixels) {
  // The area's top-left corner at (100, 50), scrolled by (-10, -20).
  Bracket b(8, true, -10, -20, 100, 50);
  const Connector& c = b.layout.connectors[0];  // right connector of the first match
  const float x = 90, y = 30;                   // box left and top on the screen
  EXPECT_FLOAT_EQ(c.p[0].x, x + kW - 0.5f);
  EXPECT_FLOAT_EQ(c.p[0].y, y + 15 + 1 - 0.5f);
  EXPECT_NEAR(c.p[2].x, x + kW + 13 * std::cos(54 * M_PI / 180) - 0.5, 1e-3);
  EXPECT_NEAR(c.p[2].y, y + 29 - 13 * std::sin(54 * M_PI / 180) - 0.5, 1e-3);
  EXPECT_FLOAT_EQ(c.p[5].x, x + kW + 13 - 0.5f);
  EXPECT_FLOAT_EQ(c.p[5].y, y + 29 - 0.5f);
  EXPECT_FLOAT_EQ(c.p[6].x, x + kW + 13 - 0.5f);
  EXPECT_FLOAT_EQ(c.p[6].y, y + 36 - 0.5f);
  EXPECT_NEAR(c.p[11].x, x + kW - 0.5f, 1e-4);
  EXPECT_FLOAT_EQ(c.p[11].y, y + 34 + 15 - 0.5f);  // the second box's middle
  EXPECT_FLOAT_EQ(c.p[12].x, x + kW + 14);
  EXPECT_FLOAT_EQ(c.p[13].x, x + kStep);  // the next column's left edge
  EXPECT_FLOAT_EQ(c.p[12].y, y + 32);
  // Its left connector, the mirror image.
  const Connector& l = b.layout.connectors[1];
  EXPECT_FLOAT_EQ(l.p[0].x, x - 0.5f);
  EXPECT_FLOAT_EQ(l.p[5].x, x - 13 - 0.5f);
  EXPECT_NEAR(l.p[11].x, x - 0.5f, 1e-4);
  EXPECT_FLOAT_EQ(l.p[11].y, y + 49 - 0.5f);
  EXPECT_FLOAT_EQ(l.p[13].x, x - 24);
  // An odd losers' round: arc B ends on the lower box's middle, the stub at a quarter of g.
  const int m = b.shape.losers[1][0];
  const BoxPos p1 = b.layout.boxes[static_cast<size_t>(b.BoxOf(m, 0))];
  const BoxPos p2 = b.layout.boxes[static_cast<size_t>(b.BoxOf(m, 1))];
  const Connector& o = b.layout.connectors[static_cast<size_t>(11 + 2)];
  EXPECT_FLOAT_EQ(o.p[11].y, static_cast<float>(p2.y + 50 + 15) - 0.5f);
  EXPECT_FLOAT_EQ(o.p[12].y, static_cast<float>(p1.y + 50 + 30 + 44 / 4));
  EXPECT_FLOAT_EQ(o.p[12].x, static_cast<float>(p1.x + 100 - 14));
}

TEST(BracketLayout, ScrollExtents) {
  Bracket s(8, false);
  Extents e = ComputeExtents(s.shape, kW, kH, 800, 600);
  EXPECT_EQ(e.hMin, 0);
  EXPECT_EQ(e.hMax, 6 * kW + kW / 4 - 800);
  EXPECT_EQ(e.vMax, 0);
  EXPECT_EQ(e.firstH, 0);
  Bracket big(128, false);
  e = ComputeExtents(big.shape, kW, kH, 800, 600);
  EXPECT_EQ(e.vMax, 64 * 37 * 2 + 40 - 600);
  // Double: the losers' bracket lies left of 0; the bar starts between the two brackets.
  Bracket d(16, true);
  e = ComputeExtents(d.shape, kW, kH, 800, 600);
  EXPECT_EQ(e.contentWidth, 8 * kW + kW / 2 + 8 * kW);
  EXPECT_EQ(e.hMin, -8 * kW);
  EXPECT_EQ(e.hMax, 8 * kW + kW / 2 - 800);
  EXPECT_EQ(e.vMax, 9 * 37 * 2 - 600);
  EXPECT_EQ(e.firstH, (e.hMax + e.contentWidth / 2) / 2 - e.contentWidth / 2);
  EXPECT_LT(e.firstH, 0);
  // A wide area: nothing to scroll right, the first position clamped.
  e = ComputeExtents(d.shape, kW, kH, 5000, 5000);
  EXPECT_EQ(e.hMax, 0);
  EXPECT_EQ(e.vMax, 0);
  EXPECT_GE(e.firstH, e.hMin);
}

TEST(BracketLayout, NamesFittedAndPaddedScoreRightAligned) {
  // A font of 7-pixel characters that shortens with "..".
  Measure m;
  m.width = [](const std::string& t) { return 7 * static_cast<int>(t.size()); };
  m.fit = [](const std::string& t, int w) {
    if (7 * static_cast<int>(t.size()) <= w) return t;
    return t.substr(0, static_cast<size_t>(w / 7 - 2)) + "..";
  };
  EXPECT_EQ(NameWidth(223), 183);
  EXPECT_EQ(FitName("Ann", 223, m), "Ann" + std::string(24, ' '));
  const std::string longName(40, 'x');
  EXPECT_EQ(FitName(longName, 223, m), std::string(24, 'x') + ".." + " ");
  EXPECT_EQ(FitName("", 20, m), "");
  const ScoreRect r = ScoreRectangle(223, 30, 14);
  EXPECT_EQ(r.left, 223 - 183);
  EXPECT_EQ(r.right, 213);
  EXPECT_EQ(r.top, 8);
  EXPECT_EQ(r.bottom, 23);
  EXPECT_EQ(ScoreRectangle(223, 30, 15).top, 7);
}

}  // namespace
