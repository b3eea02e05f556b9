#pragma once
// The program's entry and its program-wide state: the program folder, the
// main window, the processor count, the start-up file and the command-line
// options, the single-instance guard with the hand-over of a start-up file,
// and the shut-down that may start another program or this one again.
#include <cstdint>
#include <string>

class rhWindow;

// The whole life of the program; the exit code (1 after a normal run, 0 when
// start-up stops before the window works, -1 when the game cannot start).
int WinMain(int argc, char** argv);

bool CheckForRequiredDlls();
char* GetVersionText(char* out, int size, bool productVersionOnly);
bool ParseCommandLine(int argc, char** argv);
// True when this process must end (another instance runs and was handed over to).
bool AppExists();
// Writes the start-up file's name into the hand-over file and has the window
// procedure load it: through the running instance's socket from a second
// start, or straight to this program's own window.
// False when it could not be stored or handed over.
bool LoadCmdLineFile(rhWindow* target);
bool CopyOnlineProgramFiles(const char* programFolder);
void ShutDownWindowsApp();
void RestartApp();
void QuitMessage();
// Closes the program after a start that cannot go on (its box already shown):
// the run ends as QuitMessage ends it, with an exit status that says it failed.
void QuitMessageRefused();
void QuitMessageWithRestart(const char* value1, const char* value2);
void QuitMessageWithSpawn(const char* programPath);
rhWindow* GetMainWindow();
int GetProcessorCount();
void MinimizeMainWindow();
void RestoreMainWindow();
bool HasPOption();
bool TakeRestartOption();
const char* GetRestartValue1();
const char* GetRestartValue2();

// The program folder: the folder holding the game's content, made current at start.
const char* GetProgramFolder();
// Where the content is for an executable in exeFolder: that folder itself (a
// build tree), else "../share/rackhall4" beside it (an install under any
// prefix); exeFolder when neither holds it, so that the content check tells
// the player. Resolved to an absolute path without "..".
std::string ProgramFolderFor(const std::string& exeFolder);
// True when the folder holds the program's content (its front end's archive).
bool ProgramFolderHasContent(const std::string& folder);
// The box of a program folder whose content is missing or damaged.
extern const char kProgramContentBoxTitle[];
extern const char kProgramContentBoxText[];
// Finds the program folder from the executable's location and makes it the
// current folder; false when neither can be done.
bool SetProgramFolderFromExecutable(const char* argv0);
// The per-user data folder (local data + "Brennick/Rackhall 4"), created when missing.
const char* GetUserDataFolder();
// Forgets the user data folder found so far, so the next call looks it up
// again (tests that point XDG_DATA_HOME at a folder of their own).
void ResetUserDataFolder();
// "<user data folder>/rh.vlf".
const char* GetHandOverPath();
const char* GetStartupFile();
int GetCommandLineLogLevel();
// Answers a hand-over request from a second start (main loop, every pass).
void PollSecondStart();

// Hand-over requests on the instance socket.
enum : uint8_t { kHandOverRestore = 1, kHandOverLoad = 2 };
struct PrefRect;
// The window's first rectangle: the stored one when it is at least
// 1024 x 720, else 0, 0, 1024, 720.
PrefRect StartupWindowRect(const PrefRect& stored);
// The main window as it is created: at the stored window rectangle's corner,
// the size of the stored client rectangle (the window manager adds the frame
// around it), at least 1024 x 720.
PrefRect StartupClientRect(const PrefRect& storedWindow, const PrefRect& storedClient);
// Clears the command-line state (tests).
void ResetCommandLineState();
// Sets the main window (tests and the start-up).
void SetMainWindow(rhWindow* window);

// What the program above the shell installs once the display exists (before
// the game's device start) and removes before the display closes.
struct ProgramHooks {
  void (*displayReady)() = nullptr;
  void (*displayClosing)() = nullptr;
  // Makes the players' profile store when it does not exist yet; false when
  // there is none (the game's start-up step reports it).
  bool (*playerProfile)() = nullptr;
};
void SetProgramHooks(const ProgramHooks& hooks);
const ProgramHooks& GetProgramHooks();
