/*
 * Keeps typed preference values in memory and stores each key as one text file under the
 * configuration folder. Key paths and subkey names both become file names that pass through one
 * open routine, which either loads the existing file or writes a new one at once. Loading splits
 * the text into lines, keeps the values that parse and records the rest in a report list shared by
 * the whole process. Setting a value changes only the map and marks the key dirty; the flush,
 * explicit or from the destructor, turns the map back into text and replaces the file by a rename.
 */
#include "platform/registry/rhRegistryKey.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

rhRegistryKey::LogHook g_logHook = nullptr;
// Filled by Load and emptied by TakeLoadReports. There is no lock, so keys must not be loaded
// while another thread reads or takes the reports.
std::vector<rhRegistryKey::LoadReport> g_loadReports;

// Formats with a single %s simply leave b unused. Text beyond 1023 characters is cut, and the hook
// gets a pointer to a local array, so it must copy what it wants to keep.
void Log(const char* fmt, const std::string& a, const std::string& b = std::string()) {
  char line[1024];
  std::snprintf(line, sizeof line, fmt, a.c_str(), b.c_str());
  if (g_logHook)
    g_logHook(line);
  else
    std::fprintf(stderr, "%s\n", line);
}

// A relative or empty XDG_CONFIG_HOME is ignored, since it would make the store depend on the
// working directory. Without a usable HOME the result is "/tmp/.config".
std::string ConfigRoot() {
  const char* x = std::getenv("XDG_CONFIG_HOME");
  if (x && x[0] == '/') return x;
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.config";
}

