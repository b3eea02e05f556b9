// The status display's client rectangle, fonts and the anchored scaling of its
// controls to the display and the font size.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "dialogs/status/StatusInputs.h"
#include "dialogs/status/StatusTexts.h"
#include "dialogs/status/gwStatus.h"
#include "engine/display/geDisplay.h"
#include "engine/display/geFont.h"
#include "engine/log/geMessageLogger.h"
#include "match/game/Game.h"
#include "match/links/ChatLink.h"

namespace {

constexpr const char* kFolder = "art/ui";
constexpr const char* kArchive = "res.ark";
constexpr const char* kReference = "{!] An Example String";

// PlaceChild's flags: 0x2 / 0x20 measure x / y from the far (right, bottom)
// edge; the anchor flags keep the far edge instead of the near one.
enum : uint32_t { FAR_X = 0x2, FAR_Y = 0x20 };

struct AnchorGroup {
  uint32_t edge, anchor;
  std::initializer_list<int32_t> ids;
};

bool IsBallIcon(int32_t id) {
  return (id >= 109 && id <= 123) || (id >= 126 && id <= 133) || (id >= 135 && id <= 142) || id == 151 ||
         (id >= 158 && id <= 177) || (id >= 187 && id <= 196);
}

}  // namespace

bool gwStatus::AdjustClientRect(int32_t rect[4], const double displaySize[2]) {
  const int gameType = g_Game ? g_Game->h_GameType : -1;
  const bool chat = links::Chat().IsOpen();
  // A chat that has just closed still has its height in the bottom panels:
  // they are laid out once more to come back down.
  if (!chat && m_chatOffset == 0 && gameType == m_lastGameType && std::equal(rect, rect + 4, m_lastRect) &&
      displaySize[0] == m_lastDisplay[0] && displaySize[1] == m_lastDisplay[1]) {
    rect[0] = m_clientX, rect[1] = m_clientY, rect[2] = m_clientWidth, rect[3] = m_clientHeight;
    return false;
  }
  std::copy(rect, rect + 4, m_lastRect);
  m_lastDisplay[0] = displaySize[0], m_lastDisplay[1] = displaySize[1];
  m_lastGameType = gameType;
  // The chat lies under the status display: the panels at the bottom stand
  // above it.
  m_chatOffset = chat ? links::Chat().LayoutHeight() : 0;
  m_clientX = rect[0], m_clientY = rect[1], m_clientWidth = rect[2], m_clientHeight = rect[3];
  geLogPrintf(g_MessageLogger, 0, 4, "gwStatus::AdjustClientRect client size = %d x %d", (int)m_clientWidth,
              (int)m_clientHeight);
  return true;
}

void gwStatus::DisplayResize() {
  geLogPrintf(g_MessageLogger, 0, 4, "gwStatus::DisplayResize");
  uiWnd::DisplayResize();
  UpdateFonts();
  LayoutControls();
}

void gwStatus::ReCalcLayout() {
  geLogPrintf(g_MessageLogger, 0, 4, "gwStatus::ReCalcLayout client size = %d x %d", (int)m_clientWidth,
              (int)m_clientHeight);
  uiWnd::ReCalcLayout();
  const int32_t cw = m_clientWidth > 0 ? m_clientWidth : (GetDisplay() ? GetDisplay()->m_width : 0);
  const int32_t ch = m_clientHeight > 0 ? m_clientHeight : (GetDisplay() ? GetDisplay()->m_height : 0);
  const float sx = Width() > 0 && cw > 0 ? (float)cw / (float)Width() : 1.0f;
  const float sy = Height() > 0 && ch > 0 ? (float)ch / (float)Height() : 1.0f;
  SetScale(sx, sy);
  // The screen rectangle again through the new scale: the base mapped it with
  // the old one, and at a mode larger than the layout the display's right and
  // bottom parts were then left out of every paint.
  m_insets = {0, 0};
  m_pixelOffset = {0, 0};
  geRect r{0, 0, Width(), Height()};
  ClientToScreen(&r, UI_SCALE_DEFAULT);
  m_screen = r;
  Invalidate(false);
}

