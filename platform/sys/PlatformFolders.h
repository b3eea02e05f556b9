#pragma once
// The user's folders on Linux, standing in for the shell folders:
//   personal documents  XDG_DOCUMENTS_DIR (environment or user-dirs.dirs), else ~/Documents
//   local data          $XDG_DATA_HOME, else ~/.local/share
//   common data         the first writable folder of $XDG_DATA_DIRS, else local data
#include <string>

namespace platform {

enum UserFolderKind {
  kFolderPersonal = 1,
  kFolderCommonData = 2,
  kFolderLocalData = 3,
};

// The folder of the kind (no trailing '/'), with subPath (may be null or
// empty) appended after a '/'. With create set, every missing folder of the
// result is created. Returns 0, or the errno value of the failure (the result
// is then empty).
int GetUserFolder(int kind, const char* subPath, bool create, std::string* result);

}  // namespace platform
