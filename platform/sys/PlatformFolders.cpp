/*
 * Each folder kind is resolved by trying the XDG settings first and then a default under the home
 * folder, which is looked up once per call and handed to the helpers. An empty string means "not
 * found" throughout, and only GetUserFolder turns it into ENOENT.
 */
#include "platform/sys/PlatformFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "platform/fs/PlatformFileSystem.h"

namespace platform {

namespace {

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  struct passwd pw;
  struct passwd* found = nullptr;
  std::vector<char> buf(16384);
  // pw_dir points into buf, so it is copied into the returned string before buf goes away.
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  return "";
}

std::string EnvFolder(const char* name) {
  const char* v = std::getenv(name);
  // Relative values are invalid by the XDG rules and are ignored.
  return v && v[0] == '/' ? v : "";
}

std::string DocumentsFolder(const std::string& home) {
  std::string dir = EnvFolder("XDG_DOCUMENTS_DIR");
  if (!dir.empty()) return dir;
  std::string config = EnvFolder("XDG_CONFIG_HOME");
  if (config.empty() && !home.empty()) config = home + "/.config";
  std::ifstream in(config + "/user-dirs.dirs");
  std::string line;
  // The first usable line wins. With home /home/u, the line XDG_DOCUMENTS_DIR="$HOME/Docs" loses
  // its quotes and becomes /home/u/Docs; a value still not absolute is passed over.
  while (std::getline(in, line)) {
    const std::string key = "XDG_DOCUMENTS_DIR=";
    if (line.compare(0, key.size(), key) != 0) continue;
    std::string value = line.substr(key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    if (value.compare(0, 5, "$HOME") == 0) value = home + value.substr(5);
    if (!value.empty() && value[0] == '/') return value;
  }
  return home.empty() ? "" : home + "/Documents";
}

std::string LocalDataFolder(const std::string& home) {
  std::string dir = EnvFolder("XDG_DATA_HOME");
  if (!dir.empty()) return dir;
  return home.empty() ? "" : home + "/.local/share";
}

std::string CommonDataFolder(const std::string& home) {
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  std::string list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
  size_t start = 0;
  // For "/a:/b" start goes 0, 3, 6 and the loop ends as 6 exceeds the length 5. Empty or relative
  // entries are skipped.
  while (start <= list.size()) {
    size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    const std::string dir = list.substr(start, end - start);
    if (!dir.empty() && dir[0] == '/' && access(dir.c_str(), W_OK) == 0) return dir;
    start = end + 1;
  }
  return LocalDataFolder(home);
}

}  // namespace

int GetUserFolder(int kind, const char* subPath, bool create, std::string* result) {
  if (!result) return EINVAL;
  result->clear();
  const std::string home = HomeFolder();
  std::string folder;
  switch (kind) {
    case kFolderPersonal:
      folder = DocumentsFolder(home);
      break;
    case kFolderCommonData:
      folder = CommonDataFolder(home);
      break;
    case kFolderLocalData:
      folder = LocalDataFolder(home);
      break;
    default:
      return EINVAL;
  }
  // Tested before subPath is added, otherwise a missing base would yield a path from the root.
  if (folder.empty()) return ENOENT;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (subPath && *subPath) {
    folder += '/';
    folder += subPath;
  }
  // *result is assigned only after this succeeds, so a failure leaves it empty.
  if (create) {
    const int err = MakeDirectories(folder.c_str());
    if (err) return err;
  }
  *result = folder;
  return 0;
}

}  // namespace platform
