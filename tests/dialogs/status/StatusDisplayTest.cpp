// The status display on the headless display: what shows at each Status HUD
// level and display mode, the rows, headers and scores per game type, the ball
// on and the trays, the help line and indicators, the match-end box and the
// Bowlliards scorecard.
#include <algorithm>
#include <filesystem>

#include "dialogs/status/StatusLinkImpl.h"
#include "dialogs/status/StatusRules.h"
#include "dialogs/status/gwStatus.h"
#include "engine/display/geFont.h"
#include "engine/image/geJPEG.h"
#include "match/aids/CommandContextLink.h"
#include "match/control/Control.h"
#include "tests/dialogs/status/StatusTestSupport.h"

using namespace statustest;

namespace {

class StatusDisplay : public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    ASSERT_TRUE(status.CreateDlg(&display, nullptr, nullptr, nullptr));
    status.InitDialog();
  }
  std::string Text(int id) {
    char buf[256] = {};
    status.GetDlgItem(id)->GetWindowText(buf, sizeof buf);
    return buf;
  }
  bool Shown(int id) { return (status.GetDlgItem(id)->GetStyle() & UI_WS_VISIBLE) != 0; }
  std::string Picture(int id) {
    geTexture* t = status.GetDlgItem(id)->GetBitmap(0);
    return t && t->m_fileName ? t->m_fileName : "";
  }
  Inputs in;
  Calls calls;
  rhtest::RecordingDialogsLink dialogs;
  gwStatus status;
};

TEST_F(StatusDisplay, TheHudLevelsAndDisplayModesDecideWhatShows) {
  MatchRecord m(GT_NINE_BALL, 10);
  struct Case {
    int level, mode, recorder;
    bool panels, trays, legend;
  };
  const Case cases[] = {
      {0, 0, 0, false, false, false}, {1, 0, 0, true, false, false},  {2, 0, 0, true, true, false},
      {3, 0, 0, true, true, true},    {0, 1, 0, true, true, true},    {3, 2, 0, false, false, false},
      {0, 0, 5, true, true, true},    {0, 0, 4, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " mode " << c.mode << " recorder "
                                    << c.recorder);
    in.SetPref(UP_STATUS_HUD, c.level);
    in.recorder = c.recorder;
    status.SetDisplayMode(c.mode, true);
    status.Paint(false);
    EXPECT_EQ(Shown(gwStatus::ID_NAME_1), c.panels);
    EXPECT_EQ(Shown(gwStatus::ID_LONG_FRAME_2), c.panels);
    EXPECT_EQ(Shown(gwStatus::ID_TRAY_15), c.trays);
    EXPECT_EQ(Shown(gwStatus::ID_MODE_TEXT), c.legend);
    EXPECT_EQ(Shown(gwStatus::ID_MOUSE_BOX), c.legend);
  }
  // The banner and the help line do not follow the rule.
  in.SetPref(UP_STATUS_HUD, 0);
  status.SetDisplayMode(0, true);
  status.ShowShotResult(3, 10, "");
  EXPECT_TRUE(Shown(gwStatus::ID_BANNER));
  EXPECT_TRUE(Shown(gwStatus::ID_HELP));
}

