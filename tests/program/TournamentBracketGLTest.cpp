// The tournament bracket drawn by the device display under Xvfb with the
// program folder's art, saved for a person to look at
// (test-output/tournament-bracket.png, tournament-bracket-finished.png): the
// connectors in their colour along the arcs and clipped to the bracket area,
// the names in their buttons, and once the tournament is over the trophy by
// the champion with the prize winners' list.
#include <algorithm>
#include <cstdio>

#include "careers/hustler/CareerPlay.h"
#include "careers/hustler/Tourney.h"
#include "careers/hustler/dialogs/gwTournamentBracket.h"
#include "profiles/players/UIDatabase.h"
#include "tests/support/CareerSimulator.h"
#include "tests/ui/toolkit/DisplayWindowFixture.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiScrollBar.h"

namespace {

using uitest::kH;
using uitest::kW;

class TournamentBracketGL : public uitest::DisplayWindowFixture {
 protected:
  void SetUp() override {
    uitest::DisplayWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    sim = std::make_unique<rhtest::CareerSimulator>();
    sim->NewCareer();
    // The Deep Pockets' sixteen-player tournament.
    g_CareerPlay->EnterRoom(g_CareerPlay->Room(3).number);
    g_Tourney = &tourney;
    tourney.SetBracketShape(16, 0, 0);
    const int human = UI_AddPlayer("Walker", 4);
    for (int seat = 0; seat < 16; ++seat) {
      TourneyMatch* m = tourney.GetMatch(seat / 2);
      char name[32];
      std::snprintf(name, sizeof name, "Player %02d", seat);
      const int16_t id = int16_t(seat == 5 ? human : UI_AddPlayer(name, 1));
      (seat % 2 ? m->id2 : m->id1) = id;
      (seat % 2 ? m->roster2 : m->roster1) = int16_t(seat == 5 ? -1 : seat);
    }
    CareerMatchStart& s = tourney.GameSettingsForUpdate();
    s.gameType = 2;
    s.raceLength = 5;
    std::snprintf(s.room, sizeof s.room, "Deep Pockets");
  }
  void TearDown() override {
    man.PopAll(true);
    uiInputEvent e;
    man.Tick(&e);
    man.DeleteDeferred();
    g_Tourney = nullptr;
    sim.reset();
    uitest::DisplayWindowFixture::TearDown();
  }
  // The rounds up to (not including) this one decided, player 1 winning 5 to 2.
  void Decide(int rounds) {
    for (int r = 0; r < rounds; ++r) {
      int count;
      const int start = tourney.GetRoundStart(r, &count);
      for (int i = start; i < start + count; ++i) {
        TourneyMatch* m = tourney.GetMatch(i);
        m->winnerId = m->id1;
        m->score1 = 5;
        m->score2 = 2;
        tourney.SetMatchWinnerNextMatch(i, r);
      }
    }
  }
  gwTournamentBracket* Open() {
    auto* d = new gwTournamentBracket(&tourney);
    EXPECT_TRUE(d->CreateDlg(display, nullptr, nullptr, nullptr)) << log.Text();
    man.Push(d, 0);
    Tick();
    return d;
  }
  void Tick() {
    uiInputEvent e;
    e.time = ++now;
    man.Tick(&e);
    man.DeleteDeferred();
  }
  std::vector<uint32_t> Frame() {
    display->m_clearColour = 0xFF000000;
    display->Clear();
    display->BeginScene();
    man.InvalidateTop();
    man.Draw();
    display->EndScene();
    return Back();
  }
  // How near a pixel is to the connector colour (0 exact, larger farther).
  static int Distance(uint32_t c) {
    return std::abs(Ch(c, 16) - 0xD8) + std::abs(Ch(c, 8) - 0x9A) + std::abs(Ch(c, 0) - 0xFF);
  }
  // The nearest of a point's 3 x 3 pixels to the connector colour.
  static int Nearest(const std::vector<uint32_t>& px, float x, float y) {
    int best = 1000;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int ix = int(x + 0.5f) + dx, iy = int(y + 0.5f) + dy;
        if (ix >= 0 && iy >= 0 && ix < kW && iy < kH) best = std::min(best, Distance(At(px, ix, iy)));
      }
    return best;
  }

