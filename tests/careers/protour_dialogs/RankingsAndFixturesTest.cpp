// The rankings and fixtures screens on seasons the career simulator plays.
#include <algorithm>
#include <set>

#include "careers/protour/RHTour.h"
#include "careers/protour/dialogs/gwProTourFixtures.h"
#include "careers/protour/dialogs/gwProTourProfile.h"
#include "careers/protour/dialogs/gwProTourRankings.h"
#include "dialogs/interface/IFGameTypes.h"
#include "tests/careers/protour_dialogs/ProTourScreensTestSupport.h"
#include "tests/support/DialogInput.h"
#include "ui/toolkit/uiScrollBar.h"

using namespace protourscreens;

namespace {

// Plays a seeded season through the fixture, opens a screen on it and compares the text of the
// list rows with the tour's own ranking entries and event results. A row comes back as one string,
// which Cells splits at the tabs and Colour reads the leading colour from, so the checks rest on
// how the screens build that string. PlaySeason has to run before a screen is shown, because it
// sets the current tour and hands the season to the host. The ProTourLook tests need no season and
// call the text and picture helpers directly.
class Rankings : public ScreensFixture {};

// The row's cells between tabs, the name without its colour codes.
std::vector<std::string> Cells(const std::string& row) {
  // Starting with one empty cell means a row without tabs gives one cell, and a tab at the end
  // still leaves an empty last cell to count.
  std::vector<std::string> out(1);
  for (size_t i = 0; i < row.size(); ++i) {
    if (row[i] == '\t') {
      out.emplace_back();
    } else if (row[i] == '\x02') {
      // A colour code is the marker and eight hex digits. With the marker at 0 this moves i to 8,
      // the last digit, and the loop's own step goes on to 9, the first letter.
      i += 8;
    } else {
      out.back() += row[i];
    }
  }
  return out;
}
// Reads the eight digits after the marker at index 0, so it holds only for a row that opens with a
// colour code.
std::string Colour(const std::string& row) { return row.substr(1, 8); }

TEST_F(Rankings, RowsFollowTheSortWithMoneyAlignedAndEventColumns) {
  PlaySeason(1, 4);
  screens.ShowRankings();
  auto* d = Top<gwProTourRankings>();
  ASSERT_NE(d, nullptr) << log.Text();
  RHTour* tour = sim.season.GetTour(1);
  uiListBox* list = d->List();
  int members = 0;
  // Slots with a negative id are empty and get no row.
  for (const RankingEntry& e : tour->rankings) members += e.id >= 0;
  ASSERT_EQ(list->GetCount(), members);
  // Ranking events of the tour, and which of them are played.
  std::vector<const RHEvent*> ranking;
  for (int i = 0; i < tour->EventCount(); ++i)
    if (tour->GetEvent(i)->IsRankingEvent()) ranking.push_back(tour->GetEvent(i));
  ASSERT_GE(ranking.size(), 2u);
  // Rounds half a space to the nearest unit, halves upwards: a space 5 wide gives 3, one 4 wide
  // gives 2.
  const int halfSpace = static_cast<int>(Width(" ") * 0.5 + 0.5);
  const int moneyField = Width("$000,000");
  // Starting values worse than a real row can have, 101 being one above the highest percentage, so
  // the first row passes the order check.
  int lastPoints = 1 << 30, lastPercent = 101, lastRacks = 1 << 30;
  for (int i = 0; i < list->GetCount(); ++i) {
    const std::vector<std::string> c = Cells(Row(list, i));
    // Six fixed cells (name, place, points, money, percentage, racks played), then one for each
    // ranking event.
    ASSERT_EQ(c.size(), 6 + ranking.size()) << Row(list, i);
    // The row carries the player's id, so the entry is found by id and not by its position in the
    // tour's own list.
    const int id = list->GetItemData(i);
    const RankingEntry* e = nullptr;
    for (const RankingEntry& r : tour->rankings)
      if (r.id == id) e = &r;
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(c[0], sim.season.m_opponents[static_cast<size_t>(id)].name);
    EXPECT_EQ(std::stoi(c[1]), i + 1);
    EXPECT_EQ(std::stoi(c[2]), e->points);
    // Money: padded until its width reaches the field less half a space.
    EXPECT_GE(Width(c[3].c_str()), moneyField - halfSpace) << c[3];
    // With one leading space taken off, the text must fall short of the limit, which proves that
    // no more spaces were added than needed.
    if (c[3][0] == ' ') {
      EXPECT_LT(Width(c[3].substr(1).c_str()), moneyField - halfSpace) << c[3];
    }
    // Cutting at the dollar sign drops the padding. A cell without one makes substr throw, which
    // fails the test.
    EXPECT_EQ(c[3].substr(c[3].find('$')), IFFormatMoney(e->cash, false));
    // Whole-number division drops the fraction, so 7 of 9 racks is 77, and a player with no racks
    // counts as 0 instead of dividing by zero.
    const int percent = e->racksPlayed ? e->racksWon * 100 / e->racksPlayed : 0;
    EXPECT_EQ(c[4], (percent < 10 ? " " : "") + std::to_string(percent) + "%");
    EXPECT_EQ(std::stoi(c[5]), e->racksPlayed);
    // Points, then rack-win percentage, then racks played.
    const bool ordered = e->points < lastPoints || (e->points == lastPoints && percent < lastPercent) ||
                         (e->points == lastPoints && percent == lastPercent && e->racksPlayed <= lastRacks);
    EXPECT_TRUE(ordered) << "row " << i;
    lastPoints = e->points, lastPercent = percent, lastRacks = e->racksPlayed;
    for (size_t k = 0; k < ranking.size(); ++k) {
      const std::string& cell = c[6 + k];
      if (!ranking[k]->m_complete) {
        EXPECT_EQ(cell, "  -");
      } else {
        // A member without a result in a played event shows 0 points, unlike the dash of an event
        // still to come.
        const RHEventResult* r = const_cast<RHEvent*>(ranking[k])->FindResult(id);
        EXPECT_EQ(std::stoi(cell), r ? r->points : 0);
      }
    }
  }
  // One header per ranking event, numbered, 52 units apart and 45 wide.
  ASSERT_EQ(d->HeaderCount(), 7 + static_cast<int>(ranking.size()));
  EXPECT_EQ(d->EventColumns(), static_cast<int>(ranking.size()));
  // Header 0 is the bar behind the others and 1 to 6 head the fixed columns, so the event headers
  // begin at 7.
  const geRect first = d->HeaderPlace(7);
  for (int k = 0; k < static_cast<int>(ranking.size()); ++k) {
    EXPECT_EQ(Text(d->Header(7 + k)), std::to_string(k + 1));
    if (k > 0) {
      EXPECT_EQ(d->Header(7 + k)->GetId(), 207 + k);
      EXPECT_NEAR(d->HeaderPlace(7 + k).left, first.left + 52 * k, 1);
      EXPECT_NEAR(d->HeaderPlace(7 + k).right - d->HeaderPlace(7 + k).left, 45, 1);
    }
  }
  // The bar behind the headers ends 5 past the last; the range brings the last header's right edge to the
  // list's width.
  const geRect last = d->HeaderPlace(d->HeaderCount() - 1);
  EXPECT_EQ(d->HeaderPlace(0).right, last.right + 5);
  int lo = 0, hi = 0;
  d->Bar()->GetScrollRange(&lo, &hi);
  // An event's column a click, the end a whole number of them.
  const int overhang = std::max(0, last.right - (list->GetRect().right - list->GetRect().left));
  // Rounds the overhang up to whole columns: 60 gives 111 / 52 = 2 columns, so 104, while 0 stays
  // 0 and 52 stays 52.
  EXPECT_EQ(hi, (overhang + 51) / 52 * 52);
  EXPECT_EQ(d->Bar()->GetLineStep(), 52);
  // Scrolling moves every header left by the bar's position.
  d->Bar()->SetScrollPos(30, false);
  // No tick runs between setting the bar and reading the headers, so the test calls the handler
  // itself.
  d->OnScrollHeaders();
  // HeaderPlace keeps the unscrolled place while GetRect moves. When the headers fit the list, hi
  // is 0 and they must stay where they are.
  for (int i = 0; i < d->HeaderCount(); ++i)
    EXPECT_EQ(d->Header(i)->GetRect().left, d->HeaderPlace(i).left - std::min(30, hi)) << i;
  // The season's game number and the interface's differ: the season was loaded with game 0, and
  // its title takes name 2.
  EXPECT_EQ(Text(d->GetDlgItem(gwProTourRankings::ID_TITLE)),
            std::string(IFGetGameName(2)) + "  - " + sim.season.GetTour(1)->name);
  EXPECT_NE(
      Picture(d->GetDlgItem(gwProTourRankings::ID_DISCIPLINE)).find("icons/protour/256/Discipline_9Ball.tga"),
      std::string::npos);
}

// The rankings open with the human's row in view; the wheel and the bar's
// arrows move the rows one at a time, the horizontal bar's arrows an event's column.
TEST_F(Rankings, OpensAtTheHumansRowAndScrollsByRowsAndColumns) {
  PlaySeason(0, 4);
  screens.ShowRankings();
  auto* d = Top<gwProTourRankings>();
  ASSERT_NE(d, nullptr) << log.Text();
  rhtest::DialogInput input(&man);
  input.Tick();
  uiListBox* list = d->List();
  ASSERT_GT(list->GetCount(), list->GetVisibleRows()) << "a tour longer than the list";
  const int own = list->FindItemData(sim.season.m_playerID);
  ASSERT_GE(own, 0);
  EXPECT_LE(list->GetTopIndex(), own);
  // The rows in view run from the top index up to, but not including, top index plus visible rows.
  EXPECT_LT(own, list->GetTopIndex() + list->GetVisibleRows()) << "his row in view";

  list->SetTopIndex(0, 0);
  input.Tick();
  geRect rows;
  list->GetListRect(&rows);
  const uint32_t over = rhtest::DialogInput::At((rows.left + rows.right) / 2, rows.top + 10);
  // A negative turn moves down the list, one row a notch: from 0 to 1, then two notches to 3, then
  // one back to 2.
  input.Wheel(over, -1);
  EXPECT_EQ(list->GetTopIndex(), 1);
  input.Wheel(over, -2);
  EXPECT_EQ(list->GetTopIndex(), 3);
  input.Wheel(over, 1);
  EXPECT_EQ(list->GetTopIndex(), 2);
  ASSERT_NE(list->GetVerticalBar(), nullptr);
  // The bar lies inside the list, where its arrows take clicks.
  const geRect& bar = list->GetVerticalBar()->GetScreenRect();
  EXPECT_GE(bar.right - bar.left, 16);
  EXPECT_LE(bar.right, list->GetScreenRect().right);
  // Part 2 of a bar is the arrow towards its end and part 0 the one towards its start, for the
  // horizontal bar below as well.
  input.Click(list->GetVerticalBar()->GetPart(2));
  EXPECT_EQ(list->GetTopIndex(), 3);
  input.Click(list->GetVerticalBar()->GetPart(0));
  EXPECT_EQ(list->GetTopIndex(), 2);

  uiScrollBar* h = d->Bar();
  ASSERT_NE(h, nullptr);
  int lo = 0, hi = 0;
  h->GetScrollRange(&lo, &hi);
  // A tour with few ranking events may leave nothing to scroll, and then the arrow has nothing to
  // move.
  if (hi > 0) {
    uiWnd* points = d->GetDlgItem(gwProTourRankings::ID_POINTS);
    const int left = points->GetScreenRect().left;
    input.Click(h->GetPart(2));
    EXPECT_EQ(h->GetScrollPos(), 52) << "an event's column";
    EXPECT_EQ(points->GetScreenRect().left, left - 52);
    EXPECT_EQ(hi % 52, 0) << "the arrows reach the end";
  }
}

// Notes who stands in each zone before the season ends, lets the simulator end it, and compares
// those players with the ones the tours really took in.
TEST_F(Rankings, ZonesAreThePlayersTheSeasonsEndMoves) {
  // A negative count plays on until the human has no event left, so the rankings are final when
  // the zones are read.
  PlaySeason(1, -1);
  const RHSeason& s = sim.season;
  // Before the end: the zones of each tour by its sorted ranking.
  struct Zone {
    std::set<int> up, down;
  };
  std::vector<Zone> zones(static_cast<size_t>(s.NumTours()));
  for (int t = 0; t < s.NumTours(); ++t) {
    RHTour* tour = s.GetTour(t);
    // SeasonEndMoves gives only counts, so the ranking must be in order before a position can say
    // who moves.
    tour->SortRankings();
    // Empty slots are left out, so the lower zone is counted back from the last real member: with
    // 10 members and 3 relegated, positions 7 to 9.
    std::vector<int> ids;
    for (const RankingEntry& e : tour->rankings)
      if (e.id >= 0) ids.push_back(e.id);
    const protourui::TourMoves m = protourui::SeasonEndMoves(s, t);
    for (int i = 0; i < static_cast<int>(ids.size()); ++i) {
      if (i < m.promoted) zones[static_cast<size_t>(t)].up.insert(ids[static_cast<size_t>(i)]);
      if (i >= static_cast<int>(ids.size()) - m.relegated)
        zones[static_cast<size_t>(t)].down.insert(ids[static_cast<size_t>(i)]);
    }
  }
  // Tours are numbered from the lowest, 0, to the top, 3, and tour 1 has neighbours on both sides.
  EXPECT_TRUE(zones[3].up.empty()) << "nothing above the top tour";
  EXPECT_TRUE(zones[0].down.empty()) << "nothing below the lowest tour";
  EXPECT_FALSE(zones[1].up.empty());
  EXPECT_FALSE(zones[1].down.empty());
  sim.EndSeason();
  for (int t = 0; t < s.NumTours(); ++t) {
    const RHTour* tour = s.GetTour(t);
    // A player who leaves this tour is listed by the tour he joins, so promotions are read from
    // the tour above and relegations from the one below. Sets make the order of the lists
    // irrelevant.
    std::set<int> up, down;
    if (tour->GetTourAbove())
      for (int id : tour->GetTourAbove()->promotedIn) up.insert(id);
    if (tour->GetTourBelow())
      for (int id : tour->GetTourBelow()->relegatedIn)
        if (id >= 0) down.insert(id);
    EXPECT_EQ(zones[static_cast<size_t>(t)].up, up) << "tour " << t;
    EXPECT_EQ(zones[static_cast<size_t>(t)].down, down) << "tour " << t;
  }
}

TEST_F(Rankings, RowColoursFollowTheZonesAndOnlyTheNameTakesThem) {
  // Tour 2 has a tour above and one below, so both colours can appear in one list.
  PlaySeason(2, 3);
  screens.ShowRankings();
  auto* d = Top<gwProTourRankings>();
  ASSERT_NE(d, nullptr);
  const protourui::TourMoves m = protourui::SeasonEndMoves(sim.season, 2);
  const int n = d->List()->GetCount();
  ASSERT_GT(m.promoted, 0);
  ASSERT_GT(m.relegated, 0);
  for (int i = 0; i < n; ++i) {
    const std::string row = Row(d->List(), i);
    // Alpha comes first, then red, green and blue. With 30 rows, 5 promoted and 5 relegated, rows
    // 0 to 4 are green, 25 to 29 red and the rest white.
    const std::string want = i < m.promoted ? "FF80FF80" : i >= n - m.relegated ? "FFFF8080" : "FFFFFFFF";
    EXPECT_EQ(Colour(row), want) << i;
    // White must return just before the tab that ends the name, or the zone's colour would run on
    // into the other cells. The literal is split because a hex escape takes in every hex digit
    // that follows it, and the F's would become part of the marker.
    EXPECT_NE(row.find("\x02"
                       "FFFFFFFF\t"),
              std::string::npos);
  }
}

TEST_F(Rankings, BetweenSeasonsTheMessageShowsInstead) {
  // With all the human's events played there is no next one, which is the state between seasons.
  PlaySeason(0, -1);
  screens.ShowRankings();
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(dialogs.boxes[0].title, "Pro Tour");
  EXPECT_EQ(dialogs.boxes[0].body, gwProTourRankings::kBetweenSeasons);
  // The dialog may be gone or may still stand on the stack with its result set, and both count as
  // closed.
  auto* d = dynamic_cast<gwProTourRankings*>(man.GetTop());
  EXPECT_TRUE(!d || d->m_result == UI_RESULT_OK);
}

TEST_F(Rankings, ResultsAndProfileOpenTheSelectedMembersScreens) {
  PlaySeason(1, 2);
  screens.ShowRankings();
  auto* d = Top<gwProTourRankings>();
  ASSERT_NE(d, nullptr);
  d->OnResults();  // no row selected: nothing
  EXPECT_EQ(man.GetTop(), d);
  d->List()->SetCurSel(3);
  // The id is taken from the row before other screens open, and both of them must show this same
  // player.
  const int id = d->List()->GetItemData(3);
  d->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, gwProTourRankings::ID_RESULTS), 0);
  auto* f = Top<gwProTourFixtures>();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->PlayerId(), id);
  f->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, gwProTourFixtures::ID_PROFILE), 0);
  auto* p = Top<gwProTourProfile>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Shown(), id);
  d->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_ROWDBLCLK, gwProTourRankings::ID_LIST), 0);
  EXPECT_EQ(Top<gwProTourProfile>()->Shown(), id);
}

