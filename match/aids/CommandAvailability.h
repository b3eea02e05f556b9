#pragma once
// Whether each in-game command may be offered now (menu items and keys). Pure
// reads of the match state; main thread only. Each predicate tests its
// conditions in a fixed order and answers false at the first that fails.

bool CMD_CanLoadSavedGame();
bool CMD_CanLoadNextShot();
bool CMD_CanSaveGame();
bool CMD_CanQuitTrickSetup();
bool CMD_CanReRackBalls();
bool CMD_CanOrientBalls();
bool CMD_CanChangeTurn();
bool CMD_CanPartnerShoot();
bool CMD_CanKibitzShot();
bool CMD_CanCallShot();
bool CMD_CanMiscall();
bool CMD_CanPushOut();
bool CMD_CanSafety();
bool CMD_CanDeclareDraw();
bool CMD_CanSpotLowestBall();
bool CMD_CanDesignateBallOn();
bool CMD_CanNominateFreeBall();
bool CMD_CanResignGame();
bool CMD_CanSpotRemoveBalls();
bool CMD_CanShowTournamentSheet();
bool CMD_CanToggleJumpCue();
bool CMD_CanShowRuleOptions();
bool CMD_CanOpenCueCase();
bool CMD_CanShowTableSettings();
bool CMD_CanLeaveRoom();
bool CMD_CanShowStatistics();
bool CMD_CanStartRecording();
bool CMD_CanEndRecording();
bool CMD_CanQuitMatch();
// Key commands and the save dialog.
bool CMD_CanShotInfo();
bool CMD_CanCustomTable();
bool CMD_CanBilliardsTrickPrompt();
bool CMD_CanTrickPrompt();
bool CMD_CanWhileLoadLocked();
bool CMD_CanPostShot();

// The in-game menu's items in their order. The menu builder shows an item when
// its predicate holds (`IGM_SETTINGS`, `IGM_HELP`, the career and store items
// and `IGM_RESUME` belong to the builder).
enum InGameMenuItem : int {
  IGM_PUSH_OUT,  // "Pass Push Out" while a push-out may be passed, else "Push Out"
  IGM_CALL_SHOT,
  IGM_MISCALL,
  IGM_SAFETY,
  IGM_SPOT_LOWEST_BALL,
  IGM_DESIGNATE_BALL_ON,
  IGM_NOMINATE_FREE_BALL,
  IGM_CHANGE_TURN,
  IGM_PARTNER_SHOOTS,
  IGM_RESIGN_GAME,
  IGM_DECLARE_DRAW,
  IGM_KIBITZ_SHOT,
  IGM_SAVE_GAME,  // "Save Trick" in trick mode
  IGM_LOAD_SAVED_GAME,
  IGM_LOAD_NEXT_SHOT,
  IGM_SPOT_REMOVE_BALLS,
  IGM_RERACK_BALLS,
  IGM_ORIENT_BALLS,
  IGM_OPEN_CUE_CASE,
  IGM_TOGGLE_JUMP_CUE,
  IGM_SHOW_TABLE_SETTINGS,
  IGM_SHOW_STATISTICS,
  IGM_TOURNAMENT_SHEET,
  IGM_CAREER_ITEMS,
  IGM_SHOW_RULE_OPTIONS,
  IGM_SETTINGS,
  IGM_HELP,
  IGM_START_RECORDING,
  IGM_END_RECORDING,
  IGM_STORE_OVERLAY,
  IGM_QUIT,
  IGM_LEAVE_ROOM,
  IGM_RESUME,
  IGM_COUNT
};

// The predicate of an item; null for the builder's own items.
using CommandPredicate = bool (*)();
CommandPredicate InGameMenuPredicate(InGameMenuItem item);
// The items whose predicate holds now (builder's own items always), in menu
// order; their count (at most IGM_COUNT).
int ListInGameMenuItems(InGameMenuItem* out);
// The item's caption for the current situation ("Pass Push Out", "Save Trick",
// the quit item's text); null for the builder's own items.
const char* InGameMenuCaption(InGameMenuItem item);
