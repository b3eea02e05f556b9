#include "ui/frontend/gwQuickRef.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/display/geDisplay.h"
#include "engine/display/geFont.h"
#include "ui/frontend/FrontEndHost.h"
#include "ui/frontend/feBuild.h"
#include "ui/frontend/settings/SettingsHost.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiMessages.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiScrollBar.h"
#include "ui/toolkit/uiText.h"

namespace {

const char* const kFonts[12] = {"Verdana7K0_AA",  "Verdana8K0_AA",  "Verdana9K0_AA",  "Verdana10K0_AA",
                                "Verdana11K0_AA", "Verdana12K0_AA", "Verdana13K0_AA", "Verdana14K0_AA",
                                "Verdana16K0_AA", "Verdana18K0_AA", "Verdana20K0_AA", "Verdana22K0_AA"};
constexpr int kKeyColumn = 100;  // pixels: the tab stop between key and text

// The panel in pixels of the 1,024 x 768 layout: its picture's own size, the
// row of buttons along its top, and the rows with their bars inside the
// picture's glass, clear of its rim and its round corners.
constexpr int kPanelW = 386, kPanelH = 334;
constexpr int kBar = 20;  // the bars' pictures are 20 pixels across
constexpr int kRowsL = 14, kRowsT = 36, kRowsR = 352, kRowsB = 298;

geRect Px(int l, int t, int r, int b) {
  // Rounded up, so that the rectangle comes back as these pixels.
  auto up = [](int64_t p, int64_t dim) { return (int32_t)(((p << 16) + dim - 1) / dim); };
  const int32_t left = up(l, 1024), top = up(t, 768);
  return geRect{left, top, left + up(r - l, 1024), top + up(b - t, 768)};
}

// The width of a row's text in the font: the key column, then the text after the tab.
int RowWidth(geFont* font, const char* row) {
  std::string key, text;
  bool afterTab = false;
  for (const char* p = row; *p; ++p) {
    if (*p == '\x02') {
      for (int i = 0; i < 8 && p[1]; ++i) ++p;  // the colour's eight hex digits
      continue;
    }
    if (*p == '\x03') continue;
    if (*p == '\t' && !afterTab) {
      afterTab = true;
      continue;
    }
    (afterTab ? text : key) += *p;
  }
  const int keyWidth = font->GetTextWidth(key.c_str());
  return afterTab ? std::max(keyWidth, kKeyColumn + font->GetTextWidth(text.c_str())) : keyWidth;
}

// The text in lines no wider than room, broken between words; a word wider
// than room keeps a line of its own (the horizontal bar reaches its end).
std::vector<std::string> WrapText(geDisplay* d, geFont* font, const std::string& text, int room) {
  std::vector<std::string> lines;
  std::string line;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    at = end + 1;
    if (word.empty()) continue;
    const std::string longer = line.empty() ? word : line + " " + word;
    int w = 0;
    d->MeasureText(font, longer.c_str(), &w, nullptr, false);
    if (line.empty() || w <= room) {
      line = longer;
    } else {
      lines.push_back(line);
      line = word;
    }
  }
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

const char* gwQuickRef::FontFor(int s) {
  s = std::clamp(s, 0, 10);
  int index = s >= 4 ? 4 + (int)((s - 4) * 0.35) : 4 + (int)((s - 4) * 0.5);
  return kFonts[std::clamp(index, 0, 11)];
}

bool gwQuickRef::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  const geRect size = Px(0, 0, kPanelW, kPanelH);
  if (!Create(display, parent, &size, "", UI_TYPE_DIALOG, UI_WS_VISIBLE, UI_WSX_NOBACKGROUND, kDialogId, 0))
    return false;
  SetInputObjects(input, lang);
  SetFontByName("Verdana11K0_AA", fe::kArtFolder, fe::kArtArchive);
  m_panel = fe::Make<uiPicture>(display, this, UI_TYPE_PICTURE, Px(0, 0, kPanelW, kPanelH), 72, "", nullptr,
                                "QuickReference_TallWindow.tga");
  m_list = fe::Make<uiListBox>(display, this, UI_TYPE_LISTBOX, Px(kRowsL, kRowsT, kRowsR, kRowsB), 67, "",
                               "Verdana10K0_AA", nullptr, UI_WS_VISIBLE | 0x40,
                               UI_WSX_NOBACKGROUND | UI_WSX_TABSTOP);
  if (m_list) {
    m_list->SetBitmap("PlayerSelect_Button.tga", fe::kArtFolder, fe::kArtArchive, 5);
    m_list->SetBitmap("PlayerSelect_Button.tga", fe::kArtFolder, fe::kArtArchive, 6);
    m_list->SetMargins(5, 0, 5, 0, 0);
    m_list->SetTextColor(0xFFFFFFFFu);
  }
  auto bar = [&](int id, bool vertical, const geRect& at, const char* thumb, const char* first,
                 const char* second) {
    auto* b =
        fe::Make<uiScrollBar>(display, this, UI_TYPE_SCROLLBAR, at, id, "", nullptr, nullptr,
                              UI_WS_VISIBLE | UI_SBS_KIND_PICTURES | (vertical ? UI_SBS_VERT : 0u), 0x800000);
    if (b) {
      b->SetBitmap(thumb, fe::kArtFolder, fe::kArtArchive, 2);
      b->SetBitmap(first, fe::kArtFolder, fe::kArtArchive, 3);
      b->SetBitmap(second, fe::kArtFolder, fe::kArtArchive, 4);
    }
    return b;
  };
  // The bars join the list (which grows by them) when it is filled.
  m_vbar = bar(64, true, Px(kRowsR, kRowsT, kRowsR + kBar, kRowsB), "ScrollPosition_Button.tga",
               "ScrollUpArrow_Button.tga", "ScrollDownArrow_Button.tga");
  m_hbar = bar(69, false, Px(kRowsL, kRowsB, kRowsR, kRowsB + kBar), "ScrollPositionHorizontal_Button.tga",
               "ScrollLeftArrow_Button.tga", "ScrollRightArrow_Button.tga");
  m_manual = fe::Make<uiPictureButton>(display, this, UI_TYPE_PICTUREBUTTON, Px(14, 10, 123, 31), 71,
                                       "Full Manual", "Verdana9K0_AA", "Small_Button.tga");
  m_title =
      fe::Make<uiText>(display, this, UI_TYPE_TEXT, Px(232, 10, 330, 31), 73, "Quick Ref", "Verdana11K0_AA");
  if (m_title) m_title->SetTextColor(0xFF60D060u), m_title->SetMargins(10, 0, 0, 0, 0);
  m_close = fe::Make<uiPictureButton>(display, this, UI_TYPE_PICTUREBUTTON, Px(340, 10, 370, 31), 5, "",
                                      nullptr, "CloseTab_Button.tga");
  uiWnd* cycle[2] = {m_list, m_manual};
  fe::LinkCycle(cycle, 2);
  return m_panel && m_list && m_vbar && m_hbar && m_manual && m_close && m_title;
}

