// The table of computer-player profiles and the players database.
#include <algorithm>
#include <cstring>

#include "engine/log/geMessageLogger.h"
#include "match/cues/CueManager.h"
#include "opponent/search/Opponent.h"
#include "opponent/search/OpponentPersonas.h"

namespace {
// The three pointers are shared by every Opponent and start as null. The setters only store them
// and nothing here deletes them, so each object must outlive its use by the search.
OppPlayersDatabase* s_Players = nullptr;
OppCallShotDialog* s_CallShot = nullptr;
OppCareerLevels* s_Careers = nullptr;
}  // namespace

void Opponent::SetPlayersDatabase(OppPlayersDatabase* db) { s_Players = db; }
void Opponent::SetCallShotDialog(OppCallShotDialog* dialog) { s_CallShot = dialog; }
void Opponent::SetCareerLevels(OppCareerLevels* careers) { s_Careers = careers; }
OppPlayersDatabase* Opponent::PlayersDatabase() { return s_Players; }
OppCallShotDialog* Opponent::CallShotDialog() { return s_CallShot; }
OppCareerLevels* Opponent::CareerLevels() { return s_Careers; }

// The class comes from ClassOfMask; ratings climb in steps of 250 from 1250 for class D to 2250
// for a champion, and a mask of no listed class gets 1000.
int32_t Opponent::StartingRating(uint32_t mask) {
  switch (ClassOfMask(mask)) {
    case CLASS_CHAMPION:
      return 2250;
    case CLASS_A:
      return 2000;
    case CLASS_B:
      return 1750;
    case CLASS_C:
      return 1500;
    case CLASS_D:
      return 1250;
    default:
      return 1000;
  }
}

// Copies the last built-in profile on the first call, so the returned reference stays valid after
// FreeProfiles.
const OpponentProfile& Opponent::ReferenceProfile() {
  // Kept apart from the table: a career's roster never changes it.
  static const OpponentProfile reference = BuiltInProfiles()[kBuiltInProfiles - 1];
  return reference;
}

void Opponent::FreeProfiles() {
  // m_Current points into m_Profiles, so it is dropped before the elements are destroyed; Prepare
  // or PrepareSearch sets it again.
  m_Current = nullptr;
  m_Profiles.clear();  // the count goes with them
}

void Opponent::LoadProfiles(int32_t count, const OpponentProfile* profiles) {
  // The old table goes before the new one is copied, so the argument must not point into
  // m_Profiles.
  FreeProfiles();
  // A count of zero or less, or a null array, leaves the table empty; the next Prepare then loads
  // the built-in profiles.
  if (count > 0 && profiles != nullptr) m_Profiles.assign(profiles, profiles + count);
  size_t longest = 0;
  const std::string* desc = nullptr;
  for (const OpponentProfile& p : m_Profiles)
    if (desc == nullptr || p.desc.size() > longest) {
      longest = p.desc.size();
      desc = &p.desc;
    }
  geLogPrintf(g_MessageLogger, 0, 2, "Max profile desc is %d", static_cast<int>(longest));
  geLogPrintf(g_MessageLogger, 0, 2, "Max profile:\n%s", desc != nullptr ? desc->c_str() : "");
  // An index past the new table falls back to the first profile: with 5 profiles, 4 stays and 5
  // becomes 0.
  if (m_ProfileIndex >= ProfileCount()) m_ProfileIndex = 0;
  if (m_SecondProfileIndex >= ProfileCount()) m_SecondProfileIndex = 0;
  SetSkillLevel(3);
}

void Opponent::SetOpponentDefaultDB() { SetOpponentDB(kBuiltInProfiles, BuiltInProfiles()); }

void Opponent::SetOpponentDB(int32_t count, const OpponentProfile* profiles) {
  LoadProfiles(count, profiles);
  InitProfileStates();
}

int32_t Opponent::FindProfileByName(const char* text) const {
  if (text == nullptr) return -1;
  for (size_t i = 0; i < m_Profiles.size(); ++i)
    if (m_Profiles[i].nickname == text) return static_cast<int32_t>(i);
  return -1;
}

// Unlike FindProfileByName, a miss or a null text gives Count(), not -1, so callers must test for
// that value.
int32_t Opponent::FindProfileByRealName(const char* text) const {
  if (text != nullptr)
    for (size_t i = 0; i < m_Profiles.size(); ++i)
      if (m_Profiles[i].realname == text) return static_cast<int32_t>(i);
  return Count();
}

void Opponent::AddProfilesToPlayerDatabase() {
  OppPlayersDatabase* db = s_Players;
  if (db == nullptr) {
    geLogPrintf(g_MessageLogger, 0, 2,
                "Opponent::AddProfilesToPlayerDatabase - not available: no players database");
    return;
  }
  // Gives an empty name when there is no cue manager or no cue of the type.
  const auto randomCue = [](CueType type) -> const char* {
    if (g_CueManager == nullptr) return "";
    const int cue = g_CueManager->GetRandomCue(type);
    return cue >= 0 ? g_CueManager->GetCueName(cue) : "";
  };
  for (OpponentProfile& p : m_Profiles) {
    int32_t id = db->FindPlayer(p.name.c_str());
    // Only a player added here gets a starting rating and random cues; one already in the database
    // keeps its record.
    if (id < 0) {
      id = db->AddComputerPlayer(p.name.c_str());
      if (id >= 0)
        db->InitComputerRecord(id, StartingRating(p.ideas), randomCue(CUE_TYPE_PLAY),
                               randomCue(CUE_TYPE_BREAK), randomCue(CUE_TYPE_JUMP));
    }
    // If adding failed, the profile keeps the id it had.
    if (id >= 0) p.id = static_cast<uint32_t>(id);
  }
}
