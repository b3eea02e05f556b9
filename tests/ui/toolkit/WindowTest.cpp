// Window base: layout in display fractions, scaling, mapping, child placement,
// columns, invalidation, drawing of frames and the veil, and input routing.
#include "tests/ui/toolkit/UiTestSupport.h"
#include "ui/toolkit/uiButton.h"
#include "ui/toolkit/uiText.h"

using namespace uitest;

TEST_F(UiFixture, LayoutFractionsGiveEqualPixelSizesAndCentringStopsAtZero) {
  std::unique_ptr<uiWnd> full(new uiWnd());
  const geRect whole{0, 0, 0x10000, 0x10000};
  full->Create(&display, nullptr, &whole, "", UI_TYPE_TEXT, UI_WS_VISIBLE, 0, 1, 0);
  EXPECT_EQ(full->GetRect().left, 0);
  EXPECT_EQ(full->GetRect().right, 1024);
  EXPECT_EQ(full->GetRect().bottom, 768);

  // The same layout width gives the same pixel width wherever the left edge lies.
  const int32_t width = 9281;  // a fraction that is not a whole number of pixels
  int first = -1;
  for (int32_t left : {0, 1, 777, 12345, 30001, 50000}) {
    uiWnd w;
    const geRect l{left, left, left + width, left + width};
    w.Create(&display, nullptr, &l, "", UI_TYPE_TEXT, 0, 0, 0, 0);
    const int got = w.GetRect().right - w.GetRect().left;
    if (first < 0) first = got;
    EXPECT_EQ(got, first) << "left " << left;
    EXPECT_EQ(w.GetRect().bottom - w.GetRect().top, (int)((int64_t)width * 768 >> 16));
  }

  struct Case {
    geRect pixels;
    geRect expected;
  } cases[] = {
      {{0, 0, 200, 100}, {412, 334, 612, 434}},     // centred in the presentation rectangle
      {{0, 0, 1100, 900}, {0, 0, 1100, 900}},       // larger than the display: clamped at 0
      {{300, 50, 1324, 150}, {0, 334, 1024, 434}},  // only the size counts
  };
  for (const Case& c : cases) {
    RecordingDlg* d = MakeDialog(c.pixels, UI_WS_VISIBLE | UI_DS_CENTER);
    const geRect& s = d->GetScreenRect();
    EXPECT_EQ(s.left, c.expected.left);
    EXPECT_EQ(s.top, c.expected.top);
    EXPECT_EQ(s.right, c.expected.right);
    EXPECT_EQ(s.bottom, c.expected.bottom);
    delete d;
  }
}

TEST_F(UiFixture, DisplayFollowingDialogStretchesAndChildrenKeepTheirSize) {
  // A window presented at twice the display's size.
  display.m_width = 2048;
  display.m_height = 1536;
  RecordingDlg* d = MakeDialog({0, 0, 1024, 768}, UI_WS_VISIBLE | UI_WS_FOLLOWDISPLAY);
  EXPECT_FLOAT_EQ(d->GetScaleX(), 2.0f);
  EXPECT_FLOAT_EQ(d->GetScaleY(), 2.0f);
  EXPECT_EQ(d->GetScreenRect().right, 2048);
  EXPECT_EQ(d->GetScreenRect().bottom, 1536);
  uiWnd* child = Add<uiWnd>(d, UI_TYPE_TEXT, {100, 50, 200, 80}, 1);
  const geRect& s = child->GetScreenRect();
  EXPECT_EQ(s.left, 200);  // the offset follows the dialog's scale
  EXPECT_EQ(s.top, 100);
  EXPECT_EQ(s.right - s.left, 100);  // the size does not
  EXPECT_EQ(s.bottom - s.top, 30);
  delete d;
}

