// The tournament's bracket: the layout tables (buttons, arcs, connectors,
// scroll ranges) for both formats, and the bracket dialog on the headless
// display over a bracket of the players database: names fitted with their
// scores, the human highlighted, scrolling, and the finished bracket's trophy
// and prize winners.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "careers/hustler/CareerPlay.h"
#include "careers/hustler/Tourney.h"
#include "careers/hustler/dialogs/TourneyBracketLayout.h"
#include "careers/hustler/dialogs/gwTournamentBracket.h"
#include "profiles/players/UIDatabase.h"
#include "profiles/players/UIPlayerInfo.h"
#include "tests/support/CareerSimulator.h"
#include "tests/ui/toolkit/UiTestSupport.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiScrollBar.h"

namespace {

namespace tb = tourneybracket;

tb::Shape Shape(int players, bool dbl, bool noSecondFinal = false) {
  tb::Shape s;
  s.players = players;
  s.rounds = 0;
  while ((players >> (s.rounds + 1)) > 0) ++s.rounds;
  s.doubleElim = dbl;
  s.noSecondFinal = noSecondFinal;
  return s;
}

TEST(TourneyBracketLayout, EightPlayersSingleElimination) {
  const int W = 224, H = 30, AW = 900;
  const tb::Shape s = Shape(8, false);
  const std::vector<tb::ButtonSlot> order = tb::ButtonOrder(s);
  ASSERT_EQ(order.size(), 15u);
  EXPECT_TRUE(order.back().IsChampion());
  EXPECT_EQ(order.back().match, 6);
  EXPECT_EQ(tb::ConnectorCount(s), 7);
  const tb::Layout l = tb::LayOut(s, W, H, 128, {}, 0, 0, 0, 0);
  ASSERT_EQ(l.buttons.size(), 15u);
  ASSERT_EQ(l.connectors.size(), 7u);
  // Round 0 at x 0: y 0, H + 4, 2H + 14, 3H + 18, ...
  const int round0[8] = {0, H + 4, 2 * H + 14, 3 * H + 18, 4 * H + 28, 5 * H + 32, 6 * H + 42, 7 * H + 46};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(l.buttons[i].x, 0) << i;
    EXPECT_EQ(l.buttons[i].y, round0[i]) << i;
  }
  EXPECT_EQ(l.buttons[8].x, W + 24);
  EXPECT_EQ(l.buttons[8].y, H / 2 + 2);
  EXPECT_EQ(l.buttons[12].x, 2 * W + 48);
  EXPECT_EQ(l.buttons[12].y, 3 * H / 2 + 9);
  EXPECT_EQ(l.buttons[13].y, 11 * H / 2 + 37);
  EXPECT_EQ(l.buttons[14].x, 3 * W + 72);
  EXPECT_EQ(l.buttons[14].y, 7 * H / 2 + 23);
  EXPECT_EQ(l.trophy.x, 4 * W + 96);
  EXPECT_EQ(l.trophy.y, 7 * H / 2 + 23 - 64);
  const tb::ScrollRanges r = tb::Ranges(s, W, H, AW, 600);
  EXPECT_EQ(r.hMin, 0);
  EXPECT_EQ(r.hMax, 5 * W + W / 4 - AW);
  EXPECT_EQ(r.vMax, (H + 7) * 8 + 40 - 600 > 0 ? (H + 7) * 8 + 40 - 600 : 0);
  EXPECT_EQ(tb::Ranges(s, W, H, 5000, 5000).hMax, 0);
}

