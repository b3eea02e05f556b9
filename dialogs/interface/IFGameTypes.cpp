/*
 * Holds a fixed catalogue of games under the codes 0 to 28, and the set-up checks built on those
 * codes. A list number and a position become a code through IFGetGameType; the code then indexes
 * kGames for the texts and the icon, or picks a case in the player and table checks. Texts are
 * stored in English and pass through IFText when they are asked for. Both checks answer true
 * silently, and show an OK box before they answer false. IFFormatMoney stands apart from the codes
 * and builds its digits from the right.
 */
#include "dialogs/interface/IFGameTypes.h"

#include <cstdint>
#include <cstring>

#include "dialogs/interface/DialogsLink.h"
#include "dialogs/interface/IFMessageBox.h"
#include "engine/log/geMessageLogger.h"
#include "engine/strings/geStrings.h"
#include "match/game/Game.h"

namespace {

// The numbers are rows of kGames, in the order of the list positions: 2 is 9-Ball, then 21 is
// 8-Ball World Rules. Codes 0 (Practice) and 25 (Balkline Billiards) are in none of the four
// lists, although both have texts.
constexpr int kList0[] = {2,  21, 15, 28, 4,  1,  7,  8,  3,  5,  6,  10, 9, 14,
                          12, 13, 27, 26, 20, 18, 19, 11, 22, 16, 17, 23, 24};
constexpr int kList1[] = {2, 21, 15, 28, 4, 1, 27, 26, 20, 18, 19, 5, 3, 10, 14, 12, 13};
constexpr int kList2[] = {2, 21, 15, 28, 4, 27, 1};
constexpr int kList3[] = {5, 2, 18};

// The arrays differ in length and a bare pointer does not carry one, so the count travels with it
// and is the bound that IFGetGameType tests.
struct GameList {
  const int* codes;
  int count;
};
// The counts are written by hand. After a change to a list above, its number here must follow: too
// high reads past the array, too low hides the last codes.
constexpr GameList kLists[] = {{kList0, 27}, {kList1, 17}, {kList2, 7}, {kList3, 3}};

// Both the size of kGames and the limit in Named. Raised without a new row, it would leave a row
// of null pointers that Named still accepts.
constexpr int kNamedCodes = 29;

struct GameText {
  // The English name doubles as the key that IFText hands to the language table, so a reworded
  // name needs a matching entry there. The same goes for summary.
  const char* name;
  const char* icon;
  const char* summary;
};

// The row number is the game code, and the lists above and the switches below use the same numbers
// as plain literals. Inserting or moving a row would shift all later codes, so a new game belongs
// at the end.
constexpr GameText kGames[kNamedCodes] = {
    {"Practice", nullptr, "Practice"},
    {"Straight Pool", "icons/StraightPool_Icon.tga",
     "Pocket any ball, each is worth 1 point. Rack the balls when one ball is left on the table. When the "
     "points "
     "goal is reached, the game is won."},
    {"9-Ball", "icons/9Ball_Icon.tga",
     "Pocket the 9-ball to win. Low ball must be hit first. Balls pocketed after hitting the low ball are "
     "legal."},
    {"Rotation", "icons/Rotation_Icon.tga",
     "Score points by ball number pocketed. Low ball must be hit first. Balls pocketed after hitting the low "
     "ball "
     "are scored. Winner is the first to score 61 or more points."},
    {"10-Ball", "icons/10Ball_Icon.tga",
     "Pocket the 10-ball to win. Low ball must be hit first. Balls pocketed after hitting the low ball are "
     "legal."},
    {"6-Ball", "icons/6Ball_Icon.tga",
     "Pocket the 6-ball to win. Low ball must be hit first. Balls pocketed after hitting the low ball are "
     "legal."},
    {"3-Ball", "icons/3Ball_Icon.tga",
     "Make all 3 balls to win the game. Low ball must be hit first. Balls pocketed after hitting the low "
     "ball are "
     "legal."},
    {"One Pocket", "icons/OnePocket_Icon.tga",
     "Make 8 balls in your pocket to win. Each player gets one corner pocket. One Pocket is like chess on a "
     "pool "
     "table."},
    {"Bank Pool", "icons/BankPool_Icon.tga",
     "Make 8 balls to win the game. All shots must be banked. No straight shots. All banks must be clean."},
    {"15-Ball", "icons/15Ball_Icon.tga",
     "Score points by ball number pocketed. The first player to reach 61 or more points is the winner."},
    {"Basic Pocket Billiards", "icons/BasicPocketBilliards_Icon.tga",
     "Play all balls. Shoot into any pocket. The first to pocket 8 balls is the winner."},
    {"Cowboy", "icons/Cowboy_Icon.tga",
     "101 points wins. 1-90 are scored by making any of 3 balls or a carom on any ball, 91-100 are scored by "
     "carom "
     "shots. Point 101 is scored by a carom of the cue ball off the 1-ball into a called pocket."},
    {"Honolulu", "icons/Honolulu_Icon.tga",
     "Pocket 8 balls to win the game. Each shot must be a combo, bank, billiard, or kick shot (or a "
     "combination of "
     "these). Straight shots are not allowed."},
    {"Bowlliards", "icons/Bowlliards_Icon.tga",
     "Scoring is the same as 10-Pin Bowling. Make all balls in one turn for a strike. Make all balls in 2 "
     "turns for "
     "a spare. One game consists of 10 racks."},
    {"Cribbage", "icons/Cribbage_Icon.tga",
     "Pocket 2 consecutive balls whose ball numbers total 15 to score a point. 5 points wins. The 15-ball is "
     "legal "
     "only after all other balls are pocketed and counts as 1 point."},
    {"Snooker", "icons/Snooker_Icon.tga",
     "Pot (pocket a ball) a red then a colour until all the reds are gone, then pot the colours in value "
     "order. "
     "Highest score wins. Visit Loch Lomond for a full size snooker table."},
    {"3 Cushion Billiards", "icons/ThreeCushionBilliards_Icon.tga",
     "Win by reaching the point goal. Score 1 point when a carom is played off other 2 balls. To be legal, 3 "
     "rails "
     "must be hit during the carom before the 2nd ball is hit."},
    {"1 Cushion Billiards", "icons/OneCushionBilliards_Icon.tga",
     "Win by reaching the point goal. Score 1 point when a carom is played off other 2 balls. To be legal, 1 "
     "rail "
     "must be hit during the carom before the 2nd ball is hit."},
    {"8-Ball US2", "icons/8Ball_Icon.tga",
     "Shoot either solids or stripes. Pocket all of your balls before rolling in the 8-ball to win. "
     "Alternate US "
     "League rules apply."},
    {"8-Ball US Bar", "icons/8Ball_Icon.tga",
     "Shoot either solids or stripes. Pocket all of your balls before rolling in the 8-ball to win. Casual "
     "US rules "
     "apply."},
    {"8-Ball Pub Old #2", "icons/8BallPub1_Icon.tga",
     "Choose reds or yellows. Pot the 8-ball after your balls are pocketed to win the game. Old Pub rules #2 "
     "apply."},
    {"8-Ball World Rules", "icons/8Ball_Icon.tga",
     "Shoot either solids or stripes. Pocket all of your balls before rolling in the 8-ball to win. World "
     "Rules "
     "apply."},
    {"English Billiards", "icons/EnglishBilliards_Icon.tga",
     "Win by reaching the point goal. A cannon (hit other 2 balls with the cue ball) scores 2 points. An "
     "in-off "
     "(when a the cue ball is carommed into a pocket)scores 2 points off the white(other cue ball) and 3 "
     "points off "
     "the red, a pot (pocket a ball) white scores 2 and a pot red scores 3. You can do multiples of these on "
     "the "
     "same shot."},
    {"Straight Rail Billiards", "icons/Straightrail_Icon.tga",
     "Win by reaching the point goal. Score 1 point when a carom is played off other 2 balls. Any 2 ball "
     "carom is "
     "legal but only 3 in a row from a crotch (table corner)."},
    {"4 Ball Caroms", "icons/FourBallCarom_Icon.tga",
     "Win by reaching the point goal. Score 1 point when a carom is played off 2 balls, 2 points when a "
     "carom is "
     "played off 3 balls."},
    {"Balkline Billiards", "icons/Balkline_Icon.tga",
     "Win by reaching the point goal. Score 1 point when a carom is played off 2 balls, 2 points when a "
     "carom is "
     "played off 3 balls."},
    {"8-Ball Pub Old #1", "icons/8BallPub1_Icon.tga",
     "Choose reds or yellows. Pot the 8-ball after your balls are pocketed to win the game. Old Pub #1 rules "
     "apply."},
    {"8-Ball Pub World Rules", "icons/8BallPub2_Icon.tga",
     "Choose reds or yellows. Pot the 8-ball after your balls are pocketed to win the game. World Pub rules "
     "apply."},
    {"Black Ball", "icons/8BallPub2_Icon.tga",
     "Choose reds or yellows. Pot the 8-ball after your balls are pocketed to win the game. Black Ball rules "
     "apply."},
};

// Guards the lookups in kGames, because codes may come from files and lie outside the table.
bool Named(int code) { return code >= 0 && code < kNamedCodes; }

// The box has no callback and request code 0, so nothing here waits for the player's click. The
// caller learns of the refusal from the check's false result.
void ShowCheckMessage(const char* title, const char* text) {
  IFMessageBox(nullptr, 0, title, text, "OK", nullptr, nullptr, false, false, 0, true, false, 1);
}

// Table kinds of a table description.
enum {
  // These values are compared with what TableKind returns and must stay equal to its numbering.
  // Kinds 0, 3 and 5 all count as pool tables below, while the pub table is a group of its own.
  TABLE_POOL_CHAMP = 0,
  TABLE_SNOOKER = 1,
  TABLE_BILLIARDS = 2,
  TABLE_POOL_BAR = 3,
  TABLE_POOL_PUB = 4,
  TABLE_POOL_TENFOOT = 5
};

}  // namespace