// The layout is 1,024 x 768 whatever the window: a window of 1,280 x 1,024
// centres the dialogs in it at their size, stretches the ones that follow the
// display, and a child placed from the far edges keeps its distance from the
// window's far edges.
TEST_F(UiFixture, InAWindowLargerThanTheLayoutDialogsCentreAndFarEdgesFollowTheWindow) {
  display.present = geRect{0, 0, 1280, 1024};
  RecordingDlg* menu = MakeDialog({0, 0, 1024, 768}, UI_WS_VISIBLE | UI_DS_CENTER);
  EXPECT_EQ(menu->GetScreenRect().left, 128);
  EXPECT_EQ(menu->GetScreenRect().top, 128);
  EXPECT_EQ(menu->GetScreenRect().right, 1152);
  EXPECT_EQ(menu->GetScreenRect().bottom, 896);
  uiWnd* row = Add<uiWnd>(menu, UI_TYPE_TEXT, {317, 155, 707, 207}, 1);
  EXPECT_EQ(row->GetScreenRect().left, 128 + 317);  // children move with it, unscaled
  EXPECT_EQ(row->GetScreenRect().bottom - row->GetScreenRect().top, 52);
  delete menu;

  RecordingDlg* status = MakeDialog({0, 0, 1024, 768}, UI_WS_VISIBLE | UI_WS_FOLLOWDISPLAY);
  EXPECT_EQ(status->GetScreenRect().right, 1280);
  EXPECT_EQ(status->GetScreenRect().bottom, 1024);
  // A bar 8 pixels above the layout's bottom, a box 10 from its right edge.
  uiWnd* bar = Add<uiWnd>(status, UI_TYPE_TEXT, {15, 736, 98, 760}, 1);
  uiWnd* box = Add<uiWnd>(status, UI_TYPE_TEXT, {900, 10, 1014, 60}, 2);
  uiWnd* name = Add<uiWnd>(status, UI_TYPE_TEXT, {60, 20, 200, 40}, 3);
  status->PlaceChild(bar, 1.0f, 1.0f, 0x21, 0x21, 1.0f, 1.0f);
  status->PlaceChild(box, 1.0f, 1.0f, 0x12, 0x12, 1.0f, 1.0f);
  status->PlaceChild(name, 1.0f, 1.0f, 0x11, 0x11, 1.0f, 1.0f);
  EXPECT_EQ(bar->GetScreenRect().bottom, 1024 - 8);
  EXPECT_EQ(bar->GetScreenRect().bottom - bar->GetScreenRect().top, 24);
  EXPECT_EQ(bar->GetScreenRect().left, 15);
  EXPECT_EQ(box->GetScreenRect().right, 1280 - 10);
  EXPECT_EQ(box->GetScreenRect().right - box->GetScreenRect().left, 114);
  EXPECT_EQ(name->GetScreenRect().left, 60);  // the near edges stay where the layout has them
  EXPECT_EQ(name->GetScreenRect().top, 20);
  delete status;
}

TEST_F(UiFixture, ClientToScreenAddsInsetsAndPlaceChildFollowsItsFlags) {
  // A bordered dialog at (100, 50): insets of a quarter of the border width.
  RecordingDlg* d = MakeDialog({100, 50, 500, 350}, UI_WS_VISIBLE | UI_WS_BORDER);
  ASSERT_EQ(d->GetInsets().x, 1);
  EXPECT_EQ(d->GetScreenRect().left, 100);
  uiWnd* child = Add<uiWnd>(d, UI_TYPE_TEXT, {10, 20, 110, 60}, 1);
  EXPECT_EQ(child->GetScreenRect().left, 111);
  EXPECT_EQ(child->GetScreenRect().top, 71);
  gePoint p{0, 0};
  child->ClientToScreen(&p);
  EXPECT_EQ(p.x, 111);
  EXPECT_EQ(p.y, 71);
  child->ScreenToClient(&p);
  EXPECT_EQ(p.x, 1);  // the point form leaves the insets in, as the window base does
  EXPECT_EQ(p.y, 1);

  // PlaceChild: the client area is 398 x 298; the child is 100 x 40 at (10, 20).
  // Edge flags 0x2 / 0x20 measure from the right / bottom, anchors 0x2 / 0x20 keep the far edge.
  struct Case {
    uint32_t edge, anchor;
    float factor, size;
    geRect expected;
  } cases[] = {
      {0x11, 0x11, 1.0f, 1.0f, {10, 20, 110, 60}},     // from the near edges: unchanged
      {0x11, 0x11, 2.0f, 0.5f, {20, 40, 70, 60}},      // positions and sizes scaled
      {0x11, 0x12, 2.0f, 1.0f, {120, 40, 220, 80}},    // x anchored at the right edge
      {0x11, 0x21, 2.0f, 1.0f, {20, 80, 120, 120}},    // y anchored at the bottom edge
      {0x12, 0x12, 0.5f, 1.0f, {154, 10, 254, 50}},    // x measured from the right, half the distance
      {0x21, 0x21, 1.0f, 1.0f, {10, 20, 110, 60}},     // y measured from the bottom at factor 1
      {0x22, 0x22, 0.5f, 1.0f, {154, 139, 254, 179}},  // both from the far edges
  };
  for (const Case& c : cases) {
    d->PlaceChild(child, c.factor, c.factor, c.edge, c.anchor, c.size, c.size);
    const geRect& r = child->GetRect();
    EXPECT_EQ(r.left, c.expected.left) << std::hex << c.edge << " " << c.anchor;
    EXPECT_EQ(r.top, c.expected.top) << std::hex << c.edge << " " << c.anchor;
    EXPECT_EQ(r.right, c.expected.right) << std::hex << c.edge << " " << c.anchor;
    EXPECT_EQ(r.bottom, c.expected.bottom) << std::hex << c.edge << " " << c.anchor;
  }
  EXPECT_EQ(child->GetScreenRect().left, 100 + 1 + 154);  // laid out from the placed rectangle
  delete d;
}

