// The video lessons through the program's lesson list and controller: the
// catalogue's files and practices, the list's selection and statuses, and the
// steps between videos, the practice offer and the list, with a movie link
// that records what it is asked to play.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/FrameD3DApp.h"
#include "app/MovieLink.h"
#include "dialogs/interface/DialogsLink.h"
#include "engine/prefs/UserPrefs.h"
#include "engine/strings/geStrings.h"
#include "match/links/LinkSlot.h"
#include "platform/registry/rhRegistryKey.h"
#include "program/ProgramLinks.h"
#include "program/ProgramMovies.h"
#include "tests/support/FixtureLinks.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/toolkit/UiTestSupport.h"
#include "ui/frontend/gwMainMenu.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiPictureButton.h"
#include "video/lessons/LessonHost.h"
#include "video/lessons/VideoLesson.h"
#include "video/lessons/gwVideoLessons.h"

namespace fs = std::filesystem;

namespace {

struct RecordingMovies : MovieLink {
  std::vector<std::string> played;
  int stops = 0;
  bool PlayMovie(FrameD3DApp&, const char* file, int kind) override {
    played.push_back(std::string(file) + (kind == 1 ? "" : " (career)"));
    return true;
  }
  void StopMovie(FrameD3DApp&) override { ++stops; }
};

struct RecordingBoxes : DialogsLink {
  std::vector<std::string> bodies;
  int PushMessageBox(const MessageBoxSpec& box) override {
    bodies.push_back(box.body);
    return 1;
  }
};

// The frame with a device to play on, as far as the lessons ask.
struct ReadyFrame : FrameD3DApp {
  bool IsDeviceReady() override { return true; }
};

class VideoLessons : public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    savedManager = g_DlgMan;
    savedFrame = g_FrmApp;
    savedPrefs = g_UserPrefs;
    g_DlgMan = &man;
    g_FrmApp = &frame;
    savedDisplay = g_Display;
    g_Display = &display;
    g_UserPrefs = &prefs;
    GE_strcpy_s(frame.m_baseFolder, sizeof frame.m_baseFolder, folder.str().c_str());
    fs::create_directories(folder.path() / "movie/lesson");
    fs::create_directories(folder.path() / "dezoriv/lesson");
    for (int i = 0; i < VideoLesson::kLessonCount; ++i)
      for (const char* code : VideoLesson::Entry(i)->codes) {
        char name[64];
        VideoLesson::VideoFileName(code, name, sizeof name);
        rhtest::WriteWholeFile((folder.path() / "movie/lesson" / name).string(), "");
      }
    installed.Install<MovieLink>(&movies);
    installed.Install<LessonHost>(&ProgramLessonHostLink());
    lesson = new VideoLesson(&display, nullptr, nullptr);
  }
  void TearDown() override {
    delete lesson;
    man.PopAll(true);
    man.DeleteDeferred();
    installed.Remove();
    g_DlgMan = savedManager;
    g_FrmApp = savedFrame;
    g_Display = savedDisplay;
    g_UserPrefs = savedPrefs;
    UiFixture::TearDown();
  }
  gwVideoLessons* OpenList() {
    auto* list = new gwVideoLessons();
    EXPECT_TRUE(list->CreateDlg(&display, nullptr, nullptr, nullptr));
    man.Push(list, 0);
    return list;
  }
  gwVideoLessons* TopList() const {
    uiDlg* top = man.GetTop();
    return top && top->GetId() == gwVideoLessons::kDialogId ? static_cast<gwVideoLessons*>(top) : nullptr;
  }
  std::string Status(gwVideoLessons* list, int i) {
    char text[32] = {};
    list->Status(i)->GetWindowText(text, sizeof text);
    return text;
  }
  void Practice(const char* name) {
    rhtest::WriteWholeFile((folder.path() / "dezoriv/lesson" / name).string(), "x");
  }

  rhtest::TempDir folder;
  uiDlgMan man{nullptr};
  ReadyFrame frame;
  UserPrefs prefs;
  RecordingMovies movies;
  VideoLesson* lesson = nullptr;
  uiDlgMan* savedManager = nullptr;
  FrameD3DApp* savedFrame = nullptr;
  geDisplay* savedDisplay = nullptr;
  UserPrefs* savedPrefs = nullptr;
  rhtest::FixtureLinks installed;
};

