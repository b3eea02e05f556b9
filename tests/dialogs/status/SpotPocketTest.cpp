// The ball spotting dialogs: which cells show, how clicks move a ball between
// the panels, and what OK hands to the game procedure.
#include "dialogs/status/gwSpotPocket.h"
#include "dialogs/status/gwSpotPocketEB.h"
#include "dialogs/status/gwSpotPocketSnooker.h"
#include "tests/dialogs/status/StatusTestSupport.h"

using namespace statustest;

namespace {

class SpotPocket : public uitest::UiFixture {
 protected:
  static std::string Pic(uiWnd* w) {
    geTexture* t = w ? w->GetBitmap(0) : nullptr;
    return t && t->m_fileName ? t->m_fileName : "";
  }
  static void Click(uiDlg& d, int id) { d.NotifyMsg(WM_COMMAND, (uint32_t)id, 0); }
  Calls calls;
};

TEST_F(SpotPocket, NineBallCellsMovesAndOK) {
  MatchRecord m(GT_NINE_BALL, 10);
  g_BallStates[3].d_status = BALL_OFF_TABLE;
  gwSpotPocket d;
  ASSERT_TRUE(d.CreateDlg(&display, nullptr, nullptr, nullptr));
  d.InitDialog();
  // Balls 10 to 15 are not in the game: both their cells are hidden.
  for (int b = 10; b <= 15; ++b) {
    EXPECT_FALSE(d.GetDlgItem(d.OnTableIds()[b - 1])->IsWindowVisible()) << b;
    EXPECT_FALSE(d.GetDlgItem(d.OffTableIds()[b - 1])->IsWindowVisible()) << b;
  }
  // The pocketed 3 stands in the Off Table panel.
  EXPECT_EQ(Pic(d.GetDlgItem(d.OnTableIds()[2])), "GlassBall.tga");
  EXPECT_EQ(Pic(d.GetDlgItem(d.OffTableIds()[2])), "Ball3.tga");
  // Take the 5 off, then put it back: no change left. Take the 1 off; put the 3 back.
  Click(d, d.OnTableIds()[4]);
  EXPECT_EQ(Pic(d.GetDlgItem(d.OffTableIds()[4])), "Ball5.tga");
  Click(d, d.OffTableIds()[4]);
  EXPECT_EQ(Pic(d.GetDlgItem(d.OnTableIds()[4])), "Ball5.tga");
  Click(d, 2);
  Click(d, 2);  // already off: nothing visible changes
  EXPECT_EQ(Pic(d.GetDlgItem(2)), "GlassBall.tga");
  Click(d, d.OffTableIds()[2]);
  // A click on a cell of a ball the game does not have is ignored.
  Click(d, d.OnTableIds()[12]);
  Click(d, gwSpotPocket::ID_OK);
  EXPECT_EQ(calls.Joined(), "SpotBalls 0 1 1 1 1 1 1 1 1 2 2 2 2 2 2");
  EXPECT_EQ(d.m_result, 1);
}

TEST_F(SpotPocket, CancelChangesNothing) {
  MatchRecord m(GT_NINE_BALL, 10);
  gwSpotPocket d;
  ASSERT_TRUE(d.CreateDlg(&display, nullptr, nullptr, nullptr));
  d.InitDialog();
  Click(d, 2);
  Click(d, gwSpotPocket::ID_CANCEL);
  EXPECT_TRUE(calls.list.empty());
  EXPECT_EQ(d.m_result, 2);
}

TEST_F(SpotPocket, SnookerColoursAndReds) {
  MatchRecord m(GT_SNOOKER, 22);
  g_BallStates[5].d_status = BALL_OFF_TABLE;  // the pink
  gwSpotPocketSnooker d;
  ASSERT_TRUE(d.CreateDlg(&display, nullptr, nullptr, nullptr));
  d.InitDialog();
  EXPECT_EQ(Pic(d.GetDlgItem(60)), "GlassBall.tga");
  EXPECT_EQ(Pic(d.GetDlgItem(66)), "BallPink.tga");
  EXPECT_EQ(Pic(d.GetDlgItem(2)), "BallRed.tga");
  Click(d, 66);  // the pink back on
  Click(d, 55);  // the yellow off
  Click(d, gwSpotPocketSnooker::ID_OK);
  EXPECT_EQ(calls.Joined(), "SpotBalls 0 1 1 1 1 1 1 1 1 1 1 1 1 1 1");
}

TEST_F(SpotPocket, EnglishBilliardsFollowsTheShooter) {
  MatchRecord m(GT_ENGLISH_BILLIARDS, 3);
  m.game.h_Shooter = 1;
  m.game.h_CalledPocket = 1;  // the cue-ball swap owner
  gwSpotPocketEB d;
  ASSERT_TRUE(d.CreateDlg(&display, nullptr, nullptr, nullptr));
  d.InitDialog();
  EXPECT_EQ(d.OnTableIds()[0], 3);  // ball 0 in control 3
  EXPECT_EQ(d.OnTableIds()[1], 2);
  Click(d, 3);  // the cue ball off
  Click(d, gwSpotPocketEB::ID_OK);
  EXPECT_EQ(d.Flags()[0], 0);
  EXPECT_EQ(g_BallStates[0].d_status, BALL_OFF_TABLE);
  EXPECT_EQ(d.m_result, 1);
}

}  // namespace
