/*
 * Builds and lays out the full-screen choice box and routes its messages to virtual handlers that
 * derived prompts override. CreateDlg makes the controls once; SetTexts then fills them, records
 * which answers are in use and ends in DisplayResize. That picks fonts for the current scale in
 * ScaleFonts and places the controls by the resulting font heights in LayoutControls, which also
 * yields the band height for the table overview. NotifyMsg turns button commands and mouse
 * releases into the On... calls.
 */
#include "dialogs/status/gwFSMsgBox.h"

#include <algorithm>

#include "dialogs/status/StatusInputs.h"
#include "dialogs/status/StatusTexts.h"
#include "engine/display/geDisplay.h"
#include "engine/display/geFont.h"
#include "ui/toolkit/uiButton.h"
#include "ui/toolkit/uiMessages.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiText.h"

namespace {

constexpr const char* kFolder = "art/ui";
constexpr const char* kArchive = "res.ark";

// Entry 4 of this series (Verdana11) and of the next (Times New Roman18) are the reference fonts
// that ScaleFonts measures.
const char* const kVerdana[16] = {"Verdana7K0_AA",  "Verdana8K0_AA",  "Verdana9K0_AA",  "Verdana10K0_AA",
                                  "Verdana11K0_AA", "Verdana12K0_AA", "Verdana13K0_AA", "Verdana14K0_AA",
                                  "Verdana16K0_AA", "Verdana18K0_AA", "Verdana20K0_AA", "Verdana22K0_AA",
                                  "Verdana24K0_AA", "Verdana26K0_AA", "Verdana28K0_AA", "Verdana32K0_AA"};
const char* const kTimes[12] = {"Times New Roman10K0_AA", "Times New Roman12K0_AA", "Times New Roman14K0_AA",
                                "Times New Roman16K0_AA", "Times New Roman18K0_AA", "Times New Roman20K0_AA",
                                "Times New Roman22K0_AA", "Times New Roman24K0_AA", "Times New Roman26K0_AA",
                                "Times New Roman28K0_AA", "Times New Roman32K0_AA", "Times New Roman36K0_AA"};

// A font of a series, the index clamped to it (the preference is not range-checked).
const char* Series(const char* const* table, int count, int index) {
  return table[std::clamp(index, 0, count - 1)];
}

// The size preference plus one for each step the scale exceeds. The result may lie outside a
// series, so it has to be used through Series.
int FontIndex(float scale) {
  int i = links::StatusIn().Pref(UP_GAME_FONT_SIZE);
  for (float step : {1.1f, 1.6f, 2.1f, 2.6f})
    if (scale > step) ++i;
  return i;
}

}  // namespace

gwFSMsgBox::gwFSMsgBox() = default;

