// Every dialog of the front end and the table, opened as the program opens it
// (the front-end screens built as their menus build them, the prompts and
// boxes through the program's dialog link and its pending commands), laid out
// at 1024 x 768 and at the 1280 x 1024 mode with the program folder's fonts:
// each shown text fits its control, each button's caption lies on the flat of
// its picture, each control lies inside its dialog and each dialog on the
// screen. The careers' screens have their own tour (CareerScreensFitTest).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/FrameD3DApp.h"
#include "app/keys/CommandTable.h"
#include "dialogs/commands/PendingCommand.h"
#include "dialogs/ingame/gwInGame.h"
#include "dialogs/ingame/gwRecord.h"
#include "dialogs/interface/DialogsLink.h"
#include "dialogs/interface/IFFolders.h"
#include "dialogs/setup/SetupOpeners.h"
#include "dialogs/setup/gwNewPlayer.h"
#include "dialogs/setup/gwQuickPlay2.h"
#include "dialogs/status/StatusInputs.h"
#include "dialogs/status/gwStatus.h"
#include "engine/prefs/UserPrefs.h"
#include "profiles/dialogs/gwLoadGame.h"
#include "profiles/dialogs/gwNewProfile2.h"
#include "profiles/dialogs/gwProfileDelete.h"
#include "profiles/dialogs/gwProfileLoad.h"
#include "profiles/dialogs/gwProfileStats.h"
#include "program/ProgramDialogs.h"
#include "program/ProgramLinks.h"
#include "program/ProgramSettingsHost.h"
#include "program/ProgramStatusInputs.h"
#include "tests/program/DialogFit.h"
#include "tests/support/FixtureLinks.h"
#include "tests/ui/toolkit/UiTestSupport.h"
#include "ui/frontend/feMessageBox.h"
#include "ui/frontend/gwAbout.h"
#include "ui/frontend/gwCODebug.h"
#include "ui/frontend/gwEntryMsgBox.h"
#include "ui/frontend/gwLoading.h"
#include "ui/frontend/gwMainMenu.h"
#include "ui/frontend/gwMouseSet.h"
#include "ui/frontend/gwQuickRef.h"
#include "ui/frontend/settings/gwSettings2.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiListBox.h"
#include "video/lessons/gwVideoLessons.h"

