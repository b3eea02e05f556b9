/*
 * Turns game codes and numbers into what the status display shows: panel visibility, banners,
 * headers and short texts. The functions keep no state and work from their arguments and the text
 * tables alone, so the same input gives the same result. Codes without a rule of their own mostly
 * give an empty text, but an unknown result code in BannerFor becomes a foul banner.
 */
#include "dialogs/status/StatusRules.h"

#include <cstdio>

#include "dialogs/status/StatusTexts.h"

namespace status {

// Forced off beats everything, then playback or forced on beats the level. With hudLevel 1, level
// 2 panels are hidden, yet they appear when recorderState is 5.
bool PanelsShown(const ViewState& v, int level) {
  const bool playback = v.recorderState != 0 && v.recorderState != 4;
  return (v.hudLevel >= level || v.displayMode == 1 || playback) && v.displayMode != 2;
}

namespace {
constexpr size_t kBannerChars = 131;  // the banner buffer holds 132 with the terminator

std::string Cut(std::string s) {
  // Counts bytes and leaves room for the terminator.
  if (s.size() > kBannerChars) s.resize(kBannerChars);
  return s;
}

// A foul text, or the result text when the rules left no foul code; codes past
// both tables read "FOUL" rather than nothing.
std::string FoulOrResult(int resultCode, int foulCode) {
  if (foulCode != 0) return FoulText(foulCode);
  const char* r = ResultText(resultCode);
  // An empty table entry falls back to the text of result 3, so the banner is not blank.
  return *r ? r : ResultText(3);
}
}  // namespace

Banner BannerFor(int resultCode, int foulCode, const char* lagName) {
  Banner b;
  // Result 0 is the only code that leaves the screen alone; 6 changes it through the message box
  // and sets no picture.
  b.changes = resultCode != 0;
  switch (resultCode) {
    case 0:
      break;
    case 1:
      b.picture = "GameOver_IconHi.tga", b.colour = 0xFFFF00;
      break;
    case 4:
      b.picture = "Miscall_IconHi.tga", b.colour = 0xFF0000, b.textShown = true;
      break;
    case 5:
      b.picture = "TurnPassed_IconHi.tga", b.colour = 0xFF;
      // A passed turn shows text only when a foul code explains it.
      if (foulCode != 0) b.textShown = true, b.text = FoulText(foulCode);
      break;
    case 6:
      b.messageBox = true;
      break;
    case 7:
      b.picture = "PushOut_IconHi.tga", b.colour = 0xFF;
      break;
    case 8:
      b.picture = "PushPassed_IconHi.tga", b.colour = 0xFF;
      break;
    case 9:
      b.picture = "IllegalShot_IconHi.tga", b.colour = 0xFF0000, b.textShown = true;
      b.text = FoulOrResult(resultCode, foulCode);
      break;
    case 10:
      b.picture = "Pushing_IconHi.tga", b.colour = 0xFF;
      break;
    case 11:
      b.picture = "Safety_IconHi.tga", b.colour = 0xFF;
      break;
    case 12:
      b.picture = "Lag_IconHi.tga", b.colour = 0xFF;
      if (foulCode != 0) {
        b.textShown = true;
        // Code 49 stands alone, while other codes are followed by the player's name.
        b.text = foulCode == 49 ? std::string(FoulText(49))
                                : std::string(FoulText(foulCode)) + " " + (lagName ? lagName : "");
      }
      break;
    default:  // 2, 3 and every code above 12
      b.picture = "Foul_IconHi.tga", b.colour = 0xFF0000, b.textShown = true;
      b.text = FoulOrResult(resultCode, foulCode);
      break;
  }
  // Applied after the switch so that the limit holds for every case.
  b.text = Cut(b.text);
  return b;
}

// Codes 52 to 58 use the same first line as code 2 and add the reason on a second line. Codes
// outside those handled give an empty text.
std::string GameOverText(int gameType, int foulCode, const char* name, bool demo) {
  if (demo || gameType == 30) return "";
  const std::string n = name ? name : "";
  std::string t;
  if (foulCode == 0)
    t = "DRAW DECLARED";
  else if (foulCode == 1)
    t = n + " " + FoulText(1);
  else if (foulCode == 2 || (foulCode >= 52 && foulCode <= 58)) {
    t = n + " " + FoulText(2);
    if (foulCode >= 52) t += std::string("\n") + LossReasonText(foulCode);
  } else if (foulCode == 3)
    t = n + " " + FoulText(3);
  return Cut(t);
}

// Works out the career player's result from who is concerned. Code 1 with concerned 0 is a win:
// stake 50 and wallet 200 give "Wins $50" and a purse of $250. Code 2 with concerned 0 is a loss
// and leaves $150.
std::string MoneyGameOverText(int foulCode, int concerned, const char* name, int stake, int wallet) {
  bool won;
  if (foulCode == 1)
    won = concerned == 0;
  else if (foulCode == 2 || (foulCode >= 52 && foulCode <= 58))
    won = concerned != 0;
  else if (foulCode == 3)
    won = concerned == 1;
  else
    return "";
  char head[132], purse[64];
  // A long name is truncated to fit head, and the final Cut can then shorten or drop the purse
  // sentence.
  std::snprintf(head, sizeof head, "%s %s $%d.  ", name ? name : "", won ? "Wins" : "Loses", stake);
  std::snprintf(purse, sizeof purse, "You now have $%d in your wallet.",
                won ? wallet + stake : wallet - stake);
  return Cut(std::string(head) + purse);
}

std::string MoneyText(int amount) {
  char buf[32];
  if (amount >= 1000)
    std::snprintf(buf, sizeof buf, "$%d,%03d", amount / 1000, amount % 1000);
  else
    std::snprintf(buf, sizeof buf, "$%d", amount);
  return buf;
}

// The type header and up to three column headers; an empty string means no header. cowboyVariant
// matters for type 11 only. The pointers are to string literals, so the result can be kept.
Headers HeadersFor(int gameType, int cowboyVariant) {
  switch (gameType) {
    case 2:
    case 4:
    case 5:
    case 6:
      return {"Low", {"Gms", "", ""}};
    case 3:
      return {"Low", {"Pts", "Gms", ""}};
    case 7:
    case 8:
    case 10:
    case 12:
      return {"", {"Balls", "Gms", ""}};
    case 9:
    case 14:
      return {"Ball On", {"Pts", "Gms", ""}};
    case 11:
      return {cowboyVariant == 1 ? "Type" : "", {"Pts", "Gms", "Run"}};
    case 1:
    case 16:
    case 17:
    case 23:
    case 24:
    case 25:
      return {"", {"Pts", "Gms", "Run"}};
    case 15:
      return {"Ball On", {"Pts", "Gms", "Brk"}};
    case 22:
      return {"", {"Pts", "Gms", "Brk"}};
    case 18:
    case 19:
    case 20:
    case 21:
    case 26:
    case 27:
    case 28:
      return {"Type", {"Gms", "", ""}};
    case 30:
      return {"Low", {"One Pocket", "3-Ball", "Rotation"}};
    default:
      return {"", {"", "", ""}};
  }
}

std::string ReplayRateText(int exponent) {
  if (exponent >= 0) return "1";
  // An exponent of -2 gives "1/4". The cap at 30 keeps the shift within a 32-bit int, and testing
  // before negating avoids overflow for the lowest int.
  const int shift = exponent < -30 ? 30 : -exponent;
  char buf[32];
  std::snprintf(buf, sizeof buf, "1/%d", 1 << shift);
  return buf;
}

std::string RaceText(int gameType, int matchLength, int pointsPerGame) {
  char buf[64];
  switch (gameType) {
    case 1:
    case 16:
    case 17:
    case 22:
    case 23:
    case 24:
    case 25:
      std::snprintf(buf, sizeof buf, "%dg, %dp", matchLength, pointsPerGame);
      return buf;
    case 30:
      return "";
    default:
      // Anything below 2 takes the singular, so 1 reads "1 game" and 3 reads "3 games".
      std::snprintf(buf, sizeof buf, "%d %s", matchLength, matchLength < 2 ? "game" : "games");
      return buf;
  }
}

std::string HandicapText(int kind, bool teamPlay, int side, int value, int secondRace) {
  const char* letter = teamPlay ? "T" : "P";
  char buf[64];
  switch (kind) {
    case 1:
    case 2:
      // side counts from 0 but is shown from 1: kind 1, side 0, value 2 without teams reads "P1, 2
      // gms".
      std::snprintf(buf, sizeof buf, "%s%d, %d %s", letter, side + 1, value, kind == 1 ? "gms" : "pts");
      return buf;
    case 3: {
      struct Mask {
        int mask;
        const char* name;
      };
      // Bit n - 1 stands for ball n, apart from the "last 2" entry. 24 is 8 + 16, balls 4 and 5,
      // hence "4 out"; 192 and 448 both start at ball 7, without and with ball 9. Only exact
      // matches are named.
      static constexpr Mask kMasks[] = {
          {4, "3 ball"},  {8, "4 ball"},   {16, "5 ball"},  {24, "4 out"},  {28, "3 out"},    {32, "6 ball"},
          {64, "7 ball"}, {128, "8 ball"}, {192, "7 out"},  {448, "7 out"}, {224, "6 out"},   {480, "6 out"},
          {240, "5 out"}, {496, "5 out"},  {256, "9 ball"}, {384, "8 out"}, {32768, "last 2"}};
      for (const Mask& m : kMasks)
        if (m.mask == value) {
          std::snprintf(buf, sizeof buf, "%s%d,%s", letter, side + 1, m.name);
          return buf;
        }
      return "";
    }
    case 4:
      // The two numbers change places with the side: value 5 and secondRace 7 read "P1,7-5" for
      // side 0 and "P2,5-7" for side 1.
      std::snprintf(buf, sizeof buf, "%s%d,%d-%d", letter, side + 1, side == 0 ? secondRace : value,
                    side == 0 ? value : secondRace);
      return buf;
    case 5:
      std::snprintf(buf, sizeof buf, "%s%d,$2-1", letter, side + 1);
      return buf;
    default:
      return "";
  }
}

const char* PlayNoticeText(int gameType, uint32_t shotFlags) {
  // The first match wins, so a free shot hides the second visit when both flags are set.
  if (shotFlags & 0x10000) return "You have a Free Shot";
  if (shotFlags & 0x20000) return "You have a 2nd Visit";
  if ((gameType == 27 || gameType == 28) && (shotFlags & 0x800))
    return "Full Snooker, rail hit not necessary";
  return "";
}

uint32_t AmplifyColour(bool on, uint32_t normal) { return on ? 0xFFFF0000u : normal; }

}  // namespace status
