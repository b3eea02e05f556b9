/*
 * Shows six mouse preferences as lists and converts between list positions and stored values.
 * OnInitDialog fills the lists, selects the current values and keeps a copy of the preferences.
 * Apply then writes the lists back, while Revert writes the copy. SelectFromPrefs and Apply hold
 * opposite halves of the same conversions and must be changed together. NotifyMsg supplies the
 * help text for a focused control and runs the checkbox, the calibration button and the immediate
 * change of velocity method.
 */
#include "ui/frontend/settings/gwMouseSettings.h"

#include <string>

#include "engine/log/geMessageLogger.h"
#include "engine/prefs/UserPrefSlot.h"
#include "ui/frontend/feBuild.h"
#include "ui/frontend/settings/SettingsHost.h"
#include "ui/frontend/settings/gwSettings2.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiText.h"
#include "ui/toolkit/uiTextList.h"

namespace {
// The order ties m_saved to the preference slots: OnInitDialog reads and Revert writes through
// this same table, so entry i means the same slot in both.
constexpr int kSavedSlots[6] = {6, 10, 11, 8, 9, 7};
constexpr const char* kIcon = "icons/MouseSettings_Icon.tga";
}  // namespace

bool gwMouseSettings::CreateDlg(geDisplay* display, geInput* input, geLang* lang, gwSettings2* host) {
  if (!CreatePage(display, input, lang, host, geRect{23200, 11136, 65120, 57728}, 1025, nullptr))
    return false;
  m_shooting = MakeRow({12}, "Shooting", 0, 1);
  m_velocity = MakeRow({33, 40, 41}, "Velocity Comp", 0, 2);
  m_fit = MakeRow({34, 42, 46}, "Fit Time", 0, 3);
  // Starts from the normal label position and replaces only the left and right edges, so the label
  // keeps the height and top of its row.
  geRect accumLabel = LabelRect(0, 4);
  accumLabel.left = 160, accumLabel.right = 8608;
  m_accum = MakeRowAt({35, 44, 45}, "Accum Time", accumLabel, BoxRect(0, 4), ListRect(0, 4), true);
  m_rotation = MakeRow({13}, "Rotation", 1, 1);
  m_slew = MakeRow({15}, "Rotate Slew", 1, 2);
  uiWnd* frame = fe::Make<uiPicture>(display, this, UI_TYPE_PICTURE, geRect{21472, 14549, 40864, 18304}, 0,
                                     "", nullptr, "TeamVersus_Window.tga", 0x10000A11, 0x200000);
  if (frame) frame->SetTextColor(0xFFFFFF00), frame->SetBkColor(0xFF0F0F0F);
  m_check =
      fe::Make<uiPictureButton>(display, this, UI_TYPE_PICTUREBUTTON, geRect{23712, 15061, 25888, 17877}, 39,
                                "", nullptr, "Chalk_Button.tga", 0x10011841, 0x200000);
  uiWnd* caption = fe::Make<uiText>(display, this, UI_TYPE_TEXT, geRect{25888, 15658, 40416, 17365}, 0,
                                    Tx("Show Advanced Settings"), nullptr, nullptr, 0x10000202, 0x20);
  if (caption) caption->SetTextColor(0xFFFFFFFF);
  m_autoSet = fe::Make<uiPictureButton>(display, this, UI_TYPE_PICTUREBUTTON,
                                        geRect{21472, 22485, 35744, 25045}, 37, Tx("Auto Set for Computer"),
                                        "Verdana11K0_AA", "Large_Button.tga", 0x10010841, 0);
  if (m_autoSet) m_autoSet->SetTextColor(0xFFFFFFFF);
  // These are the second and third ids of the three advanced rows above. The lookup has to follow
  // the MakeRow calls, since the controls do not exist before them.
  const int advancedIds[6] = {40, 41, 42, 46, 44, 45};
  for (int i = 0; i < 6; ++i) m_advanced[i] = GetDlgItem(advancedIds[i]);
  uiWnd* ring[3] = {m_shooting, m_rotation, m_slew};
  fe::LinkCycle(ring, 3);
  // Next from the checkbox enters the ring at the rotation list, although the checkbox itself is
  // not part of the ring.
  if (m_check) m_check->SetFocusLink(LINK_NEXT, m_rotation);
  // The advanced lists lead back into the ring as well: slew before them and rotation after them.
  // The ring does not lead to them, as they can be hidden.
  for (uiTextList* l : {m_velocity, m_fit, m_accum})
    if (l) l->SetFocusLinks(m_slew, m_rotation);
  return m_built && frame && m_check && caption && m_autoSet;
}

