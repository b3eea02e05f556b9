/*
 * Offers the tracking visual and the aim line as two lists and explains them in the host's info
 * area. The row index is the stored value in both: OnInitDialog selects the row from the
 * preference and Apply writes the index back. Nothing is previewed in between, so the page keeps
 * the empty Revert of its base class.
 */
#include "ui/frontend/settings/gwTrackSettings.h"

#include <algorithm>

#include "engine/prefs/UserPrefSlot.h"
#include "ui/frontend/settings/SettingsHost.h"
#include "ui/frontend/settings/gwSettings2.h"
#include "ui/toolkit/uiTextList.h"

namespace {
// One choice of the visual list. The choice and help texts are translated when used, the icon name
// is not.
struct Visual {
  const char* choice;
  const char* help;
  const char* icon;
};
// The position in this table is the value kept in UP_TRACK_TYPE, so reordering entries would
// change what saved preferences mean. A new entry also needs a place in OnInitDialog's Fill call
// and a higher clamp limit in NotifyMsg.
const Visual kVisuals[4] = {
    {"Tracking Lines",
     "Shows ball tracking as lines. This is the original Rackhall visualization. Hold F key and move mouse "
     "to "
     "vary the force. Press space bar to shoot.",
     "icons/TrackingLines_Icon.tga"},
    {"Tracking Paths",
     "Shows ball tracking as thick transclucent paths on the table bed. Hold F key and move mouse to vary "
     "the "
     "force. Press space bar to shoot.",
     "icons/TrackingPaths_Icon.tga"},
    {"Tracking Ghost Balls",
     "Shows ball tracking as \"ghost\" balls. Hold I key and move mouse to vary time interval for ghost ball "
     "display. Hold F key and move mouse to vary the force. Press space bar to shoot.",
     "icons/TrackingGhostBalls_Icon.tga"},
    {"Tracking Path with Ghost",
     "Shows ball tracking as paths with \"ghost\" ball at end of path. Hold F key and move mouse to vary the "
     "force. Press space bar to shoot.",
     "icons/TrackingGhostPath_Icon.tga"},
};
}  // namespace

bool gwTrackSettings::CreateDlg(geDisplay* display, geInput* input, geLang* lang, gwSettings2* host) {
  if (!CreatePage(display, input, lang, host, geRect{23200, 11136, 65120, 57642}, 1034, "beachhouse.tga"))
    return false;
  m_visual = MakeRow({41}, "Track Visual", 0, 1);
  m_aimLine = MakeRow({42}, "Aim Line", 0, 2);
  // Each list names the other for both links, so the focus passes back and forth between the two
  // rows.
  if (m_visual) m_visual->SetFocusLinks(m_aimLine, m_aimLine);
  if (m_aimLine) m_aimLine->SetFocusLinks(m_visual, m_visual);
  return m_built;
}

int32_t gwTrackSettings::OnInitDialog() {
  // Filled before Select, which falls back to row 0 for an index the list does not yet have.
  Fill(m_visual, {kVisuals[0].choice, kVisuals[1].choice, kVisuals[2].choice, kVisuals[3].choice}, m_lang);
  Select(m_visual, StHost().GetPref(UP_TRACK_TYPE));
  Fill(m_aimLine, {"Off", "On"}, m_lang);
  Select(m_aimLine, StHost().GetPref(UP_TRACK_AIMLINE));
  return 1;
}

void gwTrackSettings::Apply() {
  StHost().SetPref(UP_TRACK_TYPE, Index(m_visual));
  StHost().SetPref(UP_TRACK_AIMLINE, Index(m_aimLine));
}

int32_t gwTrackSettings::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  // There is no return here: the focus message still goes on to uiDlg::NotifyMsg below.
  if (message == WM_SETFOCUS)
    Info(SettingsCategoryIcon(gwSettings2::PAGE_TRACKING), SettingsCategoryText(gwSettings2::PAGE_TRACKING));
  if (message == WM_INITDIALOG) return OnInitDialog();
  if (message != WM_COMMAND) return uiDlg::NotifyMsg(message, wParam, lParam);
  const uint32_t code = wParam >> 16;
  const int id = (int)(wParam & 0xFFFF);
  // Getting the focus and clicking a row both show the help of the current row, so the info area
  // follows the selection.
  if (id == 41 && (code == UI_CODE_ROWCLICK || code == UI_CODE_LISTSETFOCUS)) {
    // Index is never negative; the upper limit keeps the lookup inside the four entries.
    const Visual& v = kVisuals[std::clamp(Index(m_visual), 0, 3)];
    Info(v.icon, v.help);
  } else if (id == 42 && code == UI_CODE_LISTSETFOCUS) {
    // With no icon given, the info area keeps the one it already shows.
    Info(nullptr,
         "Displays the aim line which shows the direction the cue is pointed. This is not necessarily the "
         "direction the cue ball goes as the cue ball path takes into account deflection and curve.");
  }
  return 0;
}
