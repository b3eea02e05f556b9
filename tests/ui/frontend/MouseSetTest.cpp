// The mouse calibration dialog over a host that feeds raw reports: OK counts
// the button-free reports, the typed distance sets the five preferences and
// tells the page, a leftward or empty sum or a bad distance starts over.
#include <cstring>
#include <map>
#include <vector>

#include "tests/ui/toolkit/UiTestSupport.h"
#include "ui/frontend/FrontEndHost.h"
#include "ui/frontend/gwEntryMsgBox.h"
#include "ui/frontend/gwMouseSet.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiEditBox.h"
#include "ui/toolkit/uiMessages.h"

using namespace uitest;

namespace {

struct RawHost : FrontEndHost {
  struct Report {
    uint32_t buttons;
    int32_t dx;
  };
  std::vector<Report> reports;
  double interval = 4.0;
  int starts = 0, stops = 0;
  std::map<int, int> prefs{{7, 0}};
  void SetCursorPosition(int, int) override {}
  void StartRawRecording() override { ++starts; }
  void StopRawRecording() override { ++stops; }
  double RawInterval() override { return interval; }
  bool TakeRawReport(uint32_t* b, int32_t* dx, int32_t* dy) override {
    if (reports.empty()) return false;
    *b = reports.front().buttons, *dx = reports.front().dx, *dy = 0;
    reports.erase(reports.begin());
    return true;
  }
  int GetPref(int slot) override { return prefs[slot]; }
  void SetPref(int slot, int value) override { prefs[slot] = value; }
};

// The settings page under the calibration: what it hears.
struct Page : RecordingDlg {
  int stored = 0, closes = 0;
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override {
    if (message == gwMouseSet::kStoredMessage) ++stored;
    if (message == UIM_DLGCLOSED && (wParam >> 16) == 0) ++closes;
    return RecordingDlg::NotifyMsg(message, wParam, lParam);
  }
};

class MouseSetTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    SetFrontEndHost(&host);
    page = new Page();
    const geRect all{0, 0, 65536, 65536};
    ASSERT_TRUE(page->Create(&display, nullptr, &all, "", UI_TYPE_DIALOG, UI_WS_VISIBLE, 0, 7, 0));
    man.Push(page, 0);
    ASSERT_TRUE(gwMouseSet::Open(&man, &display, page)) << log.Text();
    set = dynamic_cast<gwMouseSet*>(man.GetTop());
    ASSERT_NE(set, nullptr);
  }
  void TearDown() override {
    man.PopAll(true);
    uiInputEvent e;
    man.Tick(&e);
    SetFrontEndHost(nullptr);
    UiFixture::TearDown();
  }
  void Tick() {
    uiInputEvent e;
    e.time = ++now;
    man.Tick(&e);
  }
  // Answers the entry box on top with the typed text and the first or second button.
  void Answer(const char* typed, bool ok) {
    auto* entry = dynamic_cast<gwEntryMsgBox*>(man.GetTop());
    ASSERT_NE(entry, nullptr) << "the distance is asked";
    entry->Entry()->SetText(typed);
    entry->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, ok ? 32 : 31), 0);
    Tick();
    Tick();
  }
  RawHost host;
  uiDlgMan man{nullptr};
  Page* page = nullptr;
  gwMouseSet* set = nullptr;
  uint32_t now = 0;
};

TEST_F(MouseSetTest, TheTypedDistanceSetsTheFivePreferencesAndTellsThePage) {
  EXPECT_EQ(host.starts, 1) << "recording starts with the dialog";
  host.reports = {{0, 1500}, {1, 700}, {0, 500}};  // the report with a button does not count
  host.interval = 3.6;
  set->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, 5), 0);
  EXPECT_EQ(host.stops, 1);
  EXPECT_EQ(set->Mickeys(), 2000);
  EXPECT_EQ(set->AccumTime(), 4);
  Answer("2", true);  // 1000 mickeys an inch
  EXPECT_EQ(host.prefs[6], 10);
  EXPECT_EQ(host.prefs[10], 20);
  EXPECT_EQ(host.prefs[11], 86);
  EXPECT_EQ(host.prefs[8], 4);
  EXPECT_GE(host.prefs[9], 4);
  EXPECT_LE(host.prefs[9], 16);
  EXPECT_EQ(page->stored, 1);
  EXPECT_EQ(page->closes, 1) << "the calibration ended";
}

TEST_F(MouseSetTest, DoOverABadDistanceAndALeftwardSumAllMeasureAgain) {
  host.reports = {{0, 800}};
  set->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, 5), 0);
  Answer("", false);  // Do Over
  EXPECT_EQ(host.starts, 2);
  EXPECT_EQ(page->closes, 0);
  host.reports = {{0, 800}};
  set->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, 5), 0);
  Answer("none", true);  // not a number: the invalid-distance box, measuring again
  EXPECT_EQ(host.starts, 3);
  EXPECT_EQ(host.prefs.count(6), 0u) << "nothing stored";
  man.GetTop()->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, 32), 0);  // OK on the error box
  Tick();
  Tick();
  // A leftward sum, or none at all: the failure box, then measuring again.
  int starts = host.starts;
  for (int sum : {-300, 0}) {
    host.reports = {{0, sum}};
    set->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, 5), 0);
    EXPECT_EQ(host.starts, ++starts) << sum;
    ASSERT_NE(man.GetTop(), set) << sum;
    EXPECT_EQ(dynamic_cast<gwEntryMsgBox*>(man.GetTop()), nullptr) << sum << ": no distance asked";
    man.GetTop()->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, 32), 0);
    Tick();
    Tick();
    EXPECT_EQ(man.GetTop(), set) << sum << ": the calibration again";
  }
  EXPECT_EQ(page->closes, 0);
  EXPECT_EQ(page->stored, 0);
}

}  // namespace
