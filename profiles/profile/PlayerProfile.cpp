/*
 * Keeps one career in a single byte buffer, m_data, laid out like the profile file and accessed at
 * the ppf offsets. Create and Load fill the buffer; the two Copy methods move the player's head
 * and one game's statistics between it and the kind 4 record in the player database. The setters
 * change only the buffer: Save puts it on disk under m_fileName, so Create or Load has to come
 * first. The profile name doubles as the file name, and its "!" separators are where nickname and
 * career are cut out. Nickname and display name queries share one static text, so a result lasts
 * only until the next query.
 */
#include "profiles/profile/PlayerProfile.h"

#include <algorithm>
#include <cstring>

#include "dialogs/interface/IFFolders.h"
#include "dialogs/interface/IFGameTypes.h"
#include "dialogs/interface/IFMessageBox.h"
#include "engine/log/geMessageLogger.h"
#include "engine/strings/geStrings.h"
#include "platform/fs/PlatformFileSystem.h"
#include "profiles/players/ProfilesLink.h"
#include "profiles/players/UIDatabase.h"

PlayerProfile* g_PlayerProfile = nullptr;

namespace {

// The English names are also the keys passed to IFText. The index is what the profile file stores,
// so reordering the entries would give saved careers other names.
constexpr const char* kCareerNames[2] = {"Pro Tour Career", "Zararor Career"};
constexpr const char* kDifficultyNames[5] = {"Easy", "Normal", "Hard", "Extra Hard", "Good Luck"};
// Start out pointing at the English names, so that a lookup before the first LoadLabels still
// returns text.
const char* s_CareerLabels[2] = {kCareerNames[0], kCareerNames[1]};
const char* s_DifficultyLabels[5] = {kDifficultyNames[0], kDifficultyNames[1], kDifficultyNames[2],
                                     kDifficultyNames[3], kDifficultyNames[4]};
// The result of the last name query.
char s_Text[129];

// Only the Pro Tour career has room for a blob (0xA00000 bytes); with capacity 0, a Zararor file
// may hold none.
int Capacity(int careerKind) { return careerKind == CAREER_PRO_TOUR ? ppf::kBlobCapacity : 0; }

// Copies the bytes out rather than casting the pointer, which avoids alignment trouble. There is
// no bounds check: the caller's buffer must cover at + 4, which NewBuffer ensures for the fixed
// fields.
int32_t Int32At(const std::vector<uint8_t>& d, int at) {
  int32_t v;
  std::memcpy(&v, d.data() + at, 4);
  return v;
}

// Why a profile as read cannot be what the writer left, or null: the writer
// ends the file at the trailer after the blob it holds (none before the
// career saves one), ends the names inside their fields and keeps the
// statistics within what games can give.
const char* ProfileFault(const std::vector<uint8_t>& d, int kind, long long got) {
  // The blob size is checked first because the length test depends on it.
  const int blobSize = Int32At(d, ppf::kBlobSizeAt);
  if (blobSize < 0 || blobSize > Capacity(kind)) return "blob size";
  // The file must be exactly the fixed part plus the blob: 4876 bytes without a blob, 5876 with
  // one of 1000 bytes. Save writes the same sum.
  if (got != ppf::kFixedSize + blobSize) return "length";
  // The terminator has to lie inside the 128-byte field, and an empty name is refused too.
  if (!std::memchr(d.data() + ppf::kNameAt, 0, ppf::kNameSize) || d[ppf::kNameAt] == 0) return "name";
  if (!std::memchr(d.data() + ppf::kHeadAt, 0, kUINameSize)) return "player name";
  int16_t gameCode, difficulty;
  std::memcpy(&gameCode, d.data() + ppf::kGameCodeAt, 2);
  std::memcpy(&difficulty, d.data() + ppf::kDifficultyAt, 2);
  // The game code may be -1, and the upper bound kUIStatBlocks is itself accepted.
  if (gameCode < -1 || gameCode > kUIStatBlocks) return "game";
  if (difficulty < 0 || difficulty > 4) return "difficulty";
  // The careers keep at most 32 (Zararor) or 20 (Pro Tour) bytes of career data.
  for (int k = kind == CAREER_ZARAROR ? 32 : 20; k < ppf::kCareerDataSize; ++k)
    if (d[ppf::kCareerDataAt + k] != 0) return "career data";
  // Counters may run from -1048576 to 1073741824. Slot 0 of the block is the rating, which has its
  // own range, so the loop below starts at 1.
  constexpr int32_t kCounterMax = 1 << 30, kCounterMin = -(1 << 20);
  const int32_t rating = Int32At(d, ppf::kStatsAt);
  if (rating < kUIRatingMin || rating > kUIRatingMax) return "rating";
  for (int k = 1; k < kUIStatCounters; ++k) {
    const int32_t v = Int32At(d, ppf::kStatsAt + 4 * k);
    if (v < kCounterMin || v > kCounterMax) return "statistics";
  }
  return nullptr;
}

// Gives an empty path when there is no profile folder; Save and ForgetLastProfile then skip the
// file.
std::string LastProfilePath() {
  const std::string folder = ProfileIO::Folder();
  return folder.empty() ? "" : folder + "/lastprofile.dat";
}

}  // namespace