TEST_F(StatusDisplay, HeadersAndScoresFollowTheGameType) {
  struct Case {
    int type;
    const char* type64;
    const char* cols[3];
    const char* row1[3];
  };
  const Case cases[] = {
      {GT_STRAIGHT_POOL, "", {"Pts", "Gms", "Run"}, {" 42", "  2", "  7"}},
      {GT_ENGLISH_BILLIARDS, "", {"Pts", "Gms", "Brk"}, {" 42", "  2", "  7"}},
      {GT_NINE_BALL, "Low", {"Gms", "", ""}, {"  2", "", ""}},
      {GT_ROTATION, "Low", {"Pts", "Gms", ""}, {" 42", "  2", ""}},
      {GT_ONE_POCKET, "", {"Balls", "Gms", ""}, {" 42", "  2", ""}},
      {GT_SNOOKER, "Ball On", {"Pts", "Gms", "Brk"}, {" 42", "  2", "  7"}},
      {GT_EIGHT_BALL_US2, "Type", {"Gms", "", ""}, {"  2", "", ""}},
      {GT_BOWLLIARDS, "", {"", "", ""}, {"", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    MatchRecord m(c.type);
    m.game.h_Score[0] = 42;
    m.game.h_GamesWon[0] = 2;
    m.game.h_PendingSpots[0] = 7;
    status.ResetPanels();
    EXPECT_EQ(Text(gwStatus::ID_HEAD_TYPE), c.type64);
    EXPECT_EQ(Text(gwStatus::ID_HEAD_COL1), c.cols[0]);
    EXPECT_EQ(Text(gwStatus::ID_HEAD_COL2), c.cols[1]);
    EXPECT_EQ(Text(gwStatus::ID_HEAD_COL3), c.cols[2]);
    for (int col = 0; col < 3; ++col) EXPECT_EQ(Text(gwStatus::kScoreIds[0][col]), c.row1[col]) << col;
    EXPECT_EQ(Text(gwStatus::ID_GAME_TITLE), status::ShortGameName(c.type));
  }
}

TEST_F(StatusDisplay, RowsFollowTheTurnAndTheTeams) {
  MatchRecord m(GT_NINE_BALL, 10);
  status.UpdateAll();
  EXPECT_EQ(Text(gwStatus::ID_NAME_1), "Ann");
  EXPECT_EQ(Text(gwStatus::ID_NAME_2), "Bob");
  EXPECT_EQ(Text(gwStatus::ID_RATING_1), "1500");
  EXPECT_EQ(Picture(gwStatus::ID_LONG_FRAME_1), "PlayerInfoLongHighlight_WindowHi.tga");
  // Player 0 stays on top; the highlight moves to the shooter's row.
  m.game.h_Shooter = 1;
  status.UpdateAll();
  EXPECT_EQ(Text(gwStatus::ID_NAME_1), "Ann");
  EXPECT_EQ(Picture(gwStatus::ID_LONG_FRAME_2), "PlayerInfoLongHighlight_WindowHi.tga");
  EXPECT_EQ(Picture(gwStatus::ID_LONG_FRAME_1), "PlayerInfoLong_WindowHi.tga");

  // A three-player ring game: the shooter on top, the next player below.
  m.game.h_PlayerCount = 3;
  m.game.h_Shooter = 2;
  status.UpdateAll();
  EXPECT_EQ(Text(gwStatus::ID_NAME_1), "Cy");
  EXPECT_EQ(Text(gwStatus::ID_NAME_2), "Ann");

  // Practice alone: one row.
  m.game.h_PlayerCount = 1;
  m.game.h_Shooter = 0;
  status.ResetPanels();
  EXPECT_TRUE(Shown(gwStatus::ID_NAME_1));
  EXPECT_FALSE(Shown(gwStatus::ID_NAME_2));
  EXPECT_FALSE(Shown(gwStatus::ID_LONG_FRAME_2));

  // Four players in two teams: the team at the table shows its partner grey,
  // the other team is grey altogether.
  m.game.h_PlayerCount = 4;
  m.game.h_TeamPlay = 1;
  m.game.h_Shooter = 0;
  status.UpdateAll();
  EXPECT_EQ(Text(gwStatus::ID_NAME_1),
            "Ann/\x02"
            "FFA0A0A0Bob\x03");
  EXPECT_EQ(Text(gwStatus::ID_NAME_2).substr(0, 9),
            "\x02"
            "FFA0A0A0");
}

TEST_F(StatusDisplay, ALongNameIsCutToTheFieldWithADot) {
  MatchRecord m(GT_NINE_BALL, 10);
  std::strcpy(m.game.h_QuickPlaySettings.names[0].name, "Bartholomew Montgomery-Smythe III");
  const std::string name = status.FormatPanelName(0, false, false);
  ASSERT_LT(name.size(), std::strlen(m.game.h_QuickPlaySettings.names[0].name));
  EXPECT_EQ(name.back(), '.');
  geFont* f = status.GetDlgItem(gwStatus::ID_NAME_1)->GetFont();
  EXPECT_LE(f->GetTextWidth(name.c_str()), status.GetNameFieldWidth());
  // One character more would not fit.
  const std::string longer =
      std::string(m.game.h_QuickPlaySettings.names[0].name).substr(0, name.size()) + ".";
  EXPECT_GT(f->GetTextWidth(longer.c_str()), status.GetNameFieldWidth());
}

TEST_F(StatusDisplay, TheRowsNameTheMatchsPlayersNotTheLastQuickPlayPair) {
  // A demo match seats two computer players; the quick-play set-up still
  // remembers its own pair. A profile's name shows up to its '!'.
  MatchRecord m(GT_NINE_BALL, 10);
  calls.slotNames[0] = "Rufus Pelloway";
  calls.slotNames[1] = "Orvin Olcott";
  EXPECT_EQ(status.FormatPanelName(0, false, false), "Rufus Pelloway");
  EXPECT_EQ(status.FormatPanelName(1, false, false), "Orvin Olcott");
  calls.kinds[1] = PLAYER_LOCAL;
  calls.slotNames[1] = "Mia!profile!3";
  EXPECT_EQ(gwStatus::DisplayName(1), "Mia");
  calls.slotNames[1].clear();
  EXPECT_EQ(gwStatus::DisplayName(1), "Bob");
}

// A long name (up to the 31 characters a name keeps) is drawn on its row's
// one line inside the name field, never past it into the rating or onto a
// second line under the row.
TEST_F(StatusDisplay, ALongNameStaysInsideItsField) {
  MatchRecord m(GT_NINE_BALL, 10);
  for (const char* name : {"abcdefghijklmnopqrstuvwxyzabcde", "MMWWMMWWMMWWMMWWMMWWMMWWMMWWMMW",
                           "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiii", "Mmwwmmwwmmwwmmw", "Abcdefghijklmnopqrs"}) {
    SCOPED_TRACE(name);
    calls.slotNames[0] = name;
    calls.slotNames[1] = name;
    status.UpdatePlayerPanels();
    for (int id : {gwStatus::ID_NAME_1, gwStatus::ID_NAME_2}) {
      uiWnd* field = status.GetDlgItem(id);
      auto* rf = static_cast<uitest::RecordingFont*>(field->GetFont());
      ASSERT_NE(rf, nullptr);
      rf->calls.clear();
      const geRect all{0, 0, 1024, 768};
      field->Draw(&all);
      // The glyphs, not their black shadow a little below.
      std::vector<uitest::RecordingFont::Call> glyphs;
      for (const auto& call : rf->calls)
        if (call.colour & 0xFFFFFF) glyphs.push_back(call);
      ASSERT_FALSE(glyphs.empty());
      const geRect& box = field->GetRect();
      for (const auto& call : glyphs) {
        EXPECT_EQ(call.y, glyphs.front().y) << "a second line";
        EXPECT_LE(call.x + rf->Advance(call.codes), box.right) << "past the field";
      }
    }
  }
}

TEST_F(StatusDisplay, RatingsAndTheMatchBox) {
  MatchRecord m(GT_STRAIGHT_POOL);
  m.game.h_MatchGoal = 3;
  m.game.h_GameGoal = 100;
  m.game.h_Handicap = {3, 1, 448, 0};
  status.ResetPanels();
  EXPECT_EQ(Text(gwStatus::ID_RACE_TEXT), "3g, 100p");
  EXPECT_TRUE(Shown(gwStatus::ID_HANDICAP_TEXT));
  EXPECT_EQ(Text(gwStatus::ID_HANDICAP_TEXT), "P2,7 out");
  status.ShowRatings(0, 1512, 1, -1);
  EXPECT_EQ(Text(gwStatus::ID_RATING_1), "1512");
  EXPECT_EQ(Text(gwStatus::ID_RATING_2), "1400");
}

TEST_F(StatusDisplay, BallOnIconsPerGame) {
  {
    MatchRecord m(GT_NINE_BALL, 10);
    g_BallStates[1].d_status = BALL_OFF_TABLE;
    status.UpdateBallOn();
    EXPECT_TRUE(Shown(gwStatus::ID_TYPE_ICON_1));
    EXPECT_EQ(Picture(gwStatus::ID_TYPE_ICON_1), "Ball2Med.tga");
    EXPECT_FALSE(Shown(gwStatus::kBallOnIds[0]));
    m.game.h_CalledBall = 5;
    status.UpdateBallOn();
    EXPECT_EQ(Picture(gwStatus::kBallOnIds[0]), "Ball5Med.tga");
    EXPECT_EQ(Text(gwStatus::ID_BALL_ON_LABEL), "Called Ball");
  }
  {
    // Snooker: the blue and two reds touch the cue ball, shown in ball order.
    MatchRecord m(GT_SNOOKER, 22);
    m.game.h_CalledBall = 0;
    m.game.h_TouchingMask = (1u << 3) | (1u << 9) | (1u << 12);
    status.UpdateBallOn();
    EXPECT_EQ(Picture(gwStatus::ID_TYPE_ICON_1), "TargetBallRed_IconHi.tga");
    EXPECT_EQ(Picture(29), "TargetBallBlue_IconHi.tga");
    EXPECT_EQ(Picture(30), "TargetBallRed_IconHi.tga");
    EXPECT_EQ(Picture(31), "TargetBallRed_IconHi.tga");
    EXPECT_FALSE(Shown(32));
    EXPECT_EQ(Text(gwStatus::ID_BALL_ON_LABEL), "Touching");
  }
  {
    // 8-ball: side 0 owns the solids and has cleared them.
    MatchRecord m(GT_EIGHT_BALL_US2);
    m.game.h_GroupOwner = 1;
    for (int b = 1; b <= 7; ++b) g_BallStates[b].d_status = BALL_OFF_TABLE;
    status.UpdateBallOn();
    EXPECT_EQ(Picture(gwStatus::ID_TYPE_ICON_1), "Ball8Med.tga");
    EXPECT_EQ(Picture(gwStatus::ID_TYPE_ICON_2), "Stripes_Icon.tga");
  }
}

TEST_F(StatusDisplay, TraysShowTheBallsOfEachGame) {
  auto shownTray15 = [&]() {
    std::vector<int> balls;
    for (int n = 1; n <= 15; ++n)
      if (Shown(gwStatus::kTray15Ids[n - 1])) balls.push_back(n);
    return balls;
  };
  {
    MatchRecord m(GT_COWBOY, 6);
    status.UpdateBallsPanel();
    EXPECT_EQ(shownTray15(), (std::vector<int>{1, 3, 5}));
  }
  {
    MatchRecord m(GT_NINE_BALL, 10);
    g_BallStates[4].d_status = BALL_OFF_TABLE;
    status.UpdateBallsPanel();
    EXPECT_EQ(shownTray15(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(Picture(gwStatus::kTray15Ids[3]), "Ball4DarkMed.tga");
    EXPECT_EQ(Picture(gwStatus::kTray15Ids[4]), "Ball5Med.tga");
    // Level 1: no tray.
    in.SetPref(UP_STATUS_HUD, 1);
    status.UpdateBallsPanel();
    EXPECT_TRUE(shownTray15().empty());
    EXPECT_FALSE(Shown(gwStatus::ID_TRAY_15));
    in.SetPref(UP_STATUS_HUD, 3);
  }
  {
    MatchRecord m(GT_SNOOKER, 22);
    m.game.h_RuleOptions.variant = 4;
    g_BallStates[5].d_status = BALL_OFF_TABLE;
    status.UpdateBallsPanel();
    int reds = 0;
    for (int n = 7; n <= 21; ++n) reds += Shown(gwStatus::kSnookerIds[n - 1]);
    EXPECT_EQ(reds, 3);
    EXPECT_EQ(Picture(gwStatus::kSnookerIds[4]), "BallPinkDarkMed.tga");
    EXPECT_EQ(Picture(gwStatus::kSnookerIds[5]), "BallBlackMed.tga");
  }
  {
    // Pub eight-ball, side 0 on the reds: row 1 shows 9 to 15 and the black.
    MatchRecord m(GT_PUB_OLD_1);
    m.game.h_GroupOwner = 2;
    status.UpdateBallsPanel();
    EXPECT_TRUE(Shown(gwStatus::ID_TRAY_GROUP_1));
    EXPECT_FALSE(Shown(gwStatus::ID_TRAY_15));
    EXPECT_EQ(Picture(gwStatus::kGroupTrayIds[0][0]), "BallRedMed.tga");
    EXPECT_EQ(Picture(gwStatus::kGroupTrayIds[0][7]), "BallBlackMed.tga");
    EXPECT_EQ(Picture(gwStatus::kGroupTrayIds[1][0]), "BallYellowMed.tga");
  }
}

TEST_F(StatusDisplay, HelpLineLegendAndIndicators) {
  MatchRecord m(GT_NINE_BALL, 10);
  in.SetPref(1, 0);  // "Auto Distance" off
  status.UpdateHelpLine();
  EXPECT_TRUE(Shown(gwStatus::ID_HELP));
  EXPECT_EQ(Text(gwStatus::ID_HELP).substr(0, 22), "Rotate aim with mouse,");
  EXPECT_TRUE(Shown(gwStatus::ID_HELP_CLOSE));
  // A computer shooter empties it and the close button goes.
  calls.kinds[0] = PLAYER_COMPUTER;
  status.UpdateHelpText();
  EXPECT_EQ(Text(gwStatus::ID_HELP), "");
  EXPECT_FALSE(Shown(gwStatus::ID_HELP_CLOSE));
  calls.kinds[0] = PLAYER_LOCAL;
  // The cursor's advice shows while the cursor is on and goes with it, also in
  // a mode that otherwise keeps the text ("Quit", "Shoot", "Move Ball").
  for (int mode : {2, 0, 3, 5}) {
    in.mode = mode;
    in.gameCursor = true;
    status.UpdateHelpText();
    EXPECT_EQ(Text(gwStatus::ID_HELP), "Press Alt to remove cursor and return to game control") << mode;
    in.gameCursor = false;
    status.UpdateHelpText();
    EXPECT_NE(Text(gwStatus::ID_HELP), "Press Alt to remove cursor and return to game control") << mode;
  }
  in.mode = 2;
  // During a playback the line is hidden even with "Prompts" on.
  in.recorder = 5;
  status.UpdateHelpLine();
  EXPECT_FALSE(Shown(gwStatus::ID_HELP));
  in.recorder = 0;
  // The close button turns "Prompts" off for good.
  status.UpdateHelpLine();
  status.NotifyMsg(WM_COMMAND, gwStatus::ID_HELP_CLOSE, 0);
  EXPECT_EQ(in.Pref(UP_PROMPTS), 0);
  EXPECT_FALSE(Shown(gwStatus::ID_HELP));

  // Legend with the amplify suffix; the tick writes it.
  m.game.h_AmplifyMode = 2;
  in.mouse = 8;
  status.OnTick(0x380, 1000);
  EXPECT_EQ(Text(gwStatus::ID_MODE_TEXT), "Aim");
  EXPECT_EQ(Text(gwStatus::ID_MOUSE_TEXT), "Vary Hit Force/Amplify");
  // Replay rate.
  in.rate = -2;
  status.OnTick(0x380, 1100);
  EXPECT_EQ(Text(gwStatus::ID_REPLAY_RATE), "1/4");
  // Amplify: red with one sound; off gives the normal colour back.
  status.ShowAmplifyState(true);
  status.ShowAmplifyState(true);
  uint32_t colour = 0;
  status.GetDlgItem(gwStatus::ID_MOUSE_TEXT)->GetTextColor(&colour);
  EXPECT_EQ(colour, 0xFFFF0000u);
  EXPECT_EQ(in.sounds, (std::vector<int>{18100}));
  status.ShowAmplifyState(false);
  status.GetDlgItem(gwStatus::ID_MOUSE_TEXT)->GetTextColor(&colour);
  EXPECT_EQ(colour, 0xFFFFFFFFu);
  status.ShowAmplifyState(true);
  EXPECT_EQ(in.sounds.size(), 2u);
  // The angle readout while the "Cue Angle" key is held.
  m.game.h_Stroke.buttAngle = 0.2;
  in.cueAngleKey = true;
  status.OnTick(0x380, 1200);
  EXPECT_TRUE(Shown(gwStatus::ID_ANGLE_LABEL));
  EXPECT_EQ(Text(gwStatus::ID_ANGLE_VALUE), "11.5");
  in.cueAngleKey = false;
  status.OnTick(0x380, 1300);
  EXPECT_FALSE(Shown(gwStatus::ID_ANGLE_LABEL));
  // The spinner steps while the computer thinks; the recording picture while recording.
  in.mode = 13;
  in.recorder = 4;
  status.OnTick(0x380, 1400);
  EXPECT_TRUE(Shown(gwStatus::ID_SPINNER));
  EXPECT_TRUE(Shown(gwStatus::ID_RECORDING));
  // "Toggle Frame Rate" shows the rate the render measures, and hides it again.
  EXPECT_FALSE(Shown(gwStatus::ID_FRAME_RATE));
  StatusLinkImpl link;
  g_Status = &status;
  link.ShowFrameRate(true);
  EXPECT_TRUE(Shown(gwStatus::ID_FRAME_RATE));
  link.SetFrameRate(59.6f);
  EXPECT_EQ(Text(gwStatus::ID_FRAME_RATE), "60");
  link.ShowFrameRate(false);
  EXPECT_FALSE(Shown(gwStatus::ID_FRAME_RATE));
  g_Status = nullptr;
}

TEST_F(StatusDisplay, AMatchEndOpensTheMatchOverBox) {
  MatchRecord m(GT_EIGHT_BALL_WORLD);
  m.game.h_MatchGoal = 2;
  m.game.h_GamesWon[1] = 2;
  m.game.h_ResultCode = 1;
  m.game.h_ResultDetail = 57;
  // As the rules leave it: the winner is the result's player; Ann shot.
  m.game.h_ResultPlayer = 1;
  m.game.h_ShooterAtShot = 0;
  status.ShowShotResult();
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(dialogs.boxes[0].title, "MATCH OVER");
  EXPECT_EQ(dialogs.boxes[0].body, "Ann Loses\nScratched on 8 Ball");
  EXPECT_EQ(dialogs.boxes[0].userValue, 4097);
  EXPECT_EQ(dialogs.boxes[0].first, "OK");
  EXPECT_EQ(dialogs.boxes[0].second, "");
  EXPECT_EQ(dialogs.boxes[0].callback, nullptr);
  // A game end short of the match: the banner only.
  m.game.h_GamesWon[1] = 1;
  status.ShowShotResult();
  EXPECT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_TRUE(Shown(gwStatus::ID_BANNER));
  EXPECT_EQ(Picture(gwStatus::ID_BANNER), "GameOver_IconHi.tga");
  // Quitting: the box names who quit.
  m.game.h_ResultCode = 6;
  m.game.h_ResultPlayer = 1;
  status.ShowShotResult();
  ASSERT_EQ(dialogs.boxes.size(), 2u);
  EXPECT_EQ(dialogs.boxes[1].body, "Bob Quits");
}

// The social network's log-in as the commands see it.
struct SocialLogin : CommandContextLink {
  bool IsSocialLoggedIn() override { return loggedIn; }
  bool loggedIn = false;
  ScopedLink<CommandContextLink> installed{this};
};

TEST_F(StatusDisplay, TheMatchOverBoxOffersThePostsOnlyWhenLoggedIn) {
  MatchRecord m(GT_NINE_BALL);
  m.game.h_MatchGoal = 1;
  m.game.h_GamesWon[0] = 1;
  m.game.h_ResultCode = 1;
  m.game.h_ResultDetail = 1;
  m.game.h_ResultPlayer = 0;
  SocialLogin social;
  struct Case {
    bool loggedIn;
    int recorder, players;
    const char *second, *third;
  } cases[] = {
      {false, RECORDER_RECORDING, 2, "", ""},
      {true, RECORDER_RECORDING, 2, "FBPost Image", "FBPost Record"},
      {true, RECORDER_RECORDING, 1, "FBPost Image", "FBPost Record"},
      {true, RECORDER_NONE, 2, "FBPost Image", ""},
      {true, RECORDER_NONE, 1, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.loggedIn << " " << c.recorder << " " << c.players);
    social.loggedIn = c.loggedIn;
    in.recorder = c.recorder;
    m.game.h_PlayerCount = static_cast<int16_t>(c.players);
    dialogs.boxes.clear();
    status.ShowShotResult();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    const MessageBoxSpec& box = dialogs.boxes[0];
    EXPECT_EQ(box.first, "OK");
    EXPECT_EQ(box.second, c.second);
    EXPECT_EQ(box.third, c.third);
    EXPECT_EQ(box.callback != nullptr, *c.second != 0) << "no answer routine on a box of \"OK\" alone";
  }
}

TEST_F(StatusDisplay, APostAnswerShootsThePanelsAndOpensThePostDialog) {
  rhtest::TempDir dir;
  const std::string shot = dir.file("do4zo_003.jpg");
  std::vector<uint8_t> rgb(64 * 32 * 3, 90);
  ASSERT_TRUE(geSaveJPEG(shot.c_str(), 90, rgb.data(), 64, 32));
  // The match just ended, its box answered.
  MatchRecord m(GT_NINE_BALL);
  m.game.h_MatchGoal = 1;
  m.game.h_GamesWon[0] = 1;
  m.game.h_ResultCode = 1;
  m.game.h_ResultDetail = 1;
  m.game.h_ResultPlayer = 0;
  rhtest::LogCapture log;
  g_Status = &status;
  status.SetDisplayMode(2, true);
  dialogs.calls.clear();
  dialogs.screenShot = shot;
  dialogs.recordFile = dir.file("match.rhr");

  // "OK" posts nothing.
  gwStatus::OnMatchOverAnswer(1, 4097);
  EXPECT_TRUE(dialogs.calls.empty());
  EXPECT_TRUE(dialogs.dialogs.empty());

  // "FBPost Image" (or Escape): the picture, taken with every panel shown, scene drawn without the box.
  gwStatus::OnMatchOverAnswer(2, 4097);
  EXPECT_EQ(dialogs.calls, (std::vector<std::string>{"RenderSceneOnly", "ScreenShot"}));
  EXPECT_EQ(status.GetDisplayMode(), 2) << "the display mode comes back";
  ASSERT_EQ(dialogs.dialogs.size(), 1u);
  EXPECT_EQ(dialogs.dialogs[0].kind, IFDialog::PostPicture);
  EXPECT_EQ(dialogs.dialogs[0].texts[0], shot);
  EXPECT_EQ(dialogs.dialogs[0].ints[0], 0);
  EXPECT_EQ(dialogs.dialogs[0].texts[1], "");
  EXPECT_TRUE(dialogs.boxes.empty()) << "showing the result again for the picture opens no second box";
  EXPECT_EQ(Text(gwStatus::ID_BANNER_TEXT), "Ann Wins") << "but keeps its banner";

  // "FBPost Record": the recording with the picture's thumbnail.
  gwStatus::OnMatchOverAnswer(11, 4097);
  ASSERT_EQ(dialogs.dialogs.size(), 2u);
  EXPECT_EQ(dialogs.dialogs[1].texts[0], dialogs.recordFile);
  EXPECT_EQ(dialogs.dialogs[1].ints[0], 1);
  EXPECT_EQ(dialogs.dialogs[1].texts[1], dir.file("do4zo_003_thumb.jpg"));
  EXPECT_TRUE(std::filesystem::exists(dir.file("do4zo_003_thumb.jpg")));

  // No picture written: nothing opens.
  dialogs.screenShot.clear();
  gwStatus::OnMatchOverAnswer(2, 4097);
  EXPECT_EQ(dialogs.dialogs.size(), 2u);
  EXPECT_TRUE(log.Contains("gwStatus::OnMatchOverAnswer - no screenshot was written, nothing is posted"));
  g_Status = nullptr;
}

TEST_F(StatusDisplay, AProTourMatchNamesItsRoundAndKeepsItsResultForTheCareer) {
  MatchRecord m(GT_NINE_BALL);
  dialogs.proTour = true;
  dialogs.roundName = "Winners Final";
  in.SetPref(UP_STATUS_HUD, 3);
  status.UpdateMatchPanel();
  EXPECT_EQ(Text(gwStatus::ID_GAME_TITLE), "9-Ball - Winners Final");
  m.game.h_MatchGoal = 1;
  m.game.h_GamesWon[0] = 1;
  m.game.h_ResultCode = 1;
  m.game.h_ResultDetail = 1;
  m.game.h_ResultPlayer = 0;
  status.ShowShotResult();
  EXPECT_TRUE(dialogs.boxes.empty()) << "the career shows it in its own box";
  EXPECT_EQ(dialogs.proTourMatchText, "Ann Wins");
}

TEST_F(StatusDisplay, AMoneyMatchEndBecomesTheCareersText) {
  MatchRecord m(GT_NINE_BALL);
  dialogs.moneyCareer = true;
  dialogs.careerStake = 30;
  dialogs.careerWallet = 100;
  m.game.h_MatchGoal = 2;
  m.game.h_GamesWon[0] = 2;
  m.game.h_ResultCode = 1;
  m.game.h_ResultDetail = 1;
  m.game.h_ResultPlayer = 0;
  status.ShowShotResult();
  EXPECT_TRUE(dialogs.boxes.empty()) << "the career shows it in its own box";
  EXPECT_EQ(dialogs.careerMatchText, "Ann Wins $30.  You now have $130 in your wallet.");
  // "Force Show HUD" shows the result again: the career keeps its text.
  status.SetDisplayMode(1, false);
  status.SetDisplayMode(0, false);
  EXPECT_EQ(dialogs.careerMatchText, "Ann Wins $30.  You now have $130 in your wallet.");
  EXPECT_TRUE(dialogs.boxes.empty());
  // A game short of the match empties the career's text and leaves it so.
  m.game.h_GamesWon[0] = 1;
  status.ShowShotResult();
  EXPECT_EQ(dialogs.careerMatchText, "");
  // The title names the stake; a quit loses it.
  status.UpdateMatchPanel();
  EXPECT_EQ(Text(gwStatus::ID_GAME_TITLE), "9-Ball for $30");
  m.game.h_ResultCode = 6;
  m.game.h_ResultPlayer = 1;
  status.ShowShotResult();
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(dialogs.boxes[0].body, "Ann Loses $30");
}

// The rules keep the game's winner as the result's player; a game lost for a
// reason reads "Loses", so its text names the side that lost (the shooter of
// the judged shot), with the reason on a line of its own.
TEST_F(StatusDisplay, AGameLostForAReasonNamesTheLoserAndTheReasonOnItsOwnLine) {
  struct Case {
    int players, teamPlay, winner, shooterAtShot, detail;
    const char* text;
  };
  const Case cases[] = {
      {2, 0, 1, 0, 54, "Ann Loses\n8 Miscall"},
      {2, 0, 0, 1, 53, "Bob Loses\n8 Ball Foul"},
      {2, 0, 0, 1, 55, "Bob Loses\n8 Not Banked"},
      {2, 0, 1, 0, 56, "Ann Loses\nDeliberate Foul on Opp Ball"},
      {2, 0, 0, 1, 57, "Bob Loses\nScratched on 8 Ball"},
      {2, 0, 1, 0, 58, "Ann Loses\nNot Enough Points Left"},
      // Three players: the shooter, not the player after the winner.
      {3, 0, 2, 0, 52, "Ann Loses\n3 Fouls"},
      // Team play: the shooter and partner.
      {4, 1, 2, 1, 54, "Bob/Ann Loses\n8 Miscall"},
      // No shooter known: the other side.
      {2, 0, 1, -1, 52, "Ann Loses\n3 Fouls"},
      // A win and a resignation name the result's player.
      {2, 0, 1, 0, 1, "Bob Wins"},
      {2, 0, 0, 0, 3, "Ann Resigns"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    MatchRecord m(GT_EIGHT_BALL_WORLD);
    m.game.h_PlayerCount = (uint8_t)c.players;
    m.game.h_TeamPlay = (uint8_t)c.teamPlay;
    m.game.h_ResultCode = 1;
    m.game.h_ResultDetail = (uint8_t)c.detail;
    m.game.h_ResultPlayer = (int8_t)c.winner;
    m.game.h_ShooterAtShot = c.shooterAtShot;
    status.ShowShotResult();
    EXPECT_EQ(Text(gwStatus::ID_BANNER_TEXT), c.text);
  }
}

TEST_F(StatusDisplay, ChildrenOpenCloseAndTheQuickReferenceToggles) {
  MatchRecord m(GT_NINE_BALL, 10);
  status.ShowQuickRef(true);
  ASSERT_NE(status.m_quickRef, nullptr);
  EXPECT_EQ(status.GetDlgItem(1001), status.m_quickRef);
  // It opens in the current font size, and follows a later change.
  EXPECT_EQ(in.quickRefFonts, std::vector<uiDlg*>{status.m_quickRef});
  int32_t rect[4] = {0, 0, 1280, 960};
  const double size[2] = {1280, 960};
  status.AdjustClientRect(rect, size);
  status.DisplayResize();
  EXPECT_EQ(in.quickRefFonts.size(), 2u);
  status.ShowQuickRef(true);  // again: closes, and the cursor goes off
  EXPECT_EQ(status.m_quickRef, nullptr);
  EXPECT_EQ(in.cursor, (std::vector<bool>{false}));
  status.ShowInGameMenu(true);
  status.ShowInGameMenu(true);
  EXPECT_EQ(in.children, (std::vector<int>{1, 2}));
  status.ShowQuickRef(true);
  status.ShowQuickRef(false);  // the menu is open: the cursor stays
  EXPECT_EQ(in.cursor.size(), 1u);
  status.ShowInGameMenu(false);
  EXPECT_EQ(in.menuResumed, 1);
  EXPECT_EQ(status.m_inGameMenu, nullptr);
  status.ShowRecordBar(true);
  EXPECT_NE(status.GetDlgItem(1000), nullptr);
  status.ShowRecordBar(false);
  EXPECT_EQ(status.GetDlgItem(1000), nullptr);
  // A flash the inputs cannot make shows nothing and keeps no slot.
  status.FlashAchievement(1, 2, 3);
  EXPECT_EQ(status.FlashSlotsUsed(), 0);
}

TEST_F(StatusDisplay, FontsFollowThePreferenceAndTheDisplaySize) {
  struct Case {
    int pref, width;
    int index;
    const char *header, *name, *banner;
  };
  const Case cases[] = {
      {4, 1024, 4, "Verdana7K0_AA", "Verdana12K0_AA", "Verdana13K0_AA"},
      {4, 1229, 5, "Verdana8K0_AA", "Verdana13K0_AA", "Verdana14K0_AA"},
      {2, 2200, 5, "Verdana8K0_AA", "Verdana13K0_AA", "Verdana14K0_AA"},
      {0, 1024, 0, "Verdana7K0_AA", "Verdana8K0_AA", "Verdana9K0_AA"},
      // The index keeps its neighbours inside the table; at 17 the titles take the last entry.
      {17, 1024, 17, "Verdana26K0_AA", "Verdana48K0_AA", "Verdana48K0_AA"},
      {40, 1024, 17, "Verdana26K0_AA", "Verdana48K0_AA", "Verdana48K0_AA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pref " << c.pref << " width " << c.width);
    in.SetPref(UP_GAME_FONT_SIZE, c.pref);
    int32_t rect[4] = {0, 0, c.width, c.width * 3 / 4};
    const double size[2] = {(double)c.width, c.width * 0.75};
    status.AdjustClientRect(rect, size);
    status.DisplayResize();
    EXPECT_EQ(status.FontIndex(), c.index);
    EXPECT_STREQ(status.GetDlgItem(gwStatus::ID_HEAD_PLAYER)->GetFont()->GetName(), c.header);
    EXPECT_STREQ(status.GetDlgItem(gwStatus::ID_NAME_1)->GetFont()->GetName(), c.name);
    EXPECT_STREQ(status.GetDlgItem(gwStatus::ID_BANNER_TEXT)->GetFont()->GetName(), c.banner);
  }
  // The same rectangle again lays nothing out.
  int32_t rect[4] = {0, 0, 800, 600};
  const double size[2] = {800, 600};
  EXPECT_TRUE(status.AdjustClientRect(rect, size));
  EXPECT_FALSE(status.AdjustClientRect(rect, size));
}

TEST(StatusMoney, CareerMoneyTexts) {
  struct Case {
    int foul, concerned;
    const char* text;
  };
  const Case cases[] = {
      {1, 0, "Ann Wins $200.  You now have $1200 in your wallet."},
      {1, 1, "Ann Loses $200.  You now have $800 in your wallet."},
      {57, 0, "Ann Loses $200.  You now have $800 in your wallet."},
      {2, 1, "Ann Wins $200.  You now have $1200 in your wallet."},
      {3, 1, "Ann Wins $200.  You now have $1200 in your wallet."},
      {3, 0, "Ann Loses $200.  You now have $800 in your wallet."},
      {9, 0, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(status::MoneyGameOverText(c.foul, c.concerned, "Ann", 200, 1000), c.text)
        << c.foul << c.concerned;
  EXPECT_EQ(status::MoneyText(2500), "$2,500");
  EXPECT_EQ(status::MoneyText(999), "$999");
  EXPECT_EQ(status::MoneyText(1000005), "$1000,005");
}

TEST_F(StatusDisplay, TheBowlliardsScorecardShowsFramesAndMarks) {
  MatchRecord m(GT_BOWLLIARDS, 11);
  BowlFrame& f = m.game.h_FrameSheet[0][0];
  SetBowlRoll(f, 0, 10);
  SetBowlFlags(f, BOWL_STRIKE);
  SetBowlBonus(f, 0);
  f.total = 20;
  m.game.h_BallsOwed[0] = 1;  // the strike ended the first frame
  status.ResetPanels();
  auto* font = dynamic_cast<uitest::RecordingFont*>(
      display.LoadFont(status::FontName(status.FontIndex()), uitest::kFolder, uitest::kArchive));
  ASSERT_NE(font, nullptr);
  font->calls.clear();
  status.Paint(false);
  std::vector<std::string> drawn;
  for (const auto& c : font->calls) drawn.emplace_back(c.codes.begin(), c.codes.end());
  display.ReleaseFont(font);
  for (const char* s : {"1", "2", "3", "4", "X", "20"})
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), s), drawn.end()) << s;
}

// The card's three layouts and what each frame shows: a table of sheets, each
// with the texts the card must draw and must not draw.
namespace {

void Roll(BowlFrame& f, int r1, int r2, int r3, uint8_t marks, int total) {
  SetBowlRoll(f, 0, r1);
  SetBowlRoll(f, 1, r2);
  SetBowlRoll(f, 2, r3);
  SetBowlFlags(f, marks);
  SetBowlBonus(f, 0);
  f.total = (int16_t)total;
}

}  // namespace

TEST_F(StatusDisplay, TheScorecardLayoutsFollowTheFrame) {
  MatchRecord m(GT_BOWLLIARDS, 11);
  status.ResetPanels();
  const auto& normal = status.ScorecardLayout(0);
  const auto& ninth = status.ScorecardLayout(1);
  const auto& sudden = status.ScorecardLayout(2);
  const int32_t cell = status.ScorecardGeometry().cell;
  ASSERT_GT(cell, 0);
  EXPECT_EQ(gwStatus::ScorecardLayoutIndex(3), 0);
  EXPECT_EQ(gwStatus::ScorecardLayoutIndex(8), 0);
  EXPECT_EQ(gwStatus::ScorecardLayoutIndex(9), 1);
  EXPECT_EQ(gwStatus::ScorecardLayoutIndex(10), 2);
  ASSERT_EQ(normal.columns, 4);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(normal.col[k].right - normal.col[k].left, 3 * cell);
    EXPECT_EQ(normal.col[k].boxes, 2);
  }
  // The tenth frame's three boxes at the right of frame 9's layout.
  EXPECT_EQ(ninth.col[3].boxes, 3);
  EXPECT_EQ(ninth.col[2].boxes, 2);
  // Sudden death: the ninth, the tenth and the tie-break frame twice as wide,
  // on the same card width.
  ASSERT_EQ(sudden.columns, 3);
  EXPECT_EQ(sudden.col[1].boxes, 3);
  EXPECT_EQ(sudden.col[2].right - sudden.col[2].left, 6 * cell);
  EXPECT_EQ(sudden.bounds[0].right, normal.bounds[0].right);
  // The card sits in the display, its header on top of the first row.
  for (const auto* l : {&normal, &ninth, &sudden}) {
    EXPECT_EQ(l->header.bottom, l->bounds[0].top);
    EXPECT_GE(l->header.top, 0);
    EXPECT_LE(l->bounds[1].right, (int32_t)display.m_viewWidth);
  }
}

TEST_F(StatusDisplay, TheScorecardDrawsEachFrameKind) {
  struct Case {
    const char* what;
    int frameIndex;  // the shooter's frame index
    bool sudden;
    std::vector<std::string> shown, absent;
  };
  const Case cases[] = {
      // A frame's total shows once the frame is over.
      {"second frame", 1, false, {"1", "2", "3", "4", "X", "20"}, {"5", "31"}},
      {"sixth frame", 5, false, {"3", "4", "5", "6", "/", "43", "70"}, {"7", "84"}},
      {"tenth frame", 9, false, {"7", "8", "9", "10", "X", "/"}, {"11", "6"}},
      // The tie-break frame's total starts again at 0.
      {"tie-break", 10, true, {"Sudden Death", "156", "7"}, {"11", "163"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MatchRecord m(GT_BOWLLIARDS, 11);
    BowlFrame* sheet = m.game.h_FrameSheet[0];
    for (int f = 0; f < kFrameSheetFrames; ++f) Roll(sheet[f], -1, -1, -1, 0, 0);
    Roll(sheet[0], 10, -1, 0, BOWL_STRIKE, 20);
    for (int f = 1; f < 9; ++f) Roll(sheet[f], 4, 6, 0, BOWL_SPARE, 10 + f);
    // The tenth: a strike then a spare earns the third roll.
    Roll(sheet[9], 10, 4, 6, BOWL_STRIKE | BOWL_SPARE, 20);
    Roll(sheet[10], 3, 4, 0, 0, 7);
    m.game.h_BallsOwed[0] = (int8_t)c.frameIndex;
    if (c.sudden) {
      m.game.h_Flags |= 0x10;
      m.game.h_BallsOwed[0] = 11;  // the tie-break frame played out
    }
    status.ResetPanels();
    auto* font = dynamic_cast<uitest::RecordingFont*>(
        display.LoadFont(status::FontName(status.FontIndex()), uitest::kFolder, uitest::kArchive));
    ASSERT_NE(font, nullptr);
    font->calls.clear();
    display.Forget();
    status.Paint(false);
    std::vector<std::string> drawn;
    for (const auto& call : font->calls) drawn.emplace_back(call.codes.begin(), call.codes.end());
    display.ReleaseFont(font);
    for (const std::string& s : c.shown)
      EXPECT_NE(std::find(drawn.begin(), drawn.end(), s), drawn.end()) << s;
    for (const std::string& s : c.absent)
      EXPECT_EQ(std::find(drawn.begin(), drawn.end(), s), drawn.end()) << s;
    // The current frame's header column is outlined in the highlight colour.
    int highlights = 0;
    for (const auto& f : display.fills) highlights += f.colour == 0xFF96D1DF;
    EXPECT_EQ(highlights, 4);
  }
}

}  // namespace
