#include "app/WinMain.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/FrameD3DApp.h"
#include "app/GameLink.h"
#include "app/Registry.h"
#include "app/ShellServices.h"
#include "app/game/GameShellLink.h"
#include "app/keys/CommandTable.h"
#include "app/keys/KeymapStore.h"
#include "engine/files/gePaths.h"
#include "engine/lang/geLang.h"
#include "engine/log/geMessageLogger.h"
#include "engine/prefs/UserPrefs.h"
#include "online/store/SteamManager.h"
#include "platform/registry/rhRegistryKey.h"
#include "platform/store/SteamApi.h"
#include "platform/sys/PlatformFolders.h"
#include "platform/sys/rhSingleInstance.h"
#include "platform/window/rhDisplayLoss.h"
#include "platform/window/rhEventPump.h"
#include "platform/window/rhWindow.h"
#include "render/GameServices.h"

#ifndef RH_CONTENT_FROM_BIN
#define RH_CONTENT_FROM_BIN "../share/rackhall4"
#endif
#ifndef RH_PRODUCT_VERSION
#define RH_PRODUCT_VERSION "4.0"
#endif

extern char** environ;

namespace {

char g_ProgramFolder[256] = {};
std::string g_executable;
rhWindow* g_MainWindow = nullptr;
int g_ProcessorCount = 1;
char g_StartupFile[260] = {};
rhSingleInstance* g_InstanceMapping = nullptr;
int g_logLevel = 0;
bool g_pOption = false;
bool g_restartOption = false;
char g_restartValues[2][64] = {};
bool g_restartRequest = false;
// A start refused after its box: the run ends with a failure status.
bool g_startRefused = false;
bool g_spawnRequest = false;
char g_spawnPath[260] = {};
std::string g_userData;
std::string g_handOver;

void PlatformLog(const char* text) { geLogPrintf(g_MessageLogger, 0, 0, "%s", text); }

void CopyText(char* dst, size_t size, const char* src) { std::snprintf(dst, size, "%s", src ? src : ""); }

// What a second start asks for, handled on the main loop's thread.
void OnSecondStart(void*, uint8_t request) {
  geLogPrintf(g_MessageLogger, 0, 2, "AppExists");
  if (g_MainWindow) g_MainWindow->RestoreAndRaise();
  if (request == kHandOverLoad && g_FrmApp && g_MainWindow) {
    rhMsg m;
    m.window = g_MainWindow;
    m.message = WM_USER_LOAD_FILE;
    g_FrmApp->WndProc(m);
  }
}

}  // namespace

namespace {
ProgramHooks g_programHooks;
}  // namespace

void SetProgramHooks(const ProgramHooks& hooks) { g_programHooks = hooks; }
const ProgramHooks& GetProgramHooks() { return g_programHooks; }

bool CheckForRequiredDlls() {
  // The drawing libraries are linked into the program: nothing can be missing.
  return true;
}

char* GetVersionText(char* out, int size, bool productVersionOnly) {
  if (!out || size <= 0) return out;
  if (productVersionOnly)
    std::snprintf(out, (size_t)size, "%s", RH_PRODUCT_VERSION);
  else
    std::snprintf(out, (size_t)size, "%.128s - %s", GetProductTitle(), RH_PRODUCT_VERSION);
  return out;
}

void ResetCommandLineState() {
  g_StartupFile[0] = 0;
  g_logLevel = 0;
  g_pOption = false;
  g_restartOption = false;
  g_restartValues[0][0] = g_restartValues[1][0] = 0;
}

bool ParseCommandLine(int argc, char** argv) {
  g_restartOption = false;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (!arg) continue;
    if (arg[0] == '-') {
      const char* opt = arg + 1;
      for (int k = 1; k <= 5; ++k) {
        char name[8];
        std::snprintf(name, sizeof name, "debug%d", k);
        if (std::strcmp(opt, name) == 0) g_logLevel = k;
      }
      g_pOption = opt[0] == 'p';
      // "multiplayer" is known and does nothing here.
      if (std::strcmp(opt, "restart") == 0) {
        // Both values or none: a restart without them is no restart.
        if (i + 2 < argc && argv[i + 1] && argv[i + 2]) {
          g_restartOption = true;
          CopyText(g_restartValues[0], sizeof g_restartValues[0], argv[i + 1][0] ? argv[i + 1] + 1 : "");
          CopyText(g_restartValues[1], sizeof g_restartValues[1], argv[i + 2][0] ? argv[i + 2] + 1 : "");
        }
      }
    } else {
      CopyText(g_StartupFile, sizeof g_StartupFile, arg);
      geLogPrintf(g_MessageLogger, 0, 0, "Found startup file on command line = %s", g_StartupFile);
    }
  }
  return true;
}