PlayerProfile::PlayerProfile() : m_io(std::make_unique<ProfileIO>()) {
  LoadLabels();
  m_io->Scan();
}

PlayerProfile::~PlayerProfile() = default;

// Fetches the label texts again through IFText. Profile names are built from these labels and
// IsCareerProfile compares against them, so they must be loaded before either is used; the
// constructor does this, and a successful Load repeats it.
void PlayerProfile::LoadLabels() {
  for (int i = 0; i < 2; ++i) s_CareerLabels[i] = IFText(kCareerNames[i]);
  for (int i = 0; i < 5; ++i) s_DifficultyLabels[i] = IFText(kDifficultyNames[i]);
}

const char* PlayerProfile::CareerName(int careerKind) {
  return careerKind == 0 || careerKind == 1 ? s_CareerLabels[careerKind] : IFText("Unknown");
}

const char* PlayerProfile::DifficultyName(int difficulty) {
  return difficulty >= 0 && difficulty < 5 ? s_DifficultyLabels[difficulty] : IFText("Unknown");
}

// Joins the four parts with "! ": nickname Ann, career 0 and difficulty 1 give "Ann! Pro Tour
// Career! ", the game name, then "! Normal" with the English labels. The limit of 128 matches
// kNameSize, so the result fits the name field of the file.
char* PlayerProfile::MakeProfileName(const char* nickname, int careerKind, int gameCode, int difficulty,
                                     char* out, int size) {
  GE_snprintf(out, std::min(size, 128), "%s%c %s%c %s%c %s", nickname ? nickname : "", '!',
              CareerName(careerKind), '!', IFGetGameNameOrUnknown(gameCode), '!', DifficultyName(difficulty));
  return out;
}

// An offset outside the buffer reads as 0. With no profile loaded, getters built on this therefore
// return 0, and GetCareerKind reports CAREER_PRO_TOUR; ask HasData where the difference matters.
int32_t PlayerProfile::ReadInt(int at) const {
  int32_t v = 0;
  if (at >= 0 && at + 4 <= static_cast<int>(m_data.size())) std::memcpy(&v, &m_data[at], 4);
  return v;
}

// A write that would not fit in the buffer is dropped without a message, so nothing happens when
// no profile is loaded.
void PlayerProfile::WriteInt(int at, int32_t v) {
  if (at >= 0 && at + 4 <= static_cast<int>(m_data.size())) std::memcpy(&m_data[at], &v, 4);
}

int16_t PlayerProfile::ReadShort(int at) const {
  int16_t v = 0;
  if (at >= 0 && at + 2 <= static_cast<int>(m_data.size())) std::memcpy(&v, &m_data[at], 2);
  return v;
}

void PlayerProfile::WriteShort(int at, int16_t v) {
  if (at >= 0 && at + 2 <= static_cast<int>(m_data.size())) std::memcpy(&m_data[at], &v, 2);
}

int PlayerProfile::BlobCapacity() const { return Capacity(GetCareerKind()); }

