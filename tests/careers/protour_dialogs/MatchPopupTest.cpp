// The match popup: rack marks and scores by career game, and the popup as the
// bracket opens, places, replaces and closes it on a season the simulator plays.
#include "careers/protour/RHMatch.h"
#include "careers/protour/RHTour.h"
#include "careers/protour/dialogs/gwProTourBrackets.h"
#include "careers/protour/dialogs/gwProTourMatch.h"
#include "tests/careers/protour_dialogs/ProTourScreensTestSupport.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiScrollBar.h"

using namespace protourscreens;

namespace {

const std::string kLower =
    "\x02"
    "FFC0C040";

TEST(RackMarks, MarksAndScoresFollowTheCareerGame) {
  struct Case {
    int game;
    bool won, golden, threeFoul, breakRun;
    int points, high;
    const char* score;
    const char* mark;
  };
  const Case cases[] = {
      {0, true, true, false, true, 1, 0, "1", "GB"},  // a golden break that was also a run-out
      {1, true, false, true, true, 1, 0, "1", "3F"},
      {0, true, false, false, true, 1, 0, "1", "BR"},
      {0, false, false, false, false, 0, 0, "0", ""},
      {3, true, true, false, true, 1, 0, "1", "BR"},  // no golden break in eight-ball
      {4, true, false, true, true, 1, 0, "1", "3F"},
      {5, true, false, false, false, 1, 0, "1", ""},
      {2, true, false, false, false, 57, 40, "57", ""},
      {2, true, false, false, false, 70, 41, "70", "(41)"},
      {6, true, false, false, false, 100, 15, "100", ""},
      {6, false, false, false, false, 62, 16, "62", "(16)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.game) + " " + c.mark);
    RHGameRecord r;
    r.won = c.won;
    r.played = 1;
    r.goldenBreak = c.golden;
    r.threeFoulWin = c.threeFoul;
    r.breakAndRun = c.breakRun;
    r.points = c.points;
    r.highRun = c.high;
    EXPECT_EQ(RackScoreText(r, c.game), c.score);
    EXPECT_EQ(RackMarkText(r, c.game), c.mark);
  }
}

class MatchPopup : public ScreensFixture {
 protected:
  // A finished event of the human's tour and its bracket, laid out.
  gwProTourBrackets* OpenFinished() {
    RHTour* tour = sim.season.GetTour(sim.season.m_playerTour);
    for (int i = 0; i < tour->EventCount(); ++i) {
      RHEvent* e = tour->GetEvent(i);
      if (!e || !e->m_complete) continue;
      event = e;
      screens.ShowBrackets(e);
      auto* d = Top<gwProTourBrackets>();
      Tick();
      return d;
    }
    return nullptr;
  }
  void Tick() {
    uiInputEvent ev;
    man.Tick(&ev);
  }
  static uint32_t At(int x, int y) { return static_cast<uint32_t>(x) | static_cast<uint32_t>(y) << 16; }
  void ClickMatch(gwProTourBrackets* d, int match, uint32_t where) {
    d->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, gwProTourBrackets::ID_FIRST_BOX + match), where);
  }
  RHEvent* event = nullptr;
};

