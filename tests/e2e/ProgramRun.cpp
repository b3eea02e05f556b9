#include "tests/e2e/ProgramRun.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <thread>

#include "platform/registry/rhRegistryKey.h"

// After everything else: the X headers define macros that clash with names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

extern char** environ;

namespace e2e {

namespace {
void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Where a sanitizer's report starts in the console, or npos.
size_t SanitizerReport(const std::string& console) {
  size_t at = std::string::npos;
  for (const char* mark :
       {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "WARNING: ThreadSanitizer"}) {
    const size_t found = console.find(mark);
    if (found == std::string::npos) continue;
    const size_t line = console.rfind('\n', found);
    at = std::min(at, line == std::string::npos ? 0 : line + 1);
  }
  return at;
}

std::string LastLines(const std::string& text, int lines) {
  size_t at = text.size();
  if (at > 0 && text[at - 1] == '\n') --at;  // the last line's own end
  for (int n = 0; n < lines; ++n) {
    const size_t nl = at == 0 ? std::string::npos : text.rfind('\n', at - 1);
    if (nl == std::string::npos) return text;
    at = nl;
  }
  return text.substr(at + 1);
}

bool Find(Display* d, Window w, int* x, int* y, int* width, int* height, Window* found,
          const char* title = "Rackhall 4") {
  char* name = nullptr;
  if (XFetchName(d, w, &name) && name) {
    const bool ours = std::strcmp(name, title) == 0;
    XFree(name);
    XWindowAttributes a{};
    if (ours && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) {
      Window child;
      XTranslateCoordinates(d, w, a.root, 0, 0, x, y, &child);
      *width = a.width;
      *height = a.height;
      *found = w;
      return true;
    }
  }
  Window root, parent, *children = nullptr;
  unsigned n = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &n)) return false;
  Window* out = found;
  bool any = false;
  for (unsigned i = 0; i < n && !any; ++i) any = Find(d, children[i], x, y, width, height, out, title);
  if (children) XFree(children);
  return any;
}
}  // namespace

namespace {
// The display numbers the runs take: above those xvfb-run and a desktop use.
constexpr int kFirstDisplay = 200, kDisplays = 400;
}  // namespace

// A display number no other run takes while this one holds it: a lock file of
// the number's own, held for the run's life (an exclusive flock, which ends
// with the process however it ends), and no server's lock or socket for it.
// The file is opened without following a link and never written.
bool ProgramRun::LockDisplay(int number) {
  const std::string name = "/tmp/.rh-e2e-display-" + std::to_string(number) + ".lock";
  const int fd = open(name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  const std::string n = std::to_string(number);
  if (access(("/tmp/.X" + n + "-lock").c_str(), F_OK) == 0 ||
      access(("/tmp/.X11-unix/X" + n).c_str(), F_OK) == 0) {
    close(fd);
    return false;
  }
  m_displayLock = fd;
  return true;
}

// An X server of the run's own: other tests inject input into the shared one,
// and this run moves the pointer and the focus. Its display number, or -1.
// A server that did not give this run its display: ended, and its number freed.
void ProgramRun::DropServer() {
  if (m_server > 0) {
    kill(m_server, SIGTERM);
    waitpid(m_server, nullptr, 0);
  }
  m_server = -1;
  if (m_displayLock >= 0) close(m_displayLock);
  m_displayLock = -1;
}

int ProgramRun::StartServer(int number) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const std::string fd = std::to_string(fds[1]);
  const std::string display = ":" + std::to_string(number);
  // -noreset: a server resets when its last client goes, and a connection
  // made meanwhile (the next look of the test) is refused.
  const char* argv[] = {"Xvfb",         display.c_str(), "-displayfd", fd.c_str(), "-screen", "0",
                        "1280x1024x24", "-nolisten",     "tcp",        "-noreset", nullptr};
  if (posix_spawnp(&m_server, "Xvfb", nullptr, nullptr, (char* const*)argv, environ) != 0) {
    close(fds[0]);
    close(fds[1]);
    m_server = -1;
    return -1;
  }
  close(fds[1]);
  char text[16] = {};
  size_t n = 0;
  // The server writes its number and a newline once it accepts connections.
  while (n + 1 < sizeof text) {
    const ssize_t r = read(fds[0], text + n, 1);
    if (r <= 0 || text[n] == '\n') break;
    ++n;
  }
  close(fds[0]);
  if (n > 0) return std::atoi(text);
  waitpid(m_server, nullptr, 0);
  m_server = -1;
  return -1;
}