TEST(TourneyBracketLayout, ArcsAndConnectors) {
  // Each arc's first and last point: a quarter circle of radius 13, less half a pixel.
  struct Case {
    int type;
    float x0, y0, x5, y5;
  };
  const Case cases[] = {{1, 0, -13, 13, 0}, {2, 0, -13, -13, 0}, {3, -13, 0, 0, 13}, {4, 13, 0, 0, 13}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    tb::Point p[6];
    tb::ArcPoints(c.type, 100.0f, 200.0f, p);
    EXPECT_NEAR(p[0].x, 100 + c.x0 - 0.5f, 1e-3);
    EXPECT_NEAR(p[0].y, 200 + c.y0 - 0.5f, 1e-3);
    EXPECT_NEAR(p[5].x, 100 + c.x5 - 0.5f, 1e-3);
    EXPECT_NEAR(p[5].y, 200 + c.y5 - 0.5f, 1e-3);
    for (const tb::Point& q : p) EXPECT_NEAR(std::hypot(q.x + 0.5f - 100, q.y + 0.5f - 200), 13.0, 1e-3);
  }
  // The first match's connector, in screen pixels with the area at (20, 70) and scrolled by (-10, -20).
  const int W = 224, H = 30;
  const tb::Layout l = tb::LayOut(Shape(8, false), W, H, 128, {}, -10, -20, 20, 70);
  const tb::Connector& c = l.connectors[0];
  const float e = 20 - 10 + W, top = 70 - 20;
  EXPECT_NEAR(c.p[0].x, e - 0.5f, 1e-3);  // out of the top button's right edge, at its middle
  EXPECT_NEAR(c.p[0].y, top + H / 2 + 1 - 0.5f, 1e-3);
  EXPECT_NEAR(c.p[5].x, e + 13 - 0.5f, 1e-3);
  EXPECT_NEAR(c.p[11].x, e - 0.5f, 1e-3);  // into the lower button's right edge, at its middle
  EXPECT_NEAR(c.p[11].y, top + H + 4 + H / 2 - 0.5f, 1e-3);
  EXPECT_FLOAT_EQ(c.p[12].x, e + 14);
  EXPECT_FLOAT_EQ(c.p[13].x, e + 24);
  EXPECT_FLOAT_EQ(c.p[12].y, top + H + 2);
  EXPECT_FLOAT_EQ(c.p[13].y, c.p[12].y);
  EXPECT_EQ(l.buttons[0].x, -10);
  EXPECT_EQ(l.buttons[0].y, -20);
}

TEST(TourneyBracketLayout, DoubleElimination) {
  const int W = 224, H = 30;
  for (bool noSecond : {false, true}) {
    SCOPED_TRACE(noSecond);
    const tb::Shape s = Shape(8, true, noSecond);
    const int matches = noSecond ? 14 : 15;
    const std::vector<tb::ButtonSlot> order = tb::ButtonOrder(s);
    ASSERT_EQ(order.size(), size_t(2 * matches + 2));
    // Winners' rounds, the finals, the champion, the losers' rounds, the losers' champion.
    EXPECT_EQ(order[13].match, 6);
    EXPECT_EQ(order[14].match, 13);
    const size_t champion = noSecond ? 16 : 18;
    EXPECT_TRUE(order[champion].IsChampion());
    EXPECT_EQ(order[champion].match, noSecond ? 13 : 14);
    EXPECT_EQ(order[champion + 1].match, 7);
    EXPECT_TRUE(order.back().IsChampion());
    EXPECT_EQ(order.back().match, 12);
    EXPECT_EQ(tb::ConnectorCount(s), matches + 4);
    const tb::Layout l = tb::LayOut(s, W, H, 128, {}, 0, 0, 0, 0);
    ASSERT_EQ(l.buttons.size(), order.size());
    EXPECT_EQ(int(l.connectors.size()), matches + 4);
    EXPECT_FALSE(l.hasResults);
    // The final right of the winners' final, its second player H + 14 below.
    EXPECT_EQ(l.buttons[14].x, 3 * W + 72);
    EXPECT_EQ(l.buttons[14].y, 7 * H / 2 + 23);
    EXPECT_EQ(l.buttons[15].y, 7 * H / 2 + 23 + H + H + 14);
    // The champion, and the trophy beside it at the same height.
    EXPECT_EQ(l.trophy.y, l.buttons[champion].y);
    EXPECT_EQ(l.trophy.x, l.buttons[champion].x + W + 24);
    // Losers' round 1 one column left of the first round; its second player H + (H + 14) below.
    EXPECT_EQ(l.buttons[champion + 1].x, -(W + 24));
    EXPECT_EQ(l.buttons[champion + 1].y, (2 * H + 4) / 2 - H / 2);
    EXPECT_EQ(l.buttons[champion + 2].y, l.buttons[champion + 1].y + H + H + 14);
    // Losers' round 2 (odd): the second player half a gap nearer.
    EXPECT_EQ(l.buttons[champion + 5].x, -2 * (W + 24));
    // A first-round match's left connector leaves at x 0 towards the losers.
    EXPECT_FLOAT_EQ(l.connectors[1].p[12].x, -14);
    EXPECT_FLOAT_EQ(l.connectors[1].p[13].x, -24);
    // The order's records are the engine's: every match twice, the finals after the winners' rounds.
    for (int n = 4; n <= 64; n *= 2) {
      Tourney t;
      t.SetBracketShape(n, 1, noSecond ? 1 : 0);
      const std::vector<tb::ButtonSlot> o = tb::ButtonOrder(tb::ShapeOf(t));
      ASSERT_EQ(int(o.size()), 2 * t.GetMatchCount() + 2) << n;
      std::vector<int> seen(size_t(t.GetMatchCount()), 0);
      for (const tb::ButtonSlot& b : o)
        if (!b.IsChampion()) ++seen[size_t(b.match)];
      for (int c : seen) EXPECT_EQ(c, 2) << n;
      EXPECT_EQ(t.GetMatch(o[size_t(2 * (n - 1))].match)->round, t.GetFinalRound()) << n;
      EXPECT_EQ(t.GetMatch(o.back().match)->round, t.GetFinalRound() - 1) << n;
      EXPECT_EQ(int(tb::LayOut(tb::ShapeOf(t), W, H, 128, {}, 0, 0, 0, 0).connectors.size()),
                tb::ConnectorCount(tb::ShapeOf(t)));
    }
    const tb::ScrollRanges r = tb::Ranges(s, W, H, 900, 600);
    const int LW = 5 * W + W / 2, RW = (6 - (noSecond ? 1 : 0)) * W + W / 2;
    EXPECT_EQ(r.hMin, -LW);
    EXPECT_EQ(r.hMax, std::max(0, RW - 900));
    EXPECT_EQ(r.vMax, std::max(0, int(1.35 * ((H + 7) * 8 + 10)) - 600));
    const int T = LW + RW;
    EXPECT_EQ(r.firstH, std::clamp((r.hMax + T / 2) / 2 - T / 2, r.hMin, r.hMax));
  }
}

