// The edit box's on-screen keyboard: the key layout, what each key types
// with the automatic capitals, the SHIFT shade, Done and abandoning, the
// current key moving by arrows, and the mouse on the keys.
#include <string>
#include <vector>

#include "tests/ui/toolkit/UiTestSupport.h"
#include "ui/toolkit/uiButton.h"
#include "ui/toolkit/uiEditBox.h"

using namespace uitest;

namespace {

class KeyboardTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    dlg = MakeDialog(geRect{0, 0, 1024, 768});
    // No keyboard style given: the field takes the keyboard by default.
    e = Add<uiEditBox>(dlg, UI_TYPE_EDITBOX, geRect{100, 100, 400, 130}, 5, UI_WS_VISIBLE | UI_ES_FRAME);
  }
  void TearDown() override {
    delete dlg;
    UiFixture::TearDown();
  }
  void Press(int key) {
    e->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, uiEditBox::kFirstKeyId + key), 0);
  }
  void Arrow(uint32_t key) { e->NotifyMsg(WM_KEYUP, key, 0); }
  int Current() const {
    for (int i = 0; i < uiEditBox::kKeyCount; ++i)
      if (e->GetHover() == e->Key(i)) return i;
    return -1;
  }
  uint32_t Shade(int key) const {
    uint32_t frame[5];
    e->Key(key)->GetFrameColors(frame);
    return frame[0];
  }
  RecordingDlg* dlg = nullptr;
  uiEditBox* e = nullptr;
};

enum { K1 = 0, K0 = 9, A = 11, B = 12, H = 18, O = 26, T = 32, W = 35 };

TEST_F(KeyboardTest, FortyOneKeysInFourRowsUnderTheField) {
  ASSERT_TRUE(e->GetStyle() & UI_ES_KEYBOARD);
  ASSERT_TRUE(e->KeysCreated());
  EXPECT_TRUE(e->KeyboardShown());
  const char* captions[uiEditBox::kKeyCount] = {
      "1", "2", "3", "4",     "5", "6", "7", "8",    "9", "0", "DEL", "A",     "B", "C",
      "D", "E", "F", "G",     "H", "I", "J", "Done", "K", "L", "M",   "N",     "O", "P",
      "Q", "R", "S", "SHIFT", "T", "U", "V", "W",    "X", "Y", "Z",   "SPACE", "."};
  for (int i = 0; i < uiEditBox::kKeyCount; ++i) {
    uiButton* k = e->Key(i);
    ASSERT_NE(k, nullptr);
    EXPECT_STREQ(k->GetCaption(), captions[i]);
    EXPECT_EQ(k->GetId(), 1000 + i);
    EXPECT_EQ(k->GetType(), UI_TYPE_BUTTON);
    EXPECT_EQ(k->GetStyle() & ~0x10000u, 0x10808000u);  // the button adds the bit that takes keys
    EXPECT_TRUE(k->GetStyle() & 0x10000u);
    EXPECT_EQ(k->GetExStyle(), 0x20020u);
    uint32_t text = 0, back = 0;
    k->GetTextColor(&text);
    k->GetBkColor(&back);
    EXPECT_EQ(text, i == uiEditBox::KEY_DONE ? 0xffffff00u : 0xffffffffu) << i;
    EXPECT_EQ(back, 0xff000000u);
  }
  // The layout from the width and height of "M" in the field's font.
  const int32_t bw = e->GetBorderWidth(), a = bw / 2 + 2 * bw;
  const int32_t w = e->GetFont()->GetTextWidth("M") + a, h = e->GetFont()->GetHeight() + a;
  const int32_t s = w + w / 16, r = h + w / 16;
  const geRect& screen = e->GetScreenRect();
  EXPECT_EQ(e->FieldRect().right, screen.left + 13 * s + w / 4);
  EXPECT_EQ(e->FieldRect().bottom, screen.top + s);
  EXPECT_EQ(e->KeyboardRect().top, e->FieldRect().bottom + h / 4);
  EXPECT_EQ(e->KeyboardRect().bottom, e->KeyboardRect().top + 5 * r);
  const int32_t row0 = e->KeyboardRect().top - screen.top + h / 4;
  struct Case {
    int key, x, row, width;
  } cases[] = {{K1, w / 4, 0, w},
               {K0, w / 4 + 9 * s, 0, w},
               {uiEditBox::KEY_DEL, w / 4 + 10 * s, 0, 3 * w},
               {A, w / 4, 1, w},
               {uiEditBox::KEY_DONE, w / 4 + 10 * s, 1, 3 * w},
               {22, w / 2 + w / 4, 2, w},
               {uiEditBox::KEY_SHIFT, w / 2 + w / 4 + 9 * s, 2, 3 * w + w / 2},
               {T, 2 * w + w / 4, 3, w},
               {38, 2 * w + w / 4 + 6 * s, 3, w},
               {uiEditBox::KEY_SPACE, 2 * w + w / 4 + 7 * s, 3, 4 * w},
               {uiEditBox::KEY_POINT, w / 2 + w / 4, 3, w}};
  for (const Case& c : cases) {
    const geRect& k = e->Key(c.key)->GetRect();
    EXPECT_EQ(k.left, c.x) << c.key;
    EXPECT_EQ(k.top, row0 + c.row * r) << c.key;
    EXPECT_EQ(k.right - k.left, c.width) << c.key;
    EXPECT_EQ(k.bottom - k.top, h) << c.key;
  }
  // The keyboard counts as part of the field.
  EXPECT_TRUE(e->PtInWindow({e->KeyboardRect().left + 1, e->KeyboardRect().bottom - 1}));
}

