/*
 * Takes the player through lessons made of numbered videos, some followed by a practice position.
 * m_Lesson holds the lesson as one bit and m_Video the place within it, and nearly every step
 * works from these two. PlayLessonVideo starts a video, OnVideoFinished offers its practice or
 * moves on, and after the last video the lesson is marked complete and the list returns. The list
 * dialog passes between the dialog stack and this object, so deleting it first requires asking
 * which of them holds it.
 */
#include "video/lessons/VideoLesson.h"

#include <cstdio>

#include "dialogs/interface/IFMessageBox.h"
#include "dialogs/status/gwStatus.h"
#include "engine/lang/geLang.h"
#include "engine/log/geMessageLogger.h"
#include "engine/prefs/UserPrefs.h"
#include "match/game/Game.h"
#include "ui/toolkit/uiDlgMan.h"
#include "video/lessons/LessonHost.h"
#include "video/lessons/gwVideoLessons.h"
#include "video/movie/MovieFrame.h"
#include "video/movie/gwMovieCntl.h"

namespace {
// The first lesson object made registers itself here, and its destructor takes it out again; a
// second one leaves the entry alone.
VideoLesson* g_lesson = nullptr;
constexpr double kPracticeViewDistance = 45.0;

// With no language object the English text is used as it is.
const char* Text(geLang* lang, const char* text) { return lang ? lang->GetText(text) : text; }

const char* Folder() { return links::LessonScreenHost().ProgramFolder(); }

// Tests by opening for reading, so a file that exists but cannot be opened counts as missing.
bool VideoThere(const char* name) {
  char path[700];
  std::snprintf(path, sizeof path, "%s/movie/lesson/%s", Folder(), name);
  FILE* f = std::fopen(path, "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}

// Turns a lesson's bit into its index: 8 gives 3. Both 0 and 1 give 0, so a caller that must tell
// "no lesson" from the first one has to test the bits itself.
int HighestBit(uint32_t bits) {
  int index = 0;
  for (int i = 0; i < 32; ++i)
    if (bits & (1u << i)) index = i;
  return index;
}
}  // namespace

VideoLesson* GetVideoLesson() { return g_lesson; }
void SetVideoLesson(VideoLesson* lesson) { g_lesson = lesson; }

VideoLesson::VideoLesson(geDisplay* display, geInput* input, geLang* lang)
    : m_Display(display), m_Input(input), m_Lang(lang) {
  if (!g_lesson) g_lesson = this;
}

VideoLesson::~VideoLesson() {
  links::LessonScreenHost().RestoreAimAids();
  // A list on the dialog stack belongs to the manager; one held between
  // videos is this object's.
  if (m_List && !(g_DlgMan && g_DlgMan->FindDialog(gwVideoLessons::kDialogId, 1) == m_List)) delete m_List;
  if (g_lesson == this) g_lesson = nullptr;
}

// True means a video is missing and name holds the first such file. If all are there the result is
// false and name is emptied; for an unknown lesson it is false as well, with name untouched.
bool VideoLesson::MissingVideo(int index, char* name, int size) {
  const LessonEntry* e = Entry(index);
  if (!e || !name || size <= 0) return false;
  for (const char* code : e->codes) {
    VideoFileName(code, name, size);
    if (!VideoThere(name)) return true;
  }
  name[0] = 0;
  return false;
}

// Goes back to the first video. PlayLessonVideo sets the lesson but keeps m_Video, so call this
// first when starting a lesson afresh.
void VideoLesson::SelectLesson(uint32_t bit) {
  m_Lesson = bit;
  m_Video = 0;
}

int VideoLesson::GetLessonIndex() const { return HighestBit(m_Lesson); }

// An unknown lesson counts as being at its end, which sends NextVideo to the list instead of past
// the codes. The size is made an int before 1 is taken off, so an empty list gives -1 rather than
// a huge unsigned number.
bool VideoLesson::IsLastVideo() const {
  const LessonEntry* e = Entry(GetLessonIndex());
  return !e || m_Video >= int(e->codes.size()) - 1;
}

// The bit is added to those already stored, so earlier lessons stay complete and marking one twice
// changes nothing.
void VideoLesson::MarkComplete() {
  if (g_UserPrefs) g_UserPrefs->Set(UP_VIDEO_LESSONS, g_UserPrefs->Get(UP_VIDEO_LESSONS) | int32_t(m_Lesson));
}

bool VideoLesson::PlayLessonVideo(uint32_t bit) {
  m_Lesson = bit;
  const int index = GetLessonIndex();
  // Accepts exactly one bit. For 6 the highest bit has index 2, and 1 << 2 is 4, not 6, so it is
  // refused; 0 is refused by the first test.
  const LessonEntry* e = (bit && bit == (1u << index)) ? Entry(index) : nullptr;
  if (!e || m_Video < 0 || m_Video >= int(e->codes.size()) || !links::LessonScreenHost().HasFrame())
    return false;
  char name[64];
  VideoFileName(e->codes[size_t(m_Video)], name, sizeof name);
  // A missing video changes nothing but the box that names it: the list or
  // the video before it stays where it is.
  if (!VideoThere(name)) {
    geLogPrintf(g_MessageLogger, 0, 0, "VideoLesson::PlayLessonVideo - %s/movie/lesson/%s is missing",
                Folder(), name);
    char body[300];
    std::snprintf(body, sizeof body,
                  "The lesson video \"%s\" is missing from the movie/lesson folder of the program. "
                  "Re-installing Rackhall restores it.",
                  name);
    IFMessageBoxOK(Text(m_Lang, "Video Missing"), body);
    return false;
  }
  // The list leaves the stack before the player is made: making it closes
  // every dialog, and this one is kept for the next return.
  // A list the main menu opened is held from here on.
  uiDlg* top = g_DlgMan ? g_DlgMan->GetTop() : nullptr;
  const bool listOnTop = top && top->GetId() == gwVideoLessons::kDialogId;
  if (listOnTop) {
    // If another list was being held, it is deleted before its pointer is overwritten, or nothing
    // would own it any more.
    if (m_List && m_List != top) delete m_List;
    m_List = static_cast<gwVideoLessons*>(top);
    g_DlgMan->Pop(false);
  }
  if (!links::LessonScreenHost().PlayMovie(name, 1)) {
    // The movie did not start, so the list taken off above goes back and the player is not left
    // without a dialog.
    if (listOnTop && m_List && g_DlgMan) g_DlgMan->Push(m_List, 0);
    return false;
  }
  // Hidden while the video runs; OnVideoFinished shows them when there is a practice to offer.
  if (gwMovieCntl* bar = MovieFrame::Get().GetBar()) bar->ShowLessonControls(false);
  geLogPrintf(g_MessageLogger, 0, 3, "VideoLesson::PlayLessonVideo - %s", name);
  return true;
}

// The number in the file name is m_Video, counted from 0, so the third video of a lesson looks for
// its stem followed by 2. A lesson without a stem has no practice, and out is left empty.
bool VideoLesson::PracticePath(char* out, int size, bool* ghostBall) const {
  const int index = GetLessonIndex();
  const LessonEntry* e = Entry(index);
  // Set for the lesson with index 1 alone, and filled in even when there turns out to be no path.
  if (ghostBall) *ghostBall = index == 1;
  if (out && size > 0) out[0] = 0;
  if (!e || !e->stem || !out) return false;
  std::snprintf(out, size_t(size), "%s/%s/%s%d.rhp", Folder(), "dezoriv/lesson", e->stem, m_Video);
  return true;
}

// With checkOnly it puts up the training text and reports whether the position file can be opened,
// but loads nothing and leaves m_Practice as it was.
bool VideoLesson::StartPractice(bool checkOnly) {
  if (g_Status) g_Status->ShowTrainingText(true);
  const LessonEntry* e = Entry(GetLessonIndex());
  char path[700];
  bool ghost = false;
  if (!PracticePath(path, sizeof path, &ghost)) return false;
  if (g_Status) g_Status->SetTrainingText(Text(m_Lang, e->title), Text(m_Lang, e->body));
  if (checkOnly) {
    FILE* f = std::fopen(path, "rb");
    if (f) std::fclose(f);
    return f != nullptr;
  }
  m_Practice = links::LessonScreenHost().StartLessonPosition(path, 0, ghost ? 1 : 0, false);
  if (m_Practice) {
    // The shooter's index is checked at both ends before it is used on the view array.
    if (g_Game && g_Game->h_Shooter >= 0 && g_Game->h_Shooter < kMaxPlayers)
      g_Game->h_AimView[g_Game->h_Shooter].distance = kPracticeViewDistance;
    links::LessonScreenHost().SetGameCursor(false);
    geLogPrintf(g_MessageLogger, 0, 3, "VideoLesson::StartPractice - %s", path);
  }
  return m_Practice;
}

void VideoLesson::RestartPractice() {
  // Does nothing unless a practice was loaded before. If loading it again fails, m_Practice turns
  // false and further restarts are ignored.
  if (m_Practice) StartPractice(false);
}

void VideoLesson::OnVideoFinished(bool finished) {
  // A video that was stopped early neither completes the lesson nor offers the practice.
  if (!finished) return;
  // The last video watched to its end completes the lesson, also when its
  // practice is offered next and the player never takes it or skips on.
  if (IsLastVideo()) MarkComplete();
  // Just the check, but it also sets the training text, so the offer appears with the lesson's
  // title and body.
  if (StartPractice(true)) {
    if (gwMovieCntl* bar = MovieFrame::Get().GetBar()) bar->ShowLessonControls(true);
    geLogPrintf(g_MessageLogger, 0, 3, "VideoLesson::OnVideoFinished - the practice is offered");
    return;
  }
  NextVideo();
}

// Reuses the list held since PlayLessonVideo, and makes a new one when there is none.
void VideoLesson::ShowList(int select) {
  if (!m_List) {
    m_List = new gwVideoLessons();
    if (!m_List->CreateDlg(m_Display, m_Input, m_Lang, nullptr)) {
      geLogPrintf(g_MessageLogger, 0, 0, "VideoLesson - the lesson list could not be made");
      delete m_List;
      // Cleared after a failure so that the next call tries again instead of pushing a dead
      // dialog.
      m_List = nullptr;
      return;
    }
  }
  if (g_DlgMan) g_DlgMan->Push(m_List, 0);
  m_List->SelectLesson(select);
  geLogPrintf(g_MessageLogger, 0, 3, "VideoLesson - the list is back on lesson %d", m_List->GetSelection());
}

// Moves on within the lesson, or closes it: after the last video of lesson 3 the player is
// stopped, the lesson is marked complete and the list opens on 4.
void VideoLesson::NextVideo() {
  if (!IsLastVideo()) {
    ++m_Video;
    PlayLessonVideo(m_Lesson);
    return;
  }
  const int index = GetLessonIndex();
  MovieFrame::Get().StopPlayback();
  MarkComplete();
  ShowList(index + 1);
}

// From the first video it goes back to the list on the lesson before, without marking anything
// complete.
void VideoLesson::PreviousVideo() {
  if (m_Video > 0) {
    --m_Video;
    PlayLessonVideo(m_Lesson);
    return;
  }
  const int index = GetLessonIndex();
  MovieFrame::Get().StopPlayback();
  ShowList(index - 1);
}

void VideoLesson::BackToList() {
  const int index = GetLessonIndex();
  MovieFrame::Get().StopPlayback();
  ShowList(index);
}

void VideoLesson::Close() {
  m_Active = false;
  if (g_Status) g_Status->ShowTrainingText(false);
  links::LessonScreenHost().SetupViewFOV();
  // On the stack the list goes with the other dialogs; held between videos
  // it is this object's to delete.
  if (m_List && !(g_DlgMan && g_DlgMan->FindDialog(gwVideoLessons::kDialogId, 1) == m_List)) delete m_List;
  // Cleared in both cases, so the destructor does not delete it again and a later ShowList makes a
  // fresh one.
  m_List = nullptr;
}
