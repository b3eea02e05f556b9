// The money career's screens on the career simulator and the headless
// display: the map's looks and "Enter", the rooms' rows, the event box's
// follow-up, and the careers dialog over a temporary profile folder.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "careers/hustler/CareerPlay.h"
#include "careers/hustler/dialogs/gwBilliardShop2.h"
#include "careers/hustler/dialogs/gwCareerManager.h"
#include "careers/hustler/dialogs/gwCareerMsgBox.h"
#include "careers/hustler/dialogs/gwCareerPlay.h"
#include "careers/hustler/dialogs/gwCareerRoom.h"
#include "careers/hustler/dialogs/gwCueCase.h"
#include "match/cues/CueManager.h"
#include "opponent/OpponentProfile.h"
#include "profiles/profile/PlayerProfile.h"
#include "tests/support/CareerSimulator.h"
#include "tests/support/DialogClicks.h"
#include "tests/ui/toolkit/UiTestSupport.h"
#include "ui/frontend/gwLoading.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiScrollBar.h"

namespace {

class CareerScreens : public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    sim = std::make_unique<rhtest::CareerSimulator>(gameCode, difficulty);
  }
  void TearDown() override {
    man.PopAll(true);
    Tick();
    if (catalogue) g_CueManager = savedCues;
    sim.reset();
    UiFixture::TearDown();
  }
  template <class D>
  D* Open(D* dialog) {
    EXPECT_TRUE(dialog->CreateDlg(&display, nullptr, nullptr, nullptr)) << log.Text();
    man.Push(dialog, 0);
    return dialog;
  }
  void Tick() {
    uiInputEvent e;
    e.time = ++now;
    man.Tick(&e);
    man.DeleteDeferred();
  }
  // A click on a control as a player gives it, through the dialog manager.
  bool Click(uiWnd* control) { return clicks.Click(control); }
  // A click on a plaque of the map.
  bool ClickRoom(gwCareerPlay* map, int entry) {
    return Click(map->GetDlgItem(gwCareerPlay::kEntryIds[entry]));
  }
  // A click on a row of a list.
  // (The dialogs are drawn first, as every frame: lists place their rows then.)
  bool ClickRow(uiListBox* list, int row) {
    man.InvalidateTop();
    man.Draw();
    return Click(list->GetRowButton(row));
  }
  // A click in a list below its last row.
  void ClickBelowTheRows(uiListBox* list) {
    const geRect r = list->GetScreenRect();
    clicks.Event(WM_MOUSEMOVE, 0, rhtest::DialogClicks::Point((r.left + r.right) / 2, r.bottom - 3));
    clicks.Event(WM_LBUTTONDOWN, 0, rhtest::DialogClicks::Point((r.left + r.right) / 2, r.bottom - 3));
    clicks.Event(WM_LBUTTONUP, 0, rhtest::DialogClicks::Point((r.left + r.right) / 2, r.bottom - 3));
  }
  std::vector<std::string> Titles() const {
    std::vector<std::string> out;
    for (const MessageBoxSpec& b : dialogs.boxes) out.push_back(b.title);
    return out;
  }
  static std::vector<std::string> Columns(const std::string& row) {
    std::vector<std::string> out(1);
    for (char c : row)
      if (c == '\t')
        out.emplace_back();
      else
        out.back().push_back(c);
    return out;
  }
  std::vector<std::string> Rows(uiListBox* list) const {
    std::vector<std::string> out;
    char text[512];
    for (int i = 0; i < list->GetCount(); ++i) list->GetText(i, text, sizeof text), out.push_back(text);
    return out;
  }
  // The program's own cue catalogue, with its pictures, for the layout checks.
  void UseProgramCatalogue() {
    catalogue = std::make_unique<CueManager>((rhtest::BinaryDir() + "/game").c_str());
    savedCues = g_CueManager;
    g_CueManager = catalogue.get();
  }
  static bool Inside(const geRect& r, const geRect& in) {
    return r.left >= in.left && r.top >= in.top && r.right <= in.right && r.bottom <= in.bottom &&
           r.right > r.left && r.bottom > r.top;
  }
  // A frame's picture less the edge its panel is painted with (9 pixels) and a pixel more.
  static geRect Content(const uiWnd* frame) {
    const geRect r = frame->GetScreenRect();
    return {r.left + 10, r.top + 10, r.right - 10, r.bottom - 10};
  }
  static std::string Str(const geRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " - " + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
  }
  // The width and height a window's font gives a text (wrapped to wrapWidth when above 0).
  int Measure(uiWnd* w, const char* text, int wrapWidth, int* height = nullptr) {
    int width = wrapWidth, h = 0;
    display.MeasureText(w->GetFont(), text, &width, &h, wrapWidth > 0);
    if (height) *height = h;
    return width;
  }
  static int Luma(uint32_t argb) {
    return (299 * ((argb >> 16) & 0xFF) + 587 * ((argb >> 8) & 0xFF) + 114 * (argb & 0xFF)) / 1000;
  }
  std::string ProfileFolder() const {
    return sim->folders.Product(sim->folders.Local()) + "/dezoriv/profile";
  }

  int gameCode = 2, difficulty = 0;
  std::unique_ptr<CueManager> catalogue;
  CueManager* savedCues = nullptr;
  std::unique_ptr<rhtest::CareerSimulator> sim;
  rhtest::RecordingDialogsLink dialogs;
  uiDlgMan man{nullptr};
  rhtest::DialogClicks clicks{man};
  uint32_t now = 100;
};

