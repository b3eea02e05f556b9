/*
 * Checks names for game files and renames, deletes and lists the files of a type's folder.
 * Renaming and deleting refuse unfit names before building a path, act on the game file first and
 * on its thumbnail after it. The game file alone decides the result, so a thumbnail that cannot
 * follow does not turn success into failure. Both find the thumbnail through ThumbnailOf, which
 * works on the path text without touching the disk.
 */
#include "profiles/dialogs/GameFileNames.h"

#include <cerrno>
#include <cstring>

#include "dialogs/interface/IFFolders.h"
#include "dialogs/interface/IFMessageBox.h"
#include "engine/files/gePaths.h"
#include "engine/log/geMessageLogger.h"
#include "platform/fs/PlatformFileSystem.h"

NameCheck CheckGameFileName(const char* name) {
  if (!name || !*name) return NameCheck::Empty;
  return IFIsLegalName(name) ? NameCheck::Ok : NameCheck::Illegal;
}

void ShowIllegalName(const char* name) { IFMessageBoxOK("Illegal Name", IFIllegalNameText(name).c_str()); }

std::string ThumbnailOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  // A dot counts only after the last slash: "a/game.sav" gives "a/game_thumb.jpg", while
  // "a.b/game" keeps its folder and gives "a.b/game_thumb.jpg".
  const std::string stem =
      dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(0, dot) : path;
  const std::string out = stem + "_thumb.jpg";
  // The limit matches the 260-byte path buffers below, which leave 259 characters before the
  // terminator.
  return out.size() < 260 ? out : "";
}

RenameResult RenameGameFile(int type, const char* oldName, const char* newTitle, std::string* newName) {
  newName->clear();
  const char* folder = IFGetDataFolder(type);
  // Both names are joined to the folder: neither may leave it.
  if (!*folder || !IFIsFolderMemberName(oldName) || !IFIsLegalName(newTitle)) return RenameResult::Failed;
  const char* ext = geGetFileExtension(oldName);
  char from[260], to[260];
  if (!IFFormatPath(from, sizeof(from), "%s/%s", folder, oldName)) return RenameResult::Failed;
  // The extension comes without its dot, so the format adds one: "old.sav" renamed to "second"
  // becomes "second.sav".
  const bool joined = ext ? IFFormatPath(to, sizeof(to), "%s/%s.%s", folder, newTitle, ext)
                          : IFFormatPath(to, sizeof(to), "%s/%s", folder, newTitle);
  if (!joined) return RenameResult::Failed;
  *newName = std::strrchr(to, '/') + 1;
  // newName is already filled here, so an Exists result comes with the name that was taken.
  const int e = platform::RenameNoReplace(from, to);
  // Another error code with the target present is also treated as a name clash.
  if (e == EEXIST || (e != 0 && platform::PathExists(to))) return RenameResult::Exists;
  if (e != 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "RenameGameFile - %s: errno %d", oldName, e);
    return RenameResult::Failed;
  }
  const std::string oldThumb = ThumbnailOf(from), newThumb = ThumbnailOf(to);
  if (!oldThumb.empty() && !newThumb.empty() && platform::PathExists(oldThumb.c_str())) {
    // The game file has already moved, so a failure here is only logged and the rename still
    // counts.
    if (const int t = platform::RenameNoReplace(oldThumb.c_str(), newThumb.c_str()))
      geLogPrintf(g_MessageLogger, 0, 0, "RenameGameFile - thumbnail of %s stays (errno %d)", oldName, t);
  }
  return RenameResult::Renamed;
}

bool DeleteGameFile(int type, const char* name) {
  const char* folder = IFGetDataFolder(type);
  char path[260];
  if (!*folder || !IFIsFolderMemberName(name) || !IFFormatPath(path, sizeof(path), "%s/%s", folder, name))
    return false;
  // The thumbnail is touched only after the game file is gone, so a failed delete leaves the pair
  // together.
  if (const int e = platform::RemoveFile(path)) {
    geLogPrintf(g_MessageLogger, 0, 0, "DeleteGameFile - %s: errno %d", name, e);
    return false;
  }
  const std::string thumb = ThumbnailOf(path);
  // The result is ignored because a game file may have no thumbnail.
  if (!thumb.empty()) platform::RemoveFile(thumb.c_str());
  return true;
}

std::vector<IFFileEntry> ListGameFiles(int type, const char* pattern, bool byDate) {
  std::vector<IFFileEntry> files, out;
  // A type without a folder of its own lists nothing (never the working folder).
  if (!*IFGetDataFolder(type)) return out;
  IFGetFileList(type, pattern, &files, false);
  for (IFFileEntry& f : files)
    if (IFIsGameFile(f.name.c_str())) out.push_back(std::move(f));
  IFSortFileList(&out, byDate);
  return out;
}
