/*
 * Lists, loads, steps through, saves and names game files, leaving the reading and playing of
 * their content to DialogsLink. IFLoadGameFile builds a path, hands it to the recorder or the game
 * loader, and reports a failure through IFTellLoadFailed. IFLoadNextShotFile goes through a folder
 * in name order; it shares s_NextShotRestart and the last shot name with IFLoadGameFile, so
 * stepping continues after a shot loaded by name. Each load in IFLoadGameFile is preceded by
 * ClearMatchStateRefusal, so that the reason shown belongs to that file.
 */
#include "dialogs/interface/IFGameFiles.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "dialogs/interface/DialogsLink.h"
#include "dialogs/interface/IFFolders.h"
#include "dialogs/interface/IFMessageBox.h"
#include "engine/files/gePaths.h"
#include "engine/log/geMessageLogger.h"
#include "engine/strings/geStrings.h"
#include "match/record/MatchState.h"
#include "platform/fs/PlatformDirSearch.h"

namespace {

constexpr int kPath = 260;
char s_ScreenShotName[kPath];
char s_OnlineSaveName[kPath];
// Kept between calls: IFLoadNextShotFile with a type that is no shot type goes on in the folder
// used before.
char s_NextShotFolder[kPath];
// Index, in the name-sorted listing, of the file the next step loads.
int s_NextShotPosition = 0;
// Set when a shot was loaded by name: the stored index no longer applies and must be found again
// from that name.
bool s_NextShotRestart = false;

bool IsShotType(int type) { return type == 1 || type == 2 || type == 3 || type == 4 || type == 11; }

// The box names the file and, when the reader said why it refused the file,
// that reason: a damaged file is told as damaged, not as a mere failure.
void LoadFailed(const char* title, const char* text, const char* name, const std::string& reason = "") {
  // Has to come before the message box, which would otherwise be closed along with the other
  // dialogs.
  links::Dialogs().PopAllDialogs();
  char body[768];
  if (reason.empty())
    GE_snprintf(body, sizeof(body), "%s %s", IFText(text), name ? name : "");
  else
    GE_snprintf(body, sizeof(body), "%s %s: it could not be read (%s). The file was left as it is.",
                IFText(text), name ? name : "", reason.c_str());
  IFMessageBox(nullptr, 0, title, body, "OK", nullptr, nullptr, false, false, 0, true, false, 1);
}

}  // namespace

// The list is emptied first, so a failed search looks the same as an empty folder: 0 and no
// entries. Names are ordered by their bytes, which puts "shot_10" before "shot_2".
int IFGetFolderFileList(const char* folder, const char* pattern, std::vector<IFFileEntry>* list,
                        bool withFolders) {
  list->clear();
  if (!folder || !*folder) return 0;
  char search[kPath];
  if (!IFFormatPath(search, sizeof(search), "%s/%s", folder, pattern ? pattern : "*")) return 0;
  platform::PlatformDirSearch dir;
  if (!dir.Begin(search)) return 0;
  platform::DirEntry entry;
  while (dir.Next(&entry)) {
    // Hidden entries (a leading '.') are left out, and folders unless asked for.
    if (entry.name.empty() || entry.name[0] == '.') continue;
    if (entry.isDirectory && !withFolders) continue;
    list->push_back({entry.name, entry.writeTime});
  }
  dir.End();
  // The folder search has no order of its own here: name order keeps listings and stepping stable.
  std::sort(list->begin(), list->end(),
            [](const IFFileEntry& a, const IFFileEntry& b) { return a.name < b.name; });
  return static_cast<int>(list->size());
}

int IFGetFileList(int type, const char* pattern, std::vector<IFFileEntry>* list, bool withFolders) {
  return IFGetFolderFileList(IFGetDataFolder(type), pattern, list, withFolders);
}

// Newest first. Without byDate the list keeps the order it came in; with it, the stable sort
// leaves files of equal time in their earlier order.
void IFSortFileList(std::vector<IFFileEntry>* list, bool byDate) {
  if (!byDate) return;
  std::stable_sort(list->begin(), list->end(),
                   [](const IFFileEntry& a, const IFFileEntry& b) { return a.writeTime > b.writeTime; });
}