TEST(ProTourLook, AlignmentStopsAtTheReferenceLessHalfASpace) {
  uitest::HeadlessDisplay display;
  const std::string game = rhtest::BinaryDir() + "/game";
  GE_strcpy_s(display.m_baseFolder, sizeof(display.m_baseFolder), game.c_str());
  ASSERT_EQ(display.Init(nullptr, 1024, 768, 32, nullptr), 0);
  geFont* font = display.LoadFont("Verdana11K0_AA", uitest::kFolder, uitest::kArchive);
  ASSERT_TRUE(font && font->IsLoaded());
  auto w = [&](const std::string& t) { return protourui::TextWidth(&display, font, t.c_str()); };
  // The same limit the screens pad to: the width of four zeros less half a space, rounded.
  const int limit = w("0000") - static_cast<int>(w(" ") * 0.5 + 0.5);
  // The values run from one digit, which needs padding, past the four-digit reference to numbers
  // wider than it.
  for (int points : {0, 7, 42, 999, 1000, 10000, 123456}) {
    const std::string t = protourui::AlignedPoints(&display, font, points);
    EXPECT_EQ(t.substr(t.find_first_not_of(' ')), std::to_string(points));
    // A text below the limit is wrong only if it was padded; one without leading spaces passes
    // here.
    EXPECT_TRUE(w(t) >= limit || t[0] != ' ') << points;
    if (t[0] == ' ') {
      EXPECT_LT(w(t.substr(1)), limit) << points;
    }
  }
  EXPECT_EQ(protourui::AlignedPoints(&display, font, 10000), "10000") << "wide enough already";
  // The font is given back while the display that loaded it still exists.
  display.ReleaseFont(font);
}