  std::unique_ptr<rhtest::CareerSimulator> sim;
  Tourney tourney;
  uiDlgMan man{nullptr};
  uint32_t now = 100;
};

TEST_F(TournamentBracketGL, ARunningBracketAndAFinishedOne) {
  Decide(1);
  gwTournamentBracket* d = Open();
  std::vector<uint32_t> px = Frame();
  Save("tournament-bracket.png", px);
  const geRect area = d->FindChild(gwTournamentBracket::ID_AREA)->GetScreenRect();
  // Along the first match's arcs and down between them: the connector colour.
  const tourneybracket::Connector& c = d->LastLayout().connectors[0];
  for (int j : {1, 3, 5, 6, 8, 10}) EXPECT_LT(Nearest(px, c.p[j].x, c.p[j].y), 60) << j;
  EXPECT_LT(Nearest(px, (c.p[12].x + c.p[13].x) / 2, c.p[12].y), 60) << "the stub";
  // The human's button carries the highlight's orange in its text.
  const geRect human = d->Button(5)->GetScreenRect();
  int orange = 0;
  for (int y = human.top; y < human.bottom; ++y)
    for (int x = human.left; x < human.right; ++x) {
      const uint32_t p = At(px, x, y);
      orange += Ch(p, 16) > 200 && Ch(p, 8) > 140 && Ch(p, 8) < 215 && Ch(p, 0) < 120;
    }
  EXPECT_GT(orange, 15);

  // Scrolled right and down: connectors out of the area are cut at its edges.
  d->VerticalBar()->SetScrollPos(1000, false);
  d->HorizontalBar()->SetScrollPos(250, false);
  Tick();
  px = Frame();
  Save("tournament-bracket-scrolled.png", px);
  int outside = 0, tried = 0;
  for (const tourneybracket::Connector& k : d->LastLayout().connectors)
    for (const tourneybracket::Point& p : k.p) {
      const bool left = p.x < area.left - 4 && p.x > 2 && p.y > area.top && p.y < area.bottom;
      const bool above = p.y < area.top - 4 && p.y > 2 && p.x > area.left && p.x < area.right;
      if (!left && !above) continue;
      ++tried;
      outside += Nearest(px, p.x, p.y) < 60;
    }
  EXPECT_GT(tried, 20);
  EXPECT_EQ(outside, 0);
  man.PopAll(true);
  Tick();

  // Over: the trophy by the champion and the prize winners' list.
  Decide(4);
  tourney.SetFinished(true);
  d = Open();
  d->HorizontalBar()->SetScrollPos(d->HorizontalBar()->GetScrollPos() + 600, false);
  Tick();
  px = Frame();
  Save("tournament-bracket-finished.png", px);
  const geRect trophy =
      d->FindChild(gwTournamentBracket::ID_AREA)->FindChild(gwTournamentBracket::ID_TROPHY)->GetScreenRect();
  int gold = 0;
  for (int y = std::max(trophy.top, area.top); y < std::min(trophy.bottom, area.bottom); ++y)
    for (int x = std::max(trophy.left, area.left); x < std::min(trophy.right, area.right); ++x) {
      const uint32_t p = At(px, x, y);
      gold += Ch(p, 16) > 150 && Ch(p, 8) > 90 && Ch(p, 0) < Ch(p, 8) - 40;
    }
  EXPECT_GT(gold, 1500) << "the cup";
  EXPECT_EQ(d->ResultsList()->GetCount(), 4);
  const geRect list = d->ResultsList()->GetScreenRect();
  int bright = 0;
  for (int y = std::max(list.top, area.top); y < std::min(list.bottom, area.bottom); ++y)
    for (int x = std::max(list.left, area.left); x < std::min(list.right, area.right); ++x)
      bright += Luma(At(px, x, y)) > 200;
  EXPECT_GT(bright, 100) << "the rows' text";
  EXPECT_FALSE(log.Contains("Could not load texture")) << log.Text();
}

}  // namespace