float gwStatus::DisplayScale() const {
  // The layout's rectangles are fractions of the display; its sizes were
  // drawn for 1024 pixels across.
  const geDisplay* d = GetDisplay();
  return d && d->m_width > 0 ? (float)d->m_width / 1024.0f : 1.0f;
}

void gwStatus::UpdateFonts() {
  uiWnd* name = GetDlgItem(ID_NAME_1);
  if (!name) return;
  name->SetFontByName("Verdana11K0_AA", kFolder, kArchive);
  if (geFont* f = name->GetFont()) {
    m_refWidth = f->GetTextWidth(kReference);
    m_refHeight = f->GetHeight();
  }
  const int i =
      status::FontSizeIndex(links::StatusIn().Pref(UP_GAME_FONT_SIZE), GetScaleX() * DisplayScale());
  m_fontIndex = i;
  auto set = [&](std::initializer_list<int32_t> ids, int index) {
    const char* font = status::FontName(index);
    for (int32_t id : ids)
      if (uiWnd* w = GetDlgItem(id)) w->SetFontByName(font, kFolder, kArchive);
  };
  const int head = std::max(0, i - 4);
  set({ID_HEAD_RATING, ID_HEAD_PLAYER, ID_HEAD_TYPE, ID_HEAD_MATCH, ID_HANDICAP_LABEL, ID_HEAD_COL1,
       ID_HEAD_COL2, ID_HEAD_COL3},
      head);
  set({ID_GAME_TITLE}, head + 1);
  set({ID_MOUSE_BOX, ID_MODE_BOX, ID_RACE_TEXT, ID_HANDICAP_TEXT, ID_MODE_TEXT, ID_MOUSE_TEXT}, i);
  if (geDisplay* d = GetDisplay()) {
    if (m_drawFont) d->ReleaseFont(m_drawFont);
    m_drawFont = d->LoadFont(status::FontName(i), kFolder, kArchive);
  }
  set({ID_NAME_1, ID_NAME_2, 15, 16, 20, 21, 23, 24, ID_TRAIN_BODY, ID_REPLAY_LABEL, ID_RATING_1, ID_RATING_2,
       ID_REPLAY_RATE, ID_ANGLE_VALUE, ID_FRAME_RATE, ID_ANGLE_LABEL},
      i + 1);
  set({ID_TRAIN_TITLE, ID_BANNER_TEXT, ID_HELP, ID_PLAY_NOTICE, ID_TRICK_TITLE}, i + 1 < 18 ? i + 2 : i + 1);
  for (int32_t id : std::initializer_list<int32_t>{ID_SHOT_CLOCK, ID_SHOT_CLOCK_BACK, ID_SHOT_CLOCK_BORDER})
    Show(id, false);
  if (m_quickRef) links::StatusIn().UpdateQuickRefFonts(m_quickRef);
}

