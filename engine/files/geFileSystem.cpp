#include "engine/files/geFileSystem.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

#include "engine/files/geFile.h"
#include "engine/log/geMessageLogger.h"
#include "engine/strings/geStrings.h"
#include "platform/fs/PlatformDirSearch.h"
#include "platform/fs/PlatformFileSystem.h"

namespace {

constexpr int kPathSize = 260;

enum class CopyResult { kCopied, kSkipped, kFailed };

CopyResult CopyOneFile(const char* source, const char* target, int flags) {
  if (!source || !target) return CopyResult::kFailed;
  if ((flags & GE_FILE_KEEP_EXISTING) && geFileExists(target)) {
    if (flags & GE_FILE_LOG) geLogPrintf(g_MessageLogger, 0, 0, "Skipping file %s", target);
    return CopyResult::kSkipped;
  }
  geFile in;
  if (!in.Open(source, geFile::kRead, geFile::kShareReadWrite)) return CopyResult::kFailed;
  const int size = in.Size();
  if (size < 0) return CopyResult::kFailed;
  std::unique_ptr<char[]> data(new (std::nothrow) char[size > 0 ? size : 1]);
  if (!data) return CopyResult::kFailed;
  if (size > 0 && in.Read(data.get(), size) != size) return CopyResult::kFailed;
  // A byte beyond the size read: the file is larger than a size can say (or
  // grew meanwhile), and a copy of its start would pass for the whole.
  char beyond;
  if (in.Read(&beyond, 1) != 0) return CopyResult::kFailed;
  // Exclusive, with the source still held: a file copied onto itself fails
  // here instead of being emptied.
  geFile out;
  if (!out.Open(target, geFile::kWrite | geFile::kCreate, geFile::kShareNone)) return CopyResult::kFailed;
  if (size > 0 && out.Write(data.get(), size) != size) return CopyResult::kFailed;
  out.Close();
  if (flags & GE_FILE_LOG) geLogPrintf(g_MessageLogger, 0, 0, "Copied file %s", target);
  return CopyResult::kCopied;
}

struct TreeCopy {
  bool copied = false;
  bool failed = false;
};

// False when the source cannot be listed.
bool CopyTree(const char* source, const char* target, int flags, TreeCopy* tally) {
  if (!source || !*source || !target || !*target) return false;
  if (flags & GE_FILE_LOG) geLogPrintf(g_MessageLogger, 0, 0, "Creating directory %s", target);
  platform::MakeDirectory(target);
  char pattern[kPathSize];
  if (GE_snprintf(pattern, sizeof pattern, "%s/%s", source, "*.*") < 0) {
    // An empty pattern would list the current folder instead.
    geLogPrintf(g_MessageLogger, 0, 0, "geCopyDirectory - ERROR - path too long: %s", source);
    return false;
  }
  platform::PlatformDirSearch search;
  if (!search.Begin(pattern)) return false;
  platform::DirEntry entry;
  while (search.Next(&entry)) {
    char from[kPathSize];
    char to[kPathSize];
    if (GE_snprintf(from, sizeof from, "%s/%s", source, entry.name.c_str()) < 0 ||
        GE_snprintf(to, sizeof to, "%s/%s", target, entry.name.c_str()) < 0) {
      tally->failed = true;  // a path too long to hold
      continue;
    }
    if (entry.isDirectory) {
      // A linked folder is not entered: it could lead back into the tree.
      if (entry.isLink) continue;
      if (!CopyTree(from, to, flags, tally)) tally->failed = true;
    } else {
      const CopyResult r = CopyOneFile(from, to, flags);
      if (r == CopyResult::kCopied) tally->copied = true;
      if (r == CopyResult::kFailed) tally->failed = true;
    }
  }
  return true;
}

}  // namespace

bool geFileExists(const char* path) {
  // Shared read: a file others hold open still exists.
  geFile f;
  return f.Open(path, geFile::kRead, geFile::kShareReadWrite);
}

int geCreateDirectoryTree(const char* path) {
  if (!path || !*path) return -1;
  char part[kPathSize];
  const int len = static_cast<int>(strnlen(path, kPathSize));
  if (len >= kPathSize) {
    // Cut short, the path would name (and create) other folders.
    geLogPrintf(g_MessageLogger, 0, 0, "geCreateDirectoryTree - ERROR - path too long: %.*s...", 64, path);
    return -1;
  }
  for (int i = 1; i < len; ++i) {
    if (path[i] != '/') continue;
    GE_strncpy(part, sizeof part, path, i);
    platform::MakeDirectory(part);
  }
  GE_strcpy(part, sizeof part, path);
  return platform::MakeDirectory(part) == 0 ? 0 : -1;
}

int geDeleteDirectoryTree(const char* path) { return platform::RemoveDirectoryTree(path); }

bool geUuidFilesMatch(const char* name, const char* folderA, const char* folderB) {
  // One byte beyond the 64 read keeps both texts terminated.
  char a[65] = {};
  char b[65] = {};
  char path[kPathSize];
  geFile f;
  if (GE_snprintf(path, sizeof path, "%s/%s.uuid", folderA, name) >= 0 &&
      f.Open(path, geFile::kRead, geFile::kShareReadWrite)) {
    f.Read(a, 64);
    f.Close();
  }
  if (GE_snprintf(path, sizeof path, "%s/%s.uuid", folderB, name) >= 0 &&
      f.Open(path, geFile::kRead, geFile::kShareReadWrite)) {
    f.Read(b, 64);
    f.Close();
  }
  return std::strcmp(a, b) == 0;
}

bool geCopyFile(const char* source, const char* target, int flags) {
  return CopyOneFile(source, target, flags) == CopyResult::kCopied;
}

bool geCopyDirectory(const char* source, const char* target, int flags) {
  TreeCopy tally;
  if (!CopyTree(source, target, flags, &tally)) return false;
  return tally.copied && !tally.failed;
}

bool geRenameFile(const char* from, const char* to, int flags) {
  if (flags & GE_FILE_KEEP_EXISTING) {
    if (platform::RenameNoReplace(from, to) != 0) {
      if (flags & GE_FILE_LOG) geLogPrintf(g_MessageLogger, 0, 0, "Renamed failed for file %s", to);
      return false;
    }
  } else {
    // rename() replaces the target atomically: it is never lost when the rename fails.
    const bool targetExisted = platform::PathExists(to);
    if (platform::RenameReplace(from, to) != 0) {
      if (targetExisted && platform::PathExists(from))
        geLogPrintf(g_MessageLogger, 0, 0, "Renamed failed, could not overwrite file %s", to);
      else if (flags & GE_FILE_LOG)
        geLogPrintf(g_MessageLogger, 0, 0, "Renamed failed for file %s", to);
      return false;
    }
  }
  if (flags & GE_FILE_LOG) geLogPrintf(g_MessageLogger, 0, 0, "Renamed file %s to %s", from, to);
  return true;
}

bool geDeleteFile(const char* path, int flags) {
  const bool ok = platform::RemoveFile(path) == 0;
  if (flags & GE_FILE_LOG)
    geLogPrintf(g_MessageLogger, 0, 0, ok ? "Deleted file %s" : "Delete failed for file %s",
                path ? path : "");
  return ok;
}
