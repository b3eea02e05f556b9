/*
 * Posts command ids into the one pending slot, lets ProcessCommand act on them and checks what
 * arrives at the recording link: message boxes, dialog requests and logged calls. Game facts such
 * as type, shot flags and called ball are set on the link beforehand, while names and cues come
 * from a second fake for the player slots. Answers to boxes are played by calling ProcessResult
 * directly, which may act at once, ask again or post another command. The link only appends, so
 * tests clear its vectors or compare counts between steps.
 */
#include <gtest/gtest.h>

#include <string>

#include "dialogs/commands/PendingCommand.h"
#include "dialogs/commands/ProcessResult.h"
#include "dialogs/interface/IFFolders.h"
#include "dialogs/interface/IFMessageBox.h"
#include "tests/dialogs/DialogsTestSupport.h"

namespace {

// Four player slots in which an empty name means nobody sits there; the other answers follow from
// that, so a test seats a player just by naming one.
class FakeSlots : public PlayerSlotsLink {
 public:
  // The range is tested before the array is read, so slot -1 or 4 simply has no player.
  bool HasPlayer(int slot) override { return slot >= 0 && slot < 4 && !names[slot].empty(); }
  std::string SlotName(int slot) override { return HasPlayer(slot) ? names[slot] : ""; }
  int SlotKind(int slot) override { return HasPlayer(slot) ? 0 : -1; }
  // Slot -1 is the practice player, present only while practice is true; other slots need a name.
  // A refusal leaves the code unwritten. Cue 2 is the one with a settable code, so slot 1 with cue
  // 2 gives jumpCue and with cue 0 gives "".
  bool SlotCue(int slot, int cue, std::string* code) override {
    if (slot == -1 ? !practice : !HasPlayer(slot)) return false;
    *code = cue == 2 ? jumpCue : "";
    return true;
  }
  std::string names[4] = {"Ann", "Bob", "", ""};
  std::string jumpCue;
  bool practice = false;
  ScopedLink<PlayerSlotsLink> installed{this};
};

class PendingCommands : public ::testing::Test {
 protected:
  // The pending slot is a global, so a command left by an earlier test would otherwise run here.
  void SetUp() override { g_PendingCommand = -1; }
  // Posts and processes one id, then checks that the slot is empty again, which must hold for
  // unknown ids too. Returns what ProcessCommand gave: 1 for an id it knows, even if nothing
  // happens, and 0 otherwise.
  int Run(int id) {
    IFSetPendingCommand(id);
    const int r = ProcessCommand();
    EXPECT_EQ(g_PendingCommand, -1);
    return r;
  }
  rhtest::RecordingDialogsLink link;
  FakeSlots slots;
};

TEST_F(PendingCommands, SlotHoldsTheLastPostOnly) {
  IFSetPendingCommand(MENU_OPTIONS_CHANGE_TURN);
  // The second post replaces the first, so the change-turn question is lost and a single box
  // appears.
  IFSetPendingCommand(MENU_OPTIONS_RESIGN);
  EXPECT_EQ(ProcessCommand(), 1);
  ASSERT_EQ(link.boxes.size(), 1u);
  EXPECT_EQ(link.LastBox().body, "Resign Game?");
  EXPECT_EQ(ProcessCommand(), 0);  // empty slot
  EXPECT_EQ(Run(999), 0);          // no entry
  EXPECT_EQ(Run(34), 1);           // entries that do nothing
  EXPECT_EQ(Run(200), 1);
  // Still the one box from the resign command: none of the later ids added another.
  EXPECT_EQ(link.boxes.size(), 1u);
}

TEST_F(PendingCommands, QuestionBoxes) {
  struct Case {
    int id;
    const char *title, *body, *first, *second;
    bool hideScene, escape;
  } cases[] = {
      {16, "Confirmation", "Change Turn?", "Yes", "No", true, true},
      {17, "Confirmation", "Give Shot to Partner?", "Yes", "No", true, true},
      {22, "Confirmation", "Declare Your Last Shot a Miscall?", "Yes", "No", true, true},
      {25, "Confirmation", "Declare Game a Draw?", "Yes", "No", true, true},
      {27, "Confirmation", "Resign Game?", "Yes", "No", true, true},
      {42, "Recording", "Do you want to start recording this match?", "Yes", "No", true, true},
      {43, "Recording", "Do you want to stop the recording?", "Yes", "No", true, true},
      {184, "Lag For Break",
       "You have won the lag for the break. You have your choice of breaking or passing the break to your "
       "opponent.",
       "Break", "Pass Break", true, false},
      {197, "Lag Result", "You have won the lag. Do you want to break?", "Yes", "No", true, true},
      {53, "Mouse Calibration", nullptr, "OK", "", false, true},
      {199, "Facebook Info", nullptr, "OK", "Cancel", false, true},
  };
  // Each row is posted on its own. The lag choice, 184, is the only row with escape off, and 53
  // and 199 are the only ones that keep the scene visible.
  for (const Case& c : cases) {
    link.boxes.clear();
    EXPECT_EQ(Run(c.id), 1);
    ASSERT_EQ(link.boxes.size(), 1u) << c.id;
    const MessageBoxSpec& b = link.LastBox();
    EXPECT_EQ(b.title, c.title) << c.id;
    // A null body marks a row whose text is not checked, only its title and buttons.
    if (c.body) {
      EXPECT_EQ(b.body, c.body) << c.id;
    }
    EXPECT_EQ(b.first, c.first) << c.id;
    EXPECT_EQ(b.second, c.second) << c.id;
    EXPECT_EQ(b.third, "") << c.id;
    // The questions share one callback, so the user value has to carry the command id for
    // ProcessResult to know which one was answered.
    EXPECT_EQ(b.callback, &ProcessResult) << c.id;
    EXPECT_EQ(b.userValue, c.id);
    EXPECT_EQ(b.hideScene, c.hideScene) << c.id;
    EXPECT_EQ(b.escape, c.escape) << c.id;
    EXPECT_FALSE(b.atBottom);
    EXPECT_FALSE(b.large);
    EXPECT_EQ(b.align, 1);
  }
}

TEST_F(PendingCommands, MessageBoxRequestCodeAndLabels) {
  IFMessageBox(nullptr, 3, "T", "B", "One", nullptr, "", true, true, -5, false, true, 0);
  const MessageBoxSpec& b = link.LastBox();
  EXPECT_EQ(b.requestCode, 0);
  // The null label arrives as an empty string, just like the label passed as "", so readers of the
  // spec need no null test.
  EXPECT_EQ(b.second, "");
  EXPECT_EQ(b.third, "");
  EXPECT_TRUE(b.atBottom);
  EXPECT_TRUE(b.large);
}

// Goes through the outcomes of the quit command in turn: leaving a money career without asking,
// the normal question, the playback question and no reaction at all.
TEST_F(PendingCommands, QuitDecision) {
  link.moneyCareer = true;
  link.recorderState = 4;
  Run(MENU_OPTIONS_QUIT_MATCH);
  EXPECT_TRUE(link.boxes.empty());
  ASSERT_EQ(link.calls.size(), 2u);
  // The order matters: the recording is saved before the career it belongs to is ended.
  EXPECT_EQ(link.calls[0], "RecordSave 3");
  EXPECT_EQ(link.calls[1], "EndMoneyCareer");

  link.moneyCareer = false;
  link.calls.clear();
  // Set as if left over from an earlier choice; asking to quit afresh must clear it.
  g_SaveThenQuit = true;
  Run(MENU_OPTIONS_QUIT_MATCH);
  EXPECT_FALSE(g_SaveThenQuit);
  EXPECT_EQ(link.LastBox().title, "Quit Match?");
  EXPECT_EQ(link.LastBox().userValue, MENU_OPTIONS_QUIT_MATCH);

  link.playback = true;
  Run(MENU_OPTIONS_QUIT_MATCH);
  EXPECT_EQ(link.LastBox().title, "Quit Playback");
  link.playback = false;
  link.canQuit = false;
  // Earlier boxes are still in the vector, so a refused quit shows as an unchanged count.
  const size_t boxes = link.boxes.size();
  Run(MENU_OPTIONS_QUIT_MATCH);
  EXPECT_EQ(link.boxes.size(), boxes);
}

TEST_F(PendingCommands, CallShotPrompts) {
  // Ball and pocket get different numbers so that a swapped pair shows: id 31 puts pocket 3 first,
  // while 30 and 33 put ball 5 first.
  link.calledBall = 5;
  link.calledPocket = 3;
  struct Case {
    int id, gameType;
    bool gameBallLast;
    int type, first, second;
    bool f0, f1, bottom;
  } cases[] = {
      {19, 2, false, 0, 5, 3, true, true, false},    {20, 18, false, 0, 8, 3, false, true, false},
      {21, 2, false, 0, 0, 3, false, true, false},   {30, 15, false, 2, 5, -2, true, false, false},
      {31, 15, false, 1, 3, -2, true, false, false}, {33, 15, false, 3, 5, -2, true, false, false},
      {32, 2, true, 0, 9, 3, false, true, false},    {32, 4, true, 0, 10, 3, false, true, false},
      {32, 5, true, 0, 6, 3, false, true, false},    {32, 2, false, 0, 5, 3, true, true, false},
      {163, 7, false, 0, -2, 3, false, true, true},
  };
  // Id 32 takes its ball from the game type when only the game ball is left: 9 for type 2, 10 for
  // type 4, 6 for type 5. Without that it falls back to the called ball, 5, and the first flag
  // turns on.
  for (const Case& c : cases) {
    link.dialogs.clear();
    link.gameType = c.gameType;
    link.gameBallLast = c.gameBallLast;
    Run(c.id);
    ASSERT_EQ(link.dialogs.size(), 1u) << c.id;
    const DialogRequest& d = link.dialogs[0];
    EXPECT_EQ(d.kind, IFDialog::CallShot);
    EXPECT_EQ(d.ints[0], c.type) << c.id;
    EXPECT_EQ(d.ints[1], c.first) << c.id;
    EXPECT_EQ(d.ints[2], c.second) << c.id;
    EXPECT_EQ(d.flags[0], c.f0) << c.id;
    EXPECT_EQ(d.flags[1], c.f1) << c.id;
    EXPECT_EQ(d.atBottom, c.bottom) << c.id;
  }
  link.dialogs.clear();
  link.gameType = 3;
  link.gameBallLast = true;  // a game type without a game ball to call: nothing
  Run(32);
  link.playback = true;
  Run(163);
  // One check covers both runs, since nothing is cleared between them.
  EXPECT_TRUE(link.dialogs.empty());
}

// Types 16 and 25 accept the command, so Run still gives 1, but open nothing; the kind in their
// rows is only a filler. Of the rest, type 2 gets the plain dialog and 15, 27 and 22 get their
// own.
TEST_F(PendingCommands, SpotBallsByGameType) {
  struct Case {
    int type;
    bool opens;
    IFDialog kind;
  } cases[] = {{16, false, IFDialog::SpotPocket},       {25, false, IFDialog::SpotPocket},
               {15, true, IFDialog::SpotPocketSnooker}, {27, true, IFDialog::SpotPocketPub},
               {22, true, IFDialog::SpotPocketEB},      {2, true, IFDialog::SpotPocket}};
  for (const Case& c : cases) {
    link.dialogs.clear();
    link.gameType = c.type;
    EXPECT_EQ(Run(MENU_OPTIONS_SPOT_BALLS), 1);
    ASSERT_EQ(link.dialogs.size(), c.opens ? 1u : 0u) << c.type;
    if (c.opens) {
      EXPECT_EQ(link.dialogs[0].kind, c.kind);
    }
  }
}

TEST_F(PendingCommands, PlayChoicesAfterFouls) {
  struct Case {
    int id;
    int foul;
    uint32_t flags;
    bool cueOff;
    const char* title;
    const char* answers[4];
  } cases[] = {
      {158, 0, 0, false, "Eight Ball On Break", {"Play", "Re-Rack", "", ""}},
      {162, 10, 0, false, "Illegal Break - scratch", {"Play", "Re-Rack", "", ""}},
      {165, 0, 0, false, "Illegal Break - ", {"In Baulk", "In Place", "Re-break", ""}},
      {165, 0, 0, true, "Illegal Break - ", {"In Baulk", "", "Re-break", ""}},
      {171, 0, 0x300, false, "FOUL - ", {"Play", "Opp Play", "Opp Re-Shoot", "Free Ball"}},
      {171, 0, 0, false, "FOUL - ", {"Play", "Opp Play", "", ""}},
      {170, 0, 0, false, "Foul and Snookered - ", {"In Baulk", "Free Ball", "In Place", ""}},
      {174, 0, 0, false, "Miscall", {"Play", "Opp Play", "", ""}},
  };
  // Foul code, shot flags and the state of the cue ball decide the title and answers. Code 10 puts
  // its text into the title in lower case, and flags 0x300 add the third and fourth answers to id
  // 171.
  for (const Case& c : cases) {
    link.dialogs.clear();
    link.foulCode = c.foul;
    link.shotFlags = c.flags;
    link.cueBallOff = c.cueOff;
    EXPECT_EQ(Run(c.id), 1);
    ASSERT_EQ(link.dialogs.size(), 1u) << c.id;
    const DialogRequest& d = link.dialogs[0];
    EXPECT_EQ(d.kind, IFDialog::PlayChoice);
    EXPECT_EQ(d.ints[0], c.id);
    EXPECT_EQ(d.texts[0], c.title) << c.id;
    // Answers start at text 2, after title and body. An answer not on offer stays as an empty
    // text: with the cue ball off the table, 165 loses "In Place" but "Re-break" keeps its
    // position, so an answer's number means the same in both cases.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(d.texts[2 + i], c.answers[i]) << c.id << " answer " << i;
  }
  EXPECT_EQ(link.FoulText(10), "SCRATCH");  // the status display's text is not changed
  link.shotFlags = 0x400;
  link.dialogs.clear();
  Run(ID_MISCALL);
  // Only the start of the body is compared; rfind with position 0 matches nowhere but at the
  // beginning.
  EXPECT_EQ(link.dialogs[0].texts[1].rfind("A safety was called", 0), 0u);
  // Pub fouls: a prompt only for the three pub games that have one.
  link.dialogs.clear();
  link.gameType = 27;
  Run(ID_FOUL_PUB);
  EXPECT_TRUE(link.dialogs.empty());
  link.gameType = 20;
  Run(ID_FOUL_PUB);
  ASSERT_EQ(link.dialogs.size(), 1u);
  EXPECT_EQ(link.dialogs[0].texts[2], "In D");
}

// An open box or menu does not drop the prompt: it is still requested, but placed at the bottom.
TEST_F(PendingCommands, PlayChoiceWaitsUnderAnOpenMenu) {
  link.boxOrMenuOpen = true;
  Run(ID_EIGHT_BALL_ON_BREAK);
  ASSERT_EQ(link.dialogs.size(), 1u);
  EXPECT_TRUE(link.dialogs[0].atBottom);
  EXPECT_EQ(link.calls.back(), "HideStatusBanner");
}

TEST_F(PendingCommands, JumpCueCheck) {
  Run(MENU_OPTIONS_JUMP_CUE);
  EXPECT_EQ(link.LastBox().title, "No Jump Cue");
  EXPECT_EQ(link.LastBox().body.rfind("You do not currently have a jump cue. You can get one", 0), 0u);
  // A null callback: the box only informs, and its answer leads to nothing.
  EXPECT_EQ(link.LastBox().callback, nullptr);
  slots.jumpCue = "JumpCue1";
  Run(MENU_OPTIONS_JUMP_CUE);
  EXPECT_EQ(link.calls.back(), "ToggleJumpCue");
  // Practice without a practice player: nothing at all.
  link.playerCount = 0;
  // The jump cue code is still set from the step above, so the silence below does not come from a
  // missing cue.
  link.calls.clear();
  const size_t boxes = link.boxes.size();
  Run(MENU_OPTIONS_JUMP_CUE);
  EXPECT_TRUE(link.calls.empty());
  EXPECT_EQ(link.boxes.size(), boxes);
}

TEST_F(PendingCommands, RulesDialogNames) {
  Run(MENU_OPTIONS_RULES);
  ASSERT_EQ(link.dialogs.size(), 1u);
  EXPECT_EQ(link.dialogs[0].kind, IFDialog::GameRules);
  EXPECT_EQ(link.dialogs[0].texts[0], "Ann");
  EXPECT_EQ(link.dialogs[0].texts[1], "Bob");
  EXPECT_EQ(link.dialogs[0].ints[0], 2);
  link.teamPlay = true;
  slots.names[0] = "Annabel Lee Longname";
  slots.names[2] = "Cid";
  slots.names[3] = "Dee";
  link.dialogs.clear();
  Run(MENU_OPTIONS_RULES);
  // In team play the four slots become two pairs, 0 with 1 and 2 with 3, joined by a slash. Long
  // names are cut to 16 characters first, so "Annabel Lee Longname" becomes "Annabel Lee Long".
  EXPECT_EQ(link.dialogs[0].texts[0], "Annabel Lee Long/Bob");
  EXPECT_EQ(link.dialogs[0].texts[1], "Cid/Dee");
}

TEST_F(PendingCommands, RerackByFileType) {
  // File type 0 racks a new game of the current type and then returns to aiming, with no file
  // loaded.
  IFSetFileType(0);
  link.gameType = 9;
  Run(MENU_OPTIONS_RERACK);
  ASSERT_EQ(link.calls.size(), 2u);
  EXPECT_EQ(link.calls[0], "RackNewGame 9");
  EXPECT_EQ(link.calls[1], "GS_AIM");
  rhtest::UserFolders folders;
  IFSetFileType(IF_FILE_FULL_PATH);
  IFSetLastFileName("/tmp/dropped.rhg");
  Run(MENU_OPTIONS_RERACK);
  // A size of one also shows that the first rerack loaded nothing. The full path is passed on
  // unchanged.
  ASSERT_EQ(link.loads.size(), 1u);
  EXPECT_EQ(link.loads[0], "/tmp/dropped.rhg");
  // The file type outlives this test, so it is not left at the full-path setting.
  IFSetFileType(1);
}

TEST_F(PendingCommands, OnlineNoticesNeedASession) {
  // The link starts offline, so each notice counts as handled, giving 1, yet shows nothing.
  for (int id : {176, 178, 179, 180, 181, 182, 183, 185, 186, 187}) EXPECT_EQ(Run(id), 1) << id;
  EXPECT_TRUE(link.boxes.empty());
  EXPECT_TRUE(link.dialogs.empty());
}

TEST_F(PendingCommands, OnlineNoticesWithASession) {
  link.online = true;
  // Slot 1 holds "Bob" in the fake slots, which is where the name in the texts below comes from.
  link.slotIndex = 1;
  struct Case {
    int id, mode;
    bool inMatch;
    uint32_t flags;
    const char *title, *bodyStart, *first, *second;
    bool large;
  } cases[] = {
      {180, 0, true, 0x100000, "Player Disconnect",
       "Player Bob has disconnected abnormally. You must re-enter", "OK", "", true},
      {180, 0, false, 0, "Player Disconnect", "Player Bob has disconnected abnormally.  If they return", "OK",
       "", false},
      {180, 0, true, 0, "Player Disconnect", "Player Bob has disconnected abnormally.  You may do one",
       "AutoSave Game", "Abandon Game", true},
      {180, 3, true, 0, "Player Disconnect", "Player Bob has disconnected abnormally.  If they return", "",
       "", false},
      {182, 0, true, 0x100000, "Warning", "The connection to the game server has been lost. You need", "OK",
       "", false},
      {182, 1, true, 0, "Connect Fail", "The connection to the game server has been lost. You need", "OK", "",
       false},
      {182, 2, true, 0, "Connect Fail",
       "The connection to the game server has been lost. The match is automatically "
       "saved by the server.",
       "OK", "", false},
      {182, 0, true, 0, "Connect Fail",
       "The connection to the game server has been lost. The match is automatically "
       "saved with the room name",
       "Save&Exit", "", false},
      {187, 0, true, 0, "Stalemate Request", "Player Bob is requesting a stalemate", "Accept", "Reject",
       false},
  };
  // The same id gives different boxes by play mode, match state and flags. In mode 0 during a
  // match, 180 offers saving or abandoning, but with flag 0x100000 only OK. Without that flag, 182
  // offers Save&Exit in mode 0 and plain OK in modes 1 and 2.
  for (const Case& c : cases) {
    link.boxes.clear();
    link.playMode = c.mode;
    link.inMatch = c.inMatch;
    link.shotFlags = c.flags;
    Run(c.id);
    ASSERT_EQ(link.boxes.size(), 1u) << c.id << " mode " << c.mode;
    const MessageBoxSpec& b = link.LastBox();
    EXPECT_EQ(b.title, c.title) << c.id;
    EXPECT_EQ(b.body.rfind(c.bodyStart, 0), 0u) << c.id << ": " << b.body;
    EXPECT_EQ(b.first, c.first) << c.id;
    EXPECT_EQ(b.second, c.second) << c.id;
    EXPECT_EQ(b.large, c.large) << c.id;
  }
  // The 180 notice in an event mode has neither buttons nor callback.
  link.playMode = 2;
  Run(180);
  EXPECT_EQ(link.LastBox().callback, nullptr);
  // A disconnect while playing ranked rooms: the leave question, then the room is left on Yes.
  ProcessResult(1, ID_REMOTE_PLAYER_DISCONNECTED);
  EXPECT_EQ(link.LastBox().title, "Leave Room");
  EXPECT_EQ(link.LastBox().userValue, ID_DISCONNECT_EVENT_ROOM_CONFIRMATION);
  link.calls.clear();
  ProcessResult(1, ID_DISCONNECT_EVENT_ROOM_CONFIRMATION);
  // Comparing the whole vector fixes the order: the dialogs are closed before the connection is
  // dropped, and nothing else is called.
  EXPECT_EQ(link.calls, (std::vector<std::string>{"PopAll", "Disconnect"}));
  ProcessResult(2, ID_DISCONNECT_EVENT_ROOM_CONFIRMATION);
  // Answering No posts the disconnect notice again, so the player returns to the earlier choice.
  // ProcessResult was called directly, so the command is still waiting in the slot.
  EXPECT_EQ(g_PendingCommand, ID_REMOTE_PLAYER_DISCONNECTED);
}

}  // namespace
