/*
 * Announces a room's tournament and turns the player's answer into the next screen. CreateDlg
 * builds the box with its four prize rows, SetContents stores the two texts and fills the rows,
 * and OnInitDialog writes the stored texts into their controls. SetContents therefore has to come
 * after CreateDlg, or there are no rows to fill, and before WM_INITDIALOG, or its texts come too
 * late. "Yes" tries to join the tournament; if that fails, and on "No", the box closes and
 * EnterRoom opens the room.
 */
#include "careers/hustler/dialogs/gwMsgTourn.h"

#include <cstdio>

#include "careers/hustler/CareerPlay.h"
#include "careers/hustler/dialogs/gwCareerRoom.h"
#include "dialogs/interface/IFMessageBox.h"
#include "engine/log/geMessageLogger.h"
#include "ui/frontend/feBuild.h"
#include "ui/frontend/feMsgLayout.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiText.h"

using fe::Frac;
using fe::Make;

namespace {
constexpr double kW = 572.0 / 1024, kH = 474.0 / 768;  // the box's picture, as fractions of the display
constexpr uint32_t kHeading = 0xFF7EE477;
}  // namespace

bool gwMsgTourn::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  // All rectangles are fractions of the display, not of the box, so right edges are measured back
  // from kW (about 0.559) and nothing may reach below kH (about 0.617).
  const geRect whole = Frac(0, 0, kW, kH);
  if (!Create(display, parent, &whole, "Message Box", UI_TYPE_DIALOG, UI_WS_VISIBLE | UI_DS_CENTER,
              UI_WSX_NOBACKGROUND, kDialogId, 0))
    return false;
  SetInputObjects(input, lang);
  SetFontByName("Verdana11K0_AA", fe::kArtFolder, fe::kArtArchive);
  geDisplay* d = display;
  bool ok = Make<uiPicture>(d, this, UI_TYPE_PICTURE, whole, 0, "", nullptr, "TournamentMessage_Window.tga");
  uiText* title = Make<uiText>(d, this, UI_TYPE_TEXT, Frac(0.03, 0.018, kW - 0.03, 0.07), ID_TITLE,
                               "Message Box Title", "Verdana20K0_AA");
  uiText* body =
      Make<uiText>(d, this, UI_TYPE_TEXT, Frac(0.035, 0.08, kW - 0.035, 0.27), ID_BODY, "", "Verdana11K0_AA");
  uiText* heading = Make<uiText>(d, this, UI_TYPE_TEXT, Frac(0.035, 0.275, kW - 0.035, 0.305), 0, "Payout",
                                 "Verdana14K0_AA", nullptr, UI_WS_VISIBLE | 1u);
  ok = ok && title && body && heading;
  // Make stands before ok in the && so that the control is built even when an earlier one failed;
  // the rows below do the same.
  ok = Make<uiPicture>(d, this, UI_TYPE_PICTURE, Frac(0.035, 0.308, kW - 0.035, 0.316), 0, "", nullptr,
                       "Divider.tga") &&
       ok;
  static const char* const kLabels[4] = {"1st Place", "2nd Place", "3rd/4th Place", "5th-8th Place"};
  for (int i = 0; i < 4; ++i) {
    // Rows are 0.048 apart and 0.044 high, which leaves a gap of 0.004: the last one (i = 3) runs
    // from 0.466 to 0.510 and ends just above the divider at 0.518.
    const double top = 0.322 + 0.048 * i, bottom = top + 0.044;
    ok = Make<uiPicture>(d, this, UI_TYPE_PICTURE, Frac(0.045, top, kW - 0.045, bottom), kBackgroundIds[i],
                         "", nullptr, "FadeOffSmall_Window.tga") &&
         ok;
    uiText* label = Make<uiText>(d, this, UI_TYPE_TEXT, Frac(0.06, top + 0.008, 0.3, bottom - 0.006),
                                 kLabelIds[i], kLabels[i], "Verdana14K0_AA");
    uiText* amount = Make<uiText>(d, this, UI_TYPE_TEXT, Frac(0.3, top + 0.008, kW - 0.06, bottom - 0.006),
                                  kAmountIds[i], "$0", "Verdana14K0_AA", nullptr, UI_WS_VISIBLE | 2u);
    if (label) label->SetTextColor(kHeading);
    if (amount) amount->SetTextColor(0xFFFFFFFF);
    ok = ok && label && amount;
  }
  ok = Make<uiPicture>(d, this, UI_TYPE_PICTURE, Frac(0.035, 0.518, kW - 0.035, 0.526), 0, "", nullptr,
                       "Divider.tga") &&
       ok;
  const double sw = 133.0 / 1024;
  uiPictureButton* yes = Make<uiPictureButton>(
      d, this, UI_TYPE_PICTUREBUTTON, Frac(kW - 0.035 - sw, 0.54, kW - 0.035, 0.6), ID_YES, "Yes",
      "Times New Roman18K0_AA", "Glassy_Button.tga", UI_WS_VISIBLE, UI_WSX_TABSTOP);
  uiPictureButton* no =
      Make<uiPictureButton>(d, this, UI_TYPE_PICTUREBUTTON, Frac(0.035, 0.54, 0.035 + sw, 0.6), ID_NO, "No",
                            "Times New Roman18K0_AA", "Glassy_Button.tga");
  if (title) title->SetTextColor(0xFFFFFFFF), title->SetShadowColor(0x60FFFFFF);
  if (body) body->SetTextColor(0xFFFFFFFF);
  if (heading) heading->SetTextColor(kHeading);
  if (yes) yes->SetTextColor(0xFFFFFFFF);
  if (no) no->SetTextColor(0xFFFFFFFF);
  uiWnd* cycle[2] = {no, yes};
  fe::LinkCycle(cycle, 2);
  return ok && yes && no;
}

