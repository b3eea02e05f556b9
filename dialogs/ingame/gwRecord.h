#pragma once
// The control bar of a recorded match's playback: Close, Stop, Rewind, Play,
// Pause and Fast Forward, each sending one command to the game control's
// recorder and setting which of Play, Stop and Pause are greyed. A child
// window of the status display, in its lower right corner.
#include <cstdint>

#include "ui/toolkit/uiDlg.h"

class geInput;
class geLang;
class uiPictureButton;

class gwRecord : public uiDlg {
 public:
  static constexpr int32_t kDialogId = 1016;
  enum Id : int32_t {
    ID_CLOSE = 8,
    ID_STOP = 3,
    ID_REWIND = 2,
    ID_PLAY = 4,
    ID_PAUSE = 5,
    ID_FAST_FORWARD = 6
  };
  // Recorder commands.
  enum : int { CMD_QUIT = 1, CMD_STOP = 3, CMD_PLAY = 5, CMD_STEP_FORWARD = 9, CMD_STEP_BACKWARD = 11 };

  gwRecord() = default;
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;
  // In the lower right corner of the status display, in the screen's pixels.
  void ReCalcLayout() override;

  void OnInitDialog();
  void OnPlay();
  void OnStop();
  void OnPause();
  void OnRewind();
  void OnFastForward();
  void OnCloseButton();
  // Keeps the bar in step with a pause (code 6) or a resume from elsewhere.
  void UpdateState(int code);

  uiPictureButton* Button(int id) const;

 private:
  void Set(int play, int stop, int pause);
  uiPictureButton* m_buttons[6] = {};
};
