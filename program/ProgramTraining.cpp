// Guided training in the program: the match, the key control and the game
// flow reach the running trainer through its link; the main menu offers
// training before Quick Play, the careers and the lessons, and the offer's
// Skip opens the entry's own screen.
#include "program/ProgramTraining.h"

#include <string>

#include "app/FrameD3DApp.h"
#include "app/WinMain.h"
#include "app/game/FrontEndLink.h"
#include "app/game/GameFrame.h"
#include "app/game/GameProc.h"
#include "app/keys/Input.h"
#include "app/keys/KeyControl.h"
#include "app/keys/MatchServices.h"
#include "engine/lang/geLang.h"
#include "engine/log/geMessageLogger.h"
#include "training/Trainer.h"
#include "training/TrainingHost.h"
#include "training/gwTrain.h"
#include "ui/frontend/gwMainMenu.h"
#include "ui/toolkit/uiDlgMan.h"

namespace {
TrainerRunLink g_trainerLink;

// The trainer's shell: the frame, the game procedure, the key control, the
// front end and the match's aids.
class ProgramTrainingHost : public TrainingHost {
 public:
  const char* ProgramFolder() override { return g_FrmApp ? g_FrmApp->m_baseFolder : GetProgramFolder(); }
  bool LoadExercise(const char* path) override {
    return g_GameProc && g_GameProc->LoadGameFile(0, path, 7) == 1;
  }
  void QuitGameLater() override {
    if (g_GameFrame)
      g_GameFrame->quitGameRequest = true;
    else if (g_GameProc)
      g_GameProc->QuitGame(0, 0);
  }
  void PostPrompt(int id) override {
    if (g_KeyControl) g_KeyControl->PostPrompt(id);
  }
  void RestoreAimAids() override {
    if (g_KeyControl) g_KeyControl->RestoreAimAids();
  }
  void SetupViewFOV() override { ::SetupViewFOV(); }
  void ProcessCommand() override { GetFrontEndLink()->ProcessCommand(); }
  void SetGhostBall(bool on) override { GetMatchServices()->SetGhostBall(on); }
  void SetTrackingLines(bool on) override { GetMatchServices()->SetTrackingLines(on); }
  void SetTrackCueBallOnly(bool on) override { GetMatchServices()->SetTrackCueBallOnly(on); }
};
ProgramTrainingHost g_trainingHost;

// The offer's openers 0-3 and the main menu's entries.
constexpr MainMenuEntry kEntries[4] = {MM_QUICK_PLAY, MM_ZARAROR_CAREER, MM_PRO_TOUR_CAREER,
                                       MM_VIDEO_LESSONS};

bool OfferTraining(MainMenuEntry entry, uiDlg*) {
  int opener = -1;
  for (int i = 0; i < 4; ++i)
    if (kEntries[i] == entry) opener = i;
  if (opener < 0 || !g_DlgMan || !g_Display) return false;
  auto* offer = new gwTrain(opener);
  if (!offer->CreateDlg(g_Display, g_Input, g_LangUI, nullptr)) {
    delete offer;
    return false;
  }
  g_DlgMan->Push(offer, 0);
  geLogPrintf(g_MessageLogger, 0, 3, "gwTrain - the training offer is open (%s)", MainMenuEntryName(entry));
  return true;
}

bool SkipTo(int opener) {
  const MainMenuEntry entry = kEntries[opener];
  geLogPrintf(g_MessageLogger, 0, 3, "gwTrain - Skip to %s", MainMenuEntryName(entry));
  if (OpenMainMenuEntry(entry, nullptr)) return true;
  // The openers say why they fail; an entry without one was never wired.
  if (!HasMainMenuOpener(entry))
    geLogPrintf(g_MessageLogger, 0, 0, "gwTrain - %s - not wired: no opener was installed",
                MainMenuEntryName(entry));
  return false;
}
}  // namespace

TrainingHost& ProgramTrainingHostLink() { return g_trainingHost; }

void InstallProgramTraining() {
  InstallLink<TrainerLink>(&g_trainerLink);
  InstallLink<TrainingHost>(&g_trainingHost);
  SetTrainingOfferOpener(OfferTraining);
  gwTrain::SetSkipOpener(SkipTo);
}

void RemoveProgramTraining() {
  gwTrain::SetSkipOpener(nullptr);
  SetTrainingOfferOpener(nullptr);
  delete g_Trainer;
  InstallLink<TrainingHost>(nullptr);
  InstallLink<TrainerLink>(nullptr);
}
