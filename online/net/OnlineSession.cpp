/*
 * Gives the remaining OnlineSession operations empty bodies: polling returns false with message
 * unwritten, and GetRooms never calls done, so nothing may wait for it.
 */
#include "online/net/OnlineSession.h"

OnlineSession* g_OnlineSession = nullptr;

bool OnlineSession::PollMessage(void* message, int flag) {
  (void)message, (void)flag;
  return false;
}

bool OnlineSession::Disconnect(int a, int b) {
  (void)a, (void)b;
  return false;
}

void OnlineSession::GetRooms(int kind, RoomsCallback done, void* user) { (void)kind, (void)done, (void)user; }

void OnlineSession::SendChat(const char* text) { (void)text; }
