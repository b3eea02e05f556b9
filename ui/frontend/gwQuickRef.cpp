#include "ui/frontend/gwQuickRef.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/display/geDisplay.h"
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

// Fractions of the display inside the panel, as a 16.16 layout.
geRect In(double l, double t, double r, double b) { return fe::Frac(l, t, r, b); }

}  // namespace

const char* gwQuickRef::FontFor(int s) {
  s = std::clamp(s, 0, 10);
  int index = s >= 4 ? 4 + (int)((s - 4) * 0.35) : 4 + (int)((s - 4) * 0.5);
  return kFonts[std::clamp(index, 0, 11)];
}

bool gwQuickRef::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  const geRect size = fe::Frac(0, 0, 0.377, 0.435);
  if (!Create(display, parent, &size, "", UI_TYPE_DIALOG, UI_WS_VISIBLE, UI_WSX_NOBACKGROUND, kDialogId, 0))
    return false;
  SetInputObjects(input, lang);
  SetFontByName("Verdana11K0_AA", fe::kArtFolder, fe::kArtArchive);
  m_panel = fe::Make<uiPicture>(display, this, UI_TYPE_PICTURE, In(0, 0, 0.377, 0.435), 72, "", nullptr,
                                "QuickReference_TallWindow.tga");
  m_list =
      fe::Make<uiListBox>(display, this, UI_TYPE_LISTBOX, In(0.0, 0.03, 0.36, 0.42), 67, "", "Verdana10K0_AA",
                          nullptr, UI_WS_VISIBLE | 0x40, UI_WSX_NOBACKGROUND | UI_WSX_TABSTOP);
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
  m_vbar = bar(64, true, In(0.36, 0.03, 0.377, 0.42), "ScrollPosition_Button.tga", "ScrollUpArrow_Button.tga",
               "ScrollDownArrow_Button.tga");
  m_hbar = bar(69, false, In(0.0, 0.42, 0.36, 0.435), "ScrollPositionHorizontal_Button.tga",
               "ScrollLeftArrow_Button.tga", "ScrollRightArrow_Button.tga");
  m_manual = fe::Make<uiPictureButton>(display, this, UI_TYPE_PICTUREBUTTON, In(0.01, 0.0, 0.12, 0.028), 71,
                                       "Full Manual", "Verdana9K0_AA", "Small_Button.tga");
  m_title = fe::Make<uiText>(display, this, UI_TYPE_TEXT, In(0.24, 0.0, 0.34, 0.028), 73, "Quick Ref",
                             "Verdana11K0_AA");
  if (m_title) m_title->SetTextColor(0xFF60D060u), m_title->SetMargins(10, 0, 0, 0, 0);
  m_close = fe::Make<uiPictureButton>(display, this, UI_TYPE_PICTUREBUTTON, In(0.345, 0.0, 0.375, 0.028), 5,
                                      "", nullptr, "CloseTab_Button.tga");
  uiWnd* cycle[2] = {m_list, m_manual};
  fe::LinkCycle(cycle, 2);
  return m_panel && m_list && m_vbar && m_hbar && m_manual && m_close && m_title;
}

void gwQuickRef::ReCalcLayout() {
  uiDlg::ReCalcLayout();
  if (!GetParent() || !GetDisplay()) return;
  // At the right of the status display's client area, lower as the game font grows.
  geRect client;
  GetParent()->GetClientRect(&client);
  const int w = Width(), h = Height();
  const int left = client.right - w - w / 64;
  const int top = 200 + 20 * FEHost().GetPref(24);
  if (GetRect().left != left || GetRect().top != top) MoveWindow(left, top, w, h, false);
}

void gwQuickRef::UpdateFonts() {
  const char* font = FontFor(FEHost().GetPref(24));
  for (uiWnd* w : {static_cast<uiWnd*>(m_list), m_manual, m_title})
    if (w) w->SetFontByName(font, fe::kArtFolder, fe::kArtArchive);
}

void gwQuickRef::Fill() {
  if (!m_list) return;
  SetScaleFlags(0x200);
  const int32_t stops[1] = {kKeyColumn};
  m_list->SetColumns(1, stops);
  m_list->AddString(
      "\x02"
      "FFF0F040Alt\x03\tCursor - brings cursor up/down, use on X to take down quick ref, playback controls, "
      "etc.");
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
    GetDisplay()->TruncateText(m_list->GetFont(), shortKey, key ? key : "", 0, kKeyColumn, false);
    shortKey[32] = 0;
    std::snprintf(line, sizeof line,
                  "\x02"
                  "FFFFFF60%s\x03\t%s",
                  shortKey, k.help);
    m_list->AddString(line);
  }
  for (int c = 0; c < count && c < 256; ++c) {
    if (listed[c]) continue;
    const SettingsKeyCommand k = keys.KeyCommand(c);
    if (!k.name || !*k.name || (k.flags & 0x4)) continue;
    const char* key = keys.KeyString(k.key);
    std::snprintf(line, sizeof line,
                  "\x02"
                  "FFF0F040%s\x03\t%s",
                  key ? key : "", k.name);
    m_list->AddString(line);
  }
  if (m_hbar) {
    RemoveChild(m_hbar, true);
    m_list->AttachControl(0, m_hbar);
    m_hbar->SetLineStep(10);
    m_hbar->SetScrollRange(
        0, std::max(0, m_list->GetContentWidth() - (m_list->GetRect().right - m_list->GetRect().left)),
        false);
  }
  if (m_vbar) {
    RemoveChild(m_vbar, true);
    m_list->AttachControl(1, m_vbar);
    m_vbar->SetScrollRange(0, m_list->GetCount(), false);
  }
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