TEST_F(UiFixture, AttributesColumnsAndVisibility) {
  RecordingDlg* d = MakeDialog({0, 0, 400, 300});
  uiWnd* w = Add<uiWnd>(d, UI_TYPE_TEXT, {0, 0, 200, 100}, 1);
  EXPECT_EQ(w->ScaleColor(0xFF808080u, 0.5f), 0x00404040u);
  EXPECT_FALSE(w->ShowWindow(5));  // already visible
  EXPECT_TRUE(w->ShowWindow(0));
  EXPECT_FALSE(w->IsWindowVisible());
  EXPECT_FALSE(w->ShowWindow(0));

  int32_t stops[20];
  for (int i = 0; i < 20; ++i) stops[i] = 10 * (i + 1);
  stops[3] = 5000;  // wider than the client area
  w->SetColumns(20, stops);
  EXPECT_EQ(w->GetColumnCount(), 16);
  EXPECT_FLOAT_EQ(w->GetColumnFraction(0), 0.05f);
  EXPECT_FLOAT_EQ(w->GetColumnFraction(3), 0.99f);
  EXPECT_EQ(w->GetColumnWidth(1), 10);
  const float fractions[2] = {0.25f, 0.5f};
  w->SetColumnFractions(2, fractions);
  EXPECT_EQ(w->GetColumnPixel(1), 100);
  int32_t out[16];
  w->GetColumnStops(400, out);
  EXPECT_EQ(out[0], 100);
  EXPECT_EQ(out[1], 200);

  uint32_t colour = 0;
  w->SetTextColor(0x12345678u);
  w->GetTextColor(&colour);
  EXPECT_EQ(colour, 0x12345678u);
  char caption[4];
  w->SetWindowText("caption");
  EXPECT_EQ(w->GetWindowText(caption, sizeof caption), 3);
  EXPECT_STREQ(caption, "cap");
  delete d;
}

TEST_F(UiFixture, InvalidatingAControlReachesTheTopDialog) {
  RecordingDlg* d = MakeDialog({0, 0, 400, 300});
  uiWnd* w = Add<uiWnd>(d, UI_TYPE_TEXT, {10, 10, 50, 30}, 1);
  geRect update = d->GetScreenRect();
  d->Draw(&update);
  EXPECT_FALSE(d->NeedsPaint());
  EXPECT_FALSE(w->GetUpdateRect().left < w->GetUpdateRect().right);
  w->Invalidate(false);
  EXPECT_TRUE(d->NeedsPaint());
  EXPECT_EQ(d->GetUpdateRect().left, 10);
  EXPECT_EQ(d->GetUpdateRect().right, 50);
  delete d;
}

TEST_F(UiFixture, FramesCaptionBarAndVeilDrawInTheirShades) {
  const uint32_t shades[5] = {0xFFFFFF, 0xE0E0E0, 0xD3D3D3, 0x7F7F7F, 0x3F3F3F};
  // Caption bar: raised bevel, caption fill, and the top inset grown by the font height plus two borders.
  RecordingDlg* d = MakeDialog({100, 100, 500, 400}, UI_WS_VISIBLE | UI_WS_CAPTION, UI_WSX_VEIL);
  d->SetBkColor(0x00203040);
  EXPECT_EQ(d->GetInsets().y, 1 + font->GetHeight() + 8);
  uiWnd* before = Add<uiWnd>(d, UI_TYPE_TEXT, {10, 10, 60, 30}, 1);
  RecordingDlg* inner = new RecordingDlg();
  const geRect l = Layout(20, 20, 120, 80);
  inner->Create(&display, d, &l, "", UI_TYPE_DIALOG, UI_WS_VISIBLE | UI_WS_RAISED, 0, 2, 0);
  (void)before;
  display.Forget();
  geRect update = d->GetScreenRect();
  d->Draw(&update);
  const geRect& s = d->GetScreenRect();
  EXPECT_TRUE(display.Filled({s.left, s.top, s.right, s.top + 2}, shades[0]));  // outer top: first shade
  EXPECT_TRUE(display.Filled({s.left + 2, s.top + 2, s.right - 2, s.top + 4}, shades[1]));  // inner top
  EXPECT_TRUE(display.Filled({s.left, s.bottom - 2, s.right, s.bottom}, shades[4]));  // outer bottom: darkest
  EXPECT_TRUE(display.Filled(s, 0x203040));  // the caption bar's fill
  // The veil (third shade at half opacity over the client area) lies between the
  // plain child and the child dialog.
  size_t veil = display.fills.size(), innerFill = display.fills.size();
  for (size_t i = 0; i < display.fills.size(); ++i) {
    const auto& f = display.fills[i];
    if (f.flags == 4 && (f.colour & 0xFFFFFF) == shades[2] && f.rect.left == s.left + 1) veil = i;
    if (f.rect.left == inner->GetScreenRect().left && f.rect.top == inner->GetScreenRect().top &&
        innerFill == display.fills.size())
      innerFill = i;
  }
  ASSERT_LT(veil, display.fills.size());
  ASSERT_LT(innerFill, display.fills.size());
  EXPECT_LT(veil, innerFill);
  EXPECT_FALSE(d->NeedsPaint());  // painting leaves nothing to paint
  delete d;
}