TEST_F(CareerScreens, TheMapShowsTheOpenRoomsAndEntersOnlyThose) {
  sim->NewCareer();
  auto* map = Open(new gwCareerPlay());
  // A new career: the Garage selected, the Hawg Pen to the Beach House locked, the shop normal.
  EXPECT_EQ(map->Selection(), 0);
  const int32_t fresh[7] = {1, 2, 2, 2, 2, 2, 0};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(map->Look(i), fresh[i]) << i;
  EXPECT_TRUE(map->EnterShown());
  EXPECT_EQ(map->PreviewPicture(), "career/Garage01_CM.tga");

  // A locked room shows its picture and name, but no "Enter"; the command
  // (which no button offers then) is refused.
  ASSERT_TRUE(ClickRoom(map, 3));
  EXPECT_FALSE(map->EnterShown());
  EXPECT_FALSE(Click(map->GetDlgItem(gwCareerPlay::ID_ENTER)));
  EXPECT_EQ(map->PreviewPicture(), "career/Vaderaviviv01_CM.tga");
  EXPECT_EQ(map->PreviewName(), "Deep Pockets");
  EXPECT_EQ(map->Look(3), 1);
  EXPECT_EQ(map->Look(0), 0);
  map->OnEnter();
  ASSERT_EQ(Titles(), std::vector<std::string>{"Can't Enter Room"});
  // A click on a locked plaque selects it too.
  ASSERT_TRUE(ClickRoom(map, 2));
  EXPECT_EQ(map->Selection(), 2);
  EXPECT_EQ(map->Look(2), 1);
  ASSERT_TRUE(ClickRoom(map, 3));
  EXPECT_EQ(
      dialogs.boxes[0].body,
      "You are denied entry to this pool room because it is locked. Beating a room boss unlocks the next "
      "pool room in sequence.");
  EXPECT_EQ(man.GetTop(), map);
  // The cue shop is never locked.
  ASSERT_TRUE(ClickRoom(map, 6));
  EXPECT_TRUE(map->EnterShown());
  EXPECT_EQ(map->PreviewPicture(), "career/Billiardshop01_CM.tga");

  // An open room: the room's dialog over the map, the room's players built.
  ASSERT_TRUE(ClickRoom(map, 0));
  ASSERT_TRUE(Click(map->GetDlgItem(gwCareerPlay::ID_ENTER)));
  ASSERT_NE(man.GetTop(), nullptr);
  EXPECT_EQ(man.GetTop()->GetId(), gwCareerRoom::kDialogId);
  EXPECT_EQ(g_CareerPlay->CurrentRoom(), &g_CareerPlay->Room(0));
  ASSERT_TRUE(Click(man.GetTop()->GetDlgItem(gwCareerRoom::ID_LEAVE)));
  Tick();
  EXPECT_EQ(man.GetTop(), map);

  // Every room open: the map opens on the Beach House, nothing locked.
  sim->state().unlockedRooms = 0x3F;
  auto* all = Open(new gwCareerPlay());
  EXPECT_EQ(all->Selection(), 5);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(all->Look(i), i == 5 ? 1 : 0) << i;
}

TEST_F(CareerScreens, CareerOnHoldEndsTheCareerAndOpensTheCareersDialog) {
  sim->NewCareer();
  sim->Release();  // the map deletes it
  auto* map = Open(new gwCareerPlay());
  ASSERT_TRUE(Click(map->GetDlgItem(gwCareerPlay::ID_ON_HOLD)));
  EXPECT_EQ(g_CareerPlay, nullptr);
  ASSERT_NE(man.GetTop(), nullptr);
  EXPECT_EQ(man.GetTop()->GetId(), gwCareerManager::kDialogId);
  Tick();
  EXPECT_EQ(man.GetStackCount(), 1);
}

// "Career on Hold" at the map's font is wider than the button picture: the
// buttons stretch, and each caption keeps clear of the outer half of both round ends.
TEST_F(CareerScreens, TheMapsCaptionsFitBetweenTheirButtonsRoundEnds) {
  sim->NewCareer();
  auto* map = Open(new gwCareerPlay());
  for (int id : {(int)gwCareerPlay::ID_ENTER, (int)gwCareerPlay::ID_ON_HOLD}) {
    auto* b = dynamic_cast<uiPictureButton*>(map->GetDlgItem(id));
    ASSERT_NE(b, nullptr) << id;
    const geRect r = b->GetScreenRect();
    const int height = r.bottom - r.top, width = Measure(b, b->GetCaption(), 0);
    int frameW = 0, frameH = 0;
    b->GetFrameSize(&frameW, &frameH);
    EXPECT_NEAR(height, frameH, 1) << b->GetCaption();
    EXPECT_LE(width + height, r.right - r.left) << b->GetCaption() << " " << width << " in " << Str(r);
    EXPECT_TRUE(b->HasStretchedMiddle()) << b->GetCaption();
    // Under the room's picture, not past the display's edge.
    EXPECT_TRUE(Inside(r, geRect{0, 0, 1024, 768})) << Str(r);
  }
}

