/*
 * Turns the status display's numeric codes into short texts and font names. The tables are private
 * to this unit; those of texts are read through Pick, which answers an index outside the table
 * with a fallback, while foul and loss reasons are fetched from GameRules::ReasonText.
 * FontSizeIndex works out a font entry from the size preference and the display scale, and
 * FontName turns an entry into a name. Nothing here changes after start-up, so the calls can come
 * in any order.
 */
#include "dialogs/status/StatusTexts.h"

#include <algorithm>
#include <cmath>

#include "match/rules/GameRules.h"

namespace status {
namespace {

// The position is the result code, so the order must stay: code 3 reads "FOUL", code 8 "PUSH OUT
// PASSED". A text added without raising kResultTextCount does not compile; a raised count without
// a text leaves a null pointer that Pick would hand out.
const char* const kResults[kResultTextCount] = {"MATCH OVER", "GAME OVER", "SCRATCH",
                                                "FOUL",       "MISCALL",   "TURN PASSED",
                                                "MATCH QUIT", "PUSH OUT",  "PUSH OUT PASSED"};

// Types 29 and 30 have no short name: they read "Unknown" like any code past the table.
const char* const kShortNames[kShortNameCount] = {
    "Practice",         "Straight Pool",     "9-Ball",
    "Rotation",         "10-Ball",           "6-Ball",
    "3-Ball",           "One Pocket",        "Bank Pool",
    "15-Ball",          "Basic Pocket",      "Cowboy",
    "Honolulu",         "Bowlliards",        "Cribbage",
    "Snooker",          "3-Cushion",         "1-Cushion",
    "8-Ball US2",       "8-Ball Bar",        "8-Ball Pub Old #2",
    "8-Ball World",     "English Billiards", "Straight Rail",
    "4 Ball Caroms",    "Balkline",          "8-Ball Pub Old #1",
    "8-Ball Pub World", "Black Ball"};

// The four empty entries cover modes 17 to 20, which read the same "" as a mode outside the table.
const char* const kModes[kModeTextCount] = {"Quit",
                                            "Reconfigure",
                                            "Aim",
                                            "Shoot",
                                            "View",
                                            "Move Ball",
                                            "Aim/Ball in Hand",
                                            "Undo",
                                            "Replay",
                                            "New Game",
                                            "Play",
                                            "Auto Line-Up",
                                            "Remote",
                                            "Opponent Think",
                                            "Aim/Push Out",
                                            "Opponent Shoot",
                                            "Playback",
                                            "",
                                            "",
                                            "",
                                            ""};

const char* const kMouse[kMouseTextCount] = {"",
                                             "Select Ball",
                                             "Position Ball",
                                             "Raise Butt",
                                             "Move Cuetip",
                                             "Rotate View",
                                             "Zoom View",
                                             "Center View",
                                             "Vary Hit Force",
                                             "Stroke Cue",
                                             "Line Up Shot",
                                             "Move View Center",
                                             "Track Interval"};

const char* const kSuffixes[3] = {"", "/Fine Tune", "/Amplify"};

// The steps are uneven: one point up to entry 7 (14), two points up to entry 14 (28), then four or
// six.
const char* const kFonts[kFontCount] = {
    "Verdana7K0_AA",  "Verdana8K0_AA",  "Verdana9K0_AA",  "Verdana10K0_AA", "Verdana11K0_AA",
    "Verdana12K0_AA", "Verdana13K0_AA", "Verdana14K0_AA", "Verdana16K0_AA", "Verdana18K0_AA",
    "Verdana20K0_AA", "Verdana22K0_AA", "Verdana24K0_AA", "Verdana26K0_AA", "Verdana28K0_AA",
    "Verdana32K0_AA", "Verdana36K0_AA", "Verdana42K0_AA", "Verdana48K0_AA"};

// N is deduced from the array, so the bound follows the table's declared size.
template <int N>
const char* Pick(const char* const (&table)[N], int i, const char* outside) {
  return i >= 0 && i < N ? table[i] : outside;
}

}  // namespace

const char* ResultText(int code) { return Pick(kResults, code, ""); }
// The foul and game-over reasons are the rules' own texts.
const char* FoulText(int code) {
  return code >= 1 && code <= kFoulTextCount ? GameRules::ReasonText(code) : "";
}
const char* ShortGameName(int gameType) { return Pick(kShortNames, gameType, "Unknown"); }
const char* ModeText(int mode) { return Pick(kModes, mode, ""); }
const char* MouseText(int function) { return Pick(kMouse, function, ""); }
const char* ModifierSuffix(int modifier) { return Pick(kSuffixes, modifier, ""); }
// 52 is the first code past FoulText's range, so a code gets its text from one of the two
// functions, not both.
const char* LossReasonText(int code) { return code >= 52 ? GameRules::ReasonText(code) : ""; }

int FontSizeIndex(int32_t gameFontSize, float scaleX) {
  int i = gameFontSize;
  // The thresholds add up: preference 4 at scale 1.25 passes one and gives 5 (Verdana12), at 2.0
  // it passes two and gives 6. At 800 / 1024 = 0.78 none is passed and lround(2.6) takes off 3,
  // which gives 1 (Verdana8).
  for (float threshold : {1.1f, 1.6f, 2.1f, 2.6f})
    if (scaleX > threshold) ++i;
  // A display narrower than the layout's 1024 pixels takes smaller sizes in
  // proportion (about a point, one entry, per twelfth), so the HUD fits across.
  if (scaleX < 1.0f) i -= (int)std::lround((1.0f - scaleX) * 12.0f);
  // The title lines read entry i + 2 below the top and i + 1 at it: keep i + 1 in the table.
  return std::clamp(i, 0, kFontCount - 2);
}

// FontSizeIndex goes up to 17, so a caller that adds 2 asks for 19; the clamp turns that into
// entry 18, Verdana48.
const char* FontName(int index) { return kFonts[std::clamp(index, 0, kFontCount - 1)]; }

}  // namespace status