namespace {

// The display's size and the window it is shown in: the 1,024 x 768 layout
// in its own window, grown to a 1,280 x 1,024 one ("Scale Menus" unlimited),
// and centred in a 1,280 x 1,024 mode as the program shows it by default.
struct Size {
  // Zero means the layout has no window of its own, and ScreenW and ScreenH then fall back to the
  // layout's size. Size{1024, 768} gives a screen of 1024 x 768, while Size{1024, 768, 1280, 1024}
  // keeps the 1024 x 768 layout but reports 1280 x 1024.
  int w, h, windowW = 0, windowH = 0;
  int ScreenW() const { return windowW ? windowW : w; }
  int ScreenH() const { return windowH ? windowH : h; }
};

// The fixture stands in for the running program: it points the global display and dialog manager
// at its own members, so that code reaching for the globals finds the headless ones. The display
// and the manager are built afresh for each test and size.
class DialogsFit : public ::testing::TestWithParam<Size> {
 public:
  void SetUp() override {
    const std::string game = rhtest::BinaryDir() + "/game";
    GE_strcpy_s(display.m_baseFolder, sizeof(display.m_baseFolder), game.c_str());
    ASSERT_EQ(display.Init(nullptr, GetParam().w, GetParam().h, 32, nullptr), 0);
    // Init has already fixed the layout's size, so this changes only the rectangle the picture is
    // shown in. Sizes without a window keep what Init set.
    if (GetParam().windowW) display.present = geRect{0, 0, GetParam().windowW, GetParam().windowH};
    font = display.LoadFont("Verdana11K0_AA", uitest::kFolder, uitest::kArchive);
    ASSERT_TRUE(font && font->IsLoaded()) << "the baked fonts are missing from " << game;
    // The path was built without a trailing slash, so one is added here. TearDown sets the folder
    // back to an empty string.
    IFSetProgramFolder((game + "/").c_str());
    g_UserPrefs = new UserPrefs;
    SetupCommandTable();
    InstallProgramLinks();
    InstallProgramSettings();
    // The old pointers must be read before the next line overwrites them, since TearDown puts them
    // back.
    savedDisplay = g_Display, savedMan = g_DlgMan;
    g_Display = &display, g_DlgMan = &man;
    SetSetupDialogContext(&man, &display, nullptr, nullptr);
  }
  // The dialogs close first, while the links, the preferences and the global pointers they may use
  // are still in place. Only then are those taken down.
  void TearDown() override {
    Close();
    // The commands' boxes were closed unanswered: their slots go with them.
    ProgramDialogs::DropUnanswered();
    SetSetupDialogContext(nullptr, nullptr, nullptr, nullptr);
    g_Display = savedDisplay, g_DlgMan = savedMan;
    RemoveProgramSettings();
    RemoveProgramLinks();
    delete g_UserPrefs;
    g_UserPrefs = nullptr;
    IFSetProgramFolder("");
    // The font is null when SetUp stopped before loading it, as TearDown runs even after a failed
    // assertion there.
    if (font) display.ReleaseFont(font);
  }
  void Close() {
    man.PopAll(true);
    uiInputEvent e;
    // The clock moves on before it is read, so every close ticks with a later time than the last:
    // 1040 for the first, then 1080.
    e.time = now += 40;
    man.Tick(&e);
    man.DeleteDeferred();
  }
  // What does not fit on the dialog, once drawn (lists place their rows and
  // selectors their arrows as they draw).
  void Check(const std::string& name, uiDlg* dialog, const std::vector<uiWnd*>& scrolled = {}) {
    // A failed assertion here leaves only this method. The caller goes on to close whatever is
    // open and try the next row, so one dialog that won't open doesn't hide the results of the
    // others.
    ASSERT_NE(dialog, nullptr) << name << " did not open: " << log.Text();
    display.BeginScene();
    man.InvalidateTop();
    man.Draw();
    display.EndScene();
    dialogfit::Fit fit(&display);
    // Each misfit is added as a non-fatal failure, so a single run lists them all for the dialog.
    for (const std::string& s : fit.Check(dialog, scrolled))
      ADD_FAILURE() << name << " at " << Shown() << ": " << s;
  }
  // The size as failure messages give it, for example "1024 x 768 in 1280 x 1024", or "1280 x
  // 1024" alone when no window is set.
  std::string Shown() const {
    const Size& s = GetParam();
    return std::to_string(s.w) + " x " + std::to_string(s.h) +
           (s.windowW ? " in " + std::to_string(s.windowW) + " x " + std::to_string(s.windowH) : "");
  }
  template <class D>
  D* Push(D* dialog) {
    // A dialog that can't be created never reaches the manager, so it is deleted here, and the
    // null result makes Check report it. Once pushed, it is left to Close to remove, and callers
    // must not delete it.
    if (!dialog->CreateDlg(&display, nullptr, nullptr, nullptr)) {
      delete dialog;
      return nullptr;
    }
    man.Push(dialog, 0);
    return dialog;
  }