TEST(VideoLessonCatalogue, FilesPracticesAndBodiesOfEveryLesson) {
  int videos = 0;
  std::vector<std::string> stems;
  for (int i = 0; i < VideoLesson::kLessonCount; ++i) {
    const LessonEntry* e = VideoLesson::Entry(i);
    ASSERT_NE(e, nullptr);
    videos += int(e->codes.size());
    if (e->stem) {
      stems.push_back(e->stem);
      ASSERT_NE(e->body, nullptr);
      EXPECT_TRUE(std::string(e->body).size() >= 34 &&
                  std::string(e->body).substr(std::string(e->body).size() - 34) ==
                      "Press ESC to go back to the videos")
          << e->stem;
    }
  }
  EXPECT_EQ(videos, 75);
  EXPECT_EQ(stems.size(), 22u);
  EXPECT_EQ(VideoLesson::Entry(24), nullptr);
  EXPECT_EQ(VideoLesson::Entry(-1), nullptr);
  // Draw Shot has no 204d: its fourth video is 204e.
  const LessonEntry* draw = VideoLesson::Entry(4);
  ASSERT_EQ(draw->codes.size(), 4u);
  char name[64];
  VideoLesson::VideoFileName(draw->codes[3], name, sizeof name);
  EXPECT_STREQ(name, "rh4_204e_Complete.mp4");
  // The kill shot shows the stun-and-run body under its own title.
  EXPECT_STREQ(VideoLesson::Entry(15)->title, "Kill Shot");
  EXPECT_STREQ(VideoLesson::Entry(15)->body, VideoLesson::Entry(14)->body);
  EXPECT_STREQ(VideoLesson::Entry(10)->caption, "Snookers, kick angles");
  EXPECT_STREQ(VideoLesson::Entry(22)->body, "\nPress ESC to go back to the videos");
}

TEST_F(VideoLessons, PracticePathsAndTheGhostBall) {
  struct Case {
    int lesson, video;
    const char* file;
    bool ghost;
  } cases[] = {{1, 0, "ghost0.rhp", true},         {1, 3, "ghost3.rhp", true},
               {3, 5, "stun5.rhp", false},         {12, 1, "englishu1.rhp", false},
               {13, 0, "followrails0.rhp", false}, {23, 2, "practice2.rhp", false}};
  for (const Case& c : cases) {
    lesson->SelectLesson(1u << c.lesson);
    for (int i = 0; i < c.video; ++i) lesson->NextVideo();
    char path[700];
    bool ghost = !c.ghost;
    ASSERT_TRUE(lesson->PracticePath(path, sizeof path, &ghost)) << c.file;
    EXPECT_EQ(std::string(path), folder.str() + "/dezoriv/lesson/" + c.file);
    EXPECT_EQ(ghost, c.ghost) << c.file;
  }
  // Introduction and Using Spin have no practice.
  for (int l : {0, 2}) {
    lesson->SelectLesson(1u << l);
    char path[700];
    EXPECT_FALSE(lesson->PracticePath(path, sizeof path, nullptr));
    EXPECT_FALSE(lesson->StartPractice(true));
  }
}

TEST_F(VideoLessons, TheListOpensOnTheRightLessonWithCurrentStatuses) {
  struct Case {
    int done, selected;
  } cases[] = {{0, 0}, {0x1, 1}, {0x3, 0}, {0x2, 0}, {0xFFFFFF, 0}};
  for (const Case& c : cases) {
    prefs.Set(UP_VIDEO_LESSONS, c.done);
    gwVideoLessons* list = OpenList();
    EXPECT_EQ(list->GetSelection(), c.selected) << c.done;
    EXPECT_EQ(list->LessonButton(c.selected)->GetCheck(), 1);
    EXPECT_EQ(lesson->GetLesson(), 1u << c.selected);
    EXPECT_TRUE(lesson->IsActive());
    EXPECT_EQ(Status(list, 0), c.done & 1 ? "Complete" : "Incomplete");
    EXPECT_EQ(Status(list, 23), c.done & (1 << 23) ? "Complete" : "Incomplete");
    man.PopAll(true);
  }
  gwVideoLessons* list = OpenList();
  list->SelectLesson(24);
  EXPECT_EQ(list->GetSelection(), 0);
  list->SelectLesson(-1);
  EXPECT_EQ(list->GetSelection(), 23);
  EXPECT_EQ(list->LessonButton(23)->GetCheck(), 1);
  EXPECT_EQ(list->LessonButton(0)->GetCheck(), 0);
  // Clicking a lesson's button selects it.
  list->NotifyMsg(WM_COMMAND, uint32_t(gwVideoLessons::kButtonIds[8]), 0);
  EXPECT_EQ(list->GetSelection(), 8);
}