bool IFLoadGameFile(int type, const char* name, bool fullPath) {
  char path[kPath];
  const char* shown = name ? name : "";
  // type picks the loader and the error text, while fileType is what becomes the current type.
  // They differ only for a full path, which is recorded as IF_FILE_FULL_PATH.
  int fileType = type;
  if (!fullPath) {
    // A name joined to a data folder must stay inside it.
    if (!IFIsFolderMemberName(shown)) {
      geLogPrintf(g_MessageLogger, 0, 0, "IFLoadGameFile - Whut Whoa - illegal file name %s", shown);
      LoadFailed(type == IF_FILE_RECORDING ? "Load Recording" : "Load Game",
                 type == IF_FILE_RECORDING ? "Can't Load Recorded File" : "Can't Load Game File", shown);
      return false;
    }
    if (!IFFormatPath(path, sizeof(path), "%s/%s", IFGetDataFolder(type), shown)) {
      LoadFailed("Load Game", "Can't Load Game File", shown);
      return false;
    }
    // Set before the load is tried, so after a failure it names the file that was refused.
    IFSetLastFileName(shown);
    // Saved games (type 1) are left out: loading one does not change where the stepping through
    // shots goes on.
    if (type == 2 || type == 3 || type == 4 || type == 11) {
      IFSetLastShotFileName(shown);
      s_NextShotRestart = true;
    }
  } else {
    fileType = IF_FILE_FULL_PATH;
    IFSetLastFileName(shown);
    GE_strcpy_s(path, sizeof(path), shown);
  }
  geNormalizePath(path, path);
  DialogsLink& link = links::Dialogs();
  if (type == IF_FILE_RECORDING) {
    DialogRequest splash;
    splash.kind = IFDialog::Loading;
    const bool splashUp = link.OpenDialog(splash);
    // Clears an earlier refusal, which IFTellLoadFailed would otherwise show as the reason for
    // this file.
    ClearMatchStateRefusal();
    const bool played = link.RecordPlay(path);
    // Only the splash goes: the top dialog is something else when none opened.
    if (splashUp) link.PopTopDialog();
    if (played) {
      link.SetGameCursor(true);
      // The current type changes only after a successful load; a failure keeps the previous one.
      IFSetFileType(fileType);
      return true;
    }
    IFTellLoadFailed(type, shown);
    return false;
  }
  // Path files are not loaded here: the caller gets false and no message box appears.
  if (type == IF_FILE_PATH) return false;
  ClearMatchStateRefusal();
  if (link.LoadGameFile(0, path, type)) {
    IFSetFileType(fileType);
    return true;
  }
  IFTellLoadFailed(type, shown);
  return false;
}

// Takes the reason from LastMatchStateRefusal, so the caller clears it before the load. With no
// reason recorded the box shows only the short text and the name.
void IFTellLoadFailed(int type, const char* name) {
  if (type == IF_FILE_RECORDING)
    LoadFailed("Load Recording", "Can't Load Recorded File", name, LastMatchStateRefusal());
  else
    LoadFailed("Load Game", "Can't Load Game File", name, LastMatchStateRefusal());
}

// Loads the file after the last one. With A, B and C in the folder and B loaded by name, the
// search sets the position to 2 and loads C, leaving it at 3. The next call finds nothing at 3,
// resets to 0 and returns false; the call after that loads A.
bool IFLoadNextShotFile(int type) {
  // -1 matches no index, so nothing loads until the last shot's name has been met.
  if (s_NextShotRestart) s_NextShotPosition = -1;
  if (IsShotType(type)) {
    const char* sub = type == 1   ? "dezoriv/user"
                      : type == 2 ? "dezoriv/trick"
                      : type == 3 ? "dezoriv/artistic"
                      : type == 4 ? "dezoriv/practice"
                                  : "dezoriv/clinic";
    if (!IFFormatPath(s_NextShotFolder, sizeof(s_NextShotFolder), "%s/%s",
                      IFGetFolderPath(type == 1 ? 1 : 0, true, 0, ""), sub))
      return false;
  }
  std::vector<IFFileEntry> files;
  // Only position files take part, also in the folder of saved games.
  if (IFGetFolderFileList(s_NextShotFolder, "*.rhp", &files, false) == 0) return false;
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < static_cast<int>(files.size()); ++i) {
      // The position becomes i + 1, which this same loop reaches in its next turn.
      if (s_NextShotRestart && files[i].name == IFGetLastShotFileName()) s_NextShotPosition = i + 1;
      if (i != s_NextShotPosition) continue;
      char path[kPath];
      if (!IFFormatPath(path, sizeof(path), "%s/%s", s_NextShotFolder, files[i].name.c_str())) return false;
      // A failed load leaves the position where it is, so the next call tries the same file again.
      if (!links::Dialogs().LoadGameFile(0, path, type)) return false;
      IFSetLastShotFileName(files[i].name.c_str());
      IFSetLastFileName(files[i].name.c_str());
      IFSetFileType(type);
      geLogPrintf(g_MessageLogger, 0, 0, "Load Trick - %s", files[i].name.c_str());
      ++s_NextShotPosition;
      s_NextShotRestart = false;
      return true;
    }
    // The end was reached without a load. A second pass from the first file follows only after a
    // restart, when the last shot was the final file or is no longer in the folder; in ordinary
    // stepping the caller gets false once.
    s_NextShotPosition = 0;
    if (!s_NextShotRestart) return false;
    s_NextShotRestart = false;
  }
  return false;
}

