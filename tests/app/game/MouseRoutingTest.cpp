// Where the frame sends the window's mouse events: to the top dialog while one
// is open, to the status display while the game cursor is on, and nowhere
// while the game steers (it reads the raw motion then and leaves the events).
#include <vector>

#include "app/GameLink.h"
#include "app/game/GameFrame.h"
#include "app/game/GameShellLink.h"
#include "app/keys/Input.h"
#include "engine/display/geDisplay.h"
#include "tests/app/GameFixture.h"
#include "ui/toolkit/uiDlg.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiEditBox.h"

namespace {

struct RecordingDialog : uiDlg {
  std::vector<std::pair<uint32_t, uint32_t>>* seen = nullptr;
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override {
    if (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN) seen->push_back({message, lParam});
    return uiDlg::NotifyMsg(message, wParam, lParam);
  }
};

struct StatusFrontEnd : FakeFrontEnd {
  std::vector<std::pair<int, uint32_t>> status;
  int StatusMessage(int message, uint32_t, uint32_t position, uint32_t) override {
    status.push_back({message, position});
    return 0;
  }
};

class MouseRouting : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    MakeMatch();
    InputStart();
    SetFrontEndLink(&fe);
    g_DlgMan = &manager;
  }
  void TearDown() override {
    manager.PopAll(true);
    manager.Tick(nullptr);
    g_DlgMan = nullptr;
    SetFrontEndLink(&frontEnd);
    InputEnd();
    GameFixture::TearDown();
  }
  void OpenDialog() {
    auto* d = new RecordingDialog;
    d->seen = &seen;
    manager.Push(d, 0);
  }
  void Move(int x, int y) {
    MouseRingEvent e;
    e.message = WM_MOUSEMOVE;
    e.x = x;
    e.y = y;
    ASSERT_TRUE(app->PutMouseEventBuffer(e));
    g_GameFrame->Tick(true);
  }
  static uint32_t At(int x, int y) { return (uint32_t)y << 16 | (uint32_t)x; }

  uiDlgMan manager{nullptr};
  StatusFrontEnd fe;
  std::vector<std::pair<uint32_t, uint32_t>> seen;
};

TEST_F(MouseRouting, AnOpenDialogTakesTheMoveAtItsPosition) {
  OpenDialog();
  Move(100, 50);
  EXPECT_EQ(seen, (std::vector<std::pair<uint32_t, uint32_t>>{{WM_MOUSEMOVE, At(100, 50)}}));
  EXPECT_TRUE(fe.status.empty());
  // Looking at the table past the prompt, the game steers and the dialog hears nothing.
  seen.clear();
  g_GameFrame->tableViewToggle = true;
  Move(10, 20);
  EXPECT_TRUE(seen.empty());
}

TEST_F(MouseRouting, TheGameCursorSendsTheMoveToTheStatusDisplay) {
  g_GameFrame->gameCursor = true;
  Move(300, 200);
  EXPECT_EQ(fe.status, (std::vector<std::pair<int, uint32_t>>{{WM_MOUSEMOVE, At(300, 200)}}));
}

TEST_F(MouseRouting, WhileTheGameSteersTheEventsWait) {
  Move(5, 6);
  EXPECT_TRUE(fe.status.empty());
  MouseRingEvent left;
  EXPECT_TRUE(app->GetMouseEventBuffer(&left));
  EXPECT_EQ(left.x, 5);
  EXPECT_EQ(left.y, 6);
}

// Typed characters on their way from the window's text input to the edit box
// of the open dialog: the window procedure, the frame's key queue, the frame
// tick and the dialogs. Every code point arrives as typed, those from 0x100 on
// too (they collided with the modifier bits of the queue's key codes, and
// bit 15 of U+1F3B1 with the edit box's repeat mark).
TEST_F(MouseRouting, TypedCharactersReachAnEditBoxAsTyped) {
  geDisplay display;
  ASSERT_EQ(display.Init(nullptr, 1024, 768, 32, nullptr), 0);
  GameShellLink shellLink;
  SetGameLink(&shellLink);
  const std::vector<std::pair<uint32_t, const char*>> typed = {
      {0xE9, "\xC3\xA9"},  {0x100, "\xC4\x80"}, {0x151, "\xC5\x91"},      {0x1FF, "\xC7\xBF"},
      {0x2A0, "\xCA\xA0"}, {0x3A9, "\xCE\xA9"}, {0x4E2D, "\xE4\xB8\xAD"}, {0x1F3B1, "\xF0\x9F\x8E\xB1"},
  };
  // Typing mode takes every character; key mode takes its ASCII from the key codes.
  for (const uint32_t mode : {UI_ES_CHARS, 0u}) {
    SCOPED_TRACE(mode);
    auto* dialog = new uiDlg;
    const geRect whole{0, 0, 0x10000, 0x10000}, field{0x1000, 0x1000, 0x8000, 0x2000};
    ASSERT_TRUE(dialog->Create(&display, nullptr, &whole, "", UI_TYPE_DIALOG, UI_WS_VISIBLE, 0, 100, 0));
    auto* edit = new uiEditBox;
    ASSERT_TRUE(edit->Create(&display, dialog, &field, "", UI_TYPE_EDITBOX,
                             UI_WS_VISIBLE | UI_ES_NOKEYBOARD | mode, 0, 5, 0));
    edit->SetLimitText(32);
    manager.Push(dialog, 0);
    edit->Click();
    std::string expected;
    if (mode == UI_ES_CHARS) {
      Send(WM_CHAR, 'a');
      g_GameFrame->Tick(true);
      expected = "a";
    }
    for (const auto& [codePoint, utf8] : typed) {
      Send(WM_CHAR, codePoint);
      g_GameFrame->Tick(true);
      expected += utf8;
    }
    EXPECT_EQ(KeyQueueCount(), 0);
    EXPECT_STREQ(edit->Text(), expected.c_str());
    manager.PopAll(true);
    manager.Tick(nullptr);
  }
  SetGameLink(nullptr);
}

}  // namespace
