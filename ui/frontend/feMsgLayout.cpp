/*
 * Builds the panel, texts and six buttons of a message box and decides which buttons show.
 * BuildMsgBox fills a MsgBoxControls with a small and a large button for each of three answers.
 * PlaceAnswers must come after it: it measures each text and shows one button of the pair. When a
 * click arrives, AnswerFor maps the control id back to the answer.
 */
#include "ui/frontend/feMsgLayout.h"

#include <cstring>

#include "engine/display/geDisplay.h"
#include "ui/frontend/feBuild.h"
#include "ui/toolkit/uiDlg.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiText.h"

namespace fe {

// Both sizes of a button give the same answer, so callers need not know which one was shown. The
// ids must come from the same box: 36 is the large first button in one table and the small first
// button in the other.
int MsgBoxControls::AnswerFor(int id) const {
  if (id == ids.firstSmall || id == ids.firstLarge) return ANSWER_FIRST;
  if (id == ids.secondSmall || id == ids.secondLarge) return ANSWER_SECOND;
  if (id == ids.thirdSmall || id == ids.thirdLarge) return ANSWER_THIRD;
  return ANSWER_NONE;
}

bool BuildMsgBox(uiDlg* box, geDisplay* display, uiDlg* parent, int dialogId, bool large, bool entryRow,
                 MsgBoxControls* c) {
  const double w = large ? 0.760 : 0.719, h = large ? 0.754 : 0.525;
  const geRect layout = Frac(0, 0, w, h);
  if (!box->Create(display, parent, &layout, "Message Box", UI_TYPE_DIALOG, UI_WS_VISIBLE | UI_DS_CENTER,
                   UI_WSX_NOBACKGROUND, dialogId, 0))
    return false;
  box->SetFontByName("Verdana11K0_AA", kArtFolder, kArtArchive);
  c->ids = large ? kLargeMsgBoxIds : kMsgBoxIds;
  bool ok = Make<uiPicture>(display, box, UI_TYPE_PICTURE, Frac(0, 0, w, h), 0, "", nullptr,
                            large ? "LargeMessage_Window.tga" : "MessageBox_Window.tga") != nullptr;
  c->title =
      Make<uiText>(display, box, UI_TYPE_TEXT, Frac(0.04, 0.025, w - 0.04, 0.085), 8, "", "Verdana20K0_AA");
  // Make stands before ok in the expression so that the divider is still created after an earlier
  // failure.
  ok = Make<uiPicture>(display, box, UI_TYPE_PICTURE, Frac(0.04, 0.09, w - 0.04, 0.10), 0, "", nullptr,
                       "Divider.tga") != nullptr &&
       ok;
  // The entry row shortens the body only in the small box; the large box ignores entryRow here.
  const double bodyBottom = large ? 0.60 : (entryRow ? 0.25 : 0.33);
  c->body = Make<uiText>(display, box, UI_TYPE_TEXT, Frac(0.05, 0.11, w - 0.05, bodyBottom), 7, "",
                         "Verdana11K0_AA");
  if (c->title) c->title->SetTextColor(0xFFFFFFFF), c->title->SetShadowColor(0x60FFFFFF);
  if (c->body) c->body->SetTextColor(0xFFFFFFFF);
  // Small buttons 133 pixels wide at 1024 x 768; large ones 200, wider than
  // their picture (its middle stretched, its round ends kept) so that the
  // longest answers stay on the flat of the glass.
  const double sw = 133.0 / 1024, lw = 200.0 / 1024, right = w - 0.035, left = 0.035;
  // The large box's panel ends a little above its window (its shadow below):
  // its buttons stand clear of the rim.
  const double rowTop = large ? 0.665 : 0.41, rowBottom = large ? 0.725 : 0.47;
  // The third answer sits directly above the second in the left column, ending 0.01 before the
  // lower row starts in the small box and 0.005 before it in the large one.
  const double thirdTop = large ? 0.60 : 0.34, thirdBottom = large ? 0.66 : 0.40;
  struct Place {
    int id;
    double l, t, r, b;
    bool small;
  };
  // The two sizes of an answer share their outer edge and overlap, which works because
  // PlaceAnswers shows at most one of them. The first answer grows leftwards from the right edge,
  // the others rightwards from the left edge.
  const Place places[3][2] = {
      {{c->ids.firstSmall, right - sw, rowTop, right, rowBottom, true},
       {c->ids.firstLarge, right - lw, rowTop, right, rowBottom, false}},
      {{c->ids.secondSmall, left, rowTop, left + sw, rowBottom, true},
       {c->ids.secondLarge, left, rowTop, left + lw, rowBottom, false}},
      {{c->ids.thirdSmall, left, thirdTop, left + sw, thirdBottom, true},
       {c->ids.thirdLarge, left, thirdTop, left + lw, thirdBottom, false}},
  };
  for (int a = 0; a < 3; ++a)
    for (int s = 0; s < 2; ++s) {
      const Place& p = places[a][s];
      // Only the small first button is created with the tab stop style.
      const uint32_t ex = (a == 0 && s == 0) ? UI_WSX_TABSTOP : 0;
      c->buttons[a][s] = Make<uiPictureButton>(
          display, box, UI_TYPE_PICTUREBUTTON, Frac(p.l, p.t, p.r, p.b), p.id, "", "Times New Roman18K0_AA",
          p.small ? "Glassy_Button.tga" : "GlassyLarge_Button.tga", UI_WS_VISIBLE, ex);
      if (c->buttons[a][s]) c->buttons[a][s]->SetTextColor(0xFFFFFFFF);
      if (c->buttons[a][s] && !p.small) c->buttons[a][s]->SetStretchedMiddle(true);
    }
  // All six buttons are required, even though a given message may use only one.
  for (auto& pair : c->buttons) ok = ok && pair[0] && pair[1];
  return ok && c->title && c->body;
}

double AnswerThreshold(const MsgBoxControls& c, double factor, ThresholdRounding rounding) {
  // A zero threshold makes the width test in PlaceAnswers fail for every text, which selects the
  // large button.
  if (!c.buttons[0][0]) return 0;
  geRect r{};
  c.buttons[0][0]->GetClientRect(&r);
  const double exact = (r.right - r.left) * factor;
  // Truncation matters at the boundary: a width of 133 with a factor of 0.8 gives 106.4, or 106
  // when cut. A text 106 pixels wide then goes to the large button, while the exact rule keeps it
  // on the small one.
  return rounding == ThresholdRounding::kTruncated ? (double)(int)exact : exact;
}

void PlaceAnswers(MsgBoxControls& c, const char* first, const char* second, const char* third,
                  double thresholdFactor, ThresholdRounding rounding) {
  const double threshold = AnswerThreshold(c, thresholdFactor, rounding);
  // Everything is hidden first, so a box that is filled again shows no button from its previous
  // message.
  for (auto& pair : c.buttons)
    for (uiPictureButton* b : pair)
      if (b) b->ShowWindow(0);
  const char* texts[3] = {first, second, third};
  for (int a = 0; a < 3; ++a) {
    // A null text leaves its pair hidden, and so does a pair that lacks either button.
    if (!texts[a] || !c.buttons[a][0] || !c.buttons[a][1]) continue;
    int width = 0, height = 0;
    geDisplay* d = c.buttons[a][0]->GetDisplay();
    // Measured in the small button's font. Without a display the width stays 0, which picks the
    // small button for any positive threshold.
    if (d) d->MeasureText(c.buttons[a][0]->GetFont(), texts[a], &width, &height, false);
    uiPictureButton* b = c.buttons[a][width < threshold ? 0 : 1];
    b->SetWindowText(texts[a]);
    b->ShowWindow(5);
  }
}

void CopyCut(char* out, int size, const char* text) {
  if (size <= 0) return;
  // One byte is kept for the terminator: with size 5, "Training" becomes "Trai". A null text gives
  // an empty string.
  const size_t n = text ? std::min(std::strlen(text), (size_t)size - 1) : 0;
  if (n) std::memcpy(out, text, n);
  out[n] = 0;
}

void SetBodyAlignment(uiText* body, int align) {
  // Bits of align outside the mask are dropped, so a bad value cannot disturb the rest of the
  // style.
  if (body) body->SetStyle((body->GetStyle() & ~UI_TS_ALIGNMASK) | ((uint32_t)align & UI_TS_ALIGNMASK));
}

}  // namespace fe
