// The cue shop and the cue case on the career simulator over a fixture
// catalogue: what is offered, trade-ins and exact money, the replies, the UK
// categories, the chooser outside a career, sales at 45 % and the refusals.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "careers/hustler/CareerPlay.h"
#include "careers/hustler/dialogs/gwBilliardShop2.h"
#include "careers/hustler/dialogs/gwCueCase.h"
#include "match/cues/CueManager.h"
#include "profiles/players/UIDatabase.h"
#include "profiles/players/UIPlayer.h"
#include "profiles/players/UIPlayerInfo.h"
#include "profiles/profile/PlayerProfile.h"
#include "tests/support/ArkWriter.h"
#include "tests/support/CareerSimulator.h"
#include "tests/support/DialogClicks.h"
#include "tests/ui/toolkit/UiTestSupport.h"
#include "ui/frontend/FrontEndHost.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiPictureButton.h"

namespace {

// The tests build a small cue catalogue on disk, load it through a real CueManager and drive the
// shop and case dialogs with simulated clicks. Each test sets up a career or a practice player,
// opens a dialog on the fixture's dialog manager, then reads captions, cue slots and the wallet.
// Message boxes are only recorded, so a test plays the player's answer by sending the dialog the
// closing message itself. The catalogue manager, the front-end host and the practice player are
// globals: the fixture installs and removes the first two, while tests that set the practice
// player clear it themselves.
struct FixtureCue {
  // Serves as the archive's file name, the name of the XML inside it, the base name in that XML
  // and the stem of the logo name, so it must be unique in the table.
  const char* base;
  const char* name;
  const char* type;
  int price;
  // An empty string means that the cue's XML gets no URL element at all.
  const char* url;
};
// The house cues and the standard shaft, a few of each kind, a cue whose base
// name cannot be stored in a slot, and maker addresses of both kinds.
const FixtureCue kCatalogue[] = {
    {"c100", "House Cue", "CUE_TYPE_PLAY", 0, ""},
    {"c110", "Club Player", "CUE_TYPE_PLAY", 100, "https://maker.example/club"},
    {"c120", "Midnight", "CUE_TYPE_PLAY", 300, "file:///etc/passwd"},
    {"c130", "Red Baron", "CUE_TYPE_PLAY", 1200, ""},
    {"c140", "Royal", "CUE_TYPE_PLAY", 1000, ""},
    {"c150", "Heirloom", "CUE_TYPE_PLAY", 1800, ""},
    {"c1234567890abcdef", "Too Long", "CUE_TYPE_PLAY", 50, ""},
    {"c153", "Club Snooker Cue", "CUE_TYPE_PLAY_UK", 0, ""},
    {"c160", "Century", "CUE_TYPE_PLAY_UK", 420, ""},
    {"b200", "Hammer Break", "CUE_TYPE_BREAK", 200, ""},
    {"j300", "Hop Jump", "CUE_TYPE_JUMP", 150, ""},
    {"standard", "Standard Shaft", "CUE_TYPE_SHAFT", 0, ""},
    {"s400", "Low Deflection Shaft", "CUE_TYPE_SHAFT", 300, ""},
};

// Stands in for the desktop: a target is noted and reported as opened, but nothing is launched.
// Comparing the whole vector therefore also shows which clicks opened nothing.
class RecordingHost : public FrontEndHost {
 public:
  bool ShellOpen(const char* target) override {
    opened.push_back(target);
    return true;
  }
  std::vector<std::string> opened;
};

// The members rely on their order of declaration. The clicker is built from the dialog manager,
// and the catalogue manager is destroyed before the temporary folder it was loaded from.
class CueShop : public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    const std::string folder = program.str() + "/art/cues";
    std::filesystem::create_directories(folder);
    for (const FixtureCue& c : kCatalogue) {
      // The values go into the XML unescaped, so catalogue texts must not contain characters such
      // as & or <.
      std::string xml = std::string("<RH4CueDesc><cueName>") + c.name + "</cueName><baseName>" + c.base +
                        "</baseName><logoName>" + c.base + "_logo.tga</logoName><price>" +
                        std::to_string(c.price) + "</price><rotation>0</rotation><cueType>" + c.type +
                        "</cueType><cueDesc>About " + c.name + ".</cueDesc><cueDeflect>22</cueDeflect>";
      if (*c.url) xml += std::string("<URL>") + c.url + "</URL>";
      xml += "</RH4CueDesc>";
      ASSERT_TRUE(rhtest::WriteArk(folder + "/" + c.base + ".ark", {{std::string(c.base) + ".xml", xml}}));
    }
    cues = std::make_unique<CueManager>(program.str().c_str());
    // All 13 rows must load, including the one whose base name is too long. That cue is left out
    // later, when the shop fills its list, and not here.
    ASSERT_EQ(cues->Count(), (int)(sizeof kCatalogue / sizeof kCatalogue[0])) << log.Text();
    // Kept so that TearDown can put the previous manager back.
    saved = g_CueManager;
    g_CueManager = cues.get();
    SetFrontEndHost(&host);
  }
  void TearDown() override {
    // Dialogs go first, while the catalogue, the host and the simulator they work with still
    // exist. The Tick after it runs the deferred deletion.
    man.PopAll(true);
    Tick();
    SetFrontEndHost(nullptr);
    // Must happen before the fixture's members are destroyed, or the global would point to a
    // deleted manager.
    g_CueManager = saved;
    sim.reset();
    UiFixture::TearDown();
  }
  // Starts a fresh career for the given game with exactly this wallet and no cue in any slot. It
  // can be called several times in one test, as open dialogs are popped first.
  void Career(int game, int wallet) {
    man.PopAll(true);
    Tick();
    // Destroys the old simulator before the new one is built. The assignment alone would construct
    // the second while the first was still alive.
    sim.reset();
    sim = std::make_unique<rhtest::CareerSimulator>(game, 0);
    sim->NewCareer();
    sim->state().wallet = wallet;
    // Empties whatever the new career put into the slots, so each test names the cues it relies
    // on.
    for (int slot = 0; slot < kUICueCount; ++slot) sim->SetCue(slot, "");
    // Boxes from an earlier career must not satisfy a later check of the last box.
    dialogs.boxes.clear();
  }
  // Creates the dialog and hands it to the manager, which deletes it later. The returned pointer
  // is for looking only and must not be used once the dialog has been popped and a Tick has run.
  template <class D>
  D* Open(D* dialog) {
    EXPECT_TRUE(dialog->CreateDlg(&display, nullptr, nullptr, nullptr)) << log.Text();
    man.Push(dialog, 0);
    return dialog;
  }
  // Moves time on by one per call, so no two input events carry the same time. Deferred deletions
  // run after the manager's own tick, when no dialog is still handling the event.
  void Tick() {
    uiInputEvent e;
    e.time = ++now;
    man.Tick(&e);
    man.DeleteDeferred();
  }
  std::vector<std::string> Rows(uiListBox* list) const {
    std::vector<std::string> out;
    char text[256];
    for (int i = 0; i < list->GetCount(); ++i) list->GetText(i, text, sizeof text), out.push_back(text);
    return out;
  }
  // A click on a row of the shop's list (brought into view first, as the
  // list's scroll bar does), the dialogs drawn as every frame.
  void ClickRow(gwBilliardShop2* shop, int row) {
    shop->List()->SetCurSel(row);
    // Dropping the selection again leaves the choice to the click, so a click that did nothing
    // could not pass for a selected row.
    shop->List()->SetCurSel(-1);
    man.InvalidateTop();
    man.Draw();
    EXPECT_TRUE(clicks.Click(shop->List()->GetRowButton(row))) << row;
  }
  // Returns whether the click landed. It answers no confirmation, so tests that refuse a purchase
  // or expect no box use it in place of Buy.
  bool ClickBuy(gwBilliardShop2* shop) { return clicks.Click(shop->GetDlgItem(gwBilliardShop2::ID_BUY)); }
  // Finds a cue by selecting each row in turn and asking the shop which cue that is, so it does
  // not depend on the row's text. It changes the selection: the found row stays selected, or the
  // last one when the result is -1.
  static int RowOf(gwBilliardShop2* shop, const char* base) {
    for (int i = 0; i < shop->List()->GetCount(); ++i) {
      shop->List()->SetCurSel(i);
      if (shop->SelectedCue() == g_CueManager->FindCue(base)) return i;
    }
    return -1;
  }
  // Selects a cue's row and confirms its purchase with Yes.
  void Buy(gwBilliardShop2* shop, const char* base) {
    const int row = RowOf(shop, base);
    // A failed ASSERT leaves only this helper and the calling test runs on, so the checks after a
    // Buy may report follow-on failures.
    ASSERT_GE(row, 0) << base;
    ClickRow(shop, row);
    ASSERT_TRUE(ClickBuy(shop));
    ASSERT_FALSE(dialogs.boxes.empty());
    ASSERT_EQ(dialogs.boxes.back().title, "Confirm Purchase");
    // The message carries the request code in the upper 16 bits and the dialog id in the lower
    // ones; the final 1 is Yes. Afterwards the last recorded box is the shop's reply and no longer
    // the confirmation.
    shop->NotifyMsg(UIM_DLGCLOSED,
                    (uint32_t)gwBilliardShop2::kRequestPurchase << 16 | gwBilliardShop2::kDialogId, 1);
  }
  // A slot is read up to 16 characters, because a name that fills it may have no terminator.
  std::string Slot(int slot) {
    return std::string(sim->HumanRecord()->cues[slot], strnlen(sim->HumanRecord()->cues[slot], 16));
  }
  // Makes a database player the one the dialogs work on outside a career. This is global state
  // that outlives the test, so callers reset it at their end.
  static void PracticePlayer(int id) {
    g_UIPracticePlayer.inDatabase = 1;
    g_UIPracticePlayer.id = id;
    g_UIPracticePlayer.record = UI_GetPlayerRecord(id);
  }
  std::string Caption(uiDlg* d, int id) { return d->GetDlgItem(id)->GetCaption(); }

  rhtest::TempDir program;
  std::unique_ptr<CueManager> cues;
  CueManager* saved = nullptr;
  std::unique_ptr<rhtest::CareerSimulator> sim;
  rhtest::RecordingDialogsLink dialogs;
  RecordingHost host;
  uiDlgMan man{nullptr};
  rhtest::DialogClicks clicks{man};
  uint32_t now = 100;
};

