/*
 * Gives the dialogs their default view of the game and of the program around them. Questions about
 * the match are answered from g_Game, with neutral values when there is none, so dialogs can ask
 * at any time. Requests to open windows or to save, load and record are refused with a log entry,
 * and callers must act on the returned value.
 */
#include "dialogs/interface/DialogsLink.h"

#include <cstring>

#include "dialogs/interface/IFGameTypes.h"
#include "engine/log/geMessageLogger.h"
#include "match/game/Game.h"

const char* IFDialogName(IFDialog kind) {
  // Without a default case, compilers can warn when a new dialog kind has no name here; the return
  // after the switch covers values outside the enum. Some names do not follow their kind, such as
  // gwFBPostPicture, so they cannot be derived.
  switch (kind) {
    case IFDialog::LoadGame:
      return "gwLoadGame";
    case IFDialog::SaveGame:
      return "gwSaveGame";
    case IFDialog::SpotPocket:
      return "gwSpotPocket";
    case IFDialog::SpotPocketSnooker:
      return "gwSpotPocketSnooker";
    case IFDialog::SpotPocketPub:
      return "gwSpotPocketPub";
    case IFDialog::SpotPocketEB:
      return "gwSpotPocketEB";
    case IFDialog::CustomTable:
      return "gwCustomTable";
    case IFDialog::CueCase:
      return "gwCueCase";
    case IFDialog::ProfileStats:
      return "gwProfileStats";
    case IFDialog::GameRules:
      return "gwGameRules";
    case IFDialog::MouseSet:
      return "gwMouseSet";
    case IFDialog::Loading:
      return "gwLoading";
    case IFDialog::CallShot:
      return "gwCallShot";
    case IFDialog::PlayChoice:
      return "gwPlayChoice";
    case IFDialog::PostPicture:
      return "gwFBPostPicture";
    case IFDialog::MessageBoxChat:
      return "gwMsgBoxChat";
  }
  return "dialog";
}

// The title and text go to the log, but no answer is produced: nothing here leads to
// ProcessResult.
int DialogsLink::PushMessageBox(const MessageBoxSpec& box) {
  geLogPrintf(g_MessageLogger, 0, 0, "IFMessageBox - not available: %s - %s", box.title.c_str(),
              box.body.c_str());
  return 0;
}

bool DialogsLink::OpenDialog(const DialogRequest& request) {
  geLogPrintf(g_MessageLogger, 0, 0, "%s - not available", IFDialogName(request.kind));
  return false;
}

int DialogsLink::GameType() { return g_Game ? g_Game->h_GameType : 0; }
int DialogsLink::PlayerCount() { return g_Game ? g_Game->h_PlayerCount : 0; }
bool DialogsLink::TeamPlay() { return g_Game && g_Game->h_TeamPlay != 0; }
int DialogsLink::Shooter() { return g_Game ? g_Game->h_Shooter : 0; }
// Without a game the called ball and pocket are -1, not 0 as in the answers above, so check them
// before using them as an index.
int DialogsLink::CalledBall() { return g_Game ? g_Game->h_CalledBall : -1; }
int DialogsLink::CalledPocket() { return g_Game ? g_Game->h_CalledPocket : -1; }
int DialogsLink::FoulCode() { return g_Game ? g_Game->h_ResultDetail : 0; }

// Translates three of the game's flags into the bits the dialogs use and drops the rest. A free
// ball that is also a safety gives 0x100 + 0x400 = 0x500.
uint32_t DialogsLink::ShotFlags() {
  if (!g_Game) return 0;
  uint32_t flags = 0;
  if (g_Game->h_Flags & GF_FREE_BALL) flags |= 0x100;
  if (g_Game->h_Flags & GF_SAFETY) flags |= 0x400;
  if (g_Game->h_Flags & GF_LAG_PLAYING) flags |= 0x100000;
  return flags;
}

bool DialogsLink::CueBallOffTable() { return g_Game && g_Game->h_Scratched != 0; }
// The same bit from which gwInGame::BuildItems chooses its trick captions.
bool DialogsLink::TrickSetupMode() { return g_Game && (g_Game->h_ModeFlags & 1) != 0; }
int DialogsLink::FindLowestBall() { return g_Game ? g_Game->FindLowestBall() : 0; }
bool DialogsLink::IsGameBallLast() { return g_Game && g_Game->IsGameBallLast(); }

void DialogsLink::FillGameSettings(GameSettings* out) {
  // Cleared first, so without a game, or for a field not copied below, the caller reads zeros and
  // not leftovers. The structure must remain plain data for this to be valid.
  std::memset(out, 0, sizeof(*out));
  if (!g_Game) return;
  const Game& g = *g_Game;
  out->gameType = g.h_GameType;
  // Several fields change name on the way: breakRule becomes breakOrder, lag becomes firstBreak
  // and variant becomes gameFlags.
  out->rules.breakOrder = g.h_RuleOptions.breakRule;
  out->rules.callShot = g.h_RuleOptions.callShot;
  out->rules.threeFouls = g.h_RuleOptions.threeFoul;
  out->rules.firstBreak = g.h_RuleOptions.lag;
  out->rules.gameFlags = g.h_RuleOptions.variant;
  out->handicap.type = g.h_Handicap.kind;
  out->handicap.side = g.h_Handicap.player;
  out->handicap.level = g.h_Handicap.valueA;
  out->matchGoal = g.h_MatchGoal;
  out->pointGoal = g.h_GameGoal;
}

std::string DialogsLink::ShortGameName(int code) {
  const char* name = IFGetGameName(code);
  // A code without a name may yield null, from which a std::string must not be built.
  return name ? name : "";
}

// The buffer is left untouched, so its content means nothing after false.
bool DialogsLink::SaveGameState(uint8_t* buffer, int size) {
  (void)buffer;
  (void)size;
  geLogPrintf(g_MessageLogger, 0, 0, "SaveGameState - not available");
  return false;
}

// Does nothing and logs nothing; the turn stays as it was.
void DialogsLink::ChangeTurn(int flag, int reason, int a, int b) {
  (void)flag;
  (void)reason;
  (void)a;
  (void)b;
}

bool DialogsLink::LoadGameFile(int mode, const char* path, int type) {
  (void)mode;
  (void)type;
  // A null path is logged as empty text, because %s must not be given null.
  geLogPrintf(g_MessageLogger, 0, 0, "GameProc::LoadGameFile - not available: %s", path ? path : "");
  return false;
}

// False means that no recording was saved.
bool DialogsLink::RecordSave(int kind) {
  geLogPrintf(g_MessageLogger, 0, 0, "Record_Save %d - not available", kind);
  return false;
}

bool DialogsLink::RecordPlay(const char* path) {
  geLogPrintf(g_MessageLogger, 0, 0, "Record_Play - not available: %s", path ? path : "");
  return false;
}
