#pragma once
// Headless toolkit tests: the engine's base display at 1024 x 768 reading the
// program folder's baked fonts and interface art, recording what the windows
// draw, and a dialog that records the notifications it receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/geDisplay.h"
#include "engine/display/geFont.h"
#include "engine/image/geTexture.h"
#include "engine/strings/geStrings.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestSupport.h"
#include "ui/toolkit/uiDlg.h"

namespace uitest {

constexpr const char* kFolder = "art/ui";
constexpr const char* kArchive = "res.ark";

// A font that keeps what it is asked to draw.
class RecordingFont : public geFont {
 public:
  struct Call {
    int x, y;
    uint32_t colour;
    std::vector<uint32_t> codes;
  };
  int DrawTextWide(int x, int y, uint32_t colour, uint32_t, const uint32_t* text, int, const gfxRect*, int,
                   int) override {
    Call c{x, y, colour, {}};
    for (const uint32_t* p = text; p && *p; ++p) c.codes.push_back(*p);
    calls.push_back(c);
    return 0;
  }
  int DrawText(int x, int y, uint32_t colour, uint32_t, const char* text, int, const gfxRect*, int,
               int) override {
    Call c{x, y, colour, {}};
    for (const char* p = text; p && *p; ++p) c.codes.push_back((uint8_t)*p);
    calls.push_back(c);
    return 0;
  }
  // The advance the device font gives a run of codes.
  int Advance(const std::vector<uint32_t>& codes) const {
    int w = 0;
    for (uint32_t c : codes)
      w += (c == 32 ? m_spaceWidth : GlyphWidth((int)(c >= 32u + (uint32_t)GetGlyphCount() ? '?' : c) - 32)) +
           m_spacing;
    return w;
  }
  std::vector<Call> calls;
};

class HeadlessDisplay : public geDisplay {
 public:
  struct Fill {
    geRect rect;
    int flags;
    uint32_t colour;
  };
  struct Blit {
    geTexture* texture;
    geRect target;
    geRect source;
    bool hasSource;
  };
  void FillRect(const geRect* r, int flags, uint32_t colour) override {
    fills.push_back({*r, flags, colour});
  }
  // The window the display is shown in, when it is not the display's own size.
  void GetPresentRect(geRect* out) override {
    if (present.right > present.left)
      *out = present;
    else
      geDisplay::GetPresentRect(out);
  }
  geRect present{0, 0, 0, 0};
  void DrawTexture(geTexture* t, const geRect* target, const geRect* source, int, bool) override {
    blits.push_back({t, *target, source ? *source : geRect{0, 0, 0, 0}, source != nullptr});
  }
  void FillTriangle(const gePointF*, int, uint32_t) override { ++triangles; }
  geFont* CreateFont() override { return new RecordingFont(); }
  void Forget() { fills.clear(), blits.clear(), triangles = 0; }
  bool Filled(const geRect& r, uint32_t colour) const {
    for (const Fill& f : fills)
      if (f.rect.left == r.left && f.rect.top == r.top && f.rect.right == r.right &&
          f.rect.bottom == r.bottom && (f.colour & 0xFFFFFF) == (colour & 0xFFFFFF))
        return true;
    return false;
  }
  std::vector<Fill> fills;
  std::vector<Blit> blits;
  int triangles = 0;
};

// A dialog that keeps every WM_COMMAND and UIM_DLGCLOSED it receives.
class RecordingDlg : public uiDlg {
 public:
  struct Msg {
    uint32_t message, wParam, lParam;
  };
  explicit RecordingDlg(int* deletions = nullptr) : m_deletions(deletions) {}
  ~RecordingDlg() override {
    if (m_deletions) ++*m_deletions;
  }
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override {
    if (message == WM_COMMAND || message == UIM_DLGCLOSED || message == WM_INITDIALOG)
      msgs.push_back({message, wParam, lParam});
    if (message == WM_COMMAND && onCommand) onCommand(this, wParam);
    if (message == UIM_TICK) ++ticks;
    return uiDlg::NotifyMsg(message, wParam, lParam);
  }
  // The codes sent by the control with this id, in order.
  std::vector<uint32_t> Codes(int id) const {
    std::vector<uint32_t> out;
    for (const Msg& m : msgs)
      if (m.message == WM_COMMAND && (int)(m.wParam & 0xFFFF) == id) out.push_back(m.wParam >> 16);
    return out;
  }
  void (*onCommand)(RecordingDlg*, uint32_t) = nullptr;
  int endWith = UI_RESULT_OK;  // the result a handler may end the dialog with
  std::vector<Msg> msgs;
  int ticks = 0;

 private:
  int* m_deletions;
};

// 16.16 layout from pixel values at 1024 x 768: the left edge and the size are
// rounded up, so that the window base's conversion gives those pixels back.
inline geRect Layout(int l, int t, int r, int b) {
  auto up = [](int64_t pixels, int64_t dim) { return (int32_t)(((pixels << 16) + dim - 1) / dim); };
  const int32_t left = up(l, 1024), top = up(t, 768);
  return geRect{left, top, left + up(r - l, 1024), top + up(b - t, 768)};
}
inline uint32_t Point(int x, int y) { return (uint32_t)(x & 0xFFFF) | ((uint32_t)(y & 0xFFFF) << 16); }

class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string game = rhtest::BinaryDir() + "/game";
    GE_strcpy_s(display.m_baseFolder, sizeof(display.m_baseFolder), game.c_str());
    ASSERT_EQ(display.Init(nullptr, 1024, 768, 32, nullptr), 0);
    // Pixels to pixels, as the program's dialogs are drawn by default.
    display.SetScreenProjection(1024, 768, 1.0f, 1.0f, 1.0f);
    font = display.LoadFont("Verdana11K0_AA", kFolder, kArchive);
    ASSERT_TRUE(font && font->IsLoaded())
        << "the baked fonts are missing from " << game << " (build the rh_content target)";
  }
  void TearDown() override {
    if (font) display.ReleaseFont(font);
  }
  // A top-level dialog covering the given pixels, visible, with the default font.
  template <class D = RecordingDlg>
  D* MakeDialog(const geRect& pixels, uint32_t style = UI_WS_VISIBLE, uint32_t exStyle = 0, int id = 100) {
    D* d = new D();
    const geRect l = Layout(pixels.left, pixels.top, pixels.right, pixels.bottom);
    d->Create(&display, nullptr, &l, "dialog", UI_TYPE_DIALOG, style, exStyle, id, 0);
    return d;
  }
  template <class W>
  W* Add(uiWnd* parent, int type, const geRect& pixels, int id, uint32_t style = UI_WS_VISIBLE,
         uint32_t exStyle = 0, const char* caption = "") {
    W* w = new W();
    const geRect l = Layout(pixels.left, pixels.top, pixels.right, pixels.bottom);
    w->Create(&display, parent, &l, caption, type, style, exStyle, id, 0);
    return w;
  }

  rhtest::LogCapture log;
  HeadlessDisplay display;
  geFont* font = nullptr;
};

}  // namespace uitest
