// Dialog base: keyboard table, focus moves along links, press/release pairing.
#include "engine/input/geCursor.h"
#include "engine/thread/geNotifyHook.h"
#include "tests/ui/toolkit/UiTestSupport.h"
#include "ui/toolkit/uiButton.h"
#include "ui/toolkit/uiPicture.h"

using namespace uitest;

namespace {

// A plain function pointer carries no state, so the codes land in a global; SetUp empties it
// before each test.
std::vector<int> g_hookCodes;
int RecordHook(int code) {
  g_hookCodes.push_back(code);
  return 0;
}

// Four 80 by 40 pictures, ids 10 to 13, sit 100 apart in a dialog at (100, 100), so c[i] covers
// screen x from 110 + 100 * i and y from 110 to 150. Only c[1] starts as a tab stop.
class DialogTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    g_hookCodes.clear();
    geSetNotifyHook(RecordHook);
    dlg = MakeDialog({100, 100, 600, 500});
    for (int i = 0; i < 4; ++i)
      c[i] = Add<uiPicture>(dlg, UI_TYPE_PICTURE, {10 + 100 * i, 10, 90 + 100 * i, 50}, 10 + i, UI_WS_VISIBLE,
                            i == 1 ? UI_WSX_TABSTOP : 0);
    // Previous link first, next link second, closed into a ring: c[0] gets c[3] and c[1], c[3]
    // gets c[2] and c[0].
    for (int i = 0; i < 4; ++i) c[i]->SetFocusLinks(c[(i + 3) % 4], c[(i + 1) % 4]);
  }
  void TearDown() override {
    // The hook is global, so it is taken out before the dialog is deleted and cannot record into a
    // later test.
    geSetNotifyHook(nullptr);
    delete dlg;
    UiFixture::TearDown();
  }
  // The dialog acts on the key's release, so one WM_KEYUP stands for a whole keystroke.
  void Key(uint32_t key, uint32_t lParam = 0) { dlg->NotifyMsg(WM_KEYUP, key, lParam); }

  RecordingDlg* dlg = nullptr;
  uiPicture* c[4] = {};
};

}  // namespace

TEST_F(DialogTest, StartFocusesTheFirstTabStopAndTabFollowsTheLinks) {
  geCursor cursor(false);
  dlg->SetCursor(&cursor);
  dlg->InitDialog();
  ASSERT_EQ(dlg->GetFocusedControl(), c[1]);
  EXPECT_TRUE(c[1]->FocusFromKeyboard());
  // The init message has to be recorded ahead of any notice that focusing c[1] causes.
  ASSERT_EQ(dlg->msgs.front().message, WM_INITDIALOG);
  // The cursor moves to the centre of the focused control.
  EXPECT_EQ(cursor.GetPosition().x, (c[1]->GetScreenRect().left + c[1]->GetScreenRect().right) / 2);
  EXPECT_EQ(cursor.GetPosition().y, (c[1]->GetScreenRect().top + c[1]->GetScreenRect().bottom) / 2);

  Key(UI_KEY_TAB);
  EXPECT_EQ(dlg->GetFocusedControl(), c[2]);
  EXPECT_FALSE(c[1]->ShowsFocus());
  Key(UI_KEY_TAB | UI_KEYFLAG_SHIFT);
  // From c[2] the first Shift+Tab returns to c[1], the second reaches c[0].
  Key(UI_KEY_TAB | UI_KEYFLAG_SHIFT);
  EXPECT_EQ(dlg->GetFocusedControl(), c[0]);

  // Hidden controls are stepped over; a broken link leaves the focus where it is.
  c[1]->ShowWindow(0);
  c[2]->ShowWindow(0);
  Key(UI_KEY_TAB);
  EXPECT_EQ(dlg->GetFocusedControl(), c[3]);
  // With no next link the walk from c[3] cannot start; the unchanged focus and the single hook
  // code 1 show it.
  c[3]->SetFocusLinks(c[2], nullptr);
  g_hookCodes.clear();
  Key(UI_KEY_TAB);
  EXPECT_EQ(dlg->GetFocusedControl(), c[3]);
  EXPECT_EQ(g_hookCodes, std::vector<int>{1});
  // With the focus-hidden flag, hidden controls may take the focus.
  dlg->m_focusHidden = true;
  Key(UI_KEY_TAB | UI_KEYFLAG_SHIFT);
  EXPECT_EQ(dlg->GetFocusedControl(), c[2]);
}

TEST_F(DialogTest, NoTabStopFocusesNothingAndARingOfHiddenControlsEnds) {
  // Removes the only tab stop. Tab then has no focused control whose links it could follow, so it
  // does not pick one either.
  c[1]->SetExStyle(0);
  dlg->InitDialog();
  EXPECT_EQ(dlg->GetFocusedControl(), nullptr);
  Key(UI_KEY_TAB);
  EXPECT_EQ(dlg->GetFocusedControl(), nullptr);
  // All other controls hidden: the walk gives up after as many steps as there are children.
  dlg->NotifyMsg(WM_MOUSEMOVE, 0, Point(120, 130));
  ASSERT_EQ(dlg->GetFocusedControl(), c[0]);
  for (int i = 1; i < 4; ++i) c[i]->ShowWindow(0);
  g_hookCodes.clear();
  Key(UI_KEY_TAB);
  EXPECT_EQ(dlg->GetFocusedControl(), c[0]);
  // A full ring of hidden controls reports the same code 1 as a broken link.
  EXPECT_EQ(g_hookCodes, std::vector<int>{1});
}