// ---------------------------------------------------------------- the dialog

class TournamentBracketDialog : public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    sim = std::make_unique<rhtest::CareerSimulator>();
    sim->NewCareer();
    human = UI_AddPlayer("Walker!home", 4);
    g_Tourney = &tourney;
  }
  void TearDown() override {
    man.PopAll(true);
    Tick();
    g_Tourney = nullptr;
    sim.reset();
    UiFixture::TearDown();
  }
  void Tick() {
    uiInputEvent e;
    e.time = ++now;
    man.Tick(&e);
    man.DeleteDeferred();
  }
  // A single-elimination field of n: the human in seat 0, roster players after him.
  void Seat(int n) {
    tourney.SetBracketShape(n, 0, 0);
    for (int seat = 0; seat < n; ++seat) {
      TourneyMatch* m = tourney.GetMatch(seat / 2);
      char name[32];
      std::snprintf(name, sizeof name, "Player %02d", seat);
      const int16_t id = int16_t(seat == 0 ? human : UI_AddPlayer(name, 1));
      const int16_t roster = int16_t(seat == 0 ? -1 : seat);
      (seat % 2 ? m->id2 : m->id1) = id;
      (seat % 2 ? m->roster2 : m->roster1) = roster;
    }
  }
  // Every match to its end, player 1 winning 3 to 1 unless the winner's seat is the higher.
  void PlayOut(bool humanLosesFinal) {
    const int R = tourney.GetRoundCount();
    for (int r = 0; r < R; ++r) {
      int count;
      const int start = tourney.GetRoundStart(r, &count);
      for (int i = start; i < start + count; ++i) {
        TourneyMatch* m = tourney.GetMatch(i);
        const bool first = !(humanLosesFinal && r == R - 1);
        m->winnerId = first ? m->id1 : m->id2;
        m->score1 = first ? 3 : 1;
        m->score2 = first ? 1 : 3;
        tourney.SetMatchWinnerNextMatch(i, r);
      }
    }
    tourney.SetFinished(true);
  }
  gwTournamentBracket* Open() {
    auto* d = new gwTournamentBracket(&tourney);
    EXPECT_TRUE(d->CreateDlg(&display, nullptr, nullptr, nullptr)) << log.Text();
    man.Push(d, 0);
    Tick();
    return d;
  }
  static std::string Caption(uiWnd* w) {
    char text[300] = {};
    if (w) w->GetWindowText(text, sizeof text);
    return text;
  }
  static std::string Trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  static uint32_t Colour(uiWnd* w) {
    uint32_t c = 0;
    w->GetTextColor(&c);
    return c;
  }

  std::unique_ptr<rhtest::CareerSimulator> sim;
  Tourney tourney;
  int human = -1;
  uiDlgMan man{nullptr};
  uint32_t now = 100;
};

