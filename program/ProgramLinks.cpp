/*
 * Connects the program's own objects to the links through which the shell, the dialogs and the
 * match reach them, in two stages. InstallProgramLinks registers what can exist without a display
 * and hands DisplayReady and DisplayClosing to the shell as hooks. DisplayReady then adds the
 * status display, cue drawing, players database and computer opponent, and DisplayClosing takes
 * them away again. RemoveProgramLinks first closes the display stage, then clears the links, and
 * deletes the objects last. The objects in the unnamed namespace are shared by both stages.
 */
#include "program/ProgramLinks.h"

#include <set>
#include <string>

#include "app/FrameD3DApp.h"
#include "app/Registry.h"
#include "app/WinMain.h"
#include "app/game/FrontEndLink.h"
#include "app/game/GameFrame.h"
#include "dialogs/interface/DialogsLink.h"
#include "dialogs/setup/SetupOpeners.h"
#include "dialogs/status/StatusDisplay.h"
#include "engine/display/geDisplay.h"
#include "engine/lang/geLang.h"
#include "engine/log/LinkRegistry.h"
#include "engine/log/geMessageLogger.h"
#include "match/cues/CueIntersect.h"
#include "match/draw/CueDrawing.h"
#include "match/draw/CuePicking.h"
#include "match/draw/HandMarkerDraw.h"
#include "match/game/Game.h"
#include "match/links/PlayersLink.h"
#include "opponent/search/Opponent.h"
#include "platform/store/SteamApi.h"
#include "profiles/players/UIDatabase.h"
#include "program/ProgramCallShot.h"
#include "program/ProgramCareers.h"
#include "program/ProgramCueDisplay.h"
#include "program/ProgramDialogs.h"
#include "program/ProgramFrontEnd.h"
#include "program/ProgramGameSet.h"
#include "program/ProgramHost.h"
#include "program/ProgramInGame.h"
#include "program/ProgramMatchState.h"
#include "program/ProgramMovies.h"
#include "program/ProgramOnline.h"
#include "program/ProgramOpponentDb.h"
#include "program/ProgramPlayers.h"
#include "program/ProgramProTour.h"
#include "program/ProgramProfiles.h"
#include "program/ProgramSettingsHost.h"
#include "program/ProgramSetup.h"
#include "program/ProgramStartChecks.h"
#include "program/ProgramStatusInputs.h"
#include "program/ProgramStore.h"
#include "program/ProgramTraining.h"
#include "render/LoadScene.h"
#include "render/camera/Reorient.h"
#include "render/scene/BumpMesh.h"
#include "render/scene/MeshFactory.h"
#include "render/scene/SceneMatchLink.h"
#include "ui/frontend/FrontEndHost.h"
#include "ui/frontend/gwMainMenu.h"
#include "ui/toolkit/uiDlgMan.h"

