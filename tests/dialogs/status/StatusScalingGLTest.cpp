// The status display laid out and drawn at other display sizes than 1024 x 768:
// every shown control and the Bowlliards card stay on the display, texts fit
// their fields, nothing is drawn cut at the display's edges, and the HUD grows
// with the display. A picture of each size is saved for a person to look at.
#include <filesystem>
#include <sstream>
#include <string>

#include "dialogs/status/gwPlayChoice.h"
#include "dialogs/status/gwStatus.h"
#include "engine/display/geDisplayD3D.h"
#include "engine/display/geFont.h"
#include "engine/files/geARKMan.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/window/rhWindow.h"
#include "tests/dialogs/status/StatusTestSupport.h"
#include "tests/platform/gfx/GfxFixture.h"
#include "tests/support/Skip.h"
#include "tests/support/TestPicture.h"

using namespace statustest;
namespace fs = std::filesystem;

namespace {

struct Size {
  int w, h;
};

class StatusScalingGL : public ::testing::TestWithParam<Size> {
 protected:
  void SetUp() override {
    game = rhtest::BinaryDir() + "/game";
    if (!fs::is_directory(fs::path(game) / "art" / "ui")) RH_SKIP() << "no built program folder";
    const Size s = GetParam();
    window = rhWindow::Create("status scaling", s.w, s.h, false);
    ASSERT_NE(window, nullptr) << "no window (is DISPLAY set / Xvfb running?)";
    display = new geDisplayD3D;
    GE_strcpy_s(display->m_baseFolder, sizeof(display->m_baseFolder), game.c_str());
    ASSERT_EQ(display->Init(window, s.w, s.h, 32, nullptr), 0) << log.Text();
    PinLoadedLibraries();
    display->m_arkMan->SetBasePath(game.c_str());
  }
  void TearDown() override {
    if (display) {
      display->Term();
      delete display;
    }
    delete window;
  }
  std::vector<uint32_t> Frame(gwStatus* status, uiDlg* dialog = nullptr) {
    const Size s = GetParam();
    gfxDevice* dev = display->GetDevice();
    dev->Clear(0, nullptr, GFXCLEAR_TARGET | GFXCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    display->SetScreenProjection(s.w, s.h, 1.0f, 1.0f, 1.0f);
    display->BeginScene();
    if (status) status->Paint(false);
    if (dialog) dialog->OnPaint(&dialog->GetRect(), false);
    display->EndScene();
    std::vector<uint32_t> px((size_t)s.w * s.h);
    uint32_t w = 0, h = 0;
    dev->GetBackBufferData(px.data(), (uint32_t)px.size(), &w, &h);
    return px;
  }
  static int Luma(uint32_t c) { return (((c >> 16) & 255) * 3 + ((c >> 8) & 255) * 6 + (c & 255)) / 10; }
  void Save(const std::string& name, const std::vector<uint32_t>& px) {
    rhtest::SavePicture(name, px, GetParam().w, GetParam().h);
  }
  // Every shown control under w: on the display, and its text within its field.
  void CheckControls(uiWnd* w) {
    const Size s = GetParam();
    for (uint32_t i = 0; i < w->GetChildCount(); ++i) {
      uiWnd* c = w->GetChild(i);
      if (!c || !(c->GetStyle() & UI_WS_VISIBLE)) continue;
      const geRect& r = c->GetScreenRect();
      char text[256] = {};
      c->GetWindowText(text, sizeof text);
      SCOPED_TRACE(testing::Message() << "control " << c->GetId() << " \"" << text << "\"");
      // Decorations (the banner, the divider) may bleed a little past the edge by design.
      const int bleed = c->GetType() == UI_TYPE_PICTURE ? s.h / 50 : 0;
      EXPECT_GE(r.left, -bleed);
      EXPECT_GE(r.top, -bleed);
      EXPECT_LE(r.right, s.w + bleed);
      EXPECT_LE(r.bottom, s.h + bleed);
      geFont* f = c->GetFont();
      if (c->GetType() == UI_TYPE_TEXT && text[0] && f) {
        const int field = r.right - r.left + 1;
        int lines = 1;
        if (c->GetStyle() & 0xC) {
          // One line is never cut: it may reach into the gap to its neighbour.
          EXPECT_LE(f->GetTextWidth(text), field + s.w / 100) << "a one-line text runs into its neighbour";
        } else {
          // A wrapping text, broken at blanks as the toolkit does: no word
          // wider than the field, and its lines within the field's height.
          std::string line, word;
          std::istringstream words(text);
          while (words >> word) {
            EXPECT_LE(f->GetTextWidth(word.c_str()), field) << "the word \"" << word << "\" is cut";
            const std::string longer = line.empty() ? word : line + " " + word;
            if (!line.empty() && f->GetTextWidth(longer.c_str()) > field) {
              ++lines;
              line = word;
            } else {
              line = longer;
            }
          }
        }
        // A glyph box may reach a pixel or two past a one-line field.
        EXPECT_LE(lines * f->GetHeight(), r.bottom - r.top + 3) << lines << " lines";
      }
      CheckControls(c);
    }
  }

  std::string game;
  rhtest::LogCapture log;
  rhWindow* window = nullptr;
  geDisplayD3D* display = nullptr;
  Inputs in;
  Calls calls;
  rhtest::RecordingDialogsLink dialogs;
};

TEST_P(StatusScalingGL, NothingOverflowsOrLeavesTheDisplay) {
  const Size s = GetParam();
  gwStatus status;
  ASSERT_TRUE(status.CreateDlg(display, nullptr, nullptr, nullptr));
  status.InitDialog();
  int32_t rect[4] = {0, 0, s.w, s.h};
  const double size[2] = {(double)s.w, (double)s.h};
  status.AdjustClientRect(rect, size);
  status.DisplayResize();
  const std::string tag = std::to_string(s.w) + "x" + std::to_string(s.h);

  // An 8-ball match after a foul: rows, ratings, race, groups, trays, banner, legend.
  {
    MatchRecord m(GT_EIGHT_BALL_US2);
    std::strcpy(m.game.h_QuickPlaySettings.names[0].name, "Maddock Vantreece");
    m.game.h_GroupOwner = 1;
    m.game.h_GamesWon[0] = 4;
    for (int b : {2, 9, 13}) g_BallStates[b].d_status = BALL_OFF_TABLE;
    m.game.h_CalledBall = 12;
    m.game.h_Shooter = 1;
    status.ResetPanels();
    m.game.h_ResultCode = RC_FOUL;
    m.game.h_ResultDetail = 10;
    status.ShowShotResult();
    status.UpdateAll();
    status.OnTick(0x380, 1000);
    CheckControls(&status);
    const auto px = Frame(&status);
    Save("status-" + tag + ".png", px);
    // Nothing bright on the display's outermost pixels: a control cut by an
    // edge would leave its ink there.
    int edge = 0;
    for (int x = 0; x < s.w; ++x)
      edge = std::max({edge, Luma(px[(size_t)x]), Luma(px[(size_t)(s.h - 1) * s.w + x])});
    for (int y = 0; y < s.h; ++y)
      edge = std::max({edge, Luma(px[(size_t)y * s.w]), Luma(px[(size_t)y * s.w + s.w - 1])});
    EXPECT_LT(edge, 100) << "ink on the display's edge";
    // The HUD scales with the display: the player name row sits where the
    // 1024 x 768 layout has it, scaled by the display width.
    const float k = s.w / 1024.0f;
    int name = 0;
    for (int y = (int)(32 * k); y < (int)(56 * k); ++y)
      for (int x = (int)(60 * k); x < (int)(200 * k); ++x)
        name = std::max(name, Luma(px[(size_t)y * s.w + x]));
    EXPECT_GT(name, 180) << "the first player's name";
  }
  // The Bowlliards card in its three layouts stays on the display.
  {
    MatchRecord m(GT_BOWLLIARDS, 11);
    status.ResetPanels();
    for (int i = 0; i < 3; ++i) {
      const gwStatus::CardLayout& l = status.ScorecardLayout(i);
      SCOPED_TRACE(testing::Message() << "card layout " << i);
      EXPECT_GE(l.header.top, 0);
      EXPECT_LE(l.bounds[1].right, s.w);
      EXPECT_LE(l.bounds[1].bottom, s.h);
      EXPECT_GT(l.bounds[0].right - l.bounds[0].left, 0);
    }
    m.game.h_Flags |= 0x10;  // sudden death: the widest header text
    m.game.h_BallsOwed[0] = 10;
    const auto px = Frame(&status);
    Save("status-bowlliards-" + tag + ".png", px);
    const gwStatus::CardLayout& l = status.ScorecardLayout(2);
    int ink = 0;
    for (int y = std::max(0, l.header.top); y < std::min(s.h, l.header.bottom); ++y)
      for (int x = std::max(0, l.header.left); x < std::min(s.w, l.header.right); ++x)
        ink = std::max(ink, Luma(px[(size_t)y * s.w + x]));
    EXPECT_GT(ink, 180) << "\"Sudden Death\" in the header";
  }
}

// The play choice after a foul: its bands, texts and answers on the display.
TEST_P(StatusScalingGL, ThePlayChoiceFitsTheDisplay) {
  const Size s = GetParam();
  MatchRecord m(GT_NINE_BALL, 10);
  gwPlayChoice choice;
  ASSERT_TRUE(choice.CreateDlg(display, nullptr, nullptr, nullptr));
  choice.Setup(172, "FOUL - scratch", "You can play the cue ball in place or from the Kitchen.", "In Place",
               "Kitchen", nullptr, nullptr);
  choice.InitDialog();
  CheckControls(&choice);
  const auto px = Frame(nullptr, &choice);
  Save("play-choice-" + std::to_string(s.w) + "x" + std::to_string(s.h) + ".png", px);
  const geRect& r = choice.GetDlgItem(gwFSMsgBox::ID_ANSWER_1)->GetScreenRect();
  int ink = 0;
  for (int y = std::max(0, r.top); y < std::min(s.h, r.bottom); ++y)
    for (int x = std::max(0, r.left); x < std::min(s.w, r.right); ++x)
      ink = std::max(ink, Luma(px[(size_t)y * s.w + x]));
  EXPECT_GT(ink, 150) << "the first answer's button";
}

INSTANTIATE_TEST_SUITE_P(Sizes, StatusScalingGL,
                         ::testing::Values(Size{800, 600}, Size{1280, 1024}, Size{1600, 1200}),
                         [](const testing::TestParamInfo<Size>& i) {
                           return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace
