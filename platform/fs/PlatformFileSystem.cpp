/*
 * Creates, tests, renames and removes files and folders by path. The operations return 0 or an
 * errno value, and the two tests return a bool that is false for a null or empty path. Removing a
 * tree checks the path first, then empties the folder recursively through open descriptors and
 * removes the folder itself last.
 */
#include "platform/fs/PlatformFileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {

int MakeDirectory(const char* path) {
  if (!path || !*path) return ENOENT;
  return ::mkdir(path, 0755) == 0 ? 0 : errno;
}

int MakeDirectories(const char* path) {
  if (!path || !*path) return ENOENT;
  std::string p(path);
  // "a/b/c" makes "a", "a/b" and "a/b/c" in turn. Starting at 1 keeps a leading '/' from giving an
  // empty first part.
  for (size_t i = 1; i <= p.size(); ++i) {
    if (i == p.size() || p[i] == '/') {
      const std::string part = p.substr(0, i);
      // EEXIST also comes back when a plain file has the name, so the final IsDirectory check
      // decides whether the path really is a folder.
      if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return errno;
    }
  }
  return IsDirectory(path) ? 0 : ENOTDIR;
}

bool IsDirectory(const char* path) {
  struct stat st;
  return path && *path && ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool PathExists(const char* path) {
  struct stat st;
  // lstat does not follow links, so a dangling link counts as existing.
  return path && *path && ::lstat(path, &st) == 0;
}

int RemoveFile(const char* path) {
  if (!path || !*path) return ENOENT;
  return ::unlink(path) == 0 ? 0 : errno;
}

int RenameReplace(const char* from, const char* to) {
  if (!from || !*from || !to || !*to) return ENOENT;
  return ::rename(from, to) == 0 ? 0 : errno;
}

int RenameNoReplace(const char* from, const char* to) {
  if (!from || !*from || !to || !*to) return ENOENT;
#ifdef SYS_renameat2
  if (::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  // Only these two errors mean the call or its flag is not supported; others, such as EEXIST for a
  // taken target, are the real answer.
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  // File systems without renameat2: a hard link fails on an existing target.
  if (::link(from, to) != 0) return errno;
  // Between link and unlink the file has both names. If the old one cannot go, the new one is
  // taken back; errno is saved first because that unlink may change it.
  if (::unlink(from) != 0) {
    const int err = errno;
    ::unlink(to);
    return err;
  }
  return 0;
}

namespace {

// Empties the folder open at dirFd (which this call takes over) depth first.
int EmptyDirectory(int dirFd) {
  // On success the stream owns dirFd and closedir closes it; on failure it must be closed here.
  DIR* dir = ::fdopendir(dirFd);
  if (!dir) {
    const int err = errno;
    ::close(dirFd);
    return err;
  }
  // An error does not stop the sweep: the remaining entries are still removed and the last error
  // is returned.
  int result = 0;
  while (struct dirent* e = ::readdir(dir)) {
    if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
    struct stat st;
    if (::fstatat(dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
      // An entry that is already gone is what the caller wanted, so ENOENT is no error.
      if (errno != ENOENT) result = errno;
      continue;
    }
    if (S_ISDIR(st.st_mode)) {
      // O_NOFOLLOW makes the open fail if the entry has become a link since fstatat, so the
      // recursion stays inside the tree. Links themselves are unlinked below, not their targets.
      const int sub = ::openat(dirfd(dir), e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (sub < 0) {
        result = errno;
        continue;
      }
      const int r = EmptyDirectory(sub);
      if (r) result = r;
      if (::unlinkat(dirfd(dir), e->d_name, AT_REMOVEDIR) != 0 && errno != ENOENT) result = errno;
    } else if (::unlinkat(dirfd(dir), e->d_name, 0) != 0 && errno != ENOENT) {
      result = errno;
    }
  }
  ::closedir(dir);
  return result;
}

}  // namespace

int RemoveDirectoryTree(const char* path) {
  if (!path || !*path) return EINVAL;
  // "link/" or "link/." would name what a link points to: the checks below
  // look at the last segment itself, without trailing separators.
  std::string p(path);
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  const size_t slash = p.find_last_of('/');
  const std::string last = slash == std::string::npos ? p : p.substr(slash + 1);
  char resolved[PATH_MAX];
  if (!::realpath(p.c_str(), resolved)) return errno;
  // Comparing the resolved path also catches other spellings of the root, such as "/usr/..".
  if (!std::strcmp(resolved, "/")) return EPERM;
  if (last == "." || last == "..") return EINVAL;
  struct stat st;
  if (::lstat(p.c_str(), &st) != 0) return errno;
  if (!S_ISDIR(st.st_mode)) return ENOTDIR;  // also a link to a folder
  const int fd = ::open(p.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno;
  const int r = EmptyDirectory(fd);
  // An rmdir failure, such as ENOTEMPTY after an entry could not be removed, is returned in place
  // of r.
  if (::rmdir(p.c_str()) != 0) return errno;
  return r;
}

}  // namespace platform
