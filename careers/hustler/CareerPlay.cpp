/*
 * Runs a pool player's career: a single state record holds the wallet, the open rooms and the
 * beaten bosses, and nearly everything here reads or changes it. Begin restores a saved record or
 * starts a new one, and SetState admits a record only after checking it, then derives the current
 * room and race length from it. StartMatch fixes opponent and bet, and AfterMatchEvents later
 * settles the money with them. The box it raises reports back through OnEventBoxOK, where movies,
 * bankruptcy and the end of the career follow. Changes end in Save, which leaves the profile
 * untouched once a damaged record was refused.
 */
#include "careers/hustler/CareerPlay.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "careers/hustler/CareerScores.h"
#include "careers/hustler/CareerServices.h"
#include "careers/hustler/Tourney.h"
#include "engine/lang/geLang.h"
#include "engine/log/geMessageLogger.h"
#include "engine/strings/geStrings.h"
#include "match/cues/CueManager.h"
#include "match/game/Game.h"
#include "match/record/MatchState.h"
#include "opponent/search/Opponent.h"
#include "opponent/search/OpponentPersonas.h"
#include "profiles/players/UIDatabase.h"
#include "profiles/players/UIPlayer.h"
#include "profiles/profile/PlayerProfile.h"

CareerPlay* g_CareerPlay = nullptr;

namespace {

const geLang kLang;
const char* Text(const char* s) { return kLang.GetText(s); }

// Indexed by level, 0 to 5. The constructor replaces the English words with the text of the
// current language.
const char* s_LevelNames[6] = {"Rookie", "Novice", "Skilled", "Shark", "Pro", "Champion"};

// The fixed part of a room, which the constructor copies into a CareerRoom. The maximum stands
// before the minimum: the Garage row 6, 3, 1, 0 means at most 6 and at least 3 opponents, 1
// visitor, room number 0.
struct RoomRow {
  const char* name;
  uint8_t maxOpponents, minOpponents, maxVisitors, number;
  const char* refusalLine;
  const char* bossMovie;
};
// The order must match the boss names of the roster, since one index reads both. The movie belongs
// to beating this room's boss and opens the next room, so the last row has none.
const RoomRow kRoomTable[CareerPlay::kRooms] = {
    {"Garage", 6, 3, 1, 0, "Why are you bothering me?  Get the money first, then I'll play you!",
     "hawgpen.mp4"},
    {"Hawg Pen", 12, 3, 2, 1, "Don't ask me to play if you don't have the cash!", "pitstop.mp4"},
    {"Pit Stop", 12, 3, 3, 2, "Look.  Either you have enough cash or you don't.  And you obviously don't.",
     "vaderaviviv.mp4"},
    {"Deep Pockets", 12, 3, 2, 3,
     "It's all about the money.  When you get more, we can play. Until then, we can't.", "hardtimes.mp4"},
    {"Hard Times", 15, 6, 0, 4, "No Cash, NO GAME!!!", "beachhouse.mp4"},
    {"Beach House", 1, 1, 0, 5,
     "Ok, you made it here, good for you, but you don't have enough money to play me yet.  You need to do a "
     "bit more hustling before you're ready for me.",
     nullptr},
};

// Indexed by the tip number that AfterMatchEvents picks: 0 for a house cue, 1 for no break cue, 2
// for no jump cue, 3 for the default shaft.
const char* const kTips[4] = {
    "Hey buddy; I'm going to give you a tip and it's not just because I want to sell you a cue.\nYou'll get "
    "more games if you have a nice playing cue. Players will usually want to bet more too! The more "
    "expensive "
    "your playing cue is the more action you're going to get!\nNow that you're in between matches you can "
    "leave this room and travel to the Cue Shop, I'm on the Career Map.",
    "Hey dude; You want to improve your break right now?\nWith a break cue you can really smash the rack so "
    "you might consider that purchase. It is the easiest way to improve your break.",
    "I noticed you don't have a jump cue in your case.\nI'm sure you have found out that is it pretty hard "
    "to "
    "jump balls with a playing cue. A jump cue gets the cue ball up in the air quicker and easier and I "
    "recommend you get one.",
    "Looks like you have a pretty good setup for playing pool, you must be a good player.\nI do have some "
    "special low deflection shafts that will appeal to a better player like you. You should try one out and "
    "see if it makes your game better.",
};

// Money-match race lengths (points in Straight Pool) by game type and room.
int LengthRow(int gameType, int room) {
  static const int kStraight[6] = {25, 40, 55, 70, 85, 100};
  static const int kNineBall[6] = {3, 4, 5, 7, 9, 11};
  static const int kRotation[6] = {2, 3, 4, 5, 6, 7};
  static const int kHonolulu[6] = {1, 2, 2, 3, 3, 5};
  static const int kBowlliards[6] = {1, 1, 1, 1, 1, 1};
  static const int kCribbage[6] = {1, 2, 2, 3, 4, 5};
  static const int kSnooker[6] = {1, 2, 2, 3, 3, 4};
  static const int kEightBall[6] = {2, 2, 3, 3, 4, 5};
  const int* row = nullptr;
  switch (gameType) {
    case 1:
      row = kStraight;
      break;
    case 2:
    case 4:
    case 5:
    case 10:
      row = kNineBall;
      break;
    case 3:
    case 9:
      row = kRotation;
      break;
    case 12:
      row = kHonolulu;
      break;
    case 13:
      row = kBowlliards;
      break;
    case 14:
      row = kCribbage;
      break;
    case 15:
      row = kSnooker;
      break;
    case 18:
    case 19:
    case 20:
    case 21:
    case 26:
    case 27:
    case 28:
      row = kEightBall;
      break;
    default:
      // Zero marks a game type that has no money matches. StateIsSound relies on it to refuse
      // records with such a type.
      return 0;
  }
  // The room is not checked here, so callers must pass 0 to 5. Type 2 in room 3, for example,
  // gives 7.
  return row[room];
}

}  // namespace

