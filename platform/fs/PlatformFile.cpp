/*
 * Opens, reads, writes and positions files through plain descriptors, and reports file times and
 * error texts. FileOpen turns the mode bits into open flags, then checks the file type, takes the
 * lock and only then empties the file. The handle it returns is the descriptor itself, which the
 * caller passes to the other calls and gives back to FileClose, ending the lock. Failures come
 * back as errno values or as a failing result.
 */
#include "platform/fs/PlatformFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

int FileOpen(const char* path, uint32_t mode, uint32_t share, int* error) {
  int dummy;
  if (!error) error = &dummy;
  *error = 0;
  if (!path || !*path) {
    *error = ENOENT;
    return kInvalidFileHandle;
  }
  // Close-on-exec keeps the descriptor, and the lock tied to it, from passing to a program started
  // by exec.
  int flags = O_CLOEXEC;
  const bool read = (mode & kFileAccessRead) != 0;
  const bool write = (mode & kFileAccessWrite) != 0;
  // With neither access bit set the file is opened for reading.
  flags |= read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
  // Any one of the create bits is enough, and they win over kFileOpenAlways when both are given.
  const bool createAlways = (mode & kFileCreateBits) != 0;
  const bool openAlways = !createAlways && (mode & kFileOpenAlways) != 0;
  // Emptying waits until the lock is held, so a file held by another is never truncated.
  if (createAlways || openAlways) flags |= O_CREAT;
  const int fd = ::open(path, flags, 0644);
  if (fd < 0) {
    *error = errno;
    return kInvalidFileHandle;
  }
  // The type is checked on the open descriptor rather than the path, so the answer is about the
  // very file that was opened.
  struct stat st;
  if (fstat(fd, &st) != 0) {
    *error = errno;
    ::close(fd);
    return kInvalidFileHandle;
  }
  if (S_ISDIR(st.st_mode)) {
    *error = EISDIR;
    ::close(fd);
    return kInvalidFileHandle;
  }
  // Only regular files are locked: a device such as /dev/null is shared by every process.
  if (S_ISREG(st.st_mode) && flock(fd, (share == kFileShareNone ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
    *error = errno == EWOULDBLOCK ? EWOULDBLOCK : errno;
    ::close(fd);
    return kInvalidFileHandle;
  }
  // Emptying needs write access: create bits without it fail with EACCES on a file that has
  // contents, but succeed on a new or empty one.
  if (createAlways && S_ISREG(st.st_mode) && st.st_size > 0) {
    if (!write || ftruncate(fd, 0) != 0) {
      *error = write ? errno : EACCES;
      ::close(fd);
      return kInvalidFileHandle;
    }
  }
  return fd;
}

void FileClose(int handle) {
  if (handle >= 0) ::close(handle);  // closing releases the lock
}

// A result of 0 means end of file or a count of 0 or less. If an error follows some bytes, their
// count is returned and *error is set; *error is left untouched on success, so set it to 0
// beforehand.
int FileRead(int handle, void* buffer, int count, int* error) {
  int dummy;
  if (!error) error = &dummy;
  if (count <= 0) return 0;
  char* p = static_cast<char*>(buffer);
  int done = 0;
  while (done < count) {
    const ssize_t r = ::read(handle, p + done, static_cast<size_t>(count - done));
    if (r < 0) {
      // A signal that interrupts the call before any data moved is no failure; the same request is
      // repeated.
      if (errno == EINTR) continue;
      *error = errno;
      return done > 0 ? done : -1;
    }
    if (r == 0) break;
    done += static_cast<int>(r);
  }
  return done;
}

int FileWrite(int handle, const void* buffer, int count, int* error) {
  int dummy;
  if (!error) error = &dummy;
  if (count <= 0) return 0;
  const char* p = static_cast<const char*>(buffer);
  int done = 0;
  while (done < count) {
    const ssize_t w = ::write(handle, p + done, static_cast<size_t>(count - done));
    if (w < 0) {
      if (errno == EINTR) continue;
      *error = errno;
      return done;
    }
    // A write of 0 bytes sets no errno, and trying again could loop forever.
    if (w == 0) {
      *error = ENOSPC;
      return done;
    }
    done += static_cast<int>(w);
  }
  return done;
}

int64_t FileSeek(int handle, int64_t distance, int origin) {
  // Any origin other than 0, 1 or 2 gives -1 and leaves the position alone.
  const int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : -1;
  if (whence < 0) return -1;
  const off_t r = ::lseek(handle, static_cast<off_t>(distance), whence);
  return r < 0 ? -1 : static_cast<int64_t>(r);
}

int64_t FileTell(int handle) {
  const off_t r = ::lseek(handle, 0, SEEK_CUR);
  return r < 0 ? -1 : static_cast<int64_t>(r);
}

namespace {

// The slots follow FileTimes: 0 creation, 1 last access, 2 last write.
void FillTimes(const struct statx& sx, FileTimes* t) {
  // Not every file system records a birth time; the status-change time stands in.
  const struct statx_timestamp& birth = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_ctime;
  t->seconds[0] = birth.tv_sec;
  t->nanoseconds[0] = static_cast<int32_t>(birth.tv_nsec);
  t->seconds[1] = sx.stx_atime.tv_sec;
  t->nanoseconds[1] = static_cast<int32_t>(sx.stx_atime.tv_nsec);
  t->seconds[2] = sx.stx_mtime.tv_sec;
  t->nanoseconds[2] = static_cast<int32_t>(sx.stx_mtime.tv_nsec);
}

}  // namespace

bool FileGetTimes(int handle, FileTimes* times) {
  struct statx sx;
  if (handle < 0 || !times) return false;
  // The empty path with AT_EMPTY_PATH makes statx describe the open descriptor itself.
  if (statx(handle, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return false;
  FillTimes(sx, times);
  return true;
}

bool FileGetTimesByName(const char* path, FileTimes* times) {
  struct statx sx;
  if (!path || !*path || !times) return false;
  // Flags of 0 follow links, so the times are those of the target.
  if (statx(AT_FDCWD, path, 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return false;
  FillTimes(sx, times);
  return true;
}

std::string ErrorText(int error) {
  char buf[256];
  buf[0] = 0;
  // GNU strerror_r returns the text, which may or may not be buf.
  const char* text = strerror_r(error, buf, sizeof buf);
  return text ? text : "";
}

}  // namespace platform
