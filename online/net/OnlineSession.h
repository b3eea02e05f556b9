#pragma once
// The online-match interface the whole game asks before any online step and
// reports its local actions to. This program plays no online match: no session
// exists (g_OnlineSession stays null), every question answers 0, false or no
// text, and every notification does nothing. The operations are static, so
// they never depend on a session object.
#include <cstdint>

class OnlineSession {
 public:
  using RoomsCallback = void (*)(void* user);

  // Questions.
  static bool IsOnline() { return false; }
  static int GetMyPlayerIndex() { return 0; }
  static int GetPlayMode() { return 0; }
  static bool IsRemoteTurn() { return false; }
  static bool PollMessage(void* message, int flag);
  static bool IsRemoteShotActive() { return false; }
  static int GetRemoteShotState() { return 0; }
  static int GetPanelPlayerA() { return 0; }
  static int GetPanelPlayerB() { return 0; }
  static int GetPanelNumberA() { return 0; }
  static int GetPanelNumberB() { return 0; }
  static const char* GetNoticeText() { return nullptr; }
  static int GetRemotePlayerIndex() { return 0; }
  static int GetStalemateRequester() { return 0; }
  static int SendStalemateRequest() { return 0; }
  static bool Disconnect(int a, int b);

  // Notifications: each called where the local action happens.
  static void SendCueUpdate(int kind) { (void)kind; }
  static void SendShotClock(bool running, bool flag, int extra) { (void)running, (void)flag, (void)extra; }
  static void SendQuitMatch(bool result) { (void)result; }
  static void SendChangeTurn(int player, int choice, int value) { (void)player, (void)choice, (void)value; }
  static void SendSpotBall(int ball, uint16_t destination) { (void)ball, (void)destination; }
  static void Update(int value) { (void)value; }
  static void SendLagResult(int lag, int lagByte, uint16_t destination) {
    (void)lag, (void)lagByte, (void)destination;
  }
  static void SendCallShotPrompt(int kind) { (void)kind; }
  static void SendCallShotSelection(int ball, int pocket, int option) {
    (void)ball, (void)pocket, (void)option;
  }
  static void SendCalledShot(int ball, int pocket, int option) { (void)ball, (void)pocket, (void)option; }
  static void SendCallShotOtherChoice() {}
  static void NotifyReplayFaster() {}
  static void NotifyReplaySlower() {}
  static void SendGameState(uint16_t destination, bool a, bool b) { (void)destination, (void)a, (void)b; }
  static void SendRackAgain(uint16_t destination) { (void)destination; }
  static void SendMatchWon(int byQuit) { (void)byQuit; }
  static void SendPassTurn() {}
  static void SendPushOut() {}
  static void SendSafety() {}
  static void AcceptStalemate() {}
  static void SendResign() {}
  static void SendUndoShot() {}
  static void SendStateChange(int state) { (void)state; }
  static void SendNominatedBall(int ball) { (void)ball; }
  static void SendNominationFlag(int flag) { (void)flag; }
  static void SendGameFlags(uint32_t flags) { (void)flags; }
  static void SendWinnerSlot(int slot) { (void)slot; }
  static void SendMatchResult(int winnerKey, int quitterKey) { (void)winnerKey, (void)quitterKey; }
  static void SendGameWon() {}
  static void SendShotDone() {}
  static void DeclineStalemate() {}
  static void LoadSavedMatch(int players, const void* a, const void* b) { (void)players, (void)a, (void)b; }
  static void GetRooms(int kind, RoomsCallback done, void* user);
  static void SendChat(const char* text);
};

// Never set in this program.
extern OnlineSession* g_OnlineSession;
