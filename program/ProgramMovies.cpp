// The movies in the game window: the frame's movie link, and the money
// career told when its movie has ended.
#include "program/ProgramMovies.h"

#include "app/FrameD3DApp.h"
#include "app/WinMain.h"
#include "app/game/GameFrame.h"
#include "app/keys/Input.h"
#include "app/keys/KeyControl.h"
#include "careers/hustler/CareerPlay.h"
#include "engine/lang/geLang.h"
#include "engine/log/geMessageLogger.h"
#include "platform/registry/rhRegistryKey.h"
#include "ui/frontend/gwMainMenu.h"
#include "ui/toolkit/uiDlgMan.h"
#include "video/lessons/LessonHost.h"
#include "video/lessons/VideoLesson.h"
#include "video/lessons/gwVideoLessons.h"
#include "video/movie/MovieFrame.h"

namespace {
// The lessons' shell: the frame, the game frame's cursor and the key control.
class ProgramLessonHost : public LessonHost {
 public:
  // Before the frame exists, the folder comes from the program's start code instead.
  const char* ProgramFolder() override { return g_FrmApp ? g_FrmApp->m_baseFolder : GetProgramFolder(); }
  bool HasFrame() override { return g_FrmApp != nullptr; }
  bool PlayMovie(const char* file, int kind) override { return g_FrmApp && g_FrmApp->PlayMovie(file, kind); }
  void StopMovie() override {
    if (g_FrmApp) g_FrmApp->StopMovie();
  }
  bool StartLessonPosition(const char* file, int value1, int value2, bool trackCueBallOnly) override {
    return g_FrmApp && g_FrmApp->StartLessonPosition(file, value1, value2, trackCueBallOnly);
  }
  void SetGameCursor(bool on) override {
    if (g_GameFrame) g_GameFrame->SetGameCursor(on);
  }
  void RestoreAimAids() override {
    if (g_KeyControl) g_KeyControl->RestoreAimAids();
  }
  // The :: is needed here: without it the method would call itself.
  void SetupViewFOV() override { ::SetupViewFOV(); }
  bool OpenAddress(const char* address) override { return g_FrmApp && g_FrmApp->ShellOpen(address); }
};
ProgramLessonHost g_lessonHost;

void MovieEnded() {
  if (g_CareerPlay) g_CareerPlay->BackerFound();
}
bool MoneyCareerRuns() { return g_CareerPlay != nullptr; }

// The lesson is allocated here but not kept; RemoveProgramMovies has the movie frame delete it.
MovieLesson* MakeLesson(FrameD3DApp& frame) { return new VideoLesson(&frame, g_Input, g_LangUI); }

// The lesson list's logo opens the instructor's page: a setting, empty unless
// the installation names one.
std::string InstructorAddress() {
  rhRegistryKey* key = nullptr;
  // A key that cannot be opened is treated like a missing setting, and the address stays empty.
  if (rhRegistryKey::Open(kLessonsRegistryKey, &key) != RH_ERROR_SUCCESS) return "";
  char buf[1024] = {};
  // One byte less than the buffer is offered, 1023 of 1024. As the buffer starts zeroed, its last
  // byte stays zero and the text is terminated even if the stored value is not.
  uint32_t type = 0, size = sizeof buf - 1;
  std::string address;
  if (key->QueryValue("Instructor Address", &type, buf, &size) == RH_ERROR_SUCCESS) {
    // A value of another type is logged and ignored, since its bytes cannot be read as an address.
    if (type == RH_REG_SZ)
      address = buf;
    else
      geLogPrintf(g_MessageLogger, 0, 0, "Lessons - Instructor Address is not text; the logo opens nothing");
  }
  delete key;
  return address;
}
}  // namespace

LessonHost& ProgramLessonHostLink() { return g_lessonHost; }

const char* const kLessonsRegistryKey = "Software\\Brennick\\Rackhall 4\\Lessons";

bool OpenVideoLessons(uiDlg* over) {
  uiDlgMan* man = g_DlgMan;
  if (!man || !g_Display) return false;
  auto* list = new gwVideoLessons();
  if (!list->CreateDlg(g_Display, g_Input, g_LangUI, nullptr)) {
    // The list has not been pushed yet, so nobody else would delete it.
    delete list;
    return false;
  }
  (void)over;
  // From here on the list is on the dialog manager's stack and must not be deleted by this
  // function.
  man->Push(list, 0);
  return true;
}

void InstallProgramMovies() {
  // The hooks and the lesson maker are set before the link is installed, so the first caller
  // through the link finds them in place.
  MovieFrame::Get().SetCareerHooks(MovieEnded, MoneyCareerRuns);
  MovieFrame::Get().SetLessonMaker(MakeLesson);
  InstallLink<MovieLink>(&MovieFrame::Get());
  InstallLink<LessonHost>(&g_lessonHost);
  SetMainMenuOpener(MM_VIDEO_LESSONS, OpenVideoLessons);
  // The setting is read once, here; a later change to it is not seen until the movies are
  // installed again.
  gwVideoLessons::SetWebsiteAddress(InstructorAddress());
}

void RemoveProgramMovies() {
  gwVideoLessons::SetWebsiteAddress("");
  SetMainMenuOpener(MM_VIDEO_LESSONS, nullptr);
  InstallLink<MovieLink>(nullptr);
  // The lesson goes while the LessonHost link is still installed, so that its shutdown can still
  // reach the frame, the cursor and the aim aids. Only afterwards are the host, the maker and the
  // career hooks cleared.
  MovieFrame::Get().DeleteLesson();
  InstallLink<LessonHost>(nullptr);
  MovieFrame::Get().SetLessonMaker(nullptr);
  MovieFrame::Get().SetCareerHooks(nullptr, nullptr);
}