TEST_F(CueShop, TheCareerShopListsWhatIsNotOwnedWithTradeInAndExactMoney) {
  // With an empty wallet, any money seen later can only come from the trade-in.
  Career(2, 0);
  sim->SetCue(CUE_TYPE_PLAY, "c140");
  auto* shop = Open(new gwBilliardShop2(0));
  // The owned cue is never listed, nor a cue whose base name no slot can hold.
  EXPECT_EQ(Rows(shop->List()),
            (std::vector<std::string>{"House Cue\t$0", "Club Player\t$100", "Midnight\t$300",
                                      "Red Baron\t$1200", "Heirloom\t$1800"}));
  EXPECT_NE(log.Text().find("c1234567890abcdef does not fit a cue slot"), std::string::npos);
  EXPECT_EQ(shop->ReferencePrice(), 1000);
  EXPECT_TRUE(shop->ButtonShown(gwBilliardShop2::ID_CUE_CASE));
  EXPECT_TRUE(shop->ButtonShown(gwBilliardShop2::ID_WALLET));
  EXPECT_EQ(Caption(shop, gwBilliardShop2::ID_BUY), "Buy");

  // A dearer cue: the price less the trade-in is what the player pays.
  ClickRow(shop, RowOf(shop, "c150"));
  EXPECT_EQ(Caption(shop, gwBilliardShop2::ID_PAY_LABEL), "You Pay");
  // Half of the owned cue's $1000 is the trade-in, so 1800 - 500 leaves 1300 to pay.
  EXPECT_EQ(Caption(shop, gwBilliardShop2::ID_PAY), "$1300");
  // A $300 cue against the owned $1,000 one: $500 trade-in, the player gets $200, the wallet grows.
  ClickRow(shop, RowOf(shop, "c120"));
  EXPECT_EQ(Caption(shop, gwBilliardShop2::ID_COST), "$300");
  EXPECT_EQ(Caption(shop, gwBilliardShop2::ID_TRADE_IN), "$500");
  EXPECT_EQ(Caption(shop, gwBilliardShop2::ID_PAY_LABEL), "You Get");
  EXPECT_EQ(Caption(shop, gwBilliardShop2::ID_PAY), "$200");
  Buy(shop, "c120");
  // The price was 300 - 500 = -200, and taking that from a wallet of 0 leaves 200. A negative
  // price passes the money check even with nothing in the wallet.
  EXPECT_EQ(sim->state().wallet, 200);
  EXPECT_EQ(Slot(CUE_TYPE_PLAY), "c120");
  EXPECT_EQ(
      dialogs.boxes.back().body,
      "Congratulations on the purchase of your Midnight cue. Trading down is tough but at least you have a "
      "little extra cash in your bankroll.");
  // The traded-in cue is offered again, the bought one is not; the reference is what was paid.
  EXPECT_GE(RowOf(shop, "c140"), 0);
  EXPECT_LT(RowOf(shop, "c120"), 0);
  // No longer the catalogue price of the cue in the slot, which would be 300.
  EXPECT_EQ(shop->ReferencePrice(), -200);
  EXPECT_EQ(Caption(shop, gwBilliardShop2::ID_WALLET), "$200");

  // The profile on disk holds the new cue and the money together.
  sim->Reload();
  EXPECT_EQ(Slot(CUE_TYPE_PLAY), "c120");
  EXPECT_EQ(sim->state().wallet, 200);
}