TEST_F(UiFixture, HoverIsTheLastChildUnderThePointerAndGetsTheClick) {
  RecordingDlg* d = MakeDialog({0, 0, 400, 300});
  uiButton* a = Add<uiButton>(d, UI_TYPE_BUTTON, {10, 10, 110, 60}, 1);
  uiButton* b = Add<uiButton>(d, UI_TYPE_BUTTON, {50, 20, 150, 70}, 2);
  d->InitDialog();
  d->NotifyMsg(WM_MOUSEMOVE, 0, Point(60, 30));  // over both
  EXPECT_EQ(d->GetHover(), b);
  EXPECT_TRUE(b->ShowsFocus());
  d->NotifyMsg(WM_LBUTTONDOWN, 0, Point(60, 30));
  d->NotifyMsg(WM_LBUTTONUP, 0, Point(60, 30));
  EXPECT_EQ(d->Codes(2), (std::vector<uint32_t>{UI_CODE_SETFOCUS, UI_CODE_PRESSED, UI_CODE_CLICKED}));
  EXPECT_TRUE(d->Codes(1).empty());
  d->NotifyMsg(WM_MOUSEMOVE, 0, Point(20, 15));  // only over a
  EXPECT_EQ(d->GetHover(), a);
  EXPECT_FALSE(b->ShowsFocus());
  d->NotifyMsg(WM_MOUSEMOVE, 0, Point(300, 250));  // over nothing
  EXPECT_EQ(d->GetHover(), nullptr);
  EXPECT_FALSE(a->ShowsFocus());

  // A wheel over an empty spot reaches the dialog as code 11 with its own id.
  d->msgs.clear();
  d->NotifyMsg(WM_MOUSEWHEEL, 0xFF88, Point(300, 250));
  ASSERT_EQ(d->msgs.size(), 1u);
  EXPECT_EQ(d->msgs[0].wParam, uiCommand(UI_CODE_WHEEL, 100));
  EXPECT_EQ((int32_t)d->msgs[0].lParam, -120);

  uiWnd stranger;
  EXPECT_FALSE(d->RemoveChild(&stranger, true));
  EXPECT_EQ(d->GetChildCount(), 2u);
  EXPECT_TRUE(d->RemoveChild(a, false));
  EXPECT_EQ(d->GetChild(0), b);
  delete d;
}

TEST_F(UiFixture, CaptureTakesMovesAndReleasesAndKeepsItsFocus) {
  RecordingDlg* d = MakeDialog({0, 0, 400, 300});
  uiText* a = Add<uiText>(d, UI_TYPE_TEXT, {10, 10, 110, 60}, 1);
  uiText* b = Add<uiText>(d, UI_TYPE_TEXT, {200, 10, 300, 60}, 2);
  d->InitDialog();
  d->NotifyMsg(WM_MOUSEMOVE, 0, Point(20, 20));
  a->SetCapture(a, 1);
  EXPECT_EQ(d->GetCaptureWindow(), a);  // every ancestor knows
  // OnKillFocus on the capturing window changes nothing.
  a->OnKillFocus();
  EXPECT_TRUE(a->ShowsFocus());
  // Moves and releases go to the capture, even outside the dialog's children.
  d->NotifyMsg(WM_MOUSEMOVE, 0, Point(250, 30));
  EXPECT_EQ(d->GetHover(), a);
  EXPECT_FALSE(b->ShowsFocus());
  a->ReleaseCapture(1);
  EXPECT_EQ(d->GetCaptureWindow(), nullptr);
  d->NotifyMsg(WM_MOUSEMOVE, 0, Point(250, 30));
  EXPECT_EQ(d->GetHover(), b);

  // The keyboard-focus window receives typed characters; a window that dies while
  // holding it leaves no pointer behind.
  b->SetCapture(b, 2);
  EXPECT_EQ(d->GetKeyFocusWindow(), b);
  delete b;
  EXPECT_EQ(d->GetKeyFocusWindow(), nullptr);
  EXPECT_EQ(d->GetChildCount(), 1u);
  d->NotifyMsg(WM_CHAR, 'x', 0);  // nobody to take it: ignored
  delete d;
}
