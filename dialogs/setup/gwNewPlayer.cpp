/*
 * Builds the page for a new local player and turns the typed nickname into a player record.
 * NotifyMsg routes button, edit field and picture list messages to the handlers. OnOK checks the
 * name, adds the player, settles the picture file, reports the new id and closes the dialog, in
 * that order; a refused name leaves the page open for another try.
 */
#include "dialogs/setup/gwNewPlayer.h"

#include <cstdio>
#include <cstring>

#include "dialogs/interface/IFFolders.h"
#include "dialogs/interface/IFMessageBox.h"
#include "dialogs/setup/SetupBuild.h"
#include "dialogs/setup/SetupLink.h"
#include "ui/toolkit/uiEditBox.h"

namespace {
// Characters of a nickname: the field takes no more, and the check agrees.
constexpr int kNicknameLimit = 32;
}  // namespace

bool gwNewPlayer::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  int headers[2] = {36, 37};
  bool ok = CreatePage(display, input, lang, parent, kDialogId, "Hardtimes01.tga", "CreatePlayer_Title.tga",
                       {46688, 3370, 64288, 8490}, {3104, 14890, 10272, 17536}, {8096, 14976, 31776, 17536},
                       headers);
  m_nickname = setup::Make<uiEditBox>(display, this, UI_TYPE_EDITBOX, {10656, 14549, 31456, 17877},
                                      ID_NICKNAME, "", "Verdana11K0_AA", nullptr, 0x10018000, 0x900020);
  ok = ok && m_nickname;
  // The two page buttons and the picture button are looked up by id, so CreatePage has to run
  // before the ring is put together.
  uiWnd* const ring[] = {m_nickname, FindChild(ID_SET_PICTURE), FindChild(ID_OK), FindChild(ID_CANCEL)};
  setup::LinkRing(ring, 4);
  return ok;
}

int32_t gwNewPlayer::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    OnInitDialog();
    return 1;
  }
  if (message == WM_COMMAND) {
    const uint32_t code = wParam >> 16;
    const int id = (int)(wParam & 0xFFFF);
    // The comma expression runs the handler first and then yields 1, which marks the message as
    // handled.
    if (code == UI_CODE_CLICKED && id == ID_CANCEL) return EndDialog(UI_RESULT_CANCEL), 1;
    if (code == UI_CODE_CLICKED && id == ID_OK) return OnOK(), 1;
    if (code == UI_CODE_CLICKED && id == ID_SET_PICTURE) return OnSetPicture(), 1;
    if (code == UI_CODE_SETFOCUS && id == ID_SET_PICTURE) return OnSetPictureFocus(), 1;
    if (id == ID_NICKNAME && code == UI_CODE_EDITACTIVATED) return OnNicknameFocus(), 1;
    // Finishing the edit is consumed without any action; the name is read and checked when OK is
    // clicked.
    if (id == ID_NICKNAME && code == UI_CODE_EDITDONE) return 1;
    if (id == ID_NICKNAME && code == UI_CODE_EDITFULL)
      return Help("icons/Nickname_Icon.tga", IFNicknameFullText()), 1;
  }
  // The high half of wParam names the request that was answered, and answers to other requests go
  // on to the base class.
  if (message == UIM_DLGCLOSED && (wParam >> 16) == (uint32_t)SetupLink::kPictureChosenRequest)
    return OnPictureListClosed(lParam), 1;
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

void gwNewPlayer::OnInitDialog() {
  if (!m_nickname) return;
  const int width = links::Setup().NameFieldWidth();
  if (width > 0) m_nickname->SetLimitWidth(width);
  m_nickname->SetLimitText(kNicknameLimit);
  m_nickname->SetStyle(m_nickname->GetStyle() & ~UI_ES_READONLY);
  m_nickname->SetText("");
  m_nickname->Click();
}

void gwNewPlayer::OnNicknameFocus() { Help("icons/Nickname_Icon.tga", "Select to enter a nickname"); }

void gwNewPlayer::OnOK() {
  // The buffer is larger than the limit of 32, so a name of 33 characters still arrives whole and
  // can be refused by the length check instead of being cut to fit.
  char name[64] = {};
  if (m_nickname) m_nickname->GetText(name, sizeof(name));
  // Trimming comes before the empty check, so a nickname made of spaces counts as missing.
  IFTrimSpaces(name);
  if (!*name) {
    IFMessageBoxOK("Nickname Required", "You must enter a nickname");
    return;
  }
  if (!IFIsLegalName(name)) {
    IFMessageBoxOK("Illegal Name", IFIllegalNameText(name).c_str());
    return;
  }
  // The field's own limit: a name that came by another way is refused for what it is.
  if (std::strlen(name) > static_cast<size_t>(kNicknameLimit)) {
    IFMessageBoxOK("Name Too Long", "A nickname can hold at most 32 characters.");
    return;
  }
  SetupLink& link = links::Setup();
  if (link.FindPlayer(name) >= 0) {
    IFMessageBoxOK("Player Name Error", "A player already exists with this nickname");
    return;
  }
  const int id = link.AddPlayer(name, 0);
  // Without an id there is nobody to attach a picture to or report, so the page stays open.
  if (id < 0) return;
  // An older picture of the same nickname never passes to the new player.
  const std::string picture = PicturePath(name);
  if (!picture.empty()) std::remove(picture.c_str());
  // This has to follow the removal above, which would otherwise delete the picture just taken.
  if (m_pictureChosen) TakeChosenPicture(name);
  ReportToQuickPlay(id);
  EndDialog(UI_RESULT_OK);
}