void gwStatus::LayoutControls() {
  uiWnd* name = GetDlgItem(ID_NAME_1);
  // The controls keep their size in the fonts' pixels: grown or shrunk about
  // their anchors by the font's size over the layout's at this display.
  float s = 1.0f;
  if (name && name->GetFont() && m_refHeight > 0)
    s = (float)name->GetFont()->GetHeight() / (float)m_refHeight / DisplayScale();
  m_layoutScaleX = m_layoutScaleY = s;

  static const AnchorGroup kGroups[] = {
      {0, 0, {28,  9,   29,  30,  31,  32, 33, 59, 67, 200, 198, 72, 71, 69, 148, 186, 102, 79,
              184, 209, 211, 216, 217, 4,  5,  15, 16, 20,  23,  21, 24, 86, 88,  181, 103, 183}},
      {0, FAR_Y, {65, 64, 14, 17, 18, 61, 81, 182}},
      {FAR_X, FAR_X, {26, 101, 34, 27}},
      {FAR_Y, 0, {51, 203, 205, 35, 93, 97, 10, 11}},
      {FAR_Y, FAR_X | FAR_Y, {90, 92}},
      {FAR_X | FAR_Y, 0, {58, 46}},
      {FAR_X | FAR_Y, FAR_X, {96, 12, 43, 99, 13, 100}},
      {FAR_X | FAR_Y, FAR_X | FAR_Y, {144, 146}},
      {FAR_Y, FAR_Y, {206, 207, 213}},
  };
  auto place = [&](int32_t id, uint32_t edge, uint32_t anchor) {
    if (uiWnd* w = GetDlgItem(id)) {
      PlaceChild(w, s, s, edge, anchor, s, s);
      if ((edge & FAR_Y) && m_chatOffset) {
        const geRect& r = w->GetRect();
        w->MoveWindow(r.left, r.top - m_chatOffset, -1, -1, false);
      }
    }
  };
  for (const AnchorGroup& g : kGroups)
    for (int32_t id : g.ids) place(id, g.edge, g.anchor);
  for (uint32_t i = 0; i < GetChildCount(); ++i) {
    const int32_t id = GetChild(i)->GetId();
    if (IsBallIcon(id)) place(id, 0, 0);
  }

  // The help line grows from its left anchor; on a narrow display it wraps
  // within the display instead.
  if (uiWnd* help = GetDlgItem(ID_HELP)) {
    const geRect& r = help->GetRect();
    const int32_t limit = (m_screen.right - m_screen.left) - (int32_t)std::lround(8.0f * s);
    if (r.right > limit && limit > r.left)
      help->MoveWindow(r.left, r.top, limit - r.left, r.bottom - r.top, false);
  }

  // The cue picture sits in the angle device's corner.
  uiWnd* device = GetDlgItem(ID_ANGLE_DEVICE);
  uiWnd* cue = GetDlgItem(ID_CUE_PICTURE);
  if (device && cue) {
    const geRect& d = device->GetRect();
    const int32_t right = d.right - (int32_t)std::lround(19.0f * m_layoutScaleY);
    const int32_t bottom = d.bottom - (int32_t)std::lround(8.0f * m_layoutScaleY);
    const geRect& c = cue->GetRect();
    cue->MoveWindow(right - (c.right - c.left), bottom - (c.bottom - c.top), -1, -1, false);
  }

  // The training texts always span the display.
  const float fx = Width() > 0 ? (float)(m_screen.right - m_screen.left) / (float)Width() : 1.0f;
  for (int32_t id : std::initializer_list<int32_t>{ID_TRAIN_TITLE, ID_TRAIN_BODY})
    if (uiWnd* w = GetDlgItem(id)) PlaceChild(w, fx, s, 0, 0, fx, s);
  // The body's text starts below the title's line, which lies over its band.
  if (uiWnd* body = GetDlgItem(ID_TRAIN_BODY)) {
    uiWnd* title = GetDlgItem(ID_TRAIN_TITLE);
    const int32_t h = title && title->GetFont() ? title->GetFont()->GetHeight() : 0;
    body->SetMargins(8, 8, 5 + (int32_t)std::lround(1.25 * h), 5, 0);
  }
  LayoutScorecard();
  if (m_recordBar) m_recordBar->ReCalcLayout();
  if (m_inGameMenu) m_inGameMenu->ReCalcLayout();
  if (m_quickRef) m_quickRef->ReCalcLayout();
}

int32_t gwStatus::GetPanelBottom() {
  uiWnd* w = GetDlgItem(ID_LONG_FRAME_2);
  return w ? w->GetRect().bottom : 0;
}

int32_t gwStatus::GetNameFieldWidth() {
  uiWnd* w = GetDlgItem(ID_NAME_1);
  return w ? w->GetRect().right - w->GetRect().left : 0;
}
