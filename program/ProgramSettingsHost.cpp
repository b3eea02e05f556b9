/*
 * Carries the settings dialog's choices to the running application, camera, sound, key table and
 * chat, and reads back what they support. Most calls are plain forwards that do nothing, or give a
 * neutral answer, while their target does not exist yet. One static host object serves the dialog
 * from installation until removal, when the host pointer is cleared. Key changes pass through an
 * edit copy that is loaded, altered, then set and stored.
 */
#include "program/ProgramSettingsHost.h"

#include "app/FrameD3DApp.h"
#include "app/GameLink.h"
#include "app/game/FrontEndLink.h"
#include "app/keys/CommandTable.h"
#include "app/keys/Input.h"
#include "app/keys/KeymapStore.h"
#include "app/sound/SoundRoom.h"
#include "app/sound/SoundSystem.h"
#include "dialogs/status/gwStatus.h"
#include "engine/math/geMath.h"
#include "engine/prefs/UserPrefs.h"
#include "engine/time/geGameClock.h"
#include "match/game/GameSet.h"
#include "online/chat/Chat.h"
#include "online/net/OnlineSession.h"
#include "platform/gfx/gfxSwapControl.h"
#include "render/LoadScene.h"
#include "render/camera/Camera.h"
#include "render/camera/Reorient.h"
#include "render/scene/BumpMesh.h"
#include "render/table/TableGraphics.h"

void ProgramSettingsHost::UpdateHelpLine() {
  if (g_Status) g_Status->UpdateHelpLine();
}
void ProgramSettingsHost::ResetPanels() {
  if (g_Status) g_Status->ResetPanels();
}
void ProgramSettingsHost::DisplayResize() { GetGameLink()->DisplayResize(); }

// A game set that exists but is idle does not count as a running game.
bool ProgramSettingsHost::GameRunning() { return g_GameSet && !g_GameSet->IsIdle(); }
void ProgramSettingsHost::RequestInGameMenuClose() { GetFrontEndLink()->ShowInGameMenu(false); }

void ProgramSettingsHost::SetCameraSpeed(int speed) {
  if (g_Reorient) g_Reorient->SetSpeed(speed);
}
void ProgramSettingsHost::SetCameraFov(float degrees) {
  if (g_Camera) g_Camera->SetFOV(degrees);
}
void ProgramSettingsHost::SetupViewFov() { ::SetupViewFOV(); }
// Gives the eye position in target and the z axis of the camera's orientation in axisZ, both
// narrowed to float. When it returns false neither array has been written.
bool ProgramSettingsHost::GetCameraFrame(float target[3], float axisZ[3]) {
  if (!g_Camera) return false;
  Vec3 z;
  QuatAxisZ(z, g_Camera->GetOrientationQuat());
  const double* eye = g_Camera->GetView().eye;
  for (int i = 0; i < 3; ++i) target[i] = (float)eye[i];
  axisZ[0] = (float)z.x, axisZ[1] = (float)z.y, axisZ[2] = (float)z.z;
  return true;
}

int ProgramSettingsHost::GetVideoModeList(char (*texts)[64], int capacity, int* codes, int* count) {
  // The qualified call runs the base class's own answer; an unqualified one would come straight
  // back here and never end.
  if (!g_FrmApp) return SettingsHost::GetVideoModeList(texts, capacity, codes, count);
  return g_FrmApp->GetVideoModeList(texts, capacity, codes, count);
}
int ProgramSettingsHost::GetMultiSampleTypes(uint32_t* out, int maximum) {
  return g_FrmApp ? g_FrmApp->GetMultiSampleTypes(out, maximum)
                  : SettingsHost::GetMultiSampleTypes(out, maximum);
}
int ProgramSettingsHost::GetMaxAnisotropy() {
  // Zero tells the dialog that anisotropic filtering is not available, either for want of an
  // application or of the capability.
  return g_FrmApp && g_FrmApp->CanFilterAnisotropic() ? (int)g_FrmApp->m_caps.MaxAnisotropy : 0;
}
bool ProgramSettingsHost::HasShaderModel3() { return g_FrmApp && g_FrmApp->CheckShaderModel(3); }
void ProgramSettingsHost::SetGamma(int brightness) {
  if (g_FrmApp) g_FrmApp->SetGamma(brightness);
}
// Besides answering, this passes the result to the bump meshes, so calling it has an effect and it
// should not be treated as a pure query.
bool ProgramSettingsHost::IsMaxGraphics() {
  // Asked once the dialog has stored its choices: the meshes follow them at once.
  const bool max = ProgramMaxGraphics();
  BumpMesh::SetMaxGraphics(max);
  return max;
}
void ProgramSettingsHost::ResetDevice(int multisampleIndex) {
  if (!g_FrmApp) return;
  // The index is stored first so that it is already in place when the reset runs; the game is
  // marked changed only after the device has been reset.
  g_FrmApp->m_multisampleIndex = multisampleIndex;
  g_FrmApp->ResetDevice();
  GetGameLink()->MarkChanged();
}
void ProgramSettingsHost::RequestVideoMode(int code) {
  // Only records the wanted mode as pending; the switch is not made in this call.
  if (g_FrmApp) g_FrmApp->SetPendingVideoMode(code);
}
void ProgramSettingsHost::SetVSync(int mode) {
  // Without an application neither the stored interval nor the running context is touched, so the
  // two stay in step.
  if (!g_FrmApp) return;
  // The next device set-up takes the mode; the running context follows at once.
  g_FrmApp->SetPresentInterval(mode);
  gfxApplyVSyncMode(mode);
}
void ProgramSettingsHost::SetFramePeriod(float seconds) {
  if (g_FrmApp) g_FrmApp->SetFramePeriod(seconds);
}
void ProgramSettingsHost::InvalidateTableGraphics() {
  if (g_TableGraphics) g_TableGraphics->Invalidate();
}
void ProgramSettingsHost::RunGraphicsPerformanceTest() {
  if (g_FrmApp) g_FrmApp->GraphicsPerformanceTest(true);
}

