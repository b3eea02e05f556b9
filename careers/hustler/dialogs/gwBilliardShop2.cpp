/*
 * Runs the cue shop as one dialog with two uses: in a career cues are bought against a trade-in,
 * outside one they are swapped without payment. NotifyMsg routes the controls; choosing a category
 * refills the list, and the selected row leads through m_rows to the catalogue index that drives
 * the details and the purchase. m_category is at once the catalogue type listed and the number of
 * the player's cue slot to fill. A career purchase takes two steps: OnOK asks, and
 * OnPurchaseConfirmed acts when the answer comes back as a message.
 */
#include "careers/hustler/dialogs/gwBilliardShop2.h"

#include <cstdio>
#include <cstring>

#include "careers/hustler/CareerPlay.h"
#include "careers/hustler/dialogs/CueChoice.h"
#include "careers/hustler/dialogs/gwCueCase.h"
#include "dialogs/interface/IFMessageBox.h"
#include "engine/log/geMessageLogger.h"
#include "match/cues/CueManager.h"
#include "profiles/dialogs/ProfileDialogParts.h"
#include "profiles/players/UIPlayerInfo.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiText.h"

using namespace profdlg;

namespace {
constexpr uint32_t kLabel = 0xFF7EE477;
// The money controls, shown only in the career shop.
constexpr int32_t kMoneyIds[] = {40, 44, 39, 41, 42, 43, 38, 9, 8, 6, 13, 46, 45, 47};

const char* const kCareerTexts[5] = {
    "Playing cues come in many flavors, House Cue being the most basic. Select something that most suits "
    "your "
    "style.",
    "Break cues will get you more speed and are critical for a good break in games like 9-Ball.",
    "Jump cues get the cue ball up in the air quicker and help keep the cue ball on the table.",
    "Cue shafts change deflection, and come in different tip sizes and tapers.",
    "Playing cues for UK games, Snooker, Pub Pool have smaller tips and ash shafts.",
};
const char* const kOutsidePlayText =
    "Playing cues impress your opponents. The more expensive your cue, the more opponents will want to play "
    "you "
    "and they will bet more.";

const char* CategoryText(int category, bool career) {
  if (category < 0 || category > 4) return "";
  return !career && category == 0 ? kOutsidePlayText : kCareerTexts[category];
}

// Break, jump and shaft have a button each; the play categories share the default, and OnPlayCue
// decides from the game which of the two is meant.
int CategoryButton(int category) {
  switch (category) {
    case 1:
      return gwBilliardShop2::ID_BREAK;
    case 2:
      return gwBilliardShop2::ID_JUMP;
    case 3:
      return gwBilliardShop2::ID_SHAFTS;
    default:
      return gwBilliardShop2::ID_PLAY;
  }
}
}  // namespace