// Every panel of the case keeps its pictures and texts inside its frame, its
// strips as tall as their text with a margin and their light captions fitting:
// the career case with a cue in every slot (the catalogue's longest description
// in the play panel), not opened from the shop, so that every button shows.
TEST_F(CareerScreens, TheCueCasesPanelsKeepTheirPicturesAndTextsInsideTheirFrames) {
  UseProgramCatalogue();
  sim->NewCareer();
  sim->SetCue(CUE_TYPE_PLAY, "c150");
  sim->SetCue(CUE_TYPE_SHAFT, "s410");
  sim->SetCue(CUE_TYPE_BREAK, "b210");
  sim->SetCue(CUE_TYPE_JUMP, "j310");
  auto* c = Open(new gwCueCase(false));
  ASSERT_EQ(man.GetTop(), c);
  struct PanelCase {
    int panel;
    const char* title;
  };
  const PanelCase panels[] = {{gwCueCase::PANEL_PLAY, "Play Cue"},
                              {gwCueCase::PANEL_SHAFT, "Play Shaft"},
                              {gwCueCase::PANEL_BREAK, "Break Cue"},
                              {gwCueCase::PANEL_JUMP, "Jump Cue"}};
  for (const PanelCase& pc : panels) {
    SCOPED_TRACE(pc.title);
    const gwCueCase::PanelIds& id = gwCueCase::kPanels[pc.panel];
    ASSERT_NE(c->Frame(pc.panel), nullptr);
    const geRect in = Content(c->Frame(pc.panel));
    auto* title = const_cast<uiPicture*>(c->Title(pc.panel));
    ASSERT_NE(title, nullptr);
    EXPECT_STREQ(title->GetCaption(), pc.title);
    for (int32_t w : {id.picture, id.logo, id.description, id.valueLabel, id.value, id.name, id.button}) {
      uiWnd* control = c->GetDlgItem(w);
      ASSERT_NE(control, nullptr) << w;
      EXPECT_TRUE(c->Shown(w)) << w;
      EXPECT_TRUE(Inside(control->GetScreenRect(), in))
          << "control " << w << " at " << Str(control->GetScreenRect()) << " in " << Str(in);
    }
    EXPECT_TRUE(Inside(title->GetScreenRect(), in)) << Str(title->GetScreenRect());
    // The cue's picture and logo are fitted to their boxes, not drawn at their own size.
    const geRect picture = c->GetDlgItem(id.picture)->GetScreenRect();
    EXPECT_GT(picture.right - picture.left, 300) << Str(picture);

    // The strips: as tall as their text and 8 pixels or more, the captions light
    // and inside them; the value ends right of the label with a gap.
    auto* label = dynamic_cast<uiPicture*>(c->GetDlgItem(id.valueLabel));
    uiWnd* value = c->GetDlgItem(id.value);
    ASSERT_NE(label, nullptr);
    for (uiPicture* strip : {title, label}) {
      const geRect r = strip->GetScreenRect();
      int textH = 0;
      const int textW = Measure(strip, strip->GetCaption(), 0, &textH);
      EXPECT_GE(r.bottom - r.top, textH + 8) << strip->GetCaption() << " " << Str(r);
      EXPECT_LE(textW + 16, r.right - r.left) << strip->GetCaption() << " " << Str(r);
      uint32_t colour = 0;
      strip->GetTextColor(&colour);
      EXPECT_GT(Luma(colour), 200) << strip->GetCaption() << std::hex << " " << colour;
    }
    const geRect strip = label->GetScreenRect(), valueRect = value->GetScreenRect();
    EXPECT_TRUE(Inside(valueRect, strip)) << Str(valueRect) << " in " << Str(strip);
    const int labelRight = label->GetCaptionRect().left + Measure(label, label->GetCaption(), 0);
    const int valueLeft = valueRect.right - Measure(value, "$99999", 0);
    EXPECT_LT(labelRight + 8, valueLeft) << "Value - " << labelRight << ", value from " << valueLeft;

    // The description wraps inside its box; the name fits on its line.
    uiWnd* description = c->GetDlgItem(id.description);
    const geRect d = description->GetScreenRect();
    int lines = 0;
    Measure(description, description->GetCaption(), d.right - d.left, &lines);
    EXPECT_GT(std::strlen(description->GetCaption()), 0u);
    EXPECT_LE(lines, d.bottom - d.top) << description->GetCaption();
    uiWnd* name = c->GetDlgItem(id.name);
    EXPECT_LE(Measure(name, name->GetCaption(), 0), name->GetScreenRect().right - name->GetScreenRect().left)
        << name->GetCaption();
  }
}

