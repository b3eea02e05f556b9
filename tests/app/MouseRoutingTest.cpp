// Where the frame sends the window's mouse events: to the top dialog while one
// is open, to the status display while the game cursor is on, and nowhere
// while the game steers (it reads the raw motion then and leaves the events).
#include <vector>

#include "app/game/GameFrame.h"
#include "app/keys/Input.h"
#include "tests/app/GameFixture.h"
#include "ui/toolkit/uiDlg.h"
#include "ui/toolkit/uiDlgMan.h"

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

}  // namespace
