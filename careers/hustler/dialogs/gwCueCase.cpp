/*
 * Shows the player's play cue, shaft, break cue and jump cue in four panels of one layout, and
 * lets the player sell them in a career or swap them through the cue shop outside one.
 * OnInitDialog picks the player and the game code, on which the choice of slots and panels
 * depends, then Refresh sends each panel through ShowPanel to either ShowCue or HidePanelCue. A
 * sale takes two steps: OnPanelButton stores the category and asks, and the answer comes back
 * through NotifyMsg to OnSellConfirmed, which refills the slot, pays and redraws.
 */
#include "careers/hustler/dialogs/gwCueCase.h"

#include <cstdio>

#include "careers/hustler/CareerPlay.h"
#include "careers/hustler/dialogs/CueChoice.h"
#include "careers/hustler/dialogs/gwBilliardShop2.h"
#include "dialogs/interface/IFMessageBox.h"
#include "engine/log/geMessageLogger.h"
#include "match/cues/CueManager.h"
#include "profiles/dialogs/ProfileDialogParts.h"
#include "profiles/players/UIPlayerInfo.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiText.h"

using namespace profdlg;

// The row number is the panel number, which also indexes kTitles and kSlots; the three tables must
// keep the same order.
const gwCueCase::PanelIds gwCueCase::kPanels[4] = {
    {24, 34, 35, 54, 36, 65, 37},  // play cue
    {62, 61, 63, 59, 58, 69, 60},  // shaft
    {26, 42, 44, 55, 45, 70, 43},  // break cue
    {28, 50, 53, 56, 52, 71, 51},  // jump cue
};

namespace {
const char* const kTitles[4] = {"Play Cue", "Play Shaft", "Break Cue", "Jump Cue"};
// The play entry is only the usual case: SlotOf replaces it in games played with a UK cue.
const int kSlots[4] = {CUE_TYPE_PLAY, CUE_TYPE_SHAFT, CUE_TYPE_BREAK, CUE_TYPE_JUMP};
constexpr uint32_t kStripText = 0xFFFFFFFF, kValueText = 0xFFFFE7A0, kNameText = 0xFFFFD870;
constexpr int kStripMargin = 12;  // pixels from a strip's ends to its text

// A panel's controls from its top left, in 1/65,536 of the display (a 469 x 270
// panel at 1,024 x 768): all keep 8 pixels or more inside the frame's painted
// edge, which lies 9 pixels in from the picture's. The strips are the art's
// 200 and 199 x 30.
constexpr geRect kFrame{0, 0, 30000, 23000};
constexpr geRect kTitle{1280, 1280, 14080, 3840};
constexpr geRect kValueStrip{16000, 1280, 28736, 3840};
// Lies 768 units inside the strip at both ends. On a display 1,024 pixels wide that is 768 /
// 65,536 x 1,024 = 12 pixels, the same as kStripMargin, so label and amount keep equal distances
// from the ends.
constexpr geRect kValue{16768, 1280, 27968, 3840};  // right-aligned inside the strip
constexpr geRect kPicture{1280, 4608, 28736, 8192};
constexpr geRect kName{1280, 8960, 19200, 10752};
constexpr geRect kLogo{20096, 8960, 28736, 13568};
constexpr geRect kDescription{1280, 11008, 19200, 17408};  // four lines
constexpr geRect kButton{1280, 18432, 10560, 20992};
}  // namespace

// The rate is the single-precision 0.45 (0.449999988), so $1,000 brings $449.
int gwCueCase::Offer(int price) { return static_cast<int>(price * static_cast<double>(0.45f)); }

