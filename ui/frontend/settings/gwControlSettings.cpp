/*
 * Builds the page of miscellaneous options, loads its rows from the preferences and stores them
 * again in Apply. Apply compares table color, HUD level and the two font sizes with the stored
 * values, so that their extra work runs only on a change. Training is handled apart, because its
 * preference holds more than this page edits: the whole value is kept in m_trainingValue from
 * WM_INITDIALOG until Apply. Apply therefore relies on the page having been initialized first.
 */
#include "ui/frontend/settings/gwControlSettings.h"

#include "engine/prefs/UserPrefSlot.h"
#include "ui/frontend/feBuild.h"
#include "ui/frontend/settings/SettingsHost.h"
#include "ui/frontend/settings/gwSettings2.h"
#include "ui/toolkit/uiTextList.h"

namespace {
// Entry 0 is the text for off and entry 1 the text for on, matching the order of the Training
// list.
const char* const kTrainingHelp[2] = {
    "Training is off, you will not be asked to train again. Turn on to get training prompt when selecting "
    "Quick "
    "Play or Career Play.",
    "Training is on, you will be asked to train when selecting Quick Play or Career Play from Main Menu."};
}  // namespace

bool gwControlSettings::CreateDlg(geDisplay* display, geInput* input, geLang* lang, gwSettings2* host) {
  if (!CreatePage(display, input, lang, host, geRect{23200, 11136, 65120, 57642}, 1024, "beachhouse.tga"))
    return false;
  m_feltDetail = MakeRow({43}, "Felt Detail", 0, 1);
  m_tableColor = MakeRow({35}, "Table Color", 0, 2);
  m_background = MakeRow({46}, "Background", 0, 3);
  m_training = MakeRow({28, 44, 45}, "Training", 0, 4);
  m_statusHud = MakeRow({41}, "Status HUD", 1, 1);
  // The two font boxes are a little wider than half a row: "Normal" fits
  // between their arrows.
  m_gameFont =
      MakeRowAt({40}, "Game Font", geRect{21408, 6357, 29856, 9002}, geRect{21152, 9002, 30304, 11648},
                geRect{20512, 8917, 30752, 11562}, true, 0x10000A11);
  m_chatFont =
      MakeRowAt({42}, "Chat Font", geRect{32288, 6357, 40736, 9002}, geRect{31968, 9002, 41120, 11562},
                geRect{31392, 8917, 41632, 11562}, true, 0x10000A11);
  m_scaleMenus = MakeRow({53}, "Scale Menus", 1, 3);
  m_prompting = MakeRow({48}, "Prompting", 1, 4);
  // Seven rows form the focus ring. Scale Menus and Prompting stay outside it and get their own
  // links below.
  uiWnd* ring[7] = {m_feltDetail, m_tableColor, m_background, m_training,
                    m_statusHud,  m_gameFont,   m_chatFont};
  fe::LinkCycle(ring, 7);
  // Set after the ring has been linked, so that this link to Status HUD is the one that stands.
  if (m_gameFont) m_gameFont->SetFocusLink(LINK_3, m_statusHud);
  // Gives both rows outside the ring the same two neighbors, Game Font and Felt Detail. The null
  // test covers a row that could not be made.
  for (uiTextList* l : {m_prompting, m_scaleMenus})
    if (l) l->SetFocusLinks(m_gameFont, m_feltDetail);
  return m_built;
}

int32_t gwControlSettings::OnInitDialog() {
  SettingsHost& h = StHost();
  Fill(m_training, {"Off", "On"}, m_lang);
  // Keeps the complete slot value and shows only bit 0. A stored 6 selects Off and a stored 7
  // selects On; the higher bits go back unchanged in Apply.
  m_trainingValue = h.GetPref(UP_TRAINING);
  Select(m_training, m_trainingValue & 1);
  Fill(m_tableColor, {"Default Color", "Green", "Blue", "Tan", "Red", "Purple", "Dark Gray"}, m_lang);
  Select(m_tableColor, h.GetPref(UP_TABLE_COLOR));
  Fill(m_statusHud, {"Minimal HUD", "Players HUD", "Top HUD", "Full HUD"}, m_lang);
  Select(m_statusHud, h.GetPref(UP_STATUS_HUD));
  // The stored size is the position in this list, not the signed number shown: Normal is 4 and
  // "+2" is 6. The chat list below uses the same positions but ends at "+5", one entry earlier.
  Fill(m_gameFont, {"-4", "-3", "-2", "-1", "Normal", "+1", "+2", "+3", "+4", "+5", "+6"}, m_lang);
  Select(m_gameFont, h.GetPref(UP_GAME_FONT_SIZE));
  Fill(m_chatFont, {"-4", "-3", "-2", "-1", "Normal", "+1", "+2", "+3", "+4", "+5"}, m_lang);
  Select(m_chatFont, h.GetPref(UP_CHAT_FONT_SIZE));
  Fill(m_feltDetail, {"Off", "On"}, m_lang);
  Select(m_feltDetail, h.GetPref(UP_GRAPHICS_FELT_DETAIL));
  Fill(m_background, {"Off", "On"}, m_lang);
  Select(m_background, h.GetPref(UP_GRAPHICS_BACKGROUND));
  Fill(m_prompting, {"Off", "On"}, m_lang);
  Select(m_prompting, h.GetPref(UP_PROMPTS));
  Fill(m_scaleMenus, {"Off", "Up to 150%", "Up to 200%", "Unlimited"}, m_lang);
  Select(m_scaleMenus, h.GetPref(UP_SCALE_MENUS));
  return 1;
}