TEST_F(CueShop, OneDollarShortIsRefusedAndAnEmptySlotTradesInNothing) {
  // One dollar less than the $200 break cue used below.
  Career(2, 199);
  auto* shop = Open(new gwBilliardShop2(0));
  ClickRow(shop, shop->List()->GetCurSel());
  ASSERT_TRUE(clicks.Click(shop->GetDlgItem(gwBilliardShop2::ID_BREAK)));
  EXPECT_EQ(shop->Category(), CUE_TYPE_BREAK);
  EXPECT_EQ(Caption(shop, gwBilliardShop2::ID_TRADE_IN), "$0");
  EXPECT_EQ(shop->PriceToPay(), 200);
  Buy(shop, "b200");
  // The refusal comes only after Yes: Buy has already seen the confirmation box by then.
  EXPECT_EQ(dialogs.boxes.back().body, "You don't have enough money to purchase that cue!");
  EXPECT_EQ(Slot(CUE_TYPE_BREAK), "");
  EXPECT_EQ(sim->state().wallet, 199);
  // The shop stays open while the wallet changes, so the purchase must read the money at that
  // moment. A wallet equal to the price is enough.
  sim->state().wallet = 200;
  Buy(shop, "b200");
  EXPECT_EQ(Slot(CUE_TYPE_BREAK), "b200");
  EXPECT_EQ(sim->state().wallet, 0);
  EXPECT_EQ(
      dialogs.boxes.back().body,
      "Congratulations on the purchase of your Hammer Break break cue. You're going to really smash 'em "
      "with that baby.");
  // No or any other answer buys nothing.
  sim->state().wallet = 5000;
  ASSERT_TRUE(clicks.Click(shop->GetDlgItem(gwBilliardShop2::ID_SHAFTS)));
  shop->List()->SetCurSel(RowOf(shop, "s400"));
  ASSERT_TRUE(ClickBuy(shop));
  // The play slot is empty here, and the shop treats that as playing with the house cue.
  EXPECT_EQ(
      dialogs.boxes.back().body,
      "You are currently playing with a House cue so the shaft you are purchasing is not usable until you "
      "buy a play cue. You have chosen to buy the Low Deflection Shaft shaft. Do you wish to buy this "
      "shaft?");
  shop->NotifyMsg(UIM_DLGCLOSED,
                  (uint32_t)gwBilliardShop2::kRequestPurchase << 16 | gwBilliardShop2::kDialogId, 2);
  EXPECT_EQ(sim->state().wallet, 5000);
  EXPECT_EQ(Slot(CUE_TYPE_SHAFT), "");
}

