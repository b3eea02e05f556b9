#pragma once
// The video lessons: 24 lessons of one to seven videos, most videos with a
// practice position to try on the table right after watching. The one
// VideoLesson of the run plays a lesson's videos through the frame's movie
// player, offers and loads the practice, steps through the videos, records
// the lessons watched to the end (preference 38) and hands back to the
// lesson list it holds between videos.
#include <cstdint>
#include <vector>

#include "video/movie/MovieLesson.h"

class geDisplay;
class geInput;
class geLang;
class gwVideoLessons;

// One lesson of the catalogue.
struct LessonEntry {
  const char* caption;             // its row in the list
  std::vector<const char*> codes;  // video codes, in order ("101", "201b")
  const char* title;               // the practice's title, or null
  const char* stem;                // the practice files' stem, or null
  const char* body;                // the practice's instruction text, or null
};

class VideoLesson : public MovieLesson {
 public:
  static constexpr int kLessonCount = 24;
  // The catalogue (index 0-23); null outside it.
  static const LessonEntry* Entry(int index);
  // "rh4_<code>_Complete.mp4"
  static void VideoFileName(const char* code, char* out, int size);
  // The first of the lesson's videos missing from the program folder's
  // movie/lesson folder (its file name into name); false when all are there.
  static bool MissingVideo(int index, char* name, int size);

  VideoLesson(geDisplay* display, geInput* input, geLang* lang);
  ~VideoLesson() override;
  VideoLesson(const VideoLesson&) = delete;
  VideoLesson& operator=(const VideoLesson&) = delete;

  void SelectLesson(uint32_t bit);
  void SetActive() { m_Active = true; }
  int GetLessonIndex() const;
  bool IsLastVideo() const;
  void MarkComplete();
  bool PlayLessonVideo(uint32_t bit);
  // checkOnly: whether the current video's practice file opens; else loads it.
  bool StartPractice(bool checkOnly);
  void RestartPractice();
  // The practice file of the current video ("" when the lesson has none),
  // and whether it shows the ghost ball.
  bool PracticePath(char* out, int size, bool* ghostBall) const;

  // MovieLesson
  bool IsActive() const override { return m_Active; }
  bool IsPracticing() const override { return m_Practice; }
  void OnVideoFinished(bool finished) override;
  void NextVideo() override;
  void PreviousVideo() override;
  void BackToList() override;
  bool TryShot() override { return StartPractice(false); }
  void EndPractice() override { m_Practice = false; }
  void Close() override;

  uint32_t GetLesson() const { return m_Lesson; }
  int GetVideo() const { return m_Video; }
  gwVideoLessons* GetList() const { return m_List; }
  // The list dialog hands the video index back to the start of its lesson.
  void ResetVideo() { m_Video = 0; }

 private:
  // Pushes the held list (made when none) and selects the lesson index.
  void ShowList(int select);

  geDisplay* m_Display;
  geInput* m_Input;
  geLang* m_Lang;
  uint32_t m_Lesson = 0;
  int m_Video = 0;
  bool m_Active = false;
  bool m_Practice = false;
  gwVideoLessons* m_List = nullptr;
};

// The run's lesson (made by the frame at its start), or null.
VideoLesson* GetVideoLesson();
void SetVideoLesson(VideoLesson* lesson);
