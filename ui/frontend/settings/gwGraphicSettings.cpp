/*
 * Builds the page of graphics options, offers what the host reports for the device and stores the
 * choices. WM_INITDIALOG fills the lists and records the current video mode and the brightness,
 * which later calls compare with or restore. Brightness is the exception to storing on Apply: it
 * is previewed and saved while the row is being used, so Revert exists to put the recorded value
 * back. Apply then writes the preferences first and asks for a device reset or a video mode only
 * where a change calls for it.
 */
#include "ui/frontend/settings/gwGraphicSettings.h"

#include <algorithm>
#include <cstdio>

#include "engine/prefs/UserPrefSlot.h"
#include "ui/frontend/feBuild.h"
#include "ui/frontend/feMessageBox.h"
#include "ui/frontend/settings/SettingsHost.h"
#include "ui/frontend/settings/gwSettings2.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiTextList.h"

namespace {

// Indexed by the selected entry of the Vertical Sync list; the order must match the strings in
// OnInitDialog.
const char* const kVSyncHelp[4] = {
    "When Off, no sync is done, frame rate is limited by FPS Limit. This allows fastest frame rates but you "
    "may "
    "see some tearing.",
    "When Default, sync is on and set to the default for your adapter which is typically the same as Sync "
    "Every "
    "Frame but may use a differnet technique depending on full screen or desktop window.",
    "Sync Every Frame will sync the display rate to the monitor vertical sync. This is typically 60Hz. If "
    "your "
    "computer can't keep up you will get uneven frame rate when it falls below 60Hz. You can use Sync Every "
    "Other Frame to prevent this.",
    "Sync Every Other Frame will sync the display rate to half the monitor vertical sync. This is typically "
    "30Hz. You should not use this unless your computer can't keep up with Sync Every Frame."};

// Preference slot numbers used with GetPref and SetPref. A changed number would read and overwrite
// a different stored setting.
enum : int { kShadowsSlot = 31, kFsaaSlot = 26, kVSyncSlot = 28, kBrightnessSlot = 22 };

}  // namespace

bool gwGraphicSettings::CreateDlg(geDisplay* display, geInput* input, geLang* lang, gwSettings2* host) {
  if (!CreatePage(display, input, lang, host, geRect{23200, 11136, 65120, 57642}, 1022, "hardtimes.tga"))
    return false;
  m_videoMode = MakeRow({17}, "Video Mode", 0, 1);
  m_brightness = MakeRow({14}, "Brightness", 0, 2);
  m_vsync = MakeRow({16}, "Vertical Sync", 0, 3);
  m_fpsLimit = MakeRow({41}, "FPS Limit", 0, 4);
  m_antiAliasing = MakeRow({13}, "Anti-Aliasing", 1, 1);
  m_anisotropy = MakeRow({31}, "Anisotropy", 1, 2);
  m_textures = MakeRow({37}, "Texture Res.", 1, 3);
  m_polyCount = MakeRow({39}, "Poly Count", 1, 4);
  // Only its value on OK matters; nothing shows it.
  m_shadows = MakeRow({43}, "Shadows", 1, 5, false);
  uiWnd* autoSet = fe::Make<uiPictureButton>(
      display, this, UI_TYPE_PICTUREBUTTON, geRect{2336, 26581, 16608, 29141}, 35,
      Tx("Auto Set for Computer"), "Verdana11K0_AA", "Large_Button.tga", 0x10010841, 0);
  if (autoSet) autoSet->SetTextColor(0xFFFFFFFF);
  // The button and seven rows form the focus ring. FPS Limit and Shadows stay outside and are
  // linked to Vertical Sync and Anti-Aliasing instead.
  uiWnd* ring[8] = {autoSet,     m_videoMode,    m_brightness, m_vsync,
                    m_polyCount, m_antiAliasing, m_anisotropy, m_textures};
  fe::LinkCycle(ring, 8);
  if (m_fpsLimit) m_fpsLimit->SetFocusLinks(m_vsync, m_antiAliasing);
  if (m_shadows) m_shadows->SetFocusLinks(m_vsync, m_antiAliasing);
  return m_built && autoSet;
}