// The shop's pictures and texts inside their frames, for every cue on offer:
// the cue's picture and logo fitted into theirs, the list with its bar and its
// headings in its frame, the money in the costs and wallet frames.
TEST_F(CareerScreens, TheShopsPicturesAndTextsLieInsideTheirFrames) {
  UseProgramCatalogue();
  sim->NewCareer();
  sim->state().wallet = 100000;
  auto* shop = Open(new gwBilliardShop2(0));
  ASSERT_EQ(man.GetTop(), shop);
  for (int f = 0; f < gwBilliardShop2::kFrameCount; ++f) ASSERT_NE(shop->FramePicture(f), nullptr) << f;
  const geRect category = Content(shop->FramePicture(gwBilliardShop2::FRAME_CATEGORY));
  const geRect listFrame = Content(shop->FramePicture(gwBilliardShop2::FRAME_LIST));
  const geRect pictureFrame = Content(shop->FramePicture(gwBilliardShop2::FRAME_PICTURE));
  const geRect logoFrame = Content(shop->FramePicture(gwBilliardShop2::FRAME_LOGO));
  const geRect costs = Content(shop->GetDlgItem(44)), wallet = Content(shop->GetDlgItem(39));
  struct InFrame {
    int id;
    const geRect* frame;
    const char* what;
  };
  const InFrame controls[] = {
      {gwBilliardShop2::ID_CATEGORY_TEXT, &category, "category text"},
      {gwBilliardShop2::ID_LIST, &listFrame, "list"},
      {47, &listFrame, "\"Cost\" heading"},
      {gwBilliardShop2::ID_PICTURE, &pictureFrame, "cue picture"},
      {gwBilliardShop2::ID_LOGO, &logoFrame, "maker logo"},
      {41, &costs, "\"Cost\""},
      {42, &costs, "\"Trade In\""},
      {43, &costs, "\"You Pay\""},
      {gwBilliardShop2::ID_COST, &costs, "cost"},
      {gwBilliardShop2::ID_TRADE_IN, &costs, "trade-in"},
      {gwBilliardShop2::ID_PAY, &costs, "price to pay"},
      {46, &costs, "first divider"},
      {45, &costs, "second divider"},
      {40, &wallet, "cash icon"},
      {38, &wallet, "\"Wallet\""},
      {gwBilliardShop2::ID_WALLET, &wallet, "wallet"},
  };
  const geRect all{0, 0, 1024, 768};
  for (int kind : {CUE_TYPE_PLAY, CUE_TYPE_BREAK, CUE_TYPE_JUMP, CUE_TYPE_SHAFT}) {
    shop->SelectCategory(kind);
    ASSERT_GT(shop->List()->GetCount(), 0) << kind;
    // The category text wraps inside its frame.
    uiWnd* text = shop->GetDlgItem(gwBilliardShop2::ID_CATEGORY_TEXT);
    int height = 0;
    Measure(text, text->GetCaption(), text->GetScreenRect().right - text->GetScreenRect().left, &height);
    EXPECT_LE(height, text->GetScreenRect().bottom - text->GetScreenRect().top) << text->GetCaption();
    for (int row = 0; row < shop->List()->GetCount(); ++row) {
      shop->List()->SetCurSel(row);
      shop->OnListSelChange();
      SCOPED_TRACE(testing::Message() << "category " << kind << ", row " << row);
      shop->List()->Draw(&all);
      for (const InFrame& f : controls) {
        uiWnd* w = shop->GetDlgItem(f.id);
        ASSERT_NE(w, nullptr) << f.what;
        EXPECT_TRUE(w->GetStyle() & UI_WS_VISIBLE) << f.what;
        EXPECT_TRUE(Inside(w->GetScreenRect(), *f.frame))
            << f.what << " at " << Str(w->GetScreenRect()) << " in " << Str(*f.frame);
      }
      uiScrollBar* bar = shop->List()->GetVerticalBar();
      ASSERT_NE(bar, nullptr);
      for (int part = 0; part < 3; ++part)
        EXPECT_TRUE(Inside(bar->GetPart(part)->GetScreenRect(), listFrame))
            << "bar part " << part << " at " << Str(bar->GetPart(part)->GetScreenRect());
      // The picture fills the width of its box.
      const geRect picture = shop->GetDlgItem(gwBilliardShop2::ID_PICTURE)->GetScreenRect();
      EXPECT_GT(picture.right - picture.left, (pictureFrame.right - pictureFrame.left) * 3 / 4)
          << Str(picture);
    }
  }
}