// Creates every folder of the path up to its last '/'.
bool MakeParents(const std::string& file) {
  // Starting at 1 skips the leading '/', which would give an empty folder name. For
  // "/h/.config/A/B" this makes "/h", "/h/.config" and "/h/.config/A"; EEXIST is the normal answer
  // for those already there.
  for (size_t i = 1; i < file.size(); ++i) {
    if (file[i] != '/') continue;
    std::string dir = file.substr(0, i);
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

// Inverse of Unescape: whatever is written here must be read back there byte for byte. Newlines in
// particular must never come out raw, because Parse splits the file at them before it looks at
// quotes. Bytes from 0x80 up pass unchanged, so UTF-8 text stays readable.
void Escape(std::string* out, const uint8_t* p, size_t n) {
  out->push_back('"');
  for (size_t i = 0; i < n; ++i) {
    const uint8_t c = p[i];
    if (c == '\\' || c == '"') {
      out->push_back('\\');
      out->push_back((char)c);
    } else if (c == '\n') {
      *out += "\\n";
    } else if (c == '\t') {
      *out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      // Two hex digits with leading zero, since Unescape reads exactly two: byte 0x01 followed by
      // '2' becomes \x012 and reads back as the same two bytes.
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      *out += hex;
    } else {
      out->push_back((char)c);
    }
  }
  out->push_back('"');
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads one quoted text at s[*i]; false when it is not one.
bool Unescape(const std::string& s, size_t* i, std::string* out) {
  out->clear();
  if (*i >= s.size() || s[*i] != '"') return false;
  for (size_t k = *i + 1; k < s.size(); ++k) {
    char c = s[k];
    if (c == '"') {
      *i = k + 1;
      // Only success moves *i, to just after the closing quote, so the caller can go on with the
      // next text. On failure *i is unchanged, but *out may hold the part read so far.
      return true;
    }
    if (c != '\\') {
      out->push_back(c);
      continue;
    }
    if (++k >= s.size()) return false;
    switch (s[k]) {
      case '\\':
        out->push_back('\\');
        break;
      case '"':
        out->push_back('"');
        break;
      case 'n':
        out->push_back('\n');
        break;
      case 't':
        out->push_back('\t');
        break;
      case 'x': {
        // Both digits must lie inside the line; a line ending in "\x4" is refused here instead of
        // being read past its end.
        if (k + 2 >= s.size()) return false;
        int h = HexDigit(s[k + 1]), l = HexDigit(s[k + 2]);
        if (h < 0 || l < 0) return false;
        out->push_back((char)(h * 16 + l));
        k += 2;
        break;
      }
      default:
        return false;
    }
  }
  return false;
}

void SkipBlanks(const std::string& s, size_t* i) {
  while (*i < s.size() && s[*i] == ' ') ++*i;
}

// The texts of a multi-string value: up to the empty text that ends it.
std::vector<std::string> SplitMulti(const std::vector<uint8_t>& d) {
  // The bytes "gg", 0, "good game", 0, 0 give two texts. A list holding just one zero gives none,
  // and a last text without its zero is still taken, as the inner loop also stops at the end of
  // the data.
  std::vector<std::string> out;
  size_t i = 0;
  while (i < d.size() && d[i] != 0) {
    size_t j = i;
    while (j < d.size() && d[j] != 0) ++j;
    out.emplace_back((const char*)d.data() + i, j - i);
    i = j + 1;
  }
  return out;
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  // write may take only part of the text, so the loop goes on from the bytes already done. An
  // interrupted call is repeated; on other errors errno is left for Flush to record.
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += (size_t)n;
  }
  return true;
}

// Decides whether a name from a damaged line is fit to be reported. An empty name fails too, so
// such a line counts as unnamed.
bool IsPrintable(const std::string& s) {
  if (s.empty()) return false;
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

}  // namespace

void rhRegistryKey::SetLogHook(LogHook hook) { g_logHook = hook; }

std::string rhRegistryKey::FileOfKey(const char* path) {
  std::string p = path ? path : "";
  for (char& c : p)
    if (c == '\\') c = '/';
  // Only a leading "Software/" goes, once and with this exact case, after the separators were
  // unified; "Software" alone stays as a folder or file name.
  if (p.rfind("Software/", 0) == 0) p.erase(0, 9);
  // No climbing out of the store and no empty parts.
  std::string clean;
  size_t i = 0;
  // Parts that are "." or ".." are dropped, not resolved: "Software\A\..\B" becomes "A/../B" and
  // then "<config>/A/B". The <= lets an empty path run one round, which adds nothing and yields
  // the configuration folder itself.
  while (i <= p.size()) {
    size_t j = p.find('/', i);
    if (j == std::string::npos) j = p.size();
    std::string part = p.substr(i, j - i);
    if (!part.empty() && part != "." && part != "..") {
      clean += '/';
      clean += part;
    }
    i = j + 1;
  }
  return ConfigRoot() + clean;
}

int rhRegistryKey::Create(const char* path, rhRegistryKey** out) {
  return OpenFile(FileOfKey(path), true, out);
}

int rhRegistryKey::Open(const char* path, rhRegistryKey** out) {
  return OpenFile(FileOfKey(path), false, out);
}

// Shared by keys and subkeys. *out stays null unless the call succeeds, and on success the caller
// owns the handle and must delete it.
int rhRegistryKey::OpenFile(const std::string& file, bool create, rhRegistryKey** out) {
  *out = nullptr;
  struct stat st;
  // A folder of the same name does not count as a key; only a regular file does.
  const bool exists = stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  if (!exists && !create) return RH_ERROR_FILE_NOT_FOUND;
  rhRegistryKey* key = new rhRegistryKey(file);
  if (exists) {
    key->Load();
  } else {
    if (!MakeParents(file)) {
      Log("Preferences: cannot create the folders of %s", file);
      delete key;
      return RH_ERROR_ACCESS_DENIED;
    }
    // Flush does nothing for a clean key, so the flag is set to get the file on disk with its
    // comment line. A zero-length file would be read as cut off by the next load.
    key->m_dirty = true;
    if (key->Flush() != RH_ERROR_SUCCESS) {
      // Otherwise the destructor would flush again and repeat the write that has just failed.
      key->m_dirty = false;
      delete key;
      return RH_ERROR_ACCESS_DENIED;
    }
  }
  *out = key;
  return RH_ERROR_SUCCESS;
}

// The pointer goes into the shared list, so it is valid only until the next load that adds a
// report or the next TakeLoadReports. With several reports for one file the oldest is returned.
const rhRegistryKey::LoadReport* rhRegistryKey::PendingLoadReport(const std::string& file) {
  for (const LoadReport& r : g_loadReports)
    if (r.file == file) return &r;
  return nullptr;
}

std::vector<rhRegistryKey::LoadReport> rhRegistryKey::TakeLoadReports() {
  std::vector<LoadReport> out;
  out.swap(g_loadReports);
  return out;
}

// Returns true only when the whole text parsed. Otherwise m_values still holds the good lines, and
// a report is queued.
bool rhRegistryKey::Load() {
  FILE* f = std::fopen(m_file.c_str(), "rb");
  if (!f) return false;
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  std::fclose(f);
  LoadReport report;
  if (Parse(text, &report)) return true;
  // The damaged file is kept under a name of its own, never over an earlier one.
  report.file = m_file;
  for (int k = 1; k < 100 && report.keptAs.empty(); ++k) {
    const std::string aside = m_file + ".bad" + (k == 1 ? "" : "-" + std::to_string(k));
    // link fails with EEXIST when the name is taken, where rename would replace the earlier copy.
    // The attempts run from ".bad" and ".bad-2" to ".bad-99"; other errors end the search.
    // Afterwards both names share one file, and the copy survives because Flush renames a new file
    // into place and does not write into the old one.
    if (link(m_file.c_str(), aside.c_str()) == 0) {
      report.keptAs = aside;
    } else if (errno != EEXIST) {
      break;
    }
  }
  if (!report.keptAs.empty()) {
    Log("Preferences: %s has lines that do not parse; kept as %s, the lines that parse used", m_file,
        report.keptAs);
    // Written back from what parsed at the next flush; the damaged copy stays.
    m_dirty = true;
  } else {
    // m_dirty is not set on this path, so loading alone does not replace the damaged file when no
    // copy of it exists.
    Log("Preferences: %s has lines that do not parse and could not be kept aside; the lines that parse used",
        m_file);
  }
  g_loadReports.push_back(std::move(report));
  return false;
}

// Works line by line into a local map that replaces m_values at the end, so values held before do
// not mix with the loaded ones. When a name occurs twice, the later good line wins.
bool rhRegistryKey::Parse(const std::string& text, LoadReport* report) {
  std::map<std::string, Value> values;
  size_t pos = 0;
  bool whole = true;
  std::string lastGood;
  // Gaps still waiting for the good line that closes them.
  size_t open = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    const bool cut = end == std::string::npos;
    if (cut) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    // A cut comment or header line loses no value of its own, but everything after the last good
    // name may be gone, hence cutFrom.
    if (line.empty() || line[0] == '#') {
      if (cut && !line.empty()) {
        whole = false;
        report->cut = true;
        report->cutFrom = lastGood;
      }
      continue;
    }
    std::string name;
    Value v;
    const int parsed = ParseLine(line, &name, &v);
    // A name is trusted only when it was unquoted completely and is printable; otherwise the line
    // is counted and not named.
    const bool named = parsed >= 1 && IsPrintable(name);
    // Even a line that parses fully is refused here: "number "Volume" 100" may have lost digits
    // and be the start of 1000.
    if (cut) {
      // What parses of a cut line may have lost its end: the value is not used.
      whole = false;
      report->cut = true;
      report->cutFrom = named ? name : lastGood;
      report->cutNamed = named;
      if (named)
        report->lost.push_back(name);
      else
        ++report->unnamed;
      continue;
    }
    if (parsed == 2) {
      // One good line closes all gaps open so far. After good "A", two unreadable lines and good
      // "D", both gaps become {A, D} and open moves to 2, so later lines leave them alone. Gaps
      // still open at the end keep an empty before.
      for (; open < report->gaps.size(); ++open) report->gaps[open].before = name;
      lastGood = name;
      values[name] = std::move(v);
      continue;
    }
    whole = false;
    if (named) {
      report->lost.push_back(name);
    } else {
      ++report->unnamed;
      report->gaps.push_back(Gap{lastGood, std::string()});
    }
  }
  // An empty file was cut before its first line (the writer always writes one).
  if (text.empty()) {
    whole = false;
    report->cut = true;
  }
  m_values = std::move(values);
  return whole;
}

// The name is read before the kind is checked, so an unknown kind or a bad value still returns 1
// with the name set. *v may be partly filled then and is usable only after 2.
int rhRegistryKey::ParseLine(const std::string& line, std::string* name, Value* v) {
  size_t i = line.find(' ');
  if (i == std::string::npos) return 0;
  const std::string kind = line.substr(0, i);
  SkipBlanks(line, &i);
  if (!Unescape(line, &i, name)) return 0;
  if (kind == "number") {
    SkipBlanks(line, &i);
    const std::string digits = line.substr(i);
    // Ten digits are enough for 4294967295 and keep strtoull far from overflow; signs and trailing
    // blanks are refused as non-digits. The range check below then rejects ten-digit numbers such
    // as 4294967296.
    if (digits.empty() || digits.size() > 10 || digits.find_first_not_of("0123456789") != std::string::npos)
      return 1;
    unsigned long long x = std::strtoull(digits.c_str(), nullptr, 10);
    if (x > 0xFFFFFFFFull) return 1;
    v->type = RH_REG_DWORD;
    // Low byte first, as Serialise reads it: 100 is stored as 64 00 00 00 in hex.
    for (int b = 0; b < 4; ++b) v->data.push_back((uint8_t)(x >> (8 * b)));
  } else if (kind == "string") {
    SkipBlanks(line, &i);
    std::string s;
    if (!Unescape(line, &i, &s) || i != line.size()) return 1;
    v->type = RH_REG_SZ;
    v->data.assign(s.begin(), s.end());
    // The terminating zero is not in the file; it is added here to match the form SetValue stores.
    v->data.push_back(0);
  } else if (kind == "multi-string") {
    v->type = RH_REG_MULTI_SZ;
    for (;;) {
      SkipBlanks(line, &i);
      if (i == line.size()) break;
      std::string s;
      // An empty text would end the list early when SplitMulti reads it back, so the line is
      // refused.
      if (!Unescape(line, &i, &s) || s.empty()) return 1;
      v->data.insert(v->data.end(), s.begin(), s.end());
      v->data.push_back(0);
    }
    // This zero ends the list. With no texts on the line it is the only byte.
    v->data.push_back(0);
  } else if (kind == "binary") {
    SkipBlanks(line, &i);
    const std::string hex = line.substr(i);
    if (hex.size() % 2) return 1;
    v->type = RH_REG_BINARY;
    for (size_t k = 0; k < hex.size(); k += 2) {
      int h = HexDigit(hex[k]), l = HexDigit(hex[k + 1]);
      if (h < 0 || l < 0) return 1;
      v->data.push_back((uint8_t)(h * 16 + l));
    }
  } else {
    return 1;
  }
  return 2;
}

// The map's order gives lines sorted by name, which the cut and gap reports depend on. Each branch
// must write what ParseLine accepts for that kind.
std::string rhRegistryKey::Serialise() const {
  std::string out = "# Rackhall 4 preferences: one typed value a line\n";
  for (const auto& [name, v] : m_values) {
    switch (v.type) {
      case RH_REG_DWORD: {
        uint32_t x = 0;
        for (size_t b = 0; b < 4 && b < v.data.size(); ++b) x |= (uint32_t)v.data[b] << (8 * b);
        out += "number ";
        Escape(&out, (const uint8_t*)name.data(), name.size());
        out += ' ';
        out += std::to_string(x);
        break;
      }
      case RH_REG_SZ: {
        size_t n = 0;
        while (n < v.data.size() && v.data[n]) ++n;
        out += "string ";
        Escape(&out, (const uint8_t*)name.data(), name.size());
        out += ' ';
        Escape(&out, v.data.data(), n);
        break;
      }
      case RH_REG_MULTI_SZ: {
        out += "multi-string ";
        Escape(&out, (const uint8_t*)name.data(), name.size());
        for (const std::string& s : SplitMulti(v.data)) {
          out += ' ';
          Escape(&out, (const uint8_t*)s.data(), s.size());
        }
        break;
      }
      default: {
        out += "binary ";
        Escape(&out, (const uint8_t*)name.data(), name.size());
        out += ' ';
        static const char* digits = "0123456789abcdef";
        for (uint8_t c : v.data) {
          out += digits[c >> 4];
          out += digits[c & 15];
        }
        break;
      }
    }
    out += '\n';
  }
  return out;
}

// Writes a complete new file beside the old one and swaps it in, so a failure before the rename
// leaves the old file untouched. After a failure m_dirty stays set and a later call tries again.
int rhRegistryKey::Flush() {
  if (!m_dirty) return RH_ERROR_SUCCESS;
  const std::string tmp = m_file + ".tmp";
  int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    m_writeError = errno;
    Log("Preferences: cannot write %s", tmp);
    return RH_ERROR_WRITE_FAULT;
  }
  // The data must reach the disk before the rename; otherwise a crash could leave the new name on
  // incomplete contents. errno is saved right away because close and unlink may change it.
  bool ok = WriteAll(fd, Serialise()) && fsync(fd) == 0;
  int error = ok ? 0 : errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && std::rename(tmp.c_str(), m_file.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    unlink(tmp.c_str());
    m_writeError = error ? error : EIO;
    Log("Preferences: cannot write %s", m_file);
    return RH_ERROR_WRITE_FAULT;
  }
  // The rename itself survives a crash once the folder is on disk.
  const size_t slash = m_file.rfind('/');
  if (slash != std::string::npos) {
    int dfd = open(m_file.substr(0, slash).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
      fsync(dfd);
      close(dfd);
    }
  }
  m_dirty = false;
  m_writeError = 0;
  return RH_ERROR_SUCCESS;
}

