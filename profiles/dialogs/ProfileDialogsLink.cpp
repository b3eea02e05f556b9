/*
 * Default answers for the dialogs' link: a career start is refused with a log line, a cue code is
 * looked up in the global cue manager, and of an online save only the type is filled in.
 */
#include "profiles/dialogs/ProfileDialogsLink.h"

#include <cstring>

#include "engine/log/geLinkDefault.h"
#include "engine/log/geMessageLogger.h"
#include "match/cues/CueManager.h"
#include "match/record/MatchState.h"

bool ProfileDialogsLink::StartCareer(int careerKind, int playerId) {
  LinkNotWired("ProfileDialogsLink", "StartCareer");
  geLogPrintf(g_MessageLogger, 0, 3, "ProfileDialogsLink::StartCareer (%d, %d) - not available", careerKind,
              playerId);
  return false;
}

std::string ProfileDialogsLink::CueName(const char* code) {
  if (!g_CueManager || !code || !*code) return "";
  const int i = g_CueManager->FindCue(code);
  if (i < 0 || i >= g_CueManager->Count()) return "";
  const char* name = g_CueManager->Entry(i).cueName;
  // strnlen stops at the size of the cueName field, so a name that fills it without a terminator
  // is not read past its end.
  return std::string(name, strnlen(name, sizeof(g_CueManager->Entry(i).cueName)));
}

OnlineSaveInfo ProfileDialogsLink::ReadOnlineSave(const char* path) {
  LinkNotWired("ProfileDialogsLink", "ReadOnlineSave");
  OnlineSaveInfo info;
  OnlineSaveHeader header{};
  info.type = ReadOnlineSaveHeader(path, &header, ClientName().c_str());
  return info;
}
