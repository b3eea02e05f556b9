#pragma once
// The control bar over a playing movie: volume, Close, Stop, Rewind, Play,
// Pause, Fast Forward, and for the video lessons Try Shot with its hint.
// It drives the frame's movie player (and the lesson while one runs).
#include <cstdint>

#include "ui/toolkit/uiDlg.h"
#include "ui/toolkit/uiPictureButton.h"

class geInput;
class geLang;
class uiPictureButton;
class uiScrollBar;
class uiWnd;

class gwMovieCntl : public uiDlg {
 public:
  static constexpr int32_t kDialogId = 1052;
  enum Id : int32_t {
    ID_REWIND = 2,
    ID_STOP = 3,
    ID_PLAY = 4,
    ID_PAUSE = 5,
    ID_FAST_FORWARD = 6,
    ID_CLOSE = 8,
    ID_VOLUME = 10,
    ID_TRY_SHOT = 13,
    ID_HINT = 14
  };
  enum Mask : int {
    MASK_PLAY = 0x01,
    MASK_STOP = 0x02,
    MASK_PAUSE = 0x04,
    MASK_REWIND = 0x08,
    MASK_FAST_FORWARD = 0x10,
    MASK_CLOSE = 0x20,
    MASK_VOLUME = 0x40
  };
  // Buttons states of uiPictureButton::SetCheck.
  enum : int { STATE_NORMAL = 0, STATE_GREYED = 2 };

  explicit gwMovieCntl(int mask) : m_Mask(mask) {}
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;
  // The cancel operation keeps the bar open: it only stores the volume.
  bool OnCancel() override {
    SaveVolume();
    return true;
  }
  void ReCalcLayout() override;

  void ShowPlaying();
  void ShowStopped();
  void ShowPaused();
  void ShowLessonControls(bool show);
  void SaveVolume();

  void OnInitDialog();
  void OnPlay();
  void OnStop();
  void OnPause();
  void OnRewind();
  void OnFastForward();
  void OnCloseButton();
  void OnVolume();
  void OnTryShot();

  int GetMask() const { return m_Mask; }
  uiPictureButton* Button(int id) const;
  uiScrollBar* Volume() const { return m_Volume; }
  uiWnd* TryShot() const { return m_TryShot; }
  // Play, Stop, Pause states (STATE_*).
  void GetTransport(int* play, int* stop, int* pause) const;

 private:
  void Set(int play, int stop, int pause);
  int m_Mask;
  uiPictureButton* m_Buttons[6] = {};  // Play, Stop, Pause, Rewind, Fast Forward, Close
  uiScrollBar* m_Volume = nullptr;
  uiPictureButton* m_TryShot = nullptr;
  uiWnd* m_Hint = nullptr;
  int m_State[3] = {};
};