TEST_F(TournamentBracketDialog, NamesScoresAndTheHumanWhileTheTournamentRuns) {
  Seat(16);
  TourneyMatch* first = tourney.GetMatch(0);
  first->score1 = 2;
  first->score2 = 1;
  // A far too long name is cut with "..".
  TourneyMatch* m3 = tourney.GetMatch(3);
  UIPlayerInfo* longName = UI_GetPlayerRecord(m3->id2);
  const std::string wide(sizeof longName->name - 1, 'W');
  std::snprintf(longName->name, sizeof longName->name, "%s", wide.c_str());
  gwTournamentBracket* d = Open();
  ASSERT_EQ(d->ButtonCount(), 31);
  uiPictureButton* human1 = d->Button(0);
  EXPECT_EQ(human1->GetId(), 256);
  EXPECT_EQ(Trimmed(Caption(human1)), "Walker");
  EXPECT_EQ(Colour(human1), gwTournamentBracket::kHumanColour);
  EXPECT_EQ(Caption(human1->FindChild(1256)), "2");
  EXPECT_EQ(Trimmed(Caption(d->Button(1))), "Player 01");
  EXPECT_EQ(Colour(d->Button(1)), 0xFFFFFFFFu);
  EXPECT_EQ(Caption(d->Button(1)->FindChild(1257)), "1");
  // Padded to the fitted width; the long name shortened to it.
  geRect client;
  human1->GetClientRect(&client);
  const int c = tb::NameWidth(client.right - client.left);
  EXPECT_GE(human1->GetFont()->GetTextWidth(Caption(human1).c_str()), c);
  const std::string cut = Trimmed(Caption(d->Button(7)));
  EXPECT_LT(cut.size(), wide.size());
  EXPECT_NE(cut.find(".."), std::string::npos);
  EXPECT_LE(d->Button(7)->GetFont()->GetTextWidth(cut.c_str()), c);
  // A side nobody has reached yet: no name, no score; nor has the champion's box.
  EXPECT_EQ(Trimmed(Caption(d->Button(16))), "");
  EXPECT_EQ(Caption(d->Button(16)->FindChild(1256 + 16)), "");
  EXPECT_EQ(Trimmed(Caption(d->Button(30))), "");
  // Running: "Career on Hold", no trophy, no results.
  EXPECT_TRUE(d->GetDlgItem(gwTournamentBracket::ID_HOLD)->IsWindowVisible());
  EXPECT_FALSE(d->FindChild(gwTournamentBracket::ID_AREA)
                   ->FindChild(gwTournamentBracket::ID_TROPHY)
                   ->IsWindowVisible());
  EXPECT_FALSE(d->ResultsList()->IsWindowVisible());
  EXPECT_EQ(Caption(d->GetDlgItem(gwTournamentBracket::ID_PLAY)), "Play");
  // The header: the room and the game by the shared names, the length and the field.
  EXPECT_EQ(Caption(d->GetDlgItem(gwTournamentBracket::ID_PLAYERS)), "16 Players");
}