TEST_F(KeyboardTest, CapitalsComeAfterASpaceAndGoAfterALetter) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    const char* text;
    int capitalsOff;
  } cases[] = {
      {"first letter capital, then small", {H, O}, "Ho", 1},
      {"a space brings capitals back", {H, uiEditBox::KEY_SPACE, W, O}, "H Wo", 1},
      {"SHIFT flips them", {uiEditBox::KEY_SHIFT, A, uiEditBox::KEY_SHIFT, B}, "aB", 1},
      {"digits leave the case alone", {K1, K0, A}, "10A", 1},
      {"a decimal number, as the mouse calibration asks", {K0, uiEditBox::KEY_POINT, 1, 4}, "0.25", 0},
      {"DEL after a letter: small", {A, uiEditBox::KEY_SPACE, B, uiEditBox::KEY_DEL}, "A ", 0},
      {"DEL back to a letter", {A, uiEditBox::KEY_SPACE, uiEditBox::KEY_DEL}, "A", 1},
      {"DEL on an empty text", {uiEditBox::KEY_DEL, uiEditBox::KEY_SHIFT, uiEditBox::KEY_DEL}, "", 1},
  };
  for (const Case& c : cases) {
    e->SetText("");
    if (e->CapitalsOff()) Press(uiEditBox::KEY_SHIFT);
    for (int k : c.keys) Press(k);
    EXPECT_STREQ(e->Text(), c.text) << c.what;
    EXPECT_EQ(e->CapitalsOff(), c.capitalsOff) << c.what;
    EXPECT_EQ(e->GetCaret(), e->GetLength()) << c.what;
    EXPECT_EQ(Shade(uiEditBox::KEY_SHIFT), c.capitalsOff ? Shade(T) : 0xffff0000u) << c.what;
  }
  // The keys never send 0x300.
  for (uint32_t code : dlg->Codes(5)) EXPECT_NE(code, UI_CODE_KEYHANDLED);
}

TEST_F(KeyboardTest, LimitsRefuseTheKeyButALetterStillEndsTheCapitals) {
  e->SetLimitText(2);
  for (int k : {A, B, K1, H}) Press(k);
  EXPECT_STREQ(e->Text(), "Ab");
  Press(uiEditBox::KEY_SPACE);  // refused by the limit, yet it fits the width: capitals on
  EXPECT_EQ(e->CapitalsOff(), 0);
  Press(H);  // refused by the limit: capitals go off all the same
  EXPECT_EQ(e->CapitalsOff(), 1);
  // A width limit refuses the letter and leaves the case as it was.
  e->SetLimitText(16);
  e->SetText("");
  Press(uiEditBox::KEY_SHIFT);  // capitals on again
  e->SetLimitWidth(1);
  Press(W);
  EXPECT_STREQ(e->Text(), "");
  EXPECT_EQ(e->CapitalsOff(), 0);
}

TEST_F(KeyboardTest, DoneFinishesAndKeyFiftySevenAbandons) {
  e->Click();
  EXPECT_EQ(dlg->GetKeyFocusWindow(), e);
  EXPECT_EQ(Current(), K1);
  EXPECT_TRUE(e->Key(K1)->ShowsFocus());
  EXPECT_FALSE(e->Key(A)->ShowsFocus());
  Press(A);
  Press(uiEditBox::KEY_DONE);
  EXPECT_EQ(dlg->Codes(5).back(), UI_CODE_EDITDONE);
  EXPECT_FALSE(e->KeyboardShown());
  EXPECT_FALSE(e->Key(A)->GetStyle() & UI_WS_VISIBLE);
  EXPECT_EQ(dlg->GetKeyFocusWindow(), nullptr);
  EXPECT_STREQ(e->Text(), "A");
  // Activation opens it again; the key code 57 abandons.
  e->Click();
  EXPECT_TRUE(e->KeyboardShown());
  EXPECT_TRUE(e->Key(A)->GetStyle() & UI_WS_VISIBLE);
  e->NotifyMsg(WM_KEYUP, UI_KEY_DEFAULT_B, 77);
  EXPECT_EQ(dlg->msgs.back().wParam >> 16, UI_CODE_EDITABANDONED);
  EXPECT_EQ(dlg->msgs.back().lParam, 77u);
  EXPECT_FALSE(e->KeyboardShown());
  // Other keys type nothing with the keyboard.
  e->Click();
  for (uint32_t key : {(uint32_t)'Q', (uint32_t)' ', UI_KEY_BACKSPACE}) e->NotifyMsg(WM_KEYUP, key, 0);
  EXPECT_STREQ(e->Text(), "A");
}

