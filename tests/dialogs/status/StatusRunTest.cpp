// The Run and Brk columns of the status display through a run played out:
// real shots on the pool table judged by the game's rules, the panel read
// after each as the turn logic refreshes it.
#include <string>

#include "dialogs/status/gwStatus.h"
#include "tests/dialogs/status/StatusTestSupport.h"
#include "tests/match/rules/RulesPocketShots.h"

using namespace statustest;

namespace {

class StatusRun : public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    ASSERT_TRUE(status.CreateDlg(&display, nullptr, nullptr, nullptr));
    status.InitDialog();
  }
  std::string Cell(int row, int col) {
    char buf[64] = {};
    status.GetDlgItem(gwStatus::kScoreIds[row][col])->GetWindowText(buf, sizeof buf);
    return buf;
  }
  Inputs in;
  rhtest::RecordingDialogsLink dialogs;
  gwStatus status;
};

}  // namespace

// Straight Pool: three balls in a row count 1, 2, 3 in the shooter's Run
// column; the safe shot that ends the run leaves his 3 standing while the
// other player's run starts from 0 and counts on.
TEST_F(StatusRun, StraightPoolRunCountsAndStandsAfterTheInning) {
  pocketshots::Pool t(GT_STRAIGHT_POOL);
  Game& g = t.game();
  g.h_GameGoal = 100;
  const auto refresh = [&] { status.UpdateScores(); };
  pocketshots::Pool::Leave({1, 2, 3, 4, 5, 6});
  refresh();
  EXPECT_EQ(Cell(0, 2), "  0");
  EXPECT_EQ(Cell(1, 2), "  0");
  for (int ball = 1; ball <= 3; ++ball) {
    SCOPED_TRACE(ball);
    t.Pot(ball);
    ASSERT_EQ(g.h_Pocketed, 1u << (ball - 1)) << "tally";
    ASSERT_EQ(g.h_Shooter, 0) << "the run goes on";
    refresh();
    EXPECT_EQ(Cell(0, 0), std::string("  ") + char('0' + ball)) << "the points";
    EXPECT_EQ(Cell(0, 2), std::string("  ") + char('0' + ball)) << "the run so far";
  }
  t.ToCushion(5);  // a safe shot: legal, nothing made
  ASSERT_EQ(g.h_ResultCode, 0);
  ASSERT_EQ(g.h_Shooter, 1) << "the run ended";
  refresh();
  EXPECT_EQ(Cell(0, 2), "  3") << "the ended run stands";
  EXPECT_EQ(Cell(1, 2), "  0") << "the new inning starts at 0";
  t.Pot(4);
  ASSERT_EQ(g.h_Shooter, 1);
  refresh();
  EXPECT_EQ(Cell(1, 2), "  1");
  EXPECT_EQ(Cell(0, 2), "  3");
}

// Snooker's and English Billiards' break and the carom games' run read the
// same per-side count the rules keep; a Straight Pool foul can take a run
// below zero.
TEST_F(StatusRun, EveryRunColumnReadsTheSidesRun) {
  for (int type : {GT_SNOOKER, GT_THREE_CUSHION, GT_ENGLISH_BILLIARDS, GT_STRAIGHT_POOL}) {
    SCOPED_TRACE(type);
    MatchRecord m(type);
    m.game.h_Shooter = 1;
    m.game.h_PendingSpots[0] = 12;
    m.game.h_PendingSpots[1] = static_cast<uint16_t>(type == GT_STRAIGHT_POOL ? -1 : 5);
    status.UpdateScores();
    EXPECT_EQ(Cell(0, 2), " 12");
    EXPECT_EQ(Cell(1, 2), type == GT_STRAIGHT_POOL ? " -1" : "  5");
  }
}
