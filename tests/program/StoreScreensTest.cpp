// The store's screens on the headless display: the tab strip's ring, paging,
// removal, selection and looks, and the leader-board dialog over a seeded
// store file, opened as the careers dialog's "Steam Leaderboard" opens it;
// the versus mark of a posted recording read from the interface art.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/FrameD3DApp.h"
#include "careers/hustler/CareerPlay.h"
#include "careers/hustler/CareerScores.h"
#include "dialogs/interface/IFGameTypes.h"
#include "dialogs/interface/IFPictures.h"
#include "engine/image/geJPEG.h"
#include "online/dialogs/TabWindow.h"
#include "online/dialogs/gwFBPostPicture.h"
#include "online/dialogs/gwSteamHustlerLeaders.h"
#include "platform/store/StoreFile.h"
#include "program/ProgramCareers.h"
#include "program/ProgramDialogs.h"
#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/online/store/StoreTestSupport.h"
#include "tests/ui/toolkit/UiTestSupport.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiEditBox.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiPictureButton.h"

namespace {

class TwoFixed : public TabWindow {
 public:
  using TabWindow::TabWindow;
  void Fix(int n) { SetFixedCount(n); }
};

class StoreScreens : public uitest::UiFixture {
 protected:
  void TearDown() override {
    man.PopAll(true);
    man.DeleteDeferred();
    UiFixture::TearDown();
  }
  // A strip of 9 on an anchor with room for five tabs (180 pixels each) and the scroll button.
  TwoFixed* Strip(uiDlg** owner) {
    *owner = MakeDialog({0, 0, 1024, 768});
    anchor = Add<uiWnd>(*owner, UI_TYPE_TEXT, {0, 300, 940, 600}, 5);
    auto* t = new TwoFixed(*owner, anchor, 9, 32, 1350, -100, 1250, -100, -100, 0, 0);
    t->Fix(2);
    return t;
  }
  static std::vector<std::string> Shown(TabWindow& t) {
    std::vector<std::string> out;
    for (int s = 0; s < t.Capacity(); ++s)
      if (t.TabButton(s)->IsWindowVisible()) out.push_back(t.TabButton(s)->GetCaption());
    return out;
  }
  void Tick() {
    uiInputEvent e;
    e.time = ++now;
    man.Tick(&e);
    storetest::Store::Pump();
  }
  std::vector<std::string> Rows(uiListBox* list) const {
    std::vector<std::string> out;
    char text[512];
    for (int i = 0; i < list->GetCount(); ++i) list->GetText(i, text, sizeof text), out.push_back(text);
    return out;
  }
  uiWnd* anchor = nullptr;
  uiDlgMan man{nullptr};
  uint32_t now = 100;
};

TEST_F(StoreScreens, TabRingPagingRemovalAndLooks) {
  uiDlg* owner = nullptr;
  std::unique_ptr<TwoFixed> t(Strip(&owner));
  ASSERT_TRUE(t->AddTab("F0", 0, false, false, false));
  ASSERT_TRUE(t->AddTab("F1", 1, false, false, false));
  for (int i = 2; i < 7; ++i)
    ASSERT_TRUE(t->AddTab(("T" + std::to_string(i)).c_str(), 10 + i, true, false, false));
  EXPECT_EQ(t->VisibleSlots(), 5);
  EXPECT_TRUE(t->ScrollButton()->IsWindowVisible());
  // Each scroll turns the ring of the five scrollable tabs by one; five make a turn.
  const std::vector<std::vector<std::string>> ring = {
      {"F0", "F1", "T2", "T3", "T4"}, {"F0", "F1", "T3", "T4", "T5"}, {"F0", "F1", "T4", "T5", "T6"},
      {"F0", "F1", "T5", "T6", "T2"}, {"F0", "F1", "T6", "T2", "T3"}, {"F0", "F1", "T2", "T3", "T4"}};
  for (size_t step = 0; step < ring.size(); ++step) {
    EXPECT_EQ(Shown(*t), ring[step]) << "after " << step << " scrolls";
    EXPECT_EQ(t->ScrollOffset(), static_cast<int>(step % 5));
    t->ScrollTabs();
  }
  // Paging to a tab out of view moves on by the slots walked.
  while (t->ScrollOffset() != 0) t->ScrollTabs();
  EXPECT_TRUE(t->ScrollToTab(4));
  EXPECT_FALSE(t->ScrollToTab(6));
  EXPECT_EQ(t->ScrollOffset(), 3);
  while (t->ScrollOffset() != 0) t->ScrollTabs();

  // Full strips and fixed tabs refuse.
  t->AddTab("T7", 17, true, false, false);
  t->AddTab("T8", 18, true, false, false);
  EXPECT_FALSE(t->AddTab("T9", 19, true, false, false));
  EXPECT_FALSE(t->RemoveTab(1));

  // Removal selects the previously selected slot, or the last fixed tab.
  t->SelectTab(3);
  t->SelectTab(4);
  ASSERT_TRUE(t->RemoveTab(-1));
  EXPECT_EQ(t->CurrentSlot(), 3);
  EXPECT_EQ(t->TabCount(), 8);
  ASSERT_TRUE(t->RemoveTab(3));
  EXPECT_EQ(t->CurrentSlot(), 1);
  std::vector<int> values;
  for (int s = 0; s < t->TabCount(); ++s) values.push_back(t->GetTabValue(s));
  EXPECT_EQ(values, (std::vector<int>{0, 1, 12, 15, 16, 17, 18}));

  // An alert survives other selections and gives way to its own.
  t->SetTabState(3, 2);
  t->SetTabState(99, 2);
  t->SelectTab(2);
  EXPECT_EQ(t->State(3), 2);
  EXPECT_EQ(t->TabButton(3)->GetCheck(), 2);
  EXPECT_EQ(t->TabButton(2)->GetCheck(), 1);
  t->SelectTab(3);
  EXPECT_EQ(t->State(3), 1);
  EXPECT_EQ(t->State(2), 0);

  // A caption longer than the tab is its leading part and "..".
  t->AddTab("A caption far too long to fit on one tab", 20, true, false, true);
  const std::string fitted = t->FitCaption(2);
  EXPECT_EQ(fitted.substr(fitted.size() - 2), "..");
  EXPECT_EQ(
      std::string("A caption far too long to fit on one tab").rfind(fitted.substr(0, fitted.size() - 2), 0),
      0u);
  t.reset();
  delete owner;
}

// Two players on three boards of the money career: rows only for the tab's game type.
std::string Seeded(uint64_t me, int game0, int game1) {
  StoreState s;
  s.user = me;
  s.userName = "Me";
  s.players[11] = {"Ann", true};
  s.players[12] = {"Bob", false};
  s.boards["Zararor Easy"] = {{11, 900, game0}, {12, 800, game1}, {me, 700, game0}};
  s.boards["Zararor Normal"] = {{12, 5000, game0}};
  s.boards["Zararor Good Luck"] = {{me, 100, game0}};
  return SerialiseStoreState(s);
}

TEST_F(StoreScreens, LeaderBoardsLoadOneBoardPerIdleFrameAndFillByGameAndDifficulty) {
  storetest::Store store;
  const int game0 = IFGetGameType(0, 1), game1 = IFGetGameType(1, 1);
  store.WriteState(Seeded(77, game0, game1));
  ASSERT_EQ(store.Start(), 0);
  ASSERT_TRUE(OpenStoreLeaderboards(&man, &display, nullptr, nullptr, 0));
  auto* d = static_cast<gwSteamHustlerLeaders*>(man.GetTop());
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Tabs()->TabCount(), 17);
  // The scope and difficulty buttons keep their width under the caption (the
  // chalk picture is the lessons' small square).
  for (int id : {gwSteamHustlerLeaders::ID_TOP, gwSteamHustlerLeaders::ID_AROUND,
                 gwSteamHustlerLeaders::ID_EXTRA_HARD}) {
    const geRect& r = d->GetDlgItem(id)->GetScreenRect();
    EXPECT_GT(r.right - r.left, display.m_viewWidth / 10) << "button " << id;
  }
  auto* list = static_cast<uiListBox*>(d->GetDlgItem(gwSteamHustlerLeaders::ID_LIST));
  uiWnd* loading = d->GetDlgItem(gwSteamHustlerLeaders::ID_LOADING);
  // The boards are still being found: "Loading..." stays and nothing fills.
  int ticks = 0;
  while (!d->Filled() && ticks < 40) {
    EXPECT_TRUE(loading->IsWindowVisible());
    Tick();
    ++ticks;
  }
  ASSERT_TRUE(d->Filled());
  EXPECT_GE(ticks, 10) << "five finds, then five downloads one frame apart";
  EXPECT_FALSE(loading->IsWindowVisible());
  EXPECT_EQ(Rows(list), (std::vector<std::string>{"(1)\tAnn\t$900\tEasy", "(2)\tMe\t$700\tEasy",
                                                  "(1)\tBob\t$5000\tNormal", "(1)\tMe\t$100\tGood Luck"}));
  d->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, gwSteamHustlerLeaders::ID_NORMAL), 0);
  EXPECT_EQ(Rows(list), (std::vector<std::string>{"(1)\tBob\t$5000\tNormal"}));
  d->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, gwSteamHustlerLeaders::ID_ALL), 0);
  d->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, gwSteamHustlerLeaders::ID_TAB_BASE + 1), 0);
  EXPECT_EQ(d->GameType(), game1);
  EXPECT_EQ(Rows(list), (std::vector<std::string>{"(1)\tBob\t$800\tEasy"}));
  // Friends: Ann and me only; choosing it again asks nothing.
  d->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, gwSteamHustlerLeaders::ID_TAB_BASE), 0);
  d->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, gwSteamHustlerLeaders::ID_FRIENDS), 0);
  EXPECT_TRUE(loading->IsWindowVisible());
  for (int i = 0; i < 12 && !d->Filled(); ++i) Tick();
  ASSERT_TRUE(d->Filled());
  EXPECT_EQ(Rows(list), (std::vector<std::string>{"(1)\tAnn\t$900\tEasy", "(2)\tMe\t$700\tEasy",
                                                  "(1)\tMe\t$100\tGood Luck"}));
  d->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, gwSteamHustlerLeaders::ID_FRIENDS), 0);
  EXPECT_TRUE(d->Filled());
  EXPECT_FALSE(g_SteamManager->HustlerLeaderboards()->IsDownloading());

  // The Pro Tour's dialog: the seven career games.
  ASSERT_TRUE(OpenStoreLeaderboards(&man, &display, nullptr, nullptr, 1));
  auto* pro = static_cast<gwSteamHustlerLeaders*>(man.GetTop());
  EXPECT_EQ(pro->Tabs()->TabCount(), 7);
  char title[128];
  pro->GetDlgItem(gwSteamHustlerLeaders::ID_TITLE)->GetWindowText(title, sizeof title);
  EXPECT_STREQ(title, "Steam Pro Tour Career Leaderboard");
  pro->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, gwSteamHustlerLeaders::ID_CANCEL), 0);
}

}  // namespace

