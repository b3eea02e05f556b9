/*
 * Wraps a single rhMediaPlayer for the game's main thread. Init builds it, Open and Play start
 * movies, and Render and TickTimer are meant to be called once a frame. The player's input thread
 * reaches this class only through PlayerCallback, which posts a message that MsgProc later turns
 * into Stop on the main thread. Methods called before Init succeeds or after Term find no player
 * and do nothing or return a neutral answer. The volume is held here as well as in the player, so
 * it can be applied again after each stop and open.
 */
#include "video/movie/MoviePlayer.h"

#include "engine/log/geMessageLogger.h"
#include "media/player/rhARKMan.h"
#include "media/player/rhInput.h"
#include "media/player/rhMediaPlayer.h"
#include "media/player/rhRuntime.h"
#include "media/player/rhVideoOutputD3D.h"
#include "media/player/rhVideoOutputNull.h"
#include "platform/window/rhEventPump.h"
#include "platform/window/rhMessages.h"
#include "platform/window/rhPointer.h"
#include "platform/window/rhWindow.h"

namespace {
constexpr uint32_t kVolumeTimer = 100;
constexpr uint32_t kVolumeTimerMs = 1000;
}  // namespace

MoviePlayer::MoviePlayer() = default;

MoviePlayer::~MoviePlayer() { Term(); }

int MoviePlayer::Init(gfxDevice* device, bool fullScreen, int audioClockOffset, rhWindow* window,
                      const char* dataPath, int playMode, DrawCallback draw) {
  m_Window = window;
  m_FullScreen = fullScreen;
  m_Volume = 100;
  m_Ark = std::make_unique<rhARKMan>();
  m_Ark->SetBasePath(dataPath, 0);
  m_Player = std::make_unique<rhMediaPlayer>(dataPath, m_Ark.get());
  geLogPrintf(g_MessageLogger, 0, 0, "MoviePlayer::PlayerInit");
  // The fixed arguments pick Direct3D output, audio render 2, video decoder 1 and audio decoder 0.
  // Setup refuses any play mode except 1.
  const int result = m_Player->Setup(device, window, &m_FullScreen, rhBaseOutput::kDirect3D, 2, 1, 0,
                                     playMode, nullptr, false, false, false, 0, audioClockOffset, 4, true);
  if (result != 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "MoviePlayer::PlayerInit - the player could not be set up");
    // Dropping the player makes the null checks elsewhere treat a failed Init like no Init at all.
    m_Player.reset();
    return result;
  }
  m_Player->SetCallback(PlayerCallback, this);
  if (m_Player->m_Output) m_Player->m_Output->SetDrawCallback(draw);
  m_Player->SetDisplayActive(true);
  m_Ready = true;
  geLogPrintf(g_MessageLogger, 0, 0, "MoviePlayer::PlayerInit - done");
  return 0;
}

void MoviePlayer::Term() {
  geLogPrintf(g_MessageLogger, 0, 0, "MoviePlayer::Term");
  m_Ready = false;
  // The player goes before the archive manager because it holds a raw pointer to it; its
  // destructor also ends the input thread.
  m_Player.reset();
  m_Ark.reset();
  m_Window = nullptr;
  geLogPrintf(g_MessageLogger, 0, 0, "MoviePlayer::Term - done");
}

void MoviePlayer::Focus() { rhGiveKeyboardFocus(m_Window); }

int MoviePlayer::Open(const char* path, bool isFile) {
  if (!m_Player) return -1;
  Stop();
  geLogPrintf(g_MessageLogger, 0, 0, "Opening %s", path ? path : "");
  const int result = isFile ? m_Player->OpenFile(path) : m_Player->OpenStream("", 0, path);
  // Volume and timer are set even when opening failed; the result only reaches the caller.
  m_Player->SetVolume(m_Volume);
  if (!m_TimerClock) m_TimerClock = std::make_unique<rhTime>();
  m_TimerClock->Start();
  m_TimerArmed = true;
  Focus();
  return result;
}

int MoviePlayer::Play() {
  if (!m_Player) return -1;
  const int result = m_Player->Play();
  // Resuming from pause answers -1, so only a reopened movie takes the focus.
  if (result == 0) Focus();
  return result;
}

void MoviePlayer::Pause() {
  if (m_Player) m_Player->Pause();
}

