#pragma once
// What the status display asks of the running program beyond the game record:
// the preferences, the game cursor, the keys, the demo, and its three child
// panels, built by their own dialogs.
#include "dialogs/status/StatusInputs.h"

class ProgramStatusInputs : public StatusInputs {
 public:
  int Pref(int slot) override;
  void SetPref(int slot, int value) override;
  bool CueAngleKeyDown() override;
  bool GameCursorOn() override;
  void SetGameCursor(bool on) override;
  bool DemoRunning() override;
  void PutEscapeKey() override;
  uiDlg* CreateChild(int kind, geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) override;
  void CloseInGameMenu(uiDlg* menu) override;
  void UpdateRecordBar(uiDlg* bar, int code) override;
  void SetRenderMode(int mode) override;
  uiDlg* CreateFlash(int kind, int careerGame, int tour, int slot, geDisplay* display, geInput* input,
                     geLang* lang) override;
  void UpdateQuickRefFonts(uiDlg* quickRef) override;
  // The match slot's picture as the players database loaded it.
  geTexture* SlotPicture(int slot, bool* transparent) override;
  // The last trick, artistic, practice or clinic file while "Load Next Shot" is possible.
  const char* NextShotTitle() override;
  bool ChatInputActive() override;
};
