// The status display's text tables, font choice, visibility rule and banners.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/status/StatusRules.h"
#include "dialogs/status/StatusTexts.h"

using namespace status;

// Calls the status display's text lookups and rules with literal arguments and compares what comes
// back, without setting up a window, display or match. The longer tests walk a local table of
// cases; the others state each call directly. No test leaves data for another, so their order
// doesn't matter. Codes are tried at the edges of their tables, where a miss must give an empty
// text or a fallback such as "Unknown". Foul and loss texts split one numbering: 51 is the last
// foul and 52 the first loss reason, and each lookup is empty on the other's side.
TEST(StatusTexts, LookupsAreBounded) {
  EXPECT_STREQ(ResultText(0), "MATCH OVER");
  EXPECT_STREQ(ResultText(8), "PUSH OUT PASSED");
  EXPECT_STREQ(ResultText(9), "");
  EXPECT_STREQ(ResultText(-1), "");
  EXPECT_STREQ(FoulText(0), "");
  EXPECT_STREQ(FoulText(1), "Wins");
  EXPECT_STREQ(FoulText(41), "SHOT CLOCK EXPIRED");
  EXPECT_STREQ(FoulText(51), "PARTNER PASSED TURN");
  EXPECT_STREQ(FoulText(52), "");
  EXPECT_STREQ(LossReasonText(51), "");
  EXPECT_STREQ(LossReasonText(52), "3 Fouls");
  EXPECT_STREQ(LossReasonText(58), "Not Enough Points Left");
  EXPECT_STREQ(LossReasonText(59), "");
  EXPECT_STREQ(ShortGameName(0), "Practice");
  EXPECT_STREQ(ShortGameName(15), "Snooker");
  EXPECT_STREQ(ShortGameName(28), "Black Ball");
  EXPECT_STREQ(ShortGameName(29), "Unknown");
  EXPECT_STREQ(ShortGameName(-3), "Unknown");
  EXPECT_STREQ(ModeText(13), "Opponent Think");
  EXPECT_STREQ(ModeText(20), "");
  EXPECT_STREQ(ModeText(21), "");
  EXPECT_STREQ(MouseText(12), "Track Interval");
  EXPECT_STREQ(MouseText(13), "");
  EXPECT_STREQ(ModifierSuffix(2), "/Amplify");
  EXPECT_STREQ(ModifierSuffix(3), "");
}

// At scale 1 the preference is itself the index, held to 0 to 17. A larger scale moves it up the
// table, so 4 becomes 5 at 1.2, but 17 stays 17 even at 3.0.
TEST(StatusTexts, FontIndexIsClampedToTheTable) {
  struct Case {
    int pref;
    float scale;
    int index;
  } cases[] = {{4, 1.0f, 4},
               {4, 1.2f, 5},
               {4, 2.7f, 8},
               {0, 1.0f, 0},
               {-5, 1.0f, 0},
               {16, 1.0f, 16},
               {17, 1.0f, 17},
               {17, 3.0f, 17},
               {40, 1.0f, 17},
               // Narrower than 1024: about one entry smaller per twelfth (800 and 960 across).
               {4, 0.78125f, 1},
               {4, 0.9375f, 3},
               {0, 0.5f, 0}};
  for (const Case& c : cases) {
    const int i = FontSizeIndex(c.pref, c.scale);
    EXPECT_EQ(i, c.index) << c.pref << " " << c.scale;
    // FontSizeIndex counts from 0 and FontName from 1, hence the + 1; the top index 17 asks for
    // entry 18.
    EXPECT_STRNE(FontName(i + 1), "");
  }
  EXPECT_STREQ(FontName(4), "Verdana11K0_AA");
  EXPECT_STREQ(FontName(18), "Verdana48K0_AA");
  // Numbers outside 1 to 18 take the nearest end of the table, so a caller still gets a font name.
  EXPECT_STREQ(FontName(99), "Verdana48K0_AA");
  EXPECT_STREQ(FontName(-1), "Verdana7K0_AA");
}