TEST_F(MatchPopup, ADecidedMatchShowsItsRacksPlacedInsideTheArea) {
  PlaySeason(1, 3);
  gwProTourBrackets* d = OpenFinished();
  ASSERT_NE(d, nullptr) << log.Text();
  // The first decided match between two players.
  int index = -1;
  for (int i = 0; i < event->m_numMatches && index < 0; ++i) {
    const RHMatch* m = event->GetMatch(i);
    if (m->m_player1 >= 0 && m->m_player2 >= 0 && m->GetWinner() >= 0 && m->GetScore1() != m->GetScore2())
      index = i;
  }
  ASSERT_GE(index, 0);
  RHMatch* m = event->GetMatch(index);
  geRect area;
  d->Area()->GetWindowRect(&area);
  // A click near the area's bottom right corner: the popup ends at its right and bottom edges.
  ClickMatch(d, index, At(area.right - 3, area.bottom - 3));
  gwProTourMatch* p = d->Popup();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(man.GetTop(), d) << "never on the dialog stack";
  EXPECT_TRUE(p->IsWindowVisible());
  geRect r;
  p->GetWindowRect(&r);
  EXPECT_EQ(r.right, area.right);
  EXPECT_EQ(r.bottom, area.bottom);
  // Names, and the lower match score in the loser's colour.
  EXPECT_EQ(Text(p->GetDlgItem(gwProTourMatch::ID_NAME1)),
            protourui::ResolvePlayerName(sim.season, m->m_player1));
  EXPECT_EQ(Text(p->GetDlgItem(gwProTourMatch::ID_NAME2)),
            protourui::ResolvePlayerName(sim.season, m->m_player2));
  const bool firstLost = m->GetScore1() < m->GetScore2();
  EXPECT_EQ(Text(p->GetDlgItem(gwProTourMatch::ID_SCORE1)),
            (firstLost ? kLower : "") + std::to_string(m->GetScore1()));
  EXPECT_EQ(Text(p->GetDlgItem(gwProTourMatch::ID_SCORE2)),
            (firstLost ? "" : kLower) + std::to_string(m->GetScore2()));
  // A row for every rack both played, strips blue then yellow, the rack loser's text coloured.
  int played = 0;
  while (played < m->m_maxGames && m->GetGameRecord(m->m_player1, played)->played &&
         m->GetGameRecord(m->m_player2, played)->played)
    ++played;
  ASSERT_EQ(p->RowCount(), played);
  ASSERT_GT(played, 0);
  for (int g = 0; g < played; ++g) {
    SCOPED_TRACE(g);
    EXPECT_NE(Picture(p->RowPart(g, 0)).find(g % 2 ? "MatchInfoHeaderYellow.tga" : "MatchInfoHeaderBlue.tga"),
              std::string::npos);
    EXPECT_EQ(Text(p->RowPart(g, 1)), std::to_string(g + 1));
    const RHGameRecord* a = m->GetGameRecord(m->m_player1, g);
    const RHGameRecord* b = m->GetGameRecord(m->m_player2, g);
    const std::string t1 = Text(p->RowPart(g, 2)), t2 = Text(p->RowPart(g, 3));
    EXPECT_EQ(t1, (b->won && !a->won ? kLower : "") + RackScoreText(*a, 0) + " " + RackMarkText(*a, 0));
    EXPECT_EQ(t2, (a->won && !b->won ? kLower : "") + RackScoreText(*b, 0) + " " + RackMarkText(*b, 0));
    // Rows stand one under the other.
    if (g > 0) {
      EXPECT_GT(p->RowPart(g, 0)->GetRect().top, p->RowPart(g - 1, 0)->GetRect().top);
    }
  }
  // The bar scrolls the rows.
  int lo = 0, hi = 0;
  p->ScrollBar()->GetScrollRange(&lo, &hi);
  EXPECT_EQ(lo, 0);
  if (hi > 0) {
    const int top = p->RowPart(0, 0)->GetRect().top;
    p->ScrollBar()->SetScrollPos(10, false);
    Tick();
    EXPECT_EQ(p->RowPart(0, 0)->GetRect().top, top - 10);
  }
  d->OnPaint(nullptr, false);
  // OK asks the bracket to close it from within its own notification; it goes on the next tick.
  p->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, gwProTourMatch::ID_OK), 0);
  EXPECT_EQ(d->Popup(), nullptr);
  Tick();
  d->OnPaint(nullptr, false);
}

TEST_F(MatchPopup, ByesEmptySlotsAndAnUndecidedFinalOpenNothingAndAClickReplacesThePopup) {
  PlaySeason(1, 3);
  gwProTourBrackets* d = OpenFinished();
  ASSERT_NE(d, nullptr);
  int played = -1, other = -1, bye = -1;
  for (int i = 0; i < event->m_numMatches; ++i) {
    const RHMatch* m = event->GetMatch(i);
    if (m->m_player1 < 0 || m->m_player2 < 0) {
      if (bye < 0) bye = i;
    } else if (played < 0) {
      played = i;
    } else if (other < 0) {
      other = i;
    }
  }
  ASSERT_GE(other, 0);
  geRect area;
  d->Area()->GetWindowRect(&area);
  const uint32_t where = At(area.left + 5, area.top + 5);
  ClickMatch(d, played, where);
  gwProTourMatch* first = d->Popup();
  ASSERT_NE(first, nullptr);
  ClickMatch(d, other, where);
  ASSERT_NE(d->Popup(), nullptr);
  EXPECT_NE(d->Popup(), first);
  EXPECT_EQ(d->Popup()->Match(), event->GetMatch(other));
  geRect r;
  d->Popup()->GetWindowRect(&r);
  EXPECT_EQ(r.left, area.left + 5);
  EXPECT_EQ(r.top, area.top + 5);
  if (bye >= 0) {
    ClickMatch(d, bye, where);
    EXPECT_EQ(d->Popup(), nullptr) << "a bye opens nothing and the open popup goes";
  }
  // An undecided deciding match of a double bracket opens nothing.
  const protourbracket::Shape& shape = d->Shape();
  if (shape.doubleElim && shape.secondFinal >= 0) {
    RHMatch* last = event->GetMatch(shape.secondFinal);
    if (last->GetWinner() < 0) {
      ClickMatch(d, shape.secondFinal, where);
      EXPECT_EQ(d->Popup(), nullptr);
    }
  }
  Tick();
}

}  // namespace
