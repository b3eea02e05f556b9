/*
 * Moves the program's settings between a stored key and memory. A read first puts everything back
 * to its defaults, then fills three places: the slots of g_UserPrefs, the fields of
 * g_VideoSettings, and g_carried, which keeps typed raw bytes on behalf of other owners. Values
 * that are not found are noted in g_missing, and when the file was damaged the read turns that
 * list into a cost that TakePreferencesNotice later puts into words, so the notice has to follow
 * the read. A write runs the other way: the hook, then the owners' current state into g_carried,
 * then all three places into the key and a flush. Chat macros, the last login and the game-running
 * flag can also go straight to the key without a full write.
 */
#include "app/Registry.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "app/GameLink.h"
#include "app/ShellServices.h"
#include "app/WinMain.h"
#include "app/keys/CommandTable.h"
#include "app/keys/KeymapStore.h"
#include "engine/log/geMessageLogger.h"
#include "engine/prefs/UserPrefs.h"
#include "match/control/AdversaryControl.h"
#include "match/control/Control.h"
#include "match/game/CameraView.h"
#include "platform/registry/rhRegistryKey.h"
#include "render/camera/ViewControl.h"

const char* const kProgramRegistryKey = "Software\\Brennick\\Rackhall 4\\Current Version";
// Source of the copy made by RegCheckCopyOnlineToOffline when the program's own key is not
// installed yet or has no remote set-ups.
const char* const kOnlineRegistryKey = "Software\\Brennick\\Rackhall 4 Online\\Current Version";

// The Query functions write their output only on success, so a field whose stored value is absent
// or unusable keeps the default set by ResetPreferences.
VideoSettings g_VideoSettings;

