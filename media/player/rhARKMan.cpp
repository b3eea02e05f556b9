/*
 * Finds members of archives by name and hands out a file object covering the member's bytes, or a
 * loose file from disk. Open searches the archives it already holds, matched by path, and
 * otherwise opens, checks and keeps a new one. The kept directory serves later lookups, and in
 * memory mode the whole image is kept too. The last error tells how the search went, even when a
 * loose file was then found.
 */
#include "media/player/rhARKMan.h"

#include <strings.h>

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "media/player/rhFile.h"

namespace {

// Little-endian on any host: the bytes 02 01 00 00 give 0x102.
uint32_t Word(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The entry's name, always terminated within its 48 bytes.
void EntryName(const uint8_t* entry, char (&out)[49]) {
  // A name may fill the whole 48 bytes without a terminator, hence the 49th byte.
  std::memcpy(out, entry, 48);
  out[48] = 0;
}

// A bounded path: a longer one is cut, as the fixed buffers of the format are.
void PathPrintf(char* out, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
void PathPrintf(char* out, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(out, size, format, args);
  va_end(args);
}

}  // namespace

rhARKMan::rhARKMan(bool memoryMode) : m_memoryMode(memoryMode) {}

rhARKMan::~rhARKMan() {
  // An archive record has no destructor of its own, so its file is deleted by hand here, in
  // CloseArchive and where Open refuses an archive.
  for (Archive& a : m_archives) delete a.file;
}

void rhARKMan::SetBasePath(const char* path, int tag) {
  std::snprintf(m_basePath, sizeof m_basePath, "%s", path ? path : "");
  m_tag = tag;
}

void rhARKMan::PushBasePath(const char* path) {
  // There is one saved path: a second push before the pop overwrites it.
  std::memcpy(m_savedBasePath, m_basePath, sizeof m_basePath);
  std::snprintf(m_basePath, sizeof m_basePath, "%s", path ? path : "");
}

void rhARKMan::PopBasePath() { std::memcpy(m_basePath, m_savedBasePath, sizeof m_basePath); }

// Works in place, since the output never gets ahead of the input. "Data\\Movies//Intro.ARK/"
// becomes "data/movies/intro.ark", or keeps its capitals with keepCase. A path that is just "/"
// becomes empty.
void rhARKMan::Normalise(char* path, bool keepCase) {
  char* out = path;
  for (const char* in = path; *in; ++in) {
    char c = *in == '\\' ? '/' : *in;
    if (c == '/' && out > path && out[-1] == '/') continue;
    if (!keepCase) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    *out++ = c;
  }
  if (out > path && out[-1] == '/') --out;
  *out = 0;
}

int rhARKMan::Lookup(const Archive& archive, const char* member) {
  char wanted[260];
  PathPrintf(wanted, sizeof wanted, "%s", member ? member : "");
  for (char* c = wanted; *c; ++c)
    if (*c >= 'A' && *c <= 'Z') *c = static_cast<char>(*c - 'A' + 'a');
  // Searches from the front, so the first of two equal names wins. The stored name has its
  // separators normalised but the wanted one does not, so callers pass single '/' separators.
  for (uint32_t i = 0; i < archive.count; ++i) {
    char name[49];
    EntryName(&archive.directory[size_t(i) * kEntryBytes], name);
    Normalise(name, true);
    if (strcasecmp(name, wanted) == 0) return static_cast<int>(i);
  }
  return -1;
}

rhFile* rhARKMan::MemberFile(const Archive& archive, int entry) {
  const uint8_t* e = &archive.directory[size_t(entry) * kEntryBytes];
  // An entry is 48 bytes of name, then the offset from the start of the archive, then the size.
  uint32_t offset = Word(e + 48);
  uint32_t size = Word(e + 52);
  // A member the archive does not hold is cut to what is there.
  if (offset > archive.fileSize) offset = archive.fileSize;
  // The offset is already within the file, so the subtraction cannot wrap. In a file of 1000
  // bytes, offset 900 with size 300 is cut to 100.
  if (size > archive.fileSize - offset) size = archive.fileSize - offset;
  char name[49];
  EntryName(e, name);
  rhFile* file;
  if (m_memoryMode)
    file = new rhAMemFile(archive.image.data(), offset, size, name);
  else
    file = new rhAFile(archive.file->GetHandle(), offset, size, name);
  file->SetTag(m_tag);
  return file;
}

rhFile* rhARKMan::LooseFile(const char* folder, const char* member) {
  char path[256];
  // The archive's name plays no part here: base "base", folder "movies" and member "a.bik" give
  // "base/movies/a.bik".
  if (m_basePath[0] == 0)
    PathPrintf(path, sizeof path, "%s", member);
  else if (folder == nullptr || folder[0] == 0)
    PathPrintf(path, sizeof path, "%s/%s", m_basePath, member);
  else
    PathPrintf(path, sizeof path, "%s/%s/%s", m_basePath, folder, member);
  rhFile* file = new rhFile;
  file->SetTag(m_tag);
  if (!file->Open(path, rhFile::kRead, rhFile::kShareRead | rhFile::kShareWrite, 0)) {
    delete file;
    return nullptr;
  }
  return file;
}

rhFile* rhARKMan::Open(const char* folder, const char* archive, const char* member) {
  if (member == nullptr) member = "";
  char path[260];
  PathPrintf(path, sizeof path, "%s/%s/%s", m_basePath, folder ? folder : "", archive ? archive : "");
  // Case is kept: the file systems here tell it apart.
  Normalise(path, true);

  for (Archive& a : m_archives) {
    if (strcasecmp(a.file->GetName(), path) != 0) continue;
    const int entry = Lookup(a, member);
    if (entry >= 0) {
      m_lastError = kFound;
      return MemberFile(a, entry);
    }
    // Stays set even if the loose file opens, so callers judge success by the returned pointer.
    m_lastError = kNotInOpenArchive;
    return LooseFile(folder, member);
  }

  Archive a;
  a.file = new rhFile;
  a.file->SetTag(m_tag);
  if (!a.file->Open(path, rhFile::kRead, rhFile::kShareRead | rhFile::kShareWrite, 0)) {
    delete a.file;
    m_lastError = kArchiveOpenFailed;
    m_fallbackUsed = true;
    return LooseFile(folder, member);
  }
  const int fileSize = a.file->Size();
  a.fileSize = static_cast<uint32_t>(fileSize);
  uint8_t head[12];
  // A header that is wrong, or a directory the file cannot hold, is refused
  // without a loose-file fallback.
  bool good = a.file->Read(head, 12) == 12 && Word(head) == 0 && Word(head + 4) == kVersion;
  if (good) {
    a.count = Word(head + 8);
    // Twelve header bytes have been read, so taking 12 from the file size cannot wrap, and the
    // product is 64-bit so that a huge count cannot either. Two entries need 112 bytes, a file of
    // at least 124.
    good = uint64_t(a.count) * kEntryBytes <= uint64_t(fileSize) - 12;
  }
  if (good) {
    a.directory.resize(size_t(a.count) * kEntryBytes);
    good = a.count == 0 || a.file->Read(a.directory.data(), static_cast<int>(a.directory.size())) ==
                               static_cast<int>(a.directory.size());
  }
  if (good && m_memoryMode) {
    // The image is put together from the header and directory already read plus the rest of the
    // file, so no seek is needed and the directory's offsets index it directly.
    a.image.resize(a.fileSize);
    std::memcpy(a.image.data(), head, 12);
    if (!a.directory.empty()) std::memcpy(a.image.data() + 12, a.directory.data(), a.directory.size());
    const int rest = fileSize - 12 - static_cast<int>(a.directory.size());
    good = rest <= 0 || a.file->Read(a.image.data() + 12 + a.directory.size(), rest) == rest;
  }
  if (!good) {
    delete a.file;
    m_lastError = kBadHeader;
    return nullptr;
  }
  // Added only after the checks have passed. When the vector grows, the records are moved, so an
  // image's bytes keep the address that MemberFile handed out.
  m_archives.push_back(std::move(a));
  Archive& added = m_archives.back();
  const int entry = Lookup(added, member);
  if (entry >= 0) {
    m_fallbackUsed = false;
    m_lastError = kFound;
    return MemberFile(added, entry);
  }
  m_lastError = kNotInNewArchive;
  m_fallbackUsed = true;
  return LooseFile(folder, member);
}

// The result is the number of bytes read, or -1 with a null buffer when nothing opens. An empty
// member still gets a one-byte buffer, so the caller has something to delete. Without a buffer
// pointer the data is read and dropped.
int rhARKMan::LoadMember(uint8_t** buffer, const char* folder, const char* archive, const char* member) {
  if (buffer) *buffer = nullptr;
  rhFile* file = Open(folder, archive, member);
  if (file == nullptr) return -1;
  const int size = file->Size();
  uint8_t* data = new uint8_t[size > 0 ? size : 1];
  const int got = size > 0 ? file->Read(data, size) : 0;
  delete file;
  if (buffer)
    *buffer = data;
  else
    delete[] data;
  return got;
}

void rhARKMan::CloseArchive(const char* folder, const char* archive, bool fullPath) {
  char path[260];
  // With fullPath the folder already contains the base path, so the archive can be closed after
  // the base path has changed.
  if (fullPath)
    PathPrintf(path, sizeof path, "%s/%s", folder ? folder : "", archive ? archive : "");
  else
    PathPrintf(path, sizeof path, "%s/%s/%s", m_basePath, folder ? folder : "", archive ? archive : "");
  Normalise(path, true);
  for (size_t i = 0; i < m_archives.size();) {
    if (strcasecmp(m_archives[i].file->GetName(), path) == 0) {
      // The index stays put after an erase because the next record has moved into its place.
      delete m_archives[i].file;
      m_archives.erase(m_archives.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
}
