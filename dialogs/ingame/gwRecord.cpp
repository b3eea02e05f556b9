/*
 * Runs the playback control bar, with traffic in two directions. A click reaches NotifyMsg, whose
 * handler first sets the look of Play, Stop and Pause and then sends a command through the in-game
 * link. UpdateState works from the recorder's side and calls the same handlers when its state
 * calls for it. CreateDlg must have filled m_buttons before any button can change, and
 * ReCalcLayout keeps the bar in its corner as the parent changes size.
 */
#include "dialogs/ingame/gwRecord.h"

#include "dialogs/ingame/InGameLink.h"
#include "dialogs/setup/SetupBuild.h"
#include "match/control/Control.h"
#include "ui/toolkit/uiPictureButton.h"

namespace {
// The index of a spec in kButtons is also the index of its button in m_buttons; Button relies on
// the two running in parallel.
struct ButtonSpec {
  int id;
  const char* picture;
  geRect rect;
};
// Left to right.
constexpr ButtonSpec kButtons[6] = {
    {gwRecord::ID_CLOSE, "DVDClose_Button.tga", {160, 469, 1888, 2773}},
    {gwRecord::ID_STOP, "DVDStop_Button.tga", {2912, 469, 4640, 2858}},
    {gwRecord::ID_REWIND, "DVDRewind_Button.tga", {5088, 554, 6752, 2858}},
    {gwRecord::ID_PLAY, "DVDPlay_Button.tga", {6752, 213, 8992, 3285}},
    {gwRecord::ID_PAUSE, "DVDPause_Button.tga", {8928, 213, 11104, 3200}},
    {gwRecord::ID_FAST_FORWARD, "DVDFastForward_Button.tga", {11104, 554, 12832, 2858}},
};
// 200 of 1024 units wide and 39 of 768 high.
constexpr int32_t kBarWidth = 12800, kBarHeight = 3328;
}  // namespace

// Gives null for an unknown id, and for every id until CreateDlg has made the buttons.
uiPictureButton* gwRecord::Button(int id) const {
  for (int i = 0; i < 6; ++i)
    if (kButtons[i].id == id) return m_buttons[i];
  return nullptr;
}

bool gwRecord::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  // The lower right corner of the status display, which covers the display.
  const int32_t left = 65536 - kBarWidth - kBarWidth / 2, top = 65536 - kBarHeight - kBarHeight / 4;
  // Leaves half the bar's width free at the right and a quarter of its height below: left is
  // 46336, right 59136, top 61376 and bottom 64704.
  const geRect rect{left, top, left + kBarWidth, top + kBarHeight};
  if (!Create(display, parent, &rect, "Dialog", UI_TYPE_DIALOG, 0x10000000, 32, kDialogId, 0)) return false;
  // Placed in the status display's pixels, not grown with its scale.
  SetScaleFlags(0x200);
  // Places the bar again, now from its size in pixels, so it has to follow the change of flags.
  ReCalcLayout();
  SetInputObjects(input, lang);
  SetFontByName("Verdana11K0_AA", setup::kArtFolder, setup::kArtArchive);
  bool ok = true;
  for (int i = 0; i < 6; ++i) {
    // In 1/65,536 of the display from the bar's corner.
    const ButtonSpec& b = kButtons[i];
    m_buttons[i] = setup::MakeButton(display, this, b.id, "", b.rect, b.picture, "Verdana11K0_AA", 0x10010249,
                                     b.id == ID_CLOSE ? UI_WSX_TABSTOP : 0);
    // The button is made before this test, so one failure does not keep the others from being
    // tried.
    ok = ok && m_buttons[i];
  }
  // The ring has its own order, starting at Stop and ending at Close, not the order on screen.
  uiWnd* const ring[6] = {Button(ID_STOP),         Button(ID_PLAY),   Button(ID_PAUSE),
                          Button(ID_FAST_FORWARD), Button(ID_REWIND), Button(ID_CLOSE)};
  setup::LinkRing(ring, 6);
  return ok;
}