// Creates the box and its controls and stops with false at the first one that fails. The other
// methods find the controls by id, so this must succeed before SetTexts is of use.
bool gwFSMsgBox::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiWnd* parent) {
  SetInputObjects(input, lang);
  const geRect whole{32, 42, 65568, 65578};
  if (!Create(display, parent, &whole, "Dialog", UI_TYPE_DIALOG, 0x11000800, 32, kDialogId, 0)) return false;
  SetFontByName("Verdana11K0_AA", kFolder, kArchive);
  SetTextColor(0xFFFFFFFF);
  SetShadowColor(0xFF000000);
  SetShadowMode(1);

  auto picture = [&](int32_t id, geRect r, const char* file) {
    // Until Create succeeds the new control belongs to this function, so a failure must delete it.
    // The other helpers below follow the same rule.
    uiPicture* p = new uiPicture();
    // The bands and the divider fill their rectangles; the ball keeps its shape.
    const uint32_t style = id == ID_BALL_PICTURE ? 0x10000B11 : 0x10000A11;
    if (!p->Create(display, this, &r, "", UI_TYPE_PICTURE, style, 0, id, 0)) {
      delete p;
      return false;
    }
    p->SetBitmap(file, kFolder, kArchive, 0);
    return true;
  };
  auto text = [&](int32_t id, geRect r, const char* caption, const char* font, uint32_t style) {
    uiText* t = new uiText();
    if (!t->Create(display, this, &r, caption, UI_TYPE_TEXT, style, UI_WSX_NOBACKGROUND | UI_WSX_SHADOW, id,
                   0)) {
      delete t;
      return false;
    }
    t->SetFontByName(font, kFolder, kArchive);
    t->SetTextColor(0xFFFFFFFF);
    t->SetShadowColor(0xFF000000);
    t->SetShadowMode(1);
    t->SetShadowOffset(11, 15);
    return true;
  };
  // One-pixel buttons that serve as command sources: their ids are what NotifyMsg turns into OnUp,
  // OnDown, OnLeft and OnRight.
  auto hidden = [&](int32_t id, const char* caption) {
    uiButton* b = new uiButton();
    const geRect r{0, 0, 1, 1};
    if (!b->Create(display, this, &r, caption, UI_TYPE_BUTTON, 0, 0, id, 0)) {
      delete b;
      return false;
    }
    return true;
  };
  auto answer = [&](int32_t id, int32_t left, int32_t right, const char* caption) {
    uiPictureButton* b = new uiPictureButton();
    const geRect r{left, 60373, right, 64384};
    if (!b->Create(display, this, &r, caption, UI_TYPE_PICTUREBUTTON, 0x10010841, 0, id, 0)) {
      delete b;
      return false;
    }
    b->SetBitmap("GlassyLarge_Button.tga", kFolder, kArchive, 0);
    b->SetFontByName("Times New Roman18K0_AA", kFolder, kArchive);
    b->SetTextColor(0xFFFFFFFF);
    return true;
  };
  if (!picture(ID_BOTTOM_BAND, {96, 56533, 65632, 65664}, "PlayChoiceBottom.tga")) return false;
  if (!hidden(ID_UP, "DPad Up Holder") || !hidden(ID_DOWN, "DPad Down Holder") ||
      !hidden(ID_LEFT, "DPad Left Holder") || !hidden(ID_RIGHT, "DPad Right holder"))
    return false;
  // The answers run from right to left: answer 1 is the rightmost, and each further one starts
  // 14464 units more to the left, a width of 12416 plus a gap of 2048.
  if (!answer(ID_ANSWER_1, 51744, 64160, "OK") || !answer(ID_ANSWER_2, 37280, 49696, "B2") ||
      !answer(ID_ANSWER_3, 22816, 35232, "B3") || !answer(ID_ANSWER_4, 8352, 20768, "B4"))
    return false;
  if (!picture(ID_TOP_BAND, {96, -128, 65632, 12800}, "PlayChoiceTop.tga")) return false;
  if (!text(ID_TITLE, {2400, 640, 52000, 2900}, "Notice", "Verdana14K0_AA", UI_WS_VISIBLE)) return false;
  if (!text(ID_BODY, {2400, 3200, 52000, 8600}, "Choose how to continue.", "Verdana12K0_AA", 0x10000001))
    return false;
  if (!picture(ID_BALL_PICTURE, {56000, 1400, 62400, 9900}, "1_large.tga")) return false;
  if (!picture(ID_DIVIDER, {2400, 8900, 52000, 9500}, "BulletDivider.tga")) return false;
  if (!text(ID_HINT, {2400, 9800, 60000, 11900},
            "Press ALT to go to 3D view. Press ALT again to return and make your selection.",
            "Verdana12K0_AA", UI_WS_VISIBLE))
    return false;
  if (uiWnd* hint = GetDlgItem(ID_HINT)) hint->SetTextColor(0xFFFFFF00);
  // Focus ring 3 -> 4 -> 5 -> 25 -> 3.
  uiWnd* b[4] = {GetDlgItem(ID_ANSWER_1), GetDlgItem(ID_ANSWER_2), GetDlgItem(ID_ANSWER_3),
                 GetDlgItem(ID_ANSWER_4)};
  // (i + 3) % 4 is the previous button and (i + 1) % 4 the next, so answer 1 links back to answer
  // 4 and on to answer 2. The pointers need no null check, as a failed creation has already
  // returned.
  for (int i = 0; i < 4; ++i) b[i]->SetFocusLinks(b[(i + 3) % 4], b[(i + 1) % 4]);
  return true;
}

