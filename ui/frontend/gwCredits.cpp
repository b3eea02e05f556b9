/*
 * Turns fixed tables of text into rows of child windows and scrolls them up through a panel.
 * CreateDlg makes the panel, the logo and the OK button; WM_INITDIALOG then runs Start, which lays
 * out the rows in roll coordinates. From there OnTick lowers m_offset by elapsed game time,
 * PlaceRows adds that offset to each row's y, and OnPaint draws the rows clipped to the panel.
 * Until Start has run m_rowCount is 0, and both OnTick and OnPaint leave the roll alone.
 */
#include "ui/frontend/gwCredits.h"

#include <cmath>

#include "engine/display/geDisplay.h"
#include "ui/frontend/FrontEndHost.h"
#include "ui/frontend/feBuild.h"
#include "ui/toolkit/uiMessages.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiText.h"

namespace {

// Who made the game and what it stands on. Roles of the project, no people.
struct Credit {
  const char* name;
  const char* role;
};
// Start makes one row from each entry here and in the two tables below. With the logo, two
// headings, three closing lines and four blank rows that is 26 of the 64 slots; entries past the
// last slot would be dropped silently.
const Credit kStaff[] = {
    {"Ball Physics", "Event-based collisions, cushions, pockets and spin"},
    {"Rules", "Twenty-nine games judged shot by shot"},
    {"Computer Opponents", "Shot search, aiming and position play"},
    {"Rooms and Tables", "Generated meshes, light maps and cloth"},
    {"Balls and Camera", "Shading, reflections, dirt and views"},
    {"Interface", "Menus, dialogs, fonts and art"},
    {"Sound", "Synthesised effects and room music"},
    {"Careers and Profiles", "Players, statistics and ratings"},
    {"Testing", "Fuzzing, soak matches and screenshots"},
};
const Credit kPartners[] = {
    {"SDL", "Windows, input and sound"},
    {"Mesa", "OpenGL on every machine"},
    {"FFmpeg", "Music decoding"},
    {"FreeType", "The letters of every font"},
    {"Debian", "The system it is built on"},
};
const Credit kThanks[] = {
    {"Every player", "who racks them up"},
    {"The league nights", "that keep the game alive"},
};
const char* const kClosing[] = {
    "Rackhall 4 is free software built from its own sources.",
    "All art, sounds and texts are made by the project's own tools.",
    "Chalk up. Break. Run the table.",
};

}  // namespace

bool gwCredits::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  using fe::Frac;
  const geRect all = Frac(0, 0, 1, 1);
  if (!Create(display, parent, &all, "Dialog", UI_TYPE_DIALOG, UI_WS_VISIBLE | UI_DS_CENTER, 0, 1060, 0))
    return false;
  SetInputObjects(input, lang);
  SetFontByName("Verdana11K0_AA", fe::kArtFolder, fe::kArtArchive);
  SetBitmap("Beachhouse03.tga", fe::kArtFolder, fe::kArtArchive, 0);
  fe::MakeHeader(display, this, "Credits_Title.tga", 13, 12);
  m_panel = fe::Make<uiPicture>(display, this, UI_TYPE_PICTURE, Frac(0.06, 0.18, 0.98, 0.82), 47, "");
  // The logo is row 0 of the roll, so it lives in the panel from the start.
  if (m_panel)
    m_logo = fe::Make<uiPicture>(display, m_panel, UI_TYPE_PICTURE, Frac(0.28, 0, 0.64, 0.23), 50, "",
                                 nullptr, "rh4.tga");
  m_ok =
      fe::Make<uiPictureButton>(display, this, UI_TYPE_PICTUREBUTTON, Frac(0.78, 0.89, 0.91, 0.95), 3, "OK",
                                "Times New Roman20K0_AA", "Glassy_Button.tga", UI_WS_VISIBLE, UI_WSX_TABSTOP);
  return m_panel && m_logo && m_ok;
}