// Replaces the whole buffer with zeros, sized for the largest file of this career: 4876 bytes plus
// the blob capacity, or plus 32 when there is none. The zeros matter, since ProfileFault refuses a
// file whose unused career data bytes are not zero. Pointers handed out earlier into m_data are no
// longer valid afterwards.
void PlayerProfile::NewBuffer(int careerKind) {
  m_data.assign(static_cast<size_t>(ppf::kFixedSize + std::max(Capacity(careerKind), 32)), 0);
  WriteInt(ppf::kVersionAt, ppf::kVersion);
  WriteInt(ppf::kCareerKindAt, careerKind);
  WriteInt(ppf::kBlobSizeAt, 0);  // no blob until the career saves one
}

// Builds the name just as Create does, so both agree on which file is meant.
bool PlayerProfile::IsNameFree(const char* nickname, int gameCode, int difficulty, int careerKind) const {
  char name[128];
  MakeProfileName(nickname, careerKind, gameCode, difficulty, name, sizeof(name));
  return m_io->Find(name) < 0;
}

// Takes the career from the file name without opening the file. In "Ann! Pro Tour Career! ..." the
// first "! " is at 3, so the career starts at 5 and ends before the "!" at 20. A name without "! "
// is not a career profile.
bool PlayerProfile::IsCareerProfile(int i, int careerKind) const {
  std::string name;
  if (!m_io->GetName(i, &name)) return false;
  name = name.substr(0, 128);
  const size_t start = name.find("! ");
  if (start == std::string::npos) return false;
  const size_t end = name.find('!', start + 2);
  const std::string career =
      name.substr(start + 2, end == std::string::npos ? std::string::npos : end - start - 2);
  // Overwrites the shared text, so a pointer obtained earlier from GetNickname or GetDisplayName
  // now shows the career.
  GE_strcpy_s(s_Text, sizeof(s_Text), career.c_str());
  return career == CareerName(careerKind);
}

// Builds the profile in memory, saves it, then loads it back through the normal path, so a new
// profile passes the same checks and gets a backup like an existing one. It does not ask
// IsNameFree; a caller that must not reuse a name has to do so first.
bool PlayerProfile::Create(const char* nickname, int gameCode, int difficulty, int careerKind) {
  // The nickname becomes part of a file name: only a legal name is taken.
  if (!IFIsLegalName(nickname) || (careerKind != 0 && careerKind != 1)) {
    geLogPrintf(g_MessageLogger, 0, 0, "PlayerProfile::Create - Whut Whoa - illegal nickname or career");
    return false;
  }
  char name[128];
  MakeProfileName(nickname, careerKind, gameCode, difficulty, name, sizeof(name));
  NewBuffer(careerKind);
  GE_strcpy_s(reinterpret_cast<char*>(&m_data[ppf::kNameAt]), ppf::kNameSize, name);
  // A database record left under this name is deleted first, so the career starts from a newly
  // added player.
  const int existing = UI_FindPlayer(name);
  if (existing >= 0) UI_DeletePlayer(existing);
  m_playerId = UI_AddPlayer(name, 4);
  // Takes head and statistics from the new record. This also overwrites the difficulty in the
  // buffer with the record's, so the chosen game code and difficulty are written after it and then
  // copied back to the record.
  CopyFromPlayerRecord(gameCode);
  WriteShort(ppf::kGameCodeAt, static_cast<int16_t>(gameCode));
  WriteShort(ppf::kDifficultyAt, static_cast<int16_t>(difficulty));
  CopyToPlayerRecord(gameCode);
  // Save refuses to work without a file name, so it is set before the call.
  m_fileName = name;
  const bool saved = Save();
  // Scan again so that Find can give the index of the file just written.
  m_io->Scan();
  const bool loaded = Load(m_io->Find(name));
  return saved && loaded;
}

