/*
 * Builds the movie control bar and turns its clicks and scrolls into calls on the movie player or
 * the active lesson. CreateDlg makes the child controls, and WM_INITDIALOG then sets the volume,
 * the button states and which controls are visible. After that NotifyMsg routes each input to an
 * On... handler, which usually updates the buttons first and then asks MovieFrame for the player
 * or lesson. Either can be missing, so handlers look them up on each call instead of keeping
 * pointers. The volume is shared between the scroll bar, the player and the user preferences.
 */
#include "video/movie/gwMovieCntl.h"

#include "dialogs/interface/IFMessageBox.h"
#include "dialogs/setup/SetupBuild.h"
#include "engine/display/geDisplay.h"
#include "engine/prefs/UserPrefs.h"
#include "platform/window/rhMessages.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiScrollBar.h"
#include "ui/toolkit/uiText.h"
#include "video/movie/MovieFrame.h"
#include "video/movie/MovieLesson.h"
#include "video/movie/MoviePlayer.h"

namespace {
// One row per picture button. The row index is also the button's index in m_Buttons, so creation,
// lookup by id and masking all go through this table.
struct ButtonSpec {
  int id;
  int mask;
  const char* picture;
  geRect rect;  // 1/65,536 of the display from the bar's corner
};
// Left to right after the volume.
constexpr ButtonSpec kButtons[6] = {
    {gwMovieCntl::ID_CLOSE, gwMovieCntl::MASK_CLOSE, "DVDClose_Button.tga", {10240, 400, 11968, 2900}},
    {gwMovieCntl::ID_STOP, gwMovieCntl::MASK_STOP, "DVDStop_Button.tga", {12288, 400, 14016, 2900}},
    {gwMovieCntl::ID_REWIND, gwMovieCntl::MASK_REWIND, "DVDRewind_Button.tga", {14336, 400, 16000, 2900}},
    {gwMovieCntl::ID_PLAY, gwMovieCntl::MASK_PLAY, "DVDPlay_Button.tga", {16000, 200, 18240, 3200}},
    {gwMovieCntl::ID_PAUSE, gwMovieCntl::MASK_PAUSE, "DVDPause_Button.tga", {18240, 200, 20416, 3200}},
    {gwMovieCntl::ID_FAST_FORWARD,
     gwMovieCntl::MASK_FAST_FORWARD,
     "DVDFastForward_Button.tga",
     {20416, 400, 22144, 2900}},
};
// These must follow the row order of kButtons: moving a row without changing them would make Set
// grey the wrong button.
constexpr int kPlay = 3, kStop = 1, kPause = 4;  // indexes into kButtons
constexpr int32_t kBarWidth = 35840, kBarHeight = 3327;
const char* const kHintText = "Press the >> button for the next video in this lesson.";
}  // namespace

// Returns null for an id outside the table, such as ID_VOLUME or ID_TRY_SHOT, and also for a
// button that was not created.
uiPictureButton* gwMovieCntl::Button(int id) const {
  for (int i = 0; i < 6; ++i)
    if (kButtons[i].id == id) return m_Buttons[i];
  return nullptr;
}