int gwCredits::PanelWidth() const {
  return m_panel ? m_panel->GetScreenRect().right - m_panel->GetScreenRect().left : 0;
}

// A null or empty name, role or logo makes no window, but the row still takes a slot and its
// height. That is how AddRow("", "", nullptr) leaves a gap.
void gwCredits::AddRow(const char* name, const char* role, const char* logo) {
  if (!m_panel || m_rowCount >= kMaxRows) return;
  geDisplay* d = GetDisplay();
  Row& r = m_rows[m_rowCount];
  r.y = m_next;
  const int w = PanelWidth();
  auto text = [&](int id, const char* caption, int x, uint32_t colour) -> uiWnd* {
    auto* t = fe::Make<uiText>(d, m_panel, UI_TYPE_TEXT, fe::Frac(0, 0, 0.1, 0.05), id, caption,
                               "Times New Roman22K0_AA", nullptr, UI_WS_VISIBLE, UI_WSX_NOBACKGROUND);
    if (t) {
      t->SetTextColor(colour);
      // The rectangle given to Make is only a placeholder; the real place is set here in pixels.
      // In a panel 1000 wide the role starts at x 350 and gets the remaining 650.
      t->MoveWindow(x, r.y, w - x, 34, false);
    }
    return t;
  };
  r.name = name && *name ? text(51, name, 0, 0xFFFFFFFFu) : nullptr;
  r.role = role && *role ? text(49, role, (int)(w * 0.35), 0xFF9CC8F0u) : nullptr;
  if (logo && *logo) {
    r.picture =
        fe::Make<uiPicture>(d, m_panel, UI_TYPE_PICTURE, fe::Frac(0, 0, 0.2, 0.1), 53, "", nullptr, logo);
    if (r.picture) {
      r.pictureHeight = r.picture->GetScreenRect().bottom - r.picture->GetScreenRect().top;
      r.picture->MoveWindow(w - 255, r.y, 255, r.pictureHeight, false);
    }
  }
  ++m_rowCount;
  // The spacing is the distance to the next row, so m_double acts on what follows this row, not on
  // the row itself.
  m_next += m_double ? 100 : 50;
}

void gwCredits::AddHeading(const char* text) {
  if (!m_panel || m_rowCount >= kMaxRows) return;
  Row& r = m_rows[m_rowCount];
  r.y = m_next;
  auto* t =
      fe::Make<uiText>(GetDisplay(), m_panel, UI_TYPE_TEXT, fe::Frac(0, 0, 0.1, 0.05), 49, text,
                       "Times New Roman28K0_AA", nullptr, UI_WS_VISIBLE, UI_WSX_NOBACKGROUND | UI_WSX_SHADOW);
  if (t) {
    t->SetTextColor(0xFFF0D890u);
    t->SetShadowColor(0xC0000000u);
    t->SetShadowOffset(2, 2);
    t->MoveWindow(0, r.y, PanelWidth(), 40, false);
  }
  r.name = t;
  ++m_rowCount;
  m_next += m_double ? 100 : 50;
}

void gwCredits::Start() {
  m_rowCount = 0;
  m_next = 0;
  m_last = FEHost().GameSeconds();
  const geRect& panel = m_panel->GetScreenRect();
  const geRect& logo = m_logo->GetScreenRect();
  const int logoW = logo.right - logo.left, logoH = logo.bottom - logo.top;
  Row& first = m_rows[m_rowCount++];
  first.picture = m_logo;
  first.y = 0;
  // With a height of 0, PlaceRows computes a lift of -25, so the logo is drawn 25 pixels below its
  // row's y.
  first.pictureHeight = 0;
  // Centred across the panel, starting at its bottom.
  m_logo->MoveWindow((PanelWidth() - logoW) / 2, 0, logoW, logoH, false);
  m_offset = (float)(panel.bottom - panel.top - logoH);
  // Row positions are fixed from here on; only m_offset changes while the roll runs. A logo 230
  // high puts the first staff row at y 280.
  m_next = logoH + 50;
  m_double = false;
  for (const Credit& c : kStaff) AddRow(c.name, c.role, nullptr);
  AddRow("", "", nullptr);
  // Set before the heading, so the 100 pixel step already applies between the heading and the
  // first partner.
  m_double = true;
  AddHeading("Promotional Partners");
  for (const Credit& c : kPartners) AddRow(c.name, c.role, nullptr);
  m_double = false;
  AddRow("", "", nullptr);
  AddHeading("Special Thanks");
  for (const Credit& c : kThanks) AddRow(c.name, c.role, nullptr);
  AddRow("", "", nullptr);
  for (const char* line : kClosing) AddRow(line, nullptr, nullptr);
  AddRow("", "", nullptr);
  PlaceRows();
  // From now on the dialog paints the rows itself, clipped to the panel.
  m_panel->ShowWindow(0);
}

