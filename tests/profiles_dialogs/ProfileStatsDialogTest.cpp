// The career statistics dialog filled from a fixture profile's player record.
#include "profiles/dialogs/gwProfileStats.h"
#include "tests/profiles_dialogs/ProfileDialogsTestSupport.h"

using namespace profdlgtest;

namespace {

// Checks the statistics dialog by reading the text and visibility of its controls by id.
// MakeProfile creates and loads a profile and returns its player record, which the tests then
// change in place. Changes to the record and to the fake link, which supplies cue names and the
// Pro Tour flag, come before Open, because the tests do not ask the dialog to refill afterwards.
class ProfileStatsDialog : public DialogFixture {
 protected:
  UIPlayerInfo* MakeProfile(const char* nickname, int game, int difficulty = 1) {
    EXPECT_TRUE(g_PlayerProfile->Create(nickname, game, difficulty, CAREER_ZARAROR)) << log.Text();
    UIPlayerInfo* r = UI_GetPlayerRecord(g_PlayerProfile->playerId());
    EXPECT_NE(r, nullptr);
    return r;
  }
};

TEST_F(ProfileStatsDialog, CribbagePageFromTheRecord) {
  UIPlayerInfo* r = MakeProfile("Shooter", 14);
  ASSERT_NE(r, nullptr);
  // A reference into the record, so the values set below are the ones the dialog reads.
  UIStatBlock& b = *r->Block(14);
  b.v[STAT_RATING] = 1760;
  b.v[STAT_GAMES_PLAYED] = 3, b.v[STAT_GAMES_WON] = 2;
  b.v[STAT_MONEY_BALLS_MADE] = 3, b.v[STAT_MONEY_BALLS_SHOT] = 1;
  b.v[STAT_TOURNAMENT_MONEY] = 900;
  std::snprintf(r->cues[CUE_PLAY], kUICueSize, "%s", "RCP1001");
  profileLink.cues = {{"RCP1001", "RCP Special 1001"}};
  auto* d = Open(new gwProfileStats());

  EXPECT_STREQ(d->TextOf(gwProfileStats::ValueId(1)), "0");
  EXPECT_STREQ(d->TextOf(gwProfileStats::LabelId(3)), "Tournament Money");
  EXPECT_STREQ(d->TextOf(gwProfileStats::ValueId(3)), "$900");
  // The rating of 1760 lies between 1750, where "Shark" starts, and 2000, where "Pro" does.
  EXPECT_STREQ(d->TextOf(42), "Shark");
  EXPECT_STREQ(d->TextOf(67), "66.7%");
  EXPECT_STREQ(d->TextOf(6), "$0");  // no Pro Tour: the career money the profile keeps
  EXPECT_STREQ(d->TextOf(135), "Cribbage");
  // Ten page rows from row 4 to row 13, each with its divider; rows 14 and 15 hidden.
  EXPECT_STREQ(d->TextOf(gwProfileStats::LabelId(4)), "Breaks");
  EXPECT_STREQ(d->TextOf(gwProfileStats::LabelId(13)), "Cribbage Completion %");
  // 3 made and 1 missed give 3 / (3 + 1) = 75.0%.
  EXPECT_STREQ(d->TextOf(gwProfileStats::ValueId(13)), "75.0%");
  for (int row = 1; row <= 13; ++row) {
    EXPECT_TRUE(d->IsShown(gwProfileStats::LabelId(row))) << row;
    EXPECT_TRUE(d->IsShown(gwProfileStats::DividerId(row))) << row;
  }
  for (int row = 14; row <= 15; ++row) EXPECT_FALSE(d->IsShown(gwProfileStats::ValueId(row))) << row;
  EXPECT_FALSE(d->IsShown(gwProfileStats::DividerId(14)));
  // Cues: the catalogue's name, else the house cue and none.
  EXPECT_STREQ(d->TextOf(14), "RCP Special 1001");
  EXPECT_STREQ(d->TextOf(15), "House Cue");
  EXPECT_STREQ(d->TextOf(16), "None");
  EXPECT_STREQ(d->TextOf(73), "None");
}

TEST_F(ProfileStatsDialog, GamesWithoutAPageShowOnlyTheTournamentRows) {
  for (int game : {7, 22}) {
    // The second pass creates and loads another profile, and its dialog is pushed on top of the
    // first one.
    UIPlayerInfo* r = MakeProfile(game == 7 ? "Pocket" : "Billiard", game);
    ASSERT_NE(r, nullptr);
    auto* d = Open(new gwProfileStats());
    for (int row = 1; row <= 3; ++row) EXPECT_TRUE(d->IsShown(gwProfileStats::ValueId(row))) << game;
    for (int row = 4; row <= 15; ++row) EXPECT_FALSE(d->IsShown(gwProfileStats::ValueId(row))) << game;
  }
}

TEST_F(ProfileStatsDialog, ACodeTheRecordCannotHoldShowsNoPageAndReadsNoBlock) {
  UIPlayerInfo* r = MakeProfile("Odd", 2);
  ASSERT_NE(r, nullptr);
  // Set after the profile was created with game 2, so only the dialog meets the impossible code.
  // It must fall back to zeros instead of looking up a block.
  r->gameCode = 300;
  auto* d = Open(new gwProfileStats());
  EXPECT_STREQ(d->TextOf(136), "0");
  EXPECT_STREQ(d->TextOf(gwProfileStats::ValueId(3)), "$0");
  for (int row = 4; row <= 15; ++row) EXPECT_FALSE(d->IsShown(gwProfileStats::ValueId(row)));
}

TEST_F(ProfileStatsDialog, ProTourMoneyIsTheTournamentMoneyAndAUkGameShowsTheUkCue) {
  UIPlayerInfo* r = MakeProfile("Potter", 15);
  ASSERT_NE(r, nullptr);
  r->Block(15)->v[STAT_TOURNAMENT_MONEY] = 4200;
  std::snprintf(r->cues[CUE_PLAY], kUICueSize, "%s", "POOL1");
  std::snprintf(r->cues[CUE_UK_PLAY], kUICueSize, "%s", "UK1");
  profileLink.cues = {{"POOL1", "Pool Cue"}, {"UK1", "Snooker Cue"}};
  profileLink.proTour = true;
  auto* d = Open(new gwProfileStats());
  // With Pro Tour present this control shows the 4200 from the game's block; without it the
  // Cribbage test sees the profile's own "$0".
  EXPECT_STREQ(d->TextOf(6), "$4200");
  // Both cue slots hold a code with a known name, so the text proves that game 15 takes the
  // CUE_UK_PLAY slot.
  EXPECT_STREQ(d->TextOf(14), "Snooker Cue");
}

TEST_F(ProfileStatsDialog, NoProfileKeepsTheLayoutTexts) {
  auto* d = Open(new gwProfileStats());
  // No profile was created, so the dialog has no record to fill from and these texts come from its
  // layout.
  EXPECT_STREQ(d->TextOf(42), "Rookie");
  EXPECT_STREQ(d->TextOf(136), "100");
  EXPECT_STREQ(d->TextOf(gwProfileStats::ValueId(9)), "2.3");
}

TEST_F(ProfileStatsDialog, ALongNicknameIsShortenedToTheNameBox) {
  ASSERT_NE(MakeProfile("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", 2), nullptr);
  auto* d = Open(new gwProfileStats());
  uiWnd* name = nullptr;
  // The control is found by its caption: even shortened, the nickname still begins with "WW".
  for (uint32_t i = 0; i < d->GetChildCount(); ++i)
    if (std::string(d->GetChild(i)->GetCaption()).rfind("WW", 0) == 0) name = d->GetChild(i);
  ASSERT_NE(name, nullptr);
  const std::string shown = name->GetCaption();
  EXPECT_EQ(shown.substr(shown.size() - 2), "..");
  geRect client{};
  name->GetClientRect(&client);
  // The text, dots included, must fit in 95% of the box's inner width; a box 200 wide would leave
  // 190.
  EXPECT_LE(name->GetFont()->GetTextWidth(shown.c_str()), (int)((client.right - client.left) * 0.95f));
  d->OnOK();
  EXPECT_EQ(d->m_result, UI_RESULT_OK);
}

}  // namespace