// The second argument is the level a part needs: 1 for panels, 2 for trays, 3 for the legend. With
// mode and playback at 0, a part shows once hudLevel reaches it. Mode 1 shows all three at level
// 0, and mode 2 hides them even at level 3. Recorder states 5 and 10 also show everything at level
// 0, while 4 doesn't.
TEST(StatusRules, VisibilityByLevelModeAndPlayback) {
  struct Case {
    ViewState v;
    bool panels, trays, legend;
  } cases[] = {
      {{0, 0, 0}, false, false, false}, {{1, 0, 0}, true, false, false},  {{2, 0, 0}, true, true, false},
      {{3, 0, 0}, true, true, true},    {{0, 1, 0}, true, true, true},    {{3, 2, 0}, false, false, false},
      {{0, 0, 5}, true, true, true},    {{0, 0, 4}, false, false, false}, {{0, 0, 10}, true, true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PanelsShown(c.v, 1), c.panels) << c.v.hudLevel << c.v.displayMode << c.v.recorderState;
    EXPECT_EQ(PanelsShown(c.v, 2), c.trays);
    EXPECT_EQ(PanelsShown(c.v, 3), c.legend);
  }
}

// A nonzero foul code picks the text, and "FOUL" stands in when it is 0 for results such as 3 and
// 9. Code 77 has no text, so result 2 then shows an empty one instead of "FOUL". Result 200 still
// gets the foul picture. For the blue banners, textShown depends on the foul code: result 5 hides
// its text with 0 and shows it with 51.
TEST(StatusRules, BannerPerResultCode) {
  struct Case {
    int result, foul;
    const char* picture;
    uint32_t colour;
    bool textShown;
    const char* text;
  } cases[] = {
      {2, 10, "Foul_IconHi.tga", 0xFF0000, true, "SCRATCH"},
      {3, 0, "Foul_IconHi.tga", 0xFF0000, true, "FOUL"},
      {13, 0, "Foul_IconHi.tga", 0xFF0000, true, "FOUL"},
      {200, 41, "Foul_IconHi.tga", 0xFF0000, true, "SHOT CLOCK EXPIRED"},
      {4, 0, "Miscall_IconHi.tga", 0xFF0000, true, ""},
      {5, 0, "TurnPassed_IconHi.tga", 0xFF, false, ""},
      {5, 51, "TurnPassed_IconHi.tga", 0xFF, true, "PARTNER PASSED TURN"},
      {7, 0, "PushOut_IconHi.tga", 0xFF, false, ""},
      {8, 0, "PushPassed_IconHi.tga", 0xFF, false, ""},
      {9, 0, "IllegalShot_IconHi.tga", 0xFF0000, true, "FOUL"},
      {10, 0, "Pushing_IconHi.tga", 0xFF, false, ""},
      {11, 0, "Safety_IconHi.tga", 0xFF, false, ""},
      {12, 48, "Lag_IconHi.tga", 0xFF, true, "LAG WON BY Ann"},
      {12, 49, "Lag_IconHi.tga", 0xFF, true, "RELAG BOTH LAGS ILLEGAL"},
      {12, 0, "Lag_IconHi.tga", 0xFF, false, ""},
      {2, 77, "Foul_IconHi.tga", 0xFF0000, true, ""},
  };
  for (const Case& c : cases) {
    const Banner b = BannerFor(c.result, c.foul, "Ann");
    EXPECT_TRUE(b.changes);
    EXPECT_STREQ(b.picture, c.picture) << c.result;
    EXPECT_EQ(b.colour, c.colour) << c.result;
    EXPECT_EQ(b.textShown, c.textShown) << c.result << " " << c.foul;
    EXPECT_EQ(b.text, c.text) << c.result << " " << c.foul;
  }
  // Result 0 leaves the banner alone even though a foul code is passed.
  EXPECT_FALSE(BannerFor(0, 5, "Ann").changes);
  EXPECT_TRUE(BannerFor(6, 0, "Ann").messageBox);
}

TEST(StatusRules, GameOverTexts) {
  EXPECT_EQ(GameOverText(2, 0, "Ann", false), "DRAW DECLARED");
  EXPECT_EQ(GameOverText(2, 1, "Ann", false), "Ann Wins");
  // 57 is a loss reason code, so its text follows the loser's name on a second line.
  EXPECT_EQ(GameOverText(21, 57, "Bob", false), "Bob Loses\nScratched on 8 Ball");
  EXPECT_EQ(GameOverText(2, 3, "Bob", false), "Bob Resigns");
  EXPECT_EQ(GameOverText(2, 9, "Bob", false), "");
  EXPECT_EQ(GameOverText(30, 1, "Ann", false), "");
  // The same arguments gave "Ann Wins" above; the last flag alone silences the text.
  EXPECT_EQ(GameOverText(2, 1, "Ann", true), "");
  // Uncut, the name and " Wins" would take 205 characters, so 131 shows that a long name is held
  // to a limit.
  EXPECT_EQ(GameOverText(2, 1, std::string(200, 'x').c_str(), false).size(), 131u);
}