TEST(ProTourLook, PictureNamesThatWouldLeaveTheirFolderAreRefused) {
  // Refused are the empty name, both kinds of slash, two dots in a row even without a slash, and
  // control characters, among them tab and 0x7F.
  for (const char* bad : {"", "../players", "a/b", "a\\b", "x..y", "tab\there", "\x7f"})
    EXPECT_FALSE(protourui::IsPictureName(bad)) << bad;
  // Spaces, apostrophes and letters outside ASCII must pass. The bytes of such letters are
  // negative where char is signed, so a plain comparison with the space would refuse them.
  for (const char* good : {"Jake Morrow", "O'Neil", "Zoë"})
    EXPECT_TRUE(protourui::IsPictureName(good)) << good;
  EXPECT_EQ(protourui::MultiplierPicture(-1, 96), "");
  EXPECT_EQ(protourui::MultiplierPicture(0, 256), "");
  EXPECT_EQ(protourui::MultiplierPicture(25, 256), "icons/protour/256/25_Multiplier.tga");
  // Indexed by the career's game number; games 3, 4 and 5 share the eight-ball picture.
  const char* const discipline[7] = {"9Ball", "10Ball", "Snooker", "8Ball", "8Ball", "8Ball", "StraightPool"};
  for (int g = 0; g < 7; ++g)
    EXPECT_EQ(protourui::DisciplinePicture(g, 96),
              std::string("icons/protour/96/Discipline_") + discipline[g] + ".tga");
}

