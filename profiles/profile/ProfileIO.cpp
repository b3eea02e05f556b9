/*
 * Turns profile names into paths in one folder and does the file work on them. Scan fills the name
 * list, and the methods that take an index look it up there, so an index holds only until the next
 * Scan, Delete or FreeList. PathOf is the gate for names: an empty path means no file is touched.
 * The backup chosen with ReadFromBackup steers Read, ReadHeader and FileSize, while writing,
 * backing up and deleting ignore it.
 */
#include "profiles/profile/ProfileIO.h"

#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "dialogs/interface/IFFolders.h"
#include "dialogs/interface/IFGameFiles.h"
#include "engine/log/geMessageLogger.h"
#include "platform/fs/PlatformFileSystem.h"

namespace {

// A name that is one file of the profile folder: no separators, not "." or "..", no control bytes.
bool IsFileTitle(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The loop takes unsigned bytes because a signed char of 0x80 or above would be negative, and so
  // below 0x20, refusing accented names.
  for (unsigned char c : name)
    if (c == '/' || c == '\\' || c < 0x20) return false;
  return true;
}

std::string BackupPath(const std::string& path, int k) { return path + ".bak_" + std::to_string(k); }

}  // namespace

std::string ProfileIO::Folder() { return IFGetFolderPath(3, true, 0, "dezoriv/profile"); }

std::string ProfileIO::PathOf(const std::string& name) {
  if (!IsFileTitle(name)) return "";
  const std::string folder = Folder();
  if (folder.empty()) return "";
  char path[260];
  if (!IFFormatPath(path, sizeof(path), "%s/%s.ppf", folder.c_str(), name.c_str())) return "";
  return path;
}

void ProfileIO::Scan() {
  m_names.clear();
  std::vector<IFFileEntry> files;
  IFGetFolderFileList(Folder().c_str(), "*.ppf", &files, false);
  for (const IFFileEntry& f : files) {
    // The length test drops a bare ".ppf" and keeps the unsigned size() - 4 from wrapping;
    // "Anna.ppf" has 8 characters and is listed as "Anna".
    if (f.name.size() <= 4 || strcasecmp(f.name.c_str() + f.name.size() - 4, ".ppf") != 0) continue;
    m_names.push_back(f.name.substr(0, f.name.size() - 4));
  }
}

bool ProfileIO::GetName(int i, std::string* out) const {
  if (i < 0 || i >= count()) return false;
  *out = m_names[i].substr(0, 259);
  return true;
}

const std::string& ProfileIO::Name(int i) const {
  // Static, so the reference returned for a bad index outlives the call.
  static const std::string none;
  return i >= 0 && i < count() ? m_names[i] : none;
}

int ProfileIO::Find(const std::string& name) const {
  for (int i = 0; i < count(); ++i)
    if (m_names[i] == name) return i;
  return -1;
}

bool ProfileIO::ReadHeader(int i, int* version, int* careerKind) const {
  int32_t head[2];
  int got = 0;
  // Read succeeds on a short file too, so the count must be checked: a 5-byte file fails here, and
  // both outputs stay unset.
  if (!Read(i, head, sizeof(head), &got) || got != static_cast<int>(sizeof(head))) return false;
  *version = head[0];
  *careerKind = head[1];
  return true;
}

bool ProfileIO::Read(int i, void* buffer, int size, int* got) const {
  if (got) *got = 0;
  if (i < 0 || i >= count()) return false;
  std::string path = PathOf(m_names[i]);
  if (!path.empty() && m_backup >= 0) path = BackupPath(path, m_backup);
  FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
  if (!f) return false;
  const size_t n = std::fread(buffer, 1, size > 0 ? static_cast<size_t>(size) : 0, f);
  // The error flag has to be read before fclose ends the stream; reaching the end of the file
  // early is no error.
  const bool ok = !std::ferror(f);
  std::fclose(f);
  if (got) *got = static_cast<int>(n);
  return ok;
}

long long ProfileIO::FileSize(int i) const {
  if (i < 0 || i >= count()) return -1;
  std::string path = PathOf(m_names[i]);
  if (!path.empty() && m_backup >= 0) path = BackupPath(path, m_backup);
  struct stat st;
  if (path.empty() || stat(path.c_str(), &st) != 0) return -1;
  return static_cast<long long>(st.st_size);
}

bool ProfileIO::Write(const std::string& name, const void* buffer, int size) {
  const std::string path = PathOf(name);
  // This is the code logged when the name is refused, as no write then sets one.
  int err = EINVAL;
  if (!path.empty() && IFWriteFileAtomic(path.c_str(), buffer, static_cast<size_t>(size), &err)) return true;
  geLogPrintf(g_MessageLogger, 0, 0, "Pro Tour career save failed with %d, (%s)", err, std::strerror(err));
  return false;
}

bool ProfileIO::Backup(const std::string& name) {
  const std::string path = PathOf(name);
  if (path.empty()) return true;
  platform::RemoveFile(BackupPath(path, 3).c_str());
  // Runs from the oldest down so that each target is already vacated: 2 goes to 3, 1 to 2, 0 to 1.
  // The other way round, one file would be carried through every slot over the rest.
  for (int k = 2; k >= 0; --k) {
    const std::string from = BackupPath(path, k), to = BackupPath(path, k + 1);
    if (!platform::PathExists(from.c_str())) continue;
    platform::RemoveFile(to.c_str());
    platform::RenameReplace(from.c_str(), to.c_str());
  }
  // The profile is copied rather than renamed, so it stays in place while slot 0 gets its bytes.
  std::string bytes;
  if (IFReadWholeFile(path.c_str(), &bytes))
    IFWriteFileAtomic(BackupPath(path, 0).c_str(), bytes.data(), bytes.size());
  return true;
}

bool ProfileIO::BackupByIndex(int i) {
  if (i < 0 || i >= count()) return false;
  return Backup(m_names[i]);
}

std::string ProfileIO::RestoreBackup(int i, int k) {
  if (i < 0 || i >= count()) return "";
  const std::string path = PathOf(m_names[i]);
  std::string bytes;
  // The backup is in memory before the profile is moved, so an unreadable one ends the call with
  // nothing touched.
  if (path.empty() || !IFReadWholeFile(BackupPath(path, k).c_str(), &bytes)) return "";
  std::string aside;
  for (int n = 1; n < 100 && aside.empty(); ++n) {
    const std::string to = path + ".damaged" + (n == 1 ? "" : "-" + std::to_string(n));
    const int r = platform::RenameNoReplace(path.c_str(), to.c_str());
    if (r == 0) aside = to;
    // Only a taken name leads to the next number, as from "X.ppf.damaged" to "X.ppf.damaged-2";
    // another error ends the search.
    if (r != 0 && r != EEXIST) break;
  }
  if (aside.empty()) return "";
  if (!IFWriteFileAtomic(path.c_str(), bytes.data(), bytes.size())) {
    // The write failed, so the file set aside goes back under its own name.
    platform::RenameNoReplace(aside.c_str(), path.c_str());
    return "";
  }
  const size_t slash = aside.rfind('/');
  return slash == std::string::npos ? aside : aside.substr(slash + 1);
}

void ProfileIO::Delete(int i) {
  if (i < 0 || i >= count()) return;
  const std::string path = PathOf(m_names[i]);
  if (!path.empty()) DeleteFile(path);
  Scan();
}

void ProfileIO::DeleteFile(const std::string& path) { platform::RemoveFile(path.c_str()); }
