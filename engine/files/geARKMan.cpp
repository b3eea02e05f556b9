/*
 * Resolves a member name to a readable file object, first through the directories of archives held
 * in memory, then through loose files on disk. Open checks the names, builds the archive path, and
 * either finds that path among the open archives or opens it and has LoadDirectory check and index
 * it before it joins the list. FindMember then yields an entry index that OpenMember turns into a
 * view borrowing the archive's handle. The list owns the file objects, and each archive's alive
 * token tells its views when that handle is gone.
 */
#include "engine/files/geARKMan.h"

#include <strings.h>

#include <cctype>
#include <cstring>

#include "engine/files/geAFile.h"
#include "engine/files/geFile.h"
#include "engine/files/gePaths.h"
#include "engine/log/geMessageLogger.h"
#include "engine/strings/geStrings.h"
#include "platform/fs/PlatformFile.h"

namespace {

const uint32_t kReadAccess = 0x80000000u;
const uint32_t kShareReadWrite = 3;

// Builds the value byte by byte, so it is independent of the host's byte order: 02 01 00 00 gives
// 0x102. The casts come before the shifts because a top byte of 0x80 or more would not fit a
// signed int.
uint32_t GetU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

bool ReadU32(geFile& f, uint32_t& v) {
  uint8_t b[4];
  if (f.Read(b, 4) != 4) return false;
  v = GetU32(b);
  return true;
}

// Normalised and in lower case, the form names are compared in.
std::string LookupKey(const char* name) {
  char norm[geARKMan::kPathSize];
  geNormalizePath(name, norm);
  // The unsigned char cast matters for bytes above 127: tolower is undefined for negative values
  // other than EOF.
  for (char* p = norm; *p; ++p) *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
  return norm;
}

// A ".." segment (either separator) would climb out of the base folder.
bool HasParentSegment(const char* name) {
  const char* seg = name;
  for (const char* p = name;; ++p) {
    // The terminator counts as a separator, so a trailing ".." is caught too. "a/../b" is refused,
    // while "a..b" passes because its segment is four characters long.
    if (*p == '/' || *p == '\\' || *p == 0) {
      if (p - seg == 2 && seg[0] == '.' && seg[1] == '.') return true;
      if (*p == 0) return false;
      seg = p + 1;
    }
  }
}

bool IsAbsolute(const char* name) {
  // A drive prefix counts even without a separator behind it, as in "C:x". For an empty name the
  // isalpha test fails first, so name[1] is not read.
  return name[0] == '/' || name[0] == '\\' ||
         (std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':');
}

// Member and archive names must be relative and stay below their folder;
// folders (joined behind the base folder) only must not climb out of it.
bool CheckName(const char* caller, const char* what, const char* name, bool allowAbsolute) {
  if (HasParentSegment(name) || (!allowAbsolute && IsAbsolute(name))) {
    geLogPrintf(g_MessageLogger, 0, 0, "%s - ERROR - refused %s name %s", caller, what, name);
    return false;
  }
  return true;
}

}  // namespace

geARKMan::geARKMan() : m_depth(0), m_lastResult(kFound) {
  m_basePath[0] = 0;
  std::memset(m_baseStack, 0, sizeof m_baseStack);
}

geARKMan::~geARKMan() {
  // The alive tokens go with m_archives right after this body, so views that outlive the manager
  // find themselves detached.
  for (Archive& a : m_archives) delete a.file;
}

void geARKMan::SetBasePath(const char* folder) { GE_strcpy(m_basePath, kPathSize, folder ? folder : ""); }

void geARKMan::PushBasePath(const char* folder) {
  if (m_depth >= kStackDepth) return;
  // The outgoing base goes into slot m_depth before the count rises; PopBasePath therefore lowers
  // the count first and reads that same slot.
  GE_strcpy(m_baseStack[m_depth], kPathSize, m_basePath);
  ++m_depth;
  SetBasePath(folder);
}

void geARKMan::PopBasePath() {
  if (m_depth <= 0) return;
  --m_depth;
  GE_strcpy(m_basePath, kPathSize, m_baseStack[m_depth]);
}

void geARKMan::JoinPath(char* out, int size, const char* folder, const char* name, bool withBase) const {
  const char* base = withBase ? m_basePath : "";
  int n;
  if (base[0] && folder[0])
    n = GE_snprintf(out, size, "%s/%s/%s", base, folder, name);
  else if (base[0])
    n = GE_snprintf(out, size, "%s/%s", base, name);
  else if (folder[0])
    // Without a base folder the path stays relative to the current folder.
    n = GE_snprintf(out, size, "%s/%s", folder, name);
  else
    n = GE_snprintf(out, size, "%s", name);
  // Open and OpenLooseFile take the resulting empty path as a failure.
  if (n < 0) geLogPrintf(g_MessageLogger, 0, 0, "geARKMan - ERROR - path too long for %s", name);
}