// Reads file i, or the backup selected through ReadFromBackup, into m_data. It may leave a
// half-filled buffer on failure, so Load sets the old one aside first. Player id, file name and
// database are not touched here.
PlayerProfile::LoadError PlayerProfile::LoadFile(int i) {
  int version = 0, kind = 0;
  if (!m_io->ReadHeader(i, &version, &kind)) {
    geLogPrintf(g_MessageLogger, 0, 0, "PlayerProfile::Load - Whut Whoa - get version and type failed");
    // A read of zero bytes tells the two causes apart: if it succeeds, the file opens but its
    // header is bad, and Load goes on to try the backups. Otherwise the result is LOAD_UNREADABLE,
    // for which no backup is tried.
    int probe = 0;
    return m_io->Read(i, &probe, 0) ? LOAD_DAMAGED : LOAD_UNREADABLE;
  }
  // A version past this program's, within what later versions may number: a
  // profile a newer version wrote, whose layout this one cannot know.
  if (version > ppf::kVersion && version < ppf::kVersion + 1000) {
    geLogPrintf(g_MessageLogger, 0, 0, "PlayerProfile::Load - Whut Whoa - version %d is newer than %d",
                version, ppf::kVersion);
    return LOAD_NEWER;
  }
  // The kind decides the blob capacity and buffer size, so it is checked before either is used.
  if (kind != CAREER_PRO_TOUR && kind != CAREER_ZARAROR) {
    geLogPrintf(g_MessageLogger, 0, 0, "PlayerProfile::Load - Whut Whoa - unknown career kind %d", kind);
    return LOAD_DAMAGED;
  }
  const int capacity = Capacity(kind);
  NewBuffer(kind);
  bool ok = false;
  if (version == ppf::kVersion) {
    int got = 0;
    ok = m_io->Read(i, m_data.data(), ppf::kFixedSize + capacity, &got) && got >= ppf::kBlobAt;
    // The check gets the real file size, not the bytes read: the read stops at the buffer's limit,
    // so got alone would not show extra bytes at the end of an overlong file.
    const long long size = m_io->FileSize(i);
    const char* fault = ok ? ProfileFault(m_data, kind, size) : nullptr;
    if (fault) {
      geLogPrintf(g_MessageLogger, 0, 0,
                  "PlayerProfile::Load - Whut Whoa - %s is damaged: its %s (%lld bytes)",
                  m_io->Name(i).c_str(), fault, size);
      return LOAD_DAMAGED;
    }
    if (ok) {
      // A blob keeps the size saved with it; one out of range is held to the capacity.
      const int blobSize = ReadInt(ppf::kBlobSizeAt);
      if (blobSize < 0 || blobSize > capacity) {
        geLogPrintf(g_MessageLogger, 0, 6, "PlayerProfile::Load - blob size %d held to %d", blobSize,
                    capacity);
        WriteInt(ppf::kBlobSizeAt, capacity);
      }
      if (got < ppf::kBlobAt + std::clamp(blobSize, 0, capacity))
        geLogPrintf(g_MessageLogger, 0, 5, "PlayerProfile::Load - short file, %d bytes", got);
      WriteInt(ppf::kVersionAt, ppf::kVersion);
    }
  } else if (version > 0 && version <= ppf::kOldVersion) {
    // Older files have their own, 48 bytes shorter layout, so they are read into a separate zeroed
    // buffer and converted. The read must reach at least the blob's start; what a short file lacks
    // after that stays zero.
    std::vector<uint8_t> old(static_cast<size_t>(ppf::kOldFixedSize + capacity), 0);
    int got = 0;
    ok = m_io->Read(i, old.data(), static_cast<int>(old.size()), &got) && got >= ppf::kOldBlobAt;
    if (ok) UpgradeData(version, old);
  } else {
    geLogPrintf(g_MessageLogger, 0, 0, "PlayerProfile::Load - Whut Whoa - no profile version %d", version);
  }
  if (!ok) {
    geLogPrintf(g_MessageLogger, 0, 0, "PlayerProfile::Load - Whut Whoa - read failed (%s)",
                m_io->Name(i).c_str());
    return LOAD_DAMAGED;
  }
  // Converted files do not pass through ProfileFault, so both names are terminated here before
  // they are used as strings.
  m_data[ppf::kNameAt + ppf::kNameSize - 1] = 0;
  m_data[ppf::kHeadAt + kUINameSize - 1] = 0;
  return LOAD_OK;
}

