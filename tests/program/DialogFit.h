#pragma once
// What does not fit on one dialog, measured with the fonts it draws with:
// each shown text against its control (uitest::CaptionsThatDoNotFit and the
// texts' own rectangles), each control inside its dialog, no caption over
// another, and the dialog itself on the screen.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/display/geDisplay.h"
#include "engine/display/geFont.h"
#include "tests/ui/toolkit/CaptionFit.h"
#include "ui/toolkit/uiButton.h"
#include "ui/toolkit/uiDlg.h"
#include "ui/toolkit/uiEditBox.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiText.h"

namespace dialogfit {

// What does not fit on one dialog, each line naming the control.
class Fit {
 public:
  explicit Fit(geDisplay* d) : m_display(d) {}

  std::vector<std::string> Check(uiDlg* dialog, const std::vector<uiWnd*>& scrolled = {}) {
    m_out.clear();
    m_scrolled = scrolled;
    m_dialog = dialog->GetScreenRect();
    m_captions.clear();
    // No box wider or taller than the screen it is shown on.
    geRect screen{0, 0, 0, 0};
    m_display->GetPresentRect(&screen);
    if (m_dialog.left < screen.left || m_dialog.top < screen.top || m_dialog.right > screen.right ||
        m_dialog.bottom > screen.bottom)
      m_out.push_back("the dialog at " + Str(m_dialog) + " off the screen " + Str(screen));
    Walk(dialog, true, false);
    for (const std::string& s : uitest::CaptionsThatDoNotFit(dialog)) m_out.push_back(s);
    // No two captions lie over each other (a tab over a heading, a label over a box's text).
    for (size_t i = 0; i < m_captions.size(); ++i)
      for (size_t j = i + 1; j < m_captions.size(); ++j) {
        const Caption &a = m_captions[i], &b = m_captions[j];
        // A text inside a control that carries its own caption (a box's score) is placed by it.
        if (a.scrolled != b.scrolled || Within(a.w, b.w) || Within(b.w, a.w)) continue;
        // Glyphs fill about the upper four fifths of a line: lines set close touch without overlapping.
        auto glyphs = [](geRect g) {
          g.bottom = g.top + (g.bottom - g.top) * 4 / 5;
          return g;
        };
        const geRect r = glyphs(a.ink);
        const geRect s = glyphs(b.ink);
        if (r.left < s.right && s.left < r.right && r.top < s.bottom && s.top < r.bottom)
          m_out.push_back(Name(a.w) + " lies over " + Name(b.w));
      }
    return m_out;
  }

