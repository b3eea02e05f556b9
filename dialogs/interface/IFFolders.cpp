/*
 * Turns file type numbers into folders and extensions, checks and repairs names, and replaces
 * files by way of a temporary. IFGetDataFolder finds the type's row in kTypes, has IFGetFolderPath
 * resolve the row's kind and sub folder, and copies the answer into its own buffer. The path
 * getters return static buffers, so a caller that needs a path beyond the next call copies it
 * first. IFWriteFileAtomic and IFRemoveStaleTemporaries share one naming pattern for temporaries,
 * and a change to it must be made in both.
 */
#include "dialogs/interface/IFFolders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "dialogs/interface/DialogsLink.h"
#include "engine/files/gePaths.h"
#include "engine/log/geMessageLogger.h"
#include "engine/strings/geStrings.h"
#include "platform/fs/PlatformFileSystem.h"
#include "platform/sys/PlatformFolders.h"

const char* const kIFProductFolder = "Brennick/Rackhall 4";
const char* const kIFPicturesSubFolder = "dezoriv/local/images/pictures/";
const char* const kIFTemporaryPictureName = "tmp~.jpg";

namespace {

// Counts the terminating zero, so the longest path held is 259 characters.
constexpr int kPath = 260;
// Empty means not set yet; ProgramFolder then fills it from the working folder.
char s_ProgramFolder[kPath] = "";
char s_FolderPath[kPath];
// Kept apart from s_FolderPath so that a later IFGetFolderPath call does not overwrite a data
// folder already handed out.
char s_DataFolder[kPath];
char s_LastFileName[kPath];
char s_LastShotFileName[kPath];
int s_CurFileType = 1;
int s_FolderError = 0;

struct FileTypeInfo {
  int type;
  // The kind IFGetFolderPath takes: 0 for files under the program folder, 1 for those under the
  // user's documents.
  int kind;
  const char* folder;
  // With its leading dot, unlike the text IFGetFileTypeFromExt compares; null when the type has no
  // extension of its own.
  const char* extension;
};

// IF_FILE_NONE and IF_FILE_FULL_PATH have no row: FindType gives null for them and IFGetDataFolder
// an empty string.
constexpr FileTypeInfo kTypes[] = {
    {IF_FILE_SAVED, 1, "dezoriv/user", ".rhg"},
    {IF_FILE_TRICK, 0, "dezoriv/trick", ".rhp"},
    {IF_FILE_ARTISTIC, 0, "dezoriv/artistic", ".rhp"},
    {IF_FILE_PRACTICE, 0, "dezoriv/practice", ".rhp"},
    {IF_FILE_PATH, 0, "dezoriv/path", ".pth"},
    {IF_FILE_RECORDING, 1, "dezoriv/record", ".rhr"},
    {IF_FILE_SCREENSHOT, 1, "dezoriv/screenshots", ".jpg"},
    {IF_FILE_CLINIC, 0, "dezoriv/clinic", nullptr},
};

const FileTypeInfo* FindType(int type) {
  for (const FileTypeInfo& t : kTypes)
    if (t.type == type) return &t;
  return nullptr;
}

// Fixed ASCII ranges keep the answer independent of the locale. Bytes of 0x80 and above fail, so
// each byte of a multi-byte UTF-8 character is refused.
bool IsLegalChar(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
         c == '.' || c == '_';
}

const char* ProgramFolder() {
  // The working folder is read once and kept, so a later change of directory does not move the
  // program folder.
  if (!s_ProgramFolder[0]) {
    char cwd[kPath];
    if (getcwd(cwd, sizeof(cwd))) GE_strcpy_s(s_ProgramFolder, kPath, cwd);
  }
  return s_ProgramFolder;
}

}  // namespace

// Null or an empty text returns to the unset state, and the next use takes the working folder
// again.
void IFSetProgramFolder(const char* folder) { GE_strcpy_s(s_ProgramFolder, kPath, folder ? folder : ""); }

bool IFFormatPath(char* out, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(out, size, format, args);
  va_end(args);
  // vsnprintf returns the length the whole text needs without its terminator, so n equal to size
  // is already too long: with 260 bytes, 259 characters fit and 260 are refused.
  if (n < 0 || static_cast<size_t>(n) >= size) {
    if (size) out[0] = 0;
    return false;
  }
  return true;
}

