// The in-game menu's items and labels, its font, its closing steps, and the
// record bar's button states and recorder commands.
#include <string>
#include <vector>

#include "dialogs/ingame/InGameLink.h"
#include "dialogs/ingame/gwInGame.h"
#include "dialogs/ingame/gwRecord.h"
#include "match/game/Game.h"
#include "match/links/StatusLink.h"
#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/ui/toolkit/UiTestSupport.h"
#include "ui/toolkit/uiPictureButton.h"

namespace {

// Answers the menu's and the record bar's questions from plain fields and logs what they send. The
// installed member comes last, so it is destroyed first, before the vectors that the overrides
// write to.
class FakeInGame : public InGameLink {
 public:
  void PostPrompt(int prompt) override { prompts.push_back(prompt); }
  // Command 27 has a text longer than the menu shows, so that the cut can be tested. An empty text
  // stands for a command without a key.
  std::string CommandKeyText(int command) override {
    if (command == 27) return "Ctrl+Shift+S";
    if (command == 81) return "F7";
    if (command == 48) return "P";
    return "";
  }
  int GameFontSize() override { return fontSize; }
  void SetMenuRequest(int request) override { menuRequests.push_back(request); }
  int RecorderState() override { return recorder; }
  void RecorderCommand(int command) override { commands.push_back(command); }
  std::vector<int> prompts, menuRequests, commands;
  int fontSize = 4, recorder = 0;
  ScopedLink<InGameLink> installed{this};
};

// Keeps the order of the cursor switches, so a test can tell a repeated switch from a missing one.
class CursorLink : public rhtest::RecordingDialogsLink {
 public:
  void SetGameCursor(bool on) override { cursor.push_back(on); }
  std::vector<bool> cursor;
};

class HelpLine : public StatusLink {
 public:
  void UpdateHelpText() override { ++updates; }
  int updates = 0;
  ScopedLink<StatusLink> installed{this};
};

// Puts a fresh Game behind g_Game for each test and restores the old pointer before the base class
// is torn down, so nothing is left pointing at the dead member.
class InGameMenu : public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    saved = g_Game;
    g_Game = &game;
  }
  void TearDown() override {
    g_Game = saved;
    UiFixture::TearDown();
  }
  // Compares only the part before the tab, which separates the name from the key text. Without a
  // tab, find gives npos and the whole label is compared. The pointer leads into the given vector,
  // so it is good only as long as that vector lives and is not reassigned.
  const gwInGame::Item* Find(const std::vector<gwInGame::Item>& items, const std::string& name) {
    for (const gwInGame::Item& i : items)
      if (i.label.substr(0, i.label.find('\t')) == name) return &i;
    return nullptr;
  }
  Game game;
  Game* saved = nullptr;
  FakeInGame in;
  CursorLink dialogs;
};

TEST_F(InGameMenu, TrickModeSavesATrickWithTheKeyCutToEightCharacters) {
  game.h_PlayerCount = 1;
  game.h_ModeFlags = 1;  // trick and set-up mode
  const std::vector<gwInGame::Item> items = gwInGame::BuildItems();
  const gwInGame::Item* save = Find(items, "Save Trick");
  ASSERT_NE(save, nullptr);
  // "Ctrl+Shift+S" has twelve characters, and the first eight are "Ctrl+Shi".
  EXPECT_EQ(save->label, "Save Trick\tCtrl+Shi");
  EXPECT_TRUE(save->hasKey);
  // In this mode the trick item takes the place of Save Game instead of joining it.
  EXPECT_EQ(Find(items, "Save Game"), nullptr);
  // Without a key text the item is the name alone.
  const gwInGame::Item* rerack = Find(items, "Re-Rack Balls");
  ASSERT_NE(rerack, nullptr);
  EXPECT_FALSE(rerack->hasKey);
  EXPECT_EQ(rerack->label, "Re-Rack Balls");
  EXPECT_NE(Find(items, "Quit Trick/Setup"), nullptr);
  EXPECT_EQ(items.back().label, "Resume");
  EXPECT_NE(Find(items, "Settings"), nullptr);
  EXPECT_NE(Find(items, "Help"), nullptr);
}

