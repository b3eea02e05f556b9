// The players of the money career's rooms: who is there, what each bets, who
// refuses, the handicaps, and the found money that keeps a broke player going.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "careers/hustler/CareerPlay.h"
#include "careers/hustler/CareerScores.h"
#include "careers/hustler/CareerServices.h"
#include "engine/lang/geLang.h"
#include "engine/log/geMessageLogger.h"
#include "engine/math/geRandom.h"
#include "engine/strings/geStrings.h"
#include "match/cues/CueManager.h"
#include "opponent/OpponentProfile.h"
#include "profiles/players/UIDatabase.h"
#include "profiles/players/UIStats.h"

namespace {

const geLang kLang;
const char* Text(const char* s) { return kLang.GetText(s); }

// Keeps the draw at 0 or above and below 1, even when RandomFloat returns exactly 1, so the chance
// tests and the fractions built from it stay in range.
double Random() {
  const double r = RandomFloat();
  return r >= 1.0 ? 0.9999 : r < 0.0 ? 0.0 : r;
}
// A pick among n: position trunc(r n).
int Pick(int n) { return n <= 0 ? 0 : std::min(n - 1, static_cast<int>(Random() * n)); }
// A count from a to b.
int CountFrom(int a, int b) { return b <= a ? a : a + Pick(b - a + 1); }

double Clamp01(double f) { return f < 0.0 ? 0.0 : f > 1.0 ? 1.0 : f; }

// Turns a fraction h into a bet above the minimum; the extra step lets a high h reach the maximum,
// where the result is cut. For 20 to 100 there are 16 steps: h 0.5 gives 20 + 42 = 62, h 1 gives
// 105, cut to 100.
int BetFrom(const CareerOpponent& e, double h) {
  const int steps = (e.maxBet - e.minBet) / 5;
  const int bet = e.minBet + static_cast<int>(5.0 * h * (steps + 1));
  return std::min(bet, e.maxBet);
}

}  // namespace

// Counts the thresholds reached, so the level runs from 0 to 5: 1749 is level 2, 1750 is level 3.
// HandicapFor indexes a six-entry table with it.
int CareerPlay::GetLevel(int rating) {
  static const int kThresholds[5] = {1250, 1500, 1750, 2000, 2250};
  int level = 0;
  for (int t : kThresholds)
    if (t <= rating) ++level;
  return level;
}

int CareerPlay::HumanRating() const {
  const UIStatBlock* b = m_playerRecord ? m_playerRecord->Block(m_state.gameCode) : nullptr;
  return b ? b->v[STAT_RATING] : 0;
}

// Looks the player up by name in the players database first, so a rating changed there wins over
// the roster's fixed one. Without a record or a block for this game the roster's rating counts;
// without a profile the result is 0.
int CareerPlay::OpponentRating(int16_t profile) const {
  const OpponentProfile* p = RosterProfile(profile);
  if (!p) return 0;
  const int id = UI_FindPlayer(p->name.c_str());
  const UIPlayerInfo* r = id >= 0 ? UI_GetPlayerRecord(id) : nullptr;
  const UIStatBlock* b = r ? r->Block(m_state.gameCode) : nullptr;
  return b ? b->v[STAT_RATING] : p->rating;
}

int CareerPlay::GetHumanLevel() const { return GetLevel(HumanRating()); }

bool CareerPlay::IsRoomBoss(int profile) const {
  for (const CareerRoom& r : m_rooms)
    if (r.boss == profile) return true;
  return false;
}

// Packs the indices of the open rooms: bits 0 and 2 give the list 0, 2 and a count of 2.
// GetRoomIdOfItem reads this list, so it has to be rebuilt after unlockedRooms changes.
int16_t CareerPlay::BuildOpenRoomList() {
  m_openRoomCount = 0;
  for (int i = 0; i < kRooms; ++i)
    if (m_state.unlockedRooms & (1u << i)) m_openRooms[m_openRoomCount++] = static_cast<int16_t>(i);
  return static_cast<int16_t>(m_openRoomCount);
}

