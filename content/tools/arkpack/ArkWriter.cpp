/*
 * Collects named blocks of bytes in memory and lays them out as one archive. AddFolder goes
 * through AddFile and AddFile through AddBytes, so each member passes the same name and duplicate
 * checks before it is stored. Build relies on those checks when it copies names into fixed-size
 * entries. Write builds the whole archive first and only then touches the disk. The two file
 * functions at the end stand alone and also serve ContentTree.
 */
#include "content/tools/arkpack/ArkWriter.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Shifting puts the low byte first on any host: 0x102 is appended as 02 01 00 00.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Overwrites four bytes that must already exist; Build sizes the directory before it calls this.
void SetU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

std::string Lower(const std::string& s) {
  std::string r = s;
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF, which a plain char above 127 can be.
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

// 64-bit FNV-1a, fed piecewise.
struct Fnv64 {
  // Has no default: the caller gives the start value, and Build uses two different ones.
  uint64_t h;
  void Add(const void* p, size_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; ++i) {
      h ^= b[i];
      h *= 0x100000001b3ull;
    }
  }
};

}  // namespace

ArkWriter::ArkWriter(uint32_t version) : m_version(version) {}

// Copies the 16 bytes, so the caller's array need not live on. Build uses them only for version
// 0x103.
void ArkWriter::SetId(const uint8_t id[16]) {
  std::memcpy(m_id, id, sizeof m_id);
  m_hasId = true;
}

// An empty result can only mean refusal, since an empty name is itself refused.
std::string ArkWriter::CleanName(const std::string& name, std::string& error) {
  std::string n = name;
  std::replace(n.begin(), n.end(), '\\', '/');
  if (n.empty()) {
    error = "empty member name";
    return {};
  }
  if (n[0] == '/') {
    error = "absolute member name \"" + name + "\"";
    return {};
  }
  size_t start = 0;
  // The test is <= so that a trailing slash is caught: for "a/" the second pass starts at 2, the
  // size, and finds an empty segment. For "a/b" start ends at 4, past the size of 3, and the loop
  // stops.
  while (start <= n.size()) {
    size_t end = n.find('/', start);
    if (end == std::string::npos) end = n.size();
    std::string seg = n.substr(start, end - start);
    if (seg.empty() || seg == "." || seg == "..") {
      error = "member name \"" + name + "\" has an empty, \".\" or \"..\" segment";
      return {};
    }
    start = end + 1;
  }
  // 47 characters is the longest name, which leaves one zero byte of the 48 as terminator.
  if (n.size() >= kNameBytes) {
    error = "member name \"" + name + "\" is longer than " + std::to_string(kNameBytes - 1) + " characters";
    return {};
  }
  return n;
}

bool ArkWriter::AddBytes(const std::string& name, std::vector<uint8_t> data, std::string& error) {
  std::string clean = CleanName(name, error);
  if (clean.empty()) return false;
  std::string key = Lower(clean);
  // "Sky.tga" and "sky.TGA" clash here, but the name is stored with its case unchanged.
  for (const Member& m : m_members) {
    if (Lower(m.name) == key) {
      error = "member \"" + clean + "\" appears twice (names ignore case)";
      return false;
    }
  }
  m_members.push_back({clean, std::move(data)});
  return true;
}

bool ArkWriter::AddFile(const std::string& name, const fs::path& file, std::string& error) {
  std::vector<uint8_t> data;
  if (!ReadFileBytes(file, data, error)) return false;
  return AddBytes(name, std::move(data), error);
}

bool ArkWriter::AddFolder(const fs::path& folder, std::string& error) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    error = "not a folder: " + folder.string();
    return false;
  }
  std::vector<fs::path> files;
  // An error while stepping ends the loop with ec set, so an incomplete listing is refused below.
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec)) files.push_back(it->path());
  }
  if (ec) {
    error = "cannot list " + folder.string() + ": " + ec.message();
    return false;
  }
  // A stable order, whatever the file system lists first.
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) {
    // generic_string gives '/' separators on every platform. If a file fails, the members added
    // before it stay in.
    if (!AddFile(f.lexically_relative(folder).generic_string(), f, error)) return false;
  }
  return true;
}