// A command carries the control id in the low half of wParam and counts here only if the high half
// is 0. Handled commands return 1 and do not reach uiDlg.
int32_t gwFSMsgBox::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    OnInitDialog();
    return 1;
  }
  if (message == WM_COMMAND && (wParam >> 16) == 0) {
    switch ((int32_t)(wParam & 0xFFFF)) {
      case ID_ANSWER_1:
        OnAnswer1();
        return 1;
      case ID_ANSWER_2:
        OnAnswer2();
        return 1;
      case ID_ANSWER_3:
        OnAnswer3();
        return 1;
      case ID_UP:
        OnUp();
        return 1;
      case ID_DOWN:
        OnDown();
        return 1;
      case ID_LEFT:
        OnLeft();
        return 1;
      case ID_RIGHT:
        OnRight();
        return 1;
      case ID_ANSWER_4:
        OnAnswer4();
        return 1;
      default:
        break;
    }
  }
  // The release is offered as a pick and still goes on to uiDlg, so the toolkit's own mouse
  // handling keeps working.
  if (message == WM_LBUTTONUP) {
    const gePoint p = PointOf(lParam);
    OnPick(p.x, p.y);
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

bool gwFSMsgBox::OnPaint(const geRect* update, bool erase) {
  // The prompt is laid out in the client's own pixels, over the scene.
  links::StatusIn().SetRenderMode(3);
  return uiDlg::OnPaint(update, erase);
}

// A null or empty label hides its button and clears its in-use flag, which the answer handlers
// test before they act. Every call sets all four answers anew, so flags set through MarkInUse
// before it are lost.
void gwFSMsgBox::SetTexts(const char* title, const char* body, const char* label1, const char* label2,
                          const char* label3, const char* label4) {
  if (uiWnd* t = GetDlgItem(ID_TITLE)) t->SetWindowText(title ? title : "");
  if (uiWnd* t = GetDlgItem(ID_BODY)) t->SetWindowText(body ? body : "");
  const char* labels[4] = {label1, label2, label3, label4};
  for (int i = 0; i < 4; ++i) {
    uiWnd* b = GetDlgItem(kAnswerIds[i]);
    if (!b) continue;
    const bool given = labels[i] && *labels[i];
    b->SetWindowText(given ? labels[i] : "");
    b->ShowWindow(given ? 5 : 0);
    m_inUse[i] = given;
  }
  // Fonts and places are worked out again here, which also gives BandHeight a value before a
  // prompt opens its overview.
  DisplayResize();
}

// The fonts must be set before the layout, because LayoutControls derives its factors from their
// heights.
void gwFSMsgBox::DisplayResize() {
  uiWnd::DisplayResize();
  ScaleFonts();
  LayoutControls();
}

void gwFSMsgBox::ScaleFonts() {
  uiWnd* body = GetDlgItem(ID_BODY);
  uiWnd* button = GetDlgItem(ID_ANSWER_1);
  if (!body || !button) return;
  // The reference font is set only to be measured and is replaced by the scaled one further down.
  // Measuring on each call keeps the base in step with the display.
  body->SetFontByName(kVerdana[4], kFolder, kArchive);
  if (geFont* f = body->GetFont()) {
    m_bodyBase[0] = f->GetTextWidth("{!] An Example String");
    m_bodyBase[1] = f->GetHeight();
  }
  geDisplay* d = GetDisplay();
  geRect present{0, 0, 0, 0};
  if (d) d->GetPresentRect(&present);
  // Presented width over the box's own width: 1280 over 1024 gives 1.25. If either is not positive
  // the scale stays 1.
  const float scale = Width() > 0 && present.right > present.left
                          ? (float)(present.right - present.left) / (float)Width()
                          : 1.0f;
  // With preference 4 and scale 1.25 this is 5: the body and the hint get Verdana12, the title
  // Verdana13 and the buttons Times New Roman20.
  const int i = FontIndex(scale);
  body->SetFontByName(Series(kVerdana, 16, i), kFolder, kArchive);
  if (uiWnd* hint = GetDlgItem(ID_HINT)) hint->SetFontByName(Series(kVerdana, 16, i), kFolder, kArchive);
  if (uiWnd* title = GetDlgItem(ID_TITLE))
    title->SetFontByName(Series(kVerdana, 16, i + 1), kFolder, kArchive);
  button->SetFontByName(kTimes[4], kFolder, kArchive);
  if (geFont* f = button->GetFont()) m_buttonBase = f->GetHeight();
  const int j = FontIndex(scale);
  for (int32_t id : kAnswerIds)
    if (uiWnd* b = GetDlgItem(id)) b->SetFontByName(Series(kTimes, 12, j), kFolder, kArchive);
}

// Scales the controls by how much the fonts have grown over their reference heights, then moves
// the answer row back inside the box if it hangs over.
void gwFSMsgBox::LayoutControls() {
  uiWnd* title = GetDlgItem(ID_TITLE);
  // The title's height over the body's reference height: 26 against 13 would double the offsets
  // and sizes. Without a font or a measured base the factor is 1, which also avoids dividing by 0.
  const float ft = title && title->GetFont() && m_bodyBase[1] > 0
                       ? (float)title->GetFont()->GetHeight() / (float)m_bodyBase[1]
                       : 1.0f;
  struct Place {
    int32_t id;
    uint32_t flags;
  };
  const Place places[] = {{ID_TOP_BAND, 17}, {ID_BOTTOM_BAND, 33},  {ID_TITLE, 17}, {ID_DIVIDER, 17},
                          {ID_BODY, 17},     {ID_BALL_PICTURE, 18}, {ID_HINT, 17}};
  for (const Place& p : places)
    if (uiWnd* w = GetDlgItem(p.id)) {
      // The bands always span the display; only their height follows the fonts.
      const bool band = p.id == ID_TOP_BAND || p.id == ID_BOTTOM_BAND;
      PlaceChild(w, band ? 1.0f : ft, ft, p.flags, p.flags, band ? 1.0f : ft, ft);
    }
  uiWnd* top = GetDlgItem(ID_TOP_BAND);
  uiWnd* bottom = GetDlgItem(ID_BOTTOM_BAND);
  // Read only after both bands are placed, since their heights have just changed with the fonts. A
  // missing band counts as 0.
  m_bandHeight = (top ? top->GetRect().bottom - top->GetRect().top : 0) +
                 (bottom ? bottom->GetRect().bottom - bottom->GetRect().top : 0);
  uiWnd* button = GetDlgItem(ID_ANSWER_1);
  const float fb = button && button->GetFont() && m_buttonBase > 0
                       ? (float)button->GetFont()->GetHeight() / m_buttonBase
                       : 1.0f;
  for (int32_t id : kAnswerIds)
    if (uiWnd* b = GetDlgItem(id)) PlaceChild(b, fb, fb, 34, 34, fb, fb);
  // The buttons take their pictures' size, drawn for 1024 x 768: on a smaller
  // display the row moves in by what it would hang over the edges.
  int32_t dx = 0, dy = 0;
  // The largest overhang of any answer button decides for the whole row. If the box ends at 800
  // and a button at 830, dx is 30 and all four move left by 30, which keeps their spacing.
  // Starting from 0 means the row is not moved outwards when it already fits.
  const geRect& box = GetScreenRect();
  for (int32_t id : kAnswerIds)
    if (uiWnd* b = GetDlgItem(id)) {
      const geRect& r = b->GetScreenRect();
      dx = std::max(dx, r.right - box.right);
      dy = std::max(dy, r.bottom - box.bottom);
    }
  if (dx > 0 || dy > 0)
    for (int32_t id : kAnswerIds)
      if (uiWnd* b = GetDlgItem(id)) {
        // The overhang was measured in screen coordinates, but the move starts from the button's
        // GetRect position; only the difference is carried over.
        const geRect& r = b->GetRect();
        b->MoveWindow(r.left - dx, r.top - dy, -1, -1, false);
      }
}
