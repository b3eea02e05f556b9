/*
 * Keeps the achievement records in one flat table addressed by kind, career game and tour, and
 * passes the reported ones to the store. Construction fills the table from the catalogue and only
 * then registers it with the store. Queries and changes reach a record through Find, which answers
 * null for an index out of range. Unlock, Increment and SetProgress change the record first, then
 * run the callback, then tell the store. Write and Read carry just the unlocked flag and the
 * progress, so the order of the table is part of the save format.
 */
#include "careers/protour/ProTourAchievements.h"

#include <cstring>

#include "careers/protour/ProTourAchievementKinds.h"
#include "careers/protour/ProTourStore.h"
#include "engine/files/geMemStream.h"
#include "engine/log/geMessageLogger.h"
#include "engine/strings/geStrings.h"

// The catalogue has to go in first, because registration picks its entries by the titles and store
// flags found in the records.
ProTourAchievements::ProTourAchievements() {
  InstallCatalogue();
  RegisterWithStore();
}

void ProTourAchievements::InstallCatalogue() {
  for (int game = 0; game < kProTourCareerGames; ++game)
    for (int tour = 0; tour < kProTourTours; ++tour)
      for (int slot = 0; slot < kProTourKinds; ++slot) {
        const ProTourKind& k = ProTourKindAt(slot);
        ProTourAchievement& r = m_records[Index(slot, game, tour)];
        // The reset comes before the test below, so a slot that is not offered keeps kind -1,
        // which is what IsAvailable looks at.
        r = ProTourAchievement();
        // Games and tours are bit masks: career game 2 needs the bit worth 4 and tour 3 the bit
        // worth 8.
        if (!k.title || !(k.games & (1u << game)) || !(k.tours & (1u << tour))) continue;
        r.kind = slot;
        r.multiplier = k.multiplier;
        r.progress = k.progress;
        // A catalogue target of -2 is replaced per career game: career game 1 gets 10, career game
        // 2 gets 15.
        r.target = k.target == -2 ? GetRackBalls(game) : k.target;
        r.title = k.title;
        r.description = k.description;
        r.icon = k.icon;
        r.reportToStore = k.reported;
      }
}

int ProTourAchievements::GetRackBalls(int careerGame) {
  switch (careerGame) {
    case 0:
      return 9;
    case 1:
      return 10;
    case 2:
    case 6:
      return 15;
    case 3:
    case 4:
    case 5:
      return 8;
    default:
      return 0;
  }
}

int ProTourAchievements::Index(int kind, int careerGame, int tour) {
  if (kind < 0 || kind >= kProTourKinds || careerGame < 0 || careerGame >= kProTourCareerGames || tour < 0 ||
      tour >= kProTourTours)
    return -1;
  // Kind 5 in career game 2 on tour 3 gives (2 x 4 + 3) x 67 + 5 = 742. The largest index is
  // 1,875, the last record. Saved blocks follow this order, so changing the formula would give old
  // progress to other records.
  return (careerGame * kProTourTours + tour) * kProTourKinds + kind;
}

// The career save's game and tour reach the table: a value out of range is
// reported and answered as a kind not offered instead of read past the table.
const ProTourAchievement* ProTourAchievements::Find(int kind, int careerGame, int tour,
                                                    const char* operation) const {
  const int i = Index(kind, careerGame, tour);
  if (i < 0) {
    geLogPrintf(g_MessageLogger, 0, 0,
                "ProTourAchievements::%s - Whut Whoa - no achievement for kind %d, career game %d, tour %d",
                operation, kind, careerGame, tour);
    return nullptr;
  }
  return &m_records[i];
}

ProTourAchievement* ProTourAchievements::Find(int kind, int careerGame, int tour, const char* operation) {
  // The lookup and its logging live in the const overload alone; dropping const is sound here
  // because this object is itself not const.
  return const_cast<ProTourAchievement*>(
      static_cast<const ProTourAchievements*>(this)->Find(kind, careerGame, tour, operation));
}