void gwRecord::ReCalcLayout() {
  uiDlg::ReCalcLayout();
  const uiWnd* status = GetParent();
  // Without a parent there is no corner to measure from, and the bar stays where it is.
  if (!status) return;
  const geRect& screen = status->GetScreenRect();
  const int32_t w = Width(), h = Height();
  // Relative to the parent's own corner, hence its size and not its screen position. For a parent
  // of 1024 by 768 and a bar of 200 by 39 this gives left 724 and top 720.
  const int32_t left = (screen.right - screen.left) - w - w / 2,
                top = (screen.bottom - screen.top) - h - h / 4;
  if (GetRect().left != left || GetRect().top != top) MoveWindow(left, top, w, h, false);
}

int32_t gwRecord::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    OnInitDialog();
    return 1;
  }
  // Ids without a case fall through to the base dialog.
  if (message == WM_COMMAND && (wParam >> 16) == UI_CODE_CLICKED) {
    switch ((int)(wParam & 0xFFFF)) {
      case ID_PLAY:
        return OnPlay(), 1;
      case ID_STOP:
        return OnStop(), 1;
      case ID_PAUSE:
        return OnPause(), 1;
      case ID_REWIND:
        return OnRewind(), 1;
      case ID_FAST_FORWARD:
        return OnFastForward(), 1;
      case ID_CLOSE:
        return OnCloseButton(), 1;
      default:
        break;
    }
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

// Each button is checked because this may run before they exist.
void gwRecord::Set(int play, int stop, int pause) {
  if (uiPictureButton* b = Button(ID_PLAY)) b->SetCheck(play);
  if (uiPictureButton* b = Button(ID_STOP)) b->SetCheck(stop);
  if (uiPictureButton* b = Button(ID_PAUSE)) b->SetCheck(pause);
}

void gwRecord::OnInitDialog() {
  SetScaleFlags(UI_SCALE_OVERRIDE);
  // Playback starts playing: Play is the only one of the three to press.
  Set(UI_PB_NORMAL, UI_PB_GREYED, UI_PB_GREYED);
}

void gwRecord::OnPlay() {
  Set(UI_PB_GREYED, UI_PB_NORMAL, UI_PB_NORMAL);
  links::InGame().RecorderCommand(CMD_PLAY);
}

void gwRecord::OnStop() {
  Set(UI_PB_NORMAL, UI_PB_GREYED, UI_PB_GREYED);
  links::InGame().RecorderCommand(CMD_STOP);
}

void gwRecord::OnPause() {
  Set(UI_PB_NORMAL, UI_PB_NORMAL, UI_PB_GREYED);
  // The same command as in OnPlay; on this side only the greyed buttons differ.
  links::InGame().RecorderCommand(CMD_PLAY);
}

void gwRecord::OnRewind() {
  // Winding counts as playing for the buttons: Stop and Pause can be pressed, Play cannot.
  Set(UI_PB_GREYED, UI_PB_NORMAL, UI_PB_NORMAL);
  links::InGame().RecorderCommand(CMD_STEP_BACKWARD);
}

void gwRecord::OnFastForward() {
  Set(UI_PB_GREYED, UI_PB_NORMAL, UI_PB_NORMAL);
  links::InGame().RecorderCommand(CMD_STEP_FORWARD);
}

void gwRecord::OnCloseButton() { links::InGame().RecorderCommand(CMD_QUIT); }

// Acts only when the state calls for it: code 6 presses Pause while the recorder is playing and
// does nothing if it is already paused; any other code presses Play if it is paused. Since the
// handlers are used, a recorder command goes out as well as the change of buttons.
void gwRecord::UpdateState(int code) {
  const int state = links::InGame().RecorderState();
  if (code == RECORDER_STEP_PAUSED) {
    if (state == RECORDER_PLAYING) OnPause();
  } else if (state == RECORDER_STEP_PAUSED || state == RECORDER_PAUSED) {
    OnPlay();
  }
}