void gwQuickRef::ReCalcLayout() {
  uiDlg::ReCalcLayout();
  if (!GetParent() || !GetDisplay()) return;
  // At the right of the status display's client area (the screen's pixels:
  // the panel does not grow with the status display's scale), lower as the
  // game font grows.
  const geRect& client = GetParent()->GetScreenRect();
  const int w = Width(), h = Height();
  const int left = (client.right - client.left) - w - w / 64;
  const int top = 200 + 20 * FEHost().GetPref(24);
  if (GetRect().left != left || GetRect().top != top) MoveWindow(left, top, w, h, false);
}

void gwQuickRef::UpdateFonts() {
  const char* font = FontFor(FEHost().GetPref(24));
  for (uiWnd* w : {static_cast<uiWnd*>(m_list), m_manual, m_title})
    if (w) w->SetFontByName(font, fe::kArtFolder, fe::kArtArchive);
  AddRows();
}

void gwQuickRef::AddRows() {
  if (!m_list || m_entries.empty() || !GetDisplay()) return;
  geFont* font = m_list->GetFont();
  geRect rows;
  m_list->GetListRect(&rows);
  const int shown =
      (m_vbar && m_list->GetVerticalBar() == m_vbar ? m_vbar->GetScreenRect().left : rows.right) - rows.left;
  // The text's room after the key column, less the row button's margins.
  const int room = shown - kKeyColumn - 16;
  m_list->ResetContent();
  for (const Entry& e : m_entries) {
    const std::vector<std::string> lines =
        font && room > 0 ? WrapText(GetDisplay(), font, e.text, room) : std::vector<std::string>{e.text};
    for (size_t i = 0; i < lines.size(); ++i)
      m_list->AddString(((i == 0 ? e.key : "") + "\t" + lines[i]).c_str());
  }
  if (font) GetDisplay()->ReleaseFont(font);
  FitRows();
}