// The first data byte follows the header and directory. In version 0x102 with members of 10 and 20
// bytes, the header takes 12 bytes and the directory 112, so the data starts at 124 and 134.
// Version 0x103 adds 16 to both. After a failure, out may hold a partial archive.
bool ArkWriter::Build(std::vector<uint8_t>& out, std::string& error) const {
  if (m_version != kVersion102 && m_version != kVersion103) {
    error = "unknown archive version " + std::to_string(m_version);
    return false;
  }
  out.clear();
  PutU32(out, 0);
  PutU32(out, m_version);
  if (m_version == kVersion103) {
    uint8_t id[16];
    if (m_hasId) {
      std::memcpy(id, m_id, sizeof id);
    } else {
      // Two hashes over the same members fill the 16 bytes. They differ in start value and in
      // whether name or data comes first. The order of the members counts too.
      Fnv64 a{0xcbf29ce484222325ull}, b{0x84222325cbf29ce4ull};
      for (const Member& m : m_members) {
        uint64_t size = m.data.size();
        // The + 1 takes in the terminator, which marks where the name ends.
        a.Add(m.name.data(), m.name.size() + 1);
        a.Add(&size, sizeof size);
        a.Add(m.data.data(), m.data.size());
        b.Add(m.data.data(), m.data.size());
        b.Add(m.name.data(), m.name.size() + 1);
      }
      for (int i = 0; i < 8; ++i) {
        id[i] = static_cast<uint8_t>(a.h >> (8 * i));
        id[8 + i] = static_cast<uint8_t>(b.h >> (8 * i));
      }
    }
    out.insert(out.end(), id, id + 16);
  }
  PutU32(out, static_cast<uint32_t>(m_members.size()));
  size_t dirStart = out.size();
  // The directory is reserved, zero-filled, before the data, so out.size() is then the offset of
  // the first member.
  out.resize(dirStart + m_members.size() * kEntryBytes, 0);
  uint64_t offset = out.size();
  for (size_t i = 0; i < m_members.size(); ++i) {
    const Member& m = m_members[i];
    // Offset and size are stored in 32 bits; this test keeps the casts below from cutting them.
    if (offset + m.data.size() > 0xFFFFFFFFull) {
      error = "archive would exceed 4 GiB at member \"" + m.name + "\"";
      return false;
    }
    size_t e = dirStart + i * kEntryBytes;
    std::memcpy(&out[e], m.name.c_str(), m.name.size());  // rest stays zero
    SetU32(out, e + kNameBytes, static_cast<uint32_t>(offset));
    SetU32(out, e + kNameBytes + 4, static_cast<uint32_t>(m.data.size()));
    offset += m.data.size();
  }
  // Must follow the same order as the loop above, or the offsets would point at the wrong data.
  for (const Member& m : m_members) out.insert(out.end(), m.data.begin(), m.data.end());
  return true;
}

bool ArkWriter::Write(const fs::path& path, std::string& error) const {
  std::vector<uint8_t> bytes;
  if (!Build(bytes, error)) return false;
  return WriteFileIfChanged(path, bytes, error);
}

bool ReadFileBytes(const fs::path& path, std::vector<uint8_t>& bytes, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path.string();
    return false;
  }
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = "read error on " + path.string();
    return false;
  }
  return true;
}

bool WriteFileIfChanged(const fs::path& path, const std::vector<uint8_t>& bytes, std::string& error) {
  std::error_code ec;
  // Comparing sizes first saves reading the old file when it must differ. An old file that cannot
  // be read counts as different, so its error is dropped.
  if (fs::is_regular_file(path, ec) && fs::file_size(path, ec) == bytes.size()) {
    std::vector<uint8_t> old;
    std::string ignored;
    if (ReadFileBytes(path, old, ignored) && old == bytes) return true;
  }
  // The result is not tested here; a folder that could not be made shows up when the file below
  // fails to open.
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  // Write beside the target and rename, so a reader never sees half a file.
  fs::path tmp = path;
  // Appends to the name, so "a.ark" becomes "a.ark.tmp" in the same folder.
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) {
      error = "cannot create " + tmp.string();
      return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the last bytes, so a full disk can show here, before the rename replaces the
    // old file.
    out.close();
    if (!out) {
      fs::remove(tmp, ec);
      error = "write error on " + tmp.string();
      return false;
    }
  }
  fs::rename(tmp, path, ec);
  if (ec) {
    fs::remove(tmp, ec);
    error = "cannot replace " + path.string();
    return false;
  }
  return true;
}