// A cue slot's base name (the slot need not end in a zero).
std::string CareerSlotCue(const UIPlayerInfo* record, int slot) {
  // A missing record or a slot out of range gives the same empty name as an empty slot, so callers
  // need no test of their own.
  if (!record || slot < 0 || slot >= kUICueCount) return "";
  return std::string(record->cues[slot], strnlen(record->cues[slot], kUICueSize));
}

// The catalogue index of a cue slot's cue, -1 when it is not in the catalogue.
int CareerSlotCueIndex(const UIPlayerInfo* record, int slot) {
  const CueManager* m = g_CueManager;
  if (!m) return -1;
  const std::string name = CareerSlotCue(record, slot);
  return name.empty() ? -1 : m->FindCue(name.c_str());
}

int CareerSlotCuePrice(const UIPlayerInfo* record, int slot) {
  const int index = CareerSlotCueIndex(record, slot);
  // An index of 0 or more is only returned when the cue manager exists, so it needs no second
  // check here.
  return index < 0 ? 0 : g_CueManager->GetCuePrice(index);
}

namespace {}  // namespace

// ---------------------------------------------------------------- life

CareerPlay::CareerPlay() {
  // The English keys are kept apart from s_LevelNames because the loop overwrites that array. A
  // second career would otherwise look up words that are already translated.
  static const char* const kLevels[6] = {"Rookie", "Novice", "Skilled", "Shark", "Pro", "Champion"};
  for (int i = 0; i < 6; ++i) s_LevelNames[i] = Text(kLevels[i]);
  for (int i = 0; i < kRooms; ++i) {
    const RoomRow& r = kRoomTable[i];
    CareerRoom& room = m_rooms[i];
    room.name = Text(r.name);
    room.boss = FindProfileByRealName(career_roster::kBossNames[i]);
    room.maxOpponents = r.maxOpponents;
    room.minOpponents = r.minOpponents;
    room.maxVisitors = r.maxVisitors;
    room.number = r.number;
    room.refusalLine = Text(r.refusalLine);
    room.bossMovie = r.bossMovie;
  }
  m_garageRival = FindProfileByRealName(career_roster::kGarageRivalName);
  for (int i = 0; i < 2; ++i)
    m_hardTimesRegulars[i] = FindProfileByRealName(career_roster::kHardTimesRegularNames[i]);
  m_hawgPenRival = FindProfileByRealName(career_roster::kHawgPenRivalName);
  // A room index of -1 means the player is on the map, and bit 0 of the open rooms is the Garage.
  m_state = CareerState{};
  m_state.roomIndex = -1;
  m_state.unlockedRooms = 1;
  static const char* const kRefusals[7] = {
      "Looks like you need to go raid the kids piggy bank before you can play me.",
      "You want me to take your IOU to cover the bet?!?! That's just plain crazy.",
      "I'm sorry, but I just can't play you if you don't have enough money.",
      "If you don't have enough money to play with the big boys, don't even bother trying!",
      "If you've got the money, honey, I've got the time.  Too bad you don't have the money.",
      "You don't have enough money to play me.  Some of the others might consider playing you if you had a "
      "better cue.",
      "You can't afford me.  I'll give you a hint though - if you had a better cue you might get more bets."};
  // Each text has one %d for the amount, which a translation has to keep.
  static const char* const kFound[6] = {
      "Wow!  You found an extra %d dollars in your pocket!  Looks like you have enough cash to play a match.",
      "You had a garage sale and earned %d dollars!  I think you have enough dinero to play one of these "
      "bums.",
      "You won %d dollars in a craps game!  Now you have enough to double your stake playing pool.",
      "You found %d dollars in a dumpster! What were you doing in there?  Take those clams and play some "
      "pool.",
      "You won %d dollars on some silly bet about crackers and whistling. Now you can make more moolah on "
      "the "
      "table.",
      "You fixed the neighbors fence for %d dollars. Now that you've had a taste of real work you are "
      "rededicated to being a pool hustler. Time to make some serious loot."};
  for (int i = 0; i < 7; ++i) m_refusalLines[i] = Text(kRefusals[i]);
  for (int i = 0; i < 6; ++i) m_foundMoneyTexts[i] = Text(kFound[i]);
  // Compares against the bosses of the rooms, so it has to come after the loop that fills them in.
  FindFinalBoss();
  m_matchText[0] = 0;
  // A value below any real price, which stays when there is no catalogue or it is empty.
  m_maxCuePrice = -99999;
  if (const CueManager* m = g_CueManager)
    for (int i = 0; i < m->Count(); ++i) m_maxCuePrice = std::max(m_maxCuePrice, m->GetCuePrice(i));
  m_newOpponentsNeeded = true;
  m_backerPending = false;
}