bool PlayerProfile::Load(int i) {
  // The file is read and checked whole before anything changes: a refused one
  // leaves the profile already loaded, the file and its backups as they were
  // (a backup made first would rotate a good one out for the damaged file).
  std::vector<uint8_t> kept;
  // Sets the loaded profile aside while LoadFile works in m_data; a refusal swaps it back.
  kept.swap(m_data);
  m_loadError = LoadFile(i);
  std::string restored;
  // Only damage leads to the backups. A newer or unreadable file is refused at once and stays in
  // place.
  if (m_loadError == LOAD_DAMAGED) {
    // The newest backup that reads whole takes the damaged file's place.
    for (int k = 0; k < 4 && restored.empty(); ++k) {
      m_io->ReadFromBackup(k);
      const bool usable = LoadFile(i) == LOAD_OK;
      // Reading must be switched back to the real file before RestoreBackup and before leaving the
      // loop, or later reads would still go to the backup.
      m_io->ReadFromBackup(-1);
      if (!usable) continue;
      // Returns the name the damaged file is kept under. An empty name means the exchange failed:
      // the search stops, the load stays refused and the backup's data is dropped.
      restored = m_io->RestoreBackup(i, k);
      if (restored.empty()) break;
      geLogPrintf(g_MessageLogger, 0, 0,
                  "PlayerProfile::Load - %s is damaged: backup %d used, the file kept as %s",
                  m_io->Name(i).c_str(), k, restored.c_str());
    }
    if (!restored.empty()) m_loadError = LOAD_OK;
  }
  // Up to here only m_data and m_loadError have changed, so swapping the buffer back fully
  // restores the previous profile.
  if (m_loadError != LOAD_OK) {
    m_data.swap(kept);
    return false;
  }
  m_playerId = -1;
  // A failed backup is only logged; the profile is still loaded.
  if (!m_io->BackupByIndex(i))
    geLogPrintf(g_MessageLogger, 0, 0, "PlayerProfile::Load - Whut Whoa - backup failed");
  // Saves go to the file the profile was read from, whatever name it holds inside.
  m_fileName = m_io->Name(i);
  // The record has to exist before the copy, since CopyToPlayerRecord finds it through m_playerId.
  m_playerId = UI_AddPlayer(GetProfileName().c_str(), 4);
  CopyToPlayerRecord(GetGameCode());
  LoadLabels();
  if (!restored.empty()) {
    const std::string text = "Profile \"" + m_fileName +
                             "\" was damaged: its last backup was loaded instead, as the profile was when it "
                             "was loaded before. The damaged file was kept as \"" +
                             restored + "\".";
    IFMessageBoxOK("Profile Restored", text.c_str());
  }
  return true;
}

// Describes the last Load. The final branch serves for damage and for whatever else is not named
// above. Each IFText string is used as a format, so a translation must keep its single %s.
void PlayerProfile::LoadRefusal(const char* row, std::string* title, std::string* text) const {
  char body[512];
  const char* name = row ? row : "";
  if (m_loadError == LOAD_NEWER) {
    *title = "Profile Not Loaded";
    std::snprintf(
        body, sizeof body,
        IFText("Profile \"%s\" was saved by a newer version of Rackhall 4 and cannot be used by this "
               "one. It is kept as it is. Select to continue."),
        name);
  } else if (m_loadError == LOAD_UNREADABLE) {
    *title = "Profile Not Loaded";
    std::snprintf(
        body, sizeof body,
        IFText("Profile \"%s\" cannot be read: the profile folder cannot be opened. Select to continue."),
        name);
  } else {
    *title = "Damaged Profile";
    std::snprintf(
        body, sizeof body,
        IFText("Profile \"%s\" appears to be damaged and cannot be used. You can use the DELETE option "
               "in the profile manager to remove this profile. Select to continue."),
        name);
  }
  *text = body;
}

// A name that Find does not know returns false without calling Load, so m_loadError still
// describes an earlier attempt.
bool PlayerProfile::LoadByName(const char* fileName) {
  const int i = m_io->Find(fileName ? fileName : "");
  return i >= 0 && Load(i);
}

