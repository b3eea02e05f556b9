/*
 * Turns two lists of eleven choices into volumes from 0 to 100, where a row's index is the volume
 * divided by ten. OnInitDialog loads the preferences into the lists, NotifyMsg sends each step
 * straight to the running sound, and only Apply writes preferences, which is why Revert can
 * restore the sound from them. m_previewActive and m_nextPreview connect a step in the effects
 * list with OnTick, which plays the sample.
 */
#include "ui/frontend/settings/gwSoundSettings.h"

#include "engine/prefs/UserPrefSlot.h"
#include "ui/frontend/settings/SettingsHost.h"
#include "ui/frontend/settings/gwSettings2.h"
#include "ui/toolkit/uiTextList.h"

namespace {
constexpr int kHardBallHit = 3;
}

bool gwSoundSettings::CreateDlg(geDisplay* display, geInput* input, geLang* lang, gwSettings2* host) {
  if (!CreatePage(display, input, lang, host, geRect{23200, 11136, 65120, 57642}, 1026, "beachhouse.tga"))
    return false;
  m_effects = MakeRow({9}, "Sound Effects", 0, 1);
  m_music = MakeRow({33}, "Music", 0, 2);
  if (m_effects) m_effects->SetFocusLinks(m_music, m_music);
  if (m_music) m_music->SetFocusLinks(m_effects, m_effects);
  return m_built;
}

int32_t gwSoundSettings::OnInitDialog() {
  // "Off" takes row 0, so the numbers 1 to 10 land on the rows of the same index.
  for (uiTextList* l : {m_effects, m_music}) {
    Fill(l, {"Off"}, m_lang);
    FillNumbers(l, 1, 10, 1, "%d");
  }
  // The division drops the remainder: a stored 75 selects row 7, which Apply would write back as
  // 70.
  Select(m_effects, StHost().GetPref(UP_EFFECTS_VOLUME) / 10);
  Select(m_music, StHost().GetPref(UP_MUSIC_VOLUME) / 10);
  m_previewActive = false;
  return 1;
}

void gwSoundSettings::OnEffectsStep() {
  Info(nullptr, "Sets volume for pool sound effects");
  StHost().SetEffectsVolume(10 * Index(m_effects));
  m_previewActive = true;
  // Each step moves the next sample to half a second from now, so quick stepping stays quiet until
  // it pauses.
  m_nextPreview = (float)StHost().GameSeconds() + 0.5f;
}

void gwSoundSettings::OnTick(uint32_t wParam, uint32_t time) {
  if (m_previewActive) {
    const float now = (float)StHost().GameSeconds();
    if (now > m_nextPreview) {
      m_nextPreview = now + 0.5f;
      float t[3] = {0, 0, 0}, a[3] = {0, 0, 0};
      StHost().GetCameraFrame(t, a);
      // Reorders the axes to (x, z, -y) while moving ahead along a: t = (10, 20, 30) with a = (0,
      // 0, 1) gives (10, 70, -20).
      const float at[3] = {t[0] + 40.0f * a[0], t[2] + 40.0f * a[2], -(t[1] + 60.0f * a[1])};
      StHost().PlayEffectSound(kHardBallHit, 100, at);
    }
  }
  uiDlg::OnTick(wParam, time);
}

void gwSoundSettings::Apply() {
  StHost().SetPref(UP_MUSIC_VOLUME, 10 * Index(m_music));
  StHost().SetPref(UP_EFFECTS_VOLUME, 10 * Index(m_effects));
}

void gwSoundSettings::Revert() {
  StHost().SetEffectsVolume(StHost().GetPref(UP_EFFECTS_VOLUME));
  StHost().SetMusicVolume(StHost().GetPref(UP_MUSIC_VOLUME));
}

int32_t gwSoundSettings::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_SETFOCUS)
    Info(SettingsCategoryIcon(gwSettings2::PAGE_SOUND), SettingsCategoryText(gwSettings2::PAGE_SOUND));
  if (message == WM_INITDIALOG) return OnInitDialog();
  if (message != WM_COMMAND) return uiDlg::NotifyMsg(message, wParam, lParam);
  // The notification code is in the high word and the control id in the low word; 9 and 33 are the
  // list ids given to MakeRow.
  const uint32_t code = wParam >> 16;
  const int id = (int)(wParam & 0xFFFF);
  if (id == 9) {
    if (code == UI_CODE_ROWCLICK) OnEffectsStep();
    if (code == UI_CODE_LISTSETFOCUS) Info(nullptr, "Sets volume for pool sound effects");
    // Without this the sample would go on repeating after the user has left the effects list.
    if (code == UI_CODE_LISTKILLFOCUS) m_previewActive = false;
  } else if (id == 33) {
    if (code == UI_CODE_ROWCLICK) {
      Info(nullptr, "Sets volume for music");
      StHost().SetMusicVolume(10 * Index(m_music));
    }
    if (code == UI_CODE_LISTSETFOCUS) Info(nullptr, "Sets volume for music");
  }
  return 0;
}