CareerPlay::~CareerPlay() {
  // A tournament of the career ends with it, unpaid.
  if (g_Tourney && g_Tourney->Mode() != 0) g_Tourney->Cancel();
  links::Career().LeaveCareer();
  for (CareerRoom& room : m_rooms) FreeRoomPlayers(&room);
  // The global is cleared only if it still points to this object, so a career registered in the
  // meantime stays in place.
  if (g_CareerPlay == this) g_CareerPlay = nullptr;
}

void CareerPlay::FindFinalBoss() {
  m_finalBoss = FindProfileByRealName(career_roster::kFinalBossName);
  // Rooms run from 0 to 5, so 6 stands for no room having him as its boss.
  m_finalRoom = 6;
  for (int i = 0; i < kRooms; ++i)
    if (m_rooms[i].boss == m_finalBoss) {
      m_finalRoom = i;
      break;
    }
}

// A loaded roster with at least one profile takes the place of the built-in one. RosterProfile and
// FindProfileByRealName make the same test, so that an index found by one means the same player in
// the others.
int CareerPlay::RosterCount() {
  if (g_Opponent && g_Opponent->Count() > 0) return g_Opponent->Count();
  return kBuiltInProfiles;
}

// Null for an index outside the roster. That covers the number of built-in profiles, which
// FindProfileByRealName returns when the built-in list lacks the name.
const OpponentProfile* CareerPlay::RosterProfile(int index) {
  if (index < 0 || index >= RosterCount()) return nullptr;
  if (g_Opponent && g_Opponent->Count() > 0) return &g_Opponent->Profile(index);
  return &BuiltInProfiles()[index];
}

int16_t CareerPlay::FindProfileByRealName(const char* name) {
  if (g_Opponent && g_Opponent->Count() > 0)
    return static_cast<int16_t>(g_Opponent->FindProfileByRealName(name));
  for (int i = 0; i < kBuiltInProfiles; ++i)
    if (BuiltInProfiles()[i].realname == name) return static_cast<int16_t>(i);
  return static_cast<int16_t>(kBuiltInProfiles);
}

// Factor for the fixed dollar amounts: starting money, the final boss's bankroll and found money.
// Bets and the kMaxMoney limit are used without it.
int CareerPlay::MoneyScale() const { return 1; }

const char* CareerPlay::GetLevelName(int level) {
  if (level < 0 || level > 5) return "";
  return s_LevelNames[level] ? s_LevelNames[level] : "";
}

// Difficulties from 2 upwards share preset 2.
int CareerPlay::TablePresetFor(int difficulty) {
  if (difficulty <= 0) return 0;
  return difficulty == 1 ? 1 : 2;
}

// Gives 0 on the map, where the room index is -1, as well as for a type without a race length.
int CareerPlay::MatchLengthFor(int gameType, int roomIndex) {
  return roomIndex < 0 || roomIndex >= kRooms ? 0 : LengthRow(gameType, roomIndex);
}

