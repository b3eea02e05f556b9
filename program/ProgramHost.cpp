/*
 * Serves the front-end dialogs by handing their requests to the running shell: the application
 * frame for rendering, the pointer and raw mouse reports, the sound room, the game procedure and
 * the preferences. The globals behind these can be null, so each method that uses one tests it
 * first and otherwise does nothing or returns a neutral value. A raw mouse measurement runs in
 * order: StartRawRecording, repeated TakeRawReport calls, then StopRawRecording.
 */
#include "program/ProgramHost.h"

#include "app/FrameD3DApp.h"
#include "app/GameLink.h"
#include "app/ShellServices.h"
#include "app/WinMain.h"
#include "app/game/GameFrame.h"
#include "app/game/GameProc.h"
#include "app/sound/SoundRoom.h"
#include "app/sound/SoundSystem.h"
#include "engine/prefs/UserPrefs.h"
#include "engine/time/geGameClock.h"

void ProgramHost::RenderNow() {
  if (!g_FrmApp || !g_FrmApp->IsDeviceReady()) return;
  // Marked before Render, so the frame drawn by this call already sees the change.
  GetGameLink()->MarkChanged();
  g_FrmApp->Render();
}

void ProgramHost::ClearHeldButtons() { GetGameLink()->ClearHeldButtons(); }
double ProgramHost::GameSeconds() { return GameClockGetSeconds(); }

std::string ProgramHost::ProgramFolder() { return GetProgramFolder(); }

bool ProgramHost::ShellOpen(const char* target) { return g_FrmApp && g_FrmApp->ShellOpen(target); }

void ProgramHost::Quit() { QuitMessage(); }
void ProgramHost::QuitWithSpawn(const char* path) { QuitMessageWithSpawn(path); }
// The leading :: selects the global function; without it the method would call itself without end.
void ProgramHost::CheckForNewVersion(int showUpToDate) { ::CheckForNewVersion(showUpToDate); }
std::string ProgramHost::ProductName() { return GetProductTitle(); }

std::string ProgramHost::ProductVersion() {
  char text[128];
  GetVersionText(text, sizeof text, true);
  return text;
}

#ifndef RH_PRIVATE_BUILD
#define RH_PRIVATE_BUILD "Linux"
#endif
std::string ProgramHost::PrivateBuild() { return RH_PRIVATE_BUILD; }

// The rack sound (effect 0) at the game's rack volume.
void ProgramHost::PlayRackSound() { PlayEffectSound(0, 65, GameClockGetSeconds()); }

// The main menu opens on the front end's sound set and music.
void ProgramHost::FrontEndSounds() {
  if (!g_SoundRoom) return;
  g_SoundRoom->LoadRoomSounds(SoundRoom::kDefaultRoom);
  g_SoundRoom->PlayMusic();
}

void ProgramHost::StartDemo() {
  if (g_GameProc) g_GameProc->StartDemo();
}

void ProgramHost::RaiseWindow() { RestoreMainWindow(); }

int ProgramHost::GetPref(int slot) {
  // Without preferences a read gives the slot's default while SetPref drops its value, so a value
  // set that early does not come back.
  return g_UserPrefs ? g_UserPrefs->Get(slot) : UserPrefs::DefaultOf(slot);
}

void ProgramHost::SetPref(int slot, int value) {
  if (g_UserPrefs) g_UserPrefs->Set(slot, value);
}

void ProgramHost::SetCursorPosition(int x, int y) {
  // The system pointer too: the measurement starts at the left edge, wherever
  // the click that opened it left the pointer.
  if (g_FrmApp) g_FrmApp->PlaceCursor(x, y);
}

void ProgramHost::SetGameCursor(bool on) {
  if (g_GameFrame) g_GameFrame->SetGameCursor(on);
}

void ProgramHost::StartRawRecording() {
  if (!g_FrmApp) return;
  // Emptied before capture starts, so that no report of an earlier recording is counted in the new
  // one.
  g_FrmApp->RawRing().Empty();
  g_FrmApp->SetRawCapture(true);
}

void ProgramHost::StopRawRecording() {
  if (g_FrmApp) g_FrmApp->SetRawCapture(false);
}

double ProgramHost::RawInterval() { return g_FrmApp ? g_FrmApp->GetMouseRawInterval() : 0.0; }

bool ProgramHost::TakeRawReport(uint32_t* buttons, int32_t* dx, int32_t* dy) {
  MouseRawSample s;
  // False means there is no frame or no report; the outputs then keep their old values. Any of the
  // three pointers may be null.
  if (!g_FrmApp || !g_FrmApp->GetMouseRawBuffer(&s)) return false;
  if (buttons) *buttons = s.buttons;
  if (dx) *dx = s.dx;
  if (dy) *dy = s.dy;
  return true;
}
