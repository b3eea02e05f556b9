#pragma once
// File-system helpers for the data folders, archives and saved files.
// Flags: 1 logs each action, 2 keeps an existing target.

constexpr int GE_FILE_LOG = 1;
constexpr int GE_FILE_KEEP_EXISTING = 2;

// True when the path names a file that can be opened for reading.
bool geFileExists(const char* path);
// Creates every folder along a '/'-separated path. 0 when the last (the whole
// path) was created, -1 otherwise, also when it existed; a path of 260
// characters or more creates nothing (logged).
int geCreateDirectoryTree(const char* path);
// Removes the folder and everything in it, never following symbolic links
// (also not a link given as the folder, with or without a trailing '/');
// refuses an empty path, the root and a path ending in "." or "..". 0 when
// the folder is gone.
int geDeleteDirectoryTree(const char* path);
// Compares the first 64 bytes of "<folderA>/<name>.uuid" and of the same file
// in folderB as texts; two missing files are equal.
bool geUuidFilesMatch(const char* name, const char* folderA, const char* folderB);
// False when skipped (flag 2 and an existing target) or when the copy failed
// (source unreadable or larger than a 32-bit size, target not created, a
// short write).
bool geCopyFile(const char* source, const char* target, int flags);
// Copies a folder tree. False when the source cannot be listed or any copy
// failed; otherwise true when at least one file was copied.
bool geCopyDirectory(const char* source, const char* target, int flags);
// Renames atomically: without flag 2 an existing target is replaced, with
// flag 2 an existing target makes the rename fail. True when renamed.
bool geRenameFile(const char* from, const char* to, int flags);
// Deletes a file (never a folder). True when deleted.
bool geDeleteFile(const char* path, int flags);