int16_t CareerPlay::GetRoomIdOfItem(int16_t item) const {
  if (item < 0 || item >= m_openRoomCount) return -1;
  return m_rooms[m_openRooms[item]].number;
}

// The pointer leads into the room's own vector, which the next draw of players overwrites. The
// vector is sized for the room's maximum, so only the returned count of entries is filled.
int16_t CareerPlay::GetOpponents(const CareerOpponent** entries) const {
  if (!m_currentRoom) {
    if (entries) *entries = nullptr;
    return 0;
  }
  if (entries) *entries = m_currentRoom->opponents.data();
  return m_currentRoom->opponentCount;
}

// Takes the room's number, not its index; the two are matched here and the index goes into the
// state. An unknown number leaves the current room as it was.
void CareerPlay::EnterRoom(int16_t roomNumber) {
  int index = -1;
  for (int i = 0; i < kRooms; ++i)
    if (m_rooms[i].number == roomNumber) index = i;
  if (index < 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "CareerPlay::EnterRoom - Whut Whoa - no room %d", roomNumber);
    return;
  }
  CareerRoom& room = m_rooms[index];
  m_currentRoom = &room;
  m_state.roomIndex = static_cast<int16_t>(index);
  m_matchLength = MatchLengthFor(m_state.gameCode, index);
  // A room keeps its players, bets and handicaps between visits. The flag forces one new draw and
  // is spent on the first room entered.
  if (room.hasPlayers && !m_newOpponentsNeeded) return;
  m_newOpponentsNeeded = false;
  // The order matters: SetBets and SetHandicaps walk opponentCount entries, and both ask
  // IsHardTimesRegularAt, which checks positions against that count.
  room.opponentCount = PickOpponents();
  room.hasPlayers = true;
  SetBets();
  SetHandicaps();
}

// Fills the room in a fixed order: boss at position 0, then the forced players, drawn regulars,
// visitors and perhaps the final boss. SetBets relies on these positions. Needs m_currentRoom and
// roomIndex set.
int16_t CareerPlay::PickOpponents() {
  CareerRoom& room = *m_currentRoom;
  const int k = m_state.roomIndex;
  std::vector<int16_t> forced;
  if (k == 0) forced.push_back(m_garageRival);
  if (k == 4) forced.assign(m_hardTimesRegulars, m_hardTimesRegulars + 2);
  const OpponentProfile* bossProfile = RosterProfile(room.boss);
  const int bossLevel = GetLevel(bossProfile ? bossProfile->rating : 0);
  const int roster = RosterCount();
  std::vector<int16_t> regulars;
  for (int i = 0; i < roster; ++i) {
    const OpponentProfile* p = RosterProfile(i);
    // Boss and forced players are added by hand below, so leaving them out here prevents
    // duplicates. The profile's level is compared with a room number; it is not the 0 to 5
    // strength that GetLevel returns.
    if (i == room.boss || std::find(forced.begin(), forced.end(), i) != forced.end()) continue;
    if (p->level == room.number) regulars.push_back(static_cast<int16_t>(i));
  }
  // n is the total to reach, boss and forced players included, because draw fills until count
  // equals it.
  const int n = CountFrom(room.minOpponents, room.maxOpponents);
  room.opponents.assign(room.maxOpponents, CareerOpponent{});
  int count = 0;
  auto add = [&](int16_t profile) {
    if (count < room.maxOpponents) room.opponents[count++].profile = profile;
  };
  auto listed = [&](int16_t profile) {
    for (int i = 0; i < count; ++i)
      if (room.opponents[i].profile == profile) return true;
    return false;
  };
  add(room.boss);
  for (int16_t f : forced)
    if (f >= 0 && f < roster) add(f);
  // Drawn from the free candidates only: a thin room shows fewer players.
  auto draw = [&](std::vector<int16_t>* pool, int until) {
    while (count < until && !pool->empty()) {
      const int at = Pick(static_cast<int>(pool->size()));
      add((*pool)[at]);
      // Removing the pick keeps a player from being drawn twice.
      pool->erase(pool->begin() + at);
    }
  };
  draw(&regulars, n);
  std::vector<int16_t> visitors;
  for (int i = 0; i < roster; ++i) {
    const OpponentProfile* p = RosterProfile(i);
    if (IsRoomBoss(i) || p->level == room.number || listed(static_cast<int16_t>(i))) continue;
    // A visitor is as strong as the room's boss or one level weaker, judged by roster ratings.
    const int level = GetLevel(p->rating);
    if (level == bossLevel || level == bossLevel - 1) visitors.push_back(static_cast<int16_t>(i));
  }
  // Visitors get only the places left. With 8 places, 5 taken and at most 2 visitors, the count is
  // drawn from 0 to 2, then cut to the candidates there are.
  int v = std::min<int>(room.maxVisitors, room.maxOpponents - count);
  v = v <= 0 ? 0 : CountFrom(0, v);
  v = std::min<int>(v, static_cast<int>(visitors.size()));
  draw(&visitors, count + v);
  // The final boss takes a free place one time in five, and only while his bankroll stands at
  // exactly its full scaled amount.
  if (!listed(m_finalBoss) && m_finalBoss >= 0 && m_finalBoss < roster && count < room.maxOpponents &&
      Random() < 0.2 && m_state.finalBossBankroll == kFinalBossBankroll * MoneyScale())
    add(m_finalBoss);
  for (int i = 0; i < count; ++i) {
    CareerOpponent& e = room.opponents[i];
    const OpponentProfile* p = RosterProfile(e.profile);
    e.minBet = p ? p->amount1 : 0;
    e.maxBet = p ? p->amount2 : 0;
    e.bet = 0;
    e.handicap = 0;
    e.level = static_cast<int8_t>(GetLevel(OpponentRating(e.profile)));
  }
  return static_cast<int16_t>(count);
}

