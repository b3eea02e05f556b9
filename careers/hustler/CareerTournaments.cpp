// The money career's room tournaments: which day a room holds one, the
// offer's money, joining, starting the field through the tournament engine,
// and paying the place it reports.
#include <algorithm>

#include "careers/hustler/CareerPlay.h"
#include "careers/hustler/CareerServices.h"
#include "careers/hustler/Tourney.h"
#include "engine/lang/geLang.h"
#include "engine/log/geMessageLogger.h"
#include "engine/math/geRandom.h"
#include "engine/strings/geStrings.h"
#include "match/game/Game.h"
#include "profiles/players/UIDatabase.h"

namespace {

const geLang kLang;
const char* Text(const char* s) { return kLang.GetText(s); }

struct RoomTournament {
  int fee, players, added;
  float chance;
};
// The index is a room's position in m_rooms, not its number. A row of zeros means no tournament:
// with zero players TournamentPayouts pays nothing and StartTournamentMatch refuses. Fees and
// added money are amounts before MoneyScale.
const RoomTournament kRoomTournaments[CareerPlay::kRooms] = {
    {0, 0, 0, 0.0f},         {50, 4, 800, 0.30f},     {100, 8, 3200, 0.25f},
    {200, 16, 12000, 0.20f}, {500, 32, 30000, 0.20f}, {0, 0, 0, 0.0f},
};

// Rounds to a whole dollar, then cuts down to a multiple of 50, so 8360 becomes 8350 and the
// shares can add up to slightly less than the purse.
int R50(double x) { return static_cast<int>(x + 0.5) / 50 * 50; }
int R100(double x) { return static_cast<int>(x + 0.5) / 100 * 100; }

}  // namespace

int CareerPlay::TournamentFee(int i) { return i >= 0 && i < kRooms ? kRoomTournaments[i].fee : 0; }
int CareerPlay::TournamentPlayers(int i) { return i >= 0 && i < kRooms ? kRoomTournaments[i].players : 0; }
int CareerPlay::TournamentAddedMoney(int i) { return i >= 0 && i < kRooms ? kRoomTournaments[i].added : 0; }

// The result is a points target for game type 1 and a race length for the other types. Type 1 at
// room index 2 gives 30, type 2 at room index 4 gives 6. Unlisted types and rooms outside 1 to 4
// give 0.
int CareerPlay::TournamentLengthFor(int gameType, int roomIndex) {
  if (roomIndex < 1 || roomIndex > 4) return 0;
  const int k = roomIndex - 1;
  static const int kStraight[4] = {25, 30, 35, 40};
  static const int kNineBall[4] = {3, 4, 5, 6};
  static const int kThree[4] = {2, 3, 3, 4};
  static const int kFour[4] = {2, 3, 4, 5};
  static const int kTwelve[4] = {2, 2, 3, 3};
  static const int kBowlliards[4] = {1, 1, 1, 1};
  static const int kFourteen[4] = {1, 2, 3, 3};
  static const int kSnooker[4] = {1, 1, 2, 2};
  static const int kEight[4] = {2, 2, 3, 4};
  switch (gameType) {
    case 1:
      return kStraight[k];
    case 2:
    case 5:
    case 10:
      return kNineBall[k];
    case 3:
      return kThree[k];
    case 4:
    case 9:
      return kFour[k];
    case 12:
      return kTwelve[k];
    case 13:
      return kBowlliards[k];
    case 14:
      return kFourteen[k];
    case 15:
      return kSnooker[k];
    case 18:
    case 19:
    case 20:
    case 21:
    case 26:
    case 27:
    case 28:
      return kEight[k];
    default:
      return 0;
  }
}