rhRegistryKey::~rhRegistryKey() { Flush(); }

// A null name means the value named "". *type is filled in even when the buffer turns out too
// small, and data is written only when the whole value fits.
int rhRegistryKey::QueryValue(const char* name, uint32_t* type, void* data, uint32_t* size) const {
  auto it = m_values.find(name ? name : "");
  if (it == m_values.end()) return RH_ERROR_FILE_NOT_FOUND;
  if (type) *type = it->second.type;
  const uint32_t need = (uint32_t)it->second.data.size();
  if (!size) return data ? RH_ERROR_INVALID_PARAMETER : RH_ERROR_SUCCESS;
  if (!data) {
    *size = need;
    return RH_ERROR_SUCCESS;
  }
  if (*size < need) {
    *size = need;
    return RH_ERROR_MORE_DATA;
  }
  if (need) std::memcpy(data, it->second.data.data(), need);
  *size = need;
  return RH_ERROR_SUCCESS;
}

// Changes memory only; the file follows at the next Flush or when the handle is deleted. Unlike
// QueryValue, a null name is refused.
int rhRegistryKey::SetValue(const char* name, uint32_t type, const void* data, uint32_t size) {
  if (!name || (size && !data)) return RH_ERROR_INVALID_PARAMETER;
  if (type == RH_REG_DWORD && size != 4) return RH_ERROR_INVALID_PARAMETER;
  Value v;
  v.type = type;
  v.data.assign((const uint8_t*)data, (const uint8_t*)data + size);
  // Texts are kept in their stored form: one terminating zero; a list of
  // texts ends with an empty one.
  if (type == RH_REG_SZ) {
    // Cuts at the first zero and adds one: "ab", 0, "xy" is kept as "ab", 0, and "ab" without a
    // zero gets one.
    size_t n = 0;
    while (n < v.data.size() && v.data[n]) ++n;
    v.data.resize(n);
    v.data.push_back(0);
  } else if (type == RH_REG_MULTI_SZ) {
    std::vector<uint8_t> canon;
    for (const std::string& s : SplitMulti(v.data)) {
      canon.insert(canon.end(), s.begin(), s.end());
      canon.push_back(0);
    }
    canon.push_back(0);
    v.data = std::move(canon);
  } else if (type != RH_REG_DWORD) {
    // The file format has no other kinds, so any remaining type is stored as binary and reported
    // as binary from now on.
    v.type = RH_REG_BINARY;
  }
  m_values[name] = std::move(v);
  m_dirty = true;
  return RH_ERROR_SUCCESS;
}