// The reply depends on the price paid compared with the reference and half of it, with a text of
// its own for going back to the house cue.
TEST_F(CueShop, PlayCueRepliesFollowTheReferencePrice) {
  struct Case {
    const char* owned;
    const char* bought;
    const char* reply;
  };
  // Reference R is the owned play cue's price; P the price paid (cost less half of R).
  const Case cases[] = {
      // R 100, P 1750: more than R.
      {"c110", "c150", "That will get you more action than the piece of firewood you were playing with."},
      // R 1000, P 700: at most R, more than half of it.
      {"c140", "c130", "That cue won't get you quite as much action but it's a looker."},
      // R 1800, P 100.
      {"c150", "c140", "Trading down is tough but at least you have a little extra cash in your bankroll."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.owned) + " -> " + c.bought);
    // A new career for each case, with enough money that no purchase is refused and the reply
    // depends on the cues alone.
    Career(2, 10000);
    sim->SetCue(CUE_TYPE_PLAY, c.owned);
    auto* shop = Open(new gwBilliardShop2(0));
    Buy(shop, c.bought);
    // Refers into the recorded boxes, so it is valid only until another box is added or the next
    // Career clears them.
    const std::string& body = dialogs.boxes.back().body;
    EXPECT_NE(body.find(c.reply), std::string::npos) << body;
    man.PopAll(true);
    Tick();
  }
  // Back to the house cue.
  Career(2, 100);
  sim->SetCue(CUE_TYPE_PLAY, "c110");
  auto* shop = Open(new gwBilliardShop2(0));
  Buy(shop, "c100");
  EXPECT_EQ(dialogs.boxes.back().body,
            "You must really be hurtin' to have to trade in your cue and play with a house cue. I wish you "
            "the best "
            "of luck.");
  // The house cue costs 0 and the $100 cue trades in at 50, so the wallet grows from 100 to 150.
  EXPECT_EQ(sim->state().wallet, 150);
}