void MoviePlayer::Stop() {
  if (!m_Player) return;
  m_Player->StopOver();
  m_Player->Stop();
  SetVolume(m_Volume);
}

bool MoviePlayer::IsStopped() const {
  if (!m_Player) return true;
  const int s = m_Player->GetState();
  // A movie that played to its end counts as stopped; a paused one does not.
  return s == RH_STREAMIN_IDLE || s == RH_STREAMIN_PLAYDONE || s == RH_STREAMIN_STOPPED;
}

void MoviePlayer::SetVolume(int volume) {
  // Clamped to 0 to 100: 130 is stored as 100 and -5 as 0.
  m_Volume = volume < 0 ? 0 : volume > 100 ? 100 : volume;
  if (m_Player) m_Player->SetVolume(m_Volume);
}

void MoviePlayer::SyncVolume() {
  if (m_Player) m_Volume = m_Player->GetVolume();
}

// The player reports an active display in any running state, even after ShowVideo(false), so
// m_Showing has to agree.
bool MoviePlayer::IsVideoShowing() const { return m_Showing && m_Player && m_Player->IsDisplayActive(); }

void MoviePlayer::ShowVideo(bool show) {
  m_Showing = show;
  if (m_Player) m_Player->SetDisplayActive(show);
}

void MoviePlayer::Redraw() {
  if (m_Player) m_Player->Redraw();
}

rhVideoOutputD3D* MoviePlayer::GetOutput() const {
  return m_Player ? dynamic_cast<rhVideoOutputD3D*>(m_Player->m_Output) : nullptr;
}

void MoviePlayer::SetOutputActive(bool active) {
  if (m_Player && m_Player->m_Output) m_Player->m_Output->SetActive(active);
}

bool MoviePlayer::DeviceNeedsReset() const {
  return m_Player && m_Player->m_Output && m_Player->m_Output->DeviceNeedsReset();
}

void MoviePlayer::RestoreDeviceObjects() {
  if (m_Player && m_Player->m_Output) m_Player->m_Output->RestoreDeviceObjects();
}

void MoviePlayer::InvalidateDeviceObjects() {
  if (m_Player && m_Player->m_Output) m_Player->m_Output->InvalidateDeviceObjects();
}

int MoviePlayer::Render() {
  rhVideoOutputD3D* out = GetOutput();
  return out ? out->DrawPass(true) : -1;
}

bool MoviePlayer::TickTimer() {
  // Fires once per Open, a second later: MsgProc disarms the timer when it handles the message.
  if (!m_TimerArmed || !m_TimerClock || m_TimerClock->Elapsed() < int(kVolumeTimerMs)) return false;
  rhMsg timer{};
  timer.message = WM_TIMER;
  timer.wParam = kVolumeTimer;
  MsgProc(timer);
  return true;
}

void MoviePlayer::PlayerCallback(void* user, int, int code) {
  auto* self = static_cast<MoviePlayer*>(user);
  if (!self) return;
  // On the input thread: only a message; the main thread acts on it.
  if (code == 4) rhEventPump::Main().PostMessage(self->m_Window, WM_USER_MOVIE_EVENT, 0, 0);
  // Code 8 arrives with wParam 1, which MsgProc does not act on but still forwards.
  if (code == 8) rhEventPump::Main().PostMessage(self->m_Window, WM_USER_MOVIE_EVENT, 1, 0);
}

int64_t MoviePlayer::MsgProc(const rhMsg& msg) {
  if (!m_Player) return 0;
  switch (msg.message) {
    case WM_CLOSE:
      Stop();
      break;
    case WM_TIMER:
      if (msg.wParam == kVolumeTimer) {
        SyncVolume();
        m_TimerArmed = false;
      }
      break;
    case WM_USER_MOVIE_EVENT:
      if (msg.wParam == 0) Stop();
      break;
    default:
      break;
  }
  // Every message goes on to the output's own window procedure.
  rhBaseOutput* out = m_Player ? m_Player->m_Output : nullptr;
  if (!out) return 0;
  // The kind decides the static_cast, so a new output kind that is not an rhVideoOutputW32 needs
  // its own branch here.
  if (out->GetKind() == rhBaseOutput::kNull)
    return rhVideoOutputNull::WindowProcNull(static_cast<rhVideoOutputNull*>(out), msg);
  return rhVideoOutputW32::WindowProcD3D(static_cast<rhVideoOutputW32*>(out), msg);
}
