/*
 * Shows career movies and lesson videos over the game with one shared player and control bar.
 * PlayMovie creates both on first use and keeps them for the next video; StopMovie takes them down
 * and resumes the music. When a video ends, ActiveLesson decides the path: an active lesson is
 * told and chooses what follows, otherwise the movie is stopped. During a practice the player
 * stays, hidden, while the bar is closed, and ResumeLessonVideo brings both back.
 */
#include "video/movie/MovieFrame.h"

#include <cstdio>

#include "app/FrameD3DApp.h"
#include "app/GameLink.h"
#include "app/game/GameProc.h"
#include "app/sound/SoundSystem.h"
#include "dialogs/interface/IFMessageBox.h"
#include "engine/lang/geLang.h"
#include "engine/log/geMessageLogger.h"
#include "media/music/MediaMusic.h"
#include "media/player/rhAudioOutput.h"
#include "platform/window/rhMessages.h"
#include "ui/toolkit/uiDlgMan.h"
#include "video/movie/MovieLesson.h"
#include "video/movie/MoviePlayer.h"
#include "video/movie/gwMovieCntl.h"

namespace {
// CreateMoviePlayer pauses the music under this value and StopMovie resumes it under the same one,
// so the two calls have to stay paired.
constexpr int kMusicHoldMovie = 0x2;
}

MovieFrame& MovieFrame::Get() {
  static MovieFrame frame;
  return frame;
}

MoviePlayer* MovieFrame::Player() { return Get().m_Player.get(); }

bool MovieFrame::HasMoviePlayer() const { return m_Player != nullptr; }

bool MovieFrame::IsVideoShowing() const { return m_Player && m_Player->IsVideoShowing(); }

// The player is given a plain function pointer, so the callback has to find its frame through the
// singleton. CreateMoviePlayer therefore sets m_Frame before it calls Init.
void MovieFrame::DrawCallback(int) {
  if (Get().m_Frame) Get().DrawOverlay(*Get().m_Frame);
}

void MovieFrame::DrawOverlay(FrameD3DApp& frame) {
  // The dialogs (the control bar) over the picture, as the frame draws them.
  GameLink* link = GetGameLink();
  if (!link->DialogsOpen()) return;
  // Each pass draws the picture anew: every dialog is painted again.
  g_DlgMan->SetRedraw();
  frame.BeginScene();
  frame.RenderSetup(3);
  link->DrawDialogs();
  frame.EndScene();
}

bool MovieFrame::CreateMoviePlayer(FrameD3DApp& frame) {
  OnMediaPauseFor(kMusicHoldMovie);
  frame.Clear();
  // The open dialogs go before the bar is pushed; popping them later would take the bar away too.
  if (g_DlgMan) g_DlgMan->PopAll(true);
  const bool moneyCareer = m_MoneyCareer && m_MoneyCareer();
  m_Bar = new gwMovieCntl(moneyCareer ? 103 : 127);
  if (!m_Bar->CreateDlg(&frame, g_Input, g_LangUI, nullptr)) {
    geLogPrintf(g_MessageLogger, 0, 0, "FrameD3DApp::CreateMoviePlayer - the movie control bar failed");
    // A bar that fails is not fatal: the movie plays without one, which is why m_Bar is tested
    // wherever it is used.
    delete m_Bar;
    m_Bar = nullptr;
  } else if (g_DlgMan) {
    g_DlgMan->Push(m_Bar, 0);
  }
  m_Frame = &frame;
  // The movie's sound plays into the game's mixer (none: the pictures run
  // on their own clock).
  if (platform::SoundMixer* mixer = SoundGetMixer()) rhBaseAudioOutput::SetMixer(mixer);
  m_Player = std::make_unique<MoviePlayer>();
  if (m_Player->Init(frame.GetDevice(), false, 50, frame.GetMainWindow(), frame.m_baseFolder, 1,
                     DrawCallback) != 0) {
    geLogPrintf(g_MessageLogger, 0, 0,
                "FrameD3DApp::CreateMoviePlayer - the movie player could not be set up");
    // The player, the bar and the music pause are left as they are here; PlayMovie undoes them by
    // calling StopMovie.
    return false;
  }
  return true;
}