TEST_F(CueShop, ASnookerCareerSellsOnlyUkPlayCues) {
  Career(15, 1000);
  auto* shop = Open(new gwBilliardShop2(0));
  EXPECT_EQ(shop->Category(), CUE_TYPE_PLAY_UK);
  for (int id : {gwBilliardShop2::ID_BREAK, gwBilliardShop2::ID_JUMP, gwBilliardShop2::ID_SHAFTS})
    EXPECT_FALSE(shop->ButtonShown(id)) << id;
  // The play button stays, but in this game it leads to the UK category, as the click below
  // confirms.
  EXPECT_TRUE(shop->ButtonShown(gwBilliardShop2::ID_PLAY));
  EXPECT_EQ(Rows(shop->List()), (std::vector<std::string>{"Club Snooker Cue\t$0", "Century\t$420"}));
  ASSERT_TRUE(clicks.Click(shop->GetDlgItem(gwBilliardShop2::ID_PLAY)));
  EXPECT_EQ(shop->Category(), CUE_TYPE_PLAY_UK);
  EXPECT_EQ(Caption(shop, gwBilliardShop2::ID_CATEGORY_TEXT),
            "Playing cues for UK games, Snooker, Pub Pool have smaller tips and ash shafts.");
}

TEST_F(CueShop, OutsideACareerTheShopChoosesACueForThePracticePlayer) {
  sim = std::make_unique<rhtest::CareerSimulator>();  // the database, no career
  // Ensures that no player is set, so that the first shop has nobody to choose for.
  UI_ClearPracticePlayer();
  {
    auto* shop = Open(new gwBilliardShop2(1));
    // The result is already set when creation returns: the shop cancels itself while initialising.
    EXPECT_EQ(shop->m_result, UI_RESULT_CANCEL);
    EXPECT_NE(log.Text().find("gwBilliardShop2::OnInitDialog - Whut Whoa - no trick player"),
              std::string::npos);
    // Lets the manager drop the cancelled shop. The stack count checked further down would
    // otherwise include it.
    Tick();
  }
  const int id = g_PlayerProfile->playerId();
  PracticePlayer(id);
  auto* shop = Open(new gwBilliardShop2(1));
  ASSERT_EQ(shop->m_result, 0) << log.Text();
  EXPECT_EQ(shop->Player(), UI_GetPlayerRecord(id));
  // Rows carry no price outside a career, and the list opens on the break cues.
  EXPECT_EQ(Rows(shop->List()), std::vector<std::string>{"Hammer Break"});
  EXPECT_EQ(Caption(shop, gwBilliardShop2::ID_BUY), "Swap");
  EXPECT_FALSE(shop->ButtonShown(gwBilliardShop2::ID_WALLET));
  EXPECT_FALSE(shop->ButtonShown(gwBilliardShop2::ID_CUE_CASE));
  EXPECT_FALSE(shop->ButtonShown(gwBilliardShop2::ID_PLAY));
  EXPECT_TRUE(shop->ButtonShown(gwBilliardShop2::ID_BREAK));
  ASSERT_TRUE(ClickBuy(shop));
  // The swap is written straight to the player's record with the one click, without a
  // confirmation.
  EXPECT_EQ(std::string(UI_GetPlayerRecord(id)->cues[CUE_TYPE_BREAK]), "b200");
  EXPECT_EQ(man.GetStackCount(), 0) << "the shop closes";
  EXPECT_TRUE(dialogs.boxes.empty());
  g_UIPracticePlayer = UIPlayer{};
}