class Fixtures : public ScreensFixture {};

TEST_F(Fixtures, PlayedEventsShowPlacesTheRestTbdAndTheTotalsAddUp) {
  PlaySeason(1, 3);
  const RHSeason& s = sim.season;
  RHTour* tour = s.GetTour(1);
  screens.ShowFixtures(s.m_playerID);
  auto* d = Top<gwProTourFixtures>();
  ASSERT_NE(d, nullptr);
  uiListBox* list = d->List();
  // One row for each event of the tour, then the row of totals.
  ASSERT_EQ(list->GetCount(), tour->EventCount() + 1);
  EXPECT_EQ(Text(d->GetDlgItem(gwProTourFixtures::ID_NAME)), protourui::ResolvePlayerName(s, s.m_playerID));
  int money = 0, points = 0;
  // Events up to and including this index count as played, and later ones show TBD.
  const int current = tour->GetCurrentEventIndex();
  for (int i = 0; i < tour->EventCount(); ++i) {
    const std::vector<std::string> c = Cells(Row(list, i));
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0], tour->GetEvent(i)->m_name);
    const RHEventResult* r = tour->GetEvent(i)->FindResult(s.m_playerID);
    if (i > current) {
      EXPECT_EQ(c[1], "TBD") << i;
      // The money cell of an event to come is empty or holds nothing but padding.
      EXPECT_EQ(c[2].find_first_not_of(' '), std::string::npos);
    } else if (!r) {
      EXPECT_EQ(c[1], "DNP") << i;
    } else {
      EXPECT_EQ(c[1], r->label) << i;
      // The sums come from the results and not from the cells, so the total row is checked against
      // the season itself.
      money += r->cash, points += r->points;
      EXPECT_EQ(c[2].substr(c[2].find('$')), IFFormatMoney(r->cash, false));
      EXPECT_EQ(std::stoi(c[3]), r->points);
    }
  }
  const std::vector<std::string> total = Cells(Row(list, tour->EventCount()));
  ASSERT_EQ(total.size(), 4u);
  EXPECT_EQ(total[0], "Total");
  EXPECT_EQ(total[1], "");
  EXPECT_EQ(total[2].substr(total[2].find('$')), IFFormatMoney(money, false));
  EXPECT_EQ(std::stoi(total[3]), points);
  // Without a positive sum the comparison above could pass with zero on both sides.
  EXPECT_GT(points, 0);
}

