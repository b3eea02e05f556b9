#pragma once
// The decisions of the status display that depend on the game alone: which
// panels show at a Status HUD level, the banner of a shot result, the score
// column headers of a game type and the indicator texts.
#include <cstdint>
#include <string>

namespace status {

// What the visibility rule reads.
struct ViewState {
  int hudLevel = 3;       // "Status HUD" preference
  int displayMode = 0;    // 0 follow the preference, 1 forced on, 2 forced off
  int recorderState = 0;  // 0 none, 4 recording, others play back
};
// Level 1 panels, 2 trays and trick title, 3 legend.
bool PanelsShown(const ViewState& v, int level = 1);

struct Banner {
  bool changes = false;     // false: the screen stays as it is
  bool messageBox = false;  // the match-quit box instead of a banner
  const char* picture = "";
  uint32_t colour = 0;
  bool textShown = false;
  std::string text;
};
// The banner of a result code and foul code; lagName is the display name of
// the player concerned (lag banner).
Banner BannerFor(int resultCode, int foulCode, const char* lagName);

// The game-over text (no career): name and foul code; game type 30 and demo games empty.
std::string GameOverText(int gameType, int foulCode, const char* name, bool demo);

// A career money game's text at the match's end: foul code 1 the concerned
// player won, 2 and 52 to 58 lost, 3 resigned; concerned is the player index
// (0 the career player). The stake and the wallet before the game in dollars.
std::string MoneyGameOverText(int foulCode, int concerned, const char* name, int stake, int wallet);
// "$%d" below 1,000, else "$%d,%03d" (one thousands separator only).
std::string MoneyText(int amount);

struct Headers {
  const char* type;
  const char* col[3];
};
Headers HeadersFor(int gameType, int cowboyVariant);

// "1" at normal speed, else "1/d" with d = 2^-exponent.
std::string ReplayRateText(int exponent);

// The race box: points games "%dg, %dp", type 30 empty, else "%d game(s)".
std::string RaceText(int gameType, int matchLength, int pointsPerGame);
// The handicap box ("" for kind 0 and for values the settings never produce).
std::string HandicapText(int kind, bool teamPlay, int side, int value, int secondRace);
// The extra play notice by shot flags.
const char* PlayNoticeText(int gameType, uint32_t shotFlags);
// The mouse text's colour for the amplify state: turning it off gives the
// control's normal colour back rather than a colour with no alpha.
uint32_t AmplifyColour(bool on, uint32_t normal);

}  // namespace status