int CareerPlay::GetStartingMoney() const { return kStartingMoney * MoneyScale(); }

// Returns true when the profile held game data, even if the career record was then refused or
// missing and a new career was begun in its place.
bool CareerPlay::Begin(int playerId) {
  m_playerId = playerId;
  m_playerRecord = UI_GetPlayerRecord(playerId);
  bool resumed = false;
  if (g_PlayerProfile && g_PlayerProfile->GetGameData(1)) {
    links::Career().RequestResume();
    g_PlayerProfile->RestoreCareerData();
    resumed = true;
    // A refused record stays in the profile; this session plays a new career
    // beside it, unsaved. A profile without a career record (the state as
    // constructed has no game) starts a new one.
    if (m_saveBlocked || !StateIsSound(m_state)) {
      NewCareerState();
      // With null the new state is kept and only the values derived from it, such as the current
      // room and the race length, are worked out again.
      SetState(nullptr);
    }
  } else {
    // A movie that does not start has its follow-up called directly. No backer is pending in a new
    // career, so nothing is shown here.
    if (!links::Career().PlayMovie("pcintro.mp4")) BackerFound();
    NewCareerState();
    Save();
  }
  BuildOpenRoomList();
  UpdateScore();
  return resumed;
}

// Fills the record from the player's own game, rating and difficulty. The room index and the bet
// are not touched and keep the values they had.
void CareerPlay::NewCareerState() {
  // Without a player record the game is type 2, which has a race length, so the new state still
  // passes StateIsSound.
  const int code = m_playerRecord ? m_playerRecord->gameCode : 2;
  const UIStatBlock* block = m_playerRecord ? m_playerRecord->Block(code) : nullptr;
  m_state.bestLevel = static_cast<uint8_t>(GetLevel(block ? block->v[STAT_RATING] : 0));
  m_state.gameCode = code;
  m_state.difficulty =
      static_cast<uint8_t>(m_playerRecord ? std::clamp<int>(m_playerRecord->difficulty, 0, 4) : 0);
  m_state.finalBossBankroll = kFinalBossBankroll * MoneyScale();
  m_state.wallet = GetStartingMoney();
  m_state.unlockedRooms = 1;
  m_state.beatenBosses = 0;
  m_state.eventFlags = 0;
}

// Callers add in 64 bits and clamp afterwards, so the sum of two 32-bit amounts cannot overflow on
// the way. The limit is the same for debts as for gains.
int32_t CareerPlay::ClampMoney(int64_t amount) {
  return static_cast<int32_t>(std::clamp<int64_t>(amount, -kMaxMoney, kMaxMoney));
}

void CareerPlay::UpdateScore() {
  if (g_CareerScores && m_playerRecord) g_CareerScores->UpdateScore(m_playerRecord->name, m_state);
}

void CareerPlay::Save() {
  CareerServices& s = links::Career();
  // 0 is no game under way, 1 a single match and 2 a tournament. It is brought up to date even
  // when saving is blocked.
  m_state.matchKind = s.GameIdle() ? 0 : s.CareerTourneyRunning() ? 2 : 1;
  if (!g_PlayerProfile || m_saveBlocked) return;
  // Nothing is written while a shot animates: the state stored after the last
  // shot stays (a zero buffer only for a career that has none yet).
  uint8_t buffer[kMatchStateSize] = {};
  if (s.SaveGameState(buffer, static_cast<int>(sizeof buffer)) || !g_PlayerProfile->GetGameData(1))
    g_PlayerProfile->SetGameData(1, buffer);
  // The record is stored as its raw bytes and SetState copies the same number back. Changing the
  // layout of CareerState therefore changes the meaning of records already saved.
  g_PlayerProfile->SetCareerData(1, &m_state, static_cast<int>(sizeof m_state));
  // Every change of the wallet is saved: the high scores follow the money saved.
  UpdateScore();
  g_PlayerProfile->CopyFromPlayerRecord(m_state.gameCode);
  // A failed write is only logged. The career plays on with the state in memory.
  if (!g_PlayerProfile->Save())
    geLogPrintf(g_MessageLogger, 0, 0, "CareerPlay::Save - Whut Whoa - the profile could not be written");
}