TEST_F(CareerScreens, RoomRowsFollowTheDifficultyAndTheGame) {
  struct Case {
    int game, difficulty;
    const char* spot;  // nullptr: hidden
  };
  const Case cases[] = {{2, 0, "Spot [%d]"}, {15, 1, "Spot"}, {2, 3, nullptr}, {21, 4, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.game) + "/" + std::to_string(c.difficulty));
    sim.reset();
    sim = std::make_unique<rhtest::CareerSimulator>(c.game, c.difficulty);
    CareerPlay& career = sim->NewCareer();
    sim->state().wallet = 5000;  // no found money
    career.EnterRoom(career.Room(1).number);
    sim->PutOpponent(1, career.Room(1).opponents[1].profile, -1);
    auto* room = Open(new gwCareerRoom());
    const std::vector<std::string> rows = Rows(room->List());
    ASSERT_EQ((int)rows.size(), career.GetOpponents(nullptr));
    ASSERT_GE(rows.size(), 2u);
    const OpponentProfile* boss = CareerPlay::RosterProfile(career.Room(1).opponents[0].profile);
    EXPECT_EQ(Columns(rows[0])[0], boss->nickname + " (Boss)");
    EXPECT_EQ(Columns(rows[1]).size(), 3u);
    EXPECT_EQ(Columns(rows[1])[2], "Refuses to Play");
    for (size_t i = 0; i < rows.size(); ++i) {
      if (i == 1) continue;
      const std::vector<std::string> cols = Columns(rows[i]);
      const CareerOpponent& e = career.Room(1).opponents[i];
      if (e.bet < 0) {
        EXPECT_EQ(cols.size(), 3u);
        EXPECT_EQ(cols[2], "Refuses to Play");
        continue;
      }
      EXPECT_EQ(cols[1], CareerPlay::GetLevelName(e.level));
      EXPECT_EQ(cols[2], std::to_string(e.bet));
      if (c.difficulty <= 2) {
        ASSERT_EQ(cols.size(), 4u) << rows[i];
        const std::string spot = std::string(e.handicap >= 0 ? "Get " : "Give ") +
                                 std::to_string(e.handicap >= 0 ? e.handicap : -e.handicap);
        EXPECT_EQ(cols[3], spot);
      } else {
        EXPECT_EQ(cols.size(), 3u) << rows[i];
      }
    }
    uiWnd* heading = room->GetDlgItem(gwCareerRoom::ID_SPOT);
    if (c.spot) {
      char want[32];
      std::snprintf(want, sizeof want, c.spot, career.MatchLength());
      EXPECT_TRUE(heading->GetStyle() & UI_WS_VISIBLE);
      EXPECT_STREQ(heading->GetCaption(), want);
    } else {
      EXPECT_FALSE(heading->GetStyle() & UI_WS_VISIBLE);
    }
    EXPECT_STREQ(room->GetDlgItem(gwCareerRoom::ID_NAME_TITLE)->GetCaption(), career.Room(1).name);
    EXPECT_STREQ(room->GetDlgItem(gwCareerRoom::ID_WALLET)->GetCaption(), "$5000");
    EXPECT_EQ(room->Background(), "Hawgpen02.tga");
    EXPECT_EQ(room->Portrait(), "COPic/" + boss->nickname + ".jpg");
    EXPECT_STREQ(room->GetDlgItem(gwCareerRoom::ID_NICKNAME)->GetCaption(), boss->nickname.c_str());
    man.PopAll(true);
    Tick();
  }
}

TEST_F(CareerScreens, TheRoomKeepsASelectionAndOkPlaysTheSelectedPlayer) {
  CareerPlay& career = sim->NewCareer();
  sim->state().wallet = 0;
  career.EnterRoom(0);
  Open(new gwCareerPlay());
  auto* room = Open(new gwCareerRoom());
  // The Garage's found money tops the wallet up to the lowest bet.
  EXPECT_EQ(sim->services.Titles(), std::vector<std::string>{"Found Money!"});
  EXPECT_EQ(sim->state().wallet, career.GetLowestBet());
  EXPECT_EQ(room->GetDlgItem(gwCareerRoom::ID_WALLET)->GetCaption(),
            "$" + std::to_string(career.GetLowestBet()));
  EXPECT_EQ(room->Background(), "Garage03.tga");

  // A click on the selected row leaves the list with its selection.
  const int last = room->List()->GetCount() - 1;
  ASSERT_GE(last, 1);
  ASSERT_TRUE(ClickRow(room->List(), last));
  EXPECT_EQ(room->List()->GetCurSel(), last);
  ClickBelowTheRows(room->List());
  EXPECT_EQ(room->List()->GetCurSel(), last);

  // A player who refuses: his reason, nothing starts.
  sim->PutOpponent(last, career.Room(0).opponents[last].profile, -1);
  sim->services.Clear();
  ASSERT_TRUE(Click(room->GetDlgItem(gwCareerRoom::ID_OK)));
  EXPECT_TRUE(sim->services.matchRequests.empty());
  EXPECT_EQ(sim->services.boxes.size(), 1u);
  EXPECT_EQ(man.GetTop(), room);

  // A player who plays: the room and the map go, the loading splash comes, the frame gets the position.
  sim->state().wallet = 5000;
  sim->PutOpponent(1, career.Room(0).opponents[1].profile, 10);
  ASSERT_TRUE(ClickRow(room->List(), 1));
  ASSERT_TRUE(Click(room->GetDlgItem(gwCareerRoom::ID_OK)));
  EXPECT_EQ(sim->services.matchRequests, std::vector<int>{1});
  EXPECT_EQ(man.GetStackCount(), 1);
  EXPECT_NE(dynamic_cast<gwLoading*>(man.GetTop()), nullptr);
}