ProgramRun::ProgramRun() {
  m_exe = rhtest::BinaryDir() + "/game/rackhall4";
  // A number locked for this run, from a place of its own (the cases of a run
  // start together); a server of something else that took it meanwhile
  // makes Xvfb give up, and the next free number is tried.
  int number = -1;
  const int from = (int)(getpid() % kDisplays);
  for (int i = 0, attempts = 0; i < kDisplays && attempts < 5 && number < 0; ++i) {
    const int candidate = kFirstDisplay + (from + i) % kDisplays;
    if (!LockDisplay(candidate)) continue;
    ++attempts;
    number = StartServer(candidate);
    if (number != candidate) {
      DropServer();
      number = -1;
      continue;
    }
    const std::string name = ":" + std::to_string(number);
    Display* d = nullptr;
    for (int look = 0; look < 20 && !d; ++look)
      if (!(d = XOpenDisplay(name.c_str()))) Pause(100);
    if (d) {
      XCloseDisplay(d);
    } else {
      DropServer();
      number = -1;
    }
  }
  if (number >= 0) m_displayName = ":" + std::to_string(number);
  chmod(m_run.str().c_str(), 0700);
  for (char** e = environ; *e; ++e) {
    const std::string v = *e;
    if (v.rfind("XDG_", 0) != 0 && v.rfind("SDL_AUDIODRIVER=", 0) != 0 && v.rfind("DISPLAY=", 0) != 0 &&
        v.rfind("HOME=", 0) != 0)
      m_env.push_back(v);
  }
  if (!m_displayName.empty()) m_env.push_back("DISPLAY=" + m_displayName);
  m_env.push_back("HOME=" + m_home.str());
  m_env.push_back("XDG_CACHE_HOME=" + m_cache.str());
  m_env.push_back("XDG_CONFIG_HOME=" + m_config.str());
  m_env.push_back("XDG_DATA_HOME=" + m_data.str());
  m_env.push_back("XDG_RUNTIME_DIR=" + m_run.str());
  // Saved games go to the documents folder: a folder of the run's, never the real home's.
  m_env.push_back("XDG_DOCUMENTS_DIR=" + m_documents.str());
  m_env.push_back("SDL_AUDIODRIVER=dummy");
  m_env.push_back("LIBGL_ALWAYS_SOFTWARE=1");
  m_dataFolder = m_data.str() + "/Brennick/Rackhall 4";
}

ProgramRun::~ProgramRun() {
  if (m_pid > 0 && kill(m_pid, 0) == 0) {
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
  }
  // A sanitizer's report fails the case wherever it came from; a failed
  // case shows the end of the console it ran with.
  const std::string console = Console();
  const size_t report = SanitizerReport(console);
  if (report != std::string::npos)
    ADD_FAILURE() << "the program's sanitizer report:\n" << console.substr(report, 8000);
  else if (::testing::Test::HasFailure())
    std::cout << "The program's console, its last lines:\n" << LastLines(console, 40) << std::flush;
  if (m_display) XCloseDisplay(m_display);
  if (m_server > 0) {
    kill(m_server, SIGTERM);
    waitpid(m_server, nullptr, 0);
  }
  if (m_displayLock >= 0) close(m_displayLock);
}

bool ProgramRun::Usable(std::string* why) const {
  if (access(m_exe.c_str(), X_OK) != 0) return *why = "no " + m_exe, false;
  if (m_displayName.empty()) return *why = "no X server of its own (Xvfb)", false;
  Display* d = XOpenDisplay(m_displayName.c_str());
  if (!d) return *why = "the X display cannot be opened", false;
  int event = 0, error = 0, major = 0, minor = 0;
  const bool xtest = XTestQueryExtension(d, &event, &error, &major, &minor);
  XCloseDisplay(d);
  if (!xtest) return *why = "the X server has no XTest", false;
  return true;
}

