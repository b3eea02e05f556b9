#include "platform/store/StoreFile.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

namespace {

std::vector<std::string> SplitTabs(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t tab = text.find('\t', start);
    out.push_back(text.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return out;
    start = tab + 1;
  }
}

bool ReadU64(const std::string& s, uint64_t* out) {
  if (s.empty() || s.size() > 20) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  errno = 0;
  char* end = nullptr;
  const unsigned long long v = std::strtoull(s.c_str(), &end, 10);
  if (errno || *end) return false;
  *out = v;
  return true;
}

bool ReadI32(const std::string& s, int32_t* out) {
  if (s.empty() || s.size() > 11) return false;
  size_t i = s[0] == '-' ? 1 : 0;
  if (i == s.size()) return false;
  for (; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  const long long v = std::strtoll(s.c_str(), nullptr, 10);
  if (v < INT32_MIN || v > INT32_MAX) return false;
  *out = static_cast<int32_t>(v);
  return true;
}

bool ReadU32(const std::string& s, uint32_t* out) {
  uint64_t v = 0;
  if (!ReadU64(s, &v) || v > UINT32_MAX) return false;
  *out = static_cast<uint32_t>(v);
  return true;
}

bool ReadFlag(const std::string& s, bool* out) {
  if (s != "0" && s != "1") return false;
  *out = s == "1";
  return true;
}

uint64_t Fnv1a(const char* data, size_t size) {
  uint64_t h = 14695981039346656037ull;
  for (size_t i = 0; i < size; ++i) {
    h ^= static_cast<unsigned char>(data[i]);
    h *= 1099511628211ull;
  }
  return h;
}

// The keyword and the rest of a line.
bool SplitRecord(const std::string& line, std::string* key, std::string* rest) {
  const size_t space = line.find(' ');
  if (space == std::string::npos || space == 0) return false;
  *key = line.substr(0, space);
  *rest = line.substr(space + 1);
  return true;
}

bool HasControlBytes(const std::string& text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

}  // namespace

std::string StoreFieldText(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return out;
}

StoreConfig ParseStoreConfig(const std::string& text, std::vector<std::string>* messages) {
  StoreConfig config;
  size_t start = 0;
  int lineNo = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::string key, rest;
    bool ok = SplitRecord(line, &key, &rest);
    if (ok && key == "appid") {
      ok = ReadU32(rest, &config.appId) && config.appId != 0 && config.appId < (1u << 24);
    } else if (ok && key == "achievement") {
      const std::vector<std::string> f = SplitTabs(rest);
      // A name is a key of the state file: one with control bytes would not read back.
      ok = f.size() == 3 && !f[0].empty() && !HasControlBytes(f[0]);
      if (ok) config.achievements.push_back({f[0], f[1], f[2]});
    } else if (ok && key == "board") {
      ok = !rest.empty() && !HasControlBytes(rest);
      if (ok) config.boards.push_back(rest);
    } else {
      ok = false;
    }
    if (!ok && messages) messages->push_back("store.cfg line " + std::to_string(lineNo) + " does not read");
  }
  return config;
}

bool ParseStoreState(const std::string& text, StoreState* state, std::vector<std::string>* messages) {
  bool whole = true;
  bool ended = false;
  int records = 0;
  size_t start = 0;
  int lineNo = 0;
  auto fail = [&](const std::string& why) {
    whole = false;
    if (messages && messages->size() < 20) messages->push_back("line " + std::to_string(lineNo) + ": " + why);
  };
  if (text.compare(0, 10, "rhstore 1\n") != 0) fail("no header");
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    const size_t lineStart = start;
    start = end + 1;
    ++lineNo;
    if (lineNo == 1 && line == "rhstore 1") continue;
    if (ended) {
      fail("record after the end");
      ended = false;
    }
    std::string key, rest;
    if (!SplitRecord(line, &key, &rest)) {
      if (!line.empty()) fail("does not read");
      continue;
    }
    const std::vector<std::string> f = SplitTabs(rest);
    if (key == "user" && f.size() == 2) {
      uint64_t id = 0;
      if (!ReadU64(f[0], &id) || id == 0) {
        fail("bad user");
        continue;
      }
      state->user = id;
      // The writer never writes control bytes: the name is taken as it would be written.
      if (HasControlBytes(f[1])) fail("user name with control bytes");
      state->userName = StoreFieldText(f[1]);
    } else if (key == "player" && f.size() == 3) {
      uint64_t id = 0;
      bool isFriend = false;
      if (!ReadU64(f[0], &id) || id == 0 || !ReadFlag(f[1], &isFriend)) {
        fail("bad player");
        continue;
      }
      if (HasControlBytes(f[2])) fail("player name with control bytes");
      state->players[id] = {StoreFieldText(f[2]), isFriend};
    } else if (key == "achievement" && f.size() == 4) {
      StoreState::Achievement a;
      // Names are keys: one with control bytes would be written as another's.
      if (f[0].empty() || HasControlBytes(f[0]) || !ReadFlag(f[1], &a.unlocked) ||
          !ReadU32(f[2], &a.progress) || !ReadU32(f[3], &a.maximum)) {
        fail("bad achievement");
        continue;
      }
      state->achievements[f[0]] = a;
    } else if (key == "score" && f.size() == 4) {
      StoreScore s;
      if (f[0].empty() || HasControlBytes(f[0]) || !ReadU64(f[1], &s.user) || s.user == 0 ||
          !ReadI32(f[2], &s.score) || !ReadI32(f[3], &s.detail)) {
        fail("bad score");
        continue;
      }
      std::vector<StoreScore>& board = state->boards[f[0]];
      bool replaced = false;
      for (StoreScore& old : board)
        if (old.user == s.user) {
          old = s;
          replaced = true;
        }
      if (!replaced) board.push_back(s);
    } else if (key == "end" && f.size() == 2) {
      uint32_t count = 0;
      char want[17];
      std::snprintf(want, sizeof want, "%016" PRIx64, Fnv1a(text.data(), lineStart));
      if (!ReadU32(f[0], &count) || count != static_cast<uint32_t>(records) || f[1] != want)
        fail("the end record does not match the file");
      else
        ended = true;
      continue;
    } else {
      fail("unknown record");
      continue;
    }
    ++records;
  }
  if (!ended) fail("no end record");
  return whole;
}

std::string SerialiseStoreState(const StoreState& state) {
  std::string out = "rhstore 1\n";
  int records = 0;
  auto add = [&](const std::string& line) {
    out += line;
    out += '\n';
    ++records;
  };
  if (state.user) add("user " + std::to_string(state.user) + "\t" + StoreFieldText(state.userName));
  for (const auto& [id, p] : state.players)
    add("player " + std::to_string(id) + "\t" + (p.isFriend ? "1" : "0") + "\t" + StoreFieldText(p.name));
  for (const auto& [name, a] : state.achievements)
    add("achievement " + StoreFieldText(name) + "\t" + (a.unlocked ? "1" : "0") + "\t" +
        std::to_string(a.progress) + "\t" + std::to_string(a.maximum));
  for (const auto& [name, scores] : state.boards)
    for (const StoreScore& s : scores)
      add("score " + StoreFieldText(name) + "\t" + std::to_string(s.user) + "\t" + std::to_string(s.score) +
          "\t" + std::to_string(s.detail));
  char end[64];
  std::snprintf(end, sizeof end, "end %d\t%016" PRIx64 "\n", records, Fnv1a(out.data(), out.size()));
  return out + end;
}