// Decides whether a record may be played on. A value let through here is used without further
// checks, the room index for one as an index into m_rooms.
bool CareerPlay::StateIsSound(const CareerState& s) const {
  if (s.matchKind < 0 || s.matchKind > 2) return false;
  if (s.roomIndex < -1 || s.roomIndex >= kRooms) return false;
  if (s.difficulty > 4 || s.bestLevel > 5) return false;
  // The type must lie in 1 to 31 and have a race length: type 2 passes, while type 6 is refused
  // because LengthRow gives 0 for it.
  if (s.gameCode < 1 || s.gameCode > 31 || LengthRow(s.gameCode, 0) <= 0) return false;
  // Money as the sums leave it; a bet of -1 is a refusing player's mark; the
  // final boss holds at most his backer's bankroll.
  if (s.wallet < -kMaxMoney || s.wallet > kMaxMoney) return false;
  if (s.bet < -1 || s.bet > kMaxMoney) return false;
  if (s.finalBossBankroll < 0 || s.finalBossBankroll > 2 * kFinalBossBankroll * MoneyScale()) return false;
  // Six rooms (bit 5 of the bosses: the career is complete), the Garage always open, two events.
  if ((s.unlockedRooms & ~0x3Fu) != 0 || (s.unlockedRooms & 1u) == 0) return false;
  if ((s.beatenBosses & ~0x3Fu) != 0) return false;
  return (s.eventFlags & ~3u) == 0;
}

// Takes over a record if it is sound, then works out the members that depend on the state. Null
// skips the first part, for a caller that has changed m_state itself.
void CareerPlay::SetState(const CareerState* record) {
  if (record) {
    // The first four bytes may hold a mark that says no career is stored. It is tested before
    // StateIsSound, so that an absent record is not reported as a damaged one.
    uint32_t first = 0;
    std::memcpy(&first, record, sizeof first);
    CareerState s;
    std::memcpy(&s, record, sizeof s);
    if (first == kNotACareerRecord) {
      // Not a career record: the state stays as constructed.
    } else if (!StateIsSound(s)) {
      geLogPrintf(
          g_MessageLogger, 0, 0,
          "CareerPlay::SetState - Whut Whoa - damaged record refused (kind %d, room %d, difficulty %d, "
          "level %d, game %d, wallet %d, bet %d, bankroll %d, rooms %#x, bosses %#x, events %#x); "
          "nothing is saved over it",
          s.matchKind, s.roomIndex, s.difficulty, s.bestLevel, s.gameCode, s.wallet, s.bet,
          s.finalBossBankroll, s.unlockedRooms, s.beatenBosses, s.eventFlags);
      // The flag is set just below, so the player is told once however often a damaged record is
      // offered.
      if (!m_saveBlocked)
        links::Career().ShowMessage(Text("Career Not Read"),
                                    Text("The saved career is damaged and cannot be played on. It stays in "
                                         "your profile as it is; this career starts anew and is not saved."));
      m_saveBlocked = true;
    } else {
      m_state = s;
    }
  }
  m_currentOpponent = g_UIPlayers[1].rosterIndex;
  BuildOpenRoomList();
  // Points into m_rooms, or is null on the map, so it has to be renewed whenever a new room index
  // is loaded.
  m_currentRoom = m_state.roomIndex >= 0 ? &m_rooms[m_state.roomIndex] : nullptr;
  m_matchLength = MatchLengthFor(m_state.gameCode, m_state.roomIndex);
}

int CareerPlay::GetPlayerLevel() const {
  int level = m_state.difficulty;
  // Once the career is complete the final boss plays one level higher, up to 4: difficulty 2
  // becomes 3, while 4 stays 4.
  if (m_currentOpponent == m_finalBoss && IsComplete()) ++level;
  return std::min(level, 4);
}

// ---------------------------------------------------------------- matches