geFile* geARKMan::OpenLooseFile(const char* name, const char* folder, uint32_t access, uint32_t share) {
  if (!name || !name[0]) return nullptr;
  if (!folder) folder = "";
  if (!CheckName("geARKMan::OpenLooseFile", "file", name, false) ||
      !CheckName("geARKMan::OpenLooseFile", "folder", folder, true))
    return nullptr;
  char path[kPathSize];
  JoinPath(path, kJoinedSize, folder, name, true);
  if (!path[0]) return nullptr;
  // Data names may use '\': this file system only knows '/'.
  geSetPathSeparator(path, '/');
  geFile* file = new geFile;
  if (!file->Open(path, access, share)) {
    delete file;
    return nullptr;
  }
  return file;
}

bool geARKMan::LoadDirectory(Archive& archive, const char* path) {
  geFile& f = *archive.file;
  // The length bounds both the directory and the members below. If the seek fails, end is negative
  // and the directory check refuses the archive, even with a count of zero.
  const int64_t end = platform::FileSeek(f.GetHandle(), 0, 2);
  platform::FileSeek(f.GetHandle(), 0, 0);
  uint32_t zero = 1, version = 0, count = 0;
  if (!ReadU32(f, zero) || zero != 0 || !ReadU32(f, version) || (version != 0x102 && version != 0x103)) {
    geLogPrintf(g_MessageLogger, 0, 0, "geARKMan::Open - *** ERROR - bad archive header in %s", path);
    return false;
  }
  // The identifier is read here only to move past it to the count; ReadArchiveId is what hands it
  // out.
  uint8_t id[16];
  if ((version == 0x103 && f.Read(id, 16) != 16) || !ReadU32(f, count)) {
    geLogPrintf(g_MessageLogger, 0, 0, "geARKMan::Open - *** ERROR - archive %s is truncated", path);
    return false;
  }
  // Three words take 12 bytes; the 16-byte identifier makes it 28.
  const int64_t dirStart = version == 0x103 ? 28 : 12;
  // Checked before anything is allocated, so a damaged count cannot ask for a huge buffer, and in
  // 64 bits so the product cannot wrap. A version 0x102 file of 1000 bytes has room for 17 entries
  // (952 of 988 bytes); 18 would need 1008.
  if (static_cast<int64_t>(count) * kEntryBytes > end - dirStart) {
    geLogPrintf(g_MessageLogger, 0, 0,
                "geARKMan::Open - *** ERROR - directory of %u entries does not fit archive %s", count, path);
    return false;
  }
  std::vector<uint8_t> raw(static_cast<size_t>(count) * kEntryBytes);
  if (count > 0 && f.Read(raw.data(), static_cast<int>(raw.size())) != static_cast<int>(raw.size())) {
    geLogPrintf(g_MessageLogger, 0, 0, "geARKMan::Open - *** ERROR - cannot read the directory of %s", path);
    return false;
  }
  archive.directory.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* e = &raw[static_cast<size_t>(i) * kEntryBytes];
    Entry& entry = archive.directory[i];
    // Must come before the name is used as text, since the log calls and LookupKey read up to the
    // terminator.
    if (!std::memchr(e, 0, kNameBytes)) {
      geLogPrintf(g_MessageLogger, 0, 0,
                  "geARKMan::Open - *** ERROR - entry %u of %s has an unterminated name", i, path);
      return false;
    }
    std::memcpy(entry.name, e, kNameBytes);
    entry.offset = GetU32(e + kNameBytes);
    entry.size = GetU32(e + kNameBytes + 4);
    // Summed in 64 bits: offset 0xFFFFFFF0 with size 0x20 would wrap to 0x10 in 32 bits and pass.
    if (static_cast<int64_t>(entry.offset) + entry.size > end) {
      geLogPrintf(g_MessageLogger, 0, 0, "geARKMan::Open - *** ERROR - member %s runs past the end of %s",
                  entry.name, path);
      return false;
    }
    entry.key = LookupKey(entry.name);
  }
  return true;
}