// Writes only the used part of the buffer: a Pro Tour profile with a 1000-byte blob takes 5876
// bytes, not the full capacity. The last profile's file name is then stored with its terminator.
// The result covers the profile file alone, not lastprofile.dat.
bool PlayerProfile::Save() {
  if (m_data.empty() || m_fileName.empty()) return false;
  const int blobSize = std::clamp(ReadInt(ppf::kBlobSizeAt), 0, BlobCapacity());
  const int size = std::min(static_cast<int>(m_data.size()), blobSize + ppf::kFixedSize);
  const bool ok = m_io->Write(m_fileName, m_data.data(), size);
  const std::string last = LastProfilePath();
  if (!last.empty()) IFWriteFileAtomic(last.c_str(), m_fileName.c_str(), m_fileName.size() + 1);
  return ok;
}

void PlayerProfile::Backup() {
  if (!m_fileName.empty()) m_io->Backup(m_fileName);
}

// The name is fetched first because the player record is found by name, not by index. The loaded
// buffer and m_playerId are left alone, even if this is the loaded profile.
void PlayerProfile::DeleteProfile(int i) {
  std::string name;
  if (!m_io->GetName(i, &name)) return;
  const int id = UI_FindPlayer(name.c_str());
  if (id >= 0) UI_DeletePlayer(id);
  m_io->Delete(i);
}

// Clears the player id but keeps m_data, so GetNickname and GetDisplayName return empty text while
// HasData can still be true.
void PlayerProfile::ForgetLastProfile() {
  const std::string last = LastProfilePath();
  if (!last.empty()) platform::RemoveFile(last.c_str());
  m_playerId = -1;
}

// Record to buffer, before a Save. A game code without a statistics block leaves the buffer's
// statistics as they are; head and difficulty are copied regardless.
void PlayerProfile::CopyFromPlayerRecord(int gameCode) {
  UIPlayerInfo* r = UI_GetPlayerRecord(m_playerId);
  if (!r || m_data.empty()) return;
  if (const UIStatBlock* b = r->Block(gameCode)) std::memcpy(&m_data[ppf::kStatsAt], b, ppf::kStatsSize);
  r->kind = 4;
  std::memcpy(&m_data[ppf::kHeadAt], r, kUIPlayerHeadSize + 2);
  WriteShort(ppf::kDifficultyAt, r->difficulty);
}

// Buffer to record, the reverse of CopyFromPlayerRecord. Returns the record, or null when the
// player id has none.
void* PlayerProfile::CopyToPlayerRecord(int gameCode) {
  UIPlayerInfo* r = UI_GetPlayerRecord(m_playerId);
  if (!r || m_data.empty()) return r;
  const int16_t id = static_cast<int16_t>(m_playerId);
  // The head in the file carries the id from an earlier session. The current one is put in before
  // the copy, or the record would take over the old id.
  std::memcpy(&m_data[ppf::kHeadAt + offsetof(UIPlayerInfo, id)], &id, 2);
  std::memcpy(r, &m_data[ppf::kHeadAt], kUIPlayerHeadSize + 2);
  // These bytes come from a file, and the load checks do not cover the cue names, so the strings
  // are terminated here.
  r->name[kUINameSize - 1] = 0;
  for (auto& cue : r->cues) cue[kUICueSize - 1] = 0;
  r->difficulty = ReadShort(ppf::kDifficultyAt);
  if (UIStatBlock* b = r->Block(gameCode)) std::memcpy(b, &m_data[ppf::kStatsAt], ppf::kStatsSize);
  return r;
}

// The statistics block grew from 92 to 140 bytes, so what follows it moves up by 48: match state
// from 468 to 516, career data from 4564 to 4612, blob from 4824 to 4872. The old buffer must hold
// 4824 bytes plus the career's capacity, and its kind must already be checked, as LoadFile does.
void PlayerProfile::UpgradeData(int oldVersion, const std::vector<uint8_t>& old) {
  (void)oldVersion;
  int32_t kind = 0;
  std::memcpy(&kind, &old[ppf::kCareerKindAt], 4);
  const int capacity = Capacity(kind);
  NewBuffer(kind);
  // Version, career kind, name, flags, reserved, head, game code and difficulty share their places.
  std::memcpy(&m_data[ppf::kNameAt], &old[ppf::kNameAt], ppf::kStatsAt - ppf::kNameAt);
  UIStatBlock block{};
  UI_ConvertOldBlock(&old[ppf::kStatsAt], &block);
  std::memcpy(&m_data[ppf::kStatsAt], &block, ppf::kStatsSize);
  std::memcpy(&m_data[ppf::kMatchStateAt], &old[ppf::kOldMatchStateAt], ppf::kMatchStateSize);
  std::memcpy(&m_data[ppf::kCareerDataAt], &old[ppf::kOldCareerDataAt], ppf::kCareerDataSize);
  // The whole blob area is carried over and counted as used, so the next Save of a converted Pro
  // Tour profile writes the full capacity.
  WriteInt(ppf::kBlobSizeAt, capacity);
  if (capacity > 0) std::memcpy(&m_data[ppf::kBlobAt], &old[ppf::kOldBlobAt], static_cast<size_t>(capacity));
}