bool CareerPlay::StartMatch(int16_t position) {
  CareerRoom* room = m_currentRoom;
  if (!room || position < 0 || position >= room->opponentCount) {
    geLogPrintf(g_MessageLogger, 0, 0, "CareerPlay::StartMatch - Whut Whoa - no player at position %d",
                position);
    return false;
  }
  const CareerOpponent& e = room->opponents[position];
  CareerMatchStart start;
  // The opponent and the bet below are kept as members because AfterMatchEvents settles the match
  // with them after the room's list is gone.
  m_currentOpponent = e.profile;
  const int type = m_state.gameCode;
  start.gameType = type;
  // Type 1 is a single race to a number of points, 55 in room 2. Other types play a race of
  // m_matchLength with no points target.
  if (type == 1) {
    start.raceLength = 1;
    start.pointsTarget = m_matchLength;
  } else {
    start.raceLength = m_matchLength;
    start.pointsTarget = 0;
  }
  GE_snprintf(start.room, sizeof start.room, "%s", room->name);
  m_state.bet = e.bet;
  start.humanId = m_playerId;
  const OpponentProfile* p = RosterProfile(e.profile);
  if (p) {
    GE_snprintf(start.opponentName, sizeof start.opponentName, "%s", p->name.c_str());
    start.opponentId = UI_FindPlayer(p->name.c_str());
  }
  start.opponentRoster = e.profile;
  start.table = TableSettings();
  start.tablePreset = TablePresetFor(m_state.difficulty);
  // Aids are given only at difficulty 0 and not for type 12: level 2 in the room numbered 0 and
  // level 1 in the other rooms.
  start.trainingAids = m_state.difficulty == 0 && type != 12 ? (room->number == 0 ? 2 : 1) : 0;
  // The sign of the handicap names the player and its size the value: -2 gives player 1 a value of
  // 2, and 3 gives player 0 a value of 3. Tournament matches carry none.
  if (!links::Career().CareerTourneyRunning() && e.handicap != 0) {
    start.handicap.kind = type == 1 || type == 13 || type == 15 ? 2 : 1;
    start.handicap.player = e.handicap < 0 ? 1 : 0;
    start.handicap.valueA = static_cast<uint16_t>(std::abs(e.handicap));
  }
  if (g_Game) start.rules = g_Game->GetDefaultRuleOptions(type, 0);
  if (!links::Career().StartGame(start)) return false;
  // Saved only after the game has started, because Save asks the services whether one is running
  // to set the match kind.
  Save();
  m_newOpponentsNeeded = true;
  return true;
}

// Accepts null, since AfterMatchEvents passes the current room and there is none on the map.
void CareerPlay::FreeRoomPlayers(CareerRoom* room) {
  if (!room) return;
  room->opponents.clear();
  room->opponentCount = 0;
  room->hasPlayers = false;
}

const char* CareerPlay::Nickname(int16_t profile) const {
  const OpponentProfile* p = RosterProfile(profile);
  return p ? p->nickname.c_str() : "";
}