TEST_F(CareerScreens, TheRoomOpensOnItsFirstPlayerAndAClickOnOkPlaysHim) {
  CareerPlay& career = sim->NewCareer();
  sim->state().wallet = 5000;
  career.EnterRoom(0);
  sim->PutOpponent(0, career.Room(0).opponents[0].profile, 10);
  Open(new gwCareerPlay());
  auto* room = Open(new gwCareerRoom());
  rhtest::DialogClicks input(man);
  input.Idle();
  EXPECT_EQ(room->List()->GetCurSel(), 0);
  ASSERT_TRUE(input.Click(room->GetDlgItem(gwCareerRoom::ID_OK)));
  EXPECT_EQ(sim->services.matchRequests, std::vector<int>{0});
  EXPECT_NE(dynamic_cast<gwLoading*>(man.GetTop()), nullptr);
}

TEST_F(CareerScreens, TheBeachHouseShowsTheFinalBossAndOkAlwaysPlaysHim) {
  CareerPlay& career = sim->NewCareer();
  sim->state().unlockedRooms = 0x3F;
  sim->state().wallet = 30000;
  career.BuildOpenRoomList();
  career.EnterRoom(career.Room(5).number);
  ASSERT_EQ(sim->state().roomIndex, career.FinalRoom());
  auto* room = Open(new gwCareerRoom());
  const std::vector<std::string> cols = Columns(Rows(room->List())[0]);
  const OpponentProfile* boss = CareerPlay::RosterProfile(career.FinalBoss());
  ASSERT_GE(cols.size(), 3u);
  EXPECT_EQ(cols[0], boss->nickname + " (Boss)");
  EXPECT_EQ(cols[1], "Champion");
  EXPECT_EQ(cols[2], std::to_string(career.GetFinalBossStake()));
  ASSERT_TRUE(ClickRow(room->List(), room->List()->GetCount() - 1));
  ASSERT_TRUE(Click(room->GetDlgItem(gwCareerRoom::ID_OK)));
  EXPECT_EQ(sim->services.matchRequests, std::vector<int>{0})
      << ::testing::PrintToString(sim->services.Titles());
}

TEST_F(CareerScreens, PortraitsAreNamedOnlyByPlainNicknames) {
  for (const char* bad : {"", "a/b", "a\\b", "..", "x..y", "tab\there", "\x7f"})
    EXPECT_FALSE(gwCareerRoom::PortraitNameIsSafe(bad)) << bad;
  for (const char* good : {"Sweet Pea", "11 to 5", "Dr. Cue", "O'Malley"})
    EXPECT_TRUE(gwCareerRoom::PortraitNameIsSafe(good)) << good;
}

TEST_F(CareerScreens, TheEventBoxRunsItsFollowUpHoweverItCloses) {
  CareerPlay& career = sim->NewCareer();
  rhtest::DialogClicks input(man);
  // Bankrupt: the sponsor's money and the career saved, however the player
  // closes the box: a click on its OK (the short caption's button and the
  // long caption's), Enter on it, or Escape.
  enum Way { CLICK, CLICK_LARGE, ENTER, ESCAPE };
  for (Way way : {CLICK, CLICK_LARGE, ENTER, ESCAPE}) {
    sim->state().wallet = 0;
    sim->services.Clear();
    auto* box = new gwCareerMsgBox(CAREER_BOX_BANKRUPT);
    ASSERT_TRUE(box->CreateDlg(&display, nullptr, nullptr, nullptr));
    const char* caption = way == CLICK_LARGE ? "OK, I will try again from the Garage" : "OK";
    box->SetMessage("Lost Money!", "You lost.", caption, nullptr, nullptr, 1, true);
    man.Push(box, 0);
    input.Idle();
    uiWnd* button = box->Controls().buttons[0][way == CLICK_LARGE ? 1 : 0];
    if (way == ESCAPE) {
      input.Key(UI_KEY_ESCAPE);
    } else if (way == ENTER) {
      input.MoveTo(button);
      input.Key(UI_KEY_ENTER);
    } else {
      ASSERT_TRUE(input.Click(button)) << way;
    }
    EXPECT_EQ(sim->state().wallet, career.GetStartingMoney()) << way;
    EXPECT_EQ(sim->services.Titles(), std::vector<std::string>{"Bankrupt!"}) << way;
    input.Idle();
    EXPECT_EQ(man.GetTop(), nullptr) << way;
  }
  // The final boss broke: the career is complete even when the box is escaped.
  sim->state().unlockedRooms = 0x3F;
  career.EnterRoom(career.Room(5).number);
  auto* box = new gwCareerMsgBox(CAREER_BOX_FINAL_BOSS_BROKE);
  ASSERT_TRUE(box->CreateDlg(&display, nullptr, nullptr, nullptr));
  box->SetMessage("Won Money!", "He is broke.", "OK", nullptr, nullptr, 1, true);
  man.Push(box, 0);
  input.Idle();
  input.Key(UI_KEY_ESCAPE);
  EXPECT_TRUE(career.IsComplete());
}