TEST_F(VideoLessons, PlayStepsThroughTheVideosAndBackToTheList) {
  gwVideoLessons* list = OpenList();
  list->SetSelection(7);  // Playing Safe: 207, 207b, 207c
  list->NotifyMsg(WM_COMMAND, gwVideoLessons::ID_PLAY, 0);
  ASSERT_EQ(movies.played, std::vector<std::string>{"rh4_207_Complete.mp4"});
  EXPECT_EQ(TopList(), nullptr) << "the list leaves while the video plays";
  lesson->NextVideo();
  lesson->NextVideo();
  EXPECT_EQ(movies.played.back(), "rh4_207c_Complete.mp4");
  EXPECT_TRUE(lesson->IsLastVideo());
  // Fast Forward on the last video: complete, back to the list on the next lesson.
  lesson->NextVideo();
  ASSERT_EQ(TopList(), list) << "the held list comes back";
  EXPECT_EQ(prefs.Get(UP_VIDEO_LESSONS), 1 << 7);
  EXPECT_EQ(list->GetSelection(), 8);
  EXPECT_EQ(Status(list, 7), "Complete");

  // Rewind on the first video of Introduction: the list on Practice Drills, nothing marked.
  list->SetSelection(0);
  list->NotifyMsg(WM_COMMAND, gwVideoLessons::ID_PLAY, 0);
  EXPECT_EQ(movies.played.back(), "rh4_101_Complete.mp4");
  lesson->PreviousVideo();
  ASSERT_EQ(TopList(), list);
  EXPECT_EQ(list->GetSelection(), 23);
  EXPECT_EQ(prefs.Get(UP_VIDEO_LESSONS), 1 << 7);

  // Close on the bar: the list on the current lesson.
  list->SetSelection(9);
  list->NotifyMsg(WM_COMMAND, gwVideoLessons::ID_PLAY, 0);
  lesson->NextVideo();
  EXPECT_EQ(movies.played.back(), "rh4_302b_Complete.mp4");
  lesson->PreviousVideo();
  EXPECT_EQ(movies.played.back(), "rh4_302_Complete.mp4");
  lesson->BackToList();
  ASSERT_EQ(TopList(), list);
  EXPECT_EQ(list->GetSelection(), 9);
  EXPECT_EQ(lesson->GetVideo(), 0);
}

TEST_F(VideoLessons, TheEndOfAVideoOffersItsPracticeOrMovesOn) {
  Practice("ghost0.rhp");
  gwVideoLessons* list = OpenList();
  list->SetSelection(1);
  list->NotifyMsg(WM_COMMAND, gwVideoLessons::ID_PLAY, 0);
  // ghost0 exists: the practice is offered and the video stays.
  lesson->OnVideoFinished(true);
  EXPECT_EQ(movies.played.size(), 1u);
  EXPECT_EQ(lesson->GetVideo(), 0);
  // ghost1 does not: the lesson moves on.
  lesson->NextVideo();
  lesson->OnVideoFinished(true);
  EXPECT_EQ(movies.played.back(), "rh4_201c_Complete.mp4");
  // A stopped video (not finished) does nothing.
  lesson->OnVideoFinished(false);
  EXPECT_EQ(movies.played.back(), "rh4_201c_Complete.mp4");
  // A one-video lesson without practice is complete when its video ends.
  lesson->BackToList();
  list->SetSelection(2);
  list->NotifyMsg(WM_COMMAND, gwVideoLessons::ID_PLAY, 0);
  lesson->OnVideoFinished(true);
  EXPECT_EQ(prefs.Get(UP_VIDEO_LESSONS), 1 << 2);
  ASSERT_EQ(TopList(), list);
  EXPECT_EQ(list->GetSelection(), 3);
}