TEST_F(InGameMenu, ThePlaybackAndTrainingChangeTheLastItems) {
  // A link built later answers in place of the earlier one. The fixture's dialogs link gives way
  // to playback here, and playback gives way to training below, which no longer reports a
  // playback.
  struct Link : CursorLink {
    bool IsPlaybackActive() override { return true; }
  } playback;
  std::vector<gwInGame::Item> items = gwInGame::BuildItems();
  EXPECT_NE(Find(items, "Quit Playback"), nullptr);
  struct Training : CursorLink {
    bool TrainerRunning() override { return true; }
  } training;
  items = gwInGame::BuildItems();
  EXPECT_NE(Find(items, "Quit Training"), nullptr);
  // Training renames the closing item, which is "Resume" otherwise, but it stays last in the list.
  EXPECT_EQ(items.back().label, "Continue Training");
}

// After the opponent pushed out, the push-out item passes it, on Push Out's key.
TEST_F(InGameMenu, PassPushOutAfterTheOpponentPushedOut) {
  game.h_GameType = GT_NINE_BALL;
  game.h_PlayerCount = 2;
  game.h_PlayerKinds = 0;  // a match, not free practice
  game.h_Flags |= GF_PUSH_OUT_AVAILABLE;
  std::vector<gwInGame::Item> items = gwInGame::BuildItems();
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items.front().label, "Push Out\tP");
  EXPECT_EQ(items.front().code, 2);
  // The rules leave the choice in the game's flags for the next shot (the
  // flags the last shot started with still hold the push out itself).
  game.h_ShotFlags = GF_PUSH_OUT_AVAILABLE | GF_PUSH_OUT_DECLARED;
  // The assignment replaces the whole flag word, so the push out is no longer available in
  // h_Flags. The declared push out remains only in h_ShotFlags.
  game.h_Flags = GF_TWO_VISITS;
  items = gwInGame::BuildItems();
  EXPECT_EQ(items.front().label, "Pass Push Out\tP");
  EXPECT_TRUE(items.front().hasKey);
  EXPECT_EQ(Find(items, "Push Out"), nullptr);
  // Outside the 9-ball games there is nothing to push out.
  game.h_GameType = GT_EIGHT_BALL_US2;
  // The list is a temporary here, so the result may only be compared with null and not followed.
  EXPECT_EQ(Find(gwInGame::BuildItems(), "Pass Push Out"), nullptr);
}

TEST(InGameMenuFont, FollowsTheGameFontSize) {
  const struct {
    int pref;
    const char* font;
  } cases[] = {{4, "Verdana11K0_AA"},
               {0, "Verdana9K0_AA"},
               {9, "Verdana13K0_AA"},
               {60, "Verdana22K0_AA"},
               {-20, "Verdana7K0_AA"}};
  for (const auto& c : cases) EXPECT_STREQ(gwInGame::FontName(gwInGame::FontIndex(c.pref)), c.font) << c.pref;
}

