#pragma once
// Folder listings, loading game files by type and name, stepping through the
// supplied practice files, position files, screenshot and online-save names.
#include <cstdint>
#include <string>
#include <vector>

struct IFFileEntry {
  std::string name;
  int64_t writeTime = 0;  // seconds since 1970
};

// The entries of the type's folder that match pattern ("*.rhg"), in name
// order; folders only when asked. Returns their count.
int IFGetFileList(int type, const char* pattern, std::vector<IFFileEntry>* list, bool withFolders);
// The same for any folder.
int IFGetFolderFileList(const char* folder, const char* pattern, std::vector<IFFileEntry>* list,
                        bool withFolders);
// By date newest first (stable), else the order stays.
void IFSortFileList(std::vector<IFFileEntry>* list, bool byDate);

// Loads a game file of a type by its name in the type's folder (a name that
// is not a legal name is refused), or by its full path.
bool IFLoadGameFile(int type, const char* name, bool fullPath);
// The box of a load that failed: the file's name and the reason its reader
// gave (the match state's last refusal), saying the file was left as it is.
void IFTellLoadFailed(int type, const char* name);
// Loads the practice file after the last one of the type's folder.
bool IFLoadNextShotFile(int type);
// Writes the match state as a position file of 4,096 bytes (atomically).
bool IFSavePositionFile(const char* path, int* error = nullptr);
// The next free screenshot path: "<folder>/<prefix>_NNN.<extension>".
const char* IFGetScreenShotName(const char* prefix, const char* extension, int type);
// The automatic save of an online match.
const char* IFGetOnlineSaveName();

constexpr int kIFPositionFileSize = 4096;
