#pragma once
// The one pending command slot: whatever a shot or a key leaves open is posted
// here and carried out by ProcessCommand in the next frame, so no question
// ever blocks the frame loop.
#include <string>

// Command ids and the request ids of ProcessResult share one number space.
enum PendingCommandId : int {
  MENU_FILE_LOAD_GAME = 3,
  MENU_FILE_SAVE_GAME = 4,
  MENU_FILE_SAVE_LAST_SHOT = 5,
  MENU_FILE_SAVE_GAME_QUIT = 6,
  MENU_OPTIONS_QUIT_MATCH = 12,
  MENU_OPTIONS_QUIT_MATCH_SF = 13,
  MENU_OPTIONS_QUIT_MATCH_QUEUE = 14,
  MENU_OPTIONS_QUIT_TRAINING = 15,
  MENU_OPTIONS_CHANGE_TURN = 16,
  MENU_OPTIONS_GIVE_SHOT_TO_PARTNER = 17,
  MENU_OPTIONS_KIBITZ = 18,
  MENU_OPTIONS_CALL_SHOT = 19,
  MENU_OPTIONS_CALL_EIGHT_BALL = 20,
  MENU_OPTIONS_CALL_POCKET = 21,
  MENU_OPTIONS_MISCALL = 22,
  MENU_OPTIONS_PUSH_OUT = 23,
  MENU_OPTIONS_SAFETY = 24,
  MENU_OPTIONS_DECLARE_DRAW = 25,
  MENU_OPTIONS_SPOT_LOWEST_BALL = 26,
  MENU_OPTIONS_RESIGN = 27,
  MENU_OPTIONS_SPOT_BALLS = 28,
  MENU_OPTIONS_DESIGNATE_BALL_ON = 30,
  MENU_OPTIONS_NOMINATE_FREE_BALL = 31,
  MENU_OPTIONS_CALL_GAME_BALL = 32,
  MENU_OPTIONS_NOMINATE_COLOUR = 33,
  MENU_OPTIONS_CUSTOM_TABLE = 35,
  MENU_OPTIONS_CUE_CASE = 36,
  MENU_OPTIONS_JUMP_CUE = 37,
  MENU_OPTIONS_RULES = 38,
  MENU_OPTIONS_QUICK_REF = 39,
  MENU_OPTIONS_STATISTICS = 40,
  MENU_OPTIONS_RERACK = 41,
  MENU_OPTIONS_START_RECORDING = 42,
  MENU_OPTIONS_STOP_RECORDING = 43,
  MENU_FILE_SAVE_GAME_POST = 44,
  ID_POST_RECORDING = 45,
  MENU_VIEW_ADVERSARY_VIEW = 51,
  MENU_VIEW_STORE_USER_VIEW = 52,
  ID_MOUSE_CALIBRATION = 53,
  ID_EIGHT_BALL_ON_BREAK = 158,
  ID_BALL_OFF_TABLE = 160,
  ID_ILLEGAL_BREAK_REBREAK = 161,
  ID_ILLEGAL_BREAK_IN_HAND = 162,
  ID_CALL_POCKET = 163,
  ID_FOUL_PUB = 164,
  ID_ILLEGAL_BREAK_BAULK = 165,
  ID_FOUL_OPP_PLAY = 166,
  ID_ILLEGAL_BREAK_OPP_BREAK = 167,
  ID_ILLEGAL_BREAK_RERACK_OPP = 168,
  ID_ILLEGAL_BREAK_RERACK = 169,
  ID_FOUL_AND_SNOOKERED = 170,
  ID_FOUL_FREE_BALL = 171,
  ID_FOUL_KITCHEN = 172,
  ID_FOUL_IN_D = 173,
  ID_MISCALL = 174,
  ID_PUSH_OUT_CHOICE = 175,
  ID_ROOM_NOTICE = 176,
  ID_MATCH_OVER = 178,
  ID_REMOTE_PLAYER_LEFT = 179,
  ID_REMOTE_PLAYER_DISCONNECTED = 180,
  ID_MATCH_RESTORED = 181,
  ID_CONNECTION_LOST = 182,
  ID_CONNECTION_SLOW = 183,
  ID_LAG_FOR_BREAK = 184,
  ID_ROOM_KILLED = 185,
  ID_LOBBY_CONNECTION_LOST = 186,
  ID_STALEMATE_REQUESTED = 187,
  ID_LAG_WON = 197,
  ID_SOCIAL_LOGIN_WAIT = 199,
  ID_LEAVE_EVENT_ROOM_CONFIRMATION = 202,
  ID_DISCONNECT_EVENT_ROOM_CONFIRMATION = 203,
  ID_TRAINING_PASSED = 204,
  ID_TRAINING_RESULT = 205,
};

// -1 when empty.
extern int g_PendingCommand;
// Set when the quit of an online match is to save first (request 6 reads and clears it).
extern bool g_SaveThenQuit;

// Stores the id (overwriting one not carried out yet); returns it.
int IFSetPendingCommand(int id);
// Carries out the pending id, then empties the slot. 1 for an id with an
// entry, 0 for an empty slot or an unknown id.
int ProcessCommand();

// Opens the call-shot prompt (type 0 call shot, 1 free ball, 2 ball on, 3 colour).
void IFOpenCallShot(int type, int first, int second, bool firstFlag, bool secondFlag, bool atBottom);
// Opens the full-screen choice prompt of a command with up to four answers
// (null or empty answers are left out).
void IFOpenPlayChoice(int commandId, const char* title, const char* body, const char* a1, const char* a2,
                      const char* a3, const char* a4);