bool CareerPlay::IsTournamentToday(int16_t roomNumber) {
  int i = kRooms;
  for (int j = 0; j < kRooms; ++j)
    if (m_rooms[j].number == roomNumber) {
      i = j;
      break;
    }
  // A number without a room holds no tournament.
  if (i >= kRooms || i == 0 || i == m_finalRoom) return false;
  // Each call draws anew, so two calls for the same room can disagree, and a caller that needs one
  // answer for the day has to keep it.
  return !(RandomFloat() > kRoomTournaments[i].chance);
}

void CareerPlay::OfferTournament(int16_t roomNumber) {
  int i = -1;
  for (int j = 0; j < kRooms; ++j)
    if (m_rooms[j].number == roomNumber) {
      i = j;
      break;
    }
  if (i < 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "CareerPlay::OfferTournament - Whut Whoa - no room %d", roomNumber);
    return;
  }
  // The room becomes current before the offer is built, because TournamentPayouts reads its room
  // from m_state.roomIndex. The final room becomes current too, but gets no offer.
  m_state.roomIndex = static_cast<int16_t>(i);
  m_currentRoom = &m_rooms[i];
  if (i == m_finalRoom) return;
  const int scale = MoneyScale();
  char text[256];
  GE_snprintf(
      text, sizeof text,
      Text("There is a tournament today at %s. The entry fee is $%d and sponsors have added $%d to the "
           "purse. The field is limited to the first %d players who sign up. Do you want to play in the "
           "tournament?"),
      Text(m_rooms[i].name), TournamentFee(i) * scale, TournamentAddedMoney(i) * scale, TournamentPlayers(i));
  int prizes[8];
  TournamentPayouts(prizes, 8);
  // Places three and four share one amount, as do five to eight, so four numbers describe all
  // eight places.
  const int amounts[4] = {prizes[0], prizes[1], prizes[2], prizes[4]};
  links::Career().ShowTournamentOffer(roomNumber, Text("Tournament Announcement"), text, amounts);
}

// Tests that the wallet covers the scaled fee but takes nothing from it. TournamentResult charges
// the fee together with any prize.
bool CareerPlay::JoinTournament() {
  const int fee = TournamentFee(m_state.roomIndex) * MoneyScale();
  if (fee > m_state.wallet) return false;
  links::Career().RequestTournament();
  return true;
}

// The array must hold eight values whatever size says, since all eight are cleared first and
// unpaid places stay 0. The return value is the number of paid places.
int CareerPlay::TournamentPayouts(int out[8], int size) const {
  (void)size;
  std::fill(out, out + 8, 0);
  const int room = m_state.roomIndex;
  if (room < 0 || room >= kRooms) return 0;
  const RoomTournament& t = kRoomTournaments[room];
  // The purse is all entry fees plus the added money, scaled. At a scale of 1, room index 3 gives
  // 16 * 200 + 12000 = 15200, split into 8350, 3800 and twice 1500.
  const double P = static_cast<double>(MoneyScale()) * (t.players * t.fee + t.added);
  switch (t.players) {
    case 4:
      out[0] = static_cast<int>(P);
      return 1;
    case 8:
      out[0] = R50(0.7 * P);
      out[1] = R50(0.3 * P);
      return 2;
    case 16:
      out[0] = R50(0.55 * P);
      out[1] = R50(0.25 * P);
      out[2] = out[3] = R50(0.1 * P);
      return 4;
    case 32:
      out[0] = R50(0.43 * P);
      out[1] = R100(0.21 * P);
      out[2] = out[3] = R100(0.1 * P);
      for (int i = 4; i < 8; ++i) out[i] = R50(0.04 * P);
      return 8;
    default:
      return 0;
  }
}