// Turns each stored value into a list position by removing the value of the first entry. A
// sensitivity of 50 selects position 49, and an accumulation time of 2 ms selects position 0.
void gwMouseSettings::SelectFromPrefs(bool withVelocity) {
  SettingsHost& h = StHost();
  Select(m_shooting, h.GetPref(UP_MOUSE_STROKE_SENSITIVITY) - 1);
  Select(m_rotation, h.GetPref(UP_MOUSE_ROTATION_SENSITIVITY) - 1);
  Select(m_slew, h.GetPref(UP_ROTATION_SLEW) - 1);
  Select(m_accum, h.GetPref(UP_MOUSE_ACCUM_TIME) - 2);
  // The fit list runs downward from 1/16, so the position is counted from 16. A stored 10 gives
  // position 6, which is the entry "1/10 sec".
  Select(m_fit, 16 - h.GetPref(UP_MOUSE_FIT_TIME));
  if (withVelocity) Select(m_velocity, h.GetPref(UP_MOUSE_VELOCITY_COMP));
}

// The lists must be filled before SelectFromPrefs, which selects by position in them.
int32_t gwMouseSettings::OnInitDialog() {
  for (uiTextList* l : {m_shooting, m_rotation, m_slew}) FillNumbers(l, 1, 100, 1, "%d");
  FillNumbers(m_accum, 2, 8, 1, "%d ms");
  // Adds thirteen entries, from "1/16 sec" at position 0 to "1/4 sec" at position 12.
  for (int d = 16; d >= 4 && m_fit; --d) m_fit->AddString(("1/" + std::to_string(d) + " sec").c_str());
  Fill(m_velocity, {"Velocity Average", "Velocity Best Fit", "Accelerated Best Fit"}, m_lang);
  SelectFromPrefs(true);
  if (m_check) m_check->SetCheck(0), m_check->Invalidate(false);
  // The checkbox starts cleared, so the advanced rows are hidden to agree with it.
  ShowAdvanced(false);
  // Taken while the page is being set up, before the user can change the velocity method or start
  // the calibration, so Revert has the values from before those writes.
  for (int i = 0; i < 6; ++i) m_saved[i] = StHost().GetPref(kSavedSlots[i]);
  return 1;
}

// Each advanced row has a list, a label and a value box. All three kinds must be switched
// together, or parts of a hidden row would stay on screen.
void gwMouseSettings::ShowAdvanced(bool show) {
  for (uiWnd* w : {static_cast<uiWnd*>(m_velocity), static_cast<uiWnd*>(m_fit), static_cast<uiWnd*>(m_accum)})
    if (w) w->ShowWindow(show ? 5 : 0);
  for (uiWnd* w : m_advanced)
    if (w) w->ShowWindow(show ? 5 : 0);
}

// Leaves the velocity method as selected, because a click in that list has already stored it.
void gwMouseSettings::RefreshLists() { SelectFromPrefs(false); }

void gwMouseSettings::OnAutoSet() {
  if (!StHost().OpenMouseCalibration(this))
    geLogPrintf(g_MessageLogger, 0, 0, "gwMouseSettings - the mouse calibration cannot be opened");
}

// Undoes the offsets of SelectFromPrefs: position 49 in the shooting list stores 50, and position
// 6 in the fit list stores 16 - 6 = 10.
void gwMouseSettings::Apply() {
  SettingsHost& h = StHost();
  h.SetPref(UP_MOUSE_STROKE_SENSITIVITY, Index(m_shooting) + 1);
  h.SetPref(UP_MOUSE_ROTATION_SENSITIVITY, Index(m_rotation) + 1);
  h.SetPref(UP_ROTATION_SLEW, Index(m_slew) + 1);
  h.SetPref(UP_MOUSE_ACCUM_TIME, Index(m_accum) + 2);
  h.SetPref(UP_MOUSE_FIT_TIME, 16 - Index(m_fit));
  h.SetPref(UP_MOUSE_VELOCITY_COMP, Index(m_velocity));
}

