#pragma once
// The real program on an X server of its own (Xvfb), with folders of its own,
// driven by synthetic input (XTest) and photographed from the screen.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

struct _XDisplay;

namespace e2e {

// The screen's pixels (0xAARRGGBB) over the program's window.
struct Shot {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  std::string path;  // the PNG a person can look at; empty when it was not written
  uint32_t At(int x, int y) const { return pixels[(size_t)y * width + x]; }
  // Pixels of the rectangle (fractions of the window) matching the test.
  template <class Test>
  int Count(double x0, double y0, double x1, double y1, Test test) const {
    int n = 0;
    for (int y = (int)(y0 * height); y < (int)(y1 * height); ++y)
      for (int x = (int)(x0 * width); x < (int)(x1 * width); ++x) n += test(At(x, y)) ? 1 : 0;
    return n;
  }
};

class ProgramRun {
 public:
  ProgramRun();
  ~ProgramRun();
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  // False (with the reason) when the program or the display is missing.
  bool Usable(std::string* why) const;
  bool Start(const std::vector<std::string>& args);
  // Before Start: the program starts as it does once a first start is behind
  // it (installed, the mouse calibrated, the graphics as the first start's
  // measurement sets them on a software renderer: no room drawn around the
  // table, the low polygon count), without the minute of that measurement and
  // the calibration's question. For the cases that do not check the first start.
  void SkipFirstStart();
  // Before Start: one value of the preferences key (a 4-byte REG_BINARY
  // unless asked for a REG_DWORD), as the settings pages store it.
  void SetPreference(const char* name, uint32_t value, bool dword = false);
  // One 4-byte value of the preferences key as the program last wrote it, or
  // -1 when it is not there.
  int64_t Preference(const char* name) const;
  bool FirstStart() const { return m_firstStart; }
  // Before Start: the program's time() answers these seconds since 1970, so
  // that its clock-seeded random numbers (the rack, who breaks) repeat.
  void FixClock(long long seconds);
  // Runs this executable instead of the build's (a program folder of the test's own).
  void UseProgram(const std::string& exe) { m_exe = exe; }
  const std::string& Program() const { return m_exe; }
  // Another copy in the same environment (display, folders), not waited for
  // by this run: its process id, or -1.
  pid_t Spawn(const std::vector<std::string>& args);
  // The exit code of that copy (-100 - the signal when one ended it), or
  // -1000 when it had not ended within the time.
  static int WaitFor(pid_t pid, int seconds);
  // Before Start: the program's sound goes to this file (SDL's disk driver,
  // in real time, as the device's 16-bit stereo frames) instead of nowhere.
  void CaptureAudio(const std::string& path);
  // The exit code, or -1000 when it had not ended within the time.
  int Wait(int seconds);
  // Sends the running program a signal (SIGTERM asks it to close).
  void Signal(int signal);
  // Ends the run's X server under the program (the run's own connection closed first).
  void StopServer();
  // The running program's process id, or -1.
  pid_t Pid() const { return m_pid; }
  std::string Log() const;
  // Waits for a log line appearing after the given offset; its offset after it, or npos.
  size_t WaitForLog(const std::string& line, int seconds, size_t from = 0) const;

  // The program's window on the screen; false when it is not shown.
  bool FindWindow();
  // A window of that title is shown on the run's display (a system message box).
  bool HasWindowTitled(const std::string& title);
  // Presses a key in the window of that title (a system box: Return is its
  // OK); false when no such window is shown.
  bool KeyInWindowTitled(const std::string& title, const char* keysym);
  int WindowWidth() const { return m_w; }
  int WindowHeight() const { return m_h; }
  // Moves the pointer to a point of the window (fractions) and clicks the left button.
  void Click(double fx, double fy);
  void MoveTo(double fx, double fy);
  // Moves the pointer by pixels, as a mouse does (the game reads the motion, not the place).
  void MoveBy(int dx, int dy, int pauseMs = 150);
  // Where the pointer is, in the window's pixels; false without a window.
  bool PointerAt(int* x, int* y);
  void Button(int button, bool down);
  // A key by its X key symbol name ("Escape", "r"), with Control held when asked.
  void Key(const char* keysym, bool control = false);
  // A key pressed and held, then let go.
  void KeyDown(const char* keysym);
  void KeyUp(const char* keysym);
  // Drops a file on the window as a file manager does (the drag-and-drop
  // protocol of X, from a source window of this run's own); false (with the
  // reason) when the window takes no drops or the drop did not finish.
  bool DropFile(const std::string& path, std::string* why);
  // The window's pixels, written to the test-output folder under the name.
  Shot Screenshot(const std::string& name);
  const std::string& DataFolder() const { return m_dataFolder; }
  // The preferences file the program reads at start and writes at close.
  std::string PreferencesFile() const { return m_config.str() + "/Brennick/Rackhall 4/Current Version"; }
  // The personal documents folder the program sees (saved games go below it).
  std::string DocumentsFolder() const { return m_documents.str(); }
  // What the program and its other copies wrote to standard output and error.
  std::string Console() const;

 private:
  int StartServer(int number);
  bool LockDisplay(int number);
  void DropServer();
  bool SpawnProgram(const std::vector<std::string>& args, pid_t* pid);

  std::string m_exe;
  std::string m_displayName;
  pid_t m_server = -1;
  int m_displayLock = -1;
  // The program's home and XDG folders: below the scratch home of this
  // process (a folder of the build tree), never the real user's. The runtime
  // folder is a short one of the temporary folder: the single-instance socket
  // in it must keep to a socket address's 108 bytes.
  rhtest::TempDir m_home{rhtest::ScratchFolder()};
  rhtest::TempDir m_config{m_home.path()}, m_data{m_home.path()}, m_cache{m_home.path()}, m_run{},
      m_documents{m_home.path()}, m_console{m_home.path()};
  std::string m_dataFolder;
  std::vector<std::string> m_env;
  pid_t m_pid = -1;
  bool m_firstStart = true;
  _XDisplay* m_display = nullptr;
  int m_x = 0, m_y = 0, m_w = 0, m_h = 0;
};

// A start with Training on offers a course before Quick Play (just clicked
// at log offset from; the layout takes sx, sy of the window, centred in it):
// Skip, Turn Off goes on to the set-up and turns the offer off for later starts.
inline void PassTrainingOffer(ProgramRun& run, size_t from, double sx = 1.0, double sy = 1.0) {
  if (run.WaitForLog("gwTrain - the training offer is open", 10, from) == std::string::npos) return;
  run.WaitForLog("never logged", 1);
  run.Click(0.5 + (0.2212 + 0.12 - 0.5) * sx, 0.5 + (0.192 + 0.575 - 0.5) * sy);
  run.WaitForLog("gwTrain - Skip to Quick Play", 10, from);
}

}  // namespace e2e