void gwQuickRef::FitRows() {
  if (!m_list || !m_hbar || m_list->GetHorizontalBar() != m_hbar || !GetDisplay()) return;
  geFont* font = m_list->GetFont();
  if (!font) return;
  // The rows are as wide as their longest text, so that the bar scrolls to its end.
  int widest = 0;
  char row[512];
  for (int i = 0; i < m_list->GetCount(); ++i)
    if (m_list->GetText(i, row, sizeof row) >= 0) widest = std::max(widest, RowWidth(font, row));
  GetDisplay()->ReleaseFont(font);
  geRect rows;
  m_list->GetListRect(&rows);
  const int shown = m_vbar->GetScreenRect().left - rows.left;
  // The row button's own left margin and as much again at the end.
  const int width = std::max(shown, widest + 16);
  m_list->SetItemWidth(width);
  m_hbar->SetLineStep(10);
  m_hbar->SetScrollRange(0, width - shown, false);
  m_list->Invalidate(false);
}

void gwQuickRef::Fill() {
  if (!m_list) return;
  SetScaleFlags(0x200);
  const int32_t stops[1] = {kKeyColumn};
  m_list->SetColumns(1, stops);
  m_entries.clear();
  m_entries.push_back(
      {"\x02"
       "FFF0F040Alt\x03",
       "Cursor - brings cursor up/down, use on X to take down quick ref, playback controls, etc."});
  SettingsHost& keys = StHost();
  keys.LoadEditKeys(false);
  const int count = keys.KeyCommandCount();
  bool listed[256] = {};
  char line[512], shortKey[64];
  for (int c : kPriority) {
    if (c >= count) continue;
    // A priority command has its row here or none: without a help text it is
    // not listed among the named commands either.
    listed[c & 0xFF] = true;
    const SettingsKeyCommand k = keys.KeyCommand(c);
    if (!k.help || !*k.help || (k.flags & 0x4)) continue;
    const char* key = keys.KeyString(k.key);
    geFont* font = m_list->GetFont();
    GetDisplay()->TruncateText(font, shortKey, key ? key : "", 0, kKeyColumn, false);
    if (font) GetDisplay()->ReleaseFont(font);
    shortKey[32] = 0;
    std::snprintf(line, sizeof line,
                  "\x02"
                  "FFFFFF60%s\x03",
                  shortKey);
    m_entries.push_back({line, k.help});
  }
  for (int c = 0; c < count && c < 256; ++c) {
    if (listed[c]) continue;
    const SettingsKeyCommand k = keys.KeyCommand(c);
    if (!k.name || !*k.name || (k.flags & 0x4)) continue;
    const char* key = keys.KeyString(k.key);
    std::snprintf(line, sizeof line,
                  "\x02"
                  "FFF0F040%s\x03",
                  key ? key : "");
    m_entries.push_back({line, k.name});
  }
  // The bars join the list; the vertical one runs to where the last row shows
  // at the bottom (the list keeps its range), the horizontal one to the end of
  // the longest row. Then the rows, wrapped to the room the bars leave.
  if (m_hbar) {
    RemoveChild(m_hbar, true);
    m_list->AttachControl(0, m_hbar);
  }
  if (m_vbar) {
    RemoveChild(m_vbar, true);
    m_list->AttachControl(1, m_vbar);
  }
  AddRows();
  // The panel is worked with the mouse: its close tab needs the pointer.
  FEHost().SetGameCursor(true);
}

int32_t gwQuickRef::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) Fill();
  if (message == WM_COMMAND && (wParam >> 16) == UI_CODE_CLICKED) {
    const int id = (int)(wParam & 0xFFFF);
    if (id == 5) {
      if (m_closer)
        m_closer();
      else
        ShowWindow(0);
      return 1;
    }
    if (id == 71) {
      char path[1024];
      fe::ProgramPath("help/re4zovu.rud", path, sizeof(path));
      FEHost().ShellOpen(path);
      return 1;
    }
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}