void gwCredits::PlaceRows() {
  // An offset of 10.6 gives 11, while -10.6 becomes -10.1 and then -10. All rows share this one
  // rounded value, so the distances between them don't jitter.
  const int r = (int)(m_offset + 0.5f);  // truncated toward zero
  for (int i = 0; i < m_rowCount; ++i) {
    const Row& row = m_rows[i];
    for (uiWnd* t : {row.name, row.role})
      if (t) t->MoveWindow(t->GetRect().left, row.y + r, -1, -1, false);
    if (row.picture) {
      // Centres the picture on a 50 pixel row: one 100 high is lifted by 25. floor matters for
      // pictures under 50 high, where a height of 25 gives -13 rather than -12.
      const int lift = (int)std::floor((row.pictureHeight - 50) / 2.0);
      row.picture->MoveWindow(row.picture->GetRect().left, row.y + r - lift, -1, -1, false);
    }
  }
}

void gwCredits::OnTick(uint32_t wParam, uint32_t time) {
  uiDlg::OnTick(wParam, time);
  if (!m_logo || m_rowCount == 0) return;
  const double now = FEHost().GameSeconds();
  // When the game clock stands still the roll does too, and nothing is repainted. Half a second of
  // game time moves it 15 pixels.
  if (now > m_last) {
    m_offset -= (float)(now - m_last) * kPixelsPerSecond;
    m_last = now;
    PlaceRows();
    Invalidate(false);
  }
  const int logoH = m_logo->GetScreenRect().bottom - m_logo->GetScreenRect().top;
  if ((float)logoH + m_offset + 50.0f * (float)m_rowCount < 0.0f) EndDialog(UI_RESULT_OK);
}

bool gwCredits::OnPaint(const geRect* update, bool erase) {
  uiDlg::OnPaint(update, erase);
  if (!m_panel || m_rowCount == 0) return true;
  geDisplay* d = GetDisplay();
  const geRect clip = m_panel->GetScreenRect();
  geRect saved{0, 0, 0, 0};
  // The caller's scissor state is put back after the rows, either the saved rectangle or none;
  // otherwise later drawing would stay clipped to the panel.
  const bool hadScissor = !d->IsScissorOff();
  if (hadScissor) d->GetScissorRect(&saved);
  d->SetScissorRect2D(&clip);
  for (int i = 0; i < m_rowCount; ++i) {
    const Row& row = m_rows[i];
    for (uiWnd* w : {row.picture, row.name, row.role}) {
      if (!w) continue;
      const geRect& s = w->GetScreenRect();
      w->Draw(&s);
    }
  }
  if (hadScissor)
    d->SetScissorRect(&saved);
  else
    d->ClearScissorRect();
  return true;
}

int32_t gwCredits::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  // Start uses the panel and the logo without checking them, so it runs only when both were made.
  // The message still goes on to the base class.
  if (message == WM_INITDIALOG && m_panel && m_logo) Start();
  if (message == WM_COMMAND && (wParam >> 16) == UI_CODE_CLICKED && (wParam & 0xFFFF) == 3) {
    EndDialog(UI_RESULT_OK);
    return 1;
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}
