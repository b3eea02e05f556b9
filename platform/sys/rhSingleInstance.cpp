/*
 * The flock decides who is first, and the socket only carries requests to that instance. The
 * constructor works out both paths, Acquire takes the lock before it touches the socket, and then
 * the first instance calls Poll regularly while a later one calls Send. A request is one byte, and
 * the same byte sent back is the answer.
 */
#include "platform/sys/rhSingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Shared by all instances; null sends the text to standard error.
rhSingleInstance::LogHook g_log = nullptr;

void Log(const char* text) {
  if (g_log)
    g_log(text);
  else
    std::fprintf(stderr, "%s\n", text);
}

bool FillAddress(const std::string& path, sockaddr_un* addr) {
  std::memset(addr, 0, sizeof *addr);
  addr->sun_family = AF_UNIX;
  // The terminator must fit too, so a path as long as sun_path is refused rather than cut to a
  // different name.
  if (path.size() >= sizeof addr->sun_path) return false;
  std::memcpy(addr->sun_path, path.c_str(), path.size() + 1);
  return true;
}

// Our own folder, not a link, closed to others.
bool IsPrivateFolder(const std::string& dir) {
  // lstat looks at the link itself, so a link to a good folder fails S_ISDIR. Any group or other
  // permission bit fails as well: 0700 passes, 0750 does not.
  struct stat st;
  return lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
         (st.st_mode & 0077) == 0;
}

}  // namespace

void rhSingleInstance::SetLogHook(LogHook hook) { g_log = hook; }

std::string rhSingleInstance::RuntimeFolder() {
  const char* x = std::getenv("XDG_RUNTIME_DIR");
  if (x && x[0] == '/' && IsPrivateFolder(x)) return x;
  std::string dir = "/tmp/rackhall4-" + std::to_string((unsigned)geteuid());
  // An existing entry is accepted here only provisionally; the check below decides whether it is
  // really our folder.
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return std::string();
  return IsPrivateFolder(dir) ? dir : std::string();
}

rhSingleInstance::rhSingleInstance(const char* name) {
  const std::string dir = RuntimeFolder();
  // Both paths stay empty, which Acquire and Send test for and report as failure.
  if (dir.empty()) return;
  std::string base = name ? name : "instance";
  // A slash would point into another folder, so "a/b" gives a_b.lock and a_b.sock.
  for (char& c : base)
    if (c == '/') c = '_';
  m_lockPath = dir + "/" + base + ".lock";
  m_socketPath = dir + "/" + base + ".sock";
}

rhSingleInstance::~rhSingleInstance() {
  // The socket goes while the lock is still held. Released first, the lock could be taken by a new
  // instance whose fresh socket would then be unlinked here.
  if (m_listenFd >= 0) {
    close(m_listenFd);
    unlink(m_socketPath.c_str());
  }
  if (m_lockFd >= 0) close(m_lockFd);  // releases the lock
}

rhSingleInstance::Result rhSingleInstance::Acquire() {
  if (m_lockPath.empty()) {
    Log("Single instance: no private runtime folder");
    return kFailed;
  }
  // The file may remain from earlier runs, since the lock and not the file's existence counts.
  // O_CLOEXEC keeps a program started from here from holding the lock on after we exit.
  m_lockFd = open(m_lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (m_lockFd < 0) {
    Log("Single instance: cannot open the lock file");
    return kFailed;
  }
  if (flock(m_lockFd, LOCK_EX | LOCK_NB) != 0) {
    close(m_lockFd);
    m_lockFd = -1;
    return errno == EWOULDBLOCK ? kOtherRuns : kFailed;
  }
  // The lock is ours: any socket left there is from a run that died.
  unlink(m_socketPath.c_str());
  sockaddr_un addr;
  m_listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (m_listenFd < 0 || !FillAddress(m_socketPath, &addr) ||
      bind(m_listenFd, (const sockaddr*)&addr, sizeof addr) != 0 || listen(m_listenFd, 4) != 0) {
    Log("Single instance: cannot listen for a second start");
    if (m_listenFd >= 0) close(m_listenFd);
    m_listenFd = -1;
    // Still the only instance; a second start then finds no one to hand to.
  } else {
    chmod(m_socketPath.c_str(), 0600);
  }
  return kFirst;
}

bool rhSingleInstance::Send(uint8_t request, int timeoutMs) {
  sockaddr_un addr;
  if (m_socketPath.empty() || !FillAddress(m_socketPath, &addr)) return false;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool ok = false;
  if (connect(fd, (const sockaddr*)&addr, sizeof addr) == 0 && send(fd, &request, 1, MSG_NOSIGNAL) == 1) {
    // The timeout covers the wait for the answer, including the time the other side's handler
    // takes.
    pollfd p{fd, POLLIN, 0};
    uint8_t answer = 0;
    ok = poll(&p, 1, timeoutMs) == 1 && read(fd, &answer, 1) == 1 && answer == request;
  }
  close(fd);
  return ok;
}

int rhSingleInstance::Poll(Handler handler, void* user) {
  if (m_listenFd < 0) return 0;
  int handled = 0;
  for (;;) {
    // The listening socket is non-blocking, so an empty queue ends the loop. The accepted one does
    // not inherit that, hence the poll before its read.
    int fd = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) break;
    ucred cred{};
    socklen_t len = sizeof cred;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != geteuid()) {
      char line[128];
      std::snprintf(line, sizeof line, "Single instance: refused a request from user %u", (unsigned)cred.uid);
      Log(line);
      close(fd);
      continue;
    }
    // A connected peer sends its byte at once; a silent one is dropped.
    pollfd p{fd, POLLIN, 0};
    uint8_t request = 0;
    if (poll(&p, 1, 1000) == 1 && read(fd, &request, 1) == 1) {
      if (handler) handler(user, request);
      // A peer that gave up waiting has closed its end: the hand-over is done
      // all the same, and a write to it must not raise SIGPIPE here.
      (void)!send(fd, &request, 1, MSG_NOSIGNAL);
      ++handled;
    }
    close(fd);
  }
  return handled;
}