// Settles a finished match. Winner 0 is the player and 1 the opponent; with another value no money
// moves, but the room is still emptied and the career saved.
void CareerPlay::AfterMatchEvents(int winner) {
  FreeRoomPlayers(m_currentRoom);
  const int level = GetLevel(HumanRating());
  const int scale = MoneyScale();
  CareerServices& s = links::Career();
  char text[512];
  if (winner == 0) {
    // Happens once per career, as bit 1 of the event flags records it. With a bet of 100 the
    // wallet gains 500.
    if (m_state.roomIndex == 1 && m_currentOpponent == m_hawgPenRival && !(m_state.eventFlags & 2)) {
      m_state.wallet = ClampMoney(int64_t{m_state.wallet} + m_state.bet + 400 * scale);
      GE_snprintf(text, sizeof text,
                  "%s was so angry at losing to you that he didn't notice he paid you $%d too much!",
                  Nickname(m_currentOpponent), 400 * scale);
      s.ShowMessage(Text("Found Money!"), text);
      m_state.eventFlags |= 2;
    } else if (m_currentOpponent == m_finalBoss) {
      // This branch must come before the one for room bosses. The final boss may be a room's boss
      // too, and there his bankroll would not shrink.
      m_state.wallet = ClampMoney(int64_t{m_state.wallet} + m_state.bet);
      m_state.finalBossBankroll = ClampMoney(int64_t{m_state.finalBossBankroll} - m_state.bet);
      if (m_state.finalBossBankroll > 0) {
        ShowMatchOverBox(CAREER_BOX_MONEY, true, false);
      } else {
        // Refilled at once, so he can be played again. The first time, OnFinalBossBroke then
        // raises it to twice this amount; after that it stays at the plain sum.
        m_state.finalBossBankroll = kFinalBossBankroll * scale;
        ShowMatchOverBox(CAREER_BOX_FINAL_BOSS_BROKE, true, false);
      }
    } else if (m_currentRoom && m_currentOpponent == m_currentRoom->boss) {
      m_state.wallet = ClampMoney(int64_t{m_state.wallet} + m_state.bet);
      const int room = m_state.roomIndex;
      // Beating the boss of room 2 sets bit 3, value 8. The last room has nothing after it to
      // open.
      if (room + 1 < kRooms) m_state.unlockedRooms |= static_cast<uint16_t>(1u << (room + 1));
      // Read before the bit is set below, so only the first win over this boss gives the box that
      // leads to the movie.
      const bool first = !(m_state.beatenBosses & (1u << room));
      ShowMatchOverBox(first ? CAREER_BOX_BOSS_BEATEN : CAREER_BOX_MONEY, true, false);
      m_state.beatenBosses |= static_cast<uint16_t>(1u << room);
      // Sends the player back to the map. m_currentRoom is deliberately not cleared with it, as
      // OnBossBeaten still needs the beaten room to find its movie.
      m_state.roomIndex = -1;
    } else {
      m_state.wallet = ClampMoney(int64_t{m_state.wallet} + m_state.bet);
      // Picks one tip at most, and the first that applies wins, so a player with a house cue hears
      // about that before a missing break cue. The playing cue is in slot 4 for games with a UK
      // cue, otherwise in slot 0.
      const int tip = [&] {
        const CueManager* m = g_CueManager;
        if (!m || !m_playerRecord) return -1;
        const int type = g_Game ? g_Game->h_GameType : m_state.gameCode;
        const bool uk = CueManager::GameUsesUKCue(type);
        if (m->IsHouseCue(CareerSlotCueIndex(m_playerRecord, uk ? 4 : 0))) return 0;
        if (CueManager::GameUsesBreakCue(type) && CareerSlotCueIndex(m_playerRecord, 1) < 0) return 1;
        if (CueManager::GameUsesJumpCue(type) && CareerSlotCueIndex(m_playerRecord, 2) < 0) return 2;
        if (CueManager::GameUsesShaft(type) && m->DefaultShaft() >= 0 &&
            CareerSlotCueIndex(m_playerRecord, 3) == m->DefaultShaft())
          return 3;
        return -1;
      }();
      if (tip >= 0) s.ShowMessage(Text("Shop Owner Says"), Text(kTips[tip]));
      ShowMatchOverBox(CAREER_BOX_MONEY, true, false);
    }
    // The best level never falls here, whatever the rating does later.
    m_state.bestLevel = static_cast<uint8_t>(std::max<int>(m_state.bestLevel, level));
    UpdateScore();
  } else if (winner == 1) {
    m_state.wallet = ClampMoney(int64_t{m_state.wallet} - m_state.bet);
    // Also once per career, by bit 0 of the flags. Losing a bet of 50 here leaves the player 150
    // richer.
    if (m_state.roomIndex == 0 && m_currentOpponent == m_garageRival && !(m_state.eventFlags & 1)) {
      m_state.wallet = ClampMoney(int64_t{m_state.wallet} + 200 * scale);
      GE_snprintf(text, sizeof text,
                  "%s was so cocky after beating you that he didn't notice his $%d bankroll fall from his "
                  "pocket.  You quickly picked it up!",
                  Nickname(m_currentOpponent), 200 * scale);
      s.ShowMessage(Text("Found Money!"), text);
      m_state.eventFlags |= 1;
      ShowMatchOverBox(CAREER_BOX_MONEY, false, false);
    } else {
      // Bankruptcy is tested first, so it takes the place of the final boss's box. Assets include
      // the resale value of cues, so an empty wallet alone does not make a player bankrupt while
      // he owns cues worth something.
      const int kind = GetTotalAssets() <= 0              ? CAREER_BOX_BANKRUPT
                       : m_currentOpponent == m_finalBoss ? CAREER_BOX_LOST_TO_FINAL_BOSS
                                                          : CAREER_BOX_MONEY;
      ShowMatchOverBox(kind, false, false);
    }
  }
  m_newOpponentsNeeded = true;
  Save();
  UI_Write_Database();
}

// With matchOver set, an empty text means no box at all, and won is not looked at.
void CareerPlay::ShowMatchOverBox(int kind, bool won, bool matchOver) {
  const char* title;
  if (matchOver) {
    if (!m_matchText[0]) return;
    title = Text("MATCH OVER");
  } else {
    title = Text(won ? "Won Money!" : "Lost Money!");
  }
  links::Career().ShowEventBox(kind, title, m_matchText);
}

// The second half of ShowMatchOverBox: the kind given to the box decides what follows. A plain
// money box needs nothing more.
void CareerPlay::OnEventBoxOK(int kind) {
  switch (kind) {
    case CAREER_BOX_BOSS_BEATEN:
      OnBossBeaten();
      break;
    case CAREER_BOX_BANKRUPT:
      Bankrupt();
      // Bankrupt changes the wallet without saving it, and the save at the end of AfterMatchEvents
      // does not wait for this call.
      Save();
      break;
    case CAREER_BOX_FINAL_BOSS_BROKE:
      OnFinalBossBroke();
      break;
    case CAREER_BOX_LOST_TO_FINAL_BOSS:
      OnLostToFinalBoss();
      break;
    default:
      break;
  }
}