// Builds the controls and reports a failed one only at the end. Each MakeText stands to the left
// of && ok, so it still runs after an earlier control failed. The value texts start empty or as $0
// and are filled once OnInitDialog has found the player.
bool gwBilliardShop2::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  (void)parent;
  if (!CreateFullScreen(this, display, input, lang, kDialogId, "Vovarazova03.tga", 0xFFFFFFFF)) return false;
  geDisplay* d = display;
  bool ok = MakeHeader(d, this, 20, 21, "CueShop_Title.tga", {47904, 3370, 63904, 8490});
  uiPictureButton* buy = MakeGlassButton(d, this, ID_BUY, "Buy", {42000, 58496, 50256, 62506});
  uiPictureButton* leave = MakeGlassButton(d, this, ID_LEAVE, "Leave", {51296, 58496, 59552, 62506});
  // The buttons are 8800 wide and start 9200 apart, which leaves 400 between them and ends the
  // fourth at 38400, level with the frames below.
  auto category = [&](int id, const char* caption, int left) {
    return setup::MakeButton(d, this, id, IFText(caption), {left, 9800, left + 8800, 13200},
                             "Small_Button.tga", "Verdana11K0_AA", 0x10010841, 0x200000);
  };
  uiPictureButton* play = category(ID_PLAY, "Play Cue", 2000);
  uiPictureButton* brk = category(ID_BREAK, "Break Cue", 11200);
  uiPictureButton* jump = category(ID_JUMP, "Jump Cue", 20400);
  uiPictureButton* shafts = category(ID_SHAFTS, "Shafts", 29600);
  uiPictureButton* cueCase = MakeGlassButton(d, this, ID_CUE_CASE, "Cue Case", {2000, 58496, 14000, 62506},
                                             "GlassyLarge_Button.tga");
  // Each frame's contents keep clear of its painted edge, 9 pixels in from the picture's.
  m_frames[FRAME_CATEGORY] =
      MakePicture(d, this, 0, "CueDescription_Window.tga", {2000, 13056, 38400, 19456});
  ok = MakeText(d, this, ID_CATEGORY_TEXT, "", {3456, 14336, 36992, 18176}, 0x10000200, 0xFFFFFFFF) && ok;
  m_frames[FRAME_LIST] = MakePicture(d, this, 0, "CueShop_Window.tga", {2000, 19600, 38400, 56000});
  // The headings stand over the rows' two columns.
  ok = MakeText(d, this, 0, "Cue Name", {4096, 20992, 24000, 22784}, 0x10000200, kLabel) && ok;
  // Id 47 is in kMoneyIds, so this heading is hidden when the rows carry no price.
  ok = MakeText(d, this, 47, "Cost", {28160, 20992, 36480, 22784}, 0x10000200, kLabel) && ok;
  // The list's bar is drawn at its right edge, 20 pixels wide.
  m_list = MakeList(d, this, ID_LIST, {2944, 23040, 36480, 54400}, 0x100A20, 8, 30, 0);
  m_frames[FRAME_PICTURE] = MakePicture(d, this, 0, "CueIcon_Window.tga", {40000, 9800, 63500, 20000});
  m_picture = MakePicture(d, this, ID_PICTURE, nullptr, {41024, 11008, 62464, 18432}, 0x10000101);
  ok = MakeText(d, this, ID_DESCRIPTION, "", {41024, 20992, 53248, 36352}, 0x10000000, 0xFFFFFFFF) && ok;
  m_frames[FRAME_LOGO] = MakePicture(d, this, 0, "Company_Window.tga", {54000, 20600, 63500, 30000});
  m_logo = MakePicture(d, this, ID_LOGO, nullptr, {55296, 22016, 62144, 28160}, 0x10000101);
  ok = MakeText(d, this, 0, "Website Link", {54000, 30400, 63500, 31800}, 0x10000201, 0xFFFFFFFF,
                "Verdana8K0_AA") &&
       ok;
  // The dividers stretch between their ends to the width they are given.
  auto divider = [&](int id, const char* picture, const geRect& r) {
    uiPicture* p = MakePicture(d, this, id, picture, r, 0x10000A01);
    if (p) p->SetStretchedMiddle(true);
    return p != nullptr;
  };
  ok = divider(0, "Divider.tga", {40576, 37000, 62912, 37683}) && ok;
  // The cost box, the wallet box and their labels have ids that ShowMoneyPanels goes through; a
  // further control for the career's money needs its id added to kMoneyIds, or it stays visible
  // outside a career.
  ok = MakePicture(d, this, 44, "Costs_Window.tga", {40000, 38000, 63500, 50000}) && ok;
  ok = MakeText(d, this, 41, "Cost", {41600, 39168, 50000, 41216}, 0x10000200, kLabel) && ok;
  ok = MakeText(d, this, 42, "Trade In", {41600, 42752, 50000, 44800}, 0x10000200, kLabel) && ok;
  ok = MakeText(d, this, ID_PAY_LABEL, "You Pay", {41600, 46336, 50000, 48384}, 0x10000200, kLabel) && ok;
  ok = MakeText(d, this, ID_COST, "$0", {52000, 39168, 62000, 41216}, 0x10000202, 0xFFFFFFFF) && ok;
  ok = MakeText(d, this, ID_TRADE_IN, "$0", {52000, 42752, 62000, 44800}, 0x10000202, 0xFFFFFFFF) && ok;
  ok = MakeText(d, this, ID_PAY, "$0", {52000, 46336, 62000, 48384}, 0x10000202, 0xFFFFFFFF) && ok;
  ok = divider(46, "FadeDivider.tga", {41024, 41728, 62464, 42240}) && ok;
  ok = divider(45, "FadeDivider.tga", {41024, 45312, 62464, 45824}) && ok;
  ok = MakePicture(d, this, 39, "Wallet_Window.tga", {40000, 50688, 63500, 55296}) && ok;
  ok = MakePicture(d, this, 40, "Cash_Icon.tga", {41280, 51712, 43072, 54101}) && ok;
  ok = MakeText(d, this, 38, "Wallet", {43776, 51840, 50000, 53888}, 0x10000200, kLabel) && ok;
  ok = MakeText(d, this, ID_WALLET, "$0", {52000, 51840, 62000, 53888}, 0x10000202, 0xFFFFFFFF) && ok;
  for (uiPicture* frame : m_frames) ok = ok && frame;
  if (m_picture) m_picture->SetCentredFit(true);
  if (m_logo) m_logo->SetCentredFit(true);
  if (!(ok && buy && leave && play && brk && jump && shafts && cueCase && m_picture && m_logo && m_list))
    return false;
  uiWnd* cycle[9] = {m_list, play, brk, jump, shafts, buy, cueCase, m_logo, leave};
  setup::LinkRing(cycle, 9);
  return true;
}