// Null until a match state is stored or the career is marked as started. The pointer leads into
// m_data and is lost when the buffer is replaced.
const uint8_t* PlayerProfile::GetGameData(int selector) const {
  if (selector != 1 || m_data.empty() || !(m_data[ppf::kFlagsAt] & ppf::kFlagMatchState)) return nullptr;
  return &m_data[ppf::kMatchStateAt];
}

// Reads kMatchStateSize (4096) bytes from state, so the caller must supply that many. The flag is
// what makes GetGameData return them; the other flags stay.
void PlayerProfile::SetGameData(int selector, const uint8_t* state) {
  if (selector != 1 || m_data.empty() || !state) return;
  std::memcpy(&m_data[ppf::kMatchStateAt], state, ppf::kMatchStateSize);
  m_data[ppf::kFlagsAt] |= ppf::kFlagMatchState;
}

// Writable access to the career data. Bytes past the career's 32 (Zararor) or 20 (Pro Tour) must
// stay zero, or ProfileFault refuses the saved file at the next load.
uint8_t* PlayerProfile::GetCareerData(int selector) {
  if (selector != 1 || m_data.empty()) return nullptr;
  return &m_data[ppf::kCareerDataAt];
}

// The length limits are the ones ProfileFault checks, so the two must change together. Shorter
// data leaves the remaining bytes as they were.
bool PlayerProfile::SetCareerData(int selector, const void* data, int length) {
  if (selector != 1 || m_data.empty() || !data) return false;
  const int most = GetCareerKind() == CAREER_ZARAROR ? 32 : 20;
  if (length < 0 || length > most) {
    geLogPrintf(g_MessageLogger, 0, 0,
                " PlayerProfile::SetCareerData - Whut Whoa - career data size too large");
    return false;
  }
  std::memcpy(&m_data[ppf::kCareerDataAt], data, static_cast<size_t>(length));
  return true;
}

// Stores the blob in memory only; Save writes it out. Size 0 is accepted and leaves the profile
// without a blob.
bool PlayerProfile::SetBlobData(int selector, const void* data, int size) {
  if (selector != 1 || m_data.empty() || !data) return false;
  if (GetCareerKind() == CAREER_ZARAROR) {
    geLogPrintf(g_MessageLogger, 0, 0,
                " PlayerProfile::SetBlobData - Whut Whoa - no blob for Zararor Career");
    return false;
  }
  if (size < 0 || size > ppf::kBlobCapacity) {
    geLogPrintf(g_MessageLogger, 0, 6,
                " PlayerProfile::SetBlobData - Whut Whoa - Pro Tour Career blob data size too large");
    return false;
  }
  geLogPrintf(g_MessageLogger, 0, 6, " PlayerProfile::SetBlobData - %d bytes", size);
  std::memcpy(&m_data[ppf::kBlobAt], data, static_cast<size_t>(size));
  // The size goes with the blob: the file holds only those bytes, and a reader gets only them.
  WriteInt(ppf::kBlobSizeAt, size);
  return true;
}