const char* GetStartupFile() { return g_StartupFile; }
int GetCommandLineLogLevel() { return g_logLevel; }
bool HasPOption() { return g_pOption; }

bool TakeRestartOption() {
  const bool r = g_restartOption;
  g_restartOption = false;
  return r;
}
const char* GetRestartValue1() { return g_restartValues[0]; }
const char* GetRestartValue2() { return g_restartValues[1]; }

const char* GetProgramFolder() { return g_ProgramFolder; }

const char kProgramContentBoxTitle[] = "File Read Failed";
const char kProgramContentBoxText[] =
    "There may be a problem with the install, it could be corrupt, try re-installing Rackhall.";

bool ProgramFolderHasContent(const std::string& folder) {
  // The front end's archive: without it nothing of the game can be shown.
  struct stat st;
  return stat((folder + "/art/ui/res.ark").c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string ProgramFolderFor(const std::string& exeFolder) {
  for (const char* below : {"", "/" RH_CONTENT_FROM_BIN}) {
    const std::string candidate = exeFolder + below;
    char resolved[PATH_MAX];
    if (ProgramFolderHasContent(candidate) && realpath(candidate.c_str(), resolved)) return resolved;
  }
  return exeFolder;
}

bool SetProgramFolderFromExecutable(const char* argv0) {
  char exe[PATH_MAX] = {};
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) {
    if (!argv0 || !realpath(argv0, exe)) return false;
  } else {
    exe[n] = 0;
  }
  g_executable = exe;
  std::string folder = g_executable.substr(0, g_executable.rfind('/'));
  if (folder.empty()) folder = "/";
  folder = ProgramFolderFor(folder);
  if (chdir(folder.c_str()) != 0) return false;
  char normal[260];
  geNormalizePath(folder.c_str(), normal);
  CopyText(g_ProgramFolder, sizeof g_ProgramFolder, normal);
  return true;
}

const char* GetUserDataFolder() {
  if (g_userData.empty()) {
    std::string path;
    if (platform::GetUserFolder(platform::kFolderLocalData, "Brennick/Rackhall 4", true, &path) != 0) {
      geLogPrintf(g_MessageLogger, 0, 0, "IFGetFolderPath - Path lookup failed - %x", 3);
      path = ".";
    }
    g_userData = path;
  }
  return g_userData.c_str();
}

void ResetUserDataFolder() {
  g_userData.clear();
  g_handOver.clear();
}

const char* GetHandOverPath() {
  g_handOver = std::string(GetUserDataFolder()) + "/rh.vlf";
  return g_handOver.c_str();
}

rhWindow* GetMainWindow() { return g_MainWindow; }
void SetMainWindow(rhWindow* window) { g_MainWindow = window; }
int GetProcessorCount() { return g_ProcessorCount; }

void MinimizeMainWindow() {
  if (g_MainWindow) g_MainWindow->Minimize();
}
void RestoreMainWindow() {
  if (g_MainWindow) g_MainWindow->RestoreAndRaise();
}

namespace {
// A second start that could not reach the running copy ends, but not in
// silence: the player would otherwise see nothing happen at all.
bool g_handOverFailed = false;

void TellNoHandOver(const char* why) {
  g_handOverFailed = true;
  const char* text =
      "Rackhall 4 is already running for this user (perhaps on another display) and did not answer. "
      "Close the running copy, or switch to it, and try again.";
  geLogPrintf(g_MessageLogger, 0, 0, "AppExists - %s: %s", why, text);
  SystemMessageBox(nullptr, text, "Already Running", RH_MB_OK | RH_MB_ICONWARNING);
}
}  // namespace

bool AppExists() {
  delete g_InstanceMapping;
  g_InstanceMapping = new rhSingleInstance("RH4 Frame Map");
  const rhSingleInstance::Result r = g_InstanceMapping->Acquire();
  geLogPrintf(g_MessageLogger, 0, 4, "Last Error = %d", r == rhSingleInstance::kOtherRuns ? 183 : 0);
  if (r == rhSingleInstance::kFailed) {
    geLogPrintf(g_MessageLogger, 0, 0, "AppExists, Error creating file mapping");
    TellNoHandOver("the single-instance lock could not be taken");
    return true;
  }
  if (r == rhSingleInstance::kFirst) return false;
  geLogPrintf(g_MessageLogger, 0, 0, "AppExists - another copy runs for this user: handing over to it");
  geLogPrintf(g_MessageLogger, 0, 2, "Setting startup file %s", g_StartupFile);
  if (g_StartupFile[0]) {
    if (!LoadCmdLineFile(nullptr)) TellNoHandOver("the file could not be handed over");
  } else if (!g_InstanceMapping->Send(kHandOverRestore, 10000)) {
    TellNoHandOver("the running instance did not answer");
  }
  return true;
}

void PollSecondStart() {
  if (g_InstanceMapping) g_InstanceMapping->Poll(OnSecondStart, nullptr);
}

bool LoadCmdLineFile(rhWindow* target) {
  if (!g_StartupFile[0]) return true;
  const char* path = GetHandOverPath();
  // Only this user may read or replace it.
  int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "LoadCmdLineFile - cannot write %s", path);
    return false;
  }
  fchmod(fd, 0600);
  const size_t n = std::strlen(g_StartupFile);
  const bool ok = write(fd, g_StartupFile, n) == (ssize_t)n;
  close(fd);
  if (!ok) return false;
  geLogPrintf(g_MessageLogger, 0, 0, "LoadCmdLineFile - stored file %s", g_StartupFile);
  if (target && g_FrmApp) {
    rhMsg m;
    m.window = target;
    m.message = WM_USER_LOAD_FILE;
    g_FrmApp->WndProc(m);
  } else if (g_InstanceMapping && !g_InstanceMapping->Send(kHandOverLoad, 10000)) {
    geLogPrintf(g_MessageLogger, 0, 0, "LoadCmdLineFile - the running instance did not answer");
    return false;
  }
  return true;
}