namespace {
// These four are created in InstallProgramLinks and deleted in RemoveProgramLinks. The objects
// held by value below exist for the whole run, so clearing their links is enough.
ProgramHost* g_host = nullptr;
ProgramFrontEnd* g_frontEnd = nullptr;
ProgramDialogs* g_dialogs = nullptr;
ProgramSetup* g_setup = nullptr;
ProgramOpponentDb g_opponentDb;
ProgramPlayers g_players;
ProgramGameSet g_gameSet;
ProgramCallShot g_callShot;
ProgramCueDisplay g_cueDisplay;
ProgramMatchState g_matchState;
// Constructed after g_cueDisplay and destroyed before it, since objects of one file follow their
// order of declaration; it is given that object's address.
ProgramLocation g_location(&g_cueDisplay);
// True from DisplayReady until DisplayClosing. It makes a repeated call of either one harmless,
// which RemoveProgramLinks relies on when the closing hook has already run.
bool g_displayParts = false;
ProgramStatusInputs g_statusInputs;
ProgramInGame g_inGame;
HandMarkerDraw* g_handMarker = nullptr;

void Log(const char* text) { geLogPrintf(g_MessageLogger, 0, 3, "Program - %s", text); }
// Game types already reported; it is not cleared, so a type is logged once per run.
std::set<int> g_linksReported;

// The parts that draw or keep device objects: the display, input and language
// tables exist, the game's device start comes next.
void DisplayReady() {
  if (g_displayParts) return;
  g_displayParts = true;
  // Only this copy runs now: what a killed save left behind can go.
  RemoveStaleTemporaries();
  if (!CheckProgramContent(g_Display ? g_Display->m_arkMan : nullptr)) QuitMessageRefused();
  RestoreQuickPlayMemory();
  SetSetupDialogContext(g_DlgMan, g_Display, g_Input, g_LangUI);
  InstallLink<StatusInputs>(&g_statusInputs);
  if (!InstallStatusDisplay(g_Display, g_Input, g_LangUI)) Log("status display not available");
  g_frontEnd->statusInstalled = true;
  CueDrawHooks hooks;
  hooks.createMesh = [](const char* file, const char* folder, const char* archive, float scale) -> geMeshDX* {
    // Used only while there is no shared factory; it ends with this call, so nothing may keep a
    // pointer to it.
    MeshFactory local(g_Display);
    MeshFactory* factory = g_MeshFactory ? g_MeshFactory : &local;
    return factory->CreateInstance(file, folder, archive, MeshFactory::kAnyVertexType, 2, 1, scale, nullptr);
  };
  // Without a scene the scale is 1 / 1.125, about 0.889.
  hooks.meshScale = []() { return g_LoadScene ? g_LoadScene->GetModelScale() : 1.0f / 1.125f; };
  hooks.anisotropic = [](bool high) {
    if (!g_FrmApp) return;
    if (high)
      g_FrmApp->SetAnisotropicFilterHigh();
    else
      g_FrmApp->SetAnisotropicFilter();
  };
  // The hooks are filled in above because the drawing receives them in this call.
  InstallCueDrawing(g_Display, hooks);
  // Several room lights in the table's shaders only at maximum graphics.
  BumpMesh::SetMaxGraphics(ProgramMaxGraphics());
  // The call-shot prompt's clicks on the table overview.
  SceneMatchLink::SetPicker(
      [](const Matrix44& view, int x, int y) { return PickBallOrPocket(CueDrawingDisplay(), view, x, y); });
  g_cueDisplay.InstallTrackingDraw(g_Display);
  // The ball-in-hand marker on the table.
  g_handMarker = new HandMarkerDraw(g_Display);
  InstallLink<HandMarkerLink>(g_handMarker);
  // A failed read is logged and the start goes on. The read has to come before the database notice
  // is queued and before the opponent is installed below, as both depend on the database.
  if (!UI_Read_Database()) Log("players database could not be read: starting with an empty one");
  const std::string preferences = TakePreferencesNotice();
  if (!preferences.empty()) QueueStartNotice("Preferences", preferences);
  const std::string store = SteamStandIn_TakeStateNotice();
  if (!store.empty()) QueueStartNotice("Store", store);
  if (!UI_DatabaseNotice().empty()) {
    QueueStartNotice("Players", UI_DatabaseNotice());
    // Cleared once queued, so the same notice is not shown again if the display becomes ready a
    // second time.
    UI_ClearDatabaseNotice();
  }
  // The built-in opponents are computer players of the database.
  Opponent::SetPlayersDatabase(&g_opponentDb);
  Opponent::SetCallShotDialog(&g_callShot);
  // The database and the call-shot dialog are handed over before this call, so the opponent can
  // use them while it is being installed. The database is written only on success, which stores
  // whatever the installation changed in it.
  if (InstallOpponent(GetProcessorCount())) {
    UI_Write_Database();
  } else {
    Log("computer opponent not available");
  }
  // The match's players are the database's records from here on.
  ProgramPlayers::Install(&g_players);
  Log("screens, status display, cues and opponent installed");
}

void DisplayClosing() {
  if (!g_displayParts) return;
  g_displayParts = false;
  // The match's players are records of the database, so they are removed before it is freed. The
  // write must also come before the free, or changes since the last write would be lost.
  ProgramPlayers::Remove();
  UI_Write_Database();
  UI_Free_Database();
  RemoveOpponent();
  // The opponent is removed first; only then are the dialog and the database it was given taken
  // back.
  Opponent::SetCallShotDialog(nullptr);
  Opponent::SetPlayersDatabase(nullptr);
  // The table's geometry and the marker's lists go with the display.
  g_cueDisplay.TableClosed();
  // The link is emptied before the marker is deleted, so that nobody can reach a deleted object
  // through it.
  InstallLink<HandMarkerLink>(nullptr);
  delete g_handMarker;
  g_handMarker = nullptr;
  g_cueDisplay.RemoveTrackingDraw();
  SceneMatchLink::SetPicker(nullptr);
  UninstallCueDrawing();
  g_frontEnd->statusInstalled = false;
  RemoveStatusDisplay();
  InstallLink<StatusInputs>(nullptr);
  SetSetupDialogContext(nullptr, nullptr, nullptr, nullptr);
}
}  // namespace