// Position 1 of list 3 gives kList3[1], which is 2, 9-Ball. The 0 for a bad list or position
// cannot be mistaken for an entry, since no list contains code 0.
int IFGetGameType(int position, int list) {
  if (list < 0 || list > 3) return 0;
  // Callers stay below the list's count; a position outside it answers 0 rather than reading past the list.
  if (position < 0 || position >= kLists[list].count) return 0;
  return kLists[list].codes[position];
}

// Valid positions run from 0 to one less than this, so 0 to 6 for list 2. An unknown list counts
// 0, and a loop over it does nothing.
int IFGetGameTypeCount(int list) { return list >= 0 && list <= 3 ? kLists[list].count : 0; }

const char* IFGetGameName(int code) { return Named(code) ? IFText(kGames[code].name) : nullptr; }

// An icon path is returned as it stands, without a language lookup, because it names a file and
// not a text.
const char* IFGetGameIcon(int code) {
  if (!Named(code)) return nullptr;
  // Practice has no icon file: its lookup yields the translated word instead of a path.
  return kGames[code].icon ? kGames[code].icon : IFText(kGames[code].name);
}

const char* IFGetGameDescription(int code) { return Named(code) ? IFText(kGames[code].summary) : nullptr; }

// For text that is formatted with %s, where the null of IFGetGameName must not arrive.
const char* IFGetGameNameOrUnknown(int code) { return Named(code) ? IFGetGameName(code) : IFText("Unknown"); }