void ProgramRun::SkipFirstStart() {
  rhtest::ScopedEnv env;
  env.Set("XDG_CONFIG_HOME", m_config.str());
  rhRegistryKey* key = nullptr;
  if (rhRegistryKey::Create("Software\\Brennick\\Rackhall 4\\Current Version", &key) != RH_ERROR_SUCCESS)
    return;
  auto set = [&](const char* name, uint32_t type, uint32_t value) {
    const uint8_t bytes[4] = {(uint8_t)value, (uint8_t)(value >> 8), (uint8_t)(value >> 16),
                              (uint8_t)(value >> 24)};
    key->SetValue(name, type, bytes, 4);
  };
  set("Installed", RH_REG_DWORD, 1);
  // A key without the remote game's set-up is taken for an old one and replaced.
  set("Remote Game", RH_REG_DWORD, 2);
  set("Mouse Velocity Comp", RH_REG_DWORD, 1);
  set("Graphics Background", RH_REG_BINARY, 0);
  set("Poly Count", RH_REG_BINARY, 0);
  m_firstStart = key->Flush() != RH_ERROR_SUCCESS;
  delete key;
}

void ProgramRun::SetPreference(const char* name, uint32_t value, bool dword) {
  rhtest::ScopedEnv env;
  env.Set("XDG_CONFIG_HOME", m_config.str());
  rhRegistryKey* key = nullptr;
  if (rhRegistryKey::Create("Software\\Brennick\\Rackhall 4\\Current Version", &key) != RH_ERROR_SUCCESS)
    return;
  const uint8_t bytes[4] = {(uint8_t)value, (uint8_t)(value >> 8), (uint8_t)(value >> 16),
                            (uint8_t)(value >> 24)};
  key->SetValue(name, dword ? RH_REG_DWORD : RH_REG_BINARY, bytes, 4);
  key->Flush();
  delete key;
}

int64_t ProgramRun::Preference(const char* name) const {
  rhtest::ScopedEnv env;
  env.Set("XDG_CONFIG_HOME", m_config.str());
  rhRegistryKey* key = nullptr;
  if (rhRegistryKey::Open("Software\\Brennick\\Rackhall 4\\Current Version", &key) != RH_ERROR_SUCCESS)
    return -1;
  uint8_t bytes[4] = {};
  uint32_t size = sizeof bytes;
  const int r = key->QueryValue(name, nullptr, bytes, &size);
  delete key;
  if (r != RH_ERROR_SUCCESS || size != 4) return -1;
  return (int64_t)(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | (uint32_t)bytes[3] << 24);
}

void ProgramRun::FixClock(long long seconds) {
#ifdef RH_E2E_FIXED_CLOCK
  m_env.push_back(std::string("LD_PRELOAD=") + RH_E2E_FIXED_CLOCK);
  m_env.push_back("RH_E2E_TIME=" + std::to_string(seconds));
  // The preloaded library comes before the sanitizer's runtime in the list of
  // libraries, which the runtime refuses unless told it may.
  bool asan = false;
  for (std::string& e : m_env)
    if (e.rfind("ASAN_OPTIONS=", 0) == 0) e += ":verify_asan_link_order=0", asan = true;
  if (!asan) m_env.push_back("ASAN_OPTIONS=verify_asan_link_order=0");
#else
  (void)seconds;
#endif
}

void ProgramRun::CaptureAudio(const std::string& path) {
  for (std::string& e : m_env)
    if (e == "SDL_AUDIODRIVER=dummy") e = "SDL_AUDIODRIVER=disk";
  m_env.push_back("SDL_DISKAUDIOFILE=" + path);
}

