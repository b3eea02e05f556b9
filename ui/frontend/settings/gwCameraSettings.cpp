/*
 * Builds the page of camera choices, fills its lists from the stored preferences and writes the
 * selections back through StHost. CreateDlg makes the rows, WM_INITDIALOG fills and selects them,
 * and Apply later reads the list indexes. Between those steps a row's focus or click only changes
 * the help text, and the Default button only moves a selection. Most preferences are the list
 * index itself; field of view and speed are numbers shifted by the first value of their list.
 */
#include "ui/frontend/settings/gwCameraSettings.h"

#include "engine/prefs/UserPrefSlot.h"
#include "ui/frontend/feBuild.h"
#include "ui/frontend/settings/SettingsHost.h"
#include "ui/frontend/settings/gwSettings2.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiTextList.h"

namespace {

// The help tables are indexed by the selected entry of their row, so their order must match the
// strings that OnInitDialog gives to Fill. Inserting a choice in one place only would show the
// wrong text.
const char* const kAimingHelp[] = {
    "Sets aim view down on the ball the same as when you last shot.",
    "Sets aim view like you are standing up looking at the table except when auto aligned to an object ball. "
    "You can view the table and shot better from a standing position, get lined up for the shot, then press "
    "the Aim key (default A) to put you down on the ball.",
    "Sets aim view like you are standing up looking at the table. You can view the table and shot better "
    "from "
    "a standing position, get lined up for the shot, then press the Aim key (default A) to put you down on "
    "the "
    "ball."};
const char* const kActionHelp[] = {"Action camera view does not change.",
                                   "Action camera view follows cue ball.",
                                   "Action camera automatically zooms out to see action."};
const char* const kReplayHelp[] = {"Replay camera view does not change.",
                                   "Replay camera view uses the action camera setting."};
const char* const kAdversaryHelp[] = {
    "Adversary camera view does not change.",
    "Adversary camera view is down the table.",
    "Adversary camera view is down and above the table. This is similar to a Snooker broadcast.",
    "Adversary camera view is overhead.",
    "Adversary camera view is looking down the cue stick",
    "Adversary camera view is defined by user adversary view setting. Use ctrl-a (default key mapping), when "
    "it "
    "is your turn, to set a view that will be used when the adversary is shooting."};
const char* const kEnglishHelp[] = {
    "English is applied by pivoting the cue at the bridge point. This causes the aim to change to compensate "
    "for cue ball deflection caused by the English. Note that this is not perfect as other factors also "
    "affect "
    "aim. The head remains centered on the cue ball.",
    "English is applied by moving the cue parallel to the aim line. This player needs to compensate the aim "
    "for "
    "cue ball deflection. The head stays centered over the cue stick.",
    "English is applied by moving the cue parallel to the aim line and the head remains centered on the cue "
    "ball. This is the legacy RH view."};

template <int N>
const char* Entry(const char* const (&table)[N], int index) {
  // N comes from the table itself. In a three-entry table, index 2 gives the last text, while -1
  // or 3 gives an empty string instead of reading outside the array.
  return index >= 0 && index < N ? table[index] : "";
}

}  // namespace

bool gwCameraSettings::CreateDlg(geDisplay* display, geInput* input, geLang* lang, gwSettings2* host) {
  if (!CreatePage(display, input, lang, host, geRect{23200, 11136, 65120, 57728}, 1023, "beachhouse.tga"))
    return false;
  m_aiming = MakeRow({5}, "Aiming", 0, 1);
  m_action = MakeRow({6}, "Action", 0, 2);
  m_replay = MakeRow({7}, "Replay", 0, 3);
  m_adversary = MakeRow({8}, "Adversary", 0, 4);
  m_fov = MakeRow({43}, "FOV", 1, 1);
  m_speed = MakeRow({39}, "Cam. Speed", 1, 2);
  m_english = MakeRow({50}, "English Effect", 1, 3);
  m_chin = MakeRow({47, 51, 52}, "Chin On Cue", 1, 4);
  // The button reports id 48, which NotifyMsg matches to call OnDefault. It is not part of the
  // focus ring below.
  uiWnd* def =
      fe::Make<uiPictureButton>(display, this, UI_TYPE_PICTUREBUTTON, geRect{30304, -128, 39584, 2432}, 48,
                                Tx("Default"), "Verdana11K0_AA", "Small_Button.tga", 0x10000841, 0);
  // The ring sets the order of the focus links, which differs from the order of creation: after
  // the field of view come chin, English and speed, and then aiming again.
  uiWnd* ring[8] = {m_aiming, m_action, m_replay, m_adversary, m_fov, m_chin, m_english, m_speed};
  fe::LinkCycle(ring, 8);
  return m_built && def;
}