bool ProgramSettingsHost::ApplyTableColor(int) {
  // False means no table is loaded to recolour. The colour argument is ignored, as the scene's
  // call takes none.
  if (!g_LoadScene || !g_LoadScene->IsTableLoaded()) return false;
  g_LoadScene->ApplyTableColor();
  return true;
}

// The leading colons pick the free function; without them the method would call itself without
// end.
void ProgramSettingsHost::SetEffectsVolume(int volume) { ::SetEffectsVolume(volume); }
void ProgramSettingsHost::SetMusicVolume(int volume) {
  if (g_SoundRoom) g_SoundRoom->SetMusicVolume(volume);
}
void ProgramSettingsHost::PlayEffectSound(int effect, int volume, const float*) {
  // The mixer has no positions: the sample plays in the middle.
  ::PlayEffectSound(effect, volume, GameClockGetSeconds());
}

int ProgramSettingsHost::KeyCommandCount() { return kCommandCount; }
SettingsKeyCommand ProgramSettingsHost::KeyCommand(int command) {
  SettingsKeyCommand out;
  // An index outside the table gives a default-constructed record, so callers may probe without a
  // prior range check.
  if (command < 0 || command >= kCommandCount) return out;
  const CommandEntry& c = KM_GetCommand(command);
  out.name = c.name, out.key = c.key, out.flags = c.flags, out.help = c.help;
  return out;
}
// Hands out the key table's own edit array rather than a copy, so writes through the pointer
// change the pending bindings directly.
int32_t* ProgramSettingsHost::EditKeys() { return KM_EditKeys(); }
void ProgramSettingsHost::LoadEditKeys(bool defaults) {
  if (defaults)
    KM_GetDefaultKeys();
  else
    KM_GetKeys();
}
void ProgramSettingsHost::SetKeys() {
  // The edited keys are set before they are stored, so that the store receives the new bindings.
  KM_SetKeys();
  KM_StoreKeys();  // the store writes the rebound keys when the window closes
}
int ProgramSettingsHost::FindDuplicateKey() { return KM_FindDuplicateKey(); }
const char* ProgramSettingsHost::KeyString(uint16_t code) { return KM_MakeKeyString(code); }

namespace {
ProgramSettingsHost g_settingsHost;
}

bool ProgramMaxGraphics() {
  // Shader model 3 is a hard condition: without it the preferences are not even read.
  if (!g_FrmApp || !g_UserPrefs || !g_FrmApp->CheckShaderModel(3)) return false;
  // All four settings must pass together. Anisotropy 8 with the other three at 1 qualifies;
  // anisotropy 7, or any other at 0, does not.
  return g_UserPrefs->Get(UP_ANISOTROPIC) > 7 && g_UserPrefs->Get(UP_FSAA) > 0 &&
         g_UserPrefs->Get(UP_POLY_COUNT) > 0 && g_UserPrefs->Get(UP_HIGH_RES_TEXTURES) > 0;
}

void InstallProgramSettings() {
  // The host is set before the opener is registered, so a dialog opened from the menu finds it in
  // place.
  SetSettingsHost(&g_settingsHost);
  InstallSettingsOpener();
}
void RemoveProgramSettings() { SetSettingsHost(nullptr); }

bool ProgramSettingsHost::IsOnline() { return OnlineSession::IsOnline(); }

void ProgramSettingsHost::SetChatFont(int size) {
  ::SetChatFont(size);
  // The current chat is shown again after the font is set, so that it is laid out with the new
  // size.
  if (g_CurrentChat) g_CurrentChat->Show();
}