bool gwMovieCntl::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  // Centred, with a quarter of the bar's height left free below it. In display units left is 32768
  // - 17920 = 14848 and top is 65536 - 3327 - 831 = 61378, so the bar ends at 64705, 831 above the
  // bottom edge.
  const int32_t left = 32768 - kBarWidth / 2, top = 65536 - kBarHeight - kBarHeight / 4;
  const geRect rect{left, top, left + kBarWidth, top + kBarHeight};
  // The window has to exist before the controls, which are created with it as their parent.
  if (!Create(display, parent, &rect, "Dialog", UI_TYPE_DIALOG, 0x10000000, 32, kDialogId, 0)) return false;
  SetInputObjects(input, lang);
  SetFontByName("Verdana14K0_AA", setup::kArtFolder, setup::kArtArchive);
  SetTextColor(0xFF000000u);
  SetBkColor(0xFFC0C0C0u);
  bool ok = true;
  m_Volume =
      setup::Make<uiScrollBar>(display, this, UI_TYPE_SCROLLBAR, geRect{320, 900, 9830, 2400}, ID_VOLUME,
                               "ScrollBar", "Verdana11K0_AA", nullptr, UI_WS_VISIBLE | UI_SBS_KIND_PICTURES);
  if (m_Volume) {
    m_Volume->SetBitmap("DVDVolumeBack.tga", setup::kArtFolder, setup::kArtArchive, 0);
    m_Volume->SetBitmap("DVDStop_Button.tga", setup::kArtFolder, setup::kArtArchive, 2);
    // The arrows get pictures of their own (without, they show as grey boxes).
    m_Volume->SetBitmap("DVDVolumeDown_Button.tga", setup::kArtFolder, setup::kArtArchive, 3);
    m_Volume->SetBitmap("DVDVolumeUp_Button.tga", setup::kArtFolder, setup::kArtArchive, 4);
  }
  // A failed control does not end the creation; the others are still made and the failure is
  // reported once, at the end.
  ok = ok && m_Volume;
  for (int i = 0; i < 6; ++i) {
    const ButtonSpec& b = kButtons[i];
    // Close is the only one of the six created with the tab stop style.
    m_Buttons[i] = setup::MakeButton(display, this, b.id, "", b.rect, b.picture, "Verdana11K0_AA", 0x10010249,
                                     b.id == ID_CLOSE ? UI_WSX_TABSTOP : 0);
    ok = ok && m_Buttons[i];
  }
  m_TryShot = setup::MakeButton(display, this, ID_TRY_SHOT, "Try Shot", geRect{22500, 400, 31675, 2900},
                                "Small_Button.tga", "Verdana11K0_AA");
  // The bar's own text is black on grey; the button's picture is dark.
  if (m_TryShot) m_TryShot->SetTextColor(0xFFFFFFFFu);
  // The hint's one line runs on past the bar's right end.
  m_Hint = setup::Make<uiText>(display, this, UI_TYPE_TEXT, geRect{31800, 200, 50400, 3200}, ID_HINT,
                               kHintText, "Verdana10K0_AA", nullptr, UI_WS_VISIBLE, UI_WSX_NOBACKGROUND);
  if (m_Hint) {
    m_Hint->SetTextColor(0xFFFFFF00u);
    m_Hint->SetShadowColor(0xFF202020u);
  }
  ok = ok && m_TryShot && m_Hint;
  // The focus order is set by this list, not by position on the bar. The hint is left out because
  // it takes no input.
  uiWnd* const ring[8] = {m_TryShot,       Button(ID_FAST_FORWARD), Button(ID_REWIND), Button(ID_PAUSE),
                          Button(ID_PLAY), Button(ID_STOP),         m_Volume,          Button(ID_CLOSE)};
  // Linked only when every control exists, since after a failure the ring could hold null
  // pointers.
  if (ok) setup::LinkRing(ring, 8);
  return ok;
}

void gwMovieCntl::ReCalcLayout() {
  // Centred in the view, a quarter of its height above the view's bottom;
  // the bar keeps its size.
  if (m_display) {
    geRect view{};
    m_display->GetViewRect(&view);
    const int32_t w = Width(), h = Height();
    // For a view 1024 wide and 768 high and a bar of 560 by 52, left is 512 - 280 = 232 and top is
    // 768 - 52 - 13 = 703.
    const int32_t left = view.left + (view.right - view.left) / 2 - w / 2, top = view.bottom - h - h / 4;
    m_rect = geRect{left, top, left + w, top + h};
  }
  // Runs after m_rect is set, so the base class and the children lay themselves out from the new
  // position.
  uiDlg::ReCalcLayout();
  for (uint32_t i = 0; i < GetChildCount(); ++i) GetChild(i)->ReCalcLayout();
}