TEST_F(CueShop, OnlyWebAddressesOfMakersAreOpened) {
  Career(2, 0);
  auto* shop = Open(new gwBilliardShop2(0));
  ClickRow(shop, RowOf(shop, "c110"));
  ASSERT_TRUE(clicks.Click(shop->GetDlgItem(gwBilliardShop2::ID_LOGO)));
  ClickRow(shop, RowOf(shop, "c120"));
  ASSERT_TRUE(clicks.Click(shop->GetDlgItem(gwBilliardShop2::ID_LOGO)));
  ClickRow(shop, RowOf(shop, "c140"));
  ASSERT_TRUE(clicks.Click(shop->GetDlgItem(gwBilliardShop2::ID_LOGO)));
  // Three logos were clicked and one address opened. The file address was turned down with a log
  // line, and the third cue has no address.
  EXPECT_EQ(host.opened, std::vector<std::string>{"https://maker.example/club"});
  EXPECT_NE(log.Text().find("the maker address of c120 is not a web address"), std::string::npos);
}

TEST_F(CueShop, SalesBringFortyFivePercentInSinglePrecision) {
  // Exact 45 % would give 45, 90, 450 and 810. The float nearest to 0.45 lies slightly below it,
  // so the product falls just short of the whole dollar and cutting the fraction off loses one, as
  // in 44 for $100.
  const std::pair<int, int> offers[] = {{100, 44}, {200, 89}, {1000, 449}, {0, 0}, {1800, 809}};
  for (auto [price, offer] : offers) EXPECT_EQ(gwCueCase::Offer(price), offer) << price;
}