const char* IFGetFolderPath(int kind, bool create, int unused, const char* subPath) {
  (void)unused;
  const char* sub = subPath ? subPath : "";
  s_FolderError = 0;
  // Kind 0 only joins strings: create is not looked at, and no folder is made or checked on disk.
  if (kind == 0) {
    if (!IFFormatPath(s_FolderPath, kPath, "%s/%s", ProgramFolder(), sub))
      geLogPrintf(g_MessageLogger, 0, 0, "IFGetFolderPath - Whut Whoa - path too long");
    return s_FolderPath;
  }
  // Kinds other than the three user folders fall back to the documents folder.
  const int shell = kind >= 1 && kind <= 3 ? kind : 1;
  std::string folder;
  int err = 0;
  // Only this branch adds the product folder and subPath. Without create the user's folder is
  // looked up alone, and a subPath is logged and left out.
  if (create) {
    char product[kPath];
    if (!IFFormatPath(product, kPath, "%s/%s", kIFProductFolder, sub)) {
      geLogPrintf(g_MessageLogger, 0, 0, "IFGetFolderPath - Whut Whoa - path too long");
      s_FolderError = ENAMETOOLONG;
      s_FolderPath[0] = 0;
      return s_FolderPath;
    }
    err = platform::GetUserFolder(shell, product, true, &folder);
    if (err) geLogPrintf(g_MessageLogger, 0, 0, "IFGetFolderPath - Path lookup failed - %x", err);
  } else {
    if (*sub) geLogPrintf(g_MessageLogger, 0, 0, "IFGetFolderPath - Whut Whoa - Get Folder called with path");
    err = platform::GetUserFolder(shell, nullptr, false, &folder);
    if (err) geLogPrintf(g_MessageLogger, 0, 0, "IFGetFolderPath - Path lookup failed");
  }
  // A lookup error takes precedence over the length check. The length must be checked before
  // geNormalizePath, which is given no size for s_FolderPath.
  s_FolderError = err ? err : folder.size() >= static_cast<size_t>(kPath) ? ENAMETOOLONG : 0;
  if (s_FolderError) {
    s_FolderPath[0] = 0;
    return s_FolderPath;
  }
  geNormalizePath(folder.c_str(), s_FolderPath);
  return s_FolderPath;
}

int IFLastFolderError() { return s_FolderError; }

// IF_FILE_RECORDING, for example, has kind 1 and gives the product folder in the documents
// followed by "dezoriv/record"; IF_FILE_TRICK has kind 0 and gives "dezoriv/trick" under the
// program folder.
const char* IFGetDataFolder(int type) {
  const FileTypeInfo* t = FindType(type);
  if (!t) {
    s_DataFolder[0] = 0;
    return s_DataFolder;
  }
  GE_strcpy_s(s_DataFolder, kPath, IFGetFolderPath(t->kind, true, 0, t->folder));
  return s_DataFolder;
}

int IFGetFileType() { return s_CurFileType; }
void IFSetFileType(int type) { s_CurFileType = type; }

const char* IFGetFileExtension(int type) {
  const FileTypeInfo* t = FindType(type);
  return t ? t->extension : nullptr;
}

// The match decides the format: a position while a trick shot is being set up, a saved game
// otherwise. With pattern the result is a search pattern, without it the bare extension.
const char* IFGetSaveExtension(bool pattern) {
  const bool trick = links::Dialogs().TrickSetupMode();
  if (pattern) return trick ? "*.rhp" : "*.rhg";
  return trick ? ".rhp" : ".rhg";
}

// The comparison is case-sensitive. Trick, artistic and practice shots share "rhp", so the name
// alone cannot tell them apart and the answer is IF_FILE_TRICK for all three.
int IFGetFileTypeFromExt(const char* name) {
  const char* ext = name ? geGetFileExtension(name) : nullptr;
  if (!ext) return 0;
  if (std::strcmp(ext, "rhp") == 0) return IF_FILE_TRICK;
  if (std::strcmp(ext, "rhg") == 0) return IF_FILE_SAVED;
  if (std::strcmp(ext, "rhr") == 0) return IF_FILE_RECORDING;
  return 0;
}

bool IFIsGameExtension(const char* extension) {
  if (!extension) return false;
  return std::strcmp(extension, "rhp") == 0 || std::strcmp(extension, "rhg") == 0 ||
         std::strcmp(extension, "rhr") == 0;
}