int32_t gwGraphicSettings::OnInitDialog() {
  SettingsHost& h = StHost();
  FillNumbers(m_brightness, 1, 10, 1, "%d");
  // Stored brightness runs in tens while the list shows 1 to 10. A stored 70 gives 70 / 10 - 1 =
  // 6, the entry that reads "7", and 10 * 6 + 10 gives 70 back.
  Select(m_brightness, h.GetPref(kBrightnessSlot) / 10 - 1);

  Fill(m_antiAliasing, {"None"}, m_lang);
  // The host is told there is room for 16 types, and the clamp keeps a larger or negative answer
  // from driving the loop beyond that.
  m_multisampleCount = std::clamp(h.GetMultiSampleTypes(m_multisampleTypes, 16), 0, 16);
  char text[64];
  // Starts at 1 because "None" already stands for type 0. With a count of 1 the list offers only
  // "None".
  for (int i = 1; i < m_multisampleCount; ++i) {
    std::snprintf(text, sizeof text, "%d", (int)m_multisampleTypes[i]);
    if (m_antiAliasing) m_antiAliasing->AddString(text);
  }
  // The preference is the position in the list, not the multisample number. With types 0, 2 and 4,
  // a stored 2 selects "4".
  Select(m_antiAliasing, h.GetPref(kFsaaSlot));

  // The value that Revert restores. It must be read before a preview overwrites the preference.
  m_savedBrightness = h.GetPref(kBrightnessSlot);

  Fill(m_vsync, {"Off", "Default Sync", "Sync Every Frame", "Sync Every Other Frame"}, m_lang);
  Select(m_vsync, h.GetPref(kVSyncSlot));

  // Zeroed first, so a host that does not set the count leaves an empty list.
  m_modeCount = 0;
  m_currentMode = h.GetVideoModeList(m_modeTexts, kMaxModes, m_modeCodes, &m_modeCount);
  m_modeCount = std::clamp(m_modeCount, 0, kMaxModes);
  for (int i = 0; i < m_modeCount && m_videoMode; ++i) {
    // Ends the text at its last byte, so AddString finds a terminator even if the host filled all
    // 64 characters.
    m_modeTexts[i][63] = 0;
    m_videoMode->AddString(m_modeTexts[i]);
  }
  Select(m_videoMode, m_currentMode);

  Fill(m_anisotropy, {"0"}, m_lang);
  const int maxAniso = h.GetMaxAnisotropy();
  // Entry "0" is already there, so each level sits at the position of its own value and the index
  // can be stored directly. A device maximum of 4 gives 0 to 4; a maximum of 0 leaves only "0",
  // and 16 is the upper limit.
  for (int k = 1; k <= 16 && k <= maxAniso; ++k) {
    std::snprintf(text, sizeof text, "%d", k);
    if (m_anisotropy) m_anisotropy->AddString(text);
  }
  Select(m_anisotropy, h.GetPref(UP_ANISOTROPIC));

  Fill(m_textures, {"Low", "High"}, m_lang);
  Select(m_textures, h.GetPref(UP_HIGH_RES_TEXTURES));
  Fill(m_polyCount, {"Low", "High"}, m_lang);
  Select(m_polyCount, h.GetPref(UP_POLY_COUNT));

  FillNumbers(m_fpsLimit, 30, 200, 10, "%d");
  // The list starts at 30 in steps of 10, so 60 gives 60 / 10 - 3 = 3. A stored value between
  // steps is rounded down: 65 also selects 60, and Apply then stores 60.
  Select(m_fpsLimit, h.GetPref(UP_FPS_LIMIT) / 10 - 3);

  Fill(m_shadows, {"Basic"}, m_lang);
  if (h.HasShaderModel3()) Fill(m_shadows, {"Better", "Best"}, m_lang);
  Select(m_shadows, h.GetPref(kShadowsSlot));
  return 1;
}

// Writes the preference as well as the gamma, so leaving without saving needs Revert to undo both.
void gwGraphicSettings::PreviewBrightness() {
  const int brightness = 10 * Index(m_brightness) + 10;
  StHost().SetGamma(brightness);
  StHost().SetPref(kBrightnessSlot, brightness);
}

// Online play is tested first, then a running game; each has its own refusal text. When neither
// holds, the request goes to the settings dialog and no message box appears.
void gwGraphicSettings::OnAutoSet() {
  const char* refusal = nullptr;
  if (StHost().IsOnline())
    refusal = "Can't run graphics performance test while online";
  else if (!StHost().GameRunning()) {
    if (m_host) m_host->NotifyMsg(UIM_SETTINGS_GRAPHICS_TEST, 0, 0);
    return;
  } else
    refusal = "Can't run graphics performance test while in a game";
  feMessageBoxArgs a;
  a.title = Tx("Error");
  a.body = Tx(refusal);
  a.first = Tx("OK");
  // The box is opened in the settings dialog's manager if there is one, otherwise in the global
  // one.
  feMessageBox(m_host && m_host->m_manager ? m_host->m_manager : g_DlgMan, GetDisplay(), a);
}