TEST_F(InGameMenu, EveryItemClosesTheMenuAndResumeIsTheStatusDisplaysClose) {
  game.h_PlayerCount = 1;
  game.h_ModeFlags = 1;
  // Must be set before CreateDlg, which settles the font. A size of 9 gives Verdana13, as in the
  // font table above.
  in.fontSize = 9;
  HelpLine help;
  gwInGame menu;
  ASSERT_TRUE(menu.CreateDlg(&display, nullptr, nullptr, nullptr));
  EXPECT_EQ(help.updates, 1) << "the help line follows the menu's cursor";
  EXPECT_STREQ(menu.FontUsed(), "Verdana13K0_AA");
  const std::vector<gwInGame::Item>& items = menu.Items();
  // OnCommand takes the item's position counted from 1, not its code, so the index is raised by
  // one and 0 can mean that the item was not found.
  int save = 0;
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].code == 37) save = (int)i + 1;
  ASSERT_GT(save, 0);
  menu.OnCommand(save);
  EXPECT_EQ(in.prompts, std::vector<int>{4});
  menu.CloseWithResume();
  EXPECT_EQ(in.prompts, std::vector<int>{4});  // Resume posts nothing
  // One request for each of the two closings: Resume skips the prompt but still closes the menu in
  // the same way.
  EXPECT_EQ(in.menuRequests, (std::vector<int>{1, 1}));
  EXPECT_EQ(dialogs.cursor, (std::vector<bool>{false, false}));
  in.recorder = 5;  // playing back: the cursor stays
  menu.CloseWithResume();
  // The size stays 2 after a third closing, because with the recorder in state 5 the cursor is not
  // switched.
  EXPECT_EQ(dialogs.cursor.size(), 2u);
}

TEST_F(InGameMenu, RecordBarStates) {
  gwRecord bar;
  ASSERT_TRUE(bar.CreateDlg(&display, nullptr, nullptr, nullptr));
  bar.OnInitDialog();
  // Reads the three buttons in the order Play, Stop, Pause, which is the order of the expected
  // lists below.
  auto states = [&]() {
    return std::vector<int>{bar.Button(gwRecord::ID_PLAY)->GetCheck(),
                            bar.Button(gwRecord::ID_STOP)->GetCheck(),
                            bar.Button(gwRecord::ID_PAUSE)->GetCheck()};
  };
  const int N = UI_PB_NORMAL, G = UI_PB_GREYED;
  // While stopped, only Play can be pressed.
  EXPECT_EQ(states(), (std::vector<int>{N, G, G}));
  // The steps build on each other, so their order matters. Rewind, for example, starts from the
  // paused {N, N, G} and must bring back the playing {G, N, N}. Play and Pause both send command
  // 5, so only the button states tell them apart.
  const struct {
    void (gwRecord::*press)();
    std::vector<int> states;
    int command;
  } steps[] = {
      {&gwRecord::OnPlay, {G, N, N}, 5},        {&gwRecord::OnStop, {N, G, G}, 3},
      {&gwRecord::OnPlay, {G, N, N}, 5},        {&gwRecord::OnFastForward, {G, N, N}, 9},
      {&gwRecord::OnPause, {N, N, G}, 5},       {&gwRecord::OnRewind, {G, N, N}, 11},
      {&gwRecord::OnCloseButton, {G, N, N}, 1},
  };
  for (const auto& s : steps) {
    in.commands.clear();
    (bar.*s.press)();
    EXPECT_EQ(states(), s.states);
    EXPECT_EQ(in.commands, std::vector<int>{s.command});
  }
  // A pause from elsewhere while stopped changes nothing; while playing it pauses.
  bar.OnStop();
  // Drops the command that OnStop has just sent, so that the list shows only what UpdateState
  // adds.
  in.commands.clear();
  in.recorder = 3;
  bar.UpdateState(6);
  EXPECT_TRUE(in.commands.empty());
  // The bar looks at the recorder's state as well as the request: the same UpdateState(6) that was
  // ignored in state 3 pauses in state 5.
  in.recorder = 5;
  bar.OnPlay();
  in.commands.clear();
  bar.UpdateState(6);
  EXPECT_EQ(states(), (std::vector<int>{N, N, G}));
  EXPECT_EQ(in.commands, std::vector<int>{5});
  // A resume from elsewhere while paused plays.
  in.recorder = 6;
  in.commands.clear();
  // The buttons still show the pause from the step before, so the change to {G, N, N} can only
  // come from this call.
  bar.UpdateState(0);
  EXPECT_EQ(states(), (std::vector<int>{G, N, N}));
}

}  // namespace
