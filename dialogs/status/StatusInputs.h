#pragma once
// What the status display and its prompts read beyond the match record: the
// preferences, the shot control's mode, the player slots' ratings and
// pictures, keys held, the cursor and the chat. The defaults read the match's
// links and records; the program installs a fuller one (InstallLink) where it
// knows more (the key state, the cursor, the pictures).
#include <cstdint>

#include "engine/log/geLinkDefault.h"
#include "engine/prefs/UserPrefSlot.h"
#include "match/links/LinkSlot.h"

class geDisplay;
class geInput;
class geLang;
class geTexture;
class uiDlg;

class StatusInputs {
 public:
  virtual ~StatusInputs() = default;
  // A preference's current value; the display's own slots default to the
  // program's defaults (Status HUD 3, Prompts on, font size 4).
  virtual int Pref(int slot);
  virtual void SetPref(int slot, int value);
  // The shot control: mode index, mouse function, recorder state, replay running.
  virtual int ControlMode();
  virtual int MouseFunction();
  virtual int RecorderState();
  virtual bool ReplayRunning();
  virtual bool AutoDistanceActive();
  // Key control's replay rate exponent (0 normal, -1 half ...).
  virtual int ReplayRateExponent();
  // The "Cue Angle" command key is held.
  virtual bool CueAngleKeyDown() { return false; }
  virtual bool GameCursorOn() { return false; }
  virtual bool ChatInputActive() {
    LinkNotWired("StatusInputs", "ChatInputActive");
    return false;
  }
  // No game runs (the game set is idle).
  virtual bool GameIdle();
  virtual bool DemoRunning() { return false; }
  // Player slots: a rating for a game type (0 without a record), the picture
  // texture (null without one) and whether it is mostly transparent.
  virtual int SlotRating(int slot, int gameType);
  virtual geTexture* SlotPicture(int slot, bool* transparent) {
    (void)slot;
    *transparent = false;
    return nullptr;
  }
  // The last shot file's name while "Load Next Shot" is possible, else "".
  virtual const char* NextShotTitle() {
    LinkNotWired("StatusInputs", "NextShotTitle");
    return "";
  }
  // The Escape key into key control's ring (the Menu button).
  virtual void PutEscapeKey() {}
  virtual void PlayEffectSound(int slot, int volume);
  // The frame timer in seconds (the computer's call closes after 3 s).
  virtual double Now();

  // The status display's children, built by their own dialogs: kind 0 the
  // record bar, 1 the quick reference, 2 the in-game menu. Null: not available
  // (nothing opens).
  enum ChildKind { CHILD_RECORD_BAR = 0, CHILD_QUICK_REF = 1, CHILD_IN_GAME_MENU = 2 };
  virtual uiDlg* CreateChild(int kind, geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
    (void)kind, (void)display, (void)input, (void)lang, (void)parent;
    return nullptr;
  }
  // The Pro Tour's achievement flash for a slot of the status display, built
  // and not yet started; null when it cannot be made (nothing shows).
  virtual uiDlg* CreateFlash(int kind, int careerGame, int tour, int slot, geDisplay* display, geInput* input,
                             geLang* lang) {
    (void)kind, (void)careerGame, (void)tour, (void)slot, (void)display, (void)input, (void)lang;
    LinkNotWired("StatusInputs", "CreateFlash");
    return nullptr;
  }
  // The in-game menu closes with a resume; a recorder event reaches the bar.
  virtual void CloseInGameMenu(uiDlg* menu) { (void)menu; }
  virtual void UpdateRecordBar(uiDlg* bar, int code) { (void)bar, (void)code; }
  // The frame's render mode for what paints next (3: the 2-D pass at the
  // client's own pixels). Not installed: the frame's current mode stays.
  virtual void SetRenderMode(int mode) { (void)mode; }
  // The open quick reference takes the fonts of the current "Game Font Size".
  virtual void UpdateQuickRefFonts(uiDlg* quickRef) { (void)quickRef; }
  virtual void SetGameCursor(bool on) { (void)on; }

 protected:
  int prefs[64] = {};
  bool prefSet[64] = {};
};

namespace links {
inline StatusInputs& StatusIn() { return LinkSlot<StatusInputs>::Get(); }
}  // namespace links