TEST_F(TournamentBracketDialog, HeaderTextsByGameType) {
  struct Case {
    int type, race, points;
    const char* name;
    const char* format;
  };
  const Case cases[] = {{18, 3, 0, "8-Ball US2", "Race to 3"},
                        {21, 1, 0, "8-Ball World Rules", "1 Game"},
                        {1, 1, 40, "Straight Pool", "40 Points"},
                        {15, 2, 0, "Snooker", "Race to 2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Seat(4);
    CareerMatchStart& s = tourney.GameSettingsForUpdate();
    s.gameType = c.type;
    s.raceLength = c.race;
    s.pointsTarget = c.points;
    std::snprintf(s.room, sizeof s.room, "Hawg Pen");
    gwTournamentBracket* d = Open();
    EXPECT_EQ(Caption(d->GetDlgItem(gwTournamentBracket::ID_NAME)), std::string("Hawg Pen - ") + c.name);
    EXPECT_EQ(Caption(d->GetDlgItem(gwTournamentBracket::ID_FORMAT)), c.format);
    man.PopAll(true);
    Tick();
  }
}

TEST_F(TournamentBracketDialog, ScrollingMovesEverythingByTheStep) {
  Seat(32);
  gwTournamentBracket* d = Open();
  Tick();
  const int layouts = d->LayoutCount();
  const tb::Layout before = d->LastLayout();
  Tick();
  EXPECT_EQ(d->LayoutCount(), layouts) << "nothing changed, nothing laid out";
  ASSERT_GT(d->VerticalBar()->GetScrollPos() + 1, 0);
  d->VerticalBar()->SetScrollPos(d->VerticalBar()->GetScrollPos() + 10, false);
  d->HorizontalBar()->SetScrollPos(d->HorizontalBar()->GetScrollPos() + 10, false);
  Tick();
  EXPECT_EQ(d->LayoutCount(), layouts + 1);
  const tb::Layout& after = d->LastLayout();
  ASSERT_EQ(after.buttons.size(), before.buttons.size());
  for (size_t i = 0; i < after.buttons.size(); ++i) {
    EXPECT_EQ(after.buttons[i].x, before.buttons[i].x - 10);
    EXPECT_EQ(after.buttons[i].y, before.buttons[i].y - 10);
  }
  for (size_t i = 0; i < after.connectors.size(); ++i)
    for (int j = 0; j < 14; ++j) {
      EXPECT_FLOAT_EQ(after.connectors[i].p[j].x, before.connectors[i].p[j].x - 10);
      EXPECT_FLOAT_EQ(after.connectors[i].p[j].y, before.connectors[i].p[j].y - 10);
    }
  // Only the buttons inside the area are drawn.
  man.InvalidateTop();
  man.Draw();
  EXPECT_GT(d->ButtonsDrawn(), 0);
  EXPECT_LT(d->ButtonsDrawn(), d->ButtonCount());
}

TEST_F(TournamentBracketDialog, AFinishedBracketShowsTheTrophyAndThePrizeWinners) {
  Seat(16);
  PlayOut(true);
  gwTournamentBracket* d = Open();
  EXPECT_FALSE(d->GetDlgItem(gwTournamentBracket::ID_HOLD)->IsWindowVisible());
  uiWnd* area = d->FindChild(gwTournamentBracket::ID_AREA);
  EXPECT_TRUE(area->FindChild(gwTournamentBracket::ID_TROPHY)->IsWindowVisible());
  EXPECT_TRUE(d->ResultsList()->IsWindowVisible());
  EXPECT_EQ(Caption(d->GetDlgItem(gwTournamentBracket::ID_PLAY)), "OK") << "over: nothing more to play";
  // The champion: the final's player 2 (seat 8), not the human.
  EXPECT_EQ(Trimmed(Caption(d->Button(30))), "Player 08");
  // The rows by the payouts: the winner, the runner-up, then the semi-final losers.
  const int payouts[4] = {8350, 3800, 1500, 1500};
  struct Case {
    int count;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {4, {"Player 08\t$8350", "Walker\t$3800", "Player 04\t$1500", "Player 12\t$1500"}},
      {2, {"Player 08\t$8350", "Walker\t$3800"}},
      {1, {"Player 08\t$8350"}},
  };
  for (const Case& c : cases) EXPECT_EQ(gwTournamentBracket::ResultRows(tourney, payouts, c.count), c.rows);
  // The career's own payouts fill the list (the Garage's tournament pays nobody).
  EXPECT_EQ(d->ResultsList()->GetCount(), g_CareerPlay->TournamentPayouts(std::vector<int>(8).data(), 8));
}

}  // namespace