// The program echoes every log line to its console, hundreds on a start:
// kept in a file, so that a failing test's own messages stay readable.
bool ProgramRun::SpawnProgram(const std::vector<std::string>& args, pid_t* pid) {
  std::vector<std::string> a = args;
  a.insert(a.begin(), m_exe);
  std::vector<char*> argv, envp;
  for (std::string& s : a) argv.push_back(s.data());
  argv.push_back(nullptr);
  for (std::string& e : m_env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string console = m_console.file("console.txt");
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, console.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  posix_spawn_file_actions_adddup2(&files, 1, 2);
  const bool spawned = posix_spawn(pid, m_exe.c_str(), &files, nullptr, argv.data(), envp.data()) == 0;
  posix_spawn_file_actions_destroy(&files);
  return spawned;
}

bool ProgramRun::Start(const std::vector<std::string>& args) { return SpawnProgram(args, &m_pid); }

pid_t ProgramRun::Spawn(const std::vector<std::string>& args) {
  pid_t pid = -1;
  return SpawnProgram(args, &pid) ? pid : -1;
}

std::string ProgramRun::Console() const { return rhtest::ReadWholeFile(m_console.file("console.txt")); }

int ProgramRun::WaitFor(pid_t pid, int seconds) {
  for (int i = 0; i <= seconds * 20; ++i) {
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, WNOHANG) == pid)
      return WIFEXITED(status) ? WEXITSTATUS(status) : -100 - WTERMSIG(status);
    Pause(50);
  }
  return -1000;
}

bool ProgramRun::HasWindowTitled(const std::string& title) {
  if (!m_display) m_display = XOpenDisplay(m_displayName.c_str());
  if (!m_display) return false;
  int x, y, w, h;
  Window window = 0;
  return Find(m_display, DefaultRootWindow(m_display), &x, &y, &w, &h, &window, title.c_str());
}

bool ProgramRun::KeyInWindowTitled(const std::string& title, const char* keysym) {
  if (!m_display) m_display = XOpenDisplay(m_displayName.c_str());
  if (!m_display) return false;
  int x, y, w, h;
  Window window = 0;
  if (!Find(m_display, DefaultRootWindow(m_display), &x, &y, &w, &h, &window, title.c_str())) return false;
  // No window manager gives the box the keyboard: the pointer over it and the focus set.
  XWarpPointer(m_display, None, DefaultRootWindow(m_display), 0, 0, 0, 0, x + w / 2, y + h / 4);
  XSetInputFocus(m_display, window, RevertToPointerRoot, CurrentTime);
  XSync(m_display, False);
  Pause(100);
  Key(keysym);
  return true;
}

int ProgramRun::Wait(int seconds) {
  for (int i = 0; i <= seconds * 20; ++i) {
    int status = 0;
    if (m_pid > 0 && waitpid(m_pid, &status, WNOHANG) == m_pid) {
      m_pid = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -100 - WTERMSIG(status);
    }
    Pause(50);
  }
  return -1000;
}

void ProgramRun::StopServer() {
  if (m_display) XCloseDisplay(m_display);
  m_display = nullptr;
  if (m_server > 0) {
    kill(m_server, SIGKILL);
    waitpid(m_server, nullptr, 0);
  }
  m_server = -1;
}

void ProgramRun::Signal(int signal) {
  if (m_pid > 0) kill(m_pid, signal);
}

std::string ProgramRun::Log() const { return rhtest::ReadWholeFile(m_dataFolder + "/message.log"); }

size_t ProgramRun::WaitForLog(const std::string& line, int seconds, size_t from) const {
  for (int i = 0; i <= seconds * 20; ++i) {
    const std::string log = Log();
    const size_t at = log.find(line, from);
    if (at != std::string::npos) return at + line.size();
    Pause(50);
  }
  return std::string::npos;
}

bool ProgramRun::FindWindow() {
  if (!m_display) m_display = XOpenDisplay(m_displayName.c_str());
  if (!m_display) return false;
  Window window = 0;
  if (!Find(m_display, DefaultRootWindow(m_display), &m_x, &m_y, &m_w, &m_h, &window)) return false;
  // No window manager gives the focus on the test's server: the keys go to the program.
  XSetInputFocus(m_display, window, RevertToPointerRoot, CurrentTime);
  XSync(m_display, False);
  return true;
}

namespace {
// The path as a file URI: every byte but the unreserved ones and '/' escaped.
std::string FileUri(const std::string& path) {
  std::string uri = "file://";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += (char)c;
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      uri += hex;
    }
  }
  return uri + "\r\n";
}