void gwControlSettings::Apply() {
  SettingsHost& h = StHost();
  // The comparison has to come before SetPref, which would make both values equal. An unchanged
  // color skips the recoloring of the table.
  if (const int color = Index(m_tableColor); color != h.GetPref(UP_TABLE_COLOR)) {
    h.SetPref(UP_TABLE_COLOR, color);
    h.ApplyTableColor(color);
  }
  // Replaces bit 0 and keeps the others: from a stored 6, On writes 7 and Off writes 6 again. An
  // index other than 1 counts as Off.
  h.SetPref(UP_TRAINING, Index(m_training) == 1 ? (m_trainingValue | 1) : (m_trainingValue & ~1));
  // HUD level and game font both need the panels rebuilt. The flag collects the two, so
  // ResetPanels runs at most once, after both values are stored.
  bool resetPanels = false;
  // The comma joins both actions into the body of the if, so the flag is set only when the value
  // changed.
  if (const int hud = Index(m_statusHud); hud != h.GetPref(UP_STATUS_HUD))
    h.SetPref(UP_STATUS_HUD, hud), resetPanels = true;
  if (const int font = Index(m_gameFont); font != h.GetPref(UP_GAME_FONT_SIZE))
    h.SetPref(UP_GAME_FONT_SIZE, font), resetPanels = true;
  if (const int chat = Index(m_chatFont); chat != h.GetPref(UP_CHAT_FONT_SIZE)) {
    h.SetPref(UP_CHAT_FONT_SIZE, chat);
    // Passes on the size as the host reads it back after the write, and the display layout follows
    // once the font is set.
    h.SetChatFont(h.GetPref(UP_CHAT_FONT_SIZE));
    h.DisplayResize();
  }
  h.SetPref(UP_GRAPHICS_FELT_DETAIL, Index(m_feltDetail));
  h.SetPref(UP_GRAPHICS_BACKGROUND, Index(m_background));
  h.SetPref(UP_PROMPTS, Index(m_prompting));
  // Runs on every Apply, after the prompting preference has been written, so the help line is
  // updated with the new value in place.
  h.UpdateHelpLine();
  if (resetPanels) h.ResetPanels();
  h.SetPref(UP_SCALE_MENUS, Index(m_scaleMenus));
}

int32_t gwControlSettings::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_SETFOCUS)
    Info(SettingsCategoryIcon(gwSettings2::PAGE_MISC), SettingsCategoryText(gwSettings2::PAGE_MISC));
  if (message == WM_INITDIALOG) return OnInitDialog();
  if (message != WM_COMMAND) return uiDlg::NotifyMsg(message, wParam, lParam);
  const uint32_t code = wParam >> 16;
  const int id = (int)(wParam & 0xFFFF);
  const bool stepped = code == UI_CODE_ROWCLICK, focused = code == UI_CODE_LISTSETFOCUS;
  // Only row clicks and list focus lead to help; other notifications end here.
  if (!stepped && !focused) return 0;
  const char* text = nullptr;
  switch (id) {
    case 28:
      // Training and Status HUD answer clicks and focus alike and return at once. The Training
      // text follows the current choice, and an index other than 1 shows the text for off.
      Info(nullptr, kTrainingHelp[Index(m_training) == 1 ? 1 : 0]);
      return 0;
    case 41:
      Info(
          "icons/HUD_Icon.tga",
          "Sets how much HUD information is present on the display. Select from Minimal which is pretty much "
          "nothing but alerts to Full HUD which is everything.");
      return 0;
    case 35:
      text =
          "Set Table Color to Default for the original table color for the selected room or set to a color "
          "of "
          "your choice.";
      break;
    case 40:
      text =
          "Size adjustment for the in game font. The in game font will automatically resize based on the "
          "resolution of the Rackhall window. This setting changes the base setting to smaller or larger.";
      break;
    case 42:
      text = "Size adjustment for the chat font, resolution independent.";
      break;
    case 43:
      text =
          "The dirt, markings, and other detail on the textures can be turned off if you wish to play on "
          "pristine looking table cloth";
      break;
    case 46:
      text =
          "Turns off/on room background. This can be used to speed up frame rate on slower systems and/or "
          "allow "
          "higher quality graphics settings.";
      break;
    case 48:
      text =
          "Turns off/on in game basic controls prompting. The prompting is for new users to help them learn "
          "the "
          "basic Rackhall controls. Clicking the X on the prompt string, will take down the prompt and also "
          "turn this setting to off (Use ALT key to get a cursor).";
      break;
    default:
      break;
  }
  // The remaining rows have one fixed text, shown on focus only, so stepping through their choices
  // does not set it again. An unknown id leaves text null and shows nothing.
  if (text && focused) Info(nullptr, text);
  return 0;
}