bool ProTourAchievements::IsUnlocked(int kind, int careerGame, int tour) const {
  const ProTourAchievement* r = Find(kind, careerGame, tour, "IsUnlocked");
  return r && r->unlocked;
}
bool ProTourAchievements::IsMultiplier(int kind, int careerGame, int tour) const {
  const ProTourAchievement* r = Find(kind, careerGame, tour, "IsMultiplier");
  return r && r->multiplier;
}
int ProTourAchievements::GetProgress(int kind, int careerGame, int tour) const {
  const ProTourAchievement* r = Find(kind, careerGame, tour, "GetProgress");
  return r ? r->progress : -1;
}
int ProTourAchievements::GetTarget(int kind, int careerGame, int tour) const {
  const ProTourAchievement* r = Find(kind, careerGame, tour, "GetTarget");
  return r ? r->target : -1;
}
bool ProTourAchievements::IsAvailable(int kind, int careerGame, int tour) const {
  const ProTourAchievement* r = Find(kind, careerGame, tour, "IsAvailable");
  // An index in range is not enough: the record exists for every slot, and kind -1 marks the ones
  // not offered.
  return r && r->kind != -1;
}
std::string ProTourAchievements::GetTitle(int kind, int careerGame, int tour) const {
  const ProTourAchievement* r = Find(kind, careerGame, tour, "GetTitle");
  return r ? r->title : std::string();
}
std::string ProTourAchievements::GetDescription(int kind, int careerGame, int tour) const {
  const ProTourAchievement* r = Find(kind, careerGame, tour, "GetDescription");
  return r ? r->description : std::string();
}
std::string ProTourAchievements::GetIcon(int kind, int careerGame, int tour) const {
  const ProTourAchievement* r = Find(kind, careerGame, tour, "GetIcon");
  return r ? r->icon : std::string();
}

void ProTourAchievements::SetTarget(int kind, int careerGame, int tour, int target) {
  if (ProTourAchievement* r = Find(kind, careerGame, tour, "SetTarget")) r->target = target;
}

void ProTourAchievements::ReportUnlock(const ProTourAchievement& record) const {
  if (!record.reportToStore) return;
  char name[256];
  GE_strcpy_s(name, sizeof(name), record.title.c_str());
  GetProTourStore().SetAchievement(name);
}

void ProTourAchievements::ReportProgress(const ProTourAchievement& record, int current) const {
  if (!record.reportToStore) return;
  char name[256];
  GE_strcpy_s(name, sizeof(name), record.title.c_str());
  GetProTourStore().IndicateAchievementProgress(name, current, record.target);
}

bool ProTourAchievements::Unlock(int kind, int careerGame, int tour) {
  ProTourAchievement* r = Find(kind, careerGame, tour, "Unlock");
  // A second unlock answers false here, so neither the callback nor the store hears of it twice.
  if (!r || r->unlocked) return false;
  // Set before the callback runs, so a callback that asks IsUnlocked already gets true. The
  // progress is left as it was.
  r->unlocked = true;
  if (m_callback) m_callback(kind, careerGame, tour);
  ReportUnlock(*r);
  return true;
}

bool ProTourAchievements::Increment(int kind, int careerGame, int tour) {
  ProTourAchievement* r = Find(kind, careerGame, tour, "Increment");
  if (!r) return false;
  const int next = r->progress + 1;
  // Progress stops at the target. With target 10, the step from 9 to 10 unlocks and the next call,
  // at 11, changes nothing. A slot not offered has -1 for both, so it stops here too.
  if (next > r->target) return false;
  r->progress = next;
  ReportProgress(*r, next);
  if (next != r->target) return false;
  r->unlocked = true;
  if (m_callback) m_callback(kind, careerGame, tour);
  ReportUnlock(*r);
  return true;
}