namespace {

// What the post dialog asks of the frame.
class RecordingPoster : public SocialPoster {
 public:
  std::string MakeUploadName(const char* path) override {
    return std::string("up_") + (path[0] ? path : "none");
  }
  int UpLoadFile(const char* path, const char* name) override {
    calls.push_back(std::string("upload ") + path + " " + name);
    return path[0] ? 0 : 1;
  }
  bool PostToFeed(const char* target, const char* message, const char* upload, const char* upload2) override {
    calls.push_back(std::string("post ") + target + " [" + message + "] " + upload + " " +
                    (upload2 ? upload2 : "-"));
    return true;
  }
  std::string PageId() override { return "page7"; }
  void ShowBusy(bool busy) override { calls.push_back(busy ? "busy" : "done"); }
  void FailureBox() override { calls.push_back("failure box"); }
  std::vector<std::string> calls;
};

// The player's input as the game frame hands it to the dialog manager: a
// click at the middle of a control, and keys with the key code in the high
// word and the character in the low one (characters from 0x100 on whole).
class PlayerInput {
 public:
  explicit PlayerInput(uiDlgMan* man) : m_man(man) {}
  void Click(uiWnd* w) {
    m_man->Draw();  // the layout the player sees
    const geRect r = w->GetScreenRect();
    for (uint32_t message : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP})
      Send(message, 0, uitest::Point((r.left + r.right) / 2, (r.top + r.bottom) / 2));
  }
  void Type(const std::u32string& text) {
    for (char32_t c : text) {
      if (c >= 0x100)
        Send(WM_CHAR, UI_CHAR_CODE_POINT | (uint32_t)c, 0);
      else if (c >= 'a' && c <= 'z')
        Send(WM_KEYUP, (uint32_t)(c - 32) << 16 | (uint32_t)c, 0);
      else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ')
        Send(WM_KEYUP, (uint32_t)c << 16 | (uint32_t)c, 0);
      else  // punctuation: a key of its own under the character
        Send(WM_KEYUP, (uint32_t)(0xBA | UI_KEYFLAG_SHIFT) << 16 | (uint32_t)c, 0);
    }
  }
  void Key(uint32_t key) { Send(WM_KEYUP, key << 16 | key, 0); }

