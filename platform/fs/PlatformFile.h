#pragma once
// File handles on POSIX descriptors, opened with the engine's open-mode and
// share-mode bit sets. Sharing is an advisory lock (flock) taken at open:
// share 0 takes it exclusively, any other share mode takes it shared, and an
// open that cannot get its lock at once fails with EWOULDBLOCK. Devices and
// other non-regular files are not locked.
#include <cstdint>
#include <string>

namespace platform {

constexpr int kInvalidFileHandle = -1;

// Open-mode bits.
constexpr uint32_t kFileAccessRead = 0x80000000u;
constexpr uint32_t kFileAccessWrite = 0x40000000u;
constexpr uint32_t kFileCreateBits = 0x00004064u;  // create, emptying an existing file
constexpr uint32_t kFileOpenAlways = 0x00008000u;  // open, creating when missing

// Share modes.
constexpr uint32_t kFileShareNone = 0;
constexpr uint32_t kFileShareRead = 1;
constexpr uint32_t kFileShareWrite = 2;

// Opens a regular file (folders are refused with EISDIR). Returns the handle,
// or kInvalidFileHandle with the errno value in *error.
int FileOpen(const char* path, uint32_t mode, uint32_t share, int* error);
void FileClose(int handle);

// Reads up to count bytes (looping over short reads); -1 on failure.
int FileRead(int handle, void* buffer, int count, int* error);
// Writes count bytes (looping over short writes). Returns the bytes written;
// fewer than count means failure, with the reason in *error (ENOSPC when the
// system gave none).
int FileWrite(int handle, const void* buffer, int count, int* error);

// origin 0 start, 1 current, 2 end. New position, or -1.
int64_t FileSeek(int handle, int64_t distance, int origin);
int64_t FileTell(int handle);

// Creation (0), last access (1), last write (2).
struct FileTimes {
  int64_t seconds[3];
  int32_t nanoseconds[3];
};
bool FileGetTimes(int handle, FileTimes* times);
bool FileGetTimesByName(const char* path, FileTimes* times);

// Text of an errno value.
std::string ErrorText(int error);

}  // namespace platform