TEST_F(CareerScreens, TheCareersDialogListsMoneyCareersAndDeletesOnlyOnDelete) {
  // A Pro Tour profile never shows; a second money career does.
  ASSERT_TRUE(g_PlayerProfile->Create("Tourer", 2, 0, CAREER_PRO_TOUR));
  ASSERT_TRUE(g_PlayerProfile->Create("Zed", 2, 1, CAREER_ZARAROR));
  ASSERT_TRUE(g_PlayerProfile->LoadByName(sim->profileFile.c_str()));
  auto* d = Open(new gwCareerManager());
  EXPECT_EQ(Rows(d->List()), (std::vector<std::string>{"Hustler, Zararor Career, 9-Ball, Easy",
                                                       "Zed, Zararor Career, 9-Ball, Normal"}));
  EXPECT_EQ(d->List()->GetCurSel(), 0) << "the loaded profile's row";

  ASSERT_TRUE(ClickRow(d->List(), 1));
  EXPECT_EQ(d->List()->GetCurSel(), 1);
  ClickBelowTheRows(d->List());
  EXPECT_EQ(d->List()->GetCurSel(), 1);

  ASSERT_TRUE(Click(d->GetDlgItem(gwCareerManager::ID_DELETE)));
  ASSERT_EQ(Titles(), std::vector<std::string>{"Confirm Delete"});
  const MessageBoxSpec box = dialogs.boxes[0];
  EXPECT_EQ(box.body, "Are you sure you want to DELETE Zed, Zararor Career, 9-Ball, Normal?");
  EXPECT_EQ(box.first, "Delete");
  EXPECT_EQ(box.second, "Cancel");
  EXPECT_TRUE(box.escape);
  EXPECT_EQ(box.requestCode, gwCareerManager::kRequestDelete);
  const uint32_t closed = (uint32_t)gwCareerManager::kRequestDelete << 16 | gwCareerManager::kDialogId;
  // Cancel, Escape's answer, a closing and any other answer keep the career.
  for (uint32_t answer : {2u, 11u, 0u, 3u}) {
    d->List()->SetCurSel(1);
    d->NotifyMsg(UIM_DLGCLOSED, closed, answer);
    EXPECT_EQ(d->List()->GetCount(), 2) << answer;
  }
  d->List()->SetCurSel(1);
  d->NotifyMsg(UIM_DLGCLOSED, closed, 1);
  EXPECT_EQ(Rows(d->List()), std::vector<std::string>{"Hustler, Zararor Career, 9-Ball, Easy"});

  // High Scores opens the list; the leader boards are the money career's set.
  ASSERT_TRUE(Click(d->GetDlgItem(gwCareerManager::ID_HIGH_SCORES)));
  EXPECT_EQ(man.GetTop()->GetId(), 1054);
  man.Pop(true);
  clicks.Idle();
  ASSERT_TRUE(Click(d->GetDlgItem(gwCareerManager::ID_LEADERBOARD)));
  EXPECT_EQ(sim->services.boardSets, std::vector<int>{0});
}

TEST_F(CareerScreens, LoadTakesUpTheCareerAndADamagedProfileIsRefused) {
  // A damaged money-career file beside the good one.
  std::ofstream(ProfileFolder() + "/Broken! Zararor Career! 9-Ball! Easy.ppf", std::ios::binary) << "junk";
  auto* d = Open(new gwCareerManager());
  const std::vector<std::string> rows = Rows(d->List());
  ASSERT_EQ(rows.size(), 2u);
  const int broken = rows[0].rfind("Broken", 0) == 0 ? 0 : 1;

  ASSERT_TRUE(ClickRow(d->List(), broken));
  ASSERT_TRUE(Click(d->GetDlgItem(gwCareerManager::ID_LOAD)));
  ASSERT_EQ(Titles(), std::vector<std::string>{"Damaged Profile"});
  EXPECT_EQ(dialogs.boxes[0].requestCode, gwCareerManager::kRequestDamaged);
  EXPECT_NE(dialogs.boxes[0].body.find("\"Broken, Zararor Career, 9-Ball, Easy\""), std::string::npos);
  EXPECT_EQ(g_CareerPlay, nullptr);
  EXPECT_EQ(d->m_result, 0);
  ASSERT_TRUE(Click(d->GetDlgItem(gwCareerManager::ID_STATISTICS)));
  EXPECT_EQ(Titles().size(), 2u);

  ASSERT_TRUE(ClickRow(d->List(), 1 - broken));
  ASSERT_TRUE(Click(d->GetDlgItem(gwCareerManager::ID_LOAD)));
  ASSERT_NE(g_CareerPlay, nullptr);
  EXPECT_EQ(g_CareerPlay->PlayerId(), g_PlayerProfile->playerId());
  EXPECT_EQ(sim->services.resumeRequests, 1) << "the frame takes up the stored match or opens the map";
  EXPECT_EQ(man.GetStackCount(), 0) << "the careers dialog closes";
  delete g_CareerPlay;
}

