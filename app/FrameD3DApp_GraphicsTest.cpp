/*
 * Measures how fast the device draws a real table scene and turns the timings into graphics
 * preferences. The test starts a two-player game in a fixed room, gives a measuring lambda to
 * MeasureGraphics and passes the results to ChooseGraphicsSettings. The lambda changes preferences
 * and the anti-aliasing level as it goes, so the chosen values have to be written after the last
 * measurement. m_posting stays set from the first notice until then, and both early exits clear it
 * and close the dialogs.
 */
#include <cstdio>

#include "app/FrameD3DApp.h"
#include "app/GameLink.h"
#include "app/GraphicsTestChoice.h"
#include "app/game/FrontEndLink.h"
#include "app/game/GameProc.h"
#include "engine/lang/geLang.h"
#include "engine/log/geMessageLogger.h"
#include "engine/prefs/UserPrefs.h"
#include "engine/time/geTimer.h"
#include "platform/gfx/gfxDevice.h"
#include "ui/toolkit/uiDlgMan.h"

namespace {

// Without a language table the English text itself is used.
const char* Lang(const char* t) { return g_LangGm ? g_LangGm->GetText(t) : t; }

void SetPref(int slot, int value) {
  if (g_UserPrefs) g_UserPrefs->Set(slot, value);
}

}  // namespace

// The measuring lambda calls this once uncounted, then again for the timed frames. The game is
// marked changed before each DrawFrame, inside the scene that BeginScene opens.
void FrameD3DApp::DrawTestFrame() {
  Clear();
  BeginScene();
  GetGameLink()->MarkChanged();
  DrawFrame();
  EndScene();
}

void FrameD3DApp::GraphicsPerformanceTest(bool openSettings) {
  if (g_DlgMan) g_DlgMan->PopAll(true);
  GetFrontEndLink()->MessageBox(
      "Graphics Performance Test",
      "Running graphics performance test. Please wait this could take up to a minute to complete.\n This "
      "test will "
      "setup the graphics options to a reasonable setting. You can further tweak in Settings/Graphics.",
      nullptr);
  // Keeps DrawGameCursor from drawing during the test, so each way out must clear it again.
  m_posting = true;
  GetGameLink()->MarkChanged();
  Render();
  const int m = m_multisampleCount > 0 ? m_multisampleCount : 1;
  // Zero tells the measuring and choosing steps that the device has no anisotropic filtering to
  // try.
  const int a = CanFilterAnisotropic() ? (int)m_caps.MaxAnisotropy : 0;
  // Measured with the high poly count, set before the game starts; the choice below may lower it.
  SetPref(UP_POLY_COUNT, 1);
  const char* room = "Hard Times";
  if (!g_GameProc || GetLocationLink()->GetRoomIndex(room) < 0) {
    geLogPrintf(g_MessageLogger, 0, 0,
                " FrameD3DApp::GraphicsPerformanceTest - Whut Whoa - room %s not found", room);
    m_posting = false;
    if (g_DlgMan) g_DlgMan->PopAll(true);
    return;
  }
  GameStartSettings settings;
  std::snprintf(settings.room, sizeof settings.room, "%s", room);
  settings.gameType = 2;
  PendingPlayer players[2];
  std::snprintf(players[0].name, sizeof players[0].name, "%s", Lang("Player 1"));
  std::snprintf(players[1].name, sizeof players[1].name, "%s", Lang("Player 2"));
  TableSettings table;
  if (!g_GameProc->NewGame(settings, &table, 2, players, 0, 0, true)) {
    geLogPrintf(g_MessageLogger, 0, 0,
                " FrameD3DApp::GraphicsPerformanceTest - Whut Whoa - room %s not found", room);
    m_posting = false;
    if (g_DlgMan) g_DlgMan->PopAll(true);
    return;
  }
  // What the device and the preferences hold now, so that the lambda resets the device or writes
  // the preference just when a value differs.
  int currentFsaa = m_multisampleIndex, currentAniso = g_UserPrefs ? g_UserPrefs->Get(UP_ANISOTROPIC) : 0;
  // One measurement: milliseconds per drawn frame, averaged over 30 frames
  // or fewer once the choice is known (GraphicsMeasurementDone).
  auto measure = [&](int aniso, int fsaa, const char* name, const GraphicsLimits& limits) {
    if (fsaa != currentFsaa) {
      m_multisampleIndex = fsaa;
      ResetDevice();
      currentFsaa = fsaa;
    }
    RenderSetup(3);
    Render();
    // Has to come before RenderSetup(1), which reads this preference through SetAnisotropicFilter.
    if (aniso != currentAniso) {
      SetPref(UP_ANISOTROPIC, aniso);
      currentAniso = aniso;
    }
    RenderSetup(1);
    m_sceneOnly = true;
    DrawTestFrame();
    // The uncounted frame's drawing stays out of the measured time.
    if (GetDevice()) GetDevice()->WaitForDrawing();
    // A million ticks a second, so ticks / 1000 are milliseconds: 250,000 ticks over 30 frames
    // give about 8.3 ms a frame.
    geTimer probe(1000000);
    int frames = 0;
    const double average =
        MeasureGraphicsFrames([this] { DrawTestFrame(); },
                              [this] {
                                if (GetDevice()) GetDevice()->WaitForDrawing();
                              },
                              [&probe] { return (double)probe.GetTicks() / 1000.0; }, limits, &frames);
    geLogPrintf(g_MessageLogger, 0, 1, "%s - average %f ms over %d frames", name, average, frames);
    m_sceneOnly = false;
    return average;
  };
  const GraphicsMeasurements r = MeasureGraphics(measure, m, a);
  const GraphicsChoice c = ChooseGraphicsSettings(r, m, a);
  SetPref(UP_ANISOTROPIC, c.anisotropy);
  SetPref(UP_FSAA, c.fsaa);
  SetPref(UP_POLY_COUNT, c.polyCount);
  // A negative choice leaves the user's own setting alone; the same holds for the next two.
  if (c.background >= 0) SetPref(UP_GRAPHICS_BACKGROUND, c.background);
  if (c.highResTextures >= 0) SetPref(UP_HIGH_RES_TEXTURES, c.highResTextures);
  if (c.shadows >= 0) SetPref(UP_SHADOWS, c.shadows);
  m_posting = false;
  const bool bg = !g_UserPrefs || g_UserPrefs->Get(UP_GRAPHICS_BACKGROUND) != 0;
  const bool tex = !g_UserPrefs || g_UserPrefs->Get(UP_HIGH_RES_TEXTURES) != 0;
  geLogPrintf(g_MessageLogger, 0, 0,
              "GPF Setting: Background %s, Anti-Aliasing %d, Anisotropy %d, Texture Res %s, Poly Count %s",
              bg ? "On" : "Off", m_multisampleCount > 0 ? (int)m_multisampleTypes[c.fsaa] : 0, c.anisotropy,
              tex ? "High" : "Low", c.polyCount ? "High" : "Low");
  // The game was started for the test alone, so it ends here, before the settings may open.
  g_GameProc->QuitGame(255, 0);
  if (g_DlgMan) g_DlgMan->PopAll(true);
  if (openSettings) GetFrontEndLink()->OpenGraphicsSettings();
}
