#include "dialogs/status/StatusRules.h"

#include <cstdio>

#include "dialogs/status/StatusTexts.h"

namespace status {

bool PanelsShown(const ViewState& v, int level) {
  const bool playback = v.recorderState != 0 && v.recorderState != 4;
  return (v.hudLevel >= level || v.displayMode == 1 || playback) && v.displayMode != 2;
}

namespace {
constexpr size_t kBannerChars = 131;  // the banner buffer holds 132 with the terminator

std::string Cut(std::string s) {
  if (s.size() > kBannerChars) s.resize(kBannerChars);
  return s;
}

// A foul text, or the result text when the rules left no foul code; codes past
// both tables read "FOUL" rather than nothing.
std::string FoulOrResult(int resultCode, int foulCode) {
  if (foulCode != 0) return FoulText(foulCode);
  const char* r = ResultText(resultCode);
  return *r ? r : ResultText(3);
}
}  // namespace

Banner BannerFor(int resultCode, int foulCode, const char* lagName) {
  Banner b;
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
        b.text = foulCode == 49 ? std::string(FoulText(49))
                                : std::string(FoulText(foulCode)) + " " + (lagName ? lagName : "");
      }
      break;
    default:  // 2, 3 and every code above 12
      b.picture = "Foul_IconHi.tga", b.colour = 0xFF0000, b.textShown = true;
      b.text = FoulOrResult(resultCode, foulCode);
      break;
  }
  b.text = Cut(b.text);
  return b;
}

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
  const int shift = exponent < -30 ? 30 : -exponent;
  char buf[32];
  std::snprintf(buf, sizeof buf, "1/%d", 1 << shift);
  return buf;
}

}  // namespace status