// The limit is per game type, and 0 means that the code has no ring game here: Practice, codes
// outside the table, and the types that IFCheckPlayerCount refuses before it asks.
int IFGetMaxRingPlayers(const GameSettings& settings) {
  switch (settings.gameType) {
    case 1:
    case 2:
    case 4:
    case 11:
    case 16:
    case 17:
    case 22:
    case 23:
    case 24:
    case 25:
      return 6;
    case 3:
    case 5:
    case 9:
      return 5;
    case 6:
    case 10:
      return 4;
    case 8:
    case 12:
      // Bank Pool and Honolulu lose one place when gameFlags is 2, the short rack.
      // IFCheckPlayerCount repeats this test to choose its wording, so the two must change
      // together.
      return settings.rules.gameFlags == 2 ? 4 : 5;
    default:
      return 0;
  }
}

// Two stages: types for two players or teams are refused whatever the count, then the others are
// measured against IFGetMaxRingPlayers. Six players for 6-Ball (code 5) meet a limit of 5 and get
// the box; five pass.
bool IFCheckPlayerCount(const GameSettings& settings, int players) {
  char text[256];
  const int type = settings.gameType;
  switch (type) {
    case 7:
    case 13:
    case 14:
    case 15:
    case 18:
    case 19:
    case 20:
    case 21:
    case 26:
    case 27:
    case 28:
      // The format is translated before the name is filled in, since the language table can only
      // know the text with its %s still in place.
      GE_snprintf(text, sizeof(text), IFText("%s is only for 2 players or team play."),
                  IFGetGameNameOrUnknown(type));
      ShowCheckMessage("Illegal Game Selection", text);
      return false;
    default:
      break;
  }
  // Only the upper limit is tested, so a count of 0 or 1 passes. For code 0 the limit is 0 and any
  // positive count is refused.
  const int most = IFGetMaxRingPlayers(settings);
  if (players <= most) return true;
  const bool shortRack = (type == 8 || type == 12) && settings.rules.gameFlags == 2;
  GE_snprintf(text, sizeof(text),
              IFText(shortRack ? "A %s ring game using a short rack can only have %d players."
                               : "A %s ring game can only have %d players."),
              IFGetGameNameOrUnknown(type), most);
  ShowCheckMessage("Illegal Player Count", text);
  return false;
}

