#pragma once
// Folder and file operations on POSIX. Results are 0 on success or the errno
// value of the failure.

namespace platform {

int MakeDirectory(const char* path);  // EEXIST when it exists
// Creates every missing folder of path (like mkdir -p); 0 when it exists after.
int MakeDirectories(const char* path);
bool IsDirectory(const char* path);  // follows links
bool PathExists(const char* path);   // does not follow links
int RemoveFile(const char* path);    // not folders
// Replaces an existing target atomically.
int RenameReplace(const char* from, const char* to);
// Fails with EEXIST when the target exists; never replaces it.
int RenameNoReplace(const char* from, const char* to);
// Removes a folder and all it holds, depth first, without following symbolic
// links (a link is removed, never what it points to). Refuses an empty path,
// the root folder, a path ending in "." or "..", and a path that is itself a
// link, with or without trailing '/' (EINVAL / EPERM / ENOTDIR).
int RemoveDirectoryTree(const char* path);

}  // namespace platform
