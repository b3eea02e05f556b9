// The result check of every family and the foul-kick score, on hand-filled
// simulated shots.
#include <gtest/gtest.h>

#include <functional>

#include "physics/bde.h"
#include "tests/opponent/eval/EvalTestSupport.h"

using namespace evaltest;

namespace {

// Judges hand-filled shots through the evaluator and compares the verdict: the shooter stays, the
// turn passes, or the outcome is unwanted. No ball is simulated; a row's lambda writes first
// contact, pocketed balls and rule state straight into the fixture that the evaluator reads. The
// order for a row is fixture reset, game type, lambda, idea, check, since later steps build on
// earlier ones. Two further tests cover the corner-triangle limit, which depends on the global
// game object, and the small score given to kicks that foul.
class ResultTest : public EvalTest {
 protected:
  // Besides the framework's call before each test, the table loops call this again for every row,
  // so it has to restore whatever a row may have changed on the table.
  void SetUp() override {
    EvalTest::SetUp();
    geo.SetBall(0, 0, -20);
    // Puts the balls in a row across the table at z = 20, 3 apart: ball 1 at x = -18, ball 7 at 0,
    // ball 15 at 24. All fifteen are present, so a row that needs a cleared group must remove
    // those balls itself.
    for (int32_t b = 1; b <= 15; ++b) geo.SetBall(b, -21.0 + 3.0 * b, 20.0);
  }
};

// One outcome to judge. The order of the members matters because the rows are written as
// positional initialisers.
struct Case {
  const char* what;
  int32_t game;
  ShotIdea idea;
  // Fills in the shot on the fixture. It runs after the game type and ball count are set, so it
  // may also change the snapshot or take balls off the table.
  std::function<void(EvalTest&)> shot;
  int32_t expected;
  // Search-mode bits handed to CheckResult; rows that leave them out get 0. With bit 0 set, an
  // 8-ball safety that hits ball 3 and pockets nothing is expected to stay.
  int32_t mode = 0;
};

// Safeties, kicks and caroms leave the pocket at POCKET_NONE; only combinations here name a second
// ball. The casts narrow to the one-byte fields of ShotIdea, so the arguments must fit in 0 to
// 255.
ShotIdea MakeIdea(int32_t type, int32_t ball, int32_t pocket = POCKET_NONE, int32_t second = 0) {
  ShotIdea i;
  i.shotType = static_cast<uint8_t>(type);
  i.objectBall = static_cast<uint8_t>(ball);
  i.secondBall = static_cast<uint8_t>(second);
  i.pocket = static_cast<uint8_t>(pocket);
  return i;
}

// Neighbouring rows often differ in a single fact, so that a failure points at the rule concerned.
// Keep such pairs together when adding rows.
TEST_F(ResultTest, EachFamilyJudgesItsOutcomes) {
  const Case cases[] = {
      // Called pocket (Straight Pool and the basic games).
      {"pot as planned", GT_STRAIGHT_POOL, MakeIdea(IDEA_POT_STUN, 3, 2),
       [](EvalTest& t) {
         t.Hit(3);
         t.Pocket(3, 2);
       },
       EVAL_STAYS},
      {"the ball into another pocket", GT_STRAIGHT_POOL, MakeIdea(IDEA_POT_STUN, 3, 2),
       [](EvalTest& t) {
         t.Hit(3);
         // The planned ball drops, but into pocket 0 instead of the idea's pocket 2, which is
         // enough to make it unwanted.
         t.Pocket(3, 0);
       },
       EVAL_UNWANTED},
      {"nothing down, a cushion", GT_BASIC_POCKET, MakeIdea(IDEA_POT_STUN, 3, 2), [](EvalTest& t) { t.Hit(3); },
       EVAL_TURN_PASSES},
      {"nothing down, no cushion", GT_BASIC_POCKET, MakeIdea(IDEA_POT_STUN, 3, 2),
       [](EvalTest& t) { t.Hit(3, false); }, EVAL_UNWANTED},
      {"another ball first", GT_BOWLLIARDS, MakeIdea(IDEA_POT_STUN, 3, 2), [](EvalTest& t) { t.Hit(4); },
       EVAL_UNWANTED},
      {"scratch", GT_STRAIGHT_POOL, MakeIdea(IDEA_POT_STUN, 3, 2),
       [](EvalTest& t) {
         t.Hit(3);
         t.Pocket(0, 1);
       },
       EVAL_UNWANTED},
      {"illegal physics result", GT_STRAIGHT_POOL, MakeIdea(IDEA_POT_STUN, 3, 2),
       [](EvalTest& t) {
         t.Hit(3);
         // Contact matches the plan, so the verdict must come from the illegal result alone.
         t.shot.illegalResult = 4;
       },
       EVAL_UNWANTED},
      {"a Straight Pool safety may pocket", GT_STRAIGHT_POOL, MakeIdea(IDEA_SAFETY, 3),
       [](EvalTest& t) {
         t.Hit(3);
         // Ball 5 was not part of the idea. The next row repeats this shot under 15-Ball, where
         // the same drop is unwanted.
         t.Pocket(5, 1);
       },
       EVAL_STAYS},
      {"a 15-Ball safety may not", GT_FIFTEEN_BALL, MakeIdea(IDEA_SAFETY, 3),
       [](EvalTest& t) {
         t.Hit(3);
         t.Pocket(5, 1);
       },
       EVAL_UNWANTED},
      {"a combination expects its second ball", GT_STRAIGHT_POOL, MakeIdea(IDEA_COMBO_STUN, 3, 2, 5),
       [](EvalTest& t) {
         t.Hit(3);
         // First contact is on the object ball 3, while the ball that has to reach pocket 2 is the
         // idea's second ball, 5.
         t.Pocket(5, 2);
       },
       EVAL_STAYS},
      // Rotation with push-out.
      {"push-out declared: anything hit", GT_NINE_BALL, MakeIdea(IDEA_PUSH_OUT, 1),
       [](EvalTest& t) {
         // Bit 0x10 of the shot flags declares the push-out. It lifts both the first-contact rule,
         // as ball 7 is struck instead of 1, and the need for a cushion, which the false below
         // denies.
         t.snap.shotFlags = 0x10;
         t.Hit(7, false);
       },
       EVAL_STAYS},
      {"push-out declared: nothing hit", GT_NINE_BALL, MakeIdea(IDEA_PUSH_OUT, 1),
       [](EvalTest& t) { t.snap.shotFlags = 0x10; }, EVAL_STAYS},
      {"push-out declared: the cue ball drops", GT_TEN_BALL, MakeIdea(IDEA_PUSH_OUT, 1),
       [](EvalTest& t) {
         t.snap.shotFlags = 0x10;
         // Losing the cue ball remains unwanted even when a push-out has been declared.
         t.Pocket(0, 4);
       },
       EVAL_UNWANTED},
      {"9-Ball: a kick that drops any ball", GT_NINE_BALL, MakeIdea(IDEA_KICK_TWO_RAIL, 1),
       [](EvalTest& t) {
         t.Hit(1);
         // Ball 6 is not the idea's ball, yet a kick that first hits the ball on keeps the turn
         // with it. Rotation, in the next row, does not grant this.
         t.Pocket(6, 3);
       },
       EVAL_STAYS},
      {"Rotation: the same kick has no such exception", GT_ROTATION, MakeIdea(IDEA_KICK_TWO_RAIL, 1),
       [](EvalTest& t) {
         t.Hit(1);
         t.Pocket(6, 3);
       },
       EVAL_UNWANTED},
      {"9-Ball: the wrong ball first", GT_NINE_BALL, MakeIdea(IDEA_POT_STUN, 1, 3), [](EvalTest& t) { t.Hit(2); },
       EVAL_UNWANTED},
      {"9-Ball: a safety that pockets", GT_SIX_BALL, MakeIdea(IDEA_SAFETY, 1),
       [](EvalTest& t) {
         t.Hit(1);
         t.Pocket(1, 3);
       },
       EVAL_UNWANTED},
      // Bank Pool and Honolulu.
      {"bank pool: a bank as planned", GT_BANK_POOL, MakeIdea(IDEA_BANK_STUN, 4, 5),
       [](EvalTest& t) {
         t.Hit(4);
         t.Pocket(4, 5);
       },
       EVAL_STAYS},
      {"bank pool: a straight pot counts for nothing", GT_BANK_POOL, MakeIdea(IDEA_POT_STUN, 4, 5),
       [](EvalTest& t) {
         // Same contact and same pocket as the bank above; only the idea's shot type differs, so
         // the type decides whether the pot counts.
         t.Hit(4);
         t.Pocket(4, 5);
       },
       EVAL_UNWANTED},
      {"honolulu: a kick pot without a qualifying ball", GT_HONOLULU, MakeIdea(IDEA_KICK_POT, 4, 5),
       [](EvalTest& t) {
         t.Hit(4);
         t.Pocket(4, 5);
       },
       EVAL_UNWANTED},
      {"honolulu: with one", GT_HONOLULU, MakeIdea(IDEA_KICK_POT, 4, 5),
       [](EvalTest& t) {
         t.Hit(4);
         t.Pocket(4, 5);
         // The one difference from the row before: a qualifying ball recorded by the shot turns
         // the same kick pot into a success.
         t.shot.qualifyingBall = 4;
       },
       EVAL_STAYS},
      // Cribbage.
      {"cribbage: a plain hit may strike any ball", GT_CRIBBAGE, MakeIdea(IDEA_HIT, 4),
       [](EvalTest& t) {
         // The idea names ball 4 but ball 9 is struck and pocketed: for a plain hit the object
         // ball is not binding.
         t.Hit(9);
         t.Pocket(9, 1);
       },
       EVAL_STAYS},
      {"cribbage: a safety that pockets", GT_CRIBBAGE, MakeIdea(IDEA_SAFETY, 4),
       [](EvalTest& t) {
         t.Hit(4);
         t.Pocket(4, 1);
       },
       EVAL_UNWANTED},
      // Snooker.
      {"snooker: nothing potted, no cushion", GT_SNOOKER, MakeIdea(IDEA_POT_STUN, 9, 1),
       [](EvalTest& t) { t.Hit(9, false); }, EVAL_TURN_PASSES},
      {"snooker: the red as planned", GT_SNOOKER, MakeIdea(IDEA_POT_STUN, 9, 1),
       [](EvalTest& t) {
         t.Hit(9);
         t.Pocket(9, 1);
         // A second red falling along with the planned one does no harm while reds are on. Compare
         // the next row, where ball 10 drops beside a colour.
         t.Pocket(10, 2);
       },
       EVAL_STAYS},
      {"snooker: with a colour on nothing else may drop", GT_SNOOKER, MakeIdea(IDEA_POT_STUN, 6, 1),
       [](EvalTest& t) {
         // Bit 0x8 says that a colour is on. From then on only the planned colour may fall, so the
         // red 10 spoils an otherwise good pot of ball 6.
         t.snap.shotFlags = 0x8;
         t.Hit(6);
         t.Pocket(6, 1);
         t.Pocket(10, 2);
       },
       EVAL_UNWANTED},
      {"snooker: a kick while reds are on must hit a red", GT_SNOOKER, MakeIdea(IDEA_KICK, 9),
       [](EvalTest& t) { t.Hit(12); }, EVAL_TURN_PASSES},
      {"snooker: ... not a colour", GT_SNOOKER, MakeIdea(IDEA_KICK, 9), [](EvalTest& t) { t.Hit(3); },
       EVAL_UNWANTED},
      {"snooker: the first-contact rule lifted", GT_SNOOKER, MakeIdea(IDEA_SAFETY, 9),
       [](EvalTest& t) { t.snap.shotFlags = 0x1000; }, EVAL_TURN_PASSES},
      // Carom games (the second ball and the cushions come from the physics result).
      {"3-cushion: three cushions before the second ball", GT_THREE_CUSHION, MakeIdea(IDEA_CAROM_STUN, 1),
       [](EvalTest& t) {
         t.Hit(1);
         t.Raw().second_hit = 2;
         // Three cushions is the smallest number that counts; the next row has two with everything
         // else equal and the turn passes.
         t.Raw().rails_before_second = 3;
       },
       EVAL_STAYS},
      {"3-cushion: two", GT_THREE_CUSHION, MakeIdea(IDEA_CAROM_STUN, 1),
       [](EvalTest& t) {
         t.Hit(1);
         t.Raw().second_hit = 2;
         t.Raw().rails_before_second = 2;
       },
       EVAL_TURN_PASSES},
      {"1-cushion: the first ball twice is no count", GT_ONE_CUSHION, MakeIdea(IDEA_CAROM_STUN, 1),
       [](EvalTest& t) {
         t.Hit(1);
         // The second contact is ball 1 again, so no second ball was reached. The two cushions
         // would satisfy the one-cushion rule, which leaves the repeated ball as the reason for
         // the pass.
         t.Raw().second_hit = 1;
         t.Raw().rails_before_second = 2;
       },
       EVAL_TURN_PASSES},
      {"carom: no second ball", GT_FOUR_BALL, MakeIdea(IDEA_CAROM_STUN, 1), [](EvalTest& t) { t.Hit(1); },
       EVAL_TURN_PASSES},
      {"carom: the wrong first ball", GT_STRAIGHT_RAIL, MakeIdea(IDEA_CAROM_STUN, 1),
       [](EvalTest& t) { t.Hit(2); }, EVAL_UNWANTED},
      // Eight ball.
      {"8-ball: the eight with group balls left", GT_EIGHT_BALL_WORLD, MakeIdea(IDEA_POT_STUN, 3, 2),
       [](EvalTest& t) {
         // Owner value 1 gives the shooter balls 1 to 7. Those other than ball 3 are still on the
         // table, so the eight going down as well is unwanted although ball 3 went as planned.
         t.snap.groupOwner = 1;
         t.Hit(3);
         t.Pocket(3, 2);
         t.Pocket(8, 4);
       },
       EVAL_UNWANTED},
      {"8-ball: an own ball as planned", GT_EIGHT_BALL_WORLD, MakeIdea(IDEA_POT_STUN, 3, 2),
       [](EvalTest& t) {
         t.snap.groupOwner = 1;
         t.Hit(3);
         t.Pocket(3, 2);
       },
       EVAL_STAYS},
      {"8-ball: hitting the other group first", GT_EIGHT_BALL_WORLD, MakeIdea(IDEA_POT_STUN, 10, 2),
       [](EvalTest& t) {
         // Ball 10 is also the idea's object ball, so the shot goes as planned and is still
         // unwanted: group ownership outranks the plan.
         t.snap.groupOwner = 1;
         t.Hit(10);
       },
       EVAL_UNWANTED},
      {"pub rules: the other group down as well", GT_PUB_WORLD, MakeIdea(IDEA_POT_STUN, 3, 2),
       [](EvalTest& t) {
         t.snap.groupOwner = 1;
         t.Hit(3);
         t.Pocket(3, 2);
         t.Pocket(12, 1);
       },
       EVAL_UNWANTED},
      {"8-ball: a pass with a cushion, or a stay in the open-table search", GT_EIGHT_BALL_WORLD,
       MakeIdea(IDEA_SAFETY, 3), [](EvalTest& t) { t.Hit(3); }, EVAL_STAYS, 1},
      {"8-ball: the eight into an allowed pocket once the group is gone", GT_EIGHT_BALL_WORLD,
       MakeIdea(IDEA_POT_STUN, 8, 2),
       [](EvalTest& t) {
         t.snap.groupOwner = 1;
         // Allowed pockets are a bit mask indexed by pocket number: 0x4 is bit 2, hence pocket 2
         // only.
         t.snap.allowedPockets = 0x4;
         // The eight becomes the ball on only when the shooter's group is gone, so balls 1 to 7
         // have to leave before the contact with it can be legal.
         for (int32_t b = 1; b <= 7; ++b) t.geo.RemoveBall(b);
         t.Hit(8);
         t.Pocket(8, 2);
       },
       EVAL_STAYS},
      {"8-ball: the eight into a pocket not allowed", GT_EIGHT_BALL_WORLD, MakeIdea(IDEA_POT_STUN, 8, 3),
       [](EvalTest& t) {
         t.snap.groupOwner = 1;
         t.snap.allowedPockets = 0x4;
         for (int32_t b = 1; b <= 7; ++b) t.geo.RemoveBall(b);
         t.Hit(8);
         // Pocket 3 is what the idea asked for, but bit 3 is not set in the mask 0x4, and the mask
         // wins.
         t.Pocket(8, 3);
       },
       EVAL_UNWANTED},
      // The added game types.
      {"practice: a pot as planned", GT_PRACTICE, MakeIdea(IDEA_POT_STUN, 3, 2),
       [](EvalTest& t) {
         t.Hit(3);
         t.Pocket(3, 2);
       },
       EVAL_STAYS},
      {"one pocket: into the shooter's pocket", GT_ONE_POCKET, MakeIdea(IDEA_POT_STUN, 3, 2),
       [](EvalTest& t) {
         t.snap.allowedPockets = 0x4;
         t.Hit(3);
         t.Pocket(3, 2);
       },
       EVAL_STAYS},
      {"one pocket: a pot into another pocket is unwanted", GT_ONE_POCKET, MakeIdea(IDEA_POT_STUN, 3, 3),
       [](EvalTest& t) {
         // Idea and result agree on pocket 3, so only the mask, which allows pocket 2, can refuse
         // the pot.
         t.snap.allowedPockets = 0x4;
         t.Hit(3);
         t.Pocket(3, 3);
       },
       EVAL_UNWANTED},
      {"one pocket: another ball into the other pocket too", GT_ONE_POCKET, MakeIdea(IDEA_POT_STUN, 3, 2),
       [](EvalTest& t) {
         t.snap.allowedPockets = 0x4;
         t.Hit(3);
         t.Pocket(3, 2);
         // The planned ball scored in the shooter's pocket, but ball 6 in pocket 3 makes the whole
         // result unwanted.
         t.Pocket(6, 3);
       },
       EVAL_UNWANTED},
      {"cowboy: a pocketed 3 and a carom score", GT_COWBOY, MakeIdea(IDEA_POT_STUN, 3, 2),
       [](EvalTest& t) {
         t.Hit(3);
         t.Pocket(3, 2);
         // Two balls touched by the cue ball make a carom, which adds its point to the 3 for the
         // pocketed ball.
         t.Raw().cue_contact_count = 2;
       },
       EVAL_STAYS},
      {"cowboy: points past 90 are void", GT_COWBOY, MakeIdea(IDEA_POT_STUN, 5, 2),
       [](EvalTest& t) {
         // 88 + 5 = 93 goes past 90, so the points are void; a score of 85 would have landed
         // exactly on 90.
         t.snap.scores[0] = 88;
         t.Hit(5);
         t.Pocket(5, 2);
       },
       EVAL_UNWANTED},
      {"cowboy: a fair shot without points", GT_COWBOY, MakeIdea(IDEA_POT_STUN, 5, 2),
       [](EvalTest& t) { t.Hit(5); }, EVAL_TURN_PASSES},
      {"english billiards: an in-off the red", GT_ENGLISH_BILLIARDS, MakeIdea(IDEA_POT_STUN, 2, 2),
       [](EvalTest& t) {
         t.Hit(2);
         // The cue ball dropping is a scoring in-off here, after contact with ball 2, whereas the
         // pool rows treat it as a scratch.
         t.Pocket(0, 2);
       },
       EVAL_STAYS},
      {"english billiards: a miss of everything", GT_ENGLISH_BILLIARDS, MakeIdea(IDEA_POT_STUN, 2, 2),
       [](EvalTest&) {}, EVAL_UNWANTED},
      {"english billiards: a fair shot without points", GT_ENGLISH_BILLIARDS, MakeIdea(IDEA_POT_STUN, 2, 2),
       [](EvalTest& t) { t.Hit(2); }, EVAL_TURN_PASSES},
      {"cowboy alternate: a pot when a carom is due scores nothing", GT_COWBOY, MakeIdea(IDEA_POT_STUN, 3, 2),
       [](EvalTest& t) {
         // Variant 1 is the alternating game, where the rule state names the kind due: 1 for a
         // pot, 2 for a carom. The wrong kind is no foul; it just scores nothing and the turn
         // passes.
         t.snap.ruleVariant = 1;
         t.snap.ruleState = 2;
         t.Hit(3);
         t.Pocket(3, 2);
       },
       EVAL_TURN_PASSES},
      {"cowboy alternate: a carom when a pot is due scores nothing", GT_COWBOY, MakeIdea(IDEA_POT_STUN, 3, 2),
       [](EvalTest& t) {
         t.snap.ruleVariant = 1;
         t.snap.ruleState = 1;
         t.Hit(3);
         t.Raw().cue_contact_count = 2;
       },
       EVAL_TURN_PASSES},
      {"cowboy alternate: the kind due scores", GT_COWBOY, MakeIdea(IDEA_POT_STUN, 3, 2),
       [](EvalTest& t) {
         t.snap.ruleVariant = 1;
         t.snap.ruleState = 2;
         t.Hit(3);
         t.Raw().cue_contact_count = 2;
       },
       EVAL_STAYS},
      {"cowboy: the plain game scores a pot whatever the sequence", GT_COWBOY, MakeIdea(IDEA_POT_STUN, 3, 2),
       [](EvalTest& t) {
         // The variant is not set to 1 here, so the state that would demand a carom has no effect
         // and the pot scores.
         t.snap.ruleState = 2;
         t.Hit(3);
         t.Pocket(3, 2);
       },
       EVAL_STAYS},
      {"english billiards: a 15th hazard in a row still scores", GT_ENGLISH_BILLIARDS,
       MakeIdea(IDEA_POT_STUN, 2, 2),
       [](EvalTest& t) {
         // The streak counts hazards before this shot: 14 + 1 = 15 is the last one permitted, and
         // a streak of 15 in the next row makes the 16th a foul.
         t.snap.hazardStreak = 14;
         t.Hit(2);
         t.Pocket(2, 2);
       },
       EVAL_STAYS},
      {"english billiards: a 16th hazard in a row is a foul", GT_ENGLISH_BILLIARDS, MakeIdea(IDEA_POT_STUN, 2, 2),
       [](EvalTest& t) {
         t.snap.hazardStreak = 15;
         t.Hit(2);
         // An in-off is a hazard just as a pot is, so it too runs into the limit.
         t.Pocket(0, 2);
       },
       EVAL_UNWANTED},
      {"english billiards: a hazard with a cannon past the hazard limit", GT_ENGLISH_BILLIARDS,
       MakeIdea(IDEA_POT_STUN, 2, 2),
       [](EvalTest& t) {
         t.snap.hazardStreak = 15;
         t.Hit(2);
         t.Pocket(2, 2);
         // The cannon made with the pot exempts the shot from the hazard limit, even with 15
         // hazards already in a row.
         t.Raw().cue_contact_count = 2;
       },
       EVAL_STAYS},
      {"english billiards: a 76th cannon in a row is a foul", GT_ENGLISH_BILLIARDS, MakeIdea(IDEA_POT_STUN, 2, 2),
       [](EvalTest& t) {
         // 75 earlier cannons make this the 76th and a foul; the next row starts from 74 and its
         // 75th still scores.
         t.snap.cannonStreak = 75;
         t.Hit(2);
         t.Raw().cue_contact_count = 2;
       },
       EVAL_UNWANTED},
      {"english billiards: a 75th cannon in a row still scores", GT_ENGLISH_BILLIARDS,
       MakeIdea(IDEA_POT_STUN, 2, 2),
       [](EvalTest& t) {
         t.snap.cannonStreak = 74;
         t.Hit(2);
         t.Raw().cue_contact_count = 2;
       },
       EVAL_STAYS},
      // Game types without rules: never the search-mode bits.
      {"type 29: a fair shot", 29, MakeIdea(IDEA_POT_STUN, 2, 2), [](EvalTest& t) { t.Hit(2); },
       EVAL_TURN_PASSES, 3},
      {"type 30: no ball hit", 30, MakeIdea(IDEA_POT_STUN, 2, 2), [](EvalTest&) {}, EVAL_UNWANTED, 1},
  };
  for (const Case& c : cases) {
    // Starts each row afresh, since rows set flags, scores and streaks and some remove balls;
    // otherwise a verdict could depend on the row before it.
    SetUp();
    snap.gameType = static_cast<uint8_t>(c.game);
    // Ball counts include the cue ball: 22 for snooker is 1 + 6 colours + 15 reds, and 16 is 1 +
    // 15. The carom rows keep 16 here as well.
    snap.ballCount = c.game == GT_SNOOKER ? 22 : 16;
    // Must follow the defaults above, so that what the row sets in the snapshot is what gets
    // judged.
    c.shot(*this);
    eval.SetIdea(c.idea, stroke);
    // CheckResult takes no idea, so it judges the one given to SetIdea just before. The rows for
    // types 29 and 30 pass nonzero modes to show that the verdict ignores them.
    EXPECT_EQ(eval.CheckResult(snap, c.mode), c.expected) << c.what;
  }
}

// The limit needs three facts together: both object balls in one corner triangle, that triangle
// recorded in the game, and a count above three. The test varies the count, the game type and
// finally the recorded triangle.
TEST_F(ResultTest, StraightRailRefusesTheFourthCountInTheSameTriangle) {
  // Balls 1 and 2 together in the corner triangle 0 (-x, -z).
  geo.SetBall(1, -23.0, -47.0);
  geo.SetBall(2, -22.0, -45.0);
  // SetUp placed fifteen balls; a carom table has only the cue ball and two object balls.
  for (int32_t b = 3; b < kGeometryBalls; ++b) geo.RemoveBall(b);
  snap.gameType = GT_STRAIGHT_RAIL;
  snap.ballCount = 3;
  const int32_t triangle = geo.GetCornerTriangle(1);
  // A negative index would mean ball 1 is outside the corner triangles. These fatal checks come
  // before g_Game is redirected, so leaving the test here cannot leave the global pointing at a
  // dead local.
  ASSERT_GE(triangle, 0);
  ASSERT_EQ(geo.GetCornerTriangle(2), triangle);
  Game game;
  // The evaluator reads the recorded triangle and count through this global, so it is pointed at
  // the local game and must be put back before that object goes out of scope.
  Game* const previous = g_Game;
  g_Game = &game;
  // Row 0 holds no events: the last real shot left the balls where they are
  // (another test's strike may have filled it when the whole binary runs).
  bde_init();
  // Done after bde_init, so that nothing the initialisation writes can overwrite these states.
  for (int32_t b = 0; b < 3; ++b) g_BallStates[b].d_status = 1;
  Hit(1);
  Raw().second_hit = 2;
  // For these games h_SpotMask holds the triangle's index, not a mask, and h_CalledBall below
  // holds the running count.
  game.h_SpotMask = static_cast<uint16_t>(triangle);
  // The two values sit on either side of the limit: 3 still stays and 4 is refused, for straight
  // rail and balkline alike.
  for (int32_t count : {3, 4}) {
    game.h_CalledBall = static_cast<int8_t>(count);
    for (int32_t type : {GT_STRAIGHT_RAIL, GT_BALKLINE}) {
      snap.gameType = static_cast<uint8_t>(type);
      EXPECT_EQ(Check(Idea(IDEA_CAROM_STUN, 1)), count > 3 ? EVAL_UNWANTED : EVAL_STAYS)
          << count << " " << type;
    }
  }
  // The loop leaves the count at 4 and the type at balkline, so only the changed triangle can
  // explain the stay. The modulo keeps the index in 0 to 3, for example 3 becomes 0.
  game.h_SpotMask = static_cast<uint16_t>((triangle + 1) % 4);  // another triangle recorded
  EXPECT_EQ(Check(Idea(IDEA_CAROM_STUN, 1)), EVAL_STAYS);
  g_Game = previous;
}

// A kick that fails is still ranked, by a score far below 1: 2.3e-7 when nothing is hit, 2.8e-7
// when an acceptable ball is hit, and 0 for a scratch or a game that gives no credit.
TEST_F(ResultTest, FoulKicksKeepASmallScore) {
  struct KickCase {
    const char* what;
    int32_t game;
    // Ball struck first, with 0 meaning none. The idea always names ball 1, so hitting 4 earns
    // credit in Straight Pool but not in 9-Ball.
    int32_t first;
    bool scratch;
    double score;
  } const cases[] = {
      {"Straight Pool, nothing hit", GT_STRAIGHT_POOL, 0, false, 2.3e-7},
      {"Cribbage, nothing hit", GT_CRIBBAGE, 0, false, 0.0},
      {"Bowlliards, nothing hit", GT_BOWLLIARDS, 0, false, 0.0},
      {"Straight Pool, a ball hit", GT_STRAIGHT_POOL, 4, false, 2.8e-7},
      {"9-Ball, the object ball hit", GT_NINE_BALL, 1, false, 2.8e-7},
      {"9-Ball, another ball hit", GT_NINE_BALL, 4, false, 0.0},
      {"a scratch", GT_STRAIGHT_POOL, 0, true, 0.0},
      {"snooker, a red hit while reds are on", GT_SNOOKER, 9, false, 2.8e-7},
      {"a carom game", GT_THREE_CUSHION, 2, false, 0.0},
  };
  for (const KickCase& c : cases) {
    SetUp();
    snap.gameType = static_cast<uint8_t>(c.game);
    Hit(c.first);
    if (c.scratch) Pocket(0, 1);
    eval.SetIdea(Idea(IDEA_KICK_TWO_RAIL, 1), stroke);
    // Shows that SetIdea has cleared the score, so the value compared below must come from
    // ScoreFoulKick and not from the row before.
    ASSERT_EQ(eval.Score(), 0.0);
    eval.ScoreFoulKick(snap);
    // The tolerance is relative, a few units in the last place; a fixed one such as 1e-6 could not
    // tell 2.3e-7 from 2.8e-7 or from 0.
    EXPECT_DOUBLE_EQ(eval.Score(), c.score) << c.what;
    // The tie value is set to 1000 even in the rows whose score stays 0.
    EXPECT_EQ(eval.TieValue(), 1000.0) << c.what;
  }
}

}  // namespace