int CareerPlay::GetBestCuePrice() const {
  int best = 0;
  for (int slot = 0; slot < 3; ++slot) best = std::max(best, CareerSlotCuePrice(m_playerRecord, slot));
  return best;
}

// Places the best cue's price on a logarithmic scale where 180 gives 0 and the dearest cue gives
// 1. With a dearest cue of 1800, a price of 570 gives about 0.5. Prices from 101 to 179 give a
// negative factor.
double CareerPlay::GetCueFactor() const {
  const int p = GetBestCuePrice();
  // A catalogue whose dearest cue costs 180 or less gives no scale.
  if (p <= 100 || m_maxCuePrice <= 180) return 0.0;
  return (std::log10(static_cast<double>(p)) - std::log10(180.0)) /
         (std::log10(static_cast<double>(m_maxCuePrice)) - std::log10(180.0));
}

// Gives each player a bet, or -1 for a refusal. playable counts those who will play, the final
// boss left out; a better cue raises the bets and makes refusals rarer.
void CareerPlay::SetBets() {
  CareerRoom& room = *m_currentRoom;
  const int k = m_state.roomIndex;
  const int n = room.opponentCount;
  const double f = GetCueFactor();
  int playable = 0;
  bool affordable = false;
  for (int i = 0; i < n; ++i) {
    CareerOpponent& e = room.opponents[i];
    if (e.profile == m_finalBoss) {
      if (k != m_finalRoom) {
        const double r1 = Random(), r2 = Random();
        // The floor at 0 is needed because the cue factor can be negative. Away from his own room
        // this bet cannot be taken up: CanPlayOpponent turns the human away first.
        e.bet = BetFrom(e, std::max(0.0, 0.6 * r1 + 0.4 * f * r2));
      } else {
        e.bet = e.minBet;
      }
      continue;
    }
    // The profile is checked as well as the position, since without a rival in the roster somebody
    // else stands at position 1.
    if (k == 0 && i == 1 && e.profile == m_garageRival) {
      e.bet = 30;
      ++playable;
      if (30 <= m_state.wallet) affordable = true;
      continue;
    }
    if (k == 4 && (i == 1 || i == 2) && IsHardTimesRegularAt(static_cast<int16_t>(i))) {
      e.bet = 5000;
      ++playable;
      continue;
    }
    // The chance to refuse is 80% at factor 0, 40% at 0.5 and none at 1. Position 0 does not
    // refuse, and the last two may do so only when somebody before them plays; the very last can
    // be the final boss, who is not counted.
    if (i > 0 && (i < n - 2 || playable > 0) && Random() < 0.8 * (1.0 - Clamp01(f))) {
      e.bet = -1;
      continue;
    }
    const double r1 = Random(), r2 = Random();
    e.bet = BetFrom(e, 0.4 * r1 + 0.6 * f * r2);
    ++playable;
    if (k == 0 && e.bet <= m_state.wallet) affordable = true;
  }
  if (k == 0 && !affordable)
    for (int i = 2; i < n; ++i)
      if (room.opponents[i].minBet <= m_state.wallet) {
        room.opponents[i].bet = m_state.wallet;
        break;
      }
  // A refusal's -1 stays negative under a positive scale, so the test for a negative bet still
  // works.
  const int scale = MoneyScale();
  for (int i = 0; i < n; ++i) room.opponents[i].bet *= scale;
}

