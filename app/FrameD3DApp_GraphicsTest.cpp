#include <cstdio>

#include "app/FrameD3DApp.h"
#include "app/GameLink.h"
#include "app/GraphicsTestChoice.h"
#include "app/UserPrefs.h"
#include "app/game/FrontEndLink.h"
#include "app/game/GameProc.h"
#include "engine/lang/geLang.h"
#include "engine/log/geMessageLogger.h"
#include "engine/time/geTimer.h"
#include "ui/toolkit/uiDlgMan.h"

namespace {

const char* Lang(const char* t) { return g_LangGm ? g_LangGm->GetText(t) : t; }

void SetPref(int slot, int value) {
  if (g_UserPrefs) g_UserPrefs->Set(slot, value);
}

}  // namespace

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
  m_posting = true;
  GetGameLink()->MarkChanged();
  Render();
  const int m = m_multisampleCount > 0 ? m_multisampleCount : 1;
  const int a = CanFilterAnisotropic() ? (int)m_caps.MaxAnisotropy : 0;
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
  int currentFsaa = m_multisampleIndex, currentAniso = g_UserPrefs ? g_UserPrefs->Get(UP_ANISOTROPIC) : 0;
  // One measurement: milliseconds per drawn frame, averaged over 30 frames.
  auto measure = [&](int aniso, int fsaa, const char* name) {
    if (fsaa != currentFsaa) {
      m_multisampleIndex = fsaa;
      ResetDevice();
      currentFsaa = fsaa;
    }
    RenderSetup(3);
    Render();
    if (aniso != currentAniso) {
      SetPref(UP_ANISOTROPIC, aniso);
      currentAniso = aniso;
    }
    RenderSetup(1);
    m_sceneOnly = true;
    DrawTestFrame();
    geTimer probe(1000000);
    const int64_t start = probe.GetTicks();
    for (int i = 0; i < 30; ++i) DrawTestFrame();
    const double average = (double)(probe.GetTicks() - start) / 30.0 / 1000.0;
    geLogPrintf(g_MessageLogger, 0, 1, "%s - average %f ms", name, average);
    m_sceneOnly = false;
    return average;
  };
  GraphicsMeasurements r;
  r.maxAverage = measure(a, m - 1, "GPF Max Graphics");
  if (r.maxAverage >= 12.0) {
    r.baseline = measure(0, 0, "GPF Anisio 0, FSAA 0");
    geLogPrintf(g_MessageLogger, 0, 1, "baseline, nothing on average = %f", r.baseline);
    if (r.baseline <= 30.0) {
      const int h = a / 2;
      r.anisoHalfAverage = h > 0 ? measure(h, 0, "GPF Aniso Half, FSAA 0") : r.baseline;
      const double halfCost = r.anisoHalfAverage - r.baseline;
      geLogPrintf(g_MessageLogger, 0, 1, "Ansio half level %d cost = %f", h, halfCost);
      if (halfCost < 6.0 && a > 0) {
        r.anisoFullAverage = measure(a, 0, "GPF Aniso Full, FSAA 0");
        geLogPrintf(g_MessageLogger, 0, 1, "Ansio level %d cost = %f", a, r.anisoFullAverage - r.baseline);
      }
      const int q = m / 2;
      r.fsaaHalfAverage = measure(0, q, "GPF Ansio 0, FSAA Half");
      geLogPrintf(g_MessageLogger, 0, 1, "FSAA Half level %d cost = %f", q, r.fsaaHalfAverage - r.baseline);
      if (r.fsaaHalfAverage < 16.0) {
        r.fsaaFullAverage = measure(0, m - 1, "GPF Ansio 0, FSAA Full");
        geLogPrintf(g_MessageLogger, 0, 1, "FSAA Full level %d cost = %f", m - 1,
                    r.fsaaFullAverage - r.baseline);
      }
    }
  }
  const GraphicsChoice c = ChooseGraphicsSettings(r, m, a);
  SetPref(UP_ANISOTROPIC, c.anisotropy);
  SetPref(UP_FSAA, c.fsaa);
  SetPref(UP_POLY_COUNT, c.polyCount);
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
  g_GameProc->QuitGame(255, 0);
  if (g_DlgMan) g_DlgMan->PopAll(true);
  if (openSettings) GetFrontEndLink()->OpenGraphicsSettings();
}