// The buffer must hold the full capacity even when the stored blob is small, and bytes past the
// stored size are not touched. The size is set to 0 first, so a refusal reports 0. An empty blob
// still returns true.
bool PlayerProfile::GetBlobData(int selector, void* buffer, int size, int* blobSize) const {
  if (blobSize) *blobSize = 0;
  if (selector != 1 || m_data.empty() || !buffer) return false;
  if (GetCareerKind() == CAREER_ZARAROR) {
    geLogPrintf(g_MessageLogger, 0, 0,
                " PlayerProfile::GetBlobData - Whut Whoa - no blob for Zararor Career");
    return false;
  }
  if (size < ppf::kBlobCapacity) {
    geLogPrintf(
        g_MessageLogger, 0, 0,
        " PlayerProfile::GetBlobData - Whut Whoa - buffer size too small for Pro Tour Career blob data");
    return false;
  }
  const int stored = std::clamp(ReadInt(ppf::kBlobSizeAt), 0, ppf::kBlobCapacity);
  std::memcpy(buffer, &m_data[ppf::kBlobAt], static_cast<size_t>(stored));
  if (blobSize) *blobSize = stored;
  return true;
}

// Hands the stored bytes to the career code, with the same 32 or 20 byte length that SetCareerData
// accepts.
void PlayerProfile::RestoreCareerData() {
  if (m_data.empty()) return;
  const int kind = GetCareerKind();
  links::Profiles().RestoreCareerData(kind, &m_data[ppf::kCareerDataAt], kind == CAREER_ZARAROR ? 32 : 20);
}

// Mode is the first 32-bit value of the career data and money the third, at byte 8. Both read 0
// without a profile.
int PlayerProfile::GetCareerMode() const { return ReadInt(ppf::kCareerDataAt); }
int PlayerProfile::GetCareerMoney() const { return ReadInt(ppf::kCareerDataAt + 8); }

// Assigns the flag byte, which clears the other flags, unlike SetGameData. As the same bit marks a
// stored match state, GetGameData(1) returns a pointer from now on, even if no state was set.
void PlayerProfile::SetCareerStarted() {
  if (!m_data.empty()) m_data[ppf::kFlagsAt] = ppf::kFlagMatchState;
}

bool PlayerProfile::IsCareerStarted() const {
  return !m_data.empty() && (m_data[ppf::kFlagsAt] & ppf::kFlagMatchState) != 0;
}

void PlayerProfile::ClearFlags(uint8_t bits) {
  if (!m_data.empty()) m_data[ppf::kFlagsAt] &= static_cast<uint8_t>(~bits);
}

std::string PlayerProfile::GetProfileName() const {
  if (m_data.empty()) return "";
  const char* p = reinterpret_cast<const char*>(&m_data[ppf::kNameAt]);
  return std::string(p, strnlen(p, ppf::kNameSize));
}

// The part before the first "!", so "Ann! Pro Tour Career! ..." gives "Ann"; a name without one is
// returned whole. Empty when no player is attached.
const char* PlayerProfile::GetNickname() const {
  const std::string name = m_playerId >= 0 ? GetProfileName() : "";
  GE_strcpy_s(s_Text, sizeof(s_Text), name.substr(0, name.find('!')).c_str());
  return s_Text;
}

// Turns each separator into a comma for the screen: "Ann! Pro Tour Career" becomes "Ann, Pro Tour
// Career". The result can no longer be used to find the file.
const char* PlayerProfile::ProfileNameToDisplay(const char* name) {
  GE_strcpy_s(s_Text, sizeof(s_Text), name ? name : "");
  for (char* p = s_Text; *p; ++p)
    if (*p == '!') *p = ',';
  return s_Text;
}

const char* PlayerProfile::GetDisplayName() const {
  return ProfileNameToDisplay(m_playerId >= 0 ? GetProfileName().c_str() : "");
}

// The name in the player head, not the nickname from the profile name. It points into m_data, so
// it must be copied if it has to outlive the next Load or Create.
const char* PlayerProfile::GetPlayerName() const {
  if (m_data.empty()) return "";
  return reinterpret_cast<const char*>(&m_data[ppf::kHeadAt]);
}

// Goes through GetNickname and so overwrites the shared text as well.
bool PlayerProfile::IsDefaultPlayer() const { return std::strcmp(GetNickname(), "Default Player") == 0; }
int PlayerProfile::GetDifficulty() const { return ReadShort(ppf::kDifficultyAt); }
const char* PlayerProfile::GetDifficultyName() const { return DifficultyName(GetDifficulty()); }
int PlayerProfile::GetCareerKind() const { return ReadInt(ppf::kCareerKindAt); }
int PlayerProfile::GetGameCode() const { return ReadShort(ppf::kGameCodeAt); }