// The two kinds of failure leave different states. A missing file returns before the player is
// touched, so a video already open stays; a file that will not open ends the whole movie.
bool MovieFrame::PlayMovie(FrameD3DApp& frame, const char* file, int kind) {
  char path[600];
  // Kind 0 reads from the career folder and any other value from the lesson folder, so
  // rh4_101_Complete.mp4 with kind 1 is looked for under movie/lesson in the base folder.
  std::snprintf(path, sizeof path, kind == 0 ? "%s/movie/career/%s" : "%s/movie/lesson/%s",
                frame.m_baseFolder, file ? file : "");
  // A missing file is named to the player; the caller goes on without the movie.
  if (FILE* f = std::fopen(path, "rb")) {
    std::fclose(f);
  } else {
    geLogPrintf(g_MessageLogger, 0, 0, "FrameD3DApp::PlayMovie - %s is missing", path);
    char body[400];
    std::snprintf(body, sizeof body,
                  "The movie \"%s\" is missing from the movie/%s folder of the program. Re-installing "
                  "Rackhall restores it.",
                  file ? file : "", kind == 0 ? "career" : "lesson");
    IFMessageBoxOK(g_LangUI ? g_LangUI->GetText("Movie Missing") : "Movie Missing", body);
    return false;
  }
  if (!m_Player && !CreateMoviePlayer(frame)) {
    StopMovie(frame);
    return false;
  }
  if (m_Player->Open(path, true) != 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "FrameD3DApp::PlayMovie - %s cannot be played", path);
    StopMovie(frame);
    return false;
  }
  if (m_Bar) m_Bar->OnVolume();
  m_Player->ShowVideo(true);
  return true;
}

void MovieFrame::StopVideo(FrameD3DApp&) {
  if (m_Player) m_Player->Stop();
}

// A lesson object can exist while lesson mode is off. It then counts as absent, so the end of a
// career movie is not passed to it.
MovieLesson* MovieFrame::ActiveLesson() const {
  return m_Lesson && m_Lesson->IsActive() ? m_Lesson.get() : nullptr;
}

void MovieFrame::StopPlayback() {
  if (!m_Player) return;
  m_Player->Stop();
  if (MovieLesson* lesson = ActiveLesson()) lesson->OnVideoFinished(false);
}

void MovieFrame::StopMovie(FrameD3DApp&) {
  // Either one is enough, since a player can exist without a bar when the bar could not be made.
  const bool hadMovie = m_Player || m_Bar;
  if (!hadMovie) {
    // The lesson list closed before any video played.
    if (MovieLesson* lesson = ActiveLesson()) {
      lesson->Close();
      if (g_DlgMan) g_DlgMan->PopAll(true);
    }
    return;
  }
  StopPlayback();
  if (m_Player) {
    m_Player->Stop();
    m_Player->Term();
    m_Player.reset();
  }
  // The manager has to let go of the bar before the delete below, or it would keep a pointer to a
  // dead dialog.
  if (g_DlgMan) g_DlgMan->RemoveById(gwMovieCntl::kDialogId, false);
  if (m_Bar) {
    m_Bar->SaveVolume();
    delete m_Bar;
    m_Bar = nullptr;
  }
  // The lesson is looked up again because its OnVideoFinished call above may have changed whether
  // it is active.
  if (MovieLesson* lesson = ActiveLesson()) lesson->Close();
  if (g_DlgMan) g_DlgMan->PopAll(true);
  GetGameLink()->MarkChanged();
  if (m_MovieEnded) m_MovieEnded();
  OnMediaResumeFor(kMusicHoldMovie);
}

void MovieFrame::EndMovie() {
  if (m_Frame) StopMovie(*m_Frame);
}

void MovieFrame::SetMovieActive(FrameD3DApp&, bool active) {
  if (!m_Player) return;
  // A stopped video is paused even when the window becomes active, so returning to the program
  // does not start it again.
  if (!active || m_Player->IsStopped())
    m_Player->Pause();
  else
    m_Player->Play();
  m_Player->SetOutputActive(active);
}

