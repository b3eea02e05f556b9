// The rules dialog: defaults and locks per game type, the handicap lists and
// sentences, and the settings bytes OK writes.
#include <cstring>

#include "dialogs/setup/gwGameRules.h"
#include "tests/dialogs/setup/QuickPlayTestSupport.h"
#include "ui/toolkit/uiTextList.h"

using namespace qptest;

namespace {

// Opens the rules dialog on settings built from a few arguments. Everything else is zero, which
// for the rule selectors means their first row, the game's default. The helpers read the lists
// back as text, so the tests compare what a player would see.
class Rules : public SetupFixture {
 protected:
  gwGameRules* Open(int type, int players = 2, bool readOnly = false, int matchGoal = 5, int pointGoal = 25,
                    HandicapOptions handicap = {}, int32_t flags = 0) {
    GameSettings s{};
    s.gameType = type;
    s.matchGoal = matchGoal;
    s.pointGoal = pointGoal;
    s.handicap = handicap;
    s.rules.gameFlags = flags;
    // One block of two 128-byte slots, Ann at offset 0 and Ben at 128, handed over as a pointer to
    // its first character.
    char names[2][128] = {"Ann", "Ben"};
    auto* d = new gwGameRules(s, players, &names[0][0], true, readOnly);
    EXPECT_TRUE(d->CreateDlg(&display, nullptr, nullptr, nullptr));
    man.Push(d, 0);
    return d;
  }
  // A missing list gives no rows instead of a crash.
  static std::vector<std::string> Rows(uiTextList* l) {
    std::vector<std::string> out;
    char b[128];
    for (int i = 0; l && i < l->GetCount(); ++i) l->GetText(i, b, sizeof b), out.push_back(b);
    return out;
  }
  // With nothing selected the buffer stays zeroed and the result is an empty text.
  static std::string Row(uiTextList* l) {
    char b[128] = {};
    if (l->GetCurSel() >= 0) l->GetText(l->GetCurSel(), b, sizeof b);
    return b;
  }
  static bool Shown(gwGameRules* d, int id) { return d->List(id)->IsWindowVisible(); }
};

TEST_F(Rules, DefaultsAndLocksFollowTheGameType) {
  // Type 2 appears twice because the three-foul default depends on the player count: On with two
  // players, Off with three. Type 0 has no default text and offers no handicap but None.
  const struct {
    int type, players;
    const char *breakDefault, *callDefault;
    bool callLocked;
    const char* foulDefault;
    bool foulLocked;
    std::vector<std::string> handicaps;
    int specificRows;
  } cases[] = {
      {0, 2, "Default ()", "Default ()", true, "Default ()", true, {"None"}, 0},
      {1, 2, "Default (Winner Breaks)", "Default (On)", false, "Default (Off)", true, {"None", "Points"}, 0},
      {2,
       2,
       "Default (Winner Breaks)",
       "Default (Off)",
       false,
       "Default (On)",
       false,
       {"None", "Games", "Multiple Money Balls"},
       4},
      {2,
       3,
       "Default (Winner Breaks)",
       "Default (Off)",
       false,
       "Default (Off)",
       false,
       {"None", "Games", "Multiple Money Balls"},
       4},
      {8,
       2,
       "Default (Alternate Break)",
       "Default (On)",
       true,
       "Default (On)",
       false,
       {"None", "Games", "Ball Goals"},
       1},
      {15,
       2,
       "Default (Alternate Break)",
       "Default (Off)",
       true,
       "Default (Off)",
       true,
       {"None", "Games", "Points"},
       1},
      {21,
       2,
       "Default (Alternate Break)",
       "Default (On)",
       false,
       "Default (Off)",
       true,
       {"None", "Games"},
       1},
  };
  for (const auto& c : cases) {
    gwGameRules* d = Open(c.type, c.players);
    SCOPED_TRACE(c.type);
    EXPECT_EQ(Rows(d->List(gwGameRules::ID_BREAK))[0], c.breakDefault);
    EXPECT_EQ(Rows(d->List(gwGameRules::ID_CALL_SHOT))[0], c.callDefault);
    // A locked rule still shows its row, but its arrows are disabled, so the player cannot step
    // away from it.
    EXPECT_EQ(d->List(gwGameRules::ID_CALL_SHOT)->m_arrowsDisabled, c.callLocked);
    EXPECT_EQ(Rows(d->List(gwGameRules::ID_THREE_FOUL))[0], c.foulDefault);
    EXPECT_EQ(d->List(gwGameRules::ID_THREE_FOUL)->m_arrowsDisabled, c.foulLocked);
    EXPECT_EQ(Rows(d->List(gwGameRules::ID_HANDICAP_TYPE)), c.handicaps);
    const int ids[4] = {gwGameRules::ID_SPECIFIC1, gwGameRules::ID_SPECIFIC2, gwGameRules::ID_SPECIFIC3,
                        gwGameRules::ID_SPECIFIC4};
    // The game's own rules fill the selectors from the first on: a count of 1 shows ID_SPECIFIC1
    // and hides the other three.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Shown(d, ids[i]), i < c.specificRows) << i;
    man.PopAll(true);
  }
}

// The rule options' pictures (the information icon among them) are all in
// the program folder: no load fails.
TEST_F(Rules, EveryPictureOfTheRulesLoads) {
  Open(2);
  EXPECT_FALSE(log.Contains("Could not load texture")) << log.Text();
}

TEST_F(Rules, PushoutIsLockedOnNoPushoutsWithMoreThanTwoPlayers) {
  // With two players the flag 0x20 reads "Push Anytime (2 Shot)", as the next test shows; a third
  // player overrides it. The dialog is also opened read-only, which takes away Cancel and Reset.
  gwGameRules* d = Open(2, 3, true, 5, 25, {}, 0x20);
  EXPECT_EQ(Row(d->List(gwGameRules::ID_SPECIFIC3)), "No Pushouts");
  EXPECT_TRUE(d->List(gwGameRules::ID_SPECIFIC3)->m_arrowsDisabled);
  EXPECT_FALSE(d->GetDlgItem(gwGameRules::ID_CANCEL)->IsWindowVisible());
  EXPECT_FALSE(d->GetDlgItem(gwGameRules::ID_RESET)->IsWindowVisible());
  // Only the two names given are read, whatever the player count.
  EXPECT_EQ(Rows(d->List(gwGameRules::ID_PLAYER_GETTING)), (std::vector<std::string>{"Ann", "Ben"}));
}

TEST_F(Rules, OkWritesTheBytesOfTheChoices) {
  gwGameRules* d = Open(2, 2, false, 5, 25, {}, 0x1 | 0x20);
  EXPECT_EQ(Row(d->List(gwGameRules::ID_SPECIFIC1)), "On");
  EXPECT_EQ(Row(d->List(gwGameRules::ID_SPECIFIC3)), "Push Anytime (2 Shot)");
  d->List(gwGameRules::ID_BREAK)->SetCurSel(2);
  d->List(gwGameRules::ID_CALL_SHOT)->SetCurSel(2);
  d->List(gwGameRules::ID_FIRST_BREAK)->SetCurSel(3);
  d->List(gwGameRules::ID_SPECIFIC2)->SetCurSel(1);
  d->List(gwGameRules::ID_SPECIFIC4)->SetCurSel(1);
  d->List(gwGameRules::ID_HANDICAP_TYPE)->SetCurSel(2);  // Multiple Money Balls
  // The handicap type decides what the amount list holds, so the dialog is told of the change
  // before "Six Out" is looked up there.
  d->OnSelector(gwGameRules::ID_HANDICAP_TYPE, true);
  EXPECT_EQ(d->InfoText(), std::string("Extra money balls are given as a handicap"));
  uiTextList* amount = d->List(gwGameRules::ID_AMOUNT);
  amount->SetCurSel(amount->FindString("Six Out"));
  d->OnOK();
  const GameSettings& s = d->Settings();
  EXPECT_EQ(s.rules.breakOrder, 2);
  EXPECT_EQ(s.rules.callShot, 2);
  EXPECT_EQ(s.rules.threeFouls, 0);
  EXPECT_EQ(s.rules.firstBreak, 3);
  // 0x21 was there from the start, and the two selectors put on row 1 add 0x2 and 0x4, which makes
  // 0x27.
  EXPECT_EQ(s.rules.gameFlags, 0x1 | 0x2 | 0x20 | 0x4);
  // The row is not the stored type. Games is 1, Points 2, Multiple Money Balls 3 and Ball Goals 4,
  // while each game lists only those it offers, so row 2 is stored as 3 here.
  EXPECT_EQ(s.handicap.type, 3);
  EXPECT_EQ(s.handicap.level, 0xE0);
  EXPECT_EQ(s.matchGoal, 5);  // passed through
}

TEST_F(Rules, HandicapEntriesAndSentences) {
  // A match goal of 1 gives the single entry "0 Game".
  gwGameRules* one = Open(3, 2, false, 1, 25, {1, 0, {0, 0}, 0});
  EXPECT_EQ(Rows(one->List(gwGameRules::ID_AMOUNT)), std::vector<std::string>{"0 Game"});
  man.PopAll(true);

  // The handicap's second member is the side that receives: 1 is Ben, so Ann is the one giving.
  // The two blanks after "giving" belong to the expected sentence.
  gwGameRules* games = Open(3, 2, false, 7, 25, {1, 1, {0, 0}, 2});
  EXPECT_EQ(Row(games->List(gwGameRules::ID_AMOUNT)), "2 Games");
  games->OnSelector(gwGameRules::ID_AMOUNT, true);
  EXPECT_EQ(games->InfoText(),
            std::string("Ann is giving  Ben a handicap of 2 Games, in a Rotation match to 7 games."));
  man.PopAll(true);

  // A points handicap above the maximum is lowered to it (Snooker with 15 reds: 73).
  gwGameRules* snooker = Open(15, 2, false, 3, 25, {2, 0, {0, 0}, 90});
  // The settings are read before any selector is touched or OK is called, so the level is already
  // lowered from 90 when the dialog opens.
  EXPECT_EQ(snooker->Settings().handicap.level, 73);
  EXPECT_EQ(Rows(snooker->List(gwGameRules::ID_AMOUNT)).size(), 73u);
  snooker->OnSelector(gwGameRules::ID_PLAYER_GETTING, true);
  EXPECT_EQ(snooker->InfoText(), std::string("Ben is giving  Ann a handicap of 73 Points."));
  man.PopAll(true);

  // Ball goals: the short rack moves the giving goals from 8-15 to 5-9.
  const int32_t level = 6 | (10 << 16);  // side 0 receives 6, side 1 gives 10
  gwGameRules* bank = Open(8, 2, false, 5, 25, {4, 0, {0, 0}, level}, 0);
  EXPECT_EQ(Row(bank->List(gwGameRules::ID_BALL_GOAL)), "10 Balls");
  EXPECT_EQ(Row(bank->List(gwGameRules::ID_AMOUNT)), "6 Balls");
  EXPECT_STREQ(bank->Label(gwGameRules::ID_AMOUNT), "Ann");
  EXPECT_STREQ(bank->Label(gwGameRules::ID_BALL_GOAL), "Ben");
  bank->OnSelector(gwGameRules::ID_AMOUNT, true);
  EXPECT_EQ(bank->InfoText(),
            std::string("Ben must pocket 10 balls to win and Ann must pocket 6 balls to win, in a "
                        "Bank Pool match to 5 games."));
  // Changing the rack has to refill the goal lists through OnSelector. The old choice of 10 lies
  // outside 5 to 9, so the selection falls to the first row.
  bank->List(gwGameRules::ID_SPECIFIC1)->SetCurSel(1);  // Short Rack
  bank->OnSelector(gwGameRules::ID_SPECIFIC1, true);
  EXPECT_EQ(Rows(bank->List(gwGameRules::ID_BALL_GOAL)).front(), "5 Balls");
  EXPECT_EQ(Rows(bank->List(gwGameRules::ID_BALL_GOAL)).back(), "9 Balls");
  EXPECT_EQ(Row(bank->List(gwGameRules::ID_BALL_GOAL)), "5 Balls");  // 10 is out of range now
  bank->OnOK();
  EXPECT_EQ(bank->Settings().rules.gameFlags, 2);
  // The receiving goal has come down from 6 to 4, which keeps it below the new giving goal of 5.
  EXPECT_EQ(bank->Settings().handicap.level, 4 | (5 << 16));
}

TEST_F(Rules, ResetTakesTheGamesDefaults) {
  gwGameRules* d = Open(4, 2, false, 5, 25, {1, 0, {0, 0}, 2});
  // Moves the break rule off its default, and the dialog was opened with a handicap of 2 games, so
  // the reset has both to undo.
  d->List(gwGameRules::ID_BREAK)->SetCurSel(4);
  d->OnReset();
  EXPECT_EQ(d->Settings().handicap.type, 0);
  EXPECT_EQ(Row(d->List(gwGameRules::ID_SPECIFIC2)), "On");  // Spot Money: game flags 2
  EXPECT_EQ(d->List(gwGameRules::ID_BREAK)->GetCurSel(), 0);
  // With the handicap back at None there is no amount to choose, so that list is hidden.
  EXPECT_FALSE(d->List(gwGameRules::ID_AMOUNT)->IsWindowVisible());
}

}  // namespace
