#include "app/game/GameCommandContext.h"

#include "app/FrameD3DApp.h"
#include "app/GameLink.h"
#include "app/game/GameProc.h"
#include "app/game/MatchPlayers.h"

bool GameCommandContext::IsMoviePlaying() { return GetGameLink()->MoviePlaying(); }
bool GameCommandContext::IsLoadLocked() { return g_GameProc && g_GameProc->loadLock != 0; }
int GameCommandContext::GetLoadMode() { return g_GameProc ? g_GameProc->loadMode : 0; }
// Practice is one player at the table: the first match slot holds them.
bool GameCommandContext::HasPracticePlayer() { return g_MatchPlayers.Count() >= 1; }
// The screenshot post is offered while the player is logged in to the social network.
bool GameCommandContext::IsSocialLoggedIn() { return g_FrmApp && g_FrmApp->FBIsLoggedIn(); }