// Returns 1 for what it has dealt with and passes the rest to uiDlg. A double click on a row
// counts as Buy.
int32_t gwBilliardShop2::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    OnInitDialog();
    return 1;
  }
  if (message == WM_COMMAND) {
    switch (wParam) {
      case uiCommand(UI_CODE_CLICKED, ID_LEAVE):
        return OnCancel(), 1;
      case uiCommand(UI_CODE_CLICKED, ID_BUY):
      case uiCommand(UI_CODE_ROWDBLCLK, ID_LIST):
        return OnOK(), 1;
      case uiCommand(UI_CODE_CLICKED, ID_PLAY):
        return OnPlayCue(), 1;
      case uiCommand(UI_CODE_CLICKED, ID_BREAK):
        return SelectCategory(CUE_TYPE_BREAK), 1;
      case uiCommand(UI_CODE_CLICKED, ID_JUMP):
        return SelectCategory(CUE_TYPE_JUMP), 1;
      case uiCommand(UI_CODE_CLICKED, ID_SHAFTS):
        return SelectCategory(CUE_TYPE_SHAFT), 1;
      case uiCommand(UI_CODE_CLICKED, ID_CUE_CASE):
        return OnCueCase(), 1;
      case uiCommand(UI_CODE_CLICKED, ID_LOGO):
        return OnMakerLink(), 1;
      case uiCommand(UI_CODE_ROWCLICK, ID_LIST):
        return OnListSelChange(), 1;
      case uiCommand(UI_CODE_ROWCLICKNONE, ID_LIST):
        return OnListSelCancel(), 1;
      case uiCommand(UI_CODE_LISTKILLFOCUS, ID_LIST):
        return 1;
      default:
        break;
    }
  }
  // OnOK opens the confirmation box with kRequestPurchase, which comes back in the upper 16 bits
  // of wParam with kDialogId in the lower; lParam holds the answer.
  if (message == UIM_DLGCLOSED && wParam == ((uint32_t)kRequestPurchase << 16 | (uint32_t)kDialogId)) {
    OnPurchaseConfirmed((int)lParam);
    return 1;
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

void gwBilliardShop2::SetText(int id, const char* text) {
  if (uiWnd* w = GetDlgItem(id)) w->SetWindowText(text);
}

void gwBilliardShop2::SetMoney(int id, int amount) {
  char text[32];
  std::snprintf(text, sizeof text, "$%d", amount);
  SetText(id, text);
}

bool gwBilliardShop2::ButtonShown(int id) const {
  const uiWnd* w = const_cast<gwBilliardShop2*>(this)->GetDlgItem(id);
  return w && (w->GetStyle() & UI_WS_VISIBLE);
}

void gwBilliardShop2::ShowMoneyPanels(bool show) {
  for (int32_t id : kMoneyIds)
    if (uiWnd* w = GetDlgItem(id)) w->ShowWindow(show ? 5 : 0);
}

void gwBilliardShop2::ShowWallet() {
  if (g_CareerPlay) SetMoney(ID_WALLET, g_CareerPlay->GetState()->wallet);
}

void gwBilliardShop2::OnInitDialog() {
  if (m_list) {
    const int32_t stop = 410;
    m_list->SetColumns(1, &stop);
  }
  m_career = g_CareerPlay != nullptr;
  m_player = cuechoice::ChoosePlayer("gwBilliardShop2", "billiard shop");
  // Without a player there is no slot to fill, so the dialog closes itself before a list or price
  // is set up.
  if (!m_player) {
    EndDialog(UI_RESULT_CANCEL);
    return;
  }
  m_gameCode = cuechoice::GameCode(m_player);
  if (m_career) {
    ShowWallet();
    ShowMoneyPanels(true);
    // UK-cue games hide the jump and shaft buttons, and codes 15 and 22 hide the break button as
    // well. The initial category has to be turned into its UK form here, before m_category takes
    // it over below.
    if (CueManager::GameUsesUKCue(m_gameCode)) {
      for (int id : {ID_JUMP, ID_SHAFTS}) GetDlgItem(id)->ShowWindow(0);
      if (m_gameCode == 15 || m_gameCode == 22) GetDlgItem(ID_BREAK)->ShowWindow(0);
      if (m_initialCategory == CUE_TYPE_PLAY) m_initialCategory = CUE_TYPE_PLAY_UK;
    }
    GetDlgItem(ID_CUE_CASE)->ShowWindow(5);
  } else {
    GetDlgItem(ID_CUE_CASE)->ShowWindow(0);
    ShowMoneyPanels(false);
    SetText(ID_BUY, IFText("Swap"));
    // Outside a career the dialog serves just the category it was opened for, so the four buttons
    // are hidden and that one is brought back.
    for (int id : {ID_PLAY, ID_BREAK, ID_JUMP, ID_SHAFTS}) GetDlgItem(id)->ShowWindow(0);
    GetDlgItem(CategoryButton(m_initialCategory))->ShowWindow(5);
  }
  m_category = m_initialCategory;
  SetText(ID_CATEGORY_TEXT, IFText(CategoryText(m_category, m_career)));
  if (FillCueList() > 0) {
    // The price of the cue in the play slot is what OnPurchaseConfirmed measures a new play cue
    // against when it picks its remark.
    m_reference = g_CueManager ? g_CueManager->GetCuePrice(cuechoice::SlotCue(m_player, CUE_TYPE_PLAY)) : 0;
    ShowCueDetails(m_rows[0]);
    m_list->SetCurSel(0);
  } else {
    ShowCueDetails(-1);
  }
  m_row = 0;
}

// Lists the catalogue's cues of m_category, without the one already in the player's slot, and
// returns the number of rows. m_rows gets one index for each row added, so the list has to keep
// its rows in the order they were added. A result above 0 also tells the callers that m_list and
// m_rows[0] exist.
int gwBilliardShop2::FillCueList() {
  m_rows.clear();
  if (!m_list) return 0;
  m_list->ResetContent();
  if (!g_CueManager) return 0;
  const int owned = cuechoice::SlotCue(m_player, m_category);
  for (int i = 0; i < g_CueManager->Count(); ++i) {
    const CueEntry& e = g_CueManager->Entry(i);
    if (e.type != m_category || i == owned) continue;
    // A slot holds 15 characters and the terminator: a longer base name could never be stored.
    if (strnlen(e.baseName, sizeof e.baseName) >= (size_t)kUICueSize) {
      geLogPrintf(g_MessageLogger, 0, 0,
                  "gwBilliardShop2::FillCueList - %s does not fit a cue slot: not offered", e.baseName);
      continue;
    }
    char row[128];
    if (m_career)
      std::snprintf(row, sizeof row, "%s\t$%d", e.cueName, g_CueManager->GetCuePrice(i));
    else
      std::snprintf(row, sizeof row, "%s", e.cueName);
    m_list->AddString(row);
    m_rows.push_back(i);
  }
  return m_list->GetCount();
}

// Gives -1 when there is no list, no selection or no entry for the row; that value has to be
// tested before it reaches CueManager::Entry.
int gwBilliardShop2::SelectedCue() const {
  const int row = m_list ? m_list->GetCurSel() : -1;
  return row >= 0 && row < (int)m_rows.size() ? m_rows[row] : -1;
}

// An index out of range clears the details and sets m_pay to 0. Otherwise m_pay is left holding
// the net price that OnPurchaseConfirmed later charges, so the details shown have to belong to the
// selected row when Buy is pressed.
void gwBilliardShop2::ShowCueDetails(int index) {
  if (!g_CueManager || index < 0 || index >= g_CueManager->Count()) {
    if (m_picture) m_picture->ShowWindow(0);
    if (m_logo) m_logo->ShowWindow(0);
    for (int id : {ID_DESCRIPTION, ID_COST, ID_TRADE_IN, ID_PAY}) SetText(id, "");
    SetText(ID_PAY_LABEL, IFText("You Pay"));
    m_pay = 0;
    return;
  }
  if (m_picture) {
    cuechoice::ShowCuePicture(m_picture, index);
    m_picture->ShowWindow(5);
  }
  if (m_logo) {
    cuechoice::ShowCueLogo(m_logo, index);
    m_logo->ShowWindow(5);
  }
  const int price = g_CueManager->GetCuePrice(index);
  SetMoney(ID_COST, price);
  const int owned = cuechoice::SlotCue(m_player, m_category);
  // Half the owned cue's price, rounded down: a new cue at 300 against an owned one at 1000 gives
  // a trade-in of 500 and an m_pay of -200, shown as You Get $200. An empty slot trades in
  // nothing.
  const int tradeIn = owned >= 0 ? g_CueManager->GetCuePrice(owned) / 2 : 0;
  SetMoney(ID_TRADE_IN, tradeIn);
  m_pay = price - tradeIn;
  // A trade-in worth more than the new cue pays the player: the line says what he gets.
  SetText(ID_PAY_LABEL, IFText(m_pay < 0 ? "You Get" : "You Pay"));
  SetMoney(ID_PAY, m_pay < 0 ? -m_pay : m_pay);
  SetText(ID_DESCRIPTION, g_CueManager->GetCueDescription(index));
}

// Runs after a category change and after a purchase. In the second case the list changes too: the
// cue just bought is left out as owned, and the one traded in can be offered again.
void gwBilliardShop2::RefillAndShowFirst() {
  if (FillCueList() > 0) {
    ShowCueDetails(m_rows[0]);
    m_list->SetCurSel(0);
  } else {
    ShowCueDetails(-1);
  }
  m_row = 0;
}

void gwBilliardShop2::SelectCategory(int category) {
  // Set before the refill, because FillCueList and ShowCueDetails both read it.
  m_category = category;
  RefillAndShowFirst();
  SetText(ID_CATEGORY_TEXT, IFText(CategoryText(m_category, m_career)));
}

void gwBilliardShop2::OnPlayCue() {
  SelectCategory(CueManager::GameUsesUKCue(m_gameCode) ? CUE_TYPE_PLAY_UK : CUE_TYPE_PLAY);
}

void gwBilliardShop2::OnListSelChange() {
  // Remembered so that OnListSelCancel can bring the row back after a click that leaves nothing
  // selected.
  if (m_list) m_row = m_list->GetCurSel();
  ShowCueDetails(SelectedCue());
}

void gwBilliardShop2::OnListSelCancel() {
  if (m_list && m_list->GetCurSel() < 0) m_list->SetCurSel(m_row);
}

// In a career this only asks; the cue and the money change hands in OnPurchaseConfirmed. Outside
// one the cue goes into the slot at once and the dialog closes with OK, even when no row is
// selected and the slot stays as it was.
void gwBilliardShop2::OnOK() {
  const int cue = SelectedCue();
  if (m_career) {
    if (cue < 0) {
      geLogPrintf(g_MessageLogger, 0, 0, "gwBilliardShop2::OnOK - no selection");
      return;
    }
    const char* text;
    switch (m_category) {
      case CUE_TYPE_BREAK:
        text = "You have chosen to buy the %s break cue. Do you wish to buy this cue?";
        break;
      case CUE_TYPE_JUMP:
        text = "You have chosen to buy the %s jump cue. Do you wish to buy this cue?";
        break;
      case CUE_TYPE_SHAFT:
        // IsHouseCue is false for an index of -1, so an empty play slot needs its own test to get
        // the warning.
        text =
            cuechoice::IsHouseCue(cuechoice::SlotCue(m_player, CUE_TYPE_PLAY), m_gameCode) ||
                    cuechoice::SlotCue(m_player, CUE_TYPE_PLAY) < 0
                ? "You are currently playing with a House cue so the shaft you are purchasing is not usable "
                  "until you buy a play cue. You have chosen to buy the %s shaft. Do you wish to buy this "
                  "shaft?"
                : "You have chosen to buy the %s shaft. Do you wish to buy this shaft?";
        break;
      default:
        text = "You have chosen to buy the %s play cue. Do you wish to buy this cue?";
        break;
    }
    char body[512];
    std::snprintf(body, sizeof body, IFText(text), g_CueManager->Entry(cue).cueName);
    IFMessageBox(nullptr, 0, "Confirm Purchase", body, "Yes", "No", nullptr, false, false, kRequestPurchase,
                 true, false, 1);
  } else {
    if (cue >= 0) {
      cuechoice::SetSlot(m_player, m_category, g_CueManager->Entry(cue).baseName);
      uiDlgMan* man = m_manager ? m_manager : g_DlgMan;
      // A cue case that is still open is refreshed to show the swapped cue; the cast gives null
      // when the dialog found is of another class.
      if (auto* open = man ? dynamic_cast<gwCueCase*>(man->FindDialog(gwCueCase::kDialogId, 3)) : nullptr)
        open->Refresh();
    }
    EndDialog(UI_RESULT_OK);
  }
  cuechoice::ChangeTurnIfPlaying();
}

// Checks the wallet, stores the cue, then pays, and picks the shop owner's remark last. An answer
// other than OK ends it without a change. The cue is read from the list again, so it is the row
// selected when the answer arrives, and m_pay must still be that row's.
void gwBilliardShop2::OnPurchaseConfirmed(int answer) {
  const int cue = SelectedCue();
  if (answer != UI_RESULT_OK || cue < 0 || !g_CareerPlay || !m_player) return;
  const int16_t pay = static_cast<int16_t>(m_pay);
  // A negative amount, from a trade-in worth more than the new cue, gets past this test even with
  // an empty wallet: 0 < -200 is false.
  if (g_CareerPlay->GetState()->wallet < pay) {
    IFMessageBoxOK("Shop Owner Says", "You don't have enough money to purchase that cue!");
    return;
  }
  // The new cue goes in first, so the one save the payment makes holds both.
  char old[kUICueSize];
  // The whole field is kept, so a refused payment can put the slot back exactly as it was.
  std::memcpy(old, m_player->cues[m_category], kUICueSize);
  if (!cuechoice::SetSlot(m_player, m_category, g_CueManager->Entry(cue).baseName)) return;
  if (!g_CareerPlay->SpendMoney(pay)) {
    std::memcpy(m_player->cues[m_category], old, kUICueSize);
    IFMessageBoxOK("Shop Owner Says", "You don't have enough money to purchase that cue!");
    return;
  }
  const char* name = g_CueManager->Entry(cue).cueName;
  const char* text;
  switch (m_category) {
    case CUE_TYPE_BREAK:
      text =
          "Congratulations on the purchase of your %s break cue. You're going to really smash 'em with that "
          "baby.";
      break;
    case CUE_TYPE_JUMP:
      text =
          "Congratulations on the purchase of your %s jump cue. Jump cues are a little touchy so I recommend "
          "some practice so you can control the height and distance the cue ball jumps.";
      break;
    case CUE_TYPE_SHAFT:
      text =
          cue == g_CueManager->DefaultShaft()
              ? "Hey nothing wrong with going back to the shaft that came with your cue, matches the design "
                "better and some players like more deflection."
              : "Congratulations on the purchase of your %s shaft. When you get used to the deflection, I'm "
                "sure your game will improve.";
      break;
    default:
      // The order of the tests matters. With m_reference at 400, an m_pay of 500 counts as an
      // upgrade, 300 as a cue for looks since it is above 200, and 150 as trading down. A house
      // cue is taken out first, whatever it costs.
      if (cuechoice::IsHouseCue(cue, m_gameCode))
        text =
            "You must really be hurtin' to have to trade in your cue and play with a house cue. I wish you "
            "the best of luck.";
      else if (m_pay > m_reference)
        text =
            "Congratulations on the purchase of your %s cue. That will get you more action than the piece of "
            "firewood you were playing with.";
      else if (m_reference / 2 < m_pay)
        text =
            "Congratulations on the purchase of your %s cue. That cue won't get you quite as much action but "
            "it's a looker.";
      else
        text =
            "Congratulations on the purchase of your %s cue. Trading down is tough but at least you have a "
            "little extra cash in your bankroll.";
      break;
  }
  char body[512];
  // Two of the texts have no %s; the name passed along with them is then ignored.
  std::snprintf(body, sizeof body, IFText(text), name);
  IFMessageBoxOK("Shop Owner Says", body);
  // Has to come before RefillAndShowFirst, which sets m_pay anew for the first row of the refilled
  // list.
  m_reference = m_pay;
  RefillAndShowFirst();
  ShowWallet();
}

void gwBilliardShop2::OnCueCase() {
  uiDlgMan* man = m_manager ? m_manager : g_DlgMan;
  auto* dialog = new gwCueCase(true);
  // The dialog goes over to the manager only with Push, so one that cannot be built is deleted
  // here.
  if (!man || !dialog->CreateDlg(GetDisplay(), m_input, m_lang, nullptr)) {
    geLogPrintf(g_MessageLogger, 0, 0, "gwBilliardShop2::OnCueCase - the cue case cannot be opened");
    delete dialog;
    return;
  }
  man->Push(dialog, 0);
}

// With nothing selected the index is -1, for which OpenMakerPage returns false and opens nothing.
void gwBilliardShop2::OnMakerLink() { cuechoice::OpenMakerPage(SelectedCue()); }