TEST_F(VideoLessons, PlayOfAMissingVideoNamesItAndLeavesTheListWhereItIs) {
  rhtest::LogCapture log;
  RecordingBoxes boxes;
  ScopedLink<DialogsLink> boxLink(&boxes);
  fs::remove(folder.path() / "movie/lesson/rh4_403_Complete.mp4");   // Follow & Rails, lesson 13
  fs::remove(folder.path() / "movie/lesson/rh4_204b_Complete.mp4");  // the second of Draw Shot's
  gwVideoLessons* list = OpenList();
  // Each lesson with a video missing is marked before Play; the others keep their status.
  EXPECT_EQ(Status(list, 13), "Unavailable");
  EXPECT_EQ(Status(list, 4), "Unavailable");
  EXPECT_EQ(Status(list, 12), "Incomplete");
  list->SetSelection(13);
  list->NotifyMsg(WM_COMMAND, gwVideoLessons::ID_PLAY, 0);
  EXPECT_TRUE(movies.played.empty());
  EXPECT_EQ(TopList(), list);
  EXPECT_TRUE(log.Contains("rh4_403_Complete.mp4 is missing"));
  ASSERT_EQ(boxes.bodies.size(), 1u);
  EXPECT_NE(boxes.bodies[0].find("\"rh4_403_Complete.mp4\""), std::string::npos) << boxes.bodies[0];
  // Not a lesson's bit, or past its videos: nothing plays.
  EXPECT_FALSE(lesson->PlayLessonVideo(0));
  EXPECT_FALSE(lesson->PlayLessonVideo(0x3));
  EXPECT_FALSE(lesson->PlayLessonVideo(1u << 24));
  EXPECT_TRUE(movies.played.empty());
}

// The main menu's lessons entry opens the list through the program's opener.
TEST_F(VideoLessons, TheMainMenuEntryOpensTheList) {
  ASSERT_TRUE(OpenVideoLessons(nullptr));
  ASSERT_NE(TopList(), nullptr);
  EXPECT_EQ(TopList()->GetSelection(), 0);
  // Cancel stops the movies and ends lesson mode.
  TopList()->NotifyMsg(WM_COMMAND, gwVideoLessons::ID_CANCEL, 0);
  EXPECT_EQ(movies.stops, 1);
}

// The logo opens the instructor's page named by the lessons' setting, and
// only a web address: unset or anything else puts up a box that says so.
TEST_F(VideoLessons, TheLogoOpensTheInstructorsPageOnlyForAWebAddress) {
  rhtest::TempDir config, bin;
  rhtest::ScopedEnv env;
  env.Set("XDG_CONFIG_HOME", config.str());
  env.Set("PATH", bin.str() + ":/usr/bin:/bin");
  const std::string given = bin.str() + "/given";
  const std::string opener = bin.str() + "/xdg-open";
  rhtest::WriteWholeFile(opener, "#!/bin/sh\nprintf '%s' \"$1\" > '" + given + "'\n");
  chmod(opener.c_str(), 0755);
  RecordingBoxes boxes;
  ScopedLink<DialogsLink> dialogsLink(&boxes);
  const struct {
    const char* stored;  // null: no setting
    bool opens;
  } cases[] = {{nullptr, false},
               {"", false},
               {"file:///etc/passwd", false},
               {"xterm -e sh", false},
               {"https://lessons.example/instructor", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(none)");
    fs::remove_all(config.path());
    fs::create_directories(config.path());
    fs::remove(given);
    boxes.bodies.clear();
    if (c.stored) {
      rhRegistryKey* key = nullptr;
      ASSERT_EQ(rhRegistryKey::Create(kLessonsRegistryKey, &key), RH_ERROR_SUCCESS);
      key->SetValue("Instructor Address", RH_REG_SZ, c.stored, uint32_t(std::strlen(c.stored) + 1));
      delete key;
    }
    InstallProgramMovies();
    std::optional<ScopedLink<MovieLink>> movieLink(std::in_place, &movies);
    EXPECT_EQ(gwVideoLessons::WebsiteAddress(), c.stored ? c.stored : "");
    gwVideoLessons* list = OpenList();
    list->NotifyMsg(WM_COMMAND, 103, 0);
    if (c.opens) {
      for (int i = 0; i < 200 && !fs::exists(given); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      EXPECT_EQ(rhtest::ReadWholeFile(given), c.stored);
      EXPECT_TRUE(boxes.bodies.empty());
    } else {
      EXPECT_FALSE(fs::exists(given));
      EXPECT_EQ(boxes.bodies, std::vector<std::string>{"The address of the instructor's page is not set."});
    }
    man.PopAll(true);
    movieLink.reset();
    RemoveProgramMovies();
  }
}

}  // namespace