void gwGraphicSettings::Apply() {
  SettingsHost& h = StHost();
  // Read before anything is stored, because the tests below need the earlier values to detect a
  // change.
  const int oldShadows = h.GetPref(kShadowsSlot), oldFsaa = h.GetPref(kFsaaSlot),
            oldVSync = h.GetPref(kVSyncSlot);
  const int fsaa = Index(m_antiAliasing), vsync = Index(m_vsync);
  h.SetPref(kFsaaSlot, fsaa);
  h.SetPref(kBrightnessSlot, 10 * Index(m_brightness) + 10);
  h.SetPref(kVSyncSlot, vsync);
  h.SetPref(UP_HIGH_RES_TEXTURES, Index(m_textures));
  h.SetPref(UP_POLY_COUNT, Index(m_polyCount));
  h.SetGamma(h.GetPref(kBrightnessSlot));
  h.SetPref(UP_ANISOTROPIC, Index(m_anisotropy));
  // Asked only after the other quality settings are written, since the answer depends on the
  // stored slots. When it is false, shadows are stored as 0 whatever the row holds.
  const int shadows = h.IsMaxGraphics() ? Index(m_shadows) : 0;
  h.SetPref(kShadowsSlot, shadows);
  // The reset is limited to a change in anti-aliasing or shadows, so saving other options does not
  // trigger it.
  if (fsaa != oldFsaa || shadows != oldShadows) h.ResetDevice(fsaa);
  const int mode = Index(m_videoMode);
  // A newly chosen mode is requested by its code. If the mode is the same but the sync setting
  // changed, the current mode is requested again. With modes A, B and C and B current, choosing C
  // sends C's code, while changing only the sync sends B's.
  if (m_modeCount > 0) {
    if (mode != m_currentMode && mode < m_modeCount)
      h.RequestVideoMode(m_modeCodes[mode]);
    else if (vsync != oldVSync && m_currentMode >= 0 && m_currentMode < m_modeCount)
      h.RequestVideoMode(m_modeCodes[m_currentMode]);
  }
  h.SetVSync(h.GetPref(kVSyncSlot));
  h.InvalidateTableGraphics();
  const int fps = 10 * Index(m_fpsLimit) + 30;
  h.SetPref(UP_FPS_LIMIT, fps);
  // The limit becomes the time for one frame: 60 per second gives 1 / 60, about 0.0167 seconds.
  h.SetFramePeriod(1.0f / (float)fps);
}

// Undoes PreviewBrightness in the same two places. The page's other preferences are written only
// in Apply and need no restoring.
void gwGraphicSettings::Revert() {
  StHost().SetGamma(m_savedBrightness);
  StHost().SetPref(kBrightnessSlot, m_savedBrightness);
}

int32_t gwGraphicSettings::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_SETFOCUS)
    Info(SettingsCategoryIcon(gwSettings2::PAGE_GRAPHICS), SettingsCategoryText(gwSettings2::PAGE_GRAPHICS));
  if (message == WM_INITDIALOG) return OnInitDialog();
  if (message != WM_COMMAND) return uiDlg::NotifyMsg(message, wParam, lParam);
  const uint32_t code = wParam >> 16;
  const int id = (int)(wParam & 0xFFFF);
  const bool stepped = code == UI_CODE_ROWCLICK, focused = code == UI_CODE_LISTSETFOCUS;
  switch (id) {
    case 17:
      if (stepped || focused)
        Info(nullptr,
             "Set the Video Mode. Choose desktop to have Rackhall in a window on your desktop. All the other "
             "modes are full screen. For LCD monitors best quality will be the native resolution of the LCD "
             "panel.");
      break;
    case 14:
      if (focused) Info(nullptr, "Sets screen brightness level (full screen modes only).");
      // Focus alone already applies and stores the selected brightness; a click does so again with
      // the new selection.
      if (stepped || focused) PreviewBrightness();
      break;
    case 16:
      // The clamp keeps the index inside the four texts, so -1 would show the text for Off.
      if (stepped || focused) Info(nullptr, kVSyncHelp[std::clamp(Index(m_vsync), 0, 3)]);
      break;
    case 41:
      if (focused)
        Info(nullptr,
             "Limits the frames per second the game can run. This is used for desktop and for full screen "
             "modes "
             "when Vertical Sync is set to off.");
      break;
    case 13:
      if (focused)
        Info(nullptr,
             "Set anti-aliasing level. Higher settings look better but frame rate of game may suffer if your "
             "video card is not powerful enough.");
      break;
    case 31:
      if (focused)
        Info(nullptr,
             "Anisotropic filtering makes texture images look better when viewed at low angles. Higher "
             "settings "
             "look better but the frame rate of game may suffer if your video card is not powerful enough.");
      break;
    case 37:
      if (focused)
        Info(nullptr,
             "Texture resolution can be lowered if frame rate is choppy. Video cards with less than 128MB of "
             "dedicated video memory, or slower GPUs, may need to run Low resolution . As long as the frame "
             "rate "
             "is smooth, this should be set to High.");
      break;
    case 39:
      if (focused)
        Info(nullptr,
             "Number of polys drawn for scene. Should normally be set to high unless your computer is having "
             "frame rate problems.");
      break;
    case 35:
      // A button reports focus with a different code from the lists, so its help is tested
      // separately.
      if (code == UI_CODE_SETFOCUS)
        Info(nullptr,
             "Runs a graphics performance test for the computer and sets the Background, Anti-Aliasing, "
             "Anisotropy, and Texture Resolution. This is not necessarily the best settings but should give "
             "settings the game runs well with. You can always further adjust to suit your computer.");
      if (code == UI_CODE_CLICKED) OnAutoSet();
      break;
    default:
      break;
  }
  return 0;
}