TEST_F(KeyboardTest, ArrowsMoveToTheNearestKeyAndEnterPressesIt) {
  e->Click();
  struct Case {
    int from;
    uint32_t arrow;
    int to;
  } cases[] = {{K1, UI_KEY_RIGHT, 1},
               {K1, UI_KEY_DOWN, A},
               {A, UI_KEY_UP, K1},
               {K1, UI_KEY_UP, K1},    // nothing above: stays
               {K1, UI_KEY_LEFT, K1},  // nothing left of it
               {K0, UI_KEY_RIGHT, uiEditBox::KEY_DEL},
               {uiEditBox::KEY_DEL, UI_KEY_DOWN, uiEditBox::KEY_DONE},
               {uiEditBox::KEY_DONE, UI_KEY_DOWN, uiEditBox::KEY_SHIFT},
               {uiEditBox::KEY_SPACE, UI_KEY_UP, uiEditBox::KEY_SHIFT},
               {T, UI_KEY_LEFT, uiEditBox::KEY_POINT},  // the point, at the start of its row
               {uiEditBox::KEY_POINT, UI_KEY_UP, 22},
               {uiEditBox::KEY_SPACE, UI_KEY_DOWN, uiEditBox::KEY_SPACE}};
  for (const Case& c : cases) {
    // Start from the case's key, reached the way the pointer reaches it.
    const geRect& k = e->Key(c.from)->GetScreenRect();
    e->UpdateHover({(k.left + k.right) / 2, (k.top + k.bottom) / 2});
    ASSERT_EQ(Current(), c.from);
    Arrow(c.arrow);
    EXPECT_EQ(Current(), c.to) << c.from << " by " << c.arrow;
    EXPECT_TRUE(e->Key(c.to)->ShowsFocus());
    if (c.to != c.from) {
      EXPECT_FALSE(e->Key(c.from)->ShowsFocus());
    }
  }
  e->SetText("");
  e->UpdateHover({e->Key(K1)->GetScreenRect().left + 2, e->Key(K1)->GetScreenRect().top + 2});
  Arrow(UI_KEY_ENTER);
  Arrow(UI_KEY_RIGHT);
  Arrow(UI_KEY_ENTER);
  EXPECT_STREQ(e->Text(), "12");
  // An auto-repeated arrow is ignored, and so is the first key after repeats.
  e->NotifyMsg(WM_KEYUP, UI_KEY_RIGHT | UI_REPEAT_BIT, 0);
  EXPECT_EQ(Current(), 1);
}

TEST_F(KeyboardTest, TheMouseTypesOnKeysAndAReleaseAwayFinishes) {
  e->Click();
  const geRect& k = e->Key(H)->GetScreenRect();
  const uint32_t at = Point((k.left + k.right) / 2, (k.top + k.bottom) / 2);
  dlg->OnMouseMove(0, at);
  EXPECT_EQ(Current(), H);
  dlg->OnLButtonDown(0, at);
  dlg->OnLButtonUp(0, at);
  EXPECT_STREQ(e->Text(), "H");
  // Holding the mouse, a release away from field and keyboard ends the entry with the point.
  dlg->SetCapture(e, 1);
  const uint32_t away = Point(900, 700);
  dlg->OnLButtonUp(0, away);
  EXPECT_EQ(dlg->msgs.back().wParam >> 16, UI_CODE_EDITDONE);
  EXPECT_EQ(dlg->msgs.back().lParam, away);
  EXPECT_FALSE(e->KeyboardShown());
  EXPECT_FALSE(e->PtInWindow({k.left + 1, k.top + 1}));
}

TEST_F(KeyboardTest, WithoutTheKeyboardUpAndDownHandTheFocusOn) {
  auto* plain = Add<uiEditBox>(dlg, UI_TYPE_EDITBOX, geRect{100, 300, 400, 330}, 6,
                               UI_WS_VISIBLE | UI_ES_NOKEYBOARD | UI_ES_CHARS);
  EXPECT_EQ(plain->Key(0), nullptr);
  EXPECT_FALSE(plain->GetStyle() & UI_ES_KEYBOARD);
  for (uint32_t key : {UI_KEY_UP, UI_KEY_DOWN}) {
    plain->Click();
    ASSERT_EQ(dlg->GetKeyFocusWindow(), plain);
    plain->NotifyMsg(WM_KEYUP, key, 0);
    EXPECT_EQ(dlg->GetKeyFocusWindow(), nullptr) << key;
  }
  EXPECT_STREQ(plain->Text(), "");
}

}  // namespace
