#pragma once
// The frame's side of the movies: the movie player while a movie is shown,
// its control bar, and the frame hooks (play, stop, the pass inside the
// frame's render, the main window's messages, device resets). The program
// installs it as the frame's movie link.
#include <memory>

#include "app/MovieLink.h"

class MovieLesson;
class MoviePlayer;
class gwMovieCntl;

class MovieFrame : public MovieLink {
 public:
  using EndHook = void (*)();
  using CareerQuery = bool (*)();

  static MovieFrame& Get();
  // The player while a movie is shown, or null.
  static MoviePlayer* Player();

  bool PlayMovie(FrameD3DApp& frame, const char* file, int kind) override;
  void StopMovie(FrameD3DApp& frame) override;
  void StopVideo(FrameD3DApp& frame) override;
  void SetMovieActive(FrameD3DApp& frame, bool active) override;
  bool HasMoviePlayer() const override;
  bool IsVideoShowing() const override;
  int Render(FrameD3DApp& frame) override;
  void MsgProc(FrameD3DApp& frame, const rhMsg& msg) override;
  void InvalidateDeviceObjects() override;
  void RestoreDeviceObjects() override;
  void DrawOverlay(FrameD3DApp& frame) override;
  void CreateLesson(FrameD3DApp& frame) override;
  void DeleteLesson() override;
  void LessonPositionLoading(FrameD3DApp& frame) override;
  void LessonPositionLoaded(FrameD3DApp& frame, bool loaded) override;
  bool ResumeLessonVideo(FrameD3DApp& frame) override;

  // Makes the run's video lesson (the program installs the lessons).
  using LessonMaker = MovieLesson* (*)(FrameD3DApp& frame);
  void SetLessonMaker(LessonMaker make) { m_MakeLesson = make; }
  // The run's lesson, or null; Active: only while lesson mode is on.
  MovieLesson* Lesson() const { return m_Lesson.get(); }
  MovieLesson* ActiveLesson() const;
  // Stops the video; an active lesson hears that it did not finish.
  void StopPlayback();

  // Ends the movie as the bar's Close does.
  void EndMovie();
  // Called when a movie ends (the money career goes on), and asked whether
  // a money career runs (its bar has no Rewind and Fast Forward).
  void SetCareerHooks(EndHook movieEnded, CareerQuery moneyCareer) {
    m_MovieEnded = movieEnded;
    m_MoneyCareer = moneyCareer;
  }
  gwMovieCntl* GetBar() const { return m_Bar; }

 private:
  bool CreateMoviePlayer(FrameD3DApp& frame);
  static void DrawCallback(int);

  std::unique_ptr<MoviePlayer> m_Player;
  std::unique_ptr<MovieLesson> m_Lesson;
  LessonMaker m_MakeLesson = nullptr;
  gwMovieCntl* m_Bar = nullptr;
  FrameD3DApp* m_Frame = nullptr;
  EndHook m_MovieEnded = nullptr;
  CareerQuery m_MoneyCareer = nullptr;
};
