/*
 * Stands up a money career in process, with each match's winner scripted instead of played. The
 * constructor fills the players database and publishes the scores and profile through globals;
 * NewCareer must run before a match or any other call that uses the career. Reload writes the
 * database and goes back through the profile file, so what follows rests on saved data.
 */
#include "tests/support/CareerSimulator.h"

#include <cstring>

#include "opponent/search/Opponent.h"
#include "opponent/search/OpponentPersonas.h"
#include "profiles/players/UIDatabase.h"
#include "profiles/players/UIPlayer.h"
#include "profiles/profile/PlayerProfile.h"

namespace rhtest {

// A box of kind 3 titled "Won" gives "3:Won"; a plain message, kind -1, gives just its title.
std::vector<std::string> RecordingCareerServices::Titles() const {
  std::vector<std::string> out;
  for (const Box& b : boxes) out.push_back(b.kind < 0 ? b.title : std::to_string(b.kind) + ":" + b.title);
  return out;
}

void CareerProfilesLink::RestoreCareerData(int careerKind, const uint8_t* data, int size) {
  // Data shorter than a CareerState is dropped whole, as is any that arrives while no career is
  // installed.
  if (careerKind != CAREER_ZARAROR || !g_CareerPlay || !data || size < static_cast<int>(sizeof(CareerState)))
    return;
  CareerState s;
  std::memcpy(&s, data, sizeof s);
  g_CareerPlay->SetState(&s);
}

int CareerProfilesLink::OpponentCount() { return kBuiltInProfiles; }

const RosterOpponent* CareerProfilesLink::Opponent(int index) {
  if (index < 0 || index >= kBuiltInProfiles) return nullptr;
  // One entry serves every call, so a returned pointer shows the newest name asked for.
  m_entry.name = BuiltInProfiles()[index].name;
  return &m_entry;
}

CareerSimulator::CareerSimulator(int code, int diff, const char* nick)
    : gameCode(code), difficulty(diff), nickname(nick) {
  UI_Free_Database();
  UI_ResetPlayers();
  UI_Read_Database();
  // The roster's computer players with the ratings their class gives them.
  const OpponentProfile* roster = BuiltInProfiles();
  for (int i = 0; i < kBuiltInProfiles; ++i) {
    const int id = UI_AddPlayer(roster[i].name.c_str(), 1);
    UIPlayerInfo* r = UI_GetPlayerRecord(id);
    for (int g = 1; g <= kUIStatBlocks; ++g) r->Block(g)->v[STAT_RATING] = roster[i].rating;
  }
  scores = std::make_unique<CareerScores>();
  g_CareerScores = scores.get();
  m_profile = std::make_unique<PlayerProfile>();
  g_PlayerProfile = m_profile.get();
  m_profile->Create(nick, code, diff, CAREER_ZARAROR);
  profileFile = m_profile->GetProfileName();
}

CareerSimulator::~CareerSimulator() {
  // The career goes first, while the profile, scores and player records still exist.
  m_career.reset();
  g_CareerPlay = nullptr;
  g_PlayerProfile = nullptr;
  m_profile.reset();
  g_CareerScores = nullptr;
  scores.reset();
  UI_ResetPlayers();
  UI_Free_Database();
}

CareerPlay& CareerSimulator::NewCareer() {
  m_career.reset();
  m_career = std::make_unique<CareerPlay>();
  // Installed before Begin, since RestoreCareerData ignores data while this global is null.
  g_CareerPlay = m_career.get();
  m_career->Begin(m_profile->playerId());
  return *m_career;
}

CareerPlay& CareerSimulator::Reload() {
  m_career.reset();
  g_CareerPlay = nullptr;
  UI_Write_Database();
  m_profile = std::make_unique<PlayerProfile>();
  g_PlayerProfile = m_profile.get();
  m_profile->LoadByName(profileFile.c_str());
  return NewCareer();
}

UIPlayerInfo* CareerSimulator::HumanRecord() { return UI_GetPlayerRecord(m_profile->playerId()); }

bool CareerSimulator::PlayMatch(int roomIndex, int position, int winner) {
  // A negative index stays in the current room.
  if (roomIndex >= 0) m_career->EnterRoom(m_career->Room(roomIndex).number);
  if (!m_career->StartMatch(static_cast<int16_t>(position))) return false;
  // A successful StartGame cleared this; the match must read as over before its result is handled.
  services.gameIdle = true;
  m_career->AfterMatchEvents(winner);
  return true;
}

void CareerSimulator::PutOpponent(int position, int16_t profile, int bet) {
  const CareerOpponent* entries = nullptr;
  const int n = m_career->GetOpponents(&entries);
  if (position < 0 || position >= n) return;
  // Edits the career's own list in place; the handicap is zeroed so the replaced player's does not
  // carry over.
  CareerOpponent& e = const_cast<CareerOpponent&>(entries[position]);
  e.profile = profile;
  e.bet = bet;
  e.handicap = 0;
}

void CareerSimulator::SetHumanRating(int rating) {
  for (int g = 1; g <= kUIStatBlocks; ++g) HumanRecord()->Block(g)->v[STAT_RATING] = rating;
}

void CareerSimulator::SetOpponentRating(int16_t profile, int rating) {
  // Found by name, as a roster index is not a database id.
  UIPlayerInfo* r = UI_GetPlayerRecord(UI_FindPlayer(BuiltInProfiles()[profile].name.c_str()));
  for (int g = 1; g <= kUIStatBlocks; ++g) r->Block(g)->v[STAT_RATING] = rating;
}

void CareerSimulator::SetCue(int slot, const char* baseName) {
  std::memset(HumanRecord()->cues[slot], 0, kUICueSize);
  // The name must be shorter than kUICueSize to keep its terminating zero.
  std::strncpy(HumanRecord()->cues[slot], baseName, kUICueSize);
}

}  // namespace rhtest