// False with the error at 0 means the match gave no state, for instance while a shot is animated;
// a failed write gives an errno value instead.
bool IFSavePositionFile(const char* path, int* error) {
  uint8_t buffer[kIFPositionFileSize] = {};
  int dummy = 0;
  int& err = error ? *error : dummy;
  err = 0;
  if (!links::Dialogs().SaveGameState(buffer, sizeof(buffer))) return false;
  if (!IFWriteFileAtomic(path, buffer, sizeof(buffer), &err)) {
    geLogPrintf(g_MessageLogger, 0, 0, "IFSavePositionFile - Whut Whoa - write failed %d (%s)", err,
                path ? path : "");
    return false;
  }
  return true;
}

// Numbers one past the highest in use, so gaps are not filled: with "shot_007.jpg" and
// "shot_1000.jpg" the result ends in "shot_1001.jpg", and the first picture gets 000. The name is
// empty when the path does not fit.
const char* IFGetScreenShotName(const char* prefix, const char* extension, int type) {
  s_ScreenShotName[0] = 0;
  char pattern[kPath];
  if (!IFFormatPath(pattern, sizeof(pattern), "%s_*.%s", prefix, extension)) return s_ScreenShotName;
  // Copied, because IFGetDataFolder returns a static buffer.
  const std::string folder = IFGetDataFolder(type);
  std::vector<IFFileEntry> files;
  IFGetFolderFileList(folder.c_str(), pattern, &files, false);
  // Steps over the prefix and the underscore; for "shot" that is 5, the index of the first digit.
  const size_t skip = std::strlen(prefix) + 1;
  long next = 0;
  for (const IFFileEntry& f : files) {
    if (f.name.size() <= skip) continue;
    // Every digit counts: past 999 the numbers go on instead of starting over.
    const char* digits = f.name.c_str() + skip;
    if (*digits < '0' || *digits > '9') continue;
    const long n = std::strtol(digits, nullptr, 10);
    // Larger numbers are passed over, which also keeps out the limit value strtol gives on
    // overflow.
    if (n >= next && n < 100000000) next = n + 1;
  }
  IFFormatPath(s_ScreenShotName, sizeof(s_ScreenShotName), "%s/%s_%03ld.%s", folder.c_str(), prefix, next,
               extension);
  return s_ScreenShotName;
}

// Joins the game, the players and the local time into a ".rho" path in the saved games folder. The
// result is empty when the path does not fit.
const char* IFGetOnlineSaveName() {
  s_OnlineSaveName[0] = 0;
  const std::time_t now = std::time(nullptr);
  char when[64] = "";
  std::tm local{};
  // The time is written with hyphens, since a separator such as '/' would split the path. If the
  // conversion fails, the name is built without a time.
  if (localtime_r(&now, &local)) std::strftime(when, sizeof(when), "%a %b %d %H-%M-%S %Y", &local);
  DialogsLink& link = links::Dialogs();
  PlayerSlotsLink& slots = links::PlayerSlots();
  const std::string folder = IFGetDataFolder(IF_FILE_SAVED);
  // Names come from peers: only their legal characters go into the path.
  const std::string game = IFMakeLegalName(link.ShortGameName(link.GameType()).c_str());
  // A slot without a name gives "_", so this part of the file name is not empty.
  const std::string first = IFMakeLegalName(slots.SlotName(0).c_str());
  char path[kPath];
  bool ok;
  if (link.PlayerCount() == 1)
    ok = IFFormatPath(path, sizeof(path), "%s/%s, %s %s, %s.rho", folder.c_str(), game.c_str(), first.c_str(),
                      IFText("Practice"), when);
  else
    ok = IFFormatPath(path, sizeof(path), "%s/%s, %s vs %s, %s.rho", folder.c_str(), game.c_str(),
                      first.c_str(), IFMakeLegalName(slots.SlotName(1).c_str()).c_str(), when);
  if (ok) geNormalizePath(path, s_OnlineSaveName);
  return s_OnlineSaveName;
}
