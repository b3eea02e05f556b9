// Edit box: limits in characters and drawn width, multi-byte characters,
// Backspace and caret over whole characters, key-mode keys that never type,
// password stars, Tab handing the focus back, and a full text.
#include <cstring>
#include <string>

#include "tests/ui/toolkit/UiTestSupport.h"
#include "ui/toolkit/uiEditBox.h"

using namespace uitest;

namespace {

class EditBoxTest : public UiFixture {
 protected:
  uiEditBox* Edit(uint32_t style = 0) {
    if (!dlg) dlg = MakeDialog(geRect{0, 0, 1024, 768});
    // A plain field unless the test asks for the on-screen keyboard.
    if (!(style & UI_ES_KEYBOARD)) style |= UI_ES_NOKEYBOARD;
    return Add<uiEditBox>(dlg, UI_TYPE_EDITBOX, geRect{100, 100, 400, 130}, 5, UI_WS_VISIBLE | style);
  }
  void TearDown() override {
    delete dlg;
    UiFixture::TearDown();
  }
  RecordingDlg* dlg = nullptr;
};

void Type(uiEditBox* e, const char* western) {
  for (const char* p = western; *p; ++p) e->NotifyMsg(WM_CHAR, (uint8_t)*p, 0);
}

TEST_F(EditBoxTest, DefaultLimitRefusesTheSeventeenthCharacterButStillNotifies) {
  uiEditBox* e = Edit(UI_ES_CHARS);
  Type(e, "abcdefghijklmnopq");
  EXPECT_STREQ(e->Text(), "abcdefghijklmnop");
  EXPECT_EQ(e->GetLength(), 16);
  // Every key is handled; the refused one also tells the owner the field is full.
  std::vector<uint32_t> expected(17, UI_CODE_KEYHANDLED);
  expected.push_back(UI_CODE_EDITFULL);
  EXPECT_EQ(dlg->Codes(5), expected);
}

TEST_F(EditBoxTest, MultiByteCharactersCountOnceAndBackspaceTakesThemWhole) {
  uiEditBox* e = Edit(UI_ES_CHARS);
  e->SetLimitText(3);
  // e-acute (two bytes in UTF-8), the euro sign (three), then 'x'; a fourth is refused.
  Type(e, "\xE9\x80x!");
  EXPECT_STREQ(e->Text(),
               "\xC3\xA9\xE2\x82\xAC"
               "x");
  EXPECT_EQ(e->GetLength(), 3);
  EXPECT_EQ(e->GetCaret(), 3);
  e->NotifyMsg(WM_KEYUP, UI_KEY_LEFT, 0);
  e->NotifyMsg(WM_CHAR, UI_KEY_BACKSPACE, 0);  // takes the euro sign before the caret
  EXPECT_STREQ(e->Text(), "\xC3\xA9x");
  EXPECT_EQ(e->GetCaret(), 1);
  e->NotifyMsg(WM_CHAR, 0xFC, 0);  // u-umlaut goes in at the caret
  EXPECT_STREQ(e->Text(), "\xC3\xA9\xC3\xBCx");
  // Left and Right only move the caret, within the text.
  for (int i = 0; i < 5; ++i) e->NotifyMsg(WM_KEYUP, UI_KEY_RIGHT, 0);
  EXPECT_EQ(e->GetCaret(), 3);
  EXPECT_STREQ(e->Text(), "\xC3\xA9\xC3\xBCx");
}

TEST_F(EditBoxTest, WidthLimitMeasuresWhatIsDrawn) {
  uiEditBox* e = Edit(UI_ES_CHARS);
  const int w = e->GetFont()->GetTextWidth("WWW");
  e->SetLimitWidth(w);  // "WWW" would be exactly as wide as the limit: refused
  Type(e, "WWW");
  EXPECT_STREQ(e->Text(), "WW");
  uiEditBox* p = Edit(UI_ES_CHARS | UI_ES_PASSWORD);
  p->SetLimitWidth(e->GetFont()->GetTextWidth("***"));
  Type(p, "WWWW");  // the stars are measured, not the letters
  EXPECT_STREQ(p->Text(), "WW");
}

TEST_F(EditBoxTest, LimitAboveTheTextIsLoweredAndAFullTextNeverOverruns) {
  uiEditBox* e = Edit(UI_ES_CHARS);
  e->SetLimitText(5000);
  EXPECT_EQ(e->GetLimitText(), uiEditBox::kTextBytes - 1);
  e->SetText(std::string(1021, 'a').c_str());
  e->NotifyMsg(WM_CHAR, 0xE9, 0);  // two bytes + terminator just fit 1,024
  EXPECT_EQ(std::strlen(e->Text()), 1023u);
  e->SetText(std::string(1022, 'a').c_str());
  e->NotifyMsg(WM_CHAR, 0xE9, 0);  // one byte short: refused
  EXPECT_EQ(std::strlen(e->Text()), 1022u);
  e->NotifyMsg(WM_CHAR, 'b', 0);
  e->NotifyMsg(WM_CHAR, 'c', 0);
  EXPECT_EQ(std::strlen(e->Text()), 1023u);
  EXPECT_EQ(e->Text()[1022], 'b');
  // A text cut at 1,023 bytes never keeps half a character.
  e->SetText((std::string(1022, 'a') + "\xC3\xA9").c_str());
  EXPECT_EQ(std::strlen(e->Text()), 1022u);
  EXPECT_EQ(e->GetLength(), 1022);
}

TEST_F(EditBoxTest, KeyModeTypesOnlyCharacterKeys) {
  uiEditBox* e = Edit();
  for (uint32_t key : {(uint32_t)'A', UI_KEY_UP, UI_KEY_DOWN, 36u /*Home*/, 35u /*End*/, 46u /*Delete*/,
                       112u /*F1*/, (uint32_t)'7', (uint32_t)' '})
    e->NotifyMsg(WM_KEYUP, key, 0);
  EXPECT_STREQ(e->Text(), "A7 ");
  // The release of the Ctrl+S that opened a save dialog is a command, not an "S".
  e->NotifyMsg(WM_KEYUP, 'S' | UI_KEYFLAG_CTRL, 0);
  e->NotifyMsg(WM_KEYUP, ('S' | UI_KEYFLAG_CTRL) << 16 | 'S' | UI_KEYFLAG_CTRL, 0);
  EXPECT_STREQ(e->Text(), "A7 ");
  e->NotifyMsg(WM_KEYUP, UI_KEY_BACKSPACE, 0);
  EXPECT_STREQ(e->Text(), "A7");
  // Characters arriving as WM_CHAR are not typed in key mode, and control characters are refused in
  // character mode.
  e->NotifyMsg(WM_CHAR, 'z', 0);
  EXPECT_STREQ(e->Text(), "A7");
  uiEditBox* c = Edit(UI_ES_CHARS);
  c->NotifyMsg(WM_CHAR, 3, 0);
  EXPECT_STREQ(c->Text(), "");
  EXPECT_TRUE(log.Contains("uiEditBox::NotifyMsg - ignoring control character"));
  uiEditBox* r = Edit(UI_ES_CHARS | UI_ES_READONLY);
  Type(r, "abc");
  EXPECT_STREQ(r->Text(), "");
}

// The characters that share their codes with the arrows ("%&'(") come from
// other keys, as the frame hands them on; the arrows themselves carry their own code.
TEST_F(EditBoxTest, KeyModeTypesTheCharactersThatShareTheArrowsCodes) {
  uiEditBox* e = Edit();
  e->Click();
  const uint32_t shift = UI_KEYFLAG_SHIFT;
  for (uint32_t wParam :
       {('5' | shift) << 16 | '%', ('7' | shift) << 16 | '&', 0xDEu << 16 | '\'', ('9' | shift) << 16 | '('})
    e->NotifyMsg(WM_KEYUP, wParam, 0);
  EXPECT_STREQ(e->Text(), "%&'(");
  e->NotifyMsg(WM_KEYUP, UI_KEY_LEFT << 16 | UI_KEY_LEFT, 0);
  EXPECT_EQ(e->GetCaret(), 3) << "Left still moves the caret";
  EXPECT_EQ(dlg->GetKeyFocusWindow(), e);
  e->NotifyMsg(WM_KEYUP, UI_KEY_DOWN << 16 | UI_KEY_DOWN, 0);
  EXPECT_STREQ(e->Text(), "%&'(");
  EXPECT_NE(dlg->GetKeyFocusWindow(), e) << "Down hands the focus on";
}

// In key mode the frame sends each key (the key code in the high word, its
// character in the low one) and each typed character (marked with 0x100, or
// from 0x100 on whole with UI_CHAR_CODE_POINT); an
// accented letter has no key code, so only its character carries it, and it
// goes in as UTF-8 instead of being dropped. ASCII characters are typed once.
TEST_F(EditBoxTest, KeyModeKeepsTheAccentedLettersOnlyCharactersCarry) {
  uiEditBox* e = Edit();
  const uint32_t shift = 0x400;
  auto key = [&](uint32_t vk, uint32_t ch, uint32_t flags = 0) {
    e->NotifyMsg(WM_KEYUP, (vk | flags) << 16 | ch, 0);
    e->NotifyMsg(WM_CHAR, (ch | 0x100) << 16 | (ch | 0x100), 0);
  };
  // A code point from 0x100 on comes whole, flagged.
  auto character = [&](uint32_t cp) {
    e->NotifyMsg(WM_CHAR, cp < 0x100 ? ((cp | 0x100) << 16 | (cp | 0x100)) : (UI_CHAR_CODE_POINT | cp), 0);
  };
  key('Z', 'Z', shift);
  key('O', 'o');
  character(0xEB);  // e-diaeresis
  key(' ', ' ');
  character(0xDC);  // U-umlaut
  key('N', 'n');
  key('A', 'a');
  key('L', 'l');
  EXPECT_STREQ(e->Text(), "Zo\xC3\xAB \xC3\x9Cnal");
  EXPECT_EQ(e->GetLength(), 8);
  // A code point past the Western page goes in whole; a read-only field takes none.
  character(0x3A9);  // Omega
  EXPECT_STREQ(e->Text(), "Zo\xC3\xAB \xC3\x9Cnal\xCE\xA9");
  uiEditBox* r = Edit(UI_ES_READONLY);
  r->NotifyMsg(WM_CHAR, 0x1EB << 16 | 0x1EB, 0);
  EXPECT_STREQ(r->Text(), "");
}

TEST_F(EditBoxTest, ClickActivatesTabHandsTheFocusBackEnterFinishes) {
  uiEditBox* e = Edit(UI_ES_CHARS);
  e->Click();
  EXPECT_EQ(dlg->GetKeyFocusWindow(), e);
  Type(e, "ab");
  e->NotifyMsg(WM_KEYUP, UI_KEY_TAB, 0);
  EXPECT_EQ(dlg->GetKeyFocusWindow(), nullptr);
  EXPECT_STREQ(e->Text(), "ab");
  e->Click();
  e->NotifyMsg(WM_CHAR, UI_KEY_ENTER, 0);
  const std::vector<uint32_t> codes = dlg->Codes(5);
  ASSERT_FALSE(codes.empty());
  EXPECT_EQ(codes.front(), UI_CODE_EDITACTIVATED);
  EXPECT_EQ(codes.back(), UI_CODE_EDITDONE);
  EXPECT_EQ(dlg->GetKeyFocusWindow(), nullptr);
}

TEST_F(EditBoxTest, PasswordShowsStarsAndTheCaretFollowsThem) {
  uiEditBox* e = Edit(UI_ES_CHARS | UI_ES_PASSWORD);
  Type(e, "p\xE9st");
  char shown[16];
  e->ShownText(shown, sizeof shown);
  EXPECT_STREQ(shown, "****");
  e->Click();
  auto* f = static_cast<RecordingFont*>(e->GetFont());
  f->calls.clear();
  const geRect all = e->GetScreenRect();
  e->Draw(&all);
  ASSERT_GE(f->calls.size(), 2u);
  const auto& text = f->calls[f->calls.size() - 2];
  const auto& caret = f->calls.back();
  EXPECT_EQ(text.codes, (std::vector<uint32_t>{'*', '*', '*', '*'}));
  EXPECT_EQ(caret.codes, std::vector<uint32_t>{'|'});
  EXPECT_EQ(caret.x - text.x, e->GetFont()->GetTextWidth("****"));
}

// The text's shadow pass is the window's shadow flag, as for every other
// caption: a field without it (the player dialogs' nicknames) draws its text
// once, not twice a few pixels apart in the default opaque shadow.
TEST_F(EditBoxTest, TextHasAShadowPassOnlyWithTheShadowFlag) {
  if (!dlg) dlg = MakeDialog(geRect{0, 0, 1024, 768});
  for (const uint32_t exStyle : {0u, UI_WSX_SHADOW}) {
    auto* e = Add<uiEditBox>(dlg, UI_TYPE_EDITBOX,
                             geRect{100, 100 + (int)(exStyle >> 16), 400, 130 + (int)(exStyle >> 16)}, 6,
                             UI_WS_VISIBLE | UI_ES_CHARS | UI_ES_NOKEYBOARD, exStyle);
    Type(e, "bob");
    auto* f = static_cast<RecordingFont*>(e->GetFont());
    f->calls.clear();
    const geRect all = e->GetScreenRect();
    e->Draw(&all);
    int passes = 0;
    for (const auto& c : f->calls) passes += c.codes == std::vector<uint32_t>{'b', 'o', 'b'} ? 1 : 0;
    EXPECT_EQ(passes, exStyle ? 2 : 1) << "extended style " << std::hex << exStyle;
  }
}

}  // namespace