bool CopyOnlineProgramFiles(const char* programFolder) {
  // The separate online program is not part of this build: nothing to refresh.
  (void)programFolder;
  return false;
}

void QuitMessage() {
  g_restartRequest = false;
  geLogPrintf(g_MessageLogger, 0, 1, "QuitMessage");
  rhEventPump::Main().PostMessage(g_MainWindow, WM_CLOSE, 0, 0);
}

void QuitMessageRefused() {
  g_startRefused = true;
  QuitMessage();
}

void QuitMessageWithRestart(const char* value1, const char* value2) {
  g_restartRequest = true;
  CopyText(g_restartValues[0], sizeof g_restartValues[0], value1);
  CopyText(g_restartValues[1], sizeof g_restartValues[1], value2);
  geLogPrintf(g_MessageLogger, 0, 1, "QuitMessageWithRestart");
  rhEventPump::Main().PostMessage(g_MainWindow, WM_CLOSE, 0, 0);
}

void QuitMessageWithSpawn(const char* programPath) {
  g_spawnRequest = true;
  CopyText(g_spawnPath, sizeof g_spawnPath, programPath);
  geLogPrintf(g_MessageLogger, 0, 1, "QuitMessageWithSpawn");
  rhEventPump::Main().PostMessage(g_MainWindow, WM_CLOSE, 0, 0);
}

void RestartApp() {
  // This executable again, its arguments one by one: no shell reads them.
  const std::string a1 = std::string("-") + g_restartValues[0];
  const std::string a2 = std::string("-") + g_restartValues[1];
  const char* argv[] = {g_executable.c_str(), "-restart", a1.c_str(), a2.c_str(), nullptr};
  pid_t pid = 0;
  const bool ok = !g_executable.empty() &&
                  posix_spawn(&pid, g_executable.c_str(), nullptr, nullptr, (char* const*)argv, environ) == 0;
  geLogPrintf(g_MessageLogger, 0, 3, "Restarting App - %s", g_executable.c_str());
  geLogPrintf(g_MessageLogger, 0, 3, "Restarting App - status = %s", ok ? "true" : "false");
}

namespace {
// The one program the spawn request may start: the online program named by
// the setting "Online Program" of the preferences (none: nothing starts).
std::string ConfiguredOnlineProgram() {
  rhRegistryKey* key = nullptr;
  std::string path;
  if (rhRegistryKey::Open(kProgramRegistryKey, &key) == RH_ERROR_SUCCESS) {
    char buf[260] = {};
    uint32_t type = 0, size = sizeof buf - 1;
    if (key->QueryValue("Online Program", &type, buf, &size) == RH_ERROR_SUCCESS && type == RH_REG_SZ)
      path = buf;
    delete key;
  }
  return path;
}
}  // namespace