 private:
  void Send(uint32_t message, uint32_t wParam, uint32_t lParam) {
    uiInputEvent e;
    e.message = message;
    e.wParam = wParam;
    e.lParam = lParam;
    e.time = m_now += 40;
    m_man->Tick(&e);
  }
  uiDlgMan* m_man;
  uint32_t m_now = 1000;
};

// The user's own rows of the money career's boards carry the name the career
// plays under (its high-score entry of that game, difficulty and money), not
// the store's name of the user; other players keep theirs.
TEST_F(StoreScreens, TheUsersOwnRowsShowTheCareersName) {
  storetest::Store store;
  const int game0 = IFGetGameType(0, 1), game1 = IFGetGameType(1, 1);
  store.WriteState(Seeded(77, game0, game1));
  ASSERT_EQ(store.Start(), 0);
  rhtest::TempDir folder;
  CareerScores* saved = g_CareerScores;
  CareerScores scores((folder.path() / "scores.bin").string());
  g_CareerScores = &scores;
  CareerState state{};
  state.gameCode = game0;
  state.difficulty = 0;
  state.wallet = 700;
  scores.UpdateScore("Walker!1!2!0", state);
  InstallProgramCareers();
  ASSERT_TRUE(OpenStoreLeaderboards(&man, &display, nullptr, nullptr, 0));
  auto* d = static_cast<gwSteamHustlerLeaders*>(man.GetTop());
  for (int i = 0; i < 40 && !d->Filled(); ++i) Tick();
  ASSERT_TRUE(d->Filled());
  auto* list = static_cast<uiListBox*>(d->GetDlgItem(gwSteamHustlerLeaders::ID_LIST));
  // The Good Luck row's score came from no career of this computer: the store's name stays.
  EXPECT_EQ(Rows(list), (std::vector<std::string>{"(1)\tAnn\t$900\tEasy", "(2)\tWalker\t$700\tEasy",
                                                  "(1)\tBob\t$5000\tNormal", "(1)\tMe\t$100\tGood Luck"}));
  man.PopAll(true);
  man.DeleteDeferred();
  RemoveProgramCareers();
  g_CareerScores = saved;
}