// Unused headings must be empty strings, since EXPECT_STREQ fails on a null pointer compared with
// "". Type 11 is listed twice because its variant decides whether the "Type" heading appears.
TEST(StatusRules, HeadersAndReplayRate) {
  struct Case {
    int type, variant;
    const char *t, *a, *b, *c;
  } cases[] = {{1, 0, "", "Pts", "Gms", "Run"},
               {22, 0, "", "Pts", "Gms", "Brk"},
               {15, 0, "Ball On", "Pts", "Gms", "Brk"},
               {2, 0, "Low", "Gms", "", ""},
               {11, 1, "Type", "Pts", "Gms", "Run"},
               {11, 0, "", "Pts", "Gms", "Run"},
               {7, 0, "", "Balls", "Gms", ""},
               {21, 0, "Type", "Gms", "", ""},
               {13, 0, "", "", "", ""},
               {99, 0, "", "", "", ""}};
  for (const Case& c : cases) {
    const Headers h = HeadersFor(c.type, c.variant);
    EXPECT_STREQ(h.type, c.t) << c.type;
    EXPECT_STREQ(h.col[0], c.a) << c.type;
    EXPECT_STREQ(h.col[1], c.b) << c.type;
    EXPECT_STREQ(h.col[2], c.c) << c.type;
  }
  EXPECT_EQ(ReplayRateText(0), "1");
  EXPECT_EQ(ReplayRateText(-1), "1/2");
  // Each step below 0 halves the rate, so -2 gives 1/4.
  EXPECT_EQ(ReplayRateText(-2), "1/4");
}

TEST(StatusRules, RaceHandicapAndNoticeTexts) {
  EXPECT_EQ(RaceText(1, 3, 100), "3g, 100p");
  EXPECT_EQ(RaceText(2, 1, 0), "1 game");
  EXPECT_EQ(RaceText(2, 5, 0), "5 games");
  EXPECT_EQ(RaceText(30, 5, 0), "");
  EXPECT_EQ(HandicapText(0, false, 0, 3, 0), "");
  EXPECT_EQ(HandicapText(1, false, 0, 2, 0), "P1, 2 gms");
  EXPECT_EQ(HandicapText(2, true, 1, 20, 0), "T2, 20 pts");
  // 448 is 64 + 128 + 256, bits 6 to 8; the lowest, counted from one, is the 7 in the text. The
  // next case, 5, sets bits 0 and 2 and gives no text.
  EXPECT_EQ(HandicapText(3, false, 1, 448, 0), "P2,7 out");
  EXPECT_EQ(HandicapText(3, false, 1, 5, 0), "");
  // The side chooses the order of the two numbers: 8 and 6 read 6-8 for P1 and 8-6 for P2.
  EXPECT_EQ(HandicapText(4, false, 0, 8, 6), "P1,6-8");
  EXPECT_EQ(HandicapText(4, false, 1, 8, 6), "P2,8-6");
  EXPECT_EQ(HandicapText(5, false, 0, 0, 0), "P1,$2-1");
  EXPECT_EQ(HandicapText(6, false, 0, 0, 0), "");
  // 0x30000 holds both 0x10000 and 0x20000, so the free shot wins over the second visit when both
  // are set.
  EXPECT_STREQ(PlayNoticeText(15, 0x30000), "You have a Free Shot");
  EXPECT_STREQ(PlayNoticeText(15, 0x20000), "You have a 2nd Visit");
  EXPECT_STREQ(PlayNoticeText(27, 0x800), "Full Snooker, rail hit not necessary");
  // The flag that gave a notice for type 27 means nothing for type 2.
  EXPECT_STREQ(PlayNoticeText(2, 0x800), "");
  EXPECT_EQ(AmplifyColour(true, 0xFFFFFFFF), 0xFFFF0000u);
  // Just the top byte, the alpha, is checked here, leaving the unlit shade free to change.
  EXPECT_EQ(AmplifyColour(false, 0xFFFFFFFF) >> 24, 0xFFu);
}