// For the lists of words the preference is the entry's position, so the order of the strings is
// also the stored format. Reordering them would change the meaning of values already saved.
int32_t gwCameraSettings::OnInitDialog() {
  Fill(m_aiming, {"Last Distance", "Standard Distance No Ball", "Standard Distance"}, m_lang);
  Select(m_aiming, StHost().GetPref(UP_AUTO_DISTANCE));
  Fill(m_action, {"Do Nothing", "Follow Ball", "Auto Zoom"}, m_lang);
  Select(m_action, StHost().GetPref(UP_ACTION_CAMERA));
  Fill(m_replay, {"Do Nothing", "Use Action Camera"}, m_lang);
  Select(m_replay, StHost().GetPref(UP_REPLAY_CAMERA));
  Fill(m_adversary,
       {"Do Nothing", "Down Table", "Down and Above Table", "Overhead", "Down Cue", "User Defined"}, m_lang);
  Select(m_adversary, StHost().GetPref(UP_ADVERSARY_CAMERA));
  FillNumbers(m_fov, 30, 90, 1, "%d");
  // The list starts at 30 degrees in steps of 1, so a stored 45 selects entry 15. Apply adds the
  // 30 back; both places must change if the range does.
  Select(m_fov, StHost().GetPref(UP_GRAPHICS_FOV) - 30);
  FillNumbers(m_speed, 1, 100, 1, "%d");
  // Speed starts at 1, so a stored 50 selects entry 49, and Apply adds 1 again.
  Select(m_speed, StHost().GetPref(UP_REORIENT_SPEED) - 1);
  Fill(m_english, {"Pivot English", "Parallel English", "None"}, m_lang);
  Select(m_english, StHost().GetPref(UP_CENTER_HEAD));
  Fill(m_chin, {"Off", "On"}, m_lang);
  Select(m_chin, StHost().GetPref(UP_RESTRICT_AIM_EYEPOINT));
  return 1;
}

// Entry 10 of a list that starts at 30 is 40 degrees. Only this row is reset, and neither the
// preference nor the camera changes until Apply.
void gwCameraSettings::OnDefault() { Select(m_fov, 10); }

// Stores every row without checking for changes. Speed and field of view are also handed to the
// camera, since storing a preference alone does not call it.
void gwCameraSettings::Apply() {
  SettingsHost& h = StHost();
  h.SetPref(UP_AUTO_DISTANCE, Index(m_aiming));
  h.SetPref(UP_ADVERSARY_CAMERA, Index(m_adversary));
  h.SetPref(UP_REPLAY_CAMERA, Index(m_replay));
  h.SetPref(UP_ACTION_CAMERA, Index(m_action));
  const int speed = Index(m_speed) + 1;
  h.SetPref(UP_REORIENT_SPEED, speed);
  h.SetCameraSpeed(speed);
  const int fov = Index(m_fov) + 30;
  h.SetPref(UP_GRAPHICS_FOV, fov);
  h.SetCameraFov((float)fov);
  h.SetPref(UP_CENTER_HEAD, Index(m_english));
  h.SetPref(UP_RESTRICT_AIM_EYEPOINT, Index(m_chin));
  // Comes last because the view is derived again from the field of view, which must already be
  // set.
  h.SetupViewFov();
}

void gwCameraSettings::RowHelp(int id, uint32_t code) {
  // Rows with a help text for each choice refresh it on a click as well as on focus, because the
  // click may have changed the selection. The rows with one fixed text (43, 39 and 47) skip clicks
  // and show it on focus only.
  const bool stepped = code == UI_CODE_ROWCLICK;
  switch (id) {
    case 5:
      Info(nullptr, Entry(kAimingHelp, Index(m_aiming)));
      break;
    case 6:
      Info(nullptr, Entry(kActionHelp, Index(m_action)));
      break;
    case 7:
      Info(nullptr, Entry(kReplayHelp, Index(m_replay)));
      break;
    case 8:
      Info(nullptr, Entry(kAdversaryHelp, Index(m_adversary)));
      break;
    case 50:
      Info(nullptr, Entry(kEnglishHelp, Index(m_english)));
      break;
    case 43:
      if (!stepped)
        Info(nullptr,
             "Sets the Field of View. Default is recommended for most monitors, smaller lower resolution "
             "monitors "
             "may need a lower FOV, larger higher resolution monitors may need a higher FOV. Adjust the FOV "
             "until "
             "it looks most like what you see in real life when playing pool.");
      break;
    case 39:
      if (!stepped)
        Info(nullptr,
             "Sets the speed for camera reorientation and positioning. Lower numbers move slower and "
             "smoother, "
             "higher numbers move faster.");
      break;
    case 47:
      if (!stepped)
        Info(nullptr,
             "Keeps your view with chin on the cue stick. This is more like real life where your head is "
             "above "
             "the cue stick");
      break;
    default:
      break;
  }
}

int32_t gwCameraSettings::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  // There is no return here: after the category's icon and text are shown, the focus message still
  // goes on to uiDlg at the end.
  if (message == WM_SETFOCUS)
    Info(SettingsCategoryIcon(gwSettings2::PAGE_CAMERA), SettingsCategoryText(gwSettings2::PAGE_CAMERA));
  if (message == WM_INITDIALOG) return OnInitDialog();
  if (message == WM_COMMAND) {
    // A command packs the notification code in the high 16 bits and the control id in the low 16.
    // Id 5 with code c arrives as c * 65536 + 5.
    const uint32_t code = wParam >> 16;
    const int id = (int)(wParam & 0xFFFF);
    if (code == UI_CODE_ROWCLICK || code == UI_CODE_LISTSETFOCUS) RowHelp(id, code);
    if (code == UI_CODE_CLICKED && id == 48) OnDefault();
    // Commands end here with 0, whether or not the id was known, and are not passed to uiDlg.
    return 0;
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}
