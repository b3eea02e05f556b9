/*
 * Creates the career's dialogs and hands them to the dialog manager. SetCareerDialogContext has to
 * run before the openers, because they pass the pointers it stores to CreateDlg. A dialog that
 * cannot be built is logged and deleted here, while one that was pushed is left to the manager.
 * OpenCareerScreens goes further and can stack the current room over the map.
 */
#include "careers/hustler/dialogs/CareerDialogs.h"

#include "careers/hustler/CareerPlay.h"
#include "careers/hustler/dialogs/gwCareerManager.h"
#include "careers/hustler/dialogs/gwCareerMsgBox.h"
#include "careers/hustler/dialogs/gwCareerPlay.h"
#include "careers/hustler/dialogs/gwCareerRoom.h"
#include "careers/hustler/dialogs/gwCueCase.h"
#include "careers/hustler/dialogs/gwMsgTourn.h"
#include "careers/hustler/dialogs/gwTournamentBracket.h"
#include "engine/log/geMessageLogger.h"
#include "ui/toolkit/uiDlgMan.h"

namespace {
uiDlgMan* g_man = nullptr;
geDisplay* g_display = nullptr;
geInput* g_input = nullptr;
geLang* g_lang = nullptr;

template <class D>
bool Push(D* dialog, const char* name) {
  // Manager and display are tested first, so CreateDlg does not run without them; input and
  // language go through unchecked.
  if (!g_man || !g_display || !dialog->CreateDlg(g_display, g_input, g_lang, nullptr)) {
    geLogPrintf(g_MessageLogger, 0, 0, "CareerDialogs - %s cannot be opened", name);
    delete dialog;
    return false;
  }
  g_man->Push(dialog, 0);
  return true;
}
}  // namespace

void SetCareerDialogContext(uiDlgMan* manager, geDisplay* display, geInput* input, geLang* lang) {
  g_man = manager;
  g_display = display;
  g_input = input;
  g_lang = lang;
}

bool OpenCareerManager() { return Push(new gwCareerManager(), "gwCareerManager"); }

bool OpenCareerScreens(bool room) {
  if (!g_CareerPlay) return false;
  if (!Push(new gwCareerPlay(), "gwCareerPlay")) return false;
  // The room of the last match, with new players; none after its boss was
  // beaten (the career is back on the map).
  const int index = g_CareerPlay->GetState()->roomIndex;
  // A negative index leaves the map alone on the screen, which still counts as success.
  if (!room || index < 0) return true;
  g_CareerPlay->BuildOpenRoomList();
  const int16_t number = g_CareerPlay->GetRoomIdOfItem(static_cast<int16_t>(index));
  if (number < 0) return true;
  g_CareerPlay->EnterRoom(number);
  // The result is not looked at: the map is already open, so the caller gets true even when the
  // room cannot be built.
  Push(new gwCareerRoom(), "gwCareerRoom");
  return true;
}

bool OpenCueCase() { return Push(new gwCueCase(false), "gwCueCase"); }

bool OpenCareerEventBox(int kind, const char* title, const char* text) {
  auto* box = new gwCareerMsgBox(kind);
  // Push cannot serve here, because SetMessage has to come between CreateDlg and the hand-over to
  // the manager.
  if (!g_man || !g_display || !box->CreateDlg(g_display, g_input, g_lang, nullptr)) {
    geLogPrintf(g_MessageLogger, 0, 0, "CareerDialogs - the event box cannot be opened");
    delete box;
    return false;
  }
  box->SetMessage(title, text, "OK", nullptr, nullptr, 1, true);
  g_man->Push(box, 0);
  // A null title or text is logged as an empty string, since %s needs a valid pointer.
  geLogPrintf(g_MessageLogger, 0, 5, "Career box - %s - %s", title ? title : "", text ? text : "");
  return true;
}

bool OpenTournamentOffer(int roomNumber, const char* title, const char* text, const int amounts[4]) {
  auto* box = new gwMsgTourn(static_cast<int16_t>(roomNumber));
  if (!g_man || !g_display || !box->CreateDlg(g_display, g_input, g_lang, nullptr)) {
    geLogPrintf(g_MessageLogger, 0, 0, "CareerDialogs - the tournament offer cannot be opened");
    delete box;
    return false;
  }
  box->SetContents(title, text, amounts[0], amounts[1], amounts[2], amounts[3]);
  g_man->Push(box, 0);
  return true;
}

bool OpenTournamentBracket(Tourney* tourney, bool below) {
  auto* bracket = new gwTournamentBracket(tourney);
  if (!g_man || !g_display || !bracket->CreateDlg(g_display, g_input, g_lang, nullptr)) {
    geLogPrintf(g_MessageLogger, 0, 0, "CareerDialogs - the tournament bracket cannot be opened");
    delete bracket;
    return false;
  }
  if (below)
    g_man->PushBottom(bracket, 0);
  else
    g_man->Push(bracket, 0);
  return true;
}