void ShutDownWindowsApp() {
  delete g_FrmApp;
  g_FrmApp = nullptr;
  rhEventPump::Main().SetMainWindow(nullptr);
  delete g_MainWindow;
  g_MainWindow = nullptr;
  delete g_UserPrefs;
  g_UserPrefs = nullptr;
  delete g_InstanceMapping;
  g_InstanceMapping = nullptr;
  // Shutting down clears the global.
  delete g_SteamManager;
  g_SteamManager = nullptr;
  if (g_restartRequest) {
    geLogPrintf(g_MessageLogger, 0, 0,
                "\n RESTARTING APP ***************************************************\n");
    RestartApp();
  } else if (g_spawnRequest) {
    const std::string allowed = ConfiguredOnlineProgram();
    if (allowed.empty() || allowed != g_spawnPath) {
      geLogPrintf(g_MessageLogger, 0, 0,
                  "QuitMessageWithSpawn - %s is not the configured online program, not started", g_spawnPath);
    } else {
      char name[260];
      geGetFileName(g_spawnPath, name);
      const char* argv[] = {name, nullptr};
      pid_t pid = 0;
      if (posix_spawn(&pid, g_spawnPath, nullptr, nullptr, (char* const*)argv, environ) != 0)
        geLogPrintf(g_MessageLogger, 0, 0, "QuitMessageWithSpawn - %s could not be started", g_spawnPath);
    }
  }
  // Removing the services clears g_MessageLogger; the logger is ours to delete.
  geMessageLogger* logger = g_MessageLogger;
  RemoveGameServices();
  delete logger;
  g_MessageLogger = nullptr;
}

PrefRect StartupWindowRect(const PrefRect& stored) {
  if (stored.Width() < 1024 || stored.Height() < 720) return PrefRect{0, 0, 1024, 720};
  return stored;
}

PrefRect StartupClientRect(const PrefRect& storedWindow, const PrefRect& storedClient) {
  const PrefRect at = StartupWindowRect(storedWindow);
  const int w = storedClient.Width() < 1024 ? 1024 : storedClient.Width();
  const int h = storedClient.Height() < 720 ? 720 : storedClient.Height();
  return PrefRect{at.left, at.top, at.left + w, at.top + h};
}

namespace {
// A start that ends before the store is up: the instance mapping, the game's
// services and the log go, in that order (removing the services clears
// g_MessageLogger; the logger is ours to delete).
void EndBeforeTheStore() {
  delete g_InstanceMapping;
  g_InstanceMapping = nullptr;
  geMessageLogger* logger = g_MessageLogger;
  RemoveGameServices();
  delete logger;
  g_MessageLogger = nullptr;
}
}  // namespace