namespace {

// Set when "Installed" is absent and no damage explains it. It outlives the read that set it:
// later reads in the same run also stop at the defaults until the flag is cleared.
bool g_firstRun = false;
// Set when "Mouse Velocity Comp" could not be read as a four-byte number; a later read that finds
// the value does not clear it.
bool g_mouseCalibration = false;
// The values the read asked for and did not find, in the order asked.
std::vector<std::string> g_missing;
// What a damaged preferences file cost, as worked out by the read: the
// settings back at their defaults and the damaged lines that could not be
// matched to a setting, by file.
struct DamageCost {
  // Each name appears once, in the order CostOf worked it out.
  std::vector<std::string> reset;
  int unmatched = 0;
};
// Keyed by the full file path, which is how TakePreferencesNotice pairs a cost with its load
// report. An entry waits here from the read until the notice is taken.
std::map<std::string, DamageCost> g_damageCost;

// Both kinds hold the same four little-endian bytes and differ only in the type stored with them.
// A value stored under the other type reads as missing.
enum Kind { kBin, kDword };
// Ties a preference slot to its stored name and type. The read and the write walk the same table,
// so changing a name or kind here makes values already stored read as missing.
struct SlotValue {
  int slot;
  const char* name;
  Kind kind;
};
// In the order the writer stores them.
const SlotValue kSlotValues[] = {
    {40, "Prompts", kBin},
    {41, "Browser", kBin},
    {42, "Shoot Distance", kDword},
    {43, "Theme", kDword},
    {44, "Scale Menus", kDword},
    {0, "Auto Lineup", kBin},
    {1, "Auto Distance", kBin},
    {2, "Music Volume", kDword},
    {5, "UISFX Volume", kDword},
    {3, "Effects Volume", kDword},
    {4, "Movie Volume", kDword},
    {6, "Mouse Stroke Sensitivity", kDword},
    {7, "Mouse Velocity Comp", kDword},
    {8, "Mouse Accum Time", kDword},
    {9, "Mouse Fit Time", kDword},
    {12, "Adversary Camera", kBin},
    {34, "Track Type", kBin},
    {35, "Track AimLine", kBin},
    {13, "Action Camera", kBin},
    {16, "Reorient Speed", kDword},
    {17, "Always Record", kBin},
    {19, "Table Color", kBin},
    {20, "Graphics Felt Detail", kBin},
    {22, "Graphics Brightness", kBin},
    {23, "Chat Font Size", kBin},
    {24, "Game Font Size", kBin},
    {25, "High Resolution Textures", kBin},
    {29, "Poly Count", kBin},
    {30, "FPS Limit", kDword},
    {31, "Shadows", kDword},
    {15, "Graphics FOV", kDword},
    {21, "Graphics Background", kBin},
    {10, "Mouse Rotation Sensitivity", kDword},
    {14, "Replay Camera", kDword},
    {37, "Status HUD", kDword},
    {18, "Restrict Aim Eyepoint", kBin},
    {39, "Center Head", kBin},
    {26, "FSAA", kBin},
    {27, "Ansiotropic", kBin},
    {28, "VSync", kBin},
    {11, "Rotation Slew", kDword},
    {32, "Training", kBin},
    {38, "Video Lessons", kBin},
    {36, "Chat Window Height", kDword},
};

// Divisors and stroke-fit settings, held to the settings pages' ranges.
struct SlotRange {
  int slot;
  int32_t low, high;
};
// Both ends are allowed values. With these rows a stored "FPS Limit" of 250 is held to 200, and
// one of 10 to 30.
const SlotRange kSlotRanges[] = {
    {UP_FPS_LIMIT, 30, 200},
    {UP_MOUSE_FIT_TIME, 4, 16},
    {UP_MOUSE_ACCUM_TIME, 2, 8},
    {UP_ROTATION_SLEW, 1, 100},
};

// ---- carried values
enum CarryKind { cDword, cSz, cBin };
struct CarrySpec {
  const char* name;
  CarryKind kind;
  uint32_t size;    // the reader's buffer
  bool tableValue;  // one of the local table's choice and physics values
  bool cut31;       // a name kept to 31 characters
};
// One set-up value under the names it has in the local, remote and challenge set-ups, which share
// its type and size limit. A null name means that set-up has no such value, so each user of the
// table has to test for it.
struct SetupSpec {
  const char* local;
  const char* remote;
  const char* challenge;
  CarryKind kind;
  uint32_t size;
  bool tableValue;
  bool cut31;
};
const SetupSpec kSetupValues[] = {
    {"Game", "Remote Game", "Remote Challenge Game", cDword, 4, false, false},
    {"Rules Variation", "Remote Rules Variation", "Remote Challenge Rules Variation", cBin, 248, false,
     false},
    {"Handicapping", "Remote Handicapping", "Remote Challenge Handicapping", cBin, 248, false, false},
    {"Game Match Goal", "Remote Match Goal", "Remote Challenge Match Goal", cDword, 4, false, false},
    {"Game Training", nullptr, nullptr, cDword, 4, false, false},
    {"Game Point Goal", "Remote Point Goal", "Remote Challenge Point Goal", cDword, 4, false, false},
    {"Game Shot Clock", "Remote Shot Clock", "Remote Challenge Shot Clock", cDword, 4, false, false},
    {"Game Shot Clock Ext Cnt", "Remote Shot Clock Ext Cnt", "Remote Challenge Shot Clock Ext Cnt", cDword, 4,
     false, false},
    {"Game Shot Clock Ext Len", "Remote Shot Clock Ext Len", "Remote Challenge Shot Clock Ext Len", cDword, 4,
     false, false},
    {"Game Room", "Remote Room", "Remote Challenge Room", cSz, 256, false, true},
    {"Game Record", "Remote Record", "Remote Challenge Record", cDword, 4, false, false},
    {"Table Name", "Remote Table Name", "Remote Challenge Table Name", cSz, 256, false, true},
    {"Table Choice", "Remote Table Choice", "Remote Challenge Table Choice", cDword, 4, true, false},
    {"Table Cloth", "Remote Table Cloth", "Remote Challenge Table Cloth", cDword, 4, true, false},
    {"Table Cushion Cut", "Remote Table Cushion Cut", "Remote Challenge Table Cushion Cut", cDword, 4, true,
     false},
    {"Table Cushion Speed", "Remote Table Cushion Speed", "Remote Challenge Table Cushion Speed", cDword, 4,
     true, false},
    {"Table Pocket Width", "Remote Table Pocket Width", "Remote Challenge Table Pocket Width", cDword, 4,
     true, false},
    {"Table Speed", "Remote Table Speed", "Remote Challenge Table Speed", cDword, 4, true, false},
    {"Table Slip", "Remote Table Slip", "Remote Challenge Table Slip", cDword, 4, true, false},
    {"Table Cushion Grab", "Remote Table Cushion Grab", "Remote Challenge Table Cushion Grab", cDword, 4,
     true, false},
};

// The bytes are kept exactly as they go to the key, so a text includes its closing zero and a
// number is four little-endian bytes.
struct Carried {
  uint32_t type;
  std::vector<uint8_t> data;
};
// Name -> value, and the names in the order the writer stores them.
std::map<std::string, Carried> g_carried;
// Lists every name that may be written, whether or not a value is carried for it; WriteCarried
// sorts out the ones without.
std::vector<std::string> g_carriedOrder;
// Run before every write (the owners above the shell).
void (*g_writeHook)() = nullptr;
// A failed write was told in this run: every later one would only repeat it.
bool g_toldNotWritten = false;

// Views are copied to and from the store as plain bytes, so a change of size would shift the
// second view inside "User Views" and make stored values unreadable.
static_assert(sizeof(CameraView) == 80, "a stored view is ten doubles");
// Six four-byte floats make 24; a two-byte count and two views of 80 bytes make 162.
constexpr size_t kViewDistanceBytes = 24, kUserViewsBytes = 162;
// The count in front of the views is in bytes, 2 * 80, and serves as a check that the layout is
// the expected one.
constexpr uint16_t kUserViewsCount = 160;
constexpr float kDefaultAimDistance = 30.0f;

// What a carried value that was never stored is written as.
std::map<std::string, Carried> MakeDefaults() {
  std::map<std::string, Carried> d;
  std::vector<uint8_t> distances(kViewDistanceBytes);
  // The same float goes to byte offsets 0, 4, 8, 12, 16 and 20.
  for (size_t i = 0; i < 6; ++i) std::memcpy(distances.data() + 4 * i, &kDefaultAimDistance, 4);
  d["View Distance"] = Carried{RH_REG_BINARY, std::move(distances)};
  // The first match player's name: none until a match has been played.
  d["Player Name"] = Carried{RH_REG_SZ, {0}};
  return d;
}
std::map<std::string, Carried> g_defaults = MakeDefaults();

// These are the three names of one row of kSetupValues, a number of four bytes, which lets Carry
// look at four bytes without a further length check.
bool IsRecordFlag(const std::string& name) {
  return name == "Game Record" || name == "Remote Record" || name == "Remote Challenge Record";
}

// The list matters beyond the log: CostOf compares it with the damage report to find out which
// settings the damage took.
void Missing(const char* name) {
  g_missing.emplace_back(name);
  geLogPrintf(g_MessageLogger, 0, 0, "Warning, registry field missing");
  geLogPrintf(g_MessageLogger, 0, 6, "  (%s)", name);
}

uint32_t TypeOf(CarryKind k) { return k == cDword ? RH_REG_DWORD : k == cSz ? RH_REG_SZ : RH_REG_BINARY; }

// Reads one value of the given type into buf (size bytes at most); false,
// logged as missing, when absent, too long or of another type.
bool QueryTyped(const rhRegistryKey* key, const char* name, uint32_t type, void* buf, uint32_t* size) {
  // The size goes in as the room in buf and comes back as the bytes read, so callers set it anew
  // before each query. A null key makes every value missing, which lets a read carry on with
  // defaults when the key could not be opened.
  uint32_t t = RH_REG_NONE;
  if (!key || key->QueryValue(name, &t, buf, size) != RH_ERROR_SUCCESS || t != type) {
    Missing(name);
    return false;
  }
  return true;
}

// Puts the number together byte by byte, so the result does not depend on the machine's byte
// order: 2C 01 00 00 gives 44 + 256 = 300. On failure *out is left alone, and callers rely on that
// to keep a default already in place.
bool QueryInt(const rhRegistryKey* key, const char* name, Kind kind, int32_t* out) {
  uint8_t b[4];
  uint32_t size = 4;
  if (!QueryTyped(key, name, kind == kDword ? RH_REG_DWORD : RH_REG_BINARY, b, &size)) return false;
  // A shorter value would leave part of b unset, so it counts as missing rather than being
  // decoded.
  if (size != 4) {
    Missing(name);
    return false;
  }
  *out = (int32_t)((uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24);
  return true;
}

// Reads the text form SetRect writes, "left top right bottom". Anything after the fourth number is
// ignored.
bool QueryRect(const rhRegistryKey* key, const char* name, PrefRect* out) {
  char text[256] = {};
  // One byte less than the zeroed array, so the text ends in a zero even if it was stored without
  // one.
  uint32_t size = sizeof text - 1;
  if (!QueryTyped(key, name, RH_REG_SZ, text, &size)) return false;
  // Four whole numbers inside the screens' limits, the corners in order; any
  // other text keeps the default (a damaged file must not size the window).
  long long v[4];
  const char* p = text;
  for (long long& c : v) {
    char* end = nullptr;
    errno = 0;
    c = std::strtoll(p, &end, 10);
    // An unmoved end pointer means no number was there, as when the text holds only three; errno
    // catches a number too large even for long long. The limit check comes before the narrowing to
    // 32 bits below, which therefore loses nothing.
    if (end == p || errno != 0 || c < -kScreenLimit || c > kScreenLimit) {
      geLogPrintf(g_MessageLogger, 0, 0, "Registry - \"%s\" is not a rectangle on the screens: %s", name,
                  text);
      return false;
    }
    // strtoll skips leading white space, so the next round can start at the blank after this
    // number.
    p = end;
  }
  // Equal edges pass, so a rectangle of no width or height is accepted; only reversed corners are
  // refused.
  if (v[2] < v[0] || v[3] < v[1]) {
    geLogPrintf(g_MessageLogger, 0, 0, "Registry - \"%s\" is not a rectangle on the screens: %s", name, text);
    return false;
  }
  *out = PrefRect{int32_t(v[0]), int32_t(v[1]), int32_t(v[2]), int32_t(v[3])};
  return true;
}

// Takes one value into g_carried as raw bytes. When it is absent, too long for size or of another
// type nothing is entered, and the next write falls back to the default for that name or leaves it
// out.
void Carry(const rhRegistryKey* key, const std::string& name, CarryKind kind, uint32_t size, bool cut31) {
  std::vector<uint8_t> buf(size);
  uint32_t got = size;
  if (!QueryTyped(key, name.c_str(), TypeOf(kind), buf.data(), &got)) return;
  // CarriedInt and the record flag below need exactly four bytes.
  if (kind == cDword && got != 4) {
    Missing(name.c_str());
    return;
  }
  buf.resize(got);
  if (kind == cSz) {
    size_t n = 0;
    while (n < buf.size() && buf[n]) ++n;
    // The text was already ended at its first zero, if it has one, and exactly one zero is put
    // back after the cut. A 40-character name thus becomes 31 characters and a zero, 32 bytes.
    if (cut31 && n > 31) n = 31;
    buf.resize(n);
    buf.push_back(0);
  }
  // A set-up's record value is a flag: any non-zero value is on.
  if (IsRecordFlag(name)) {
    // All four bytes count, so a stored 256 (00 01 00 00) is on and becomes 1.
    const bool on = buf[0] || buf[1] || buf[2] || buf[3];
    buf.assign(4, 0);
    buf[0] = on ? 1 : 0;
  }
  g_carried[name] = Carried{TypeOf(kind), std::move(buf)};
}

// Goes by the length alone: an entry of four bytes is decoded whatever its type, and any other
// length gives the fallback.
int32_t CarriedInt(const char* name, int32_t fallback) {
  auto it = g_carried.find(name);
  if (it == g_carried.end() || it->second.data.size() != 4) return fallback;
  const uint8_t* b = it->second.data.data();
  return (int32_t)((uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24);
}

// Changes the bytes but not the type, so the name should already be carried; a new entry made here
// would have type zero.
void SetCarriedInt(const char* name, int32_t v) {
  auto& d = g_carried[name].data;
  d.resize(4);
  for (int i = 0; i < 4; ++i) d[i] = (uint8_t)((uint32_t)v >> (8 * i));
}

// Sets the writing order only and copies no values. Player names and types are listed up to
// kMaxLocalPlayers however many are in use, since the count can change between the read and the
// write.
void BuildCarriedOrder() {
  g_carriedOrder.clear();
  auto add = [](const char* n) {
    // Rows without a remote or challenge name pass null and are skipped here.
    if (n) g_carriedOrder.emplace_back(n);
  };
  for (const SetupSpec& s : kSetupValues) add(s.local);
  add("Game Num Players");
  add("Game Mode");
  for (int n = 0; n < kMaxLocalPlayers; ++n) {
    g_carriedOrder.push_back("Player Name " + std::to_string(n));
    g_carriedOrder.push_back("Player Type " + std::to_string(n));
  }
  for (const SetupSpec& s : kSetupValues) add(s.remote);
  for (const SetupSpec& s : kSetupValues) add(s.challenge);
  add("View Distance");
  add("User Views");
  add("Keymap");
  add("Player Name");
}

// The inverse of QueryInt, lowest byte first; going through uint32_t keeps negative values intact,
// so -1 is stored as FF FF FF FF.
bool SetInt(rhRegistryKey* key, const char* name, Kind kind, int32_t v) {
  uint8_t b[4];
  for (int i = 0; i < 4; ++i) b[i] = (uint8_t)((uint32_t)v >> (8 * i));
  return key->SetValue(name, kind == kDword ? RH_REG_DWORD : RH_REG_BINARY, b, 4) == RH_ERROR_SUCCESS;
}

bool SetText(rhRegistryKey* key, const char* name, const char* text) {
  // The stored length counts the closing zero.
  return key->SetValue(name, RH_REG_SZ, text, (uint32_t)std::strlen(text) + 1) == RH_ERROR_SUCCESS;
}

bool SetRect(rhRegistryKey* key, const char* name, const PrefRect& r) {
  // Four 32-bit numbers of at most 11 characters, three blanks and the closing zero need 48 bytes.
  char text[64];
  std::snprintf(text, sizeof text, "%d %d %d %d", r.left, r.top, r.right, r.bottom);
  return SetText(key, name, text);
}

// Stores the carried value, or the default when none is carried. A name with neither counts as
// success, because a false result would end the caller's loop and fail the whole write.
bool WriteCarried(rhRegistryKey* key, const std::string& name) {
  auto it = g_carried.find(name);
  const Carried* v = it != g_carried.end() ? &it->second : nullptr;
  if (!v) {
    auto d = g_defaults.find(name);
    if (d == g_defaults.end()) return true;  // nothing stored and no default: left out
    v = &d->second;
  }
  return key->SetValue(name.c_str(), v->type, v->data.data(), (uint32_t)v->data.size()) == RH_ERROR_SUCCESS;
}

// Tells whether a stored view can be handed to a camera. The loop walks all ten doubles from the
// first one on, which relies on the view being nothing but ten doubles in a row.
bool FiniteView(const CameraView& v) {
  const double* d = &v.eye[0];
  for (int i = 0; i < 10; ++i)
    if (!std::isfinite(d[i])) return false;
  const double q = v.orient[0] * v.orient[0] + v.orient[1] * v.orient[1] + v.orient[2] * v.orient[2] +
                   v.orient[3] * v.orient[3];
  // The squares of orient must add up to about one: 1, 0, 0, 0 gives 1 and passes, while four
  // zeros give 0 and are refused, as is a distance of zero or less.
  return q > 0.5 && q < 1.5 && v.distance > 0.0;
}

// The owners' state into the carried values the write stores.
void TakeOwnersValues() {
  // Without its owner a value stays as the last read or setter left it, so a write made before the
  // owners exist does not lose what was stored.
  if (g_Control) {
    float f[6];
    g_Control->GetAimDistances(f, 6);
    std::vector<uint8_t> d(kViewDistanceBytes);
    std::memcpy(d.data(), f, kViewDistanceBytes);
    g_carried["View Distance"] = Carried{RH_REG_BINARY, std::move(d)};
  }
  // Both views share one stored value, so it is rebuilt only when both can be supplied.
  if (g_AdversaryControl && g_ViewControl) {
    CameraView adversary;
    g_AdversaryControl->GetView(&adversary);
    std::vector<uint8_t> d(kUserViewsBytes);
    // The count goes low byte first: 160 is stored as A0 00. ApplyStoredViews refuses a value
    // whose first two bytes differ.
    d[0] = (uint8_t)(kUserViewsCount & 0xFF);
    d[1] = (uint8_t)(kUserViewsCount >> 8);
    std::memcpy(d.data() + 2, &adversary, sizeof adversary);
    std::memcpy(d.data() + 2 + sizeof adversary, &g_ViewControl->userView, sizeof adversary);
    g_carried["User Views"] = Carried{RH_REG_BINARY, std::move(d)};
  }
  // The command table once it is set up (some command has a default key).
  for (int i = 0; i < kCommandCount; ++i)
    if (KM_GetCommand(i).defaultKey != 0) {
      KM_StoreKeys();
      break;
    }
}

// The markers are the program's own, not settings the player chose.
bool IsMarker(const std::string& name) { return name == "Installed" || name == "Game Running"; }

// Which settings a damaged file cost: the lines lost by name, every value
// after a cut (the writer stores them in name order), and for each line with
// no readable name the one value missing between its neighbours, when only
// one is.
DamageCost CostOf(const rhRegistryKey::LoadReport& r, const std::vector<std::string>& missing) {
  DamageCost cost;
  // A setting can be found by more than one of the steps below, so each name is entered once.
  auto add = [&cost](const std::string& name) {
    for (const std::string& n : cost.reset)
      if (n == name) return;
    cost.reset.push_back(name);
  };
  for (const std::string& n : r.lost) add(n);
  int unnamed = r.unnamed;
  if (r.cut) {
    // Remembers how many names were known before the cut, to tell whether the cut itself cost any.
    const size_t before = cost.reset.size();
    for (const std::string& n : missing)
      if (n > r.cutFrom) add(n);
    // A cut line without a readable name is accounted for by the names after it.
    if (!r.cutNamed && cost.reset.size() > before) --unnamed;
  }
  // An empty g.before means the gap runs to the end of the file. With "Music Volume" before the
  // gap and "Poly Count" after it, and "Player Name" as the only missing name between them, the
  // lost line must be that one. If "Player Type 0" is missing too, neither can be picked and the
  // line stays unmatched.
  for (const rhRegistryKey::Gap& g : r.gaps) {
    const std::string* only = nullptr;
    int inGap = 0;
    for (const std::string& n : missing)
      if (n > g.after && (g.before.empty() || n < g.before)) {
        // Names already accounted for are not candidates, so a gap can come down to one name
        // because earlier steps or earlier gaps explained the others.
        bool taken = false;
        for (const std::string& t : cost.reset) taken = taken || t == n;
        if (taken) continue;
        ++inGap;
        only = &n;
      }
    if (inGap == 1) {
      add(*only);
      --unnamed;
    }
  }
  // Each match above took one line off the count, so it is kept from going below zero.
  cost.unmatched = unnamed > 0 ? unnamed : 0;
  return cost;
}

}  // namespace

// Replaces the fallback only. A value already carried under the name still wins at the next write,
// and a name that is not in the writing order is never stored by it.
void SetDefaultCarriedValue(const char* name, uint32_t type, const std::vector<uint8_t>& data) {
  if (name) g_defaults[name] = Carried{type, data};
}

// Finds the counterpart of a local name: "Table Speed" gives "Remote Table Speed", or "Remote
// Challenge Table Speed" for a challenge. Null comes back for an unknown name and also for a known
// one without a counterpart, such as "Game Training".
const char* RemoteSetupValueName(const char* localName, bool challenge) {
  if (!localName) return nullptr;
  for (const SetupSpec& s : kSetupValues)
    if (std::strcmp(s.local, localName) == 0) return challenge ? s.challenge : s.remote;
  return nullptr;
}

// Holds one hook; a second call replaces the first and null removes it. It runs before the carried
// values are stored, so values it sets through SetCarriedValue are part of that same write.
void SetPreferencesWriteHook(void (*hook)()) { g_writeHook = hook; }

// Hands the carried views to whichever owners exist and skips the others. The carried bytes are
// not used up, so the call can be repeated once more owners are there.
void ApplyStoredViews() {
  auto vd = g_carried.find("View Distance");
  if (vd != g_carried.end() && vd->second.data.size() == kViewDistanceBytes) {
    float f[6];
    std::memcpy(f, vd->second.data.data(), kViewDistanceBytes);
    bool ok = true;
    // One bad distance refuses all six, so an owner never gets a mix of stored and old ones.
    for (float x : f) ok = ok && std::isfinite(x) && x > 0.0f;
    if (!ok) {
      geLogPrintf(g_MessageLogger, 0, 0,
                  "ReadPreferencesFromRegistry - View Distance not usable, not applied");
    } else {
      // The first of the six distances also serves as the view control's own distance.
      if (g_ViewControl) g_ViewControl->userDistance = f[0];
      if (g_Control) g_Control->SetAimDistances(f, 6);
    }
  }
  auto uv = g_carried.find("User Views");
  if (uv != g_carried.end() && uv->second.data.size() == kUserViewsBytes) {
    const uint8_t* d = uv->second.data.data();
    if ((d[0] | d[1] << 8) != kUserViewsCount) return;
    CameraView adversary, user;
    // Copied out rather than read in place, because the views start at offset 2, where a double is
    // not aligned.
    std::memcpy(&adversary, d + 2, sizeof adversary);
    std::memcpy(&user, d + 2 + sizeof adversary, sizeof user);
    // Unlike the distances, each view is judged on its own, so a bad one does not hold back the
    // other.
    if (FiniteView(adversary) && g_AdversaryControl) g_AdversaryControl->SetView(adversary);
    if (FiniteView(user) && g_ViewControl) g_ViewControl->SetUserView(user);
    if (!FiniteView(adversary) || !FiniteView(user))
      geLogPrintf(g_MessageLogger, 0, 0,
                  "ReadPreferencesFromRegistry - a stored view not usable, not applied");
  }
}

bool IsFirstRun() { return g_firstRun; }
bool IsMouseVelocityCompMissing() { return g_mouseCalibration; }

// Puts the flags that last for a whole run back to their starting state. Taking the load reports
// and dropping the result also discards any damage not yet told.
void ResetRegistryRunState() {
  g_firstRun = false;
  g_mouseCalibration = false;
  g_toldNotWritten = false;
  g_damageCost.clear();
  rhRegistryKey::TakeLoadReports();
}

// Brings every store back to its defaults before a read. g_UserPrefs becomes a new object, so a
// pointer to the old one must not be kept across this call or across a read, which begins with it.
void ResetPreferences() {
  delete g_UserPrefs;
  g_UserPrefs = new UserPrefs;
  g_VideoSettings = VideoSettings{};
  // The game set-ups, views, key map and player name: their defaults belong
  // to their owners, so nothing is carried.
  g_carried.clear();
  // Cleared first because the read sets the flag only when "Game Running" is found.
  GetGameLink()->SetGameRunning(0);
  // Stands until ApplyStoredViews finds a usable "View Distance".
  if (g_ViewControl) g_ViewControl->userDistance = 50.0;
}

// The message goes through "%s" so that a percent sign in it, from a file name for instance, is
// not taken as a format.
static void StoreLog(const char* text) { geLogPrintf(g_MessageLogger, 0, 0, "%s", text); }

// Loads everything except the chat macros and the last login; a null keyPath means the program's
// own key. It returns true on each path, also when the key cannot be opened, because the defaults
// set first are a valid result.
bool ReadPreferencesFromRegistry(const char* keyPath) {
  // Set before the key is opened, so that messages from loading it can reach the log.
  rhRegistryKey::SetLogHook(StoreLog);
  ResetPreferences();
  rhRegistryKey* key = nullptr;
  if (rhRegistryKey::Create(keyPath ? keyPath : kProgramRegistryKey, &key) != RH_ERROR_SUCCESS) {
    geLogPrintf(g_MessageLogger, 0, 0,
                "ReadPreferencesFromRegistry - cannot open the preferences, defaults used");
    key = nullptr;
  }
  // The list must hold this read's losses only, since CostOf matches it against this file's
  // damage.
  g_missing.clear();
  // A damaged file was written by a close: its "Installed" line, if lost, was
  // lost with the damage, and the lines that parsed are the player's.
  const rhRegistryKey::LoadReport* damage = key ? rhRegistryKey::PendingLoadReport(key->FilePath()) : nullptr;
  int32_t installed = 0;
  if (!QueryInt(key, "Installed", kDword, &installed)) {
    // With no value and no damage to blame, nothing was ever installed: the defaults stand and
    // nothing more is read. A key that failed to open ends here as well, so past this block key is
    // not null.
    if (!damage) {
      g_firstRun = true;
      delete key;
      return true;
    }
    geLogPrintf(g_MessageLogger, 0, 0,
                "ReadPreferencesFromRegistry - \"Installed\" lost with the damage: read as installed");
    installed = 1;
  }
  if (g_firstRun) {
    delete key;
    return true;
  }
  // An "Installed" of zero counts as installed, but the local table's choice and physics values
  // are then not taken from the key.
  const bool installedZero = installed == 0;

  int32_t v = 0;
  if (QueryInt(key, "Game Running", kBin, &v)) GetGameLink()->SetGameRunning(v);
  for (const SlotValue& s : kSlotValues) {
    if (QueryInt(key, s.name, s.kind, &v))
      g_UserPrefs->Set(s.slot, v);
    else if (s.slot == UP_MOUSE_VELOCITY_COMP)
      g_mouseCalibration = true;
  }
  // Runs over what the slots now hold, whether read or default, so the listed settings are inside
  // their ranges after each completed read.
  for (const SlotRange& r : kSlotRanges) {
    const int32_t x = g_UserPrefs->Get(r.slot);
    if (x < r.low || x > r.high) {
      const int32_t held = x < r.low ? r.low : r.high;
      geLogPrintf(g_MessageLogger, 0, 0, "ReadPreferencesFromRegistry - slot %d value %d held to %d", r.slot,
                  x, held);
      g_UserPrefs->Set(r.slot, held);
    }
  }

  VideoSettings& vs = g_VideoSettings;
  QueryInt(key, "Full Screen", kBin, &vs.fullScreen);
  QueryInt(key, "Full Screen X", kDword, &vs.fullScreenWidth);
  QueryInt(key, "Full Screen Y", kDword, &vs.fullScreenHeight);
  QueryInt(key, "Full Screen Bit Depth", kDword, &vs.fullScreenBitDepth);
  QueryInt(key, "Full Screen Refresh", kDword, &vs.fullScreenRefresh);
  QueryInt(key, "Maximized", kBin, &vs.maximized);
  QueryRect(key, "Window Rect", &vs.windowRect);
  QueryRect(key, "Client Rect", &vs.clientRect);

  for (const SetupSpec& s : kSetupValues) {
    if (!(installedZero && s.tableValue)) Carry(key, s.local, s.kind, s.size, s.cut31);
  }
  Carry(key, "Game Num Players", cDword, 4, false);
  Carry(key, "Game Mode", cDword, 4, false);
  // Two players are assumed when no count is stored. The count decides how many names and types
  // are asked for below.
  int32_t players = CarriedInt("Game Num Players", 2);
  if (players < 0 || players > kMaxLocalPlayers) {
    const int32_t held = players < 0 ? 0 : kMaxLocalPlayers;
    geLogPrintf(g_MessageLogger, 0, 0, "ReadPreferencesFromRegistry - Game Num Players %d held to %d",
                players, held);
    players = held;
    // Written back into the carried value too, so that the next write stores the held count and
    // not the one that was read.
    SetCarriedInt("Game Num Players", players);
  }
  for (int n = 0; n < players; ++n) {
    Carry(key, "Player Name " + std::to_string(n), cSz, 256, true);
    Carry(key, "Player Type " + std::to_string(n), cDword, 4, false);
  }
  for (const SetupSpec& s : kSetupValues) {
    if (s.remote) Carry(key, s.remote, s.kind, s.size, s.cut31);
    if (s.challenge) Carry(key, s.challenge, s.kind, s.size, s.cut31);
  }
  Carry(key, "View Distance", cBin, 24, false);
  Carry(key, "User Views", cBin, 162, false);
  Carry(key, "Keymap", cBin, 512, false);
  auto km = g_carried.find("Keymap");
  if (km != g_carried.end()) {
    std::vector<uint8_t>& d = km->second.data;
    // The value is a two-byte count followed by two-byte codes, low byte first. A value too short
    // for the count gives zero on both sides and is left as it is; GetStoredKeymap then reports no
    // keys.
    const int stored = d.size() >= 2 ? (int)(d[0] | d[1] << 8) : 0;
    const int present = d.size() >= 2 ? (int)(d.size() - 2) / 2 : 0;
    // The count may not promise more codes than there are. A value of 10 bytes that claims 6 codes
    // holds (10 - 2) / 2 = 4, so the count becomes 4, provided kKeymapCommands allows that many.
    int count = stored < present ? stored : present;
    if (count > kKeymapCommands) count = kKeymapCommands;
    if (count != stored) {
      geLogPrintf(g_MessageLogger, 0, 0, "ReadPreferencesFromRegistry - Keymap count %d held to %d", stored,
                  count);
      d.resize(2 + 2 * (size_t)count);
      if (d.size() < 2) d.resize(2);
      d[0] = (uint8_t)count;
      d[1] = (uint8_t)(count >> 8);
    }
  }
  Carry(key, "Player Name", cSz, 256, true);
  BuildCarriedOrder();
  if (damage) {
    // The chat macros are read later, from the same file.
    uint32_t macros = 0;
    // Asks for the size alone, without a buffer. The macros are not loaded here, but their loss
    // has to be in the list before the cost is worked out.
    if (key->QueryValue("Chat Macros", nullptr, nullptr, &macros) != RH_ERROR_SUCCESS)
      g_missing.emplace_back("Chat Macros");
    DamageCost cost = CostOf(*damage, g_missing);
    std::string names;
    for (const std::string& n : cost.reset) names += (names.empty() ? "" : ", ") + n;
    geLogPrintf(
        g_MessageLogger, 0, 0,
        "ReadPreferencesFromRegistry - damaged %s: %zu values back at their defaults (%s), %d damaged "
        "lines not matched to a value",
        key->FilePath().c_str(), cost.reset.size(), names.c_str(), cost.unmatched);
    // Moved only after the log line above has used it, and before the key that supplies the path
    // is deleted.
    g_damageCost[key->FilePath()] = std::move(cost);
  }
  delete key;
  // Comes last because it works from g_carried, which is complete only now.
  ApplyStoredViews();
  return true;
}

// The pointer leads into g_carried itself. It goes stale when the value is replaced or the next
// read clears the map, so use it at once or copy the bytes.
const std::vector<uint8_t>* GetCarriedValue(const char* name) {
  auto it = g_carried.find(name ? name : "");
  return it == g_carried.end() ? nullptr : &it->second.data;
}

// Changes memory only; the value reaches the key at the next full write. For "View Distance" and
// "User Views" that write first takes the owners' state, if they exist, over whatever was set
// here.
void SetCarriedValue(const char* name, uint32_t type, const std::vector<uint8_t>& data) {
  if (name) g_carried[name] = Carried{type, data};
}

// Copies at most capacity codes and returns how many. The loop trusts the count in front of the
// codes, which the read holds to the bytes present; whoever sets "Keymap" through SetCarriedValue
// must keep to the same rule.
int GetStoredKeymap(uint16_t* codes, int capacity) {
  auto it = g_carried.find("Keymap");
  if (it == g_carried.end() || it->second.data.size() < 2) return 0;
  const std::vector<uint8_t>& d = it->second.data;
  int count = (int)(d[0] | d[1] << 8);
  if (count > capacity) count = capacity;
  for (int i = 0; i < count; ++i) codes[i] = (uint16_t)(d[2 + 2 * i] | d[3 + 2 * i] << 8);
  return count;
}

namespace {

std::string FileName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Logs each failure but opens the box once per run. An error of zero carries no reason, so the
// text for a general input/output error is shown instead.
void TellNotWritten(const std::string& file, int error) {
  geLogPrintf(g_MessageLogger, 0, 0, "WritePreferencesToRegistry - %s cannot be written (%s)", file.c_str(),
              std::strerror(error ? error : EIO));
  if (g_toldNotWritten) return;
  // Set before the box opens, so a write that fails while it is still up does not open another.
  g_toldNotWritten = true;
  const std::string text = "The settings could not be saved: \"" + file + "\" cannot be written (" +
                           std::strerror(error ? error : EIO) +
                           "). The changes made in this session will not be there at the next start.";
  SystemMessageBox(GetMainWindow(), text.c_str(), "Preferences Not Saved", RH_MB_OK | RH_MB_ICONERROR);
}

}  // namespace

std::string TakePreferencesNotice() {
  // More names than this are counted in the box and named in the log.
  constexpr size_t kNamedInBox = 6;
  std::string notice;
  // Taking the reports empties the pending list, so the same damage is told once. With none
  // pending the notice is empty.
  for (const rhRegistryKey::LoadReport& r : rhRegistryKey::TakeLoadReports()) {
    std::vector<std::string> reset;
    int unmatched = r.unnamed;
    auto cost = g_damageCost.find(r.file);
    // The worked-out cost replaces the report's raw figures, because it also covers cut-off values
    // and lines matched by their neighbours. Without one, only the names the report itself lists
    // are known.
    if (cost != g_damageCost.end()) {
      reset = cost->second.reset;
      unmatched = cost->second.unmatched;
      g_damageCost.erase(cost);
    } else {
      reset = r.lost;
    }
    std::vector<std::string> shown;
    for (const std::string& n : reset)
      if (!IsMarker(n)) shown.push_back(n);
    if (!notice.empty()) notice += " ";
    notice += "The preferences file \"" + FileName(r.file) + "\" was damaged.";
    // Seven names or more give just the number; one to six are spelled out.
    if (shown.size() > kNamedInBox) {
      notice += " " + std::to_string(shown.size()) +
                " settings could not be read and were reset to their defaults (the log names them).";
    } else if (!shown.empty()) {
      std::string names;
      for (size_t i = 0; i < shown.size(); ++i) {
        // Joins the names as "A", "B" and "C": a comma before each but the last, which gets "and".
        if (i > 0) names += i + 1 == shown.size() ? " and " : ", ";
        names += "\"" + shown[i] + "\"";
      }
      notice += (shown.size() == 1 ? " The setting " : " The settings ") + names + " could not be read and " +
                (shown.size() == 1 ? "is" : "are") + " back to " +
                (shown.size() == 1 ? "its default." : "their defaults.");
    }
    if (unmatched > 0)
      notice += " " + std::to_string(unmatched) + (unmatched == 1 ? " line" : " lines") +
                " could not be read at all.";
    // When only the program's own markers were lost, shown is empty, and the player is told that
    // every setting was kept.
    notice += shown.empty() && unmatched == 0 ? " Every setting was kept" : " Every other setting was kept";
    notice += r.keptAs.empty() ? "." : ", and the damaged file as \"" + FileName(r.keptAs) + "\".";
  }
  // Costs without a matching report are dropped so that they cannot turn up in a later notice.
  g_damageCost.clear();
  return notice;
}

// Stores all settings in one go. Each step runs only while the ones before it succeeded, and the
// flush comes after the last value, so true means that both the values and the flush went through.
bool WritePreferencesToRegistry() {
  if (g_writeHook) g_writeHook();
  TakeOwnersValues();
  rhRegistryKey* key = nullptr;
  if (rhRegistryKey::Open(kProgramRegistryKey, &key) != RH_ERROR_SUCCESS) {
    WarningMessage("Could not write user preferences to registry.");
    return false;
  }
  bool ok = SetInt(key, "Installed", kDword, 1) &&
            SetInt(key, "Game Running", kBin, GetGameLink()->GetGameRunning());
  // Without g_UserPrefs every slot is stored as 0.
  for (size_t i = 0; ok && i < sizeof kSlotValues / sizeof kSlotValues[0]; ++i)
    ok = SetInt(key, kSlotValues[i].name, kSlotValues[i].kind,
                g_UserPrefs ? g_UserPrefs->Get(kSlotValues[i].slot) : 0);
  const VideoSettings& vs = g_VideoSettings;
  ok = ok && SetInt(key, "Full Screen", kBin, vs.fullScreen) &&
       SetInt(key, "Full Screen X", kDword, vs.fullScreenWidth) &&
       SetInt(key, "Full Screen Y", kDword, vs.fullScreenHeight) &&
       SetInt(key, "Full Screen Bit Depth", kDword, vs.fullScreenBitDepth) &&
       SetInt(key, "Full Screen Refresh", kDword, 0) && SetInt(key, "Maximized", kBin, vs.maximized) &&
       SetRect(key, "Window Rect", vs.windowRect) && SetRect(key, "Client Rect", vs.clientRect);
  // Still empty when no read got past the first-run check; the names are then listed here so that
  // defaults and owners' values are stored all the same.
  if (g_carriedOrder.empty()) BuildCarriedOrder();
  for (size_t i = 0; ok && i < g_carriedOrder.size(); ++i) ok = WriteCarried(key, g_carriedOrder[i]);
  if (!ok) {
    delete key;
    return false;
  }
  ok = key->Flush() == RH_ERROR_SUCCESS;
  // The path and the error come from the key, so this has to come before the delete.
  if (!ok) TellNotWritten(key->FilePath(), key->LastWriteError());
  delete key;
  return ok;
}

// Stores just the remote and challenge set-ups and leaves the key's other values alone. It takes
// over the key and deletes it, so the caller must not use it afterwards.
bool WriteRemoteSetupsToRegistry(rhRegistryKey* key) {
  bool ok = true;
  for (const SetupSpec& s : kSetupValues) {
    if (ok && s.remote) ok = WriteCarried(key, s.remote);
    if (ok && s.challenge) ok = WriteCarried(key, s.challenge);
  }
  // The flush stands first in the condition so that it runs even after a failed value; what was
  // set before the failure is still sent to the file.
  ok = key->Flush() == RH_ERROR_SUCCESS && ok;
  delete key;
  return ok;
}

// Copies the values, then goes down into each subkey in turn. Names found only in the destination
// stay there. The first failure ends it and is returned, with what was already copied left in
// place. Both keys passed in remain the caller's.
int CopyRegistryKey(rhRegistryKey* destination, rhRegistryKey* source) {
  std::string name;
  uint32_t type = 0;
  std::vector<uint8_t> data;
  for (int i = 0; source->EnumValue(i, &name, &type, &data) == RH_ERROR_SUCCESS; ++i) {
    int r = destination->SetValue(name.c_str(), type, data.data(), (uint32_t)data.size());
    if (r != RH_ERROR_SUCCESS) return r;
  }
  for (int i = 0; source->EnumSubKey(i, &name) == RH_ERROR_SUCCESS; ++i) {
    rhRegistryKey* from = nullptr;
    rhRegistryKey* to = nullptr;
    int r = source->OpenSubKey(name.c_str(), &from);
    if (r == RH_ERROR_SUCCESS) r = destination->CreateSubKey(name.c_str(), &to);
    if (r == RH_ERROR_SUCCESS) r = CopyRegistryKey(to, from);
    // Both start as null, so these deletes are right whichever of the steps above failed.
    delete to;
    delete from;
    if (r != RH_ERROR_SUCCESS) return r;
  }
  return RH_ERROR_SUCCESS;
}

// Decides at start-up what to take from the online program. A damaged or complete key is left
// alone, an installed key without remote set-ups gets only those, and any other gets a full copy
// of the online key. False means that only the remote set-ups were dealt with or that the online
// key could not be opened.
bool RegCheckCopyOnlineToOffline() {
  rhRegistryKey::SetLogHook(StoreLog);
  rhRegistryKey* key = nullptr;
  if (rhRegistryKey::Create(kProgramRegistryKey, &key) == RH_ERROR_SUCCESS) {
    // A damaged key was written by this program's close: what parsed of it
    // stays as it is, with nothing copied over it.
    if (rhRegistryKey::PendingLoadReport(key->FilePath())) {
      delete key;
      return true;
    }
    uint32_t type = 0, installed = 0, size = 4;
    if (key->QueryValue("Installed", &type, &installed, &size) == RH_ERROR_SUCCESS && size == 4 &&
        installed != 0) {
      uint32_t game = 0;
      // The query before this one may have changed size, so the room is stated again. The number
      // itself is not used: the presence of "Remote Game" shows that the remote set-ups are
      // already stored.
      size = 4;
      if (key->QueryValue("Remote Game", &type, &game, &size) == RH_ERROR_SUCCESS) {
        delete key;
        return true;
      }
      delete key;
      // The program's key predates the remote set-ups: take the online
      // program's (or their defaults). The start-up flags describe the
      // program's own key, which has been installed: an online key without
      // "Installed" must not turn this start into a first run.
      ReadPreferencesFromRegistry(kOnlineRegistryKey);
      g_firstRun = false;
      g_mouseCalibration = false;
      rhRegistryKey* target = nullptr;
      if (rhRegistryKey::Open(kProgramRegistryKey, &target) == RH_ERROR_SUCCESS)
        WriteRemoteSetupsToRegistry(target);
      // Memory still holds what was read from the online key, so the program's own settings need a
      // read of their own after this.
      return false;
    }
  }
  rhRegistryKey* online = nullptr;
  if (rhRegistryKey::Create(kOnlineRegistryKey, &online) != RH_ERROR_SUCCESS) {
    geLogPrintf(g_MessageLogger, 0, 0,
                "RegCheckCopyOnlineToOffline - Whut Whoa - failed to create key for offline registry branch");
    delete key;
    return false;
  }
  // key is null when the program's own key could not be created; there is then nowhere to copy to.
  if (key) CopyRegistryKey(key, online);
  delete online;
  delete key;
  return true;
}

// Stores and flushes this one flag without a full write, leaving every other stored setting as it
// was.
bool StoreRegistryGameRunning() {
  rhRegistryKey* key = nullptr;
  if (rhRegistryKey::Open(kProgramRegistryKey, &key) != RH_ERROR_SUCCESS) {
    WarningMessage("Restoring default user preferences.");
    return false;
  }
  bool ok =
      SetInt(key, "Game Running", kBin, GetGameLink()->GetGameRunning()) && key->Flush() == RH_ERROR_SUCCESS;
  delete key;
  return ok;
}

// Builds one block of name, zero, text, zero for each macro, closed by one more zero. An empty
// list is stored as that single zero, which replaces any macros stored before.
bool WriteChatMacrosToRegistry(const std::vector<ChatMacroRecord>& macros) {
  rhRegistryKey* key = nullptr;
  if (rhRegistryKey::Open(kProgramRegistryKey, &key) != RH_ERROR_SUCCESS) {
    WarningMessage("Restoring default user preferences.");
    return false;
  }
  // Macros that would take the value past its size are left out (logged).
  std::vector<uint8_t> buf;
  for (const ChatMacroRecord& m : macros) {
    const std::string name = m.name.substr(0, 8), text = m.text.substr(0, 512);
    // An empty name would put a zero where the reader expects the next macro, and it would take
    // that for the end of the list.
    if (name.empty()) continue;
    // Two zeros for the pair and one for the end of the block. Name "gg" with text "good game"
    // needs 2 + 9 + 2 = 13 bytes, and one more must remain for the end.
    if (buf.size() + name.size() + text.size() + 2 + 1 > kChatMacroBytes) {
      geLogPrintf(g_MessageLogger, 0, 0, "WriteChatMacrosToRegistry - macro %s does not fit, not stored",
                  name.c_str());
      // Goes on instead of stopping, because a shorter macro further down may still fit.
      continue;
    }
    buf.insert(buf.end(), name.begin(), name.end());
    buf.push_back(0);
    buf.insert(buf.end(), text.begin(), text.end());
    buf.push_back(0);
  }
  buf.push_back(0);
  bool ok =
      key->SetValue("Chat Macros", RH_REG_MULTI_SZ, buf.data(), (uint32_t)buf.size()) == RH_ERROR_SUCCESS &&
      key->Flush() == RH_ERROR_SUCCESS;
  delete key;
  return ok;
}

// Calls add once for each complete macro, in stored order. No stored macros is not a failure: the
// result is true and add is not called. The two strings live only during the call, so the sink has
// to copy what it keeps.
bool ReadChatMacrosFromRegistry(ChatMacroSink add, void* user) {
  rhRegistryKey* key = nullptr;
  if (rhRegistryKey::Open(kProgramRegistryKey, &key) != RH_ERROR_SUCCESS) {
    FatalErrorMessage(
        "Rackhall is not installed properly.  This is either a multi-user system and RH has not been "
        "installed for "
        "this user or the installation is bad. Please re-install RH");
    return false;
  }
  uint32_t type = 0, size = 0;
  std::vector<uint8_t> buf;
  // The first query gets the type and size without data, so the buffer can be made to fit before
  // the second fetches the bytes.
  if (key->QueryValue("Chat Macros", &type, nullptr, &size) == RH_ERROR_SUCCESS && type == RH_REG_MULTI_SZ) {
    buf.resize(size);
    key->QueryValue("Chat Macros", &type, buf.data(), &size);
    if (buf.size() > kChatMacroBytes) {
      geLogPrintf(g_MessageLogger, 0, 0, "ReadChatMacrosFromRegistry - %u bytes stored, the first %u read",
                  (unsigned)buf.size(), (unsigned)kChatMacroBytes);
      buf.resize(kChatMacroBytes);
    }
  }
  delete key;
  // Walks name, text pairs; never past the end of what was read, and a pair
  // that the limit cut off is left out.
  size_t i = 0;
  // Gives the position of the first zero at or after from, or the size of the buffer when there is
  // none, which is how the loop recognises a cut pair.
  auto end = [&buf](size_t from) {
    while (from < buf.size() && buf[from]) ++from;
    return from;
  };
  while (i < buf.size() && buf[i]) {
    const size_t nameEnd = end(i);
    // A name without its zero ends the data, so the search for a text must not start beyond it.
    const size_t textEnd = nameEnd < buf.size() ? end(nameEnd + 1) : buf.size();
    std::string name((const char*)buf.data() + i, nameEnd - i);
    if (textEnd >= buf.size()) {
      geLogPrintf(g_MessageLogger, 0, 0, "ReadChatMacrosFromRegistry - macro %.8s cut off, not read",
                  name.c_str());
      break;
    }
    std::string text((const char*)buf.data() + nameEnd + 1, textEnd - nameEnd - 1);
    // The same limits as in WriteChatMacrosToRegistry, applied again because the stored block may
    // hold longer ones.
    if (name.size() > 8) name.resize(8);
    if (text.size() > 512) text.resize(512);
    if (add) add(user, name.c_str(), text.c_str());
    // For "gg" and "good game" the name ends at 2 and the text at 12, so the next round starts at
    // 13, where the closing zero ends the loop.
    i = textEnd + 1;
  }
  return true;
}

bool ReadLastLogin(char* name, int size, bool* flag) {
  // The outputs are cleared before anything can fail, so a caller that ignores the result sees an
  // empty name and false.
  if (name && size > 0) name[0] = 0;
  if (flag) *flag = false;
  rhRegistryKey* key = nullptr;
  if (rhRegistryKey::Open(kProgramRegistryKey, &key) != RH_ERROR_SUCCESS) {
    FatalErrorMessage(
        "Rackhall is not installed properly.  This is either a multi-user system and RH has not been "
        "installed for "
        "this user or the installation is bad. Please re-install RH");
    return false;
  }
  // At least one byte, so that the query has a buffer even when the caller wants no name.
  std::vector<char> text(size > 0 ? (size_t)size : 1u, 0);
  uint32_t type = 0, got = (uint32_t)text.size();
  bool ok = key->QueryValue("Last Login", &type, text.data(), &got) == RH_ERROR_SUCCESS && type == RH_REG_SZ;
  if (ok && name && size > 0) {
    // Forces an end on a text that filled the buffer without a zero, before it is printed as a
    // string.
    text[text.size() - 1] = 0;
    std::snprintf(name, (size_t)size, "%s", text.data());
  }
  uint8_t b[4] = {};
  got = 4;
  const bool haveFlag = key->QueryValue("DUVerozo Login", &type, b, &got) == RH_ERROR_SUCCESS && got == 4;
  if (haveFlag && flag) *flag = (b[0] | b[1] | b[2] | b[3]) != 0;
  delete key;
  // True only when both values were found. One of them may have been handed out even when the
  // result is false.
  return ok && haveFlag;
}

// A null name is stored as an empty text. The flag is written only if the name was, so a failure
// on the name leaves the stored flag unchanged.
bool WriteLastLogin(const char* name, bool flag) {
  rhRegistryKey* key = nullptr;
  if (rhRegistryKey::Open(kProgramRegistryKey, &key) != RH_ERROR_SUCCESS) {
    WarningMessage("Restoring default user preferences.");
    return false;
  }
  bool ok =
      SetText(key, "Last Login", name ? name : "") && SetInt(key, "DUVerozo Login", kDword, flag ? 1 : 0);
  delete key;
  return ok;
}