TEST_F(DialogTest, KeyboardTable) {
  dlg->InitDialog();
  const uint32_t onC1 = Point(250, 130);  // the pointer lies on the focused control
  // One row per key: the dialog style bits to add, the whole extended style of c[1], the key, then
  // the expected notices and dialog result.
  struct Case {
    const char* what;
    uint32_t style, exStyle1, key;
    std::vector<uint32_t> codes;  // sent by control 11
    int result;
  } cases[] = {
      {"Enter clicks the focused control", 0, UI_WSX_TABSTOP, UI_KEY_ENTER, {UI_CODE_CLICKED}, 0},
      {"Enter is refused by 0x02000000", 0, UI_WSX_TABSTOP | UI_WSX_NOENTER, UI_KEY_ENTER, {}, 0},
      {"Escape without 0x4000 does nothing", 0, UI_WSX_TABSTOP, UI_KEY_ESCAPE, {}, 0},
      {"Escape with 0x4000 cancels",
       UI_DS_ESCAPECANCELS,
       UI_WSX_TABSTOP,
       UI_KEY_ESCAPE,
       {},
       UI_RESULT_CANCEL},
      {"the digit 3 without default buttons does nothing", 0, UI_WSX_TABSTOP, '3', {}, 0},
      {"the digit 9 without default buttons does nothing", 0, UI_WSX_TABSTOP, '9', {}, 0},
      {"an arrow on a picture does nothing", 0, UI_WSX_TABSTOP, UI_KEY_LEFT, {}, 0},
  };
  for (const Case& k : cases) {
    // SetStyle gets the complete style, so the visible bit is repeated here. Result and messages
    // are reset too, or a row would see what the one before it left.
    dlg->SetStyle(UI_WS_VISIBLE | k.style);
    c[1]->SetExStyle(k.exStyle1);
    dlg->m_result = 0;
    dlg->msgs.clear();
    Key(k.key, onC1);
    EXPECT_EQ(dlg->Codes(11), k.codes) << k.what;
    EXPECT_EQ(dlg->m_result, k.result) << k.what;
  }
  // Default buttons: 3 clicks A, 9 takes the focus away and clicks B.
  dlg->SetDefaultButtons(13, 10);
  dlg->msgs.clear();
  g_hookCodes.clear();
  Key('3');
  Key('9');
  EXPECT_EQ(dlg->Codes(13), std::vector<uint32_t>{UI_CODE_CLICKED});
  EXPECT_EQ(dlg->Codes(10), std::vector<uint32_t>{UI_CODE_CLICKED});
  // One lost-focus notice for both keys together, and no click: the default buttons are clicked
  // although neither is the focused control.
  EXPECT_EQ(dlg->Codes(11), std::vector<uint32_t>{UI_CODE_KILLFOCUS});
  EXPECT_EQ(g_hookCodes, std::vector<int>{5});
}

TEST_F(DialogTest, AReleaseCountsOnlyAfterAPressInTheSameDialog) {
  dlg->InitDialog();
  const uint32_t p = Point(350, 130);  // on control 12
  dlg->msgs.clear();
  // No press came before, so control 12 must not hear of this release at all.
  dlg->NotifyMsg(WM_LBUTTONUP, 0, p);
  EXPECT_TRUE(dlg->Codes(12).empty());
  dlg->msgs.clear();
  dlg->NotifyMsg(WM_LBUTTONDOWN, 0, p);
  dlg->NotifyMsg(WM_LBUTTONUP, 0, p);
  dlg->NotifyMsg(WM_LBUTTONUP, 0, p);  // a second release without a press
  // Keeps just presses and clicks, so other notices from control 12, such as a focus change,
  // cannot upset the comparison. Three messages must give two entries, because the last release
  // finds its press used up.
  std::vector<uint32_t> clicks;
  for (uint32_t code : dlg->Codes(12))
    if (code == UI_CODE_CLICKED || code == UI_CODE_PRESSED) clicks.push_back(code);
  EXPECT_EQ(clicks, (std::vector<uint32_t>{UI_CODE_PRESSED, UI_CODE_CLICKED}));
  // The same pairing for the right button.
  EXPECT_EQ(dlg->m_pressed, 0u);
  dlg->NotifyMsg(WM_RBUTTONDOWN, 0, p);
  // A held right button reads as 2, and its release brings the field back to 0.
  EXPECT_EQ(dlg->m_pressed, 2u);
  dlg->NotifyMsg(WM_RBUTTONUP, 0, p);
  EXPECT_EQ(dlg->m_pressed, 0u);
}