TEST_F(StoreScreens, PostDialogUploadsThenPostsPerModeAndToggle) {
  rhtest::RecordingDialogsLink boxes;
  struct Case {
    int mode;
    bool wall, page;
    const char* second;
    std::vector<std::string> calls;
  } cases[] = {
      {0,
       true,
       true,
       "",
       {"busy", "upload shot.jpg up_shot.jpg", "post me [Gg & (9) = 100%!] up_shot.jpg -",
        "post page7 [Gg & (9) = 100%!] up_shot.jpg -", "done"}},
      {1,
       false,
       true,
       "thumb.jpg",
       {"busy", "upload game.rhr up_game.rhr", "upload thumb.jpg up_thumb.jpg",
        "post page7 [Gg & (9) = 100%!] up_game.rhr up_thumb.jpg", "done"}},
      {2, true, false, "", {"busy", "upload game.rhr up_game.rhr", "upload  up_none", "failure box", "done"}},
      {0, false, false, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    RecordingPoster poster;
    PlayerInput input(&man);
    const char* first = c.mode == 0 ? "shot.jpg" : "game.rhr";
    ASSERT_TRUE(OpenPostPicture(&man, &display, nullptr, nullptr, &poster, first, c.mode, c.second, false));
    auto* d = static_cast<gwFBPostPicture*>(man.GetTop());
    auto* wall = static_cast<uiPictureButton*>(d->GetDlgItem(gwFBPostPicture::ID_MY_WALL));
    auto* page = static_cast<uiPictureButton*>(d->GetDlgItem(gwFBPostPicture::ID_PAGE));
    EXPECT_EQ(wall->GetCheck(), 1) << "both targets start on";
    EXPECT_EQ(page->GetCheck(), 1);
    // The comment box has the keys from the start.
    input.Type(U"Gg & (9) = 100%!");
    if (!c.wall) input.Click(wall);
    if (!c.page) input.Click(page);
    EXPECT_EQ(wall->GetCheck(), c.wall ? 1 : 0);
    EXPECT_EQ(page->GetCheck(), c.page ? 1 : 0);
    input.Click(d->GetDlgItem(gwFBPostPicture::ID_POST));
    EXPECT_EQ(poster.calls, c.calls);
    man.DeleteDeferred();
    EXPECT_EQ(man.GetTop(), nullptr) << "every dialog closes";
  }
}

// The comment holds 420 characters whatever their size, edited with
// Backspace, and an empty comment is posted as an empty message.
TEST_F(StoreScreens, TheCommentTakesAtMost420CharactersOfAnySize) {
  rhtest::RecordingDialogsLink boxes;
  struct Case {
    std::u32string typed;
    int backspaces;
    std::string posted;
  } cases[] = {
      {std::u32string(430, U'a'), 0, std::string(420, 'a')},
      {std::u32string(300, U'\u20AC') + U"ok", 1,
       [] {
         std::string s;
         for (int i = 0; i < 300; ++i) s += "\xE2\x82\xAC";
         return s + "o";
       }()},
      {U"", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.posted.size());
    RecordingPoster poster;
    PlayerInput input(&man);
    ASSERT_TRUE(OpenPostPicture(&man, &display, nullptr, nullptr, &poster, "shot.jpg", 0, nullptr, false));
    auto* d = static_cast<gwFBPostPicture*>(man.GetTop());
    input.Click(d->GetDlgItem(gwFBPostPicture::ID_PAGE));
    input.Type(c.typed);
    for (int i = 0; i < c.backspaces; ++i) input.Key(UI_KEY_BACKSPACE);
    input.Click(d->GetDlgItem(gwFBPostPicture::ID_POST));
    ASSERT_EQ(poster.calls.size(), 4u);
    EXPECT_EQ(poster.calls[2], "post me [" + c.posted + "] up_shot.jpg -");
    man.DeleteDeferred();
  }
}

TEST_F(StoreScreens, TheVersusMarkComesFromTheInterfaceArt) {
  geDisplay* saved = g_Display;
  g_Display = &display;
  ProgramDialogs program;
  ScopedLink<DialogsLink> dialogsLink(&program);
  std::vector<uint32_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(program.LoadArtPixels("vs_icon_64.tga", &px, &w, &h));
  ASSERT_EQ(w, 64);
  ASSERT_EQ(h, 64);
  ASSERT_EQ(px.size(), 64u * 64u);
  EXPECT_EQ(px[32 * 64 + 8] >> 24, 0xFFu) << "an opaque disc";
  EXPECT_EQ(px[0] >> 24, 0u) << "clear corners";
  rhtest::LogCapture log;
  EXPECT_FALSE(program.LoadArtPixels("no_such_icon.tga", &px, &w, &h));
  EXPECT_TRUE(log.Contains("ProgramDialogs::LoadArtPixels - no_such_icon.tga is not in the interface art"));

  // Blended over a picture at its seam, as the recording's versus picture is made.
  rhtest::TempDir dir;
  const std::string picture = dir.file("pair.jpg"), out = dir.file("vs.jpg");
  std::vector<uint8_t> rgb(128 * 64 * 3, 20);
  ASSERT_TRUE(geSaveJPEG(picture.c_str(), 95, rgb.data(), 128, 64));
  EXPECT_TRUE(IFOverlayIcon(picture.c_str(), "vs_icon_64.tga", 64, out.c_str()));
  EXPECT_FALSE(rhtest::ReadWholeFile(out).empty());
  g_Display = saved;
}

}  // namespace