TEST_F(CueShop, TheCaseSellsCuesAndRefusesTheHouseCueAndTheStandardShaft) {
  Career(2, 10);
  sim->SetCue(CUE_TYPE_PLAY, "c140");
  sim->SetCue(CUE_TYPE_SHAFT, "s400");
  sim->SetCue(CUE_TYPE_BREAK, "b200");
  auto* box = Open(new gwCueCase(false));
  const auto& play = gwCueCase::kPanels[gwCueCase::PANEL_PLAY];
  const auto& shaft = gwCueCase::kPanels[gwCueCase::PANEL_SHAFT];
  const auto& brk = gwCueCase::kPanels[gwCueCase::PANEL_BREAK];
  const auto& jump = gwCueCase::kPanels[gwCueCase::PANEL_JUMP];
  EXPECT_STREQ(box->Text(play.value), "$1000");
  EXPECT_STREQ(box->Text(play.name), "Royal");
  EXPECT_STREQ(box->Text(play.button), "Sell This Cue");
  EXPECT_STREQ(box->Text(shaft.button), "Sell This Shaft");
  EXPECT_STREQ(box->Text(shaft.name), "Low Deflection Shaft");
  // No jump cue carried: nothing shown and, in a career, no button.
  EXPECT_STREQ(box->Text(jump.value), "$0");
  // In a career an empty jump slot has nothing to sell, so picture and button are both hidden.
  EXPECT_FALSE(box->Shown(jump.picture));
  EXPECT_FALSE(box->Shown(jump.button));

  // Selling the $1,000 play cue: $449, the house cue in its slot, the shaft out of use.
  ASSERT_TRUE(clicks.Click(box->GetDlgItem(gwCueCase::kPanels[gwCueCase::PANEL_PLAY].button)));
  ASSERT_EQ(dialogs.boxes.back().title, "Shop Owner Says");
  EXPECT_NE(dialogs.boxes.back().body.find("fine Royal playing cue"), std::string::npos);
  EXPECT_NE(dialogs.boxes.back().body.find("My offer is $449 cash"), std::string::npos);
  EXPECT_EQ(dialogs.boxes.back().requestCode, gwCueCase::kRequestSell);
  // The message does not say which panel was clicked. The same value later sells the break cue, so
  // the case itself must remember the last button.
  const uint32_t closed = (uint32_t)gwCueCase::kRequestSell << 16 | gwCueCase::kDialogId;
  box->NotifyMsg(UIM_DLGCLOSED, closed, 2);  // No
  EXPECT_EQ(sim->state().wallet, 10);
  // Answers the same offer again without a new click, so the pending sale has to outlast the No.
  box->NotifyMsg(UIM_DLGCLOSED, closed, 1);
  EXPECT_EQ(sim->state().wallet, 459);
  // A sold play cue is replaced by the house cue, while the break slot below is left empty.
  EXPECT_EQ(Slot(CUE_TYPE_PLAY), "c100");
  EXPECT_EQ(
      dialogs.boxes.back().body,
      "Done deal! Thanks and I hope you have success with the action you're going to get with all that wad "
      "of cash.");
  EXPECT_STREQ(box->Text(play.name), "House Cue");
  EXPECT_STREQ(box->Text(shaft.description), "Not in use on House Cue");
  // The shaft was not sold, but it cannot be sold while the house cue is in play.
  EXPECT_FALSE(box->Shown(shaft.button));

  // The house cue is not bought back.
  ASSERT_TRUE(clicks.Click(box->GetDlgItem(gwCueCase::kPanels[gwCueCase::PANEL_PLAY].button)));
  EXPECT_NE(dialogs.boxes.back().body.find("Do you think I'm daft?"), std::string::npos);
  // The break cue sold: its slot empty, its panel bare.
  ASSERT_TRUE(clicks.Click(box->GetDlgItem(gwCueCase::kPanels[gwCueCase::PANEL_BREAK].button)));
  box->NotifyMsg(UIM_DLGCLOSED, closed, 1);
  EXPECT_EQ(Slot(CUE_TYPE_BREAK), "");
  // The $200 break cue brings 89. The refused house cue in between added nothing.
  EXPECT_EQ(sim->state().wallet, 459 + 89);
  EXPECT_STREQ(box->Text(brk.value), "$0");
  EXPECT_FALSE(box->Shown(brk.picture));
  EXPECT_FALSE(box->Shown(brk.name));
  EXPECT_FALSE(box->Shown(brk.button));

  // A play cue again with the standard shaft: the shaft is shown and not bought back.
  sim->SetCue(CUE_TYPE_PLAY, "c110");
  sim->SetCue(CUE_TYPE_SHAFT, "");
  // The slots were changed through the simulator, behind the dialog's back, so the panels have to
  // be filled again. The empty shaft slot then shows as the standard shaft.
  box->Refresh();
  EXPECT_STREQ(box->Text(shaft.name), "Standard Shaft");
  EXPECT_TRUE(box->Shown(shaft.button));
  ASSERT_TRUE(clicks.Click(box->GetDlgItem(gwCueCase::kPanels[gwCueCase::PANEL_SHAFT].button)));
  EXPECT_NE(dialogs.boxes.back().body.find("That is the standard shaft"), std::string::npos);
}