void ReportLinksAtTheTable(int gameType) {
  // A game with sight lines or ball in hand reaches links another does not.
  if (!g_linksReported.insert(gameType).second) return;
  geLogPrintf(g_MessageLogger, 0, 3, "Program - links at the first table of game type %d", gameType);
  for (const LinkRecord& record : LinkRegistry::All()) {
    const std::string name = LinkRegistry::NameOf(record);
    if (record.current())
      geLogPrintf(g_MessageLogger, 0, 4, "Program - link %s installed", name.c_str());
    else
      geLogPrintf(g_MessageLogger, 0, 0, "Program - link %s not installed", name.c_str());
  }
}

void InstallProgramLinks() {
  InstallProgramCareers();
  InstallProgramProTour();
  InstallProgramStore();
  g_host = new ProgramHost;
  g_frontEnd = new ProgramFrontEnd;
  g_dialogs = new ProgramDialogs;
  g_setup = new ProgramSetup;
  // The setup screens report a changed table through this callback, and the cue display then takes
  // up the new table.
  g_setup->tableChanged = [] { g_cueDisplay.TableLoaded(); };
  SetFrontEndHost(g_host);
  SetFrontEndLink(g_frontEnd);
  InstallLink<DialogsLink>(g_dialogs);
  InstallLink<SetupLink>(g_setup);
  InstallLink<GameSetLink>(&g_gameSet);
  InstallLink<CueDisplayLink>(&g_cueDisplay);
  InstallLink<MatchStateLink>(&g_matchState);
  InstallLink<InGameLink>(&g_inGame);
  InstallProgramOnline();
  SetLocationLink(&g_location);
  InstallProgramMovies();
  InstallProgramTraining();
  // The stick's clearance against the faces of the table the scene loads.
  if (!g_CueIntersect) g_CueIntersect = new CueIntersect();
  // A camera move under open dialogs does not ask for a scene redraw.
  Reorient::SetDialogQuery([] { return g_DlgMan != nullptr && g_DlgMan->HasDialogs(3); });
  InstallProgramSettings();
  InstallPreferenceOwners();
  SetMainMenuOpener(MM_QUICK_PLAY, OpenQuickPlay);
  // The main menu's entry and the front end's own call share one opener, so both lead to the same
  // setup.
  g_frontEnd->quickPlaySetup = OpenQuickPlay;
  // ---- profiles ----
  InstallProgramProfiles();
  // ---- end profiles ----
  ProgramHooks hooks;
  hooks.displayReady = DisplayReady;
  hooks.displayClosing = DisplayClosing;
  hooks.playerProfile = MakeProgramPlayerProfile;
  // Handed over last: DisplayReady writes to g_frontEnd without testing it, so the objects above
  // must exist before the shell can call the hook.
  SetProgramHooks(hooks);
}

void RemoveProgramLinks() {
  // Runs while g_frontEnd still exists, because it writes to that object. It returns at once if
  // the display stage is already closed.
  DisplayClosing();
  SetProgramHooks(ProgramHooks{});
  SetMainMenuOpener(MM_QUICK_PLAY, nullptr);
  // ---- profiles ----
  RemoveProgramProfiles();
  // ---- end profiles ----
  RemovePreferenceOwners();
  RemoveProgramSettings();
  Reorient::SetDialogQuery(nullptr);
  delete g_CueIntersect;
  g_CueIntersect = nullptr;
  SetLocationLink(nullptr);
  RemoveProgramTraining();
  RemoveProgramMovies();
  RemoveProgramOnline();
  // DisplayClosing skips its own call when the display stage was not open, so the table is closed
  // here too, before the cue display's link is cleared.
  g_cueDisplay.TableClosed();
  InstallLink<InGameLink>(nullptr);
  InstallLink<MatchStateLink>(nullptr);
  InstallLink<CueDisplayLink>(nullptr);
  InstallLink<GameSetLink>(nullptr);
  InstallLink<SetupLink>(nullptr);
  InstallLink<DialogsLink>(nullptr);
  SetFrontEndLink(nullptr);
  SetFrontEndHost(nullptr);
  // The careers, the Pro Tour and the store leave in the reverse of the order in which they were
  // installed.
  RemoveProgramStore();
  RemoveProgramProTour();
  RemoveProgramCareers();
  // Deleted only now that the links and the host no longer point to these objects.
  delete g_setup;
  delete g_dialogs;
  delete g_frontEnd;
  delete g_host;
  g_setup = nullptr;
  g_dialogs = nullptr;
  g_frontEnd = nullptr;
  g_host = nullptr;
}
