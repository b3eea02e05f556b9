/*
 * Shows an existing player, whose nickname is fixed, and lets the user change the picture or
 * delete the player. Deleting takes two steps: OnDelete opens a question, and the answer comes
 * back through a plain callback that finds the dialog in g_asking. Saving and a successful delete
 * are both reported to quick play before the dialog closes, each with its own code.
 */
#include "dialogs/setup/gwEditPlayer.h"

#include <cstdio>
#include <cstring>

#include "dialogs/interface/IFMessageBox.h"
#include "dialogs/setup/SetupBuild.h"
#include "dialogs/setup/SetupLink.h"
#include "ui/toolkit/uiEditBox.h"
#include "ui/toolkit/uiPictureButton.h"

namespace {
// The edit dialog waiting for the delete question's answer.
gwEditPlayer* g_asking = nullptr;

void DeleteAnswer(int answer, int userValue) {
  (void)userValue;
  // The message box takes a plain function, so the dialog is reached through the pointer; an
  // answer with no dialog waiting is ignored.
  if (g_asking) g_asking->OnDeleteConfirmed(answer);
}
}  // namespace

gwEditPlayer::gwEditPlayer(int list, const char* nickname) : PlayerDialogBase(list) {
  if (nickname) std::snprintf(m_name, sizeof(m_name), "%s", nickname);
}

gwEditPlayer::~gwEditPlayer() {
  // Keeps a late answer from reaching a destroyed dialog.
  if (g_asking == this) g_asking = nullptr;
}

bool gwEditPlayer::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  int headers[2] = {38, 39};
  bool ok = CreatePage(display, input, lang, parent, kDialogId, "Garage02.tga", "EditPlayer_Title.tga",
                       {49568, 3370, 64288, 8490}, {3104, 14805, 10272, 17450}, {8096, 14890, 31776, 17450},
                       headers);
  m_nickname = setup::Make<uiEditBox>(display, this, UI_TYPE_EDITBOX, {10464, 14549, 31264, 17877},
                                      ID_NICKNAME, "", "Verdana11K0_AA", nullptr, 0x10008000, 0x900020);
  uiWnd* del = setup::MakeButton(display, this, ID_DELETE, "Delete this Player", {16992, 24618, 31264, 27178},
                                 "Large_Button.tga");
  ok = ok && m_nickname && del;
  // The picture, OK and Cancel buttons are looked up by id, so the ring is joined after CreatePage
  // has run.
  uiWnd* const ring[] = {m_nickname, FindChild(ID_SET_PICTURE), del, FindChild(ID_OK), FindChild(ID_CANCEL)};
  setup::LinkRing(ring, 5);
  return ok;
}

int32_t gwEditPlayer::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    OnInitDialog();
    return 1;
  }
  if (message == WM_COMMAND) {
    const uint32_t code = wParam >> 16;
    const int id = (int)(wParam & 0xFFFF);
    if (code == UI_CODE_CLICKED && id == ID_CANCEL) return EndDialog(UI_RESULT_CANCEL), 1;
    if (code == UI_CODE_CLICKED && id == ID_OK) return OnOK(), 1;
    if (code == UI_CODE_CLICKED && id == ID_SET_PICTURE) return OnSetPicture(), 1;
    if (code == UI_CODE_CLICKED && id == ID_DELETE) return OnDelete(), 1;
    if (code == UI_CODE_SETFOCUS && id == ID_SET_PICTURE) return OnSetPictureFocus(), 1;
    if (code == UI_CODE_SETFOCUS && id == ID_DELETE) return OnDeleteFocus(), 1;
    if (id == ID_NICKNAME && code == UI_CODE_EDITACTIVATED) return OnNicknameFocus(), 1;
  }
  if (message == UIM_DLGCLOSED && (wParam >> 16) == (uint32_t)SetupLink::kPictureChosenRequest)
    return OnPictureListClosed(lParam), 1;
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

bool gwEditPlayer::DeleteShown() const {
  const uiWnd* del = const_cast<gwEditPlayer*>(this)->FindChild(ID_DELETE);
  return del && (del->GetStyle() & UI_WS_VISIBLE);
}

void gwEditPlayer::OnInitDialog() {
  if (m_nickname) {
    m_nickname->SetText(m_name);
    m_nickname->SetStyle(m_nickname->GetStyle() | UI_ES_READONLY);
  }
  // The picture is shown only for a name that the players database knows.
  if (*m_name && links::Setup().FindPlayer(m_name) >= 0) ShowPicture(PicturePath(m_name));
  // These two names cannot be deleted from here, because their Delete button is hidden.
  if (!std::strcmp(m_name, "Player 1") || !std::strcmp(m_name, "Player 2"))
    setup::Show(FindChild(ID_DELETE), false);
}

void gwEditPlayer::OnNicknameFocus() {
  Help("icons/Nickname_Icon.tga",
       "The nickname can not be changed. If you desire a new nickname you can delete this player and create "
       "another one.");
}

void gwEditPlayer::OnDeleteFocus() { Help("icons/DeletePlayer_Icon.tga", "Deletes the player"); }

void gwEditPlayer::OnOK() {
  // A newly chosen picture is taken over for this nickname on OK, not when the chooser closes the
  // dialog with Cancel.
  if (m_pictureChosen) TakeChosenPicture(m_name);
  ReportToQuickPlay(999999);
  EndDialog(UI_RESULT_OK);
}

void gwEditPlayer::OnDelete() {
  char body[128];
  // The text returned by IFText serves as the format, so it must keep exactly one %s for the
  // nickname.
  std::snprintf(body, sizeof(body), IFText("Are you sure you want to DELETE %s?"), m_name);
  // Set before the box opens, so that the answer can find this dialog.
  g_asking = this;
  IFMessageBox(DeleteAnswer, 0, "Confirm Delete", body, "Yes", "No", nullptr, false, false, kDeleteRequest,
               true, false, 1);
}

void gwEditPlayer::OnDeleteConfirmed(int answer) {
  // Cleared first, so one question is answered once.
  if (g_asking == this) g_asking = nullptr;
  // Any answer other than 1 leaves the player and the dialog as they are.
  if (answer != 1) return;
  SetupLink& link = links::Setup();
  const int id = link.FindPlayer(m_name);
  // The delete is reported only if it worked, but the dialog closes either way.
  if (id >= 0 && link.DeletePlayer(id)) ReportToQuickPlay(999998);
  EndDialog(UI_RESULT_CANCEL);
}
