#pragma once
// What the cue shop and the cue case share: whose cue slots they serve and in
// which game, the catalogue's facts of a slot's cue, and the cue's pictures.
#include <string>

struct UIPlayerInfo;
class uiPicture;

namespace cuechoice {

// The player whose cues are shown: in a career the profile's player; outside
// it the current shooter (match slot 0 when the shooter is a computer
// opponent) or, without a match, the practice player. Null (logged with the
// dialog's name and the given situation text) when there is none.
UIPlayerInfo* ChoosePlayer(const char* dialog, const char* situation);
// The game whose cue rules apply: the career's, or the current game's.
int GameCode(const UIPlayerInfo* player);
// The catalogue index of a slot's cue, -1 when empty or unknown.
int SlotCue(const UIPlayerInfo* player, int slot);
// Stores a base name in a slot; false (logged) when it does not fit its 16 characters.
bool SetSlot(UIPlayerInfo* player, int slot, const char* baseName);
// The house cue of a game: the default UK play cue in the UK-cue games, else the default play cue.
int HouseCue(int gameCode);
bool IsHouseCue(int index, int gameCode);
// A cue's picture and its maker's logo, from its archive under "art/cues".
bool ShowCuePicture(uiPicture* picture, int index);
bool ShowCueLogo(uiPicture* picture, int index);
// Opens a cue's maker page: only web addresses, anything else is logged and ignored.
bool OpenMakerPage(int index);
// A game in progress: the shooter's cues follow the slots.
void ChangeTurnIfPlaying();
bool GameInProgress();

}  // namespace cuechoice
