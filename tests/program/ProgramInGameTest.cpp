// The in-game menu's seam as the running game answers it: the items' labels
// come from the key-command table, their prompts reach key control, and the
// menu closes through the frame's escape step.
#include <gtest/gtest.h>

#include "app/game/GameFrame.h"
#include "app/keys/CommandTable.h"
#include "app/keys/KeyControl.h"
#include "program/ProgramFrontEnd.h"
#include "program/ProgramInGame.h"
#include "tests/support/LogCapture.h"

namespace {

TEST(ProgramInGame, LabelsPromptsAndCloseReachTheGame) {
  SetupCommandTable();
  ProgramInGame in;
  // Names and keys of the table: "Resign Game" on Ctrl-R, "Save Game" on Ctrl-S.
  EXPECT_EQ(in.CommandName(26), "Resign Game");
  EXPECT_EQ(in.CommandKeyText(26), "Ctl-R");
  EXPECT_EQ(in.CommandName(27), "Save Game");
  EXPECT_EQ(in.CommandKeyText(27), "Ctl-S");
  // Out of the table: no label, no key.
  EXPECT_EQ(in.CommandName(-1), "");
  EXPECT_EQ(in.CommandKeyText(kCommandCount), "");

  GameFrame frame;
  g_GameFrame = &frame;
  in.SetMenuRequest(1);
  EXPECT_EQ(frame.escapeResult, 1);
  g_GameFrame = nullptr;

  // A prompt reaches key control, which hands it to the front end's handler
  // (no balls move here).
  struct Prompts : FrontEndLink {
    std::vector<int> ids;
    void SetPendingCommand(int id) override { ids.push_back(id); }
  } prompts;
  SetFrontEndLink(&prompts);
  KeyControl keys;
  g_KeyControl = &keys;
  in.PostPrompt(12);
  g_KeyControl = nullptr;
  SetFrontEndLink(nullptr);
  EXPECT_EQ(prompts.ids, std::vector<int>{12});
}

TEST(ProgramInGame, WithoutTheStatusDisplayTheMenuIsNeverShown) {
  rhtest::LogCapture log;
  ProgramFrontEnd fe;
  fe.ShowInGameMenu(true);
  EXPECT_FALSE(fe.InGameMenuShown());
  EXPECT_FALSE(fe.QuickRefShown());
  EXPECT_EQ(fe.StatusMessage(0x201, 1, 0, 0), -1);
}

}  // namespace