void SendDnd(Display* d, Window to, Atom type, long l0, long l1, long l2, long l3, long l4) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.display = d;
  e.xclient.window = to;
  e.xclient.message_type = type;
  e.xclient.format = 32;
  e.xclient.data.l[0] = l0;
  e.xclient.data.l[1] = l1;
  e.xclient.data.l[2] = l2;
  e.xclient.data.l[3] = l3;
  e.xclient.data.l[4] = l4;
  XSendEvent(d, to, False, NoEventMask, &e);
  XFlush(d);
}
}  // namespace

bool ProgramRun::DropFile(const std::string& path, std::string* why) {
  // A connection of the drop's own: its events are not the input connection's.
  Display* d = XOpenDisplay(m_displayName.c_str());
  if (!d) return *why = "no display", false;
  struct Closer {
    Display* d;
    Window w = 0;
    ~Closer() {
      if (w) XDestroyWindow(d, w);
      XCloseDisplay(d);
    }
  } closer{d};
  int x, y, w, h;
  Window target = 0;
  if (!Find(d, DefaultRootWindow(d), &x, &y, &w, &h, &target)) return *why = "no program window", false;
  auto atom = [d](const char* name) { return XInternAtom(d, name, False); };
  const Atom aware = atom("XdndAware"), enter = atom("XdndEnter"), position = atom("XdndPosition"),
             status = atom("XdndStatus"), drop = atom("XdndDrop"), finished = atom("XdndFinished"),
             selection = atom("XdndSelection"), copy = atom("XdndActionCopy"),
             uriList = atom("text/uri-list");
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* value = nullptr;
  if (XGetWindowProperty(d, target, aware, 0, 1, False, XA_ATOM, &type, &format, &items, &after, &value) !=
          Success ||
      items == 0) {
    if (value) XFree(value);
    return *why = "the window takes no drops (no XdndAware)", false;
  }
  const long version = std::min<long>(5, (long)*reinterpret_cast<Atom*>(value));
  XFree(value);
  const Window source = closer.w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(d, selection, source, CurrentTime);
  const std::string data = FileUri(path);
  SendDnd(d, target, enter, (long)source, version << 24, (long)uriList, 0, 0);
  SendDnd(d, target, position, (long)source, 0, ((long)(x + w / 2) << 16) | (long)(y + h / 2), CurrentTime,
          (long)copy);
  // The target answers the position, asks for the data after the drop and says when it is done.
  bool accepted = false, dropped = false;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < until) {
    if (!XPending(d)) {
      Pause(20);
      continue;
    }
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == ClientMessage && e.xclient.message_type == status) {
      accepted = e.xclient.data.l[1] & 1;
      if (!accepted) return *why = "the window refused the drop", false;
      if (!dropped) SendDnd(d, target, drop, (long)source, 0, CurrentTime, 0, 0);
      dropped = true;
    } else if (e.type == SelectionRequest && e.xselectionrequest.selection == selection) {
      XSelectionRequestEvent& r = e.xselectionrequest;
      XEvent reply{};
      reply.xselection.type = SelectionNotify;
      reply.xselection.display = d;
      reply.xselection.requestor = r.requestor;
      reply.xselection.selection = r.selection;
      reply.xselection.target = r.target;
      reply.xselection.time = r.time;
      reply.xselection.property = None;
      if (r.target == uriList) {
        XChangeProperty(d, r.requestor, r.property, uriList, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(data.data()), (int)data.size());
        reply.xselection.property = r.property;
      }
      XSendEvent(d, r.requestor, False, NoEventMask, &reply);
      XFlush(d);
    } else if (e.type == ClientMessage && e.xclient.message_type == finished) {
      return true;
    }
  }
  return *why = dropped ? "the drop never finished" : "the window never answered the drag", false;
}

void ProgramRun::MoveTo(double fx, double fy) {
  if (!m_display) return;
  XTestFakeMotionEvent(m_display, -1, m_x + (int)(fx * m_w), m_y + (int)(fy * m_h), CurrentTime);
  XFlush(m_display);
  Pause(150);
}

void ProgramRun::MoveBy(int dx, int dy, int pauseMs) {
  if (!m_display) return;
  XTestFakeRelativeMotionEvent(m_display, dx, dy, CurrentTime);
  XFlush(m_display);
  Pause(pauseMs);
}