// Leaves pictures, names and descriptions empty, because the player and the game are not known
// until OnInitDialog. A false result means that some control could not be made.
bool gwCueCase::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  (void)parent;
  if (!CreateFullScreen(this, display, input, lang, kDialogId, "Montecarlo02.tga", 0xFFFFFFFF)) return false;
  geDisplay* d = display;
  bool ok = MakeHeader(d, this, 20, 21, "CueCase_Title.tga", {47904, 3370, 63904, 8490});
  uiPictureButton* okButton = MakeGlassButton(d, this, ID_OK, "OK", {51296, 58496, 59552, 62506});
  ok = MakeText(d, this, 0, "Website Links", {2000, 58800, 14000, 60400}, 0x10000200, 0xFFFFFFFF,
                "Verdana8K0_AA") &&
       ok;
  uiWnd *buttons[4] = {}, *logos[4] = {};
  for (int p = 0; p < 4; ++p) {
    const PanelIds& id = kPanels[p];
    // Places the panels two by two: p % 2 gives the column and p / 2 the row. Panel 3 starts at
    // left 33000 and top 33800, so its frame ends at 63000 and 56800, above the OK button, which
    // starts at 58496.
    const int32_t left = 2000 + (p % 2) * 31000, top = 9800 + (p / 2) * 24000;
    // Moves a rectangle given from the panel's top left to its place on the display.
    auto at = [&](const geRect& r) {
      return geRect{left + r.left, top + r.top, left + r.right, top + r.bottom};
    };
    m_frames[p] = MakePicture(d, this, 0, "CueCase_Window.tga", at(kFrame));
    uiPicture* title = m_titles[p] = MakePicture(d, this, 0, "CueTitle_Window.tga", at(kTitle), 0x10000A41,
                                                 IFText(kTitles[p]), "Verdana12K0_AA");
    uiPicture* picture = MakePicture(d, this, id.picture, nullptr, at(kPicture), 0x10000101);
    auto* logo = MakePicture(d, this, id.logo, nullptr, at(kLogo), 0x10000101);
    logos[p] = logo;
    ok = MakeText(d, this, id.description, "", at(kDescription), 0x10000000, 0xFFFFFFFF) && ok;
    // "Value - " at the strip's left, the value at its right.
    uiPicture* label = MakePicture(d, this, id.valueLabel, "CueValue_Window.tga", at(kValueStrip), 0x10000A40,
                                   IFText("Value - "), "Verdana11K0_AA");
    ok = MakeText(d, this, id.value, "$0", at(kValue), 0x10000202, kValueText, "Verdana12K0_AA") && ok;
    ok = MakeText(d, this, id.name, "", at(kName), 0x10000200, kNameText) && ok;
    buttons[p] = setup::MakeButton(d, this, id.button, "", at(kButton), "Small_Button.tga", "Verdana11K0_AA",
                                   0x10010841, 0x200000);
    ok = ok && m_frames[p] && title && picture && logo && label && buttons[p];
    // Stops before the calls below, which use the new controls without testing them. It also stops
    // at the first panel if the header or the links text failed earlier.
    if (!ok) break;
    title->SetTextColor(kStripText);
    label->SetTextColor(kStripText);
    label->SetMargins(kStripMargin, kStripMargin, 0, 0, 0);
    // Cue and logo pictures change with each cue shown, so they are fitted into their boxes
    // instead of relying on one art size.
    picture->SetCentredFit(true);
    logo->SetCentredFit(true);
  }
  if (!(ok && okButton)) return false;
  // The logos belong in the ring because they act as links. The arrays are full here, since the
  // loop only runs to its end when each panel was made.
  uiWnd* cycle[9] = {okButton, buttons[0], buttons[1], buttons[2], buttons[3],
                     logos[0], logos[1],   logos[2],   logos[3]};
  setup::LinkRing(cycle, 9);
  return true;
}