 private:
  struct Caption {
    uiWnd* w;
    geRect ink;  // where its text is drawn
    bool scrolled;
  };
  static bool Within(const uiWnd* inner, const uiWnd* outer) {
    for (const uiWnd* p = inner->GetParent(); p; p = p->GetParent())
      if (p == outer) return true;
    return false;
  }
  // The caption as drawn: trailing spaces (padding) leave no ink.
  static std::string Inked(const char* caption) {
    std::string t = caption ? caption : "";
    t.erase(t.find_last_not_of(' ') + 1);
    return t;
  }
  static std::string Name(uiWnd* w) {
    return "\"" + std::string(w->GetCaption()) + "\" (id " + std::to_string(w->GetId()) + ")";
  }
  static std::string Str(const geRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
  }
  void Walk(uiWnd* w, bool parentShown, bool scrolled) {
    const bool shown = parentShown && (w->GetStyle() & UI_WS_VISIBLE);
    if (!shown) return;
    for (uiWnd* s : m_scrolled) scrolled |= s == w->GetParent();
    const geRect& r = w->GetScreenRect();
    const bool empty = r.right <= r.left || r.bottom <= r.top;
    // Content that scrolls inside an area is clipped to it; the rest stays on
    // the dialog. Art without text may bleed a pixel or two over its edge (the
    // full-screen box's bands reach past the display's).
    const bool bleedingArt = dynamic_cast<uiPicture*>(w) && !*w->GetCaption() && w->GetChildCount() == 0 &&
                             r.left >= m_dialog.left - 2 && r.top >= m_dialog.top - 2 &&
                             r.right <= m_dialog.right + 2 && r.bottom <= m_dialog.bottom + 2;
    if (!scrolled && !empty && !bleedingArt &&
        (r.left < m_dialog.left || r.top < m_dialog.top || r.right > m_dialog.right ||
         r.bottom > m_dialog.bottom))
      m_out.push_back(Name(w) + " at " + Str(r) + " outside its dialog " + Str(m_dialog));
    if (auto* text = dynamic_cast<uiText*>(w); text && !empty) CheckText(text, scrolled);
    if (auto* button = dynamic_cast<uiButton*>(w); button && !empty) CheckButton(button);
    if (auto* edit = dynamic_cast<uiEditBox*>(w); edit && !empty) CheckEdit(edit);
    // Buttons always draw their caption, pictures unless they draw no background.
    auto* picture = dynamic_cast<uiPicture*>(w);
    const bool captionDrawn =
        picture && (dynamic_cast<uiPictureButton*>(w) || !(w->GetExStyle() & UI_WSX_NOBACKGROUND));
    if (captionDrawn && !empty && *w->GetCaption()) {
      const geRect& c = picture->GetCaptionRect();
      const bool single = (w->GetStyle() & UI_PS_SINGLELINE) != 0;
      int tw = single ? 0 : c.right - c.left, th = 0, ink = tw;
      m_display->MeasureText(w->GetFont(), w->GetCaption(), &tw, &th, !single);
      m_display->MeasureText(w->GetFont(), Inked(w->GetCaption()).c_str(), &ink, nullptr, !single);
      // Wrapped captions are centred; a single line stands as its alignment says.
      const uint32_t align = w->GetStyle() & UI_PS_ALIGNMASK;
      const int x = !single || align == UI_PS_CENTER ? (c.left + c.right - tw) / 2
                    : align == UI_PS_RIGHT           ? c.right - tw
                                                     : c.left;
      m_captions.push_back(
          {w, geRect{x, (r.top + r.bottom - th) / 2, x + ink, (r.top + r.bottom + th) / 2}, scrolled});
    }
    for (uint32_t i = 0; i < w->GetChildCount(); ++i) Walk(w->GetChild(i), shown, scrolled);
  }
  // A push button's caption, drawn on one line from its text origin, within
  // its client area (a check box's beside its box).
  void CheckButton(uiButton* b) {
    const std::string caption = Inked(b->GetCaption());
    if (caption.empty() || !b->GetFont() || (b->GetExStyle() & 0xF)) return;  // arrows draw no caption
    int tw = 0, th = 0;
    m_display->MeasureText(b->GetFont(), caption.c_str(), &tw, &th, false);
    const geRect& r = b->GetScreenRect();
    const int x = b->GetTextOrigin().x;
    if (x < r.left || x + tw > r.right)
      m_out.push_back(Name(b) + ": drawn at " + std::to_string(x) + "-" + std::to_string(x + tw) +
                      ", outside its button " + Str(r));
    if (th > r.bottom - r.top + 2)
      m_out.push_back(Name(b) + ": " + std::to_string(th) + " px high in " +
                      std::to_string(r.bottom - r.top));
  }
  // An edit box's label leaves room for the text after it, and a line of the
  // text fits the field's height (a long text scrolls along the field).
  void CheckEdit(uiEditBox* e) {
    geFont* f = e->GetFont();
    if (!f) return;
    const geRect& field = e->FieldRect();
    const int m = f->GetTextWidth("M");
    const std::string label = Inked(e->GetCaption());
    if (!label.empty()) {
      int lw = 0;
      m_display->MeasureText(f, label.c_str(), &lw, nullptr, false);
      const int textStart = field.left + 2 * m + lw + 4 * e->GetBorderWidth();
      if (textStart + 4 * m > field.right)
        m_out.push_back(Name(e) + ": its label leaves " + std::to_string(field.right - textStart) +
                        " px for the text");
    }
    if (f->GetHeight() > field.bottom - field.top + 2)
      m_out.push_back(Name(e) + ": its " + std::to_string(f->GetHeight()) + " px text in a field " +
                      std::to_string(field.bottom - field.top) + " px high");
  }
  void CheckText(uiText* t, bool scrolled) {
    const std::string caption = t->GetCaption();
    if (caption.empty() || caption.find('\t') != std::string::npos || !t->GetFont()) return;
    const geRect& room = t->GetTextRect();
    const int width = room.right - room.left, height = room.bottom - room.top;
    const bool single = (t->GetStyle() & 0xF) == UI_TS_SINGLELINE;
    int tw = single ? 0 : width, th = 0;
    m_display->MeasureText(t->GetFont(), caption.c_str(), &tw, &th, !single);
    // A text that scrolls (a biography) may be taller than its box; not wider.
    const bool scrolls = t->GetTextOffset() != 0 || (t->GetExStyle() & UI_WSX_RICHTEXT);
    if (single && tw > width)
      m_out.push_back(Name(t) + ": " + std::to_string(tw) + " px wide in " + std::to_string(width));
    const int lineH = t->GetFont()->GetHeight();
    if (single && lineH > t->GetScreenRect().bottom - t->GetScreenRect().top + 2)
      m_out.push_back(Name(t) + ": " + std::to_string(lineH) + " px high in " +
                      std::to_string(t->GetScreenRect().bottom - t->GetScreenRect().top));
    if (!single && !scrolls && th > height + 2)
      m_out.push_back(Name(t) + ": " + std::to_string(th) + " px high (wrapped) in " +
                      std::to_string(height));
    const int x = (t->GetStyle() & UI_TS_ALIGNMASK) == UI_TS_CENTER  ? (room.left + room.right - tw) / 2
                  : (t->GetStyle() & UI_TS_ALIGNMASK) == UI_TS_RIGHT ? room.right - tw
                                                                     : room.left;
    m_captions.push_back(
        {t, geRect{x, room.top, x + tw, room.top + std::min(single ? lineH : th, height)}, scrolled});
  }

  geDisplay* m_display;
  geRect m_dialog{0, 0, 0, 0};
  std::vector<uiWnd*> m_scrolled;
  std::vector<Caption> m_captions;
  std::vector<std::string> m_out;
};

}  // namespace dialogfit
