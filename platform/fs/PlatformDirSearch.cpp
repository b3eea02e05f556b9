/*
 * Walks one folder and hands out the entries whose names match a pattern. Begin splits the
 * argument into folder and pattern and opens the folder, each Next reads on to the following
 * match, and End or the destructor closes it. Begin also ends a search still running, so one
 * object can be reused.
 */
#include "platform/fs/PlatformDirSearch.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace platform {

bool WildcardMatch(const char* pattern, const char* name) {
  if (!pattern || !name) return false;
  // An empty pattern matches everything too, so "saves/" lists the whole folder. fnmatch alone
  // would want a dot in the name for "*.*".
  if (!std::strcmp(pattern, "*.*") || !std::strcmp(pattern, "*") || !*pattern) return true;
  // No escapes: a '\' in a name pattern is a plain character.
  return ::fnmatch(pattern, name, FNM_CASEFOLD | FNM_NOESCAPE) == 0;
}

PlatformDirSearch::~PlatformDirSearch() { End(); }

bool PlatformDirSearch::Begin(const char* folderAndPattern, int* error) {
  End();
  int dummy;
  if (!error) error = &dummy;
  *error = 0;
  const std::string full = folderAndPattern ? folderAndPattern : "";
  const size_t cut = full.find_last_of("/\\");
  if (cut == std::string::npos) {
    m_folder = ".";
    m_pattern = full;
  } else {
    m_folder = full.substr(0, cut);
    if (m_folder.empty()) m_folder = "/";
    m_pattern = full.substr(cut + 1);
  }
  DIR* dir = ::opendir(m_folder.c_str());
  if (!dir) {
    *error = errno;
    return false;
  }
  m_dir = dir;
  return true;
}

bool PlatformDirSearch::Next(DirEntry* entry) {
  if (!m_dir) return false;
  DIR* dir = static_cast<DIR*>(m_dir);
  while (struct dirent* e = ::readdir(dir)) {
    if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
    if (!WildcardMatch(m_pattern.c_str(), e->d_name)) continue;
    DirEntry out;
    out.name = e->d_name;
    const std::string path = m_folder + "/" + out.name;
    struct stat st;
    // lstat sees the link itself, then stat describes its target. A dangling link is still listed,
    // with size and time 0; an entry that vanished since readdir keeps the DirEntry defaults.
    if (::lstat(path.c_str(), &st) == 0) {
      out.isLink = S_ISLNK(st.st_mode);
      if (out.isLink && ::stat(path.c_str(), &st) != 0) std::memset(&st, 0, sizeof st);
      out.isDirectory = S_ISDIR(st.st_mode);
      out.size = st.st_size;
      out.writeTime = st.st_mtime;
    }
    if (entry) *entry = out;
    return true;
  }
  return false;
}

void PlatformDirSearch::End() {
  if (m_dir) ::closedir(static_cast<DIR*>(m_dir));
  m_dir = nullptr;
}

}  // namespace platform