void CareerPlay::TournamentResult(int place) {
  CareerServices& s = links::Career();
  int net = -TournamentFee(m_state.roomIndex) * MoneyScale();
  int win = 0;
  if (place > 0 && place <= 8) {
    const int k = place - 1;
    int prizes[8];
    TournamentPayouts(prizes, 8);
    win = prizes[k];
    if (UIStatBlock* b = m_playerRecord ? m_playerRecord->Block(m_state.gameCode) : nullptr) {
      b->v[STAT_TOURNAMENT_MONEY] += static_cast<int16_t>(win);
      if (k == 0) b->v[STAT_TOURNAMENTS_WON] += 1;
      if (win > 0) b->v[STAT_TOURNAMENTS_IN_MONEY] += 1;
    }
    net += win;
    if (win > 0) {
      const char* title = Text(k == 0 ? "Tournament Winner" : "Tournament Place");
      const char* format =
          k == 0 ? "Congratulations you have won the tournament! Your winnings are $%d. You now have $%d in "
                   "your wallet."
          : k == 1 ? "You got 2nd Place! Your winnings are $%d. You now have $%d in your wallet."
          : k <= 3 ? "You placed third to fourth. Your winnings are $%d. You now have $%d in your wallet."
                   : "You placed fifth to eighth. Your winnings are $%d. You now have $%d in your wallet.";
      char text[512];
      // The wallet has not changed yet, so the message computes the new balance with the same
      // clamped sum that is stored below. Adding in 64 bits avoids overflow before ClampMoney
      // limits the result.
      GE_snprintf(text, sizeof text, Text(format), win, ClampMoney(int64_t{m_state.wallet} + net));
      s.ShowMessage(title, text);
    }
  }
  m_state.wallet = ClampMoney(int64_t{m_state.wallet} + net);
  UpdateScore();
  // A valid place can still pay nothing: third in a field of four reads prizes[2], which is 0.
  // Assets are tested after the wallet update, so a fee that took the last money counts.
  if (place < 1 || win == 0) {
    const char* title = Text("Tournament Over");
    const char* text = Text("You have finished out of the money.");
    if (GetTotalAssets() <= 0)
      s.ShowEventBox(CAREER_BOX_BANKRUPT, title, text);
    else
      s.ShowMessage(title, text);
  }
  Save();
}

bool CareerPlay::StartTourneyGame(const CareerMatchStart& start) { return links::Career().StartGame(start); }

bool CareerPlay::StartTournamentMatch() {
  CareerRoom* room = m_currentRoom;
  const int index = m_state.roomIndex;
  const int players = TournamentPlayers(index);
  if (!room || !g_Tourney || players <= 0) {
    geLogPrintf(g_MessageLogger, 0, 0,
                "CareerPlay::StartTournamentMatch - Whut Whoa - no tournament in room %d", index);
    return false;
  }
  m_matchLength = TournamentLengthFor(m_state.gameCode, index);
  CareerMatchStart start;
  const int type = m_state.gameCode;
  start.gameType = type;
  // Type 1 carries its length as a points target with a race of 1. The other types carry it as a
  // race without a points target.
  if (type == 1) {
    start.raceLength = 1;
    start.pointsTarget = m_matchLength;
  } else {
    start.raceLength = m_matchLength;
    start.pointsTarget = 0;
  }
  GE_snprintf(start.room, sizeof start.room, "%s", room->name);
  start.humanId = m_playerId;
  start.table = TableSettings();
  start.tablePreset = TablePresetFor(m_state.difficulty);
  start.trainingAids = m_state.difficulty == 0 && type != 12 ? (room->number == 0 ? 2 : 1) : 0;
  if (g_Game) start.rules = g_Game->GetDefaultRuleOptions(type, 0);
  // The engine draws the field and launches the first match itself, coming back through
  // StartTourneyGame, so the settings must be complete by now. The arguments ask for handicaps and
  // for format 0, single elimination.
  if (!g_Tourney->Start(start, players, 1, 1, 0, start.raceLength, 0)) {
    // Nothing runs and nothing is saved as in a tournament: the fee stays in the wallet.
    geLogPrintf(g_MessageLogger, 0, 0,
                "CareerPlay::StartTournamentMatch - Whut Whoa - the tournament did not start");
    return false;
  }
  Save();
  return true;
}