// Writes all six slots without checking for changes; an untouched slot simply gets its old value
// again.
void gwMouseSettings::Revert() {
  for (int i = 0; i < 6; ++i) StHost().SetPref(kSavedSlots[i], m_saved[i]);
}

int32_t gwMouseSettings::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  // Does not return here: after the help text is set, the message still goes on to
  // uiDlg::NotifyMsg below.
  if (message == WM_SETFOCUS)
    Info(SettingsCategoryIcon(gwSettings2::PAGE_MOUSE), SettingsCategoryText(gwSettings2::PAGE_MOUSE));
  if (message == WM_INITDIALOG) return OnInitDialog();
  // Reloads the lists from the preferences, so values changed outside the page are shown and a
  // later Apply does not write the old positions over them.
  if (message == UIM_SETTINGS_MOUSE_REFRESH) {
    RefreshLists();
    return uiDlg::NotifyMsg(message, wParam, lParam);
  }
  if (message != WM_COMMAND) return uiDlg::NotifyMsg(message, wParam, lParam);
  const uint32_t code = wParam >> 16;
  const int id = (int)(wParam & 0xFFFF);
  const bool focused = code == UI_CODE_LISTSETFOCUS;
  switch (id) {
    case 12:
      if (focused)
        Info(nullptr,
             "Changes the sensitivity multiplier of the cue stroke when shooting the cue ball. If you do not "
             "have "
             "enough control of cue ball speed, lower the sensitivity. If you have to move the mouse too "
             "fast to "
             "shoot the desired speed, increase the sensitivity.");
      break;
    case 13:
      if (focused)
        Info(nullptr,
             "Changes the sensitivity of the aim rotation, view rotation, zoom, move ball, and move view.");
      break;
    case 15:
      if (focused)
        Info(nullptr,
             "Changes the amount of slew for aim and view rotation. Slew makes faster mouse movements "
             "multiply "
             "more than slower movements so you can rotate with fine control when aiming but rotate faster "
             "when "
             "viewing. To rotate more when you move the mouse fast, increase the slew.");
      break;
    case 33:
      // This list stores its choice at once instead of waiting for Apply, so cancelling depends on
      // the copy in m_saved.
      if (code == UI_CODE_ROWCLICK) StHost().SetPref(UP_MOUSE_VELOCITY_COMP, Index(m_velocity));
      if (focused)
        Info(kIcon,
             "Set mouse velocity computation method. The Average is the legacy RH method and is a good "
             "starting "
             "point. The Best Fit is similiar, but more accurate using curve fitting. The Accelerated Fit is "
             "recommended for advanced users, being more like real life but more penal for poor strokes.");
      break;
    case 34:
      if (focused)
        Info(kIcon,
             "The fit time is the time period used to compute the velocity. Shorter works better for less "
             "smooth "
             "strokes, longer may be better for long smooth strokes. Much depends on the type of mouse, pad, "
             "polling rate, and system peformance.");
      break;
    case 35:
      if (focused)
        Info(kIcon,
             "The accumulation time is how long samples are accumulated together to form a sample. Lower is "
             "more "
             "accurate for better mice (such as a gaming mouse). Higher will remove error and improve "
             "consistency for less expensive mice.");
      break;
    case 39:
      if (code == UI_CODE_SETFOCUS)
        Info(kIcon,
             "These show advanced settings. These are recommended only for expert users and they are "
             "difficult "
             "to understand and use.");
      // Reads the state from the checkbox at the click, so the rows follow what it shows. Without
      // a checkbox they are hidden.
      if (code == UI_CODE_CLICKED) ShowAdvanced(m_check && m_check->GetCheck() == 1);
      break;
    case 37:
      if (code == UI_CODE_CLICKED) OnAutoSet();
      break;
    default:
      break;
  }
  return 0;
}
