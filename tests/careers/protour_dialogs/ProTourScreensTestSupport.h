#pragma once
// The Pro Tour screens on the headless display with the program folder's
// fonts and art: a season played by the career simulator on the generated
// season and players files, a host that hands the screens that season and a
// clock the test sets, the real screen set behind the controller's seam, and
// a dialog manager of the test's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "careers/protour/dialogs/ProTourLook.h"
#include "careers/protour/dialogs/ProTourScreenHost.h"
#include "careers/protour/dialogs/ProTourScreenSet.h"
#include "dialogs/interface/IFFolders.h"
#include "engine/image/geTexture.h"
#include "engine/math/geRandom.h"
#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/support/FixtureLinks.h"
#include "tests/support/ProTourSimulator.h"
#include "tests/ui/toolkit/UiTestSupport.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiListBox.h"

namespace protourscreens {

class TestHost : public ProTourScreenHost {
 public:
  explicit TestHost(geDisplay* display) : m_display(display) {}
  RHSeason* Season() override { return season; }
  geDisplay* Display() override { return m_display; }
  std::string HumanRecordName() override { return recordName; }
  bool OpenAddress(const char* address) override {
    opened.push_back(address);
    return true;
  }
  double Now() override { return now; }
  void PlayEffectSound(int slot, int volume) override { sounds.push_back(slot * 1000 + volume); }
  bool IsSceneHidden() override { return sceneHidden; }

  RHSeason* season = nullptr;
  std::string recordName;
  std::vector<std::string> opened;
  std::vector<int> sounds;
  double now = 100.0;
  bool sceneHidden = false;

 private:
  geDisplay* m_display;
  ScopedLink<ProTourScreenHost> installed{this};
};

class ScreensFixture : public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    IFSetProgramFolder((rhtest::BinaryDir() + "/game/").c_str());
    g_DlgMan = &man;
    installed.Install<ProTourScreens>(&screens);
  }
  void TearDown() override {
    man.PopAll(true);
    uiInputEvent e;
    man.Tick(&e);
    man.DeleteDeferred();
    installed.Remove();
    g_DlgMan = nullptr;
    IFSetProgramFolder("");
    UiFixture::TearDown();
  }
  // A 9-Ball career after the warm-up season with the human on the given
  // tour, `events` of his events played (all when negative); the current tour is his.
  void PlaySeason(int tour, int events, int game = 0) {
    RandomSeed(55);
    ASSERT_TRUE(sim.Load(game)) << log.Text();
    sim.WarmUp();
    sim.AddHuman(tour, 70);
    sim.script = [](const RHMatch&, int g) { return g % 3 != 2; };
    sim.EndSeason();
    sim.StartSeason();
    RHSeason& s = sim.season;
    s.m_currentTour = s.GetTour(s.m_playerTour);
    for (int i = 0; events < 0 || i < events; ++i) {
      RHEvent* e = s.NextPlayerEvent();
      if (!e) break;
      sim.PlayHumanEvent(s.GetTour(s.m_playerTour), e);
    }
    s.m_currentTour = s.GetTour(s.m_playerTour);
    host.season = &s;
  }
  template <class D>
  D* Top() {
    return dynamic_cast<D*>(man.GetTop());
  }
  static std::string Text(uiWnd* w) {
    char buf[512] = {};
    if (w) w->GetWindowText(buf, sizeof buf);
    return buf;
  }
  static std::string Row(const uiListBox* list, int i) {
    char buf[512] = {};
    list->GetText(i, buf, sizeof buf);
    return buf;
  }
  static std::string Picture(uiWnd* w, int slot = 0) {
    geTexture* t = w ? w->GetBitmap(slot) : nullptr;
    return t && t->m_fileName ? t->m_fileName : "";
  }
  int Width(const char* text) { return protourui::TextWidth(&display, font, text); }

  rhtest::RecordingDialogsLink dialogs;
  rhtest::ProTourSimulator sim;
  TestHost host{&display};
  ProTourScreenSet screens;
  uiDlgMan man{nullptr};
  rhtest::FixtureLinks installed;
};

}  // namespace protourscreens