TEST_F(Fixtures, AMemberOutOfAPlayedEventShowsDnpAndAddsNothing) {
  PlaySeason(1, 3);
  const RHSeason& s = sim.season;
  RHTour* tour = s.GetTour(1);
  // A member of another tour plays none of this tour's events.
  int outsider = -1;
  // Keeps the last filled slot of the top tour. The current tour is still the human's, so the
  // screen lists that tour's events for a player who is not its member.
  for (const RankingEntry& e : s.GetTour(3)->rankings)
    if (e.id >= 0) outsider = e.id;
  ASSERT_GE(outsider, 0);
  screens.ShowFixtures(outsider);
  auto* d = Top<gwProTourFixtures>();
  ASSERT_NE(d, nullptr);
  // Stops at the last played event, as later rows show TBD, and also at the end of the tour's
  // list.
  for (int i = 0; i <= tour->GetCurrentEventIndex() && i < tour->EventCount(); ++i)
    if (!tour->GetEvent(i)->FindResult(outsider)) {
      EXPECT_EQ(Cells(Row(d->List(), i))[1], "DNP") << i;
    }
  const std::vector<std::string> total = Cells(Row(d->List(), tour->EventCount()));
  EXPECT_EQ(total[2].substr(total[2].find('$')), "$0");
  EXPECT_EQ(std::stoi(total[3]), 0);
}

}  // namespace