// Accepts either regular at position 1 or 2, the places PickOpponents gives them right after the
// boss.
bool CareerPlay::IsHardTimesRegularAt(int16_t position) const {
  if (m_state.roomIndex != 4 || !m_currentRoom || position < 1 || position > 2 ||
      position >= m_currentRoom->opponentCount)
    return false;
  const int16_t p = m_currentRoom->opponents[position].profile;
  return p == m_hardTimesRegulars[0] || p == m_hardTimesRegulars[1];
}

void CareerPlay::SetHandicaps() {
  CareerRoom& room = *m_currentRoom;
  for (int i = 0; i < room.opponentCount; ++i) {
    CareerOpponent& e = room.opponents[i];
    if (m_state.difficulty >= 3 || IsHardTimesRegularAt(static_cast<int16_t>(i)))
      e.handicap = 0;
    else
      e.handicap = static_cast<int16_t>(HandicapFor(e.profile, m_matchLength));
  }
}

// The human's rating is first lowered by 300, 200 or 100, so he is treated as weaker than he is,
// and the help is limited to a share of the match. Difficulty 3 and above must return early, as
// the tables have three entries.
int CareerPlay::HandicapFor(int16_t profile, int length) const {
  const int d = m_state.difficulty;
  if (d >= 3) return 0;
  static const double kShare[3] = {0.5, 0.45, 0.4};
  static const int kLower[3] = {300, 200, 100};
  const double u = kShare[d];
  const int h = std::max(0, HumanRating() - kLower[d]);
  const int o = OpponentRating(profile);
  const int type = m_state.gameCode;
  int v;
  if (type == 13) {
    static const int kDivisor[6] = {50, 45, 30, 24, 18, 12};
    // Example: an opponent at 1800 is level 3, divisor 24; against a lowered 1300 that is 500 / 24
    // = 20, below the limit of 67 at difficulty 1.
    v = (o - h) / kDivisor[GetLevel(o)];
    v = std::min(v, static_cast<int>(u * 150));
  } else if (type == 15) {
    if (o > 2000) {
      // The length passed in is not used for this type. At difficulty 1 an opponent at 2200 gives
      // 45 + 22 = 67, with a limit of 30.
      const int l = d == 1 ? 45 + static_cast<int>((o - 2000) / 400.0 * 45) : 50;
      v = UI_CalcHandicap(o, h, 15, l, static_cast<int>(l * u));
    } else {
      v = UI_CalcHandicap(o, h, 15, 45, static_cast<int>(u * 45));
    }
  } else {
    v = UI_CalcHandicap(o, h, type, length, static_cast<int>(length * u + 0.5));
  }
  // Applied after the limit, so the result may pass it; 6 becomes 7.
  if (type == 1 && o > 2200 && d == 1) v = static_cast<int>(1.2 * v);
  // A negative handicap is one the human gives, which difficulty 0 rules out.
  if (d == 0 && v < 0) v = 0;
  return v;
}

void CareerPlay::Say(int16_t profile, const char* text) {
  char title[160];
  GE_snprintf(title, sizeof title, "%s %s", Nickname(profile), Text("Says"));
  links::Career().ShowMessage(title, text);
}