// Finds the kind of the named table, then compares it with the kind that the game type calls for.
// A type that belongs to no group below is accepted on any table.
bool IFValidateTable(const char* tableName, int gameType) {
  // The default table passes before any lookup, because it leaves the choice of a fitting table to
  // the program.
  if (tableName && std::strcmp(tableName, "DefaultTable") == 0) return true;
  DialogsLink& link = links::Dialogs();
  int index = link.TableIndex(tableName ? tableName : "");
  if (index < 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "gwQuickPlay2::ValidateDialogData - Whut Whoa - table index is -1");
    // An unknown name is judged as table 0 from here on, so TableKind does not get a negative
    // index.
    index = 0;
  }
  const int kind = link.TableKind(index);
  const char* problem = nullptr;
  switch (gameType) {
    case 15:
    // English Billiards is grouped with Snooker here and not with the billiard games, so a
    // billiards table is refused for it.
    case 22:
      if (kind != TABLE_SNOOKER)
        problem =
            "This game requires a Snooker table.  Please either set the Table to Default Table to let RH "
            "choose the proper table, choose a different game, or select a Snooker table.";
      break;
    case 16:
    case 17:
    case 23:
    case 24:
    case 25:
      if (kind != TABLE_BILLIARDS)
        problem =
            "Billiard games must be played on a billiards table.  Please either set the Table to Default "
            "Table to let RH choose the proper table, choose a different game, or select a Billiards table.";
      break;
    case 20:
    case 26:
    case 27:
    case 28:
      if (kind != TABLE_POOL_PUB)
        problem =
            "Pub Pool requires a Pub Pool Table.  Please either set the Table to Default Table to let RH "
            "choose the proper table, choose a different game, or select a Pub Pool table.";
      break;
    default:
      // The pool group is decided by Game::IsAmericanPoolGame and not by a list of codes, so a
      // change there also changes which games are held to a pool table.
      if (Game::IsAmericanPoolGame(gameType) && kind != TABLE_POOL_CHAMP && kind != TABLE_POOL_BAR &&
          kind != TABLE_POOL_TENFOOT)
        problem =
            "Pool games must be played on a championship or bar pool table.  Please either set the Table to "
            "Default Table to let RH choose the proper table, choose a different game, or select a Pool "
            "table.";
      break;
  }
  if (!problem) return true;
  ShowCheckMessage("Illegal Table Selection", IFText(problem));
  return false;
}

// Takes digits off the right end of a whole number and puts each at the front of the text. With
// cents, 12345.67 becomes 1234567 and then "$12,345.67"; without cents the fraction is dropped, so
// 999.99 gives "$999".
std::string IFFormatMoney(double amount, bool withCents) {
  // Adding 0.5 rounds to the nearest cent. 0.29 * 100 comes out just under 29 in binary, and the
  // cast alone would make it 28.
  uint32_t value = withCents ? static_cast<uint32_t>(static_cast<int64_t>(amount * 100.0 + 0.5))
                             : static_cast<uint32_t>(static_cast<int64_t>(amount));
  // Counts digit places from the units digit, which is 0; the two cent digits are -2 and -1. The
  // separators below depend on this.
  int position = withCents ? -2 : 0;
  std::string text;
  do {
    // A separator goes in before the digit to its left: the point ahead of the units digit, a
    // comma ahead of places 3, 6 and so on. No comma can lead the text, as it is added only when
    // another digit follows.
    if (position == 0 && withCents)
      text.insert(text.begin(), '.');
    else if (position > 0 && position % 3 == 0)
      text.insert(text.begin(), ',');
    text.insert(text.begin(), static_cast<char>('0' + value % 10));
    value /= 10;
    // Running until the units place is done pads small amounts: 0.05 is the value 5 and still
    // yields "$0.05", and 0 yields "$0".
    ++position;
  } while (value != 0 || position < 1);
  return "$" + text;
}
