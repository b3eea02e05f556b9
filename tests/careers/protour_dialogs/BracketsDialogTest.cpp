// The event bracket screen on seasons the career simulator plays.
#include <set>

#include "careers/protour/RHTour.h"
#include "careers/protour/dialogs/gwProTourBrackets.h"
#include "tests/careers/protour_dialogs/ProTourScreensTestSupport.h"
#include "tests/support/DialogInput.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiScrollBar.h"

using namespace protourscreens;

namespace {

class Brackets : public ScreensFixture {
 protected:
  // The first event of the human's tour that is finished (or not) with him in its field.
  RHEvent* FindEvent(bool finished) {
    RHTour* tour = sim.season.GetTour(sim.season.m_playerTour);
    for (int i = 0; i < tour->EventCount(); ++i) {
      RHEvent* e = tour->GetEvent(i);
      if (!e || (e->m_complete != 0) != finished) continue;
      if (!finished) return e;
      for (const RHEventResult& r : e->m_results)
        if (r.id == sim.season.m_playerID) return e;
    }
    return nullptr;
  }
  gwProTourBrackets* Open(RHEvent* e) {
    screens.ShowBrackets(e);
    auto* d = Top<gwProTourBrackets>();
    if (d) {
      uiInputEvent ev;
      man.Tick(&ev);
    }
    return d;
  }
};

TEST_F(Brackets, FinishedEventShowsChampionTrophyAndResults) {
  PlaySeason(1, 3);
  RHEvent* e = FindEvent(true);
  ASSERT_NE(e, nullptr);
  gwProTourBrackets* d = Open(e);
  ASSERT_NE(d, nullptr) << log.Text();
  const std::vector<protourbracket::BoxSlot> order = protourbracket::BoxOrder(protourbracket::ShapeOf(*e));
  ASSERT_EQ(d->BoxCount(), static_cast<int>(order.size()));
  EXPECT_EQ(Text(d->PlayButton()), "OK");
  EXPECT_FALSE(d->HoldButton()->IsWindowVisible());
  EXPECT_TRUE(d->Trophy()->IsWindowVisible());
  EXPECT_EQ(Text(d->GetDlgItem(gwProTourBrackets::ID_NAME)), e->m_name);
  EXPECT_EQ(Text(d->GetDlgItem(gwProTourBrackets::ID_PLAYERS)), gwProTourBrackets::FieldLine(*e));
  // The champion box names the event's winner, unpadded.
  EXPECT_EQ(Text(d->Box(d->BoxCount() - 1)), protourui::ResolvePlayerName(sim.season, e->m_winner));
  // Every box of a decided match names its player and shows his score;
  // the human's name in orange, the others white.
  int humanBoxes = 0;
  for (int i = 0; i < d->BoxCount(); ++i) {
    const protourbracket::BoxSlot& s = order[static_cast<size_t>(i)];
    if (s.IsChampion() || s.hideNames) continue;
    const RHMatch* m = e->GetMatch(s.match);
    const int id = s.side == 0 ? m->m_player1 : m->m_player2;
    uiPictureButton* box = d->Box(i);
    uint32_t colour = 0;
    box->GetTextColor(&colour);
    if (id >= 0) {
      const std::string name = protourui::ResolvePlayerName(sim.season, id);
      // Padded to the box's width: the whole name, or its start shortened with "..".
      std::string shown = Text(box);
      EXPECT_GT(shown.size(), name.size() / 2);
      shown.erase(shown.find_last_not_of(' ') + 1);
      EXPECT_TRUE(shown == name || (shown.size() > 2 && shown.substr(shown.size() - 2) == ".." &&
                                    name.rfind(shown.substr(0, shown.size() - 2), 0) == 0))
          << shown << " for " << name;
      EXPECT_EQ(Text(box->FindChild(box->GetId() + 1000)),
                std::to_string(s.side == 0 ? m->GetScore1() : m->GetScore2()));
      const bool human = id == sim.season.m_playerID;
      humanBoxes += human;
      EXPECT_EQ(colour, human ? 0xFFF9BB4Au : 0xFFFFFFFFu) << name;
    } else if (id == -2) {
      EXPECT_EQ(Text(box).substr(0, 3), "BYE");
      EXPECT_EQ(Text(box->FindChild(box->GetId() + 1000)), "");
    }
  }
  EXPECT_GT(humanBoxes, 0);
  // A row per placed player, the human's in orange, money aligned at the right.
  int placed = 0;
  for (const RHEventResult& r : e->m_results) placed += r.id >= 0;
  ASSERT_EQ(d->Results()->GetCount(), placed);
  bool humanRow = false;
  int width = -1;
  for (int i = 0; i < placed; ++i) {
    const std::string row = Row(d->Results(), i);
    if (row.rfind("\x02"
                  "FFF9BB4A",
                  0) == 0) {
      humanRow =
          row.find(protourui::ResolvePlayerName(sim.season, sim.season.m_playerID)) != std::string::npos;
    }
    const std::string money = row.substr(row.rfind('\t') + 1);
    const int w = Width(money.c_str());
    if (width >= 0) {
      EXPECT_NEAR(w, width, Width(" ")) << row;
    }
    width = w;
  }
  EXPECT_TRUE(humanRow);
  // OK ends the screen.
  d->NotifyMsg(WM_COMMAND, gwProTourBrackets::ID_PLAY, 0);
  EXPECT_EQ(d->m_result, 1);
}

TEST_F(Brackets, EventToComeOffersPlayAndCareerOnHold) {
  PlaySeason(1, 1);
  RHEvent* e = FindEvent(false);
  ASSERT_NE(e, nullptr);
  gwProTourBrackets* d = Open(e);
  ASSERT_NE(d, nullptr) << log.Text();
  EXPECT_EQ(Text(d->PlayButton()), "Play");
  EXPECT_TRUE(d->HoldButton()->IsWindowVisible());
  EXPECT_FALSE(d->Trophy()->IsWindowVisible());
  EXPECT_FALSE(d->Results()->IsWindowVisible());
  // Scrolling moves the boxes; a double bracket starts scrolled into its losers' side.
  uiScrollBar* h = d->HBar();
  int lo = 0, hi = 0;
  h->GetScrollRange(&lo, &hi);
  if (e->m_format == 1) {
    EXPECT_LT(lo, 0);
    EXPECT_LT(h->GetScrollPos(), 0);
  } else {
    EXPECT_EQ(lo, 0);
  }
  const int first = h->GetScrollPos();
  h->SetScrollPos(lo, false);
  uiInputEvent ev;
  man.Tick(&ev);
  EXPECT_EQ(d->Box(0)->GetRect().left, -lo);
  // Only boxes that meet the area are drawn (in the first view).
  h->SetScrollPos(first, false);
  man.Tick(&ev);
  d->OnPaint(nullptr, false);
  EXPECT_GT(d->BoxesDrawn(), 0);
  if (e->m_fieldSize >= 32) {
    EXPECT_LT(d->BoxesDrawn(), d->BoxCount());
  }
  // Career on Hold cancels the bracket and asks for the careers list.
  d->NotifyMsg(WM_COMMAND, gwProTourBrackets::ID_HOLD, 0);
  EXPECT_EQ(d->m_result, 2);
}

TEST(BracketsText, FormatAndFieldLines) {
  RHEvent e;
  RHEventSetup s;
  s.nPlayers = 32;
  s.game = 0;
  s.format = 0;
  s.winnersRaceTo = 7;
  s.losersRaceTo = 5;
  ASSERT_TRUE(e.Setup(s));
  EXPECT_EQ(gwProTourBrackets::FormatLine(e, 0), "Single Elimination, Race to 7");
  EXPECT_EQ(gwProTourBrackets::FieldLine(e), "32 Players");
  e.m_format = 1;
  EXPECT_EQ(gwProTourBrackets::FormatLine(e, 0), "Double Elimination, Winners Race to 7, Losers Race to 5");
  e.m_winnersPoints = 150;
  e.m_losersPoints = 100;
  EXPECT_EQ(gwProTourBrackets::FormatLine(e, 6),
            "Double Elimination, Winners Race to 7/150 Points, Losers Race to 5/100 Points");
  e.m_format = 0;
  e.m_winnersRaceTo = 3;
  EXPECT_EQ(gwProTourBrackets::FormatLine(e, 6), "Single Elimination, Winners Race to 3/150 Points");
  e.m_winnersRaceTo = 1;
  EXPECT_EQ(gwProTourBrackets::FormatLine(e, 6), "Single Elimination, 150 Points");
  e.m_format = 1;
  EXPECT_EQ(gwProTourBrackets::FormatLine(e, 6), "Double Elimination, Winners 150 Points, Losers 100 Points");
  e.m_type = kEventTourQualifier;
  e.SetQualifierPlaces(8);
  EXPECT_EQ(gwProTourBrackets::FieldLine(e), "32 Players for 8 Spots");
}

}  // namespace

