/*
 * Holds the last quick-play choices and converts them to and from named byte values. Values writes
 * the fields out and SetValue takes them back, so a name or layout changed in one must change in
 * the other. Restore walks ValueNames, asks the reader for each stored value and hands what it
 * finds to SetValue; fields without a stored value stay as they were. Numbers travel as four
 * little-endian bytes, while rules and handicaps are raw copies of their arrays. QuickPlayLast
 * owns the shared instance and resets it on first use, so defaults are in place before a Restore
 * on it.
 */
#include "dialogs/setup/QuickPlayMemory.h"

#include <cstdio>
#include <cstring>

#include "engine/log/geMessageLogger.h"
#include "match/links/CareerLink.h"

namespace {

// Stops at the given length, at a zero byte or one short of the buffer, so a 32-byte name takes at
// most 31 characters. The zero fill terminates the text and wipes the rest of an earlier, longer
// one.
void CopyText(char* out, size_t size, const void* data, uint32_t length) {
  const char* text = static_cast<const char*>(data);
  size_t n = 0;
  while (n < length && n + 1 < size && text[n]) ++n;
  std::memcpy(out, text, n);
  std::memset(out + n, 0, size - n);
}

// Joins the bytes low byte first whatever the machine's own order: 25, 0, 0, 0 reads as 25. Four
// bytes must be readable, which SetValue checks beforehand.
int32_t ReadInt(const void* data) {
  const uint8_t* b = static_cast<const uint8_t*>(data);
  return (int32_t)((uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24);
}

QuickPlayMemory::Value IntValue(const char* name, int32_t v) {
  QuickPlayMemory::Value out{name, false, std::vector<uint8_t>(4)};
  // Shifting the unsigned form moves plain bits for negative numbers too: -1 gives four 0xFF
  // bytes.
  for (int i = 0; i < 4; ++i) out.data[(size_t)i] = (uint8_t)((uint32_t)v >> (8 * i));
  return out;
}

// memcpy takes the float's bits without breaking the aliasing rules: 1.0f is 0x3F800000, stored as
// 00 00 80 3F. AsFloat is the way back.
QuickPlayMemory::Value FloatValue(const char* name, float f) {
  int32_t bits;
  std::memcpy(&bits, &f, 4);
  return IntValue(name, bits);
}

QuickPlayMemory::Value TextValue(const char* name, const char* text, size_t size) {
  // The size bound covers an array without a terminator. The zero added below makes even an empty
  // text one byte long, so Restore does not skip it as empty; "Garage" takes seven bytes.
  size_t n = 0;
  while (n < size && text[n]) ++n;
  QuickPlayMemory::Value out{name, true, std::vector<uint8_t>(text, text + n)};
  out.data.push_back(0);
  return out;
}

float AsFloat(int32_t bits) {
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

}  // namespace

void QuickPlayMemory::Reset() {
  last = GameSettings{};
  last.gameType = 2;
  last.matchGoal = 3;
  last.pointGoal = 25;
  last.trainingAids = 3;
  last.shotClockExtensionLength = 15;
  std::snprintf(last.room, sizeof(last.room), "%s", "Garage");
  // The rules' own defaults for two players: 10-Ball plays the 2 variant, and
  // Bank Pool and Honolulu the short rack outside the money career.
  for (int code = 0; code < kQuickPlayGameTypes; ++code) {
    // The clearing has to come before the gameFlags lines after the loop, or it would wipe them.
    rules[code] = RuleOptions{};
    handicaps[code] = HandicapOptions{};
  }
  rules[4].gameFlags = 2;
  if (!links::Careers().IsMoneyCareerRunning()) rules[8].gameFlags = rules[12].gameFlags = 2;
  table = TableSettings();
  playerCount = 2;
  playMode = 3;
  // Slots 2 to 5 keep this empty name and kind 0; just the first two are filled below.
  std::memset(players, 0, sizeof(players));
  std::snprintf(players[0].name, sizeof(players[0].name), "%s", "Player 1");
  players[0].kind = 0;
  std::snprintf(players[1].name, sizeof(players[1].name), "%s", "11 to 5");
  players[1].kind = 1;
}

bool QuickPlayMemory::SetValue(const char* name, const void* data, uint32_t size) {
  auto refuse = [&]() {
    geLogPrintf(g_MessageLogger, 0, 0, "QuickPlayMemory - value %s of %u bytes refused", name, size);
    return false;
  };
  if (!name || !data) return false;
  const std::string n = name;
  if (n == "Rules Variation" || n == "Handicapping") {
    // 8 bytes for each of the 31 game types makes 248; any other size is refused before the raw
    // copy.
    if (size != 8 * kQuickPlayGameTypes) return refuse();
    if (n == "Rules Variation")
      std::memcpy(rules, data, sizeof(rules));
    else
      std::memcpy(handicaps, data, sizeof(handicaps));
    return true;
  }
  if (n == "Game Room") return CopyText(last.room, sizeof(last.room), data, size), true;
  if (n == "Table Name") {
    // The stored text may lack a terminator, so SetName gets a bounded, terminated copy.
    char text[TableSettings::kNameSize];
    CopyText(text, sizeof(text), data, size);
    table.SetName(text);
    return true;
  }
  int index = -1;
  char tail = 0;
  // The extra %c catches trailing characters: "Player Name 3" converts one item, while "Player
  // Name 3x" converts two and is not taken as a player. Valid indexes run from 0 to 5.
  if (std::sscanf(name, "Player Name %d%c", &index, &tail) == 1) {
    if (index < 0 || index >= kQuickPlayRemembered) return refuse();
    CopyText(players[index].name, sizeof(players[index].name), data, size);
    return true;
  }
  // The names handled from here on carry four bytes, so the size is tested once. An unknown name
  // with four bytes ends in a plain false further down, without a log line.
  if (size != 4) return refuse();
  const int32_t v = ReadInt(data);
  if (std::sscanf(name, "Player Type %d%c", &index, &tail) == 1) {
    if (index < 0 || index >= kQuickPlayRemembered) return refuse();
    players[index].kind = v;
    return true;
  }
  if (n == "Game") {
    // The bound keeps gameType usable as an index into rules and handicaps.
    if (v < 0 || v >= kQuickPlayGameTypes) return refuse();
    last.gameType = v;
  } else if (n == "Game Match Goal") {
    last.matchGoal = v;
  } else if (n == "Game Training") {
    last.trainingAids = v;
  } else if (n == "Game Point Goal") {
    last.pointGoal = v;
  } else if (n == "Game Shot Clock") {
    last.shotClock = (int16_t)v;
  } else if (n == "Game Shot Clock Ext Cnt") {
    last.shotClockExtensions = (uint8_t)v;
  } else if (n == "Game Shot Clock Ext Len") {
    last.shotClockExtensionLength = (int16_t)v;
  } else if (n == "Game Record") {
    last.record = v != 0 ? 1 : 0;  // a flag: any non-zero value is on
  } else if (n == "Table Choice") {
    table.tableChoice = v;
  } else if (n == "Table Cloth") {
    table.cloth = v;
  } else if (n == "Table Pocket Width") {
    table.pocketWidth = TableSettings::ClampPocketVariant(v);
  } else if (n == "Table Cushion Cut") {
    table.cushionCut = AsFloat(v);
  } else if (n == "Table Cushion Speed") {
    table.cushionSpeed = AsFloat(v);
  } else if (n == "Table Speed") {
    table.tableSpeed = AsFloat(v);
  } else if (n == "Table Slip") {
    table.slip = AsFloat(v);
  } else if (n == "Table Cushion Grab") {
    table.cushionGrab = AsFloat(v);
  } else if (n == "Game Num Players") {
    if (v < 0 || v > kQuickPlayRemembered) return refuse();
    playerCount = v;
  } else if (n == "Game Mode") {
    if (v < 0 || v > 3) return refuse();
    playMode = v;
  } else {
    return false;
  }
  return true;
}

std::vector<QuickPlayMemory::Value> QuickPlayMemory::Values() const {
  std::vector<Value> out;
  out.push_back(IntValue("Game", last.gameType));
  Value r{"Rules Variation", false, std::vector<uint8_t>(sizeof(rules))};
  std::memcpy(r.data.data(), rules, sizeof(rules));
  out.push_back(r);
  Value h{"Handicapping", false, std::vector<uint8_t>(sizeof(handicaps))};
  std::memcpy(h.data.data(), handicaps, sizeof(handicaps));
  out.push_back(h);
  out.push_back(IntValue("Game Match Goal", last.matchGoal));
  out.push_back(IntValue("Game Training", last.trainingAids));
  out.push_back(IntValue("Game Point Goal", last.pointGoal));
  out.push_back(IntValue("Game Shot Clock", last.shotClock));
  out.push_back(IntValue("Game Shot Clock Ext Cnt", last.shotClockExtensions));
  out.push_back(IntValue("Game Shot Clock Ext Len", last.shotClockExtensionLength));
  out.push_back(TextValue("Game Room", last.room, sizeof(last.room)));
  out.push_back(IntValue("Game Record", last.record));
  out.push_back(TextValue("Table Name", table.tableName, sizeof(table.tableName)));
  out.push_back(IntValue("Table Choice", table.tableChoice));
  out.push_back(IntValue("Table Cloth", table.cloth));
  out.push_back(FloatValue("Table Cushion Cut", table.cushionCut));
  out.push_back(FloatValue("Table Cushion Speed", table.cushionSpeed));
  out.push_back(IntValue("Table Pocket Width", table.pocketWidth));
  out.push_back(FloatValue("Table Speed", table.tableSpeed));
  out.push_back(FloatValue("Table Slip", table.slip));
  out.push_back(FloatValue("Table Cushion Grab", table.cushionGrab));
  out.push_back(IntValue("Game Num Players", playerCount));
  out.push_back(IntValue("Game Mode", playMode));
  // Writes just the players in use: two players give 22 + 4 = 26 values, all six give 34.
  for (int i = 0; i < playerCount && i < kQuickPlayRemembered; ++i) {
    char name[32];
    std::snprintf(name, sizeof(name), "Player Name %d", i);
    out.push_back(TextValue(name, players[i].name, sizeof(players[i].name)));
    std::snprintf(name, sizeof(name), "Player Type %d", i);
    out.push_back(IntValue(name, players[i].kind));
  }
  return out;
}

std::vector<std::string> QuickPlayMemory::ValueNames() {
  QuickPlayMemory all;
  all.Reset();
  // Must follow Reset, which sets two players; with six, Values lists the name and type of each
  // slot. The object is a local one, so no live choices change.
  all.playerCount = kQuickPlayRemembered;
  std::vector<std::string> names;
  for (const Value& v : all.Values()) names.push_back(v.name);
  return names;
}

int QuickPlayMemory::Restore(Reader read, void* user) {
  if (!read) return 0;
  int taken = 0;
  std::vector<uint8_t> data;
  for (const std::string& name : ValueNames()) {
    data.clear();
    if (!read(user, name.c_str(), &data) || data.empty()) continue;
    taken += SetValue(name.c_str(), data.data(), (uint32_t)data.size()) ? 1 : 0;
  }
  return taken;
}

// The lambda runs once, on the first call, so the money-career question in Reset is answered at
// that moment and not asked again by later calls.
QuickPlayMemory& QuickPlayLast() {
  static QuickPlayMemory memory = [] {
    QuickPlayMemory m;
    m.Reset();
    return m;
  }();
  return memory;
}
