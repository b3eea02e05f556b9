#pragma once
// What the movie frame and its control bar call of the video lessons: the
// lessons sit above the movies and register themselves with the frame.
class MovieLesson {
 public:
  virtual ~MovieLesson() = default;
  // Lesson mode is on (the lesson list opened it).
  virtual bool IsActive() const = 0;
  // A practice position of the lesson is loaded.
  virtual bool IsPracticing() const = 0;
  virtual void OnVideoFinished(bool finished) = 0;
  virtual void NextVideo() = 0;
  virtual void PreviousVideo() = 0;
  virtual void BackToList() = 0;
  // Loads the current video's practice position; false when it cannot.
  virtual bool TryShot() = 0;
  virtual void EndPractice() = 0;
  virtual void Close() = 0;
};