bool ProTourAchievements::SetProgress(int kind, int careerGame, int tour, int value) {
  ProTourAchievement* r = Find(kind, careerGame, tour, "SetProgress");
  // The value is an absolute count, not a step, and can only raise the progress; a lower or equal
  // one is ignored.
  if (!r || r->unlocked || value <= r->progress) return false;
  if (value < r->target) {
    r->progress = value;
    ReportProgress(*r, value);
    return false;
  }
  r->unlocked = true;
  // An overshoot is cut to the target: 12 against a target of 10 is kept as 10.
  r->progress = r->target;
  if (m_callback) m_callback(kind, careerGame, tour);
  ReportUnlock(*r);
  return true;
}

// Copies the records and the callback without running it or calling the store, so unlocked records
// are not announced again.
void ProTourAchievements::Assign(const ProTourAchievements& other) {
  if (&other == this) return;
  for (int i = 0; i < kProTourAchievementRecords; ++i) m_records[i] = other.m_records[i];
  m_callback = other.m_callback;
}

void ProTourAchievements::RegisterWithStore() {
  std::vector<StoreAchievementEntry> entries;
  entries.reserve(kProTourKinds);
  for (int tour = 0; tour < kProTourTours; ++tour)
    for (int game = 0; game < kProTourCareerGames; ++game)
      for (int kind = 0; kind < kProTourKinds; ++kind) {
        const ProTourAchievement& r = m_records[Index(kind, game, tour)];
        if (!r.reportToStore) continue;
        bool seen = false;
        for (const StoreAchievementEntry& e : entries) seen = seen || r.title == e.apiName;
        // A title offered in several games or tours is entered once, and the list never grows past
        // the 67 places reserved for it.
        if (seen || entries.size() >= static_cast<size_t>(kProTourKinds)) continue;
        StoreAchievementEntry e;
        e.identifier = r.kind;
        e.apiName = r.title.c_str();
        GE_strcpy_s(e.displayName, sizeof(e.displayName), r.title.c_str());
        e.achieved = r.unlocked;
        e.progress = r.progress;
        e.target = r.target;
        entries.push_back(e);
      }
  GetProTourStore().CreateAchievements(entries.data(), static_cast<int32_t>(entries.size()));
}

void ProTourAchievements::Write(std::vector<uint8_t>* out) const {
  out->reserve(out->size() + kProTourAchievementBlockSize);
  // Appends after what the vector already holds, five bytes per record in table order.
  for (const ProTourAchievement& r : m_records) {
    out->push_back(r.unlocked ? 1 : 0);
    const uint32_t p = static_cast<uint32_t>(r.progress);
    // The lowest byte goes first: a progress of 300 becomes 44, 1, 0, 0, and -1 becomes four bytes
    // of 255.
    for (int b = 0; b < 4; ++b) out->push_back(static_cast<uint8_t>(p >> (8 * b)));
  }
}

bool ProTourAchievements::Read(geMemStream& in) {
  const int left = in.m_size - in.Tell();
  // The whole block is measured before the first record is touched, which is why the reads in the
  // loop need no check of their own.
  if (left < kProTourAchievementBlockSize) {
    geLogPrintf(g_MessageLogger, 0, 0,
                "ProTourAchievements::Read - Whut Whoa - %d bytes left of the %d-byte achievements block",
                left, kProTourAchievementBlockSize);
    return false;
  }
  uint8_t bytes[5];
  for (ProTourAchievement& r : m_records) {
    in.Read(bytes, 5);
    r.unlocked = bytes[0] != 0;
    r.progress =
        static_cast<int32_t>(static_cast<uint32_t>(bytes[1]) | static_cast<uint32_t>(bytes[2]) << 8 |
                             static_cast<uint32_t>(bytes[3]) << 16 | static_cast<uint32_t>(bytes[4]) << 24);
  }
  return true;
}

// For another format the stream does not move and the answer is still true, so the caller goes on
// reading from the same place.
bool ProTourAchievements::ReadVersioned(geMemStream& in, int format) { return format == 2 ? Read(in) : true; }