bool ProgramRun::PointerAt(int* x, int* y) {
  if (!m_display) return false;
  Window root = 0, child = 0;
  int rootX = 0, rootY = 0, winX = 0, winY = 0;
  unsigned mask = 0;
  if (!XQueryPointer(m_display, DefaultRootWindow(m_display), &root, &child, &rootX, &rootY, &winX, &winY,
                     &mask))
    return false;
  *x = rootX - m_x, *y = rootY - m_y;
  return true;
}

void ProgramRun::KeyDown(const char* keysym) {
  if (!m_display) return;
  XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, XStringToKeysym(keysym)), True, CurrentTime);
  XFlush(m_display);
  Pause(150);
}

void ProgramRun::KeyUp(const char* keysym) {
  if (!m_display) return;
  XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, XStringToKeysym(keysym)), False, CurrentTime);
  XFlush(m_display);
  Pause(150);
}

void ProgramRun::Button(int button, bool down) {
  if (!m_display) return;
  XTestFakeButtonEvent(m_display, (unsigned)button, down ? True : False, CurrentTime);
  XFlush(m_display);
  Pause(150);
}

void ProgramRun::Click(double fx, double fy) {
  MoveTo(fx, fy);
  Button(1, true);
  Button(1, false);
}

void ProgramRun::Key(const char* keysym, bool control) {
  if (!m_display) return;
  const KeyCode ctrl = XKeysymToKeycode(m_display, XK_Control_L);
  const KeyCode code = XKeysymToKeycode(m_display, XStringToKeysym(keysym));
  if (control) XTestFakeKeyEvent(m_display, ctrl, True, CurrentTime);
  XTestFakeKeyEvent(m_display, code, True, CurrentTime);
  XFlush(m_display);
  Pause(100);
  XTestFakeKeyEvent(m_display, code, False, CurrentTime);
  if (control) XTestFakeKeyEvent(m_display, ctrl, False, CurrentTime);
  XFlush(m_display);
  Pause(150);
}

Shot ProgramRun::Screenshot(const std::string& name) {
  Shot s;
  if (!m_display || m_w <= 0 || m_h <= 0) return s;
  XImage* img = XGetImage(m_display, DefaultRootWindow(m_display), m_x, m_y, (unsigned)m_w, (unsigned)m_h,
                          AllPlanes, ZPixmap);
  if (!img) return s;
  s.width = m_w;
  s.height = m_h;
  s.pixels.resize((size_t)m_w * m_h);
  // The server's 24-bit screen comes as 32-bit pixels in this machine's byte
  // order: taken row by row; any other layout pixel by pixel.
  const uint16_t one = 1;
  const bool littleEndian = *reinterpret_cast<const uint8_t*>(&one) == 1;
  if (img->bits_per_pixel == 32 && img->red_mask == 0xFF0000 && img->green_mask == 0xFF00 &&
      img->blue_mask == 0xFF && img->byte_order == (littleEndian ? LSBFirst : MSBFirst)) {
    for (int y = 0; y < m_h; ++y) {
      std::memcpy(&s.pixels[(size_t)y * m_w], img->data + (size_t)y * img->bytes_per_line, (size_t)m_w * 4);
      for (int x = 0; x < m_w; ++x) s.pixels[(size_t)y * m_w + x] |= 0xFF000000u;
    }
  } else {
    for (int y = 0; y < m_h; ++y)
      for (int x = 0; x < m_w; ++x)
        s.pixels[(size_t)y * m_w + x] = (uint32_t)XGetPixel(img, x, y) | 0xFF000000u;
  }
  XDestroyImage(img);
  const std::filesystem::path dir = std::filesystem::path(rhtest::BinaryDir()) / "test-output";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / name).string();
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = (png_uint_32)m_w;
  image.height = (png_uint_32)m_h;
  image.format = PNG_FORMAT_BGRA;
  // Tests look many times while they wait: the quick compression takes a
  // quarter of the default's time for a slightly larger file.
  image.flags = PNG_IMAGE_FLAG_FAST;
  if (png_image_write_to_file(&image, path.c_str(), 0, s.pixels.data(), m_w * 4, nullptr)) s.path = path;
  return s;
}

}  // namespace e2e
