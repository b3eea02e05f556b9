/*
 * Signs the player in to a social network, posts for them, and hands web addresses or files to the
 * desktop's opener. Settings and the user identifier come from the registry; FBCreate builds the
 * one client from them, and the login and post calls go through it and then copy its login state
 * into m_fbLoggedIn. FBConnect gets an address from the client, shows it with ShellOpen and
 * afterwards asks the client to verify. ShellOpen starts a child process and queues it in m_opens,
 * and PollShellOpens has to be called regularly to collect it and report a failure.
 */
#include <spawn.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "app/FrameApp.h"
#include "app/GameLink.h"
#include "app/Registry.h"
#include "app/WinMain.h"
#include "app/game/FrontEndLink.h"
#include "engine/log/geMessageLogger.h"
#include "online/social/FaceBook.h"
#include "platform/registry/rhRegistryKey.h"
#include "ui/toolkit/uiDlg.h"
#include "ui/toolkit/uiDlgMan.h"

extern char** environ;

namespace {

void FailureBox() {
  GetFrontEndLink()->MessageBox("Facebook Error",
                                "Failed to contact Facebook server. Check your internet connection.", "OK");
}

// True when path lies inside folder. realpath resolves links and ".." first, so a path is judged
// by where it really leads, and one that does not exist is refused.
bool Under(const char* path, const char* folder) {
  if (!folder || !*folder) return false;
  char real[PATH_MAX], base[PATH_MAX];
  if (!realpath(path, real) || !realpath(folder, base)) return false;
  const size_t n = std::strlen(base);
  // The slash test stops a sibling with the same beginning: with base "/home/u/data", the path
  // "/home/u/data2/a" matches all 12 characters but has '2' at index 12.
  return std::strncmp(real, base, n) == 0 && real[n] == '/';
}

// Milliseconds of the monotonic clock, which does not jump when the wall clock is set. The 32-bit
// value wraps after about 49.7 days, yet an unsigned difference stays right across the wrap:
// 0x00000100 - 0xFFFFFF00 is 512.
uint32_t NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (uint32_t)(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

// An opener that ends within this time with a failure is reported; one that
// runs longer is showing the page, unless it ends saying it found no program
// to show it with (a desktop's opener can try for long before it gives up).
constexpr uint32_t kOpenWatchMs = 20000;
constexpr int kOpenerFoundNoTool = 3;

void OpenFailedBox(const char* shown) {
  const bool web = std::strncmp(shown, "https://", 8) == 0 || std::strncmp(shown, "http://", 7) == 0;
  std::string text = web ? "No program to show the web page could be started. Its address is:\n"
                         : "No program to show the page could be started. The file is:\n";
  text += shown;
  geLogPrintf(g_MessageLogger, 0, 0, "FrameApp::ShellOpen - %s could not be opened", shown);
  GetFrontEndLink()->MessageBox("Could Not Open", text.c_str(), "OK");
}

bool EndsWith(const std::string& s, const char* tail) {
  const size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// The help pages are HTML under their own extension: the opener gets a copy
// named ".html" in the user data folder. The original's path when the copy
// cannot be made.
std::string AsHtmlPage(const char* target) {
  const std::string path = target;
  if (!EndsWith(path, ".rud")) return path;
  const char* data = GetUserDataFolder();
  if (!data || !*data) return path;
  const size_t slash = path.find_last_of('/');
  const std::string stem = path.substr(slash == std::string::npos ? 0 : slash + 1);
  const std::string folder = std::string(data) + "/help";
  // The result is not checked because the folder may already exist; if it could not be made,
  // opening the copy below fails instead.
  mkdir(folder.c_str(), 0755);
  // Cuts the four characters of ".rud", so "rules.rud" becomes "help/rules.html" under the user
  // data folder.
  const std::string copy = folder + "/" + stem.substr(0, stem.size() - 4) + ".html";
  std::ifstream in(path, std::ios::binary);
  std::ofstream out(copy, std::ios::binary | std::ios::trunc);
  // Streaming an empty file sets the fail bit, so an empty page falls back to the original path
  // too. The flush brings out a write error here, before the opener is given the copy.
  if (!in || !out || !(out << in.rdbuf()) || !out.flush()) {
    geLogPrintf(g_MessageLogger, 0, 0, "FrameApp::ShellOpen - no HTML copy of %s at %s", target,
                copy.c_str());
    return path;
  }
  return copy;
}

}  // namespace

FrameApp::~FrameApp() { delete m_faceBook; }

namespace {

// The social network's settings and the user identifier it knows the player by.
const char* const kSocialRegistryKey = "Software\\Brennick\\Rackhall 4\\Social";

SocialSettings ReadSocialSettings() {
  // Starts from the defaults of SocialSettings; a value that is absent or of another type leaves
  // its field as it was.
  SocialSettings s;
  rhRegistryKey* key = nullptr;
  if (rhRegistryKey::Open(kSocialRegistryKey, &key) != RH_ERROR_SUCCESS) return s;
  auto text = [&](const char* name, std::string* out) {
    char buf[1024] = {};
    // Passed in as the room in buf and set afresh for each value. The byte held back stays zero,
    // so the text ends inside the buffer.
    uint32_t type = 0, size = sizeof buf - 1;
    if (key->QueryValue(name, &type, buf, &size) == RH_ERROR_SUCCESS && type == RH_REG_SZ) *out = buf;
  };
  text("Service Address", &s.serviceBase);
  text("Web Address", &s.webAddress);
  text("Graph Address", &s.graphAddress);
  text("Application Id", &s.appId);
  text("Logout Return Address", &s.logoutReturn);
  text("FTP Host", &s.ftpHost);
  text("FTP User", &s.ftpUser);
  text("FTP Password", &s.ftpPassword);
  text("Upload Address", &s.uploadAddress);
  text("Page Id", &s.pageId);
  text("CA File", &s.caFile);
  text("Fan Page Address", &s.fanPage);
  text("Support Address", &s.supportPage);
  uint32_t port = 21, type = 0, size = sizeof port;
  // Only a number from 1 to 65535 is taken as the port; otherwise ftpPort keeps its default.
  if (key->QueryValue("FTP Port", &type, &port, &size) == RH_ERROR_SUCCESS && type == RH_REG_DWORD &&
      port > 0 && port < 65536)
    s.ftpPort = (int)port;
  delete key;
  return s;
}

// Returns the stored identifier, or makes one and stores it for later calls. The result is empty
// when the key cannot be opened or the random bytes fail; nothing is stored then, so the next call
// tries again.
std::string SocialUserId() {
  rhRegistryKey* key = nullptr;
  if (rhRegistryKey::Create(kSocialRegistryKey, &key) != RH_ERROR_SUCCESS) return "";
  char buf[64] = {};
  uint32_t type = 0, size = sizeof buf - 1;
  std::string id;
  if (key->QueryValue("Social Id", &type, buf, &size) == RH_ERROR_SUCCESS && type == RH_REG_SZ && buf[0]) {
    id = buf;
  } else {
    // 132 random bits in 22 characters of the URL-safe alphabet.
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    unsigned char bytes[22];
    if (getrandom(bytes, sizeof bytes, 0) == (ssize_t)sizeof bytes) {
      // 256 is a multiple of 64, so masking with 63 gives each character the same chance. Byte 200
      // gives index 8, the letter I.
      for (unsigned char b : bytes) id.push_back(kAlphabet[b & 63]);
      key->SetValue("Social Id", RH_REG_SZ, id.c_str(), (uint32_t)id.size() + 1);
    }
  }
  delete key;
  return id;
}

}  // namespace

// A second call keeps the existing client, so pointers handed out by GetFaceBook stay valid.
void FrameApp::FBCreate() {
  if (m_faceBook) return;
  m_faceBook = new FaceBook(SocialUserId().c_str(), ReadSocialSettings());
  m_fbLoggedIn = m_faceBook->IsLoggedIn();
}

bool FrameApp::FBConnect() {
  if (!m_faceBook || !m_faceBook->Settings().IsSetUp()) {
    geLogPrintf(g_MessageLogger, 0, 3, "FrameApp::FBConnect - the social network is not set up");
    GetFrontEndLink()->MessageBox("Facebook Error", "The social network is not set up.", "OK");
    return false;
  }
  const std::string id = SocialUserId();
  char address[2048] = {};
  if (m_faceBook->Authenticate(address, sizeof address, id.c_str()) != FBSTATUS_OK) {
    FailureBox();
    return false;
  }
  if (!ShellOpen(address)) {
    geLogPrintf(g_MessageLogger, 0, 3, "FrameApp::FBConnect - Whut Whoa - could not create browser window");
    return false;
  }
  // The service hears from the browser: give it two seconds.
  const uint32_t start = NowMs();
  while (NowMs() - start < 2000 && NowMs() - start < 45000) sleep(1);
  const int r = m_faceBook->Verify(id.c_str());
  // Read back whatever Verify answered, so the flag follows the client and not the result code.
  m_fbLoggedIn = m_faceBook->IsLoggedIn();
  if (r == FBSTATUS_OK) return true;
  GetGameLink()->PostPrompt(199);
  return false;
}

bool FrameApp::FBVerify() {
  if (!m_faceBook) return false;
  const bool ok = m_faceBook->Verify(SocialUserId().c_str()) == FBSTATUS_OK;
  m_fbLoggedIn = m_faceBook->IsLoggedIn();
  return ok;
}

void FrameApp::FBLogout() {
  if (!m_faceBook || !m_fbLoggedIn) return;
  char address[2048];
  m_faceBook->Logout(SocialUserId().c_str(), address, sizeof address);
  m_fbLoggedIn = m_faceBook->IsLoggedIn();
}

int FrameApp::FBUpLoadFile(const char* path, const char* uploadName) {
  return m_faceBook ? m_faceBook->UpLoadFile(path, uploadName) : FBSTATUS_GENERIC_FAIL;
}

bool FrameApp::FBMakeUploadName(const char* path, char* out, int size) {
  if (!out || size <= 0) return false;
  char name[260];
  FaceBook::MakeUploadName(path, name);
  // A name longer than the caller's buffer is cut to size - 1 characters and still terminated.
  std::snprintf(out, (size_t)size, "%s", name);
  return true;
}

namespace {
// Ends whichever dialog is on top, so it has to run before a failure box goes up; afterwards it
// would hit that box instead.
void PopInformationBox() {
  if (g_DlgMan && g_DlgMan->GetTop()) g_DlgMan->GetTop()->EndDialog(1);
}
void PostFailedBox() {
  GetFrontEndLink()->MessageBox("Facebook Error", "Facebook transaction failed for unknown reason.", "OK");
}
}  // namespace

// When the token is refused, this logs in again and calls itself with retried set, which bars a
// third attempt. If that login fails, control drops through to the failure box, as it does for
// other errors.
bool FrameApp::FBPostToFeed(const char* target, const char* message, const char* upload, const char* upload2,
                            bool retried) {
  if (!m_faceBook) return false;
  if (!m_fbLoggedIn && !FBConnect()) {
    PopInformationBox();
    return false;
  }
  const std::string base = m_faceBook->Settings().uploadAddress;
  // Both addresses are held in local strings because the c_str pointers passed below must outlive
  // the call. A null upload2 goes on as a null picture, not as the bare upload address.
  const std::string link = base + FaceBook::SafeUploadName(upload ? upload : "");
  const std::string picture = upload2 ? base + FaceBook::SafeUploadName(upload2) : std::string();
  const int r = m_faceBook->PostToFeed(target, message, link.c_str(), upload2 ? picture.c_str() : nullptr);
  m_fbLoggedIn = m_faceBook->IsLoggedIn();
  PopInformationBox();
  if (r == FBSTATUS_NEED_REAUTH && !retried) {
    if (FBConnect()) return FBPostToFeed(target, message, upload, upload2, true);
  } else if (r == FBSTATUS_OK) {
    return true;
  }
  PostFailedBox();
  return false;
}

bool FrameApp::FBPostMessage(const char* target, const char* message, bool retried) {
  if (!m_faceBook) return false;
  if (!m_fbLoggedIn && !FBConnect()) return false;
  const int r = m_faceBook->PostToFeed(target, message, nullptr, nullptr);
  m_fbLoggedIn = m_faceBook->IsLoggedIn();
  PopInformationBox();
  if (r == FBSTATUS_NEED_REAUTH && !retried) {
    if (FBConnect()) return FBPostMessage(target, message, true);
  } else if (r == FBSTATUS_OK) {
    return true;
  }
  PostFailedBox();
  return false;
}

// Follows the login and single retry of FBPostToFeed, but sends the image itself and no links.
bool FrameApp::FBPostImage(const char* target, const char* message, const char* image, bool retried) {
  if (!m_faceBook) return false;
  if (!m_fbLoggedIn && !FBConnect()) return false;
  const int r = m_faceBook->PostImageToFeed(target, message, nullptr, nullptr, image);
  m_fbLoggedIn = m_faceBook->IsLoggedIn();
  PopInformationBox();
  if (r == FBSTATUS_NEED_REAUTH && !retried) {
    if (FBConnect()) return FBPostImage(target, message, image, true);
  } else if (r == FBSTATUS_OK) {
    return true;
  }
  PostFailedBox();
  return false;
}

bool FrameApp::IsShellOpenAllowed(const char* target) {
  if (!target || !*target) return false;
  // The bytes are compared as unsigned, since a UTF-8 byte above 0x7F could be negative as a plain
  // char and would then count as a control character.
  if (std::strncmp(target, "https://", 8) == 0 || std::strncmp(target, "http://", 7) == 0) {
    // One address: no spaces or control characters that an opener might split on.
    for (const char* p = target; *p; ++p)
      if ((unsigned char)*p <= 0x20 || *p == 0x7F) return false;
    return true;
  }
  // Files must exist, be regular (no folders or devices) and lie in the user data or program
  // folder.
  struct stat st;
  if (stat(target, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return Under(target, GetUserDataFolder()) || Under(target, GetProgramFolder());
}

// True means only that the opener was started. Whether it managed to show the target is known
// later, when PollShellOpens collects its exit status.
bool FrameApp::ShellOpen(const char* target) {
  if (!IsShellOpenAllowed(target)) {
    geLogPrintf(g_MessageLogger, 0, 0, "FrameApp::ShellOpen - refused to open %s", target ? target : "");
    return false;
  }
  const std::string open = AsHtmlPage(target);
  const char* argv[] = {"xdg-open", open.c_str(), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns the error number itself, so zero is success. The target is passed as one
  // argument with no shell between, so quotes or '&' in an address need no escaping.
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, (char* const*)argv, environ) != 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "FrameApp::ShellOpen - xdg-open could not be started");
    OpenFailedBox(open.c_str());
    return false;
  }
  geLogPrintf(g_MessageLogger, 0, 3, "FrameApp::ShellOpen - xdg-open %s", open.c_str());
  if (m_openCount == kPendingOpens) {
    // The oldest is no longer looked after.
    std::memmove(m_opens, m_opens + 1, sizeof m_opens - sizeof m_opens[0]);
    --m_openCount;
  }
  PendingOpen& p = m_opens[m_openCount++];
  p.pid = pid;
  p.startMs = NowMs();
  std::snprintf(p.shown, sizeof p.shown, "%s", open.c_str());
  return true;
}

// Checks each opener without blocking and drops those that have ended. Exit code 1 after 5 seconds
// puts up the box, after 30 seconds it does not; exit code 3 does so at either time.
void FrameApp::PollShellOpens() {
  for (int i = 0; i < m_openCount;) {
    PendingOpen& p = m_opens[i];
    int status = 0;
    const pid_t r = waitpid(p.pid, &status, WNOHANG);
    if (r == 0) {
      ++i;
      continue;
    }
    // An opener ended by a signal has no exit code and counts as failed.
    const bool failed = !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    const bool nothingShown = WIFEXITED(status) && WEXITSTATUS(status) == kOpenerFoundNoTool;
    if (r == p.pid && p.shown[0] && failed && (nothingShown || NowMs() - p.startMs < kOpenWatchMs))
      OpenFailedBox(p.shown);
    // Closes the gap, so i stays put and the next entry is looked at in its place: with 5 entries
    // and i = 2, two move down. The box has to come first, because p refers to the slot being
    // overwritten.
    std::memmove(m_opens + i, m_opens + i + 1, sizeof m_opens[0] * (size_t)(m_openCount - i - 1));
    --m_openCount;
  }
}