// The amounts go straight into the controls while the texts wait in the members. With 500, 250, 0
// and 0 the first two rows read "$500" and "$250", and the other two disappear together with their
// labels and backgrounds.
void gwMsgTourn::SetContents(const char* title, const char* body, int first, int second, int third,
                             int fifth) {
  fe::CopyCut(m_title, sizeof m_title, title);
  fe::CopyCut(m_body, sizeof m_body, body);
  const int amounts[4] = {first, second, third, fifth};
  for (int i = 0; i < 4; ++i) {
    const bool shown = amounts[i] > 0;
    if (uiWnd* a = GetDlgItem(kAmountIds[i])) {
      char text[32];
      std::snprintf(text, sizeof text, "$%d", amounts[i]);
      a->SetWindowText(text);
      a->ShowWindow(shown ? 5 : 0);
    }
    if (uiWnd* l = GetDlgItem(kLabelIds[i])) l->ShowWindow(shown ? 5 : 0);
    if (uiWnd* b = GetDlgItem(kBackgroundIds[i])) b->ShowWindow(shown ? 5 : 0);
  }
}

int32_t gwMsgTourn::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    OnInitDialog();
    return 1;
  }
  if (message == WM_COMMAND) {
    if (wParam == uiCommand(UI_CODE_CLICKED, ID_YES)) return OnYes(), 1;
    if (wParam == uiCommand(UI_CODE_CLICKED, ID_NO)) return OnNo(), 1;
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

void gwMsgTourn::OnInitDialog() {
  if (uiWnd* t = GetDlgItem(ID_TITLE)) t->SetWindowText(IFText(m_title));
  if (uiWnd* b = GetDlgItem(ID_BODY)) b->SetWindowText(IFText(m_body));
}

// The career is moved into the room first, so that it already stands there when the room's dialog
// is built.
void gwMsgTourn::EnterRoom(bool broke) {
  uiDlgMan* man = m_manager ? m_manager : g_DlgMan;
  geDisplay* display = GetDisplay();
  if (g_CareerPlay) g_CareerPlay->EnterRoom(m_room);
  auto* room = new gwCareerRoom();
  if (man && display && room->CreateDlg(display, m_input, m_lang, nullptr)) {
    man->Push(room, 0);
  } else {
    // A room that never reached the manager is deleted here; a pushed one must not be.
    geLogPrintf(g_MessageLogger, 0, 0, "gwMsgTourn - the room cannot be opened");
    delete room;
  }
  // Comes last, so the refusal is shown after the room has been pushed.
  if (broke)
    IFMessageBoxOK(
        "The Tourney Director Says",
        "You don't have enough money to pay the entry fee. I'm not fronting you so go find a game you "
        "can afford.");
}

void gwMsgTourn::OnYes() {
  // Joining closes this box, the map and the dialog under it; the frame starts the tournament.
  if (g_CareerPlay && g_CareerPlay->JoinTournament()) return;
  // The entry was refused: the box closes and the player lands in the room with the director's
  // message.
  uiDlg::OnCancel();
  EnterRoom(true);
}

void gwMsgTourn::OnNo() {
  uiDlg::OnCancel();
  EnterRoom(false);
}