// Each refusal except a bad position shows its message here, so callers need not. After the career
// is complete a random draw takes part, so asking twice about one position can give different
// answers.
bool CareerPlay::CanPlayOpponent(int16_t position) {
  if (!m_currentRoom || position < 0 || position >= m_currentRoom->opponentCount) return false;
  const CareerOpponent& e = m_currentRoom->opponents[position];
  if (e.profile == m_finalBoss) {
    if (m_state.finalBossBankroll <= 0) {
      Say(e.profile, Text("I have nothing left to bet.  You've already taken all my money."));
      return false;
    }
    if (m_state.roomIndex != m_finalRoom) {
      FinalBossRefuses();
      return false;
    }
  }
  if (e.bet < 0) {
    Say(e.profile, Text("Hey buddy. I said I didn't want to play. Get lost!"));
    return false;
  }
  if (IsComplete() && m_state.roomIndex != 5 && !IsHardTimesRegularAt(position) && Random() > 0.8) {
    Say(e.profile,
        Text("Word has traveled around that you beat the best player in the world. There is no way "
             "I'm playing you!"));
    return false;
  }
  if (e.bet > m_state.wallet) {
    ShowRefusal(e.profile);
    return false;
  }
  return true;
}

void CareerPlay::FinalBossRefuses() {
  char title[160];
  GE_snprintf(title, sizeof title, "%s Says", Nickname(m_finalBoss));
  links::Career().ShowMessage(title,
                              Text("I won't play you here.  You must come to the beach house to play me."));
}

// With a best cue above 200 only the first five lines are drawn; the last two are kept for players
// with cheaper cues.
void CareerPlay::ShowRefusal(int16_t profile) {
  const char* text;
  if (IsRoomBoss(profile) && m_currentRoom)
    text = m_currentRoom->refusalLine;
  else if (GetBestCuePrice() > 200)
    text = m_refusalLines[Pick(5)];
  else
    text = m_refusalLines[Pick(7)];
  Say(profile, text);
}

// Skips refusals and zero bets. 999999 means that no bet was found, and CheckFoundMoney tests for
// that value.
int CareerPlay::GetLowestBet() const {
  int lowest = 999999;
  if (!m_currentRoom) return lowest;
  for (int i = 0; i < m_currentRoom->opponentCount; ++i) {
    const int bet = m_currentRoom->opponents[i].bet;
    if (bet > 0 && bet < lowest) lowest = bet;
  }
  return lowest;
}

bool CareerPlay::CheckFoundMoney() {
  if (m_state.roomIndex != 0) return false;
  const int lowest = GetLowestBet();
  // Without a positive bet there is nothing to reach.
  if (lowest == 999999) return false;
  if (GetTotalAssets() >= lowest) return false;
  // The amount must be worked out before the wallet is overwritten: a wallet of 10 and a lowest
  // bet of 30 report 20 found. The 64-bit difference cannot overflow when the wallet is negative.
  FoundMoney(static_cast<int>(std::min<int64_t>(int64_t{lowest} - m_state.wallet, INT32_MAX)));
  m_state.wallet = lowest;
  UpdateScore();
  Save();
  return true;
}

// Only shows the message; the caller changes the wallet. Each of the six texts serves as a format
// string for the one int amount.
void CareerPlay::FoundMoney(int amount) {
  char text[320];
  GE_snprintf(text, sizeof text, m_foundMoneyTexts[Pick(6)], amount);
  links::Career().ShowMessage(Text("Found Money!"), text);
}

int CareerPlay::GetFinalBossStakeCap() const {
  int64_t cap = std::min(m_state.finalBossBankroll, kFinalBossBankroll * MoneyScale());
  // Doubled in 64 bits, then brought back within the career's money limit.
  if (IsComplete()) cap *= 2;
  return ClampMoney(cap);
}

int CareerPlay::GetFinalBossStake() const {
  int x = std::min(m_state.finalBossBankroll, m_state.wallet);
  const int cap = GetFinalBossStakeCap();
  if (x < cap) x = cap;
  return std::min(x, 10000);
}