  // Members are destroyed in reverse order, so the log, declared first, outlives the display, and
  // the manager goes before the display its dialogs were created on.
  rhtest::LogCapture log;
  uitest::HeadlessDisplay display;
  geFont* font = nullptr;
  uiDlgMan man{nullptr};
  geDisplay* savedDisplay = nullptr;
  uiDlgMan* savedMan = nullptr;
  uint32_t now = 1000;
};

// One row per dialog: how the program opens it, and what it opens.
struct Opening {
  std::string name;
  // Returns the dialog to measure, or null when it did not open.
  std::function<uiDlg*(DialogsFit&)> open;
};

TEST_P(DialogsFit, EveryTextFitsItsControlAndEveryDialogTheScreen) {
  // Builds a row's opener for a dialog asked for through the link. The kind and the fill function
  // are captured by value because the opener runs later, from the loop over the table. Without a
  // fill function the request keeps its defaults.
  auto request = [](IFDialog kind, std::function<void(DialogRequest&)> fill = nullptr) {
    return [kind, fill](DialogsFit& t) -> uiDlg* {
      DialogRequest r;
      r.kind = kind;
      if (fill) fill(r);
      links::Dialogs().OpenDialog(r);
      // The link hands back no dialog here, so the top of the stack is taken as the one opened.
      // That relies on Close having emptied the stack after the row before.
      return t.man.GetTop();
    };
  };
  auto command = [](int id) {
    return [id](DialogsFit& t) -> uiDlg* {
      // The command is only stored here; the next line carries it out at once, so its dialog is up
      // before the top of the stack is read.
      IFSetPendingCommand(id);
      ProcessCommand();
      return t.man.GetTop();
    };
  };
  auto box = [](const char* title, const char* body, const char* first, const char* second, const char* third,
                bool large) {
    // Copies the pointers, not the texts. That is enough because the rows pass string literals,
    // which last as long as the program.
    return [=](DialogsFit& t) -> uiDlg* {
      feMessageBoxArgs a;
      a.title = title, a.body = body, a.first = first, a.second = second, a.third = third, a.large = large;
      // A negative result counts as a box that did not open, and becomes null so that Check
      // reports it instead of measuring some other dialog.
      return feMessageBox(&t.man, &t.display, a) >= 0 ? t.man.GetTop() : nullptr;
    };
  };
  std::vector<Opening> table = {
      {"main menu", [](DialogsFit& t) -> uiDlg* { return t.Push(new gwMainMenu()); }},
      {"about", [](DialogsFit& t) -> uiDlg* { return t.Push(new gwAbout()); }},
      {"loading", [](DialogsFit& t) -> uiDlg* { return t.Push(new gwLoading()); }},
      {"mouse calibration", [](DialogsFit& t) -> uiDlg* { return t.Push(new gwMouseSet(nullptr)); }},
      {"quick play", [](DialogsFit& t) -> uiDlg* { return t.Push(new gwQuickPlay2()); }},
      {"new player", [](DialogsFit& t) -> uiDlg* { return t.Push(new gwNewPlayer(0)); }},
      {"in-game menu", [](DialogsFit& t) -> uiDlg* { return t.Push(new gwInGame()); }},
      {"record bar", [](DialogsFit& t) -> uiDlg* { return t.Push(new gwRecord()); }},
      {"video lessons", [](DialogsFit& t) -> uiDlg* { return t.Push(new gwVideoLessons()); }},
      {"load game", [](DialogsFit& t) -> uiDlg* { return t.Push(new gwLoadGame()); }},
      {"new profile", [](DialogsFit& t) -> uiDlg* { return t.Push(new gwNewProfile2(0)); }},
      {"profile statistics", [](DialogsFit& t) -> uiDlg* { return t.Push(new gwProfileStats()); }},
      {"quit box", box("Quit Match?", "Are you sure you want to quit?", "Yes", "No", "Save and Quit", false)},
      {"large box", box("Quit Match?", "Are you sure you want to quit? The match is lost.", "Yes, Leave",
                        "No, Stay", nullptr, true)},
      {"entry box",
       [](DialogsFit& t) -> uiDlg* {
         gwEntryMsgBox* e = t.Push(new gwEntryMsgBox());
         // The texts go in before the row returns, so Check measures the box with its captions
         // filled. A null from Push is passed on to Check.
         if (e)
           e->SetMessage("Player Name", "Type the name of the new player.", "Name", "OK", nullptr, "Cancel",
                         1);
         return e;
       }},
      {"computer opponent debug", [](DialogsFit& t) -> uiDlg* { return t.Push(new gwCODebug()); }},
      {"profile load", [](DialogsFit& t) -> uiDlg* { return t.Push(new gwProfileLoad()); }},
      {"profile delete", [](DialogsFit& t) -> uiDlg* { return t.Push(new gwProfileDelete(0)); }},
      {"game rules", request(IFDialog::GameRules,
                             [](DialogRequest& r) {
                               r.settings.gameType = 2, r.settings.matchGoal = 5, r.ints[0] = 2;
                               r.texts[0] = "Player 1", r.texts[1] = "11 to 5";
                             })},
      {"custom table", request(IFDialog::CustomTable, [](DialogRequest& r) { r.ints[1] = 2; })},
      {"profile statistics, in game", request(IFDialog::ProfileStats)},
      {"chat box", request(IFDialog::MessageBoxChat,
                           [](DialogRequest& r) {
                             r.texts[0] = "Opponent Left", r.texts[1] = "Your opponent has left the room.";
                             r.texts[2] = "OK";
                           })},
      {"call shot", request(IFDialog::CallShot, [](DialogRequest& r) { r.ints[1] = 1; })},
      {"spot pocket", request(IFDialog::SpotPocket)},
      {"spot pocket, snooker", request(IFDialog::SpotPocketSnooker)},
      {"spot pocket, pub", request(IFDialog::SpotPocketPub)},
      {"spot pocket, English billiards", request(IFDialog::SpotPocketEB)},
      {"save game", command(MENU_FILE_SAVE_GAME)},
      {"change turn", command(MENU_OPTIONS_CHANGE_TURN)},
      {"resign", command(MENU_OPTIONS_RESIGN)},
      {"declare a draw", command(MENU_OPTIONS_DECLARE_DRAW)},
      {"start recording", command(MENU_OPTIONS_START_RECORDING)},
      {"mouse calibration question", command(ID_MOUSE_CALIBRATION)},
      {"lag for break", command(ID_LAG_FOR_BREAK)},
      {"lag won", command(ID_LAG_WON)},
  };
  // Both ends are included, and the page constants between them must be consecutive. Each page
  // becomes a row of its own with a freshly made dialog, the page number being captured by value.
  for (int page = gwSettings2::PAGE_CAMERA; page <= gwSettings2::PAGE_KEYMAP; ++page)
    table.push_back({"settings, page " + std::to_string(page), [page](DialogsFit& t) -> uiDlg* {
                       gwSettings2* s = t.Push(new gwSettings2());
                       if (s) s->SelectPage(page);
                       return s;
                     }});
  // Each of these commands gets its own row, named by its number so that a failure tells which one
  // it was.
  for (int id :
       {ID_EIGHT_BALL_ON_BREAK, ID_BALL_OFF_TABLE, ID_ILLEGAL_BREAK_REBREAK, ID_ILLEGAL_BREAK_IN_HAND,
        ID_ILLEGAL_BREAK_BAULK, ID_FOUL_OPP_PLAY, ID_ILLEGAL_BREAK_OPP_BREAK, ID_ILLEGAL_BREAK_RERACK_OPP,
        ID_ILLEGAL_BREAK_RERACK, ID_FOUL_AND_SNOOKERED, ID_FOUL_FREE_BALL, ID_FOUL_KITCHEN, ID_FOUL_IN_D,
        ID_MISCALL, ID_PUSH_OUT_CHOICE})
    table.push_back({"play choice " + std::to_string(id), command(id)});  // (the pub foul's needs a game)

  for (const Opening& o : table) {
    SCOPED_TRACE(o.name);
    Check(o.name, o.open(*this));
    // Runs after every row, even when Check gave up early, so the next opener starts with no
    // dialogs left over.
    Close();
  }

  // The quick reference inside the status display, its rows scrolled in their
  // list, with the program's status inputs (the key table behind it).
  ProgramStatusInputs inputs;
  // Declared after the inputs and before the status display, so the inputs outlive both on every
  // way out of the test.
  rhtest::FixtureLinks installed;
  installed.Install<StatusInputs>(&inputs);
  // This dialog never goes onto the manager's stack, so the steps that follow create, initialise
  // and size it by hand, and Check, which draws through the manager, can't be used for it.
  gwStatus status;
  ASSERT_TRUE(status.CreateDlg(&display, nullptr, nullptr, nullptr));
  status.InitDialog();
  // The status display is fitted to the screen, not the layout: with the 1024 x 768 layout in the
  // larger window this is 1280 x 1024.
  int32_t client[4] = {0, 0, GetParam().ScreenW(), GetParam().ScreenH()};
  const double size[2] = {(double)GetParam().ScreenW(), (double)GetParam().ScreenH()};
  status.AdjustClientRect(client, size);
  status.DisplayResize();
  status.ShowQuickRef(true);
  // The cast gives null both when no quick reference was made and when it is of another type, and
  // either ends the test with the log's text.
  auto* q = dynamic_cast<gwQuickRef*>(status.m_quickRef);
  ASSERT_NE(q, nullptr) << log.Text();
  const geRect all{0, 0, GetParam().ScreenW(), GetParam().ScreenH()};
  // The list places its rows as it draws, so it is drawn once before the fit is measured.
  q->List()->Draw(&all);
  dialogfit::Fit fit(&display);
  for (const std::string& s : fit.Check(q, {q->List()}))
    ADD_FAILURE() << "quick reference at " << Shown() << ": " << s;
  // Hidden again while the status inputs are still installed; they are removed on the next line.
  status.ShowQuickRef(false);
  installed.Remove();
}

INSTANTIATE_TEST_SUITE_P(Sizes, DialogsFit,
                         ::testing::Values(Size{1024, 768}, Size{1280, 1024}, Size{1024, 768, 1280, 1024}),
                         [](const ::testing::TestParamInfo<Size>& i) {
                           // A test name may hold only letters, digits and underscores and must be
                           // unique. The third size becomes "1024x768In1280x1024"; without the
                           // window part it would clash with the first, "1024x768".
                           const Size& s = i.param;
                           return std::to_string(s.w) + "x" + std::to_string(s.h) +
                                  (s.windowW
                                       ? "In" + std::to_string(s.windowW) + "x" + std::to_string(s.windowH)
                                       : "");
                         });

}  // namespace