geFile* geARKMan::Open(const char* member, const char* folder, const char* archive, uint32_t access,
                       uint32_t share) {
  if (!member || !member[0]) return nullptr;
  if (!folder) folder = "";
  if (!archive) archive = "";
  if (!CheckName("geARKMan::Open", "member", member, false) ||
      !CheckName("geARKMan::Open", "folder", folder, true) ||
      !CheckName("geARKMan::Open", "archive", archive, false))
    return nullptr;

  char joined[kPathSize];
  char path[kPathSize];
  JoinPath(joined, kPathSize, folder, archive, true);
  geNormalizePath(joined, path);

  int index = -1;
  for (size_t i = 0; i < m_archives.size(); ++i) {
    // An open archive is recognised by the normalised path it was opened with, ignoring case, so
    // the disk is not touched again for its directory.
    if (strcasecmp(m_archives[i].file->GetFileName(), path) == 0) {
      index = static_cast<int>(i);
      break;
    }
  }
  if (index >= 0) {
    int entry = FindMember(member, index);
    if (entry >= 0) {
      m_lastResult = kFound;
      return OpenMember(index, entry);
    }
    m_lastResult = kNoMemberInOpenArchive;
    return OpenLooseFile(member, folder, access, share);
  }

  // The archive itself is opened for shared reading whatever the caller asked for; access and
  // share apply only to the loose-file fallback. The slot owns its file by raw pointer, so each
  // failure path has to delete it.
  Archive slot{new geFile, {}, std::make_shared<const bool>(true)};
  if (!path[0] || !slot.file->Open(path, kReadAccess, kShareReadWrite)) {
    delete slot.file;
    m_lastResult = kArchiveNotOpened;
    return OpenLooseFile(member, folder, access, share);
  }
  if (!LoadDirectory(slot, path)) {
    // A damaged archive hides its loose files; it is tried again next time.
    delete slot.file;
    m_lastResult = kBadArchive;
    return nullptr;
  }
  // The list takes over the file pointer here, so slot must not delete it. Growth of the vector
  // moves the records but not the file objects, which keeps handles already lent to views valid.
  m_archives.push_back(std::move(slot));
  index = static_cast<int>(m_archives.size()) - 1;
  int entry = FindMember(member, index);
  if (entry >= 0) {
    m_lastResult = kFound;
    return OpenMember(index, entry);
  }
  m_lastResult = kNoMemberInNewArchive;
  return OpenLooseFile(member, folder, access, share);
}

int geARKMan::FindMember(const char* member, int archiveIndex) const {
  if (!member || archiveIndex < 0 || archiveIndex >= GetArchiveCount()) return -1;
  // Both sides normalised, so '\' and doubled separators in either match '/'.
  const std::string key = LookupKey(member);
  const std::vector<Entry>& dir = m_archives[static_cast<size_t>(archiveIndex)].directory;
  // The first match wins when a directory holds the same key twice.
  for (size_t i = 0; i < dir.size(); ++i) {
    if (dir[i].key == key) return static_cast<int>(i);
  }
  return -1;
}

geAFile* geARKMan::OpenMember(int archiveIndex, int entryIndex) {
  if (archiveIndex < 0 || archiveIndex >= GetArchiveCount()) return nullptr;
  const Archive& a = m_archives[static_cast<size_t>(archiveIndex)];
  if (entryIndex < 0 || entryIndex >= static_cast<int>(a.directory.size())) return nullptr;
  const Entry& e = a.directory[static_cast<size_t>(entryIndex)];
  // The caller owns the view. Each call makes a new one with its own position, and it holds the
  // token weakly, so an open view does not keep the archive open.
  return new geAFile(a.file->GetHandle(), e.offset, e.size, a.file->GetFileName(), a.alive);
}

void geARKMan::CloseArchive(const char* folder, const char* archive, bool withoutBase) {
  char joined[kPathSize];
  char path[kPathSize];
  JoinPath(joined, kJoinedSize, folder ? folder : "", archive ? archive : "", !withoutBase);
  geNormalizePath(joined, path);
  for (size_t i = 0; i < m_archives.size(); ++i) {
    if (strcasecmp(m_archives[i].file->GetFileName(), path) == 0) {
      delete m_archives[i].file;
      // Erasing the record drops the alive token, which detaches the remaining views. Later
      // archives move down by one, so indices obtained before this call may no longer fit.
      m_archives.erase(m_archives.begin() + static_cast<long>(i));
      return;
    }
  }
}

bool geARKMan::ReadArchiveId(const char* path, uint8_t id[16]) {
  std::memset(id, 0, 16);
  geFile f;
  // Uses the path as given, without the base folder, and a file object of its own that closes on
  // return, so open archives are not disturbed.
  if (!path || !f.Open(path, kReadAccess, kShareReadWrite)) return false;
  uint32_t zero = 1, version = 0;
  // Read into a local buffer first, so a short read leaves the caller's id all zeros.
  uint8_t buf[16];
  if (!ReadU32(f, zero) || zero != 0 || !ReadU32(f, version) || version != 0x103 || f.Read(buf, 16) != 16)
    return false;
  std::memcpy(id, buf, 16);
  return true;
}

const char* geARKMan::GetArchivePath(int archiveIndex) const {
  if (archiveIndex < 0 || archiveIndex >= GetArchiveCount()) return "";
  // The text belongs to the archive's file object and is valid only until that archive closes.
  return m_archives[static_cast<size_t>(archiveIndex)].file->GetFileName();
}