// What the shell answers: 1 for a run that ended normally or a start handed
// over to the running copy (0), negative for a start that failed or was
// refused after its box (another copy that did not answer, the store, the
// device, the program's content).
int WinMain(int argc, char** argv) {
  g_startRefused = false;
  g_handOverFailed = false;
  if (!CheckForRequiredDlls()) return -1;
  SetProgramFolderFromExecutable(argc > 0 ? argv[0] : nullptr);
  char version[128] = "Exe not in working directory";
  GetVersionText(version, sizeof version, false);
  char title[256];
  std::snprintf(title, sizeof title, "Starting up of %s", version);
  g_MessageLogger = new geMessageLogger(GetUserDataFolder(), "message.log", title, true, false, true);
  rhRegistryKey::SetLogHook(PlatformLog);
  rhSingleInstance::SetLogHook(PlatformLog);
  rhDisplayLoss::SetLogHook(PlatformLog);
  // The services the lower layers reach the game through. The scene loader
  // joins with the game procedure.
  GameServices services;
  services.logger = g_MessageLogger;
  InstallGameServices(services);
  g_StartupFile[0] = 0;
  ParseCommandLine(argc, argv);
  // The frame bench times the frames by the per-frame lines (level 7), which
  // no option reaches: RH_LOG_LEVEL may raise the level for it.
  int logLevel = g_logLevel;
  if (const char* raised = std::getenv("RH_LOG_LEVEL")) logLevel = std::max(logLevel, std::atoi(raised));
  g_MessageLogger->SetDebugLevel(logLevel);
  geLogPrintf(g_MessageLogger, 0, 0, "Running from %s", g_ProgramFolder);
  if (AppExists()) {
    EndBeforeTheStore();
    return g_handOverFailed ? -1 : 0;
  }
  // Without its content folder nothing can start (the store stand-in reads
  // its configuration from there), nor say more than this; a folder with
  // parts of it missing is told later, part by part.
  struct stat storeConfig;
  if (!ProgramFolderHasContent(g_ProgramFolder) &&
      stat((std::string(g_ProgramFolder) + "/store/store.cfg").c_str(), &storeConfig) != 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "WinMain - no program content in %s: the program must be re-installed",
                g_ProgramFolder);
    SystemMessageBox(nullptr, kProgramContentBoxText, kProgramContentBoxTitle, RH_MB_OK | RH_MB_ICONERROR);
    EndBeforeTheStore();
    return -1;
  }
  // The store platform comes first: without it the game does not start.
  SteamStandIn_SetFolders(g_ProgramFolder, GetUserDataFolder());
  SetStoreFatalMessage(FatalErrorMessage);
  g_SteamManager = new SteamManager;
  if (g_SteamManager->Startup(nullptr, nullptr, 0) != 0) {
    delete g_SteamManager;
    g_SteamManager = nullptr;
    EndBeforeTheStore();
    return -1;
  }
  SetupCommandTable();
  StartGameProcedure();
  RegCheckCopyOnlineToOffline();
  CopyOnlineProgramFiles(g_ProgramFolder);
  ReadPreferencesFromRegistry(nullptr);
  KM_LoadStoredKeys();
  ParseCommandLine(argc, argv);
  g_FrmApp = new FrameD3DApp;
  const char* videoError = "";
  if (!rhWindow::InitVideo(&videoError)) {
    geLogPrintf(g_MessageLogger, 0, 0, "WinMain - no window system: %s", videoError);
    return -1;
  }
  const VideoSettings& vs = g_VideoSettings;
  const PrefRect rect = StartupClientRect(vs.windowRect, vs.clientRect);
  geLogPrintf(g_MessageLogger, 0, 4, "WinMain - Create Window");
  g_MainWindow = rhWindow::Create(GetProductTitle(), rect.Width(), rect.Height(), true);
  if (!g_MainWindow) return -1;
  g_MainWindow->SetPosition(rect.left, rect.top);
  if (vs.fullScreen) {
    g_MainWindow->SetStyle(RHWS_POPUP | RHWS_VISIBLE);
  } else {
    g_MainWindow->SetResizable(true);
    rhMinMaxInfo limits;
    rhMsg m;
    m.window = g_MainWindow;
    m.message = WM_GETMINMAXINFO;
    m.lParam = (int64_t)(intptr_t)&limits;
    g_FrmApp->WndProc(m);
    g_MainWindow->SetMinimumSize(limits.minTrackSize.x, limits.minTrackSize.y);
  }
  rhEventPump::Main().SetMainWindow(g_MainWindow);
  const long cpus = sysconf(_SC_NPROCESSORS_ONLN);
  g_ProcessorCount = cpus > 0 ? (int)cpus : 1;
  geLogPrintf(g_MessageLogger, 0, 0, "Steam user - %d",
              SteamUser() ? (int)SteamUser()->GetSteamID().GetAccountID() : 0);
  geLogPrintf(g_MessageLogger, 0, 4, "WinMain - g_FrmApp->Init");
  if (g_FrmApp->Init(g_MainWindow) < 0) {
    SystemMessageBox(g_MainWindow,
                     g_LangUI ? g_LangUI->GetText("Initialization Failed, Aborting...")
                              : "Initialization Failed, Aborting...",
                     g_LangUI ? g_LangUI->GetText("Fatal Error") : "Fatal Error", RH_MB_OK | RH_MB_ICONERROR);
    return -1;
  }
  if (g_programHooks.displayReady) g_programHooks.displayReady();
  GameLink* link = GetGameLink();
  geLogPrintf(g_MessageLogger, 0, 4, "WinMain - GameDeviceInit");
  if (link->GameDeviceInit() != 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "WinMain - GameInit Failed");
    return -1;
  }
  geLogPrintf(g_MessageLogger, 0, 4, "WinMain - GameInit");
  if (!link->GameInit()) {
    geLogPrintf(g_MessageLogger, 0, 0, "WinMain - GameInit Failed");
    link->GameTerm();
    return -1;
  }
  if (IsFirstRun()) {
    g_FrmApp->GraphicsPerformanceTest(false);
    link->PostPrompt(53);
  } else if (IsMouseVelocityCompMissing()) {
    link->PostPrompt(53);
  }
  CheckForNewVersion(0);
  LoadCmdLineFile(g_MainWindow);
  geLogPrintf(g_MessageLogger, 0, 4, "WinMain - Run");
  g_FrmApp->Run();
  geLogPrintf(g_MessageLogger, 0, 4, "WinMain - ShutDownWindowsApp");
  if (g_startRefused)
    geLogPrintf(g_MessageLogger, 0, 0, "WinMain - the start was refused: ending with a failure status");
  EndGameProcedure();
  ShutDownWindowsApp();
  return g_startRefused ? -1 : 1;
}