int MovieFrame::Render(FrameD3DApp& frame) {
  // Returns -1 when there is no player, and 0 after a device reset, when this pass draws no
  // picture.
  if (!m_Player) return -1;
  m_Player->TickTimer();
  if (m_Player->DeviceNeedsReset()) {
    frame.ResetDevice();
    return 0;
  }
  return m_Player->Render();
}

void MovieFrame::MsgProc(FrameD3DApp& frame, const rhMsg& msg) {
  if (!m_Player) return;
  m_Player->MsgProc(msg);
  if (msg.message == WM_USER_MOVIE_EVENT && msg.wParam == 0) {
    // The bar is updated first, because the calls that follow may start another video or delete
    // the bar.
    if (m_Bar) m_Bar->ShowStopped();
    // A lesson goes on to its practice or its next video; a movie ends.
    if (MovieLesson* lesson = ActiveLesson())
      lesson->OnVideoFinished(true);
    else
      StopMovie(frame);
  }
}

void MovieFrame::InvalidateDeviceObjects() {
  if (m_Player) m_Player->InvalidateDeviceObjects();
}

void MovieFrame::RestoreDeviceObjects() {
  if (m_Player) m_Player->RestoreDeviceObjects();
}

void MovieFrame::CreateLesson(FrameD3DApp& frame) {
  // Repeated calls keep the lesson already made. The maker returns a new object that m_Lesson then
  // owns until DeleteLesson.
  if (!m_Lesson && m_MakeLesson) m_Lesson.reset(m_MakeLesson(frame));
}

void MovieFrame::DeleteLesson() { m_Lesson.reset(); }

// The player is only hidden, not destroyed, so the picture can return if the load fails or the
// practice ends.
void MovieFrame::LessonPositionLoading(FrameD3DApp&) {
  if (m_Player) {
    m_Player->Stop();
    m_Player->ShowVideo(false);
  }
}

void MovieFrame::LessonPositionLoaded(FrameD3DApp&, bool loaded) {
  if (!loaded) {
    if (m_Player) m_Player->ShowVideo(true);
    return;
  }
  // The bar closes with the other dialogs; it may be the caller (Try Shot),
  // so it goes through the manager's queue.
  if (m_Bar) {
    m_Bar->SaveVolume();
    // A bar the manager still holds is removed by the manager; one it does not know is deleted
    // directly. m_Bar is cleared in both cases, and ResumeLessonVideo sees from that that it must
    // make a new one.
    if (g_DlgMan && g_DlgMan->FindDialog(gwMovieCntl::kDialogId, 1) == m_Bar)
      g_DlgMan->RemoveById(gwMovieCntl::kDialogId, true);
    else
      delete m_Bar;
    m_Bar = nullptr;
  }
}

bool MovieFrame::ResumeLessonVideo(FrameD3DApp& frame) {
  MovieLesson* lesson = ActiveLesson();
  // Returns false unless a practice is running, so the caller can tell that there was no video to
  // go back to.
  if (!lesson || !lesson->IsPracticing()) return false;
  if (g_GameProc) g_GameProc->QuitGame(0, 0);
  if (!m_Bar) {
    m_Bar = new gwMovieCntl(127);
    if (m_Bar->CreateDlg(&frame, g_Input, g_LangUI, nullptr) && g_DlgMan) {
      g_DlgMan->Push(m_Bar, 0);
    } else {
      geLogPrintf(g_MessageLogger, 0, 0, "FrameD3DApp::ResumeLessonVideo - the movie control bar failed");
      delete m_Bar;
      m_Bar = nullptr;
    }
  }
  if (m_Bar) {
    m_Bar->ShowStopped();
    m_Bar->ShowLessonControls(true);
  }
  if (m_Player) {
    m_Player->Redraw();
    m_Player->ShowVideo(true);
  }
  // Ending the practice makes a second call return false at the test above.
  lesson->EndPractice();
  GetGameLink()->MarkChanged();
  geLogPrintf(g_MessageLogger, 0, 3, "FrameD3DApp::ResumeLessonVideo - back to the video");
  return true;
}