TEST_F(CareerScreens, WithoutMoneyCareersTheRowButtonsDoNothing) {
  g_PlayerProfile->DeleteProfile(0);
  auto* d = Open(new gwCareerManager());
  EXPECT_EQ(d->List()->GetCount(), 0);
  for (int id : {gwCareerManager::ID_LOAD, gwCareerManager::ID_STATISTICS, gwCareerManager::ID_DELETE})
    ASSERT_TRUE(Click(d->GetDlgItem(id))) << id;
  EXPECT_TRUE(dialogs.boxes.empty());
  EXPECT_EQ(man.GetTop(), d);
  EXPECT_EQ(d->m_result, 0);
  ASSERT_TRUE(Click(d->GetDlgItem(gwCareerManager::ID_NEW)));
  EXPECT_EQ(man.GetTop()->GetId(), 1009);
}

TEST_F(CareerScreens, EveryPictureTheScreensNameIsInTheProgramsArt) {
  const std::string game = rhtest::BinaryDir() + "/game";
  CueManager catalogue(game.c_str());
  CueManager* saved = g_CueManager;
  g_CueManager = &catalogue;
  CareerPlay& career = sim->NewCareer();
  sim->state().unlockedRooms = 0x3F;
  sim->state().wallet = 100000;
  career.BuildOpenRoomList();
  sim->SetCue(CUE_TYPE_PLAY, "c140");
  sim->SetCue(CUE_TYPE_BREAK, "b200");
  sim->SetCue(CUE_TYPE_JUMP, "j300");
  auto* map = Open(new gwCareerPlay());
  for (int entry = 0; entry < 7; ++entry) ClickRoom(map, entry);
  for (int room = 0; room < 6; ++room) {
    career.EnterRoom(career.Room(room).number);
    auto* r = Open(new gwCareerRoom());
    for (int row = 0; row < r->List()->GetCount(); ++row) {
      r->List()->SetCurSel(row);
      r->OnSelChange();
    }
  }
  Open(new gwCareerManager());
  auto* shop = Open(new gwBilliardShop2(0));
  for (int category : {0, 1, 2, 3}) {
    shop->SelectCategory(category);
    for (int row = 0; row < shop->List()->GetCount(); ++row) {
      shop->List()->SetCurSel(row);
      shop->OnListSelChange();
    }
  }
  Open(new gwCueCase(false));
  g_CueManager = saved;
  EXPECT_FALSE(log.Contains("Could not load texture")) << log.Text();
}

}  // namespace

namespace {

// A money career whose file was damaged since its last load: Load (clicked)
// takes up its backup, says so, and keeps the damaged file aside.
TEST_F(CareerScreens, ADamagedCareerFallsBackToItsBackupAndSaysSo) {
  auto click = [&](uiWnd* w) {
    ASSERT_NE(w, nullptr);
    const geRect& r = w->GetScreenRect();
    const uint32_t at = (uint32_t)((r.left + r.right) / 2) | (uint32_t)((r.top + r.bottom) / 2) << 16;
    for (uint32_t message : {(uint32_t)WM_MOUSEMOVE, (uint32_t)WM_LBUTTONDOWN, (uint32_t)WM_LBUTTONUP}) {
      uiInputEvent e;
      e.message = message;
      e.lParam = at;
      e.wParam = message == WM_LBUTTONDOWN ? 1 : 0;
      e.time = ++now;
      man.Tick(&e);
    }
    man.DeleteDeferred();
  };
  auto* d = Open(new gwCareerManager());
  ASSERT_EQ(d->List()->GetCount(), 1);
  d->List()->SetCurSel(0);
  click(d->GetDlgItem(gwCareerManager::ID_LOAD));
  ASSERT_NE(g_CareerPlay, nullptr) << "the first load";
  delete g_CareerPlay;
  g_CareerPlay = nullptr;
  man.PopAll(true);
  Tick();

  std::string file;
  for (const auto& e : std::filesystem::directory_iterator(ProfileFolder()))
    if (e.path().extension() == ".ppf") file = e.path().string();
  ASSERT_FALSE(file.empty());
  const std::string good = rhtest::ReadWholeFile(file + ".bak_0");
  ASSERT_FALSE(good.empty()) << "the load made no backup";
  rhtest::WriteWholeFile(file, good.substr(0, 100));
  dialogs.boxes.clear();
  d = Open(new gwCareerManager());
  d->List()->SetCurSel(0);
  click(d->GetDlgItem(gwCareerManager::ID_LOAD));
  EXPECT_EQ(Titles(), std::vector<std::string>{"Profile Restored"});
  ASSERT_NE(g_CareerPlay, nullptr) << "the backup's career was not taken up";
  // The backup's bytes in its place (the career may have saved since).
  EXPECT_EQ(rhtest::ReadWholeFile(file).size(), good.size());
  EXPECT_EQ(rhtest::ReadWholeFile(file + ".damaged").size(), 100u);
  delete g_CareerPlay;
  g_CareerPlay = nullptr;
}

}  // namespace