bool IFIsGameFile(const char* name) { return name && IFIsGameExtension(geGetFileExtension(name)); }

// Only the space character counts, tabs stay. For "  ab " start is 2 and end is 4, so two bytes
// move to the front; a text of spaces alone ends with start equal to end and becomes empty.
char* IFTrimSpaces(char* text) {
  if (!text) return text;
  size_t start = 0;
  while (text[start] == ' ') ++start;
  size_t end = std::strlen(text);
  while (end > start && text[end - 1] == ' ') --end;
  // Source and target overlap in the same buffer, which memcpy would not allow.
  std::memmove(text, text + start, end - start);
  text[end - start] = 0;
  return text;
}

bool IFIsLegalName(const char* name) {
  if (!name || !*name) return false;
  size_t n = 0;
  for (; name[n]; ++n)
    if (!IsLegalChar(static_cast<unsigned char>(name[n]))) return false;
  // The loop leaves n at the length, and the check for an empty name above keeps n - 1 in range.
  return name[n - 1] != '.';
}

// Applies the same rules as IFIsLegalName and reports the first one broken, so a change to the
// rules must go into both.
std::string IFNameFault(const char* name) {
  if (!name || !*name) return "A name can not be empty.";
  for (const char* p = name; *p; ++p) {
    if (IsLegalChar(static_cast<unsigned char>(*p))) continue;
    // The whole character, however many bytes it takes.
    const char* end = p + 1;
    while (*end && (static_cast<unsigned char>(*end) & 0xC0) == 0x80) ++end;
    // A control character would not show in the message, so it gets a general text instead of
    // being quoted.
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c < 0x20 || c == 0x7F) return "A name can not hold control characters.";
    return "A name can not hold \"" + std::string(p, end) + "\".";
  }
  if (name[std::strlen(name) - 1] == '.') return "A name can not end with '.'.";
  return "";
}

std::string IFIllegalNameText(const char* name) {
  const std::string fault = IFNameFault(name);
  return (fault.empty() ? "" : fault + " ") +
         "A legal name must be alphanumeric and can also contain ' ', '_', '-', or '.' but can not end with "
         "'.'";
}

const char* IFNicknameFullText() {
  return "The nickname is full: it holds at most 32 characters, and no more than its field shows.";
}

bool IFIsFolderMemberName(const char* name) {
  // The leading dot covers ".", ".." and hidden files in one test.
  if (!name || !*name || name[0] == '.') return false;
  size_t n = 0;
  for (; name[n]; ++n) {
    const unsigned char c = static_cast<unsigned char>(name[n]);
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
  }
  return n < static_cast<size_t>(kPath);
}

// Works byte by byte, so a two-byte UTF-8 letter becomes "__" and the length stays the same.
// Different names can give the same result: "a/b" and "a?b" both become "a_b".
std::string IFMakeLegalName(const char* name) {
  std::string out;
  for (const char* p = name ? name : ""; *p; ++p)
    out += IsLegalChar(static_cast<unsigned char>(*p)) ? *p : '_';
  if (out.empty()) return "_";
  if (out.back() == '.') out.back() = '_';
  return out;
}

const char* IFGetLastFileName() { return s_LastFileName; }
const char* IFGetLastShotFileName() { return s_LastShotFileName; }
void IFSetLastFileName(const char* name) { GE_strcpy_s(s_LastFileName, kPath, name ? name : ""); }

void IFSetLastShotFileName(const char* name) { GE_strcpy_s(s_LastShotFileName, kPath, name ? name : ""); }

bool IFWriteFileAtomic(const char* path, const void* data, size_t size, int* error) {
  const IFWritePiece piece{data, size};
  return IFWriteFileAtomic(path, &piece, 1, error);
}