void CareerPlay::OnBossBeaten() {
  if (m_currentRoom && m_currentRoom->bossMovie) {
    if (!links::Career().PlayMovie(m_currentRoom->bossMovie)) BackerFound();
    return;
  }
  links::Career().ShowMessage(
      Text("Congratulations!"),
      Text("By beating the room boss you have proven yourself worthy to play in another "
           "room!"));
}

void CareerPlay::Bankrupt() {
  // The wallet is set, not added to, so a debt is wiped out as well.
  m_state.wallet = GetStartingMoney();
  links::Career().ShowMessage(
      Text("Bankrupt!"),
      Text("You have gone bankrupt! A local sponsor donates some money to you for another chance."));
}

// Completes the career, once. Later wins that empty the bankroll return at the first line and
// leave it as AfterMatchEvents refilled it.
void CareerPlay::OnFinalBossBroke() {
  if (IsComplete()) return;
  if (m_state.roomIndex >= 0) m_state.beatenBosses |= static_cast<uint16_t>(1u << m_state.roomIndex);
  m_state.finalBossBankroll = 2 * kFinalBossBankroll * MoneyScale();
  // Set before the movie, since BackerFound shows its message only while this is pending. The save
  // also comes first, so the completed career does not depend on the movie.
  m_backerPending = true;
  Save();
  if (!links::Career().PlayMovie("win.mp4")) BackerFound();
}

void CareerPlay::OnLostToFinalBoss() {
  if (!links::Career().PlayMovie("lose.mp4")) BackerFound();
}

// Shows the message if one is waiting and clears the mark. With nothing pending it does nothing
// visible, which lets every failed movie call it.
void CareerPlay::BackerFound() {
  if (m_backerPending) {
    char text[640];
    GE_snprintf(
        text, sizeof text,
        "%s has found a backer!  You don't have to play him anymore, your career is complete: you beat "
        "the best and can walk away a winner.  If you have the heart you may try to beat him again, but "
        "be warned: he plays his very best when he isn't betting his own money.",
        Nickname(m_finalBoss));
    links::Career().ShowMessage(Text("Backer Found"), text);
  }
  m_backerPending = false;
}

// Replays the movie that led to where the player is now. In room 2 that is the one of room 1's
// boss, pitstop.mp4, and in the last room of a complete career the winning movie.
void CareerPlay::PlayCareerMovie() {
  const char* movie = nullptr;
  const int index = m_state.roomIndex;
  if (index == 0) {
    movie = "pcintro.mp4";
  } else if (index > 0 && IsComplete() && m_rooms[index].number == 5) {
    movie = "win.mp4";
  } else if (index > 0) {
    movie = m_rooms[index - 1].bossMovie;
  } else {
    // On the map: the movie that opened the highest open room.
    int highest = 0;
    // Leaves the highest bit set: open rooms 0, 1 and 2 give 2, and so the movie of room 1.
    for (int i = 0; i < kRooms; ++i)
      if (m_state.unlockedRooms & (1u << i)) highest = i;
    movie = highest == 0 ? "pcintro.mp4" : m_rooms[highest - 1].bossMovie;
  }
  if (movie && !links::Career().PlayMovie(movie)) BackerFound();
}

// ---------------------------------------------------------------- money

bool CareerPlay::SpendMoney(int16_t amount) {
  // A refused purchase changes and saves nothing. Spending the exact contents of the wallet is
  // allowed and leaves 0.
  if (m_state.wallet < amount) return false;
  m_state.wallet = ClampMoney(int64_t{m_state.wallet} - amount);
  m_newOpponentsNeeded = true;
  Save();
  return true;
}

void CareerPlay::AddMoney(int16_t amount) {
  m_state.wallet = ClampMoney(int64_t{m_state.wallet} + amount);
  m_newOpponentsNeeded = true;
  Save();
}

// Half the catalogue price of slots 0 to 2, rounded down for each cue, so a price of 75 counts as
// 37. The shaft in slot 3 and the cue in slot 4 are not counted.
int CareerPlay::GetCueResaleValue() const {
  if (!m_playerRecord) return 0;
  int64_t sum = 0;
  for (int slot = 0; slot < 3; ++slot) sum += CareerSlotCuePrice(m_playerRecord, slot) / 2;
  return ClampMoney(sum);
}

// Can be negative when debts exceed the cues' value. AfterMatchEvents treats 0 or less as
// bankrupt.
int CareerPlay::GetTotalAssets() const { return ClampMoney(int64_t{m_state.wallet} + GetCueResaleValue()); }