TEST_F(CueShop, TheCasePanelsFollowTheGameAndWhereItWasOpened) {
  Career(15, 10);
  auto* box = Open(new gwCueCase(false));
  const auto& play = gwCueCase::kPanels[gwCueCase::PANEL_PLAY];
  // The house cue depends on the game: this career shows the snooker one, where the earlier test
  // got c100.
  EXPECT_STREQ(box->Text(play.name), "Club Snooker Cue") << "an empty slot shows the house cue";
  EXPECT_STREQ(box->Text(play.value), "$0");
  for (int p : {gwCueCase::PANEL_SHAFT, gwCueCase::PANEL_BREAK, gwCueCase::PANEL_JUMP}) {
    EXPECT_STREQ(box->Text(gwCueCase::kPanels[p].description), "Not used for this game type") << p;
    EXPECT_FALSE(box->Shown(gwCueCase::kPanels[p].button)) << p;
  }
  man.PopAll(true);
  Tick();

  // From the shop in a career: no buttons at all.
  Career(2, 10);
  sim->SetCue(CUE_TYPE_PLAY, "c110");
  sim->SetCue(CUE_TYPE_BREAK, "b200");
  auto* fromShop = Open(new gwCueCase(true));
  // Cues are carried in two slots here, so the missing buttons come from where the case was opened
  // and not from empty slots.
  for (const auto& panel : gwCueCase::kPanels) EXPECT_FALSE(fromShop->Shown(panel.button));
  EXPECT_STREQ(fromShop->Text(gwCueCase::kPanels[gwCueCase::PANEL_SHAFT].name), "Standard Shaft");
  man.PopAll(true);
  Tick();

  // Outside a career: no values, and a button opens the shop for its kind of cue.
  delete sim->Release();
  // With the career gone, the case takes its player from the practice player, so this has to be
  // set before the case is opened.
  PracticePlayer(g_PlayerProfile->playerId());
  auto* outside = Open(new gwCueCase(false));
  for (const auto& panel : gwCueCase::kPanels) {
    EXPECT_FALSE(outside->Shown(panel.value));
    EXPECT_FALSE(outside->Shown(panel.valueLabel));
  }
  // The play reference points into the static panel table and not into a dialog, so it still holds
  // after the first case is gone.
  EXPECT_STREQ(outside->Text(play.button), "Swap This Cue");
  // The jump slot need not hold a cue for this: outside a career the button chooses one and sells
  // nothing.
  ASSERT_TRUE(clicks.Click(outside->GetDlgItem(gwCueCase::kPanels[gwCueCase::PANEL_JUMP].button)));
  auto* chooser = dynamic_cast<gwBilliardShop2*>(man.GetTop());
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(chooser->Category(), CUE_TYPE_JUMP);
  // A swap made in the chooser shows in the case still open below it.
  chooser->OnOK();
  // No row was picked, so the chooser used its own initial selection, and the catalogue has just
  // one jump cue. The case updated itself, without a call to Refresh from the test.
  EXPECT_STREQ(outside->Text(gwCueCase::kPanels[gwCueCase::PANEL_JUMP].name), "Hop Jump");
  g_UIPracticePlayer = UIPlayer{};
}

}  // namespace