// The first error is the one reported: later steps run only while ok holds, and a failing close
// does not replace an earlier reason.
bool IFWriteFileAtomic(const char* path, const IFWritePiece* pieces, int count, int* error) {
  int dummy = 0;
  int& err = error ? *error : dummy;
  err = 0;
  if (!path || !*path) {
    err = EINVAL;
    return false;
  }
  // The temporary stands beside the target because a rename can replace a file only within one
  // file system.
  std::string tmp = std::string(path) + ".tmp-XXXXXX";
  // mkstemp writes the chosen name into tmp itself, which the rename and the unlink below then
  // use.
  const int fd = mkstemp(tmp.data());
  if (fd < 0) {
    err = errno;
    return false;
  }
  bool ok = true;
  for (int i = 0; ok && i < count; ++i) {
    const char* p = static_cast<const char*>(pieces[i].data);
    size_t left = pieces[i].size;
    // One write may take only part of the data, so p and left advance by what was accepted. An
    // interrupted call is repeated, and a result of 0 counts as EIO so the loop cannot spin
    // forever.
    while (left > 0) {
      const ssize_t n = write(fd, p, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        err = n < 0 ? errno : EIO;
        ok = false;
        break;
      }
      p += n;
      left -= static_cast<size_t>(n);
    }
  }
  // The data must reach the disk before the rename; otherwise a crash could leave the final name
  // on an incomplete file.
  if (ok && fsync(fd) != 0) {
    err = errno;
    ok = false;
  }
  // Files the player keeps are readable by the player only, as mkstemp made them.
  if (close(fd) != 0 && ok) {
    err = errno;
    ok = false;
  }
  if (ok) {
    const int r = platform::RenameReplace(tmp.c_str(), path);
    if (r != 0) {
      err = r;
      ok = false;
    }
  }
  if (!ok) unlink(tmp.c_str());
  return ok;
}

bool IFReadWholeFile(const char* path, std::string* out) {
  out->clear();
  FILE* f = path ? std::fopen(path, "rb") : nullptr;
  if (!f) return false;
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0) out->append(buffer, n);
  // fread returns 0 both at the end and on an error, and only ferror tells them apart. After an
  // error out still holds the part that was read.
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

namespace {

// "<name>.tmp-" and the six characters mkstemp puts in place of XXXXXX.
bool IsAtomicTemporary(const char* name) {
  const size_t n = std::strlen(name);
  constexpr size_t kTail = 11;  // ".tmp-XXXXXX"
  // The name must be longer than the tail, so a file called just ".tmp-Ab12Cd" is not taken for a
  // temporary.
  if (n <= kTail || std::strncmp(name + n - kTail, ".tmp-", 5) != 0) return false;
  for (size_t i = n - 6; i < n; ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

// depth is the number of levels still allowed below folder; a folder that cannot be opened counts
// as 0 removed.
int RemoveTemporariesUnder(const std::string& folder, int depth) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return 0;
  int removed = 0;
  while (dirent* e = readdir(dir)) {
    // Skips "." and "..", which would lead the recursion back into this folder or out of it.
    if (e->d_name[0] == '.' && (!e->d_name[1] || (e->d_name[1] == '.' && !e->d_name[2]))) continue;
    const std::string path = folder + "/" + e->d_name;
    struct stat st;
    // lstat does not follow symbolic links, so a link is neither entered as a folder nor removed
    // as a file. Entries of other users are passed over.
    if (lstat(path.c_str(), &st) != 0 || st.st_uid != geteuid()) continue;
    if (S_ISDIR(st.st_mode)) {
      if (depth > 0) removed += RemoveTemporariesUnder(path, depth - 1);
    } else if (S_ISREG(st.st_mode) && IsAtomicTemporary(e->d_name)) {
      if (unlink(path.c_str()) == 0) {
        geLogPrintf(g_MessageLogger, 0, 0,
                    "IFRemoveStaleTemporaries - removed %s, left by a save that was cut off", path.c_str());
        ++removed;
      }
    }
  }
  closedir(dir);
  return removed;
}

}  // namespace

int IFRemoveStaleTemporaries() {
  int removed = 0;
  // A folder that cannot be found is skipped, and the other one is still searched.
  for (int kind : {platform::kFolderPersonal, platform::kFolderLocalData}) {
    std::string folder;
    if (platform::GetUserFolder(kind, kIFProductFolder, false, &folder) != 0 || folder.empty()) continue;
    // The game's folders go four deep ("dezoriv/local/images/pictures").
    removed += RemoveTemporariesUnder(folder, 5);
  }
  return removed;
}

std::string IFErrorText(int error) {
  // Without this the system's text for "no error" would be returned as if it were a reason.
  if (error == 0) return "";
  char buffer[256] = "";
  // The GNU form returns the text, which may not be the buffer.
  const char* text = strerror_r(error, buffer, sizeof(buffer));
  return text ? text : "";
}