// Returns 1 for what the bar handles itself; everything else goes to uiDlg.
int32_t gwMovieCntl::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    OnInitDialog();
    return 1;
  }
  // The sender is not checked, because the volume is the bar's only scroll bar.
  if (message == WM_HSCROLL) {
    OnVolume();
    return 1;
  }
  // WM_COMMAND carries the control id in the low 16 bits of wParam and the notification code in
  // the high 16. Only clicks are acted on.
  if (message == WM_COMMAND && (wParam >> 16) == UI_CODE_CLICKED) {
    switch (int(wParam & 0xFFFF)) {
      case ID_REWIND:
        return OnRewind(), 1;
      case ID_STOP:
        return OnStop(), 1;
      case ID_PLAY:
        return OnPlay(), 1;
      case ID_PAUSE:
        return OnPause(), 1;
      case ID_FAST_FORWARD:
        return OnFastForward(), 1;
      case ID_CLOSE:
        return OnCloseButton(), 1;
      case ID_TRY_SHOT:
        return OnTryShot(), 1;
      default:
        break;
    }
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

// Takes the states in the order play, stop, pause, which is neither the order of kButtons nor of
// m_Buttons. m_State keeps a copy so GetTransport can answer without asking the buttons.
void gwMovieCntl::Set(int play, int stop, int pause) {
  m_State[0] = play;
  m_State[1] = stop;
  m_State[2] = pause;
  if (m_Buttons[kPlay]) m_Buttons[kPlay]->SetCheck(play);
  if (m_Buttons[kStop]) m_Buttons[kStop]->SetCheck(stop);
  if (m_Buttons[kPause]) m_Buttons[kPause]->SetCheck(pause);
}

void gwMovieCntl::GetTransport(int* play, int* stop, int* pause) const {
  *play = m_State[0];
  *stop = m_State[1];
  *pause = m_State[2];
}

void gwMovieCntl::ShowPlaying() { Set(STATE_GREYED, STATE_NORMAL, STATE_NORMAL); }
void gwMovieCntl::ShowStopped() { Set(STATE_NORMAL, STATE_GREYED, STATE_GREYED); }
// Stop stays available while paused, and Play is offered again to resume.
void gwMovieCntl::ShowPaused() { Set(STATE_NORMAL, STATE_NORMAL, STATE_GREYED); }

void gwMovieCntl::ShowLessonControls(bool show) {
  setup::Show(m_TryShot, show);
  setup::Show(m_Hint, show);
}

// Stores the bar's position without needing a player, unlike OnVolume.
void gwMovieCntl::SaveVolume() {
  if (m_Volume && g_UserPrefs) g_UserPrefs->Set(UP_MOVIE_VOLUME, m_Volume->GetScrollPos());
}

void gwMovieCntl::OnInitDialog() {
  SetScaleFlags(UI_SCALE_OVERRIDE);
  ShowPlaying();
  // Without preferences the movie starts at full volume.
  const int volume = g_UserPrefs ? g_UserPrefs->Get(UP_MOVIE_VOLUME) : 100;
  if (m_Volume) {
    // The range comes before the position, so the position is set against 0 to 100.
    m_Volume->SetScrollRange(0, 100, true);
    m_Volume->SetScrollPos(volume, true);
  }
  if (MoviePlayer* p = MovieFrame::Player()) p->SetVolume(volume);
  // Hidden until a caller asks for them with ShowLessonControls; the mask has no bits for these
  // two.
  ShowLessonControls(false);
  // A mask of MASK_PLAY | MASK_CLOSE (0x21) leaves just Play and Close visible. The masked-out
  // buttons still exist, so Set and the focus ring keep working with them.
  for (int i = 0; i < 6; ++i) setup::Show(m_Buttons[i], (m_Mask & kButtons[i].mask) != 0);
  setup::Show(m_Volume, (m_Mask & MASK_VOLUME) != 0);
}

void gwMovieCntl::OnPlay() {
  ShowPlaying();
  if (MoviePlayer* p = MovieFrame::Player()) p->Play();
}

void gwMovieCntl::OnStop() {
  ShowStopped();
  if (MoviePlayer* p = MovieFrame::Player()) p->Stop();
}

void gwMovieCntl::OnPause() {
  ShowPaused();
  if (MoviePlayer* p = MovieFrame::Player()) p->Pause();
}

// Steps to the lesson's previous video instead of seeking within the current one; OnFastForward
// does the same with the next.
void gwMovieCntl::OnRewind() {
  ShowPlaying();
  if (MovieLesson* lesson = MovieFrame::Get().ActiveLesson()) lesson->PreviousVideo();
}

void gwMovieCntl::OnFastForward() {
  ShowPlaying();
  if (MovieLesson* lesson = MovieFrame::Get().ActiveLesson()) lesson->NextVideo();
}

// During a lesson this leads back to the lesson list; otherwise it ends the movie.
void gwMovieCntl::OnCloseButton() {
  if (MovieLesson* lesson = MovieFrame::Get().ActiveLesson())
    lesson->BackToList();
  else if (MovieFrame::Player())
    MovieFrame::Get().EndMovie();
}

void gwMovieCntl::OnVolume() {
  MoviePlayer* p = MovieFrame::Player();
  if (!p || !m_Volume) return;
  p->SetVolume(m_Volume->GetScrollPos());
  // Stored on each scroll message, so the preference is current even if the bar goes away without
  // OnCancel.
  if (g_UserPrefs) g_UserPrefs->Set(UP_MOVIE_VOLUME, m_Volume->GetScrollPos());
}

void gwMovieCntl::OnTryShot() {
  MovieLesson* lesson = MovieFrame::Get().ActiveLesson();
  // A loaded practice closes this bar (queued, so this handler may finish).
  if (!lesson || lesson->TryShot()) return;
  // The video has no practice position that can be loaded, so the offer is withdrawn before the
  // message appears.
  ShowLessonControls(false);
  IFMessageBoxOK("File Read Failed",
                 "There may be a problem with the install, it could be corrupt, try re-installing Rackhall.");
}
