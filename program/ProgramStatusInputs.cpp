/*
 * Answers the status display's questions from the program's globals: preferences, game frame, game
 * set, chat and player slots. Where a global is not there yet, preferences fall back to the base
 * class and the other queries give false, null or an empty text. CreateChild builds the display's
 * child panels by kind, and later calls hand such a panel back as a plain uiDlg, which is cast to
 * its own type again.
 */
#include "program/ProgramStatusInputs.h"

#include "app/FrameD3DApp.h"
#include "app/game/GameFrame.h"
#include "app/keys/Input.h"
#include "careers/protour/dialogs/ProTourScreenSet.h"
#include "dialogs/ingame/gwInGame.h"
#include "dialogs/ingame/gwRecord.h"
#include "dialogs/interface/IFFolders.h"
#include "dialogs/status/gwStatus.h"
#include "engine/prefs/UserPrefs.h"
#include "match/aids/CommandAvailability.h"
#include "match/game/GameSet.h"
#include "online/chat/Chat.h"
#include "platform/window/rhMessages.h"
#include "profiles/players/UIPlayer.h"
#include "ui/frontend/gwQuickRef.h"

namespace {

// Makes a dialog in two steps, construction and CreateDlg. One whose CreateDlg fails is deleted
// here, so the caller sees either a finished dialog or null.
template <class T>
uiDlg* Build(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  auto* d = new T();
  if (d->CreateDlg(display, input, lang, parent)) return d;
  delete d;
  return nullptr;
}

// The quick reference's close tab takes it down through the status display.
void CloseQuickRef() {
  // The status display is asked to hide the panel rather than the panel being deleted here, so the
  // display stays the one that manages its child.
  if (g_Status) g_Status->ShowQuickRef(false);
}

// The "Cue Angle" command.
constexpr int kCueAngleCommand = 36;

}  // namespace

// The display reads and writes the user's preferences (the same slot numbers).
int ProgramStatusInputs::Pref(int slot) {
  return g_UserPrefs ? g_UserPrefs->Get(slot) : StatusInputs::Pref(slot);
}

void ProgramStatusInputs::SetPref(int slot, int value) {
  // Chooses the store by the same test as Pref, so a value written is read back from the same
  // place. Values set before g_UserPrefs exists go to the base class and are not carried over
  // here.
  if (g_UserPrefs)
    g_UserPrefs->Set(slot, value);
  else
    StatusInputs::SetPref(slot, value);
}

bool ProgramStatusInputs::CueAngleKeyDown() { return IsCommandKeyDown(kCueAngleCommand); }
bool ProgramStatusInputs::GameCursorOn() { return g_GameFrame && g_GameFrame->gameCursor; }

void ProgramStatusInputs::SetGameCursor(bool on) {
  if (g_GameFrame) g_GameFrame->gameCursor = on;
}

bool ProgramStatusInputs::DemoRunning() { return g_GameSet && g_GameSet->IsDemo(); }
void ProgramStatusInputs::PutEscapeKey() { PutKeyCode(VK_ESCAPE); }

void ProgramStatusInputs::CloseInGameMenu(uiDlg* menu) {
  // The checked cast makes a null pointer or a dialog of another type a no-op. UpdateRecordBar
  // relies on the same.
  if (auto* m = dynamic_cast<gwInGame*>(menu)) m->CloseWithResume();
}

void ProgramStatusInputs::UpdateRecordBar(uiDlg* bar, int code) {
  if (auto* r = dynamic_cast<gwRecord*>(bar)) r->UpdateState(code);
}

uiDlg* ProgramStatusInputs::CreateChild(int kind, geDisplay* display, geInput* input, geLang* lang,
                                        uiDlg* parent) {
  switch (kind) {
    case CHILD_RECORD_BAR:
      return Build<gwRecord>(display, input, lang, parent);
    case CHILD_QUICK_REF: {
      // The plain cast is sound because Build has just made this very type; a failed build stays
      // null and gets no closer.
      auto* q = static_cast<gwQuickRef*>(Build<gwQuickRef>(display, input, lang, parent));
      if (q) q->SetCloser(CloseQuickRef);
      return q;
    }
    case CHILD_IN_GAME_MENU:
      return Build<gwInGame>(display, input, lang, parent);
    default:
      // An unknown kind gives the same null as a failed build, so the caller cannot tell the two
      // apart.
      return nullptr;
  }
}

void ProgramStatusInputs::SetRenderMode(int mode) {
  if (g_FrmApp) g_FrmApp->RenderSetup(mode);
}

uiDlg* ProgramStatusInputs::CreateFlash(int kind, int careerGame, int tour, int slot, geDisplay* display,
                                        geInput* input, geLang* lang) {
  return ProTourScreenSet::BuildFlash(kind, careerGame, tour, slot, display, input, lang);
}

void ProgramStatusInputs::UpdateQuickRefFonts(uiDlg* quickRef) {
  // Unlike the in-game menu and the record bar, this cast is not checked: pass only the panel made
  // for CHILD_QUICK_REF.
  if (quickRef) static_cast<gwQuickRef*>(quickRef)->UpdateFonts();
}

geTexture* ProgramStatusInputs::SlotPicture(int slot, bool* transparent) {
  // Set before the slot is checked, so the caller has a defined value even when the slot is out of
  // range.
  if (transparent) *transparent = false;
  if (slot < 0 || slot >= kUIPlayerSlots) return nullptr;
  const UIPlayer& p = g_UIPlayers[slot];
  // Bit 0 of the flags marks transparency; the other bits are ignored here.
  if (transparent) *transparent = (p.pictureFlags & 1) != 0;
  return static_cast<geTexture*>(p.picture);
}

const char* ProgramStatusInputs::NextShotTitle() {
  // An empty text, not null, stands for no next shot.
  return CMD_CanLoadNextShot() ? IFGetLastShotFileName() : "";
}

bool ProgramStatusInputs::ChatInputActive() { return g_CurrentChat && g_CurrentChat->IsInputOpen(); }