// Indexes follow name order, so adding a value between calls can shift those after it. Each output
// pointer may be null.
int rhRegistryKey::EnumValue(int index, std::string* name, uint32_t* type, std::vector<uint8_t>* data) const {
  if (index < 0 || index >= (int)m_values.size()) return RH_ERROR_NO_MORE_ITEMS;
  auto it = m_values.begin();
  std::advance(it, index);
  if (name) *name = it->first;
  if (type) *type = it->second.type;
  if (data) *data = it->second.data;
  return RH_ERROR_SUCCESS;
}

int rhRegistryKey::EnumSubKey(int index, std::string* name) const {
  std::vector<std::string> names;
  if (DIR* d = opendir((m_file + ".d").c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string n = e->d_name;
      auto endsWith = [&n](const char* tail) {
        const size_t t = std::strlen(tail);
        return n.size() >= t && n.compare(n.size() - t, t, tail) == 0;
      };
      // Not the subkeys' own folders, nor temporary or set-aside files.
      if (n == "." || n == ".." || endsWith(".d") || endsWith(".tmp") || endsWith(".bad")) continue;
      struct stat st;
      if (stat((m_file + ".d/" + n).c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(n);
    }
    closedir(d);
  }
  // readdir gives no fixed order, so the names are sorted to make an index mean the same subkey
  // while the folder is unchanged. The folder is read anew on each call.
  std::sort(names.begin(), names.end());
  if (index < 0 || index >= (int)names.size()) return RH_ERROR_NO_MORE_ITEMS;
  *name = names[(size_t)index];
  return RH_ERROR_SUCCESS;
}

int rhRegistryKey::CreateSubKey(const char* name, rhRegistryKey** out) {
  *out = nullptr;
  if (!name || !*name || std::strchr(name, '/') || std::strcmp(name, "..") == 0 ||
      std::strcmp(name, ".") == 0)
    return RH_ERROR_INVALID_PARAMETER;
  return OpenFile(m_file + ".d/" + name, true, out);
}

int rhRegistryKey::OpenSubKey(const char* name, rhRegistryKey** out) {
  *out = nullptr;
  if (!name || !*name || std::strchr(name, '/') || std::strcmp(name, "..") == 0 ||
      std::strcmp(name, ".") == 0)
    return RH_ERROR_INVALID_PARAMETER;
  return OpenFile(m_file + ".d/" + name, false, out);
}
