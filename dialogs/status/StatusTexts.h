#pragma once
// The status display's text tables: result, foul, short game-type, mode and
// mouse-function texts and the font series. Every lookup by a code is bounded.
#include <cstdint>

namespace status {

constexpr int kResultTextCount = 9;  // result codes 0 to 8
constexpr int kFoulTextCount = 51;   // foul codes 1 to 51
constexpr int kShortNameCount = 29;  // game types 0 to 28
constexpr int kModeTextCount = 21;   // shot-control modes 0 to 20
constexpr int kMouseTextCount = 13;  // mouse functions 0 to 12
constexpr int kFontCount = 19;

// "" outside the table.
const char* ResultText(int code);
// Foul code 1 to 51; "" for 0 and past the table.
const char* FoulText(int code);
// Game type 0 to 28; "Unknown" outside.
const char* ShortGameName(int gameType);
const char* ModeText(int mode);
const char* MouseText(int function);
// Modifier 0 none, 1 fine tune, 2 amplify; "" outside.
const char* ModifierSuffix(int modifier);
// The reason texts of the match-losing foul codes 52 to 58; "" outside.
const char* LossReasonText(int code);

// The font size index: the "Game Font Size" preference plus one for each scale
// threshold exceeded (fewer in proportion on a display narrower than 1024),
// clamped so that the index and the next two entries stay inside the table.
int FontSizeIndex(int32_t gameFontSize, float scaleX);
// The font name of an entry, clamped to the table.
const char* FontName(int index);

}  // namespace status
