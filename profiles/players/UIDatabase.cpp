#include "profiles/players/UIDatabase.h"

#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "dialogs/interface/IFFolders.h"
#include "dialogs/interface/IFGameTypes.h"
#include "engine/log/geMessageLogger.h"
#include "engine/strings/geStrings.h"
#include "platform/fs/PlatformFileSystem.h"
#include "profiles/players/ProfilesLink.h"
#include "profiles/profile/PlayerProfile.h"

UIDatabase g_UIDatabase;

namespace {

int16_t Short(const uint8_t* p) {
  int16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

int32_t Int(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

void CopyName(char* dst, int dstSize, const uint8_t* src, int srcSize) {
  const int n = std::min(dstSize - 1, srcSize);
  int len = 0;
  while (len < n && src[len]) ++len;
  std::memcpy(dst, src, len);
  std::memset(dst + len, 0, dstSize - len);
}

// Record size of a players-file version; 0 for versions this program does not know.
int RecordSize(int version) {
  if (version < 3) return 4392;
  switch (version) {
    case 3:
      return 2044;
    case 4:
      return 4484;
    case 5:
      return 3092;
    case 6:
      return static_cast<int>(sizeof(UIPlayerInfo));
    default:
      return 0;
  }
}

void ConvertV3Block(const uint8_t* old, UIStatBlock* out) {
  int32_t o[16];
  for (int i = 0; i < 16; ++i) o[i] = Int(old + 4 * i);
  for (int i = 0; i <= 4; ++i) out->v[i] = o[i];
  for (int i = 6; i <= 10; ++i) out->v[i] = o[i - 1];
  out->v[11] = o[11];
  out->v[17] = o[13];
  out->v[18] = o[12];
  out->v[21] = o[10];
  out->v[22] = o[15];
  out->v[29] = o[13];
}

}  // namespace

void UI_ConvertOldBlock(const uint8_t* old, UIStatBlock* out) {
  int32_t o[23];
  for (int i = 0; i < 23; ++i) o[i] = Int(old + 4 * i);
  for (int i = 0; i <= 16; ++i) out->v[i] = o[i];
  static constexpr int kFrom[18] = {20, 19, 21, 17, 18, 22, 17, 18, 19, 21, 22, 19, 20, 21, 22, 20, 21, 20};
  for (int i = 17; i <= 34; ++i) out->v[i] = o[kFrom[i - 17]];
}

void UI_InitRecord(UIPlayerInfo* record) {
  std::memset(record, 0, sizeof(*record));
  record->reserved1 = 6;
  record->gameCode = -1;
}

namespace {

void ConvertRecord(int version, const uint8_t* old, UIPlayerInfo* r) {
  if (version < 3) {
    CopyName(r->name, kUINameSize, old, 32);
    r->kind = Short(old + 32);
    r->id = Short(old + 34);
    r->reserved2 = Short(old + 38);
    r->reserved3 = Short(old + 40);
    r->gameCode = Short(old + 48);
    r->difficulty = Short(old + 50);
    std::memcpy(r->stats, old + 52, sizeof(r->stats));
  } else if (version == 3) {
    CopyName(r->name, kUINameSize, old, 32);
    r->kind = Short(old + 32);
    r->id = Short(old + 34);
    r->gameCode = Short(old + 54);
    r->difficulty = Short(old + 56);
    for (int b = 0; b < kUIStatBlocks; ++b) ConvertV3Block(old + 60 + 64 * b, &r->stats[b]);
  } else if (version == 4) {
    CopyName(r->name, kUINameSize, old, 32);
    r->kind = Short(old + 32);
    r->id = Short(old + 34);
    std::memcpy(reinterpret_cast<uint8_t*>(r) + 132, old + 36, 102);
    std::memcpy(r->cues, old + 42, sizeof(r->cues));
    r->gameCode = Short(old + 138);
    r->difficulty = Short(old + 140);
    std::memcpy(r->stats, old + 144, sizeof(r->stats));
  } else if (version == 5) {
    CopyName(r->name, kUINameSize, old, 128);
    r->kind = Short(old + 128);
    r->id = Short(old + 130);
    std::memcpy(reinterpret_cast<uint8_t*>(r) + 132, old + 132, 102);
    std::memcpy(r->cues, old + 138, sizeof(r->cues));
    r->gameCode = Short(old + 234);
    r->difficulty = Short(old + 236);
    for (int b = 0; b < kUIStatBlocks; ++b) UI_ConvertOldBlock(old + 240 + 92 * b, &r->stats[b]);
  } else {
    std::memcpy(r, old, sizeof(*r));
  }
  // Old layouts may fill a cue field to its end: the code is cut to fit.
  if (version != kUIDatabaseVersion)
    for (auto& cue : r->cues) cue[kUICueSize - 1] = 0;
  r->padding = 0;
}

// Valid text: printable characters, UTF-8 sequences whole.
bool IsText(const char* text) {
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p;) {
    const unsigned char c = *p;
    int more = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (more < 0 || c < 0x20 || c == 0x7F || c == 0xC0 || c == 0xC1) return false;
    ++p;
    for (; more > 0; --more, ++p)
      if ((*p & 0xC0) != 0x80) return false;
  }
  return true;
}

// A text field holds its terminator and nothing after it (what the program writes).
bool EndsInField(char* field, int size) {
  const void* end = std::memchr(field, 0, size);
  if (!end) return false;
  const int len = static_cast<int>(static_cast<const char*>(end) - field);
  std::memset(field + len, 0, size - len);
  return true;
}

// Why a record cannot be used, or null when it can: every field the program
// reads holds a value the program could have written. Ratings no game gives
// and counters no run of games reaches are damage too.
const char* RecordFault(UIPlayerInfo* r, int version, const uint8_t* raw) {
  if (!EndsInField(r->name, kUINameSize) || !r->name[0] || !IsText(r->name)) return "name";
  if (r->kind < 0 || r->kind > 4) return "kind";
  for (auto& cue : r->cues)
    if (!EndsInField(cue, kUICueSize) || !IsText(cue)) return "cues";
  if (r->gameCode < -1 || r->gameCode > kUIStatBlocks || (r->kind == 4 && r->gameCode < 0)) return "game";
  if (r->difficulty < 0 || r->difficulty > 4) return "difficulty";
  if (version == kUIDatabaseVersion && Short(raw + offsetof(UIPlayerInfo, padding)) != 0) return "padding";
  // Only points and money can fall below 0 (fouls, entry fees), never by a million.
  constexpr int32_t kCounterMax = 1 << 30, kCounterMin = -(1 << 20);
  for (const UIStatBlock& b : r->stats) {
    if (b.v[STAT_RATING] < kUIRatingMin || b.v[STAT_RATING] > kUIRatingMax) return "rating";
    for (int k = STAT_RATING + 1; k < kUIStatCounters; ++k)
      if (b.v[k] < kCounterMin || b.v[k] > kCounterMax) return "statistics";
  }
  return nullptr;
}

// The name of a refused record as the player can read it.
std::string ShownName(const uint8_t* raw, int width) {
  std::string shown;
  for (int i = 0; i < width && raw[i] && shown.size() < 40; ++i)
    shown += raw[i] >= 0x20 && raw[i] < 0x7F ? static_cast<char>(raw[i]) : '?';
  return shown;
}

int NameWidth(int version) { return version < 5 ? 32 : kUINameSize; }

enum ReadResult { READ_OK, READ_MISSING, READ_DAMAGED, READ_NEWER };

// A record that failed its checks: where it stood, and its name as far as it can be read.
struct Refused {
  int index = 0;
  std::string shown;  // for the player's message
  std::string name;   // the exact name when that field passed, else empty
};

ReadResult ReadFile(UIDatabase* db, const char* path, std::vector<Refused>* refused) {
  refused->clear();
  std::string bytes;
  if (!IFReadWholeFile(path, &bytes)) return READ_MISSING;
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  if (bytes.size() < 8) {
    geLogPrintf(g_MessageLogger, 0, 0, "ui_ReadInfoFile - Whut Whoa - file too short (%s)", path);
    return READ_DAMAGED;
  }
  const int32_t version = Int(data), count = Int(data + 4);
  const int size = RecordSize(version);
  if (size == 0) {
    if (count == 0) return READ_NEWER;
    geLogPrintf(g_MessageLogger, 0, 0, "ui_ReadInfoFile - Whut Whoa - unknown ui db version");
    return READ_NEWER;
  }
  if (count < 0 || static_cast<uint64_t>(count) * size + 8 > bytes.size()) {
    geLogPrintf(g_MessageLogger, 0, 0,
                "ui_ReadInfoFile - Whut Whoa - %d records do not fit in %zu bytes (%s)", count, bytes.size(),
                path);
    return READ_DAMAGED;
  }
  // The writer ends the file with the last record: bytes after it mean the
  // count is damaged, and the records it leaves out would be lost at the next save.
  if (static_cast<uint64_t>(count) * size + 8 < bytes.size()) {
    geLogPrintf(g_MessageLogger, 0, 0,
                "ui_ReadInfoFile - Whut Whoa - %zu bytes after the last of %d records (%s)",
                bytes.size() - 8 - static_cast<size_t>(count) * size, count, path);
    return READ_DAMAGED;
  }
  db->records.clear();
  for (int i = 0; i < count; ++i) {
    auto record = std::make_unique<UIPlayerInfo>();
    UI_InitRecord(record.get());
    const uint8_t* raw = data + 8 + static_cast<size_t>(i) * size;
    ConvertRecord(version, raw, record.get());
    if (version <= 1) record->reserved3 = -1;
    if (const char* fault = RecordFault(record.get(), version, raw)) {
      Refused r;
      r.index = i;
      r.shown = ShownName(raw, NameWidth(version));
      if (std::strcmp(fault, "name") != 0) r.name = record->name;
      geLogPrintf(g_MessageLogger, 0, 0,
                  "ui_ReadInfoFile - Whut Whoa - record %d (%s) refused: its %s is damaged (%s)", i,
                  r.shown.c_str(), fault, path);
      refused->push_back(std::move(r));
      continue;
    }
    record->id = static_cast<int16_t>(db->records.size());
    db->records.push_back(std::move(record));
  }
  db->nextId = db->count();
  return READ_OK;
}

// What a failed read left the writer to do: keep the backup that may still be good.
bool s_MainDamaged = false;
// What the last read has to tell the player; the errno value of the last failed write.
std::string s_Notice;
int s_WriteError = 0;
// Why there is no path to write to (the data folder could not be made).
int s_NoFolderError = 0;

const char* Reason(ReadResult r) {
  return r == READ_NEWER ? "it was written by a newer version of Rackhall 4" : "it is damaged";
}

std::string FileName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Moves a file that cannot be read out of the way under a name that tells why
// ("players.sts.newer", then "players.sts.newer-2", ...), never over another
// file. Its new path, or empty when it could not be moved.
std::string SetAside(const std::string& path, ReadResult why) {
  const std::string base = path + (why == READ_NEWER ? ".newer" : ".damaged");
  for (int n = 1; n < 100; ++n) {
    const std::string to = n == 1 ? base : base + "-" + std::to_string(n);
    const int r = platform::RenameNoReplace(path.c_str(), to.c_str());
    if (r == 0) {
      geLogPrintf(g_MessageLogger, 0, 0, "ui_ReadInfoFile - %s set aside as %s (%s)", path.c_str(),
                  to.c_str(), Reason(why));
      return to;
    }
    if (r != EEXIST) break;
  }
  geLogPrintf(g_MessageLogger, 0, 0, "ui_ReadInfoFile - Whut Whoa - %s could not be set aside", path.c_str());
  return "";
}

// A name read from a damaged record (unreadable characters shown as '?') may be this one.
bool NameMatches(const Refused& damaged, const char* name) {
  if (!damaged.name.empty()) return damaged.name == name;
  const std::string sound = ShownName(reinterpret_cast<const uint8_t*>(name), kUINameSize);
  // A damaged terminator lengthens the name by what follows it.
  if (sound.empty() || sound.size() > damaged.shown.size()) return false;
  for (size_t i = 0; i < damaged.shown.size(); ++i)
    if (damaged.shown[i] != '?' && (i >= sound.size() || damaged.shown[i] != sound[i])) return false;
  return true;
}

// Records of a readable file failed their checks: the damaged file is set
// aside whole (so that no write copies it over the backup or replaces it),
// each refused player comes back from a sound record of the backup where it
// has one, and the rest of the file stands.
void RecoverRefused(UIDatabase* db, const std::vector<Refused>& refused) {
  const std::string aside = SetAside(db->path, READ_DAMAGED);
  if (aside.empty()) s_MainDamaged = true;
  const std::string backup = db->path + ".bak";
  UIDatabase old;
  std::vector<Refused> oldRefused;
  const bool haveBackup = ReadFile(&old, backup.c_str(), &oldRefused) == READ_OK;
  auto present = [db](const char* name) {
    for (const auto& r : db->records)
      if (std::strcmp(r->name, name) == 0) return true;
    return false;
  };
  for (const Refused& damaged : refused) {
    const UIPlayerInfo* from = nullptr;
    if (haveBackup)
      for (const auto& r : old.records)
        if (NameMatches(damaged, r->name) && !present(r->name)) {
          from = r.get();
          break;
        }
    if (!s_Notice.empty()) s_Notice += " ";
    s_Notice += "The record of the player \"" + damaged.shown + "\" in the players file is damaged";
    if (!from) {
      s_Notice += " and the backup has no sound copy of it: that player was left out.";
      continue;
    }
    const size_t at = std::min(static_cast<size_t>(damaged.index), db->records.size());
    db->records.insert(db->records.begin() + static_cast<long>(at), UI_CopyPlayerRecord(*from));
    s_Notice += ": it was read from the backup \"" + FileName(backup) + "\".";
    geLogPrintf(g_MessageLogger, 0, 0, "ui_ReadInfoFile - record %d (%s) read from the backup %s",
                damaged.index, from->name, backup.c_str());
  }
  for (size_t i = 0; i < db->records.size(); ++i) db->records[i]->id = static_cast<int16_t>(i);
  db->nextId = db->count();
  s_Notice += " The other players were kept";
  s_Notice += aside.empty() ? "." : ", and the damaged file as \"" + FileName(aside) + "\".";
}

}  // namespace

bool ui_ReadInfoFile(UIDatabase* db, const char* path) {
  db->path = path ? path : "";
  db->records.clear();
  db->nextId = 0;
  db->readOnly = false;
  s_MainDamaged = false;
  s_Notice.clear();
  s_NoFolderError = 0;
  if (db->path.empty()) return false;
  std::vector<Refused> refused;
  const ReadResult main = ReadFile(db, db->path.c_str(), &refused);
  if (main == READ_OK) {
    if (!refused.empty()) RecoverRefused(db, refused);
    return true;
  }
  // A file that cannot be read is kept under a name that says why, so that
  // nothing written later replaces it; one that cannot be moved is never written over.
  std::string mainAside;
  if (main != READ_MISSING) {
    mainAside = SetAside(db->path, main);
    if (mainAside.empty()) {
      db->readOnly = main == READ_NEWER;
      s_MainDamaged = main == READ_DAMAGED;
    }
  }
  const std::string backup = db->path + ".bak";
  db->records.clear();
  db->nextId = 0;
  const ReadResult r = ReadFile(db, backup.c_str(), &refused);
  const std::string kept = mainAside.empty() ? FileName(db->path) : FileName(mainAside);
  if (r == READ_OK) {
    geLogPrintf(g_MessageLogger, 0, 0, "ui_ReadInfoFile - read the backup %s", backup.c_str());
    if (main == READ_MISSING)
      s_Notice = "The players file \"" + FileName(db->path) +
                 "\" was missing: the players were read from its backup \"" + FileName(backup) + "\".";
    else
      s_Notice = "The players file could not be read (" + std::string(Reason(main)) + "). It was kept as \"" +
                 kept + "\" and the players were read from the backup \"" + FileName(backup) + "\".";
    for (const Refused& lost : refused)
      s_Notice +=
          " The backup's record of the player \"" + lost.shown + "\" is damaged: that player was left out.";
    return true;
  }
  db->records.clear();
  db->nextId = 0;
  if (r == READ_MISSING) {
    if (main != READ_MISSING)
      s_Notice = "The players file could not be read (" + std::string(Reason(main)) +
                 ") and has no backup. It was kept as \"" + kept +
                 "\"; the game starts with the default players.";
    return false;
  }
  const std::string backupAside = SetAside(backup, r);
  if (backupAside.empty() && r == READ_NEWER) db->readOnly = true;
  const std::string keptBackup = FileName(backupAside.empty() ? backup : backupAside);
  if (main == READ_MISSING)
    s_Notice = "The players file was missing and its backup could not be read (" + std::string(Reason(r)) +
               "). The backup was kept as \"" + keptBackup + "\"; the game starts with the default players.";
  else
    s_Notice = "Neither the players file (" + std::string(Reason(main)) + ") nor its backup (" + Reason(r) +
               ") could be read. They were kept as \"" + kept + "\" and \"" + keptBackup +
               "\"; the game starts with the default players.";
  return false;
}

const std::string& UI_DatabaseNotice() { return s_Notice; }
void UI_ClearDatabaseNotice() { s_Notice.clear(); }
int UI_LastWriteError() { return s_WriteError; }

bool ui_WriteInfoFile(UIDatabase* db, const char* path) {
  if (db->readOnly) {
    geLogPrintf(g_MessageLogger, 0, 0,
                "ui_WriteInfoFile - Whut Whoa - the file is of a newer version, not written");
    s_WriteError = EROFS;
    return false;
  }
  const std::string target = path ? path : "";
  if (target.empty()) {
    s_WriteError = s_NoFolderError ? s_NoFolderError : ENOENT;
    return false;
  }
  char backup[260];
  if (!IFFormatPath(backup, sizeof(backup), "%s.bak", target.c_str())) return false;
  std::string old;
  if (s_MainDamaged && platform::PathExists(target.c_str())) {
    // The backup still holds the last good database: the damaged file goes aside
    // under a name of its own instead, and is never written over.
    if (SetAside(target, READ_DAMAGED).empty()) {
      s_WriteError = EACCES;
      return false;
    }
  } else if (IFReadWholeFile(target.c_str(), &old)) {
    if (!IFWriteFileAtomic(backup, old.data(), old.size())) {
      geLogPrintf(g_MessageLogger, 0, 0, "ui_WriteInfoFile - Whut Whoa - backup failed (%s)", backup);
    }
  }
  const int32_t head[2] = {kUIDatabaseVersion, db->count()};
  std::vector<IFWritePiece> pieces;
  pieces.push_back({head, sizeof(head)});
  for (const auto& r : db->records) pieces.push_back({r.get(), sizeof(UIPlayerInfo)});
  int err = 0;
  if (!IFWriteFileAtomic(target.c_str(), pieces.data(), static_cast<int>(pieces.size()), &err)) {
    geLogPrintf(g_MessageLogger, 0, 0, "ui_WriteInfoFile - Whut Whoa - write failed %d (%s)", err,
                target.c_str());
    s_WriteError = err;
    return false;
  }
  s_WriteError = 0;
  s_MainDamaged = false;
  return true;
}

bool UI_Read_Database() {
  for (UIPlayer& slot : g_UIPlayers) {
    slot.id = -1;
    slot.record = nullptr;
  }
  char path[260];
  // The user's own data folder: a folder shared between the users of the computer would let one
  // user change another's players and statistics.
  const char* folder = IFGetFolderPath(3, true, 0, "");
  const bool named = *folder && IFFormatPath(path, sizeof(path), "%s/%s", folder, "players.sts");
  if (!named) {
    // A file where the data folder should be: nothing the game keeps can be written.
    ui_ReadInfoFile(&g_UIDatabase, "");
    const int err = IFLastFolderError() ? IFLastFolderError() : ENAMETOOLONG;
    s_NoFolderError = err;
    s_Notice = "The game's data folder cannot be used (" + IFErrorText(err) +
               "): the game starts with the default players, and players and results will not be kept.";
    geLogPrintf(g_MessageLogger, 0, 0, "UI_Read_Database - Whut Whoa - no data folder (%d)", err);
    return false;
  }
  if (!ui_ReadInfoFile(&g_UIDatabase, path)) {
    geLogPrintf(g_MessageLogger, 0, 5, "UI_Read_Database - Whut Whoa - read failed");
    return false;
  }
  std::vector<int> online;
  for (const auto& r : g_UIDatabase.records)
    if (r->kind == 2 || r->kind == 3) online.push_back(r->id);
  for (int id : online) UI_DeletePlayer(id);
  return true;
}

bool UI_Write_Database() {
  UIDatabase& db = g_UIDatabase;
  if (db.count() > 0) return ui_WriteInfoFile(&db, db.path.c_str());
  // An empty database is no file at all; a file this program could not read is left alone.
  if (!db.readOnly && !s_MainDamaged && !db.path.empty()) platform::RemoveFile(db.path.c_str());
  return true;
}

void UI_Free_Database() {
  g_UIDatabase.records.clear();
  g_UIDatabase.path.clear();
  g_UIDatabase.nextId = 0;
}

UIDatabase* UI_GetDatabase() { return &g_UIDatabase; }

int UI_FindPlayerOfType(const char* name, int kind) {
  if (!name) return -1;
  for (const auto& r : g_UIDatabase.records)
    if (r->kind == kind && std::strcmp(r->name, name) == 0) return r->id;
  return -1;
}

int UI_AddPlayer(const char* name, int kind) {
  const int found = UI_FindPlayerOfType(name, kind);
  if (found >= 0) return found;
  auto record = std::make_unique<UIPlayerInfo>();
  UI_InitRecord(record.get());
  GE_strcpy_s(record->name, kUINameSize, name ? name : "");
  record->id = static_cast<int16_t>(g_UIDatabase.nextId);
  record->kind = static_cast<int16_t>(kind);
  const int rating = kind != 4 ? 1500 : links::Profiles().MoneyCareerExists() ? 1200 : 1400;
  for (UIStatBlock& b : record->stats) b.v[STAT_RATING] = rating;
  UI_SetDefaultCues(record.get());
  const int id = g_UIDatabase.nextId++;
  g_UIDatabase.records.push_back(std::move(record));
  return id;
}

int UI_FindPlayer(const char* name) {
  if (!name) return -1;
  for (const auto& r : g_UIDatabase.records)
    if (strcasecmp(r->name, name) == 0) return r->id;
  return -1;
}

int UI_FindProfilePlayer(const char* name) {
  const UIPlayerInfo* r = UI_GetPlayerRecord(UI_FindPlayer(name));
  return r && r->kind == 4 ? r->id : -1;
}

UIPlayerInfo* UI_GetPlayerRecord(int id) {
  if (id < 0) return nullptr;
  for (const auto& r : g_UIDatabase.records)
    if (r->id == id) return r.get();
  return nullptr;
}

bool UI_DeletePlayer(int id) {
  auto& records = g_UIDatabase.records;
  for (auto it = records.begin(); it != records.end(); ++it) {
    if ((*it)->id != id) continue;
    const UIPlayerInfo* gone = it->get();
    // A match slot never keeps pointing at a freed record.
    for (UIPlayer& slot : g_UIPlayers)
      if (slot.record == gone) {
        slot.record = nullptr;
        slot.id = -1;
      }
    if (g_UIPracticePlayer.record == gone) {
      g_UIPracticePlayer.record = nullptr;
      g_UIPracticePlayer.id = -1;
      g_UIPracticePlayer.inDatabase = 0;
    }
    records.erase(it);
    return true;
  }
  return false;
}

std::unique_ptr<UIPlayerInfo> UI_CopyPlayerRecord(const UIPlayerInfo& record) {
  return std::make_unique<UIPlayerInfo>(record);
}

int UI_GetPlayerList(std::vector<UIPlayer>* list) {
  list->clear();
  for (int kind : {0, 1, 4}) {
    const size_t start = list->size();
    for (const auto& r : g_UIDatabase.records) {
      if (r->kind != kind) continue;
      UIPlayer entry;
      entry.inDatabase = 1;
      entry.id = r->id;
      entry.record = r.get();
      entry.onlineTag = 0;
      entry.onlineId = 0;
      list->push_back(entry);
    }
    std::stable_sort(
        list->begin() + static_cast<long>(start), list->end(),
        [](const UIPlayer& a, const UIPlayer& b) { return strcasecmp(a.record->name, b.record->name) < 0; });
  }
  return static_cast<int>(list->size());
}

void UI_SetDefaultCues(UIPlayerInfo* record) {
  std::memset(record->cues, 0, sizeof(record->cues));
  ProfilesLink& link = links::Profiles();
  GE_strcpy_s(record->cues[CUE_PLAY], kUICueSize, link.CurrentCue(0).c_str());
  GE_strcpy_s(record->cues[CUE_SHAFT], kUICueSize, link.CurrentCue(1).c_str());
  GE_strcpy_s(record->cues[CUE_UK_PLAY], kUICueSize, link.CurrentCue(2).c_str());
}

bool UI_MakeCareerPlayerName(const char* name, int gameCode, int difficulty, int size, char* out) {
  const char* game = IFGetGameNameOrUnknown(gameCode);
  const char* level = PlayerProfile::DifficultyName(difficulty);
  const size_t need = std::strlen(name ? name : "") + std::strlen(game) + std::strlen(level) + 3;
  if (!out || size < 0 || static_cast<size_t>(size) < need) return false;
  GE_snprintf(out, size, "%s_%s_%s", name ? name : "", game, level);
  return true;
}

const char* UI_StripPlayerName(const char* name) {
  static char buffer[kUINameSize + 1];
  size_t n = 0;
  if (name)
    while (n < kUINameSize && name[n] && name[n] != '!') ++n;
  if (n) std::memcpy(buffer, name, n);
  buffer[n] = 0;
  return buffer;
}

bool UI_Find_Non_CO_Players() {
  ProfilesLink& link = links::Profiles();
  for (const auto& r : g_UIDatabase.records) {
    if (r->kind != 1)
      geLogPrintf(g_MessageLogger, 0, 4, "UI_Find_Non_CO_Players - Player %s is not CO", r->name);
    else if (link.FindOpponent(r->name) < 0)
      geLogPrintf(g_MessageLogger, 0, 4, "UI_Find_Non_CO_Players - Player %s is CO but not in DB", r->name);
  }
  return true;
}