namespace {

// The results of a finished qualifier mark its qualified players green, and no
// one else, also when byes and empty slots sort ahead of them.
TEST_F(Brackets, AQualifiersResultsMarkExactlyItsQualifiers) {
  PlaySeason(1, -1);
  const RHSeason& s = sim.season;
  int checked = 0;
  for (int t = 0; t < s.NumTours(); ++t) {
    RHTour* tour = sim.season.GetTour(t);
    for (int i = 0; i < tour->EventCount(); ++i) {
      RHEvent* e = tour->GetEvent(i);
      if (!e->IsQualifier() || !e->m_complete || e->m_numQualified < 1) continue;
      SCOPED_TRACE(e->m_name);
      // Played as it came, and again with a field of half byes and empty slots.
      for (bool byes : {false, true}) {
        if (byes) {
          std::vector<int> field;
          for (const RHEventResult& r : e->m_results)
            if (r.id >= 0 && r.id != s.m_playerID) field.push_back(r.id);
          e->Reset();
          for (size_t k = 0; k < field.size() && 2 * k < static_cast<size_t>(e->m_fieldSize); ++k)
            e->AddEntrant(field[k]);
          e->AddEntrant(-2);
          e->PadWithByes();
          e->DoRandomDraw();
          e->PlayAllMatches();
          ASSERT_TRUE(e->m_complete);
          ASSERT_LT(e->m_results[0].id, 0) << "byes sort ahead of the finishers";
        }
        std::set<std::string> qualifiers, green;
        for (int q = 0; q < e->m_numQualified; ++q)
          if (e->GetQualifier(q) != s.m_playerID)
            qualifiers.insert(protourui::ResolvePlayerName(s, e->GetQualifier(q)));
        ASSERT_FALSE(qualifiers.empty());
        gwProTourBrackets* d = Open(e);
        ASSERT_NE(d, nullptr) << log.Text();
        for (int r = 0; r < d->Results()->GetCount(); ++r) {
          const std::string row = Row(d->Results(), r);
          if (row.rfind("\x02"
                        "FF80FF80",
                        0) == 0)
            green.insert(row.substr(9, row.find('\t') - 9));
        }
        EXPECT_EQ(green, qualifiers) << (byes ? "with byes" : "as played");
        man.PopAll(true);
        uiInputEvent ev;
        man.Tick(&ev);
        man.DeleteDeferred();
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 0);
}

}  // namespace

namespace {

bool Inside(const geRect& inner, const geRect& outer) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
         inner.bottom <= outer.bottom;
}

// Every bracket the human played opens with his latest match in view; the
// wheel over the bracket moves it a row a notch, the bars' arrows a row and a
// round a click.
TEST_F(Brackets, OpensAtTheHumansMatchAndScrollsByRowsAndRounds) {
  PlaySeason(1, -1);
  rhtest::DialogInput input(&man);
  RHTour* tour = sim.season.GetTour(sim.season.m_playerTour);
  int opened = 0, scrolledAway = 0;
  for (int i = 0; i < tour->EventCount(); ++i) {
    RHEvent* e = tour->GetEvent(i);
    if (!e->m_complete || !e->FindResult(sim.season.m_playerID)) continue;
    SCOPED_TRACE(e->m_name);
    screens.ShowBrackets(e);
    auto* d = Top<gwProTourBrackets>();
    ASSERT_NE(d, nullptr);
    input.Tick();
    const int box = d->HumansBox();
    ASSERT_GE(box, 0);
    geRect area;
    d->Area()->GetWindowRect(&area);
    EXPECT_TRUE(Inside(d->Box(box)->GetScreenRect(), area)) << "his match in view";
    uint32_t colour = 0;
    d->Box(box)->GetTextColor(&colour);
    EXPECT_EQ(colour, 0xFFF9BB4Au) << "the box is his";
    scrolledAway += d->VBar()->GetScrollPos() != 0 || d->HBar()->GetScrollPos() != 0;
    ++opened;

    // The wheel: a notch towards the player shows the next row, away the row above.
    const int row = d->RowStep(), round = d->RoundStep();
    ASSERT_GT(row, 20);
    ASSERT_GT(round, 100);
    int lo = 0, hi = 0;
    d->VBar()->GetScrollRange(&lo, &hi);
    d->VBar()->SetScrollPos(0, false);
    input.Tick();
    const int top = d->Box(0)->GetScreenRect().top;
    const uint32_t over = rhtest::DialogInput::At(area.left + 5, area.bottom - 5);
    input.Wheel(over, -1);
    EXPECT_EQ(d->VBar()->GetScrollPos(), std::min(row, hi));
    EXPECT_EQ(d->Box(0)->GetScreenRect().top, top - std::min(row, hi));
    input.Wheel(over, 3);
    EXPECT_EQ(d->VBar()->GetScrollPos(), 0) << "the wheel stops at the top";
    EXPECT_EQ(d->Box(0)->GetScreenRect().top, top);
    // Every end is reached by whole steps.
    EXPECT_EQ(hi % row, 0);
    int hlo = 0, hhi = 0;
    d->HBar()->GetScrollRange(&hlo, &hhi);
    EXPECT_EQ(hlo % round, 0);
    EXPECT_EQ(hhi % round, 0);
    // The arrows: the vertical bar's lower one a row, the horizontal bar's right one a round.
    if (hi > 0) {
      input.Click(d->VBar()->GetPart(2));
      EXPECT_EQ(d->VBar()->GetScrollPos(), row);
      input.Click(d->VBar()->GetPart(0));
      EXPECT_EQ(d->VBar()->GetScrollPos(), 0);
    }
    if (hhi > hlo) {
      d->HBar()->SetScrollPos(hlo, false);
      input.Tick();
      const int left = d->Box(0)->GetScreenRect().left;
      input.Click(d->HBar()->GetPart(2));
      EXPECT_EQ(d->HBar()->GetScrollPos(), hlo + round);
      EXPECT_EQ(d->Box(0)->GetScreenRect().left, left - round);
    }
    man.PopAll(true);
    input.Tick();
  }
  EXPECT_GT(opened, 1);
  EXPECT_GT(scrolledAway, 0) << "some match lies outside the first view";
}

}  // namespace