// A command carries its code in the upper 16 bits of wParam and the control's id in the lower 16,
// and the id is looked up in kPanels to find the panel. The closing message of the sale question
// is packed the same way, with the request number above this dialog's id, and lParam holds the
// answer.
int32_t gwCueCase::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    OnInitDialog();
    return 1;
  }
  if (message == WM_COMMAND && (wParam >> 16) == UI_CODE_CLICKED) {
    const int32_t id = (int32_t)(wParam & 0xFFFF);
    if (id == ID_OK) return EndDialog(UI_RESULT_OK), 1;
    for (int p = 0; p < 4; ++p) {
      if (id == kPanels[p].button) return OnPanelButton(p), 1;
      if (id == kPanels[p].logo) return OnMakerLink(p), 1;
    }
  }
  if (message == UIM_DLGCLOSED && wParam == ((uint32_t)kRequestSell << 16 | (uint32_t)kDialogId)) {
    OnSellConfirmed((int)lParam);
    return 1;
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

// The cast is needed because GetDlgItem is called from a const method; nothing is changed. An id
// without a control counts as not shown.
bool gwCueCase::Shown(int32_t id) const {
  const uiWnd* w = const_cast<gwCueCase*>(this)->GetDlgItem(id);
  return w && (w->GetStyle() & UI_WS_VISIBLE);
}

const char* gwCueCase::Text(int32_t id) const {
  const uiWnd* w = const_cast<gwCueCase*>(this)->GetDlgItem(id);
  return w ? w->GetCaption() : "";
}

// Needs m_gameCode, so it is meaningful only once OnInitDialog has set it. In a UK cue game the
// play panel stands for a slot of its own, and what is shown, sold or swapped there follows that
// slot. A panel number out of range gives the ordinary play slot.
int gwCueCase::SlotOf(int panel) const {
  if (panel == PANEL_PLAY && CueManager::GameUsesUKCue(m_gameCode)) return CUE_TYPE_PLAY_UK;
  return panel >= 0 && panel < 4 ? kSlots[panel] : CUE_TYPE_PLAY;
}

void gwCueCase::OnInitDialog() {
  // Shows the buttons first; the steps below and ShowPanel then hide those that do not apply.
  for (const PanelIds& id : kPanels)
    if (uiWnd* b = GetDlgItem(id.button)) b->ShowWindow(5);
  m_career = g_CareerPlay != nullptr;
  m_player = cuechoice::ChoosePlayer("gwCueCase", "cue case");
  // Without a player there is nothing to show, so the dialog closes as cancelled before any panel
  // is filled.
  if (!m_player) {
    EndDialog(UI_RESULT_CANCEL);
    return;
  }
  // Must be set before Refresh, since SlotOf and ShowPanel decide by it.
  m_gameCode = cuechoice::GameCode(m_player);
  for (int p = 0; p < 4; ++p) {
    uiWnd* b = GetDlgItem(kPanels[p].button);
    if (m_career) {
      // When opened from the shop in a career, the case is only for looking: the sell buttons go,
      // and ShowPanel does not bring the shaft's back.
      if (m_fromShop)
        b->ShowWindow(0);
      else
        b->SetWindowText(IFText(p == PANEL_SHAFT ? "Sell This Shaft" : "Sell This Cue"));
    } else {
      // Prices matter only in a career; elsewhere both the label and the amount are hidden.
      GetDlgItem(kPanels[p].valueLabel)->ShowWindow(0);
      GetDlgItem(kPanels[p].value)->ShowWindow(0);
      b->SetWindowText(IFText(p == PANEL_SHAFT ? "Swap This Shaft" : "Swap This Cue"));
    }
  }
  Refresh();
}

void gwCueCase::Refresh() {
  for (int p : {PANEL_PLAY, PANEL_SHAFT, PANEL_BREAK, PANEL_JUMP}) ShowPanel(p);
}

// Empties a panel but keeps its frame, title and description, so the description can say why there
// is no cue. With hideButton false the button stays as it was: outside a career an empty break
// slot keeps its swap button, which lets the player fill it.
void gwCueCase::HidePanelCue(int panel, const char* description, bool hideButton) {
  const PanelIds& id = kPanels[panel];
  for (int32_t w : {id.picture, id.logo, id.name})
    if (uiWnd* c = GetDlgItem(w)) c->ShowWindow(0);
  if (uiWnd* v = GetDlgItem(id.value)) v->SetWindowText("$0");
  if (uiWnd* t = GetDlgItem(id.description)) t->SetWindowText(IFText(description));
  if (hideButton)
    if (uiWnd* b = GetDlgItem(id.button)) b->ShowWindow(0);
}

// Decides what a panel shows when its slot is empty or the game has no use for it. Break and jump
// cues have no substitute, so their panels are emptied. An empty play slot shows the house cue of
// the game, and an empty shaft slot the default shaft. The shaft then has one more condition, on
// the play cue.
void gwCueCase::ShowPanel(int panel) {
  if (!g_CueManager || !m_player) return;
  const bool uk = CueManager::GameUsesUKCue(m_gameCode);
  // A panel out of use is treated like an empty slot, even if the player owns such a cue; the cue
  // stays in its slot and is merely not shown.
  const bool outOfUse = (panel == PANEL_BREAK && !CueManager::GameUsesBreakCue(m_gameCode)) ||
                        (panel == PANEL_JUMP && !CueManager::GameUsesJumpCue(m_gameCode)) ||
                        (panel == PANEL_SHAFT && !CueManager::GameUsesShaft(m_gameCode));
  int cue = outOfUse ? -1 : cuechoice::SlotCue(m_player, SlotOf(panel));
  if (cue < 0) {
    switch (panel) {
      case PANEL_BREAK:
        // In a career the button would sell, and there is nothing to sell, so it is hidden. The
        // description tells an unused panel from one that is simply empty.
        HidePanelCue(panel, outOfUse ? "Not used for this game type" : "", m_career);
        return;
      case PANEL_JUMP:
        HidePanelCue(panel, outOfUse ? "Not used for this game type" : "", m_career || uk);
        return;
      case PANEL_SHAFT:
        if (uk) {
          HidePanelCue(panel, "Not used for this game type", true);
          return;
        }
        cue = g_CueManager->DefaultShaft();
        break;
      default:
        cue = cuechoice::HouseCue(m_gameCode);
        break;
    }
  }
  if (panel == PANEL_SHAFT) {
    const int play = cuechoice::SlotCue(m_player, CUE_TYPE_PLAY);
    // A separate shaft goes only with a cue of the player's own. With an empty play slot or a
    // house cue, the shaft panel is emptied even if its slot holds a shaft, which is why this
    // panel must be redrawn whenever the play cue changes.
    if (play < 0 || cuechoice::IsHouseCue(play, m_gameCode)) {
      HidePanelCue(panel, "Not in use on House Cue", true);
      return;
    }
    // An earlier call may have hidden the button while a house cue was in use, so it has to be
    // shown again here.
    if (!m_fromShop)
      if (uiWnd* b = GetDlgItem(kPanels[panel].button)) b->ShowWindow(5);
  }
  ShowCue(panel, cue);
}

// Expects a valid cue index and g_CueManager to exist; ShowPanel sees to both.
void gwCueCase::ShowCue(int panel, int index) {
  const PanelIds& id = kPanels[panel];
  auto* picture = static_cast<uiPicture*>(GetDlgItem(id.picture));
  auto* logo = static_cast<uiPicture*>(GetDlgItem(id.logo));
  cuechoice::ShowCuePicture(picture, index);
  cuechoice::ShowCueLogo(logo, index);
  if (uiWnd* v = GetDlgItem(id.value)) {
    char text[32];
    std::snprintf(text, sizeof text, "$%d", g_CueManager->GetCuePrice(index));
    v->SetWindowText(text);
    v->ShowWindow(m_career ? 5 : 0);
  }
  if (uiWnd* t = GetDlgItem(id.description)) t->SetWindowText(g_CueManager->GetCueDescription(index));
  if (uiWnd* n = GetDlgItem(id.name)) n->SetWindowText(g_CueManager->GetCueDisplayName(index));
  // Undoes the hiding done by HidePanelCue when the panel was last empty.
  for (int32_t w : {id.picture, id.logo, id.name})
    if (uiWnd* c = GetDlgItem(w)) c->ShowWindow(5);
}

// Outside a career the button opens the shop for this panel's slot. In a career it only checks and
// asks; the slot and the wallet stay untouched until OnSellConfirmed.
void gwCueCase::OnPanelButton(int panel) {
  if (!m_player || !g_CueManager) return;
  const int category = SlotOf(panel);
  if (!m_career) {
    uiDlgMan* man = m_manager ? m_manager : g_DlgMan;
    auto* shop = new gwBilliardShop2(category);
    // A shop that was not pushed has no other owner, so the failure path deletes it here.
    if (!man || !shop->CreateDlg(GetDisplay(), m_input, m_lang, nullptr)) {
      geLogPrintf(g_MessageLogger, 0, 0, "gwCueCase - the cue shop cannot be opened");
      delete shop;
      return;
    }
    man->Push(shop, 0);
    return;
  }
  // The answer arrives later in a message that does not name the slot, so the slot is remembered
  // here.
  m_sellCategory = category;
  const int cue = cuechoice::SlotCue(m_player, category);
  // House cues, shown when the play slot is empty, are not the player's to sell, and neither is
  // the default shaft below.
  if (panel == PANEL_PLAY && (cue < 0 || cuechoice::IsHouseCue(cue, m_gameCode))) {
    IFMessageBoxOK(
        "Shop Owner Says",
        "Do you think I'm daft? Or maybe you are. I'm not buying a house cue that is the property of the "
        "fine establishment you are in and does not belong to you!");
    return;
  }
  if (panel == PANEL_SHAFT && (cue < 0 || cue == g_CueManager->DefaultShaft())) {
    IFMessageBoxOK(
        "Shop Owner Says",
        "Hey are you trying to pull a fast one one me. That is the standard shaft that comes with the "
        "cue. I don't want to buy that!");
    return;
  }
  // Picks between two wordings: with no game in progress the owner offers a better trade-in now,
  // otherwise after the match.
  const bool idle = !cuechoice::GameInProgress();
  // Each text must hold %s for the cue's name and then %d for the offer, in that order, because
  // all of them are filled by the same call below. The same holds for whatever IFText returns for
  // them.
  const char* text;
  switch (panel) {
    case PANEL_PLAY:
      text =
          idle
              ? "Are you sure you want to sell that fine %s playing cue? Maybe you have some hot action and "
                "need the cash, but I'll give you more value on trade in if you buy a play cue from my shop, "
                "I'll do you right. My offer is $%d cash right now.\n\n Sell your playing cue?"
              : "Are you sure you want to sell that fine %s playing cue? Maybe you have some hot action and "
                "need the cash, but I'll give you more value on trade in for if if you come to the Cue Shop "
                "after your match. My offer is $%d cash right now.\n\n Sell your playing cue?";
      break;
    case PANEL_SHAFT:
      text =
          idle
              ? "Are you sure you want to sell that %s shaft, changing shafts takes some time to adjust your "
                "play? Your decision, I'll give you more value on trade in if you buy another shaft from my "
                "shop. My offer is $%d cash right now.\n\n Sell your shaft?"
              : "Are you sure you want to sell that %s shaft, changing shafts takes some time to adjust your "
                "play? Your decision, I'll give you more value on trade in for if if you come to the Cue "
                "Shop "
                "after your match. My offer is $%d cash right now.\n\n Sell your shaft?";
      break;
    // Break and jump cues are not tested for an empty slot here; ShowPanel hides their buttons in
    // a career when there is no cue.
    case PANEL_BREAK:
      text =
          idle
              ? "Are you sure you want to sell your %s break cue? I understand if you're busted and need "
                "some "
                "cash but if you want to do a trade in just buy any break cue in my shop. My offer is $%d "
                "cash "
                "right now.\n\n Sell your break cue?"
              : "Are you sure you want to sell your %s break cue? I understand if you're busted and need "
                "some "
                "cash but if you want to do a trade in for a better break cue I'll give you a better deal at "
                "the Cue Shop after your match. My offer is $%d cash right now.\n\n Sell your break cue?";
      break;
    default:
      text =
          idle
              ? "Are you sure you want to get rid of that %s jump cue? I'll give you a great deal on a trade "
                "if you buy another jump cue from my shop. My offer is $%d cash right now. \n\n Sell your "
                "jump "
                "cue?"
              : "Are you sure you want to get rid of that %s jump cue? I can do a trade in if you come to "
                "the "
                "Cue Shop after your match. My offer is $%d cash right now.\n\n Sell your jump cue?";
      break;
  }
  // Text that does not fit is cut off by snprintf, so longer wordings need a larger buffer.
  char body[640];
  std::snprintf(body, sizeof body, IFText(text), g_CueManager->GetCueDisplayName(cue),
                Offer(g_CueManager->GetCuePrice(cue)));
  // kRequestSell is what lets NotifyMsg recognise the answer to this question.
  IFMessageBox(nullptr, 0, "Shop Owner Says", body, "Yes", "No", nullptr, false, false, kRequestSell, true,
               false, 1);
}

// Anything but OK leaves the slot and the wallet as they are.
void gwCueCase::OnSellConfirmed(int answer) {
  if (answer != UI_RESULT_OK || !g_CareerPlay || !m_player || !g_CueManager) return;
  const int cue = cuechoice::SlotCue(m_player, m_sellCategory);
  // Worked out before SetSlot, while the slot still holds the cue being sold; afterwards the price
  // would be that of its replacement. A $2,000 cue gives 899.99 and so pays $899, the amount named
  // in the question.
  const int offer = Offer(g_CueManager->GetCuePrice(cue));
  // Only the two play slots and the shaft slot have a default to fall back on.
  const char* refill = "";
  if (m_sellCategory == CUE_TYPE_PLAY)
    refill = g_CueManager->GetCueName(g_CueManager->DefaultPlayCue());
  else if (m_sellCategory == CUE_TYPE_PLAY_UK)
    refill = g_CueManager->GetCueName(g_CueManager->DefaultUKCue());
  else if (m_sellCategory == CUE_TYPE_SHAFT)
    refill = g_CueManager->GetCueName(g_CueManager->DefaultShaft());
  // The slot first: the one save the payment makes holds both.
  cuechoice::SetSlot(m_player, m_sellCategory, refill);
  g_CareerPlay->AddMoney(static_cast<int16_t>(offer));
  IFMessageBoxOK(
      "Shop Owner Says",
      m_sellCategory == CUE_TYPE_SHAFT
          ? "Thanks and good gambling with that cash."
          : "Done deal! Thanks and I hope you have success with the action you're going to get with all "
            "that wad of cash.");
  // Redraws the panel of the slot just sold. The shaft case does nothing because the shaft is
  // drawn below in any event, and the default case serves both the ordinary and the UK play slot.
  switch (m_sellCategory) {
    case CUE_TYPE_BREAK:
      ShowPanel(PANEL_BREAK);
      break;
    case CUE_TYPE_JUMP:
      ShowPanel(PANEL_JUMP);
      break;
    case CUE_TYPE_SHAFT:
      break;
    default:
      ShowPanel(PANEL_PLAY);
      break;
  }
  // Redrawn after each sale, since losing the play cue can also put the shaft out of use.
  ShowPanel(PANEL_SHAFT);
  cuechoice::ChangeTurnIfPlaying();
}

// Reads the slot at the time of the click, so a cue sold or swapped since the case was opened is
// taken into account.
void gwCueCase::OnMakerLink(int panel) {
  cuechoice::OpenMakerPage(cuechoice::SlotCue(m_player, SlotOf(panel)));
}
