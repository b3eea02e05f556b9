/*
 * Shows the saved online games beside the users of the current room and loads the chosen game for
 * them. OnTick keeps asking for the room's users, and RoomListCallback stores the answer in
 * m_room, reaching the dialog through s_current. Rename and delete open other dialogs whose
 * answers come back to NotifyMsg as UIM_DLGCLOSED. OnOK compares what it reads from the file with
 * the session and with m_room, then loads the game, gives the player slots their online ids and
 * sends the state.
 */
#include "profiles/dialogs/gwLoadOnline.h"

#include <cstdio>
#include <cstring>

#include "dialogs/interface/IFFolders.h"
#include "dialogs/interface/IFGameFiles.h"
#include "dialogs/interface/IFMessageBox.h"
#include "engine/log/geMessageLogger.h"
#include "match/game/Game.h"
#include "profiles/dialogs/GameFileNames.h"
#include "profiles/dialogs/ProfileDialogParts.h"
#include "profiles/dialogs/gwRenameFile.h"
#include "profiles/players/UIPlayer.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiText.h"

using namespace profdlg;

namespace {
// RoomListCallback is static and gets no object, so it finds the dialog here. The last one
// constructed wins; with null a room list is dropped.
gwLoadOnline* s_current = nullptr;
}

gwLoadOnline::gwLoadOnline() { s_current = this; }

gwLoadOnline::~gwLoadOnline() {
  if (s_current == this) s_current = nullptr;
}

gwLoadOnline* gwLoadOnline::Current() { return s_current; }

// Once ok is false the && skips the remaining pictures and texts, while the lists, buttons and
// error text are still attempted. Their pointers are tested together at the end, so a false return
// can leave the dialog partly built.
bool gwLoadOnline::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  (void)parent;
  if (!CreateFullScreen(this, display, input, lang, kDialogId, "Pitstop03.tga", 0xFFFFFFFF)) return false;
  geDisplay* d = display;
  bool ok = MakeHeader(d, this, 12, 13, "LoadGame_Title.tga", {47968, 3370, 64288, 7722});
  ok = ok && MakePicture(d, this, 0, "LoadGame_Window.tga", {1760, 13098, 46752, 52693});
  ok = ok && MakeText(d, this, 0, "Online Files", {3232, 13354, 14000, 15146}, 0x10000200, 0xFF7EE477);
  m_files = MakeList(d, this, ID_FILES, {1760, 15061, 46752, 52522}, 0x100220, 5, 30);
  ok = ok && MakePicture(d, this, 0, "RemotePlay_Window.tga", {48288, 15146, 64352, 33066});
  ok = ok && MakeText(d, this, 0, "Players In Room", {49312, 15402, 63000, 17194}, 0x10000200, 0xFF7EE477);
  m_players = Make<uiListBox>(d, this, UI_TYPE_LISTBOX, {48288, 17408, 64352, 33066}, ID_PLAYERS, "",
                              "Verdana11K0_AA", nullptr, 0x102190C0, 0x100220);
  if (m_players) m_players->SetBitmap("PlayerSelect_Button.tga", kArtFolder, kArtArchive, 5);
  uiWnd* load = MakeGlassButton(d, this, ID_LOAD, "Load", {51296, 58496, 59552, 62506});
  uiWnd* cancel = MakeGlassButton(d, this, ID_CANCEL, "Cancel", {31328, 58496, 39584, 62506});
  ok = ok && MakePicture(d, this, 0, "TeamVersus_Window.tga", {48288, 40000, 64352, 44096}, 0x10000A01);
  m_sort = setup::MakeButton(d, this, ID_SORT, "", {49312, 40640, 51488, 43456}, "Chalk_Button.tga");
  ok = ok && MakeText(d, this, 0, "Sort By Date", {52000, 40640, 64000, 43456}, 0x10000200, 0xFFFFFFFF);
  uiWnd* rename = setup::MakeButton(d, this, ID_RENAME, IFText("Rename File"), {49888, 46208, 59168, 48768},
                                    "Small_Button.tga");
  uiWnd* del = setup::MakeButton(d, this, ID_DELETE, IFText("Delete File"), {49888, 50560, 59168, 53120},
                                 "Small_Button.tga");
  m_error = MakeText(d, this, ID_ERROR, "", {3808, 53461, 45408, 57216}, 0x10000001, 0xFFFF4040);
  ok = ok && MakeText(d, this, 0, "Note that players in the room must match the players in the game file",
                      {48288, 33493, 64864, 39040}, 0x10000001, 0xFFFFFFFF);
  ok = ok && m_files && m_players && load && cancel && m_sort && rename && del && m_error;
  uiWnd* const ring[] = {m_files, load, cancel, m_sort, rename, del};
  setup::LinkRing(ring, 6);
  return ok;
}

int32_t gwLoadOnline::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    OnInitDialog();
    return 1;
  }
  if (message == WM_COMMAND) {
    if (wParam == uiCommand(UI_CODE_CLICKED, ID_LOAD)) return OnOK(), 1;
    if (wParam == uiCommand(UI_CODE_CLICKED, ID_CANCEL)) return EndDialog(UI_RESULT_CANCEL), 1;
    if (wParam == uiCommand(UI_CODE_CLICKED, ID_SORT)) return FillList(nullptr), 1;
    if (wParam == uiCommand(UI_CODE_CLICKED, ID_RENAME)) return OnRename(), 1;
    if (wParam == uiCommand(UI_CODE_CLICKED, ID_DELETE)) return OnDelete(), 1;
    if (wParam == uiCommand(UI_CODE_ROWDBLCLK, ID_FILES)) return OnOK(), 1;
  }
  // The low 16 bits hold this dialog's id and the high 16 bits the request number. For a delete,
  // wParam is 513 * 65536 + 1041 = 33621009, which splits into request 513 and id 1041. A delete
  // also needs the result in lParam; a rename refills the list whatever the result.
  if (message == UIM_DLGCLOSED && (wParam & 0xFFFF) == (uint32_t)kDialogId) {
    const int request = (int)(wParam >> 16);
    if (request == kRequestRename) FillList(nullptr);
    if (request == kRequestDelete) OnDeleteConfirmed((int)lParam);
    if (m_files) m_files->Click();
    return 1;
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

void gwLoadOnline::OnTick(uint32_t wParam, uint32_t time) {
  uiDlg::OnTick(wParam, time);
  // m_requested lets the first tick ask at once; later requests wait until the difference exceeds
  // 10000. The unsigned subtraction survives a wrap of the clock: from 4294967000 to 9800 it gives
  // 296 + 9800 = 10096, so a request goes out.
  if (m_requested && time - m_lastRequest <= kRoomInterval) return;
  m_requested = true;
  m_lastRequest = time;
  geLogPrintf(g_MessageLogger, 0, 5, "Calling get rooms");
  links::ProfileDialogs().RequestRooms();
}

void gwLoadOnline::RoomListCallback(int count, const OnlineRoomUser* users) {
  gwLoadOnline* d = s_current;
  if (!d) return;
  // A null pointer or a count of zero or less gives an empty range, which empties m_room. This
  // comes before the test for the list control because OnOK matches players against m_room, not
  // against the rows shown.
  d->m_room.assign(users, users + (count > 0 && users ? count : 0));
  if (!d->m_players) return;
  d->m_players->ResetContent();
  for (const OnlineRoomUser& u : d->m_room) d->m_players->AddString(u.name.c_str());
  d->m_players->SetCurSel(-1);
}

const char* gwLoadOnline::ErrorText() const { return m_error ? m_error->GetCaption() : ""; }
// The caption alone does not tell whether an error is on screen, so the visible style is tested.
bool gwLoadOnline::ErrorShown() const { return m_error && (m_error->GetStyle() & UI_WS_VISIBLE); }

void gwLoadOnline::ShowError(const std::string& text) {
  if (!m_error) return;
  m_error->SetWindowText(text.c_str());
  m_error->ShowWindow(5);
}

void gwLoadOnline::OnInitDialog() {
  if (m_sort) {
    // The toggle style and the check are set before FillList, so the first list is sorted by date.
    m_sort->SetStyle(m_sort->GetStyle() | UI_PS_TOGGLE);
    m_sort->SetCheck(UI_PB_CHECKED);
  }
  setup::Show(m_error, false);
  FillList(nullptr);
}

// Rebuilds the rows from the folder, which is how renames and deletions become visible. With a
// null select no row is chosen here; otherwise the row whose name equals it exactly is selected.
void gwLoadOnline::FillList(const char* select) {
  if (!m_files) return;
  const bool byDate = m_sort && m_sort->GetCheck() == UI_PB_CHECKED;
  std::vector<IFFileEntry> files;
  IFGetFileList(IF_FILE_SAVED, "*.rho", &files, false);
  IFSortFileList(&files, byDate);
  m_files->ResetContent();
  for (const IFFileEntry& f : files) {
    const int row = m_files->AddString(f.name.c_str());
    if (select && f.name == select) m_files->SetCurSel(row);
  }
}

void gwLoadOnline::OnRename() {
  char name[260];
  if (!*ListText(m_files, m_files ? m_files->GetCurSel() : -1, name, sizeof(name))) return;
  uiDlgMan* man = m_manager ? m_manager : g_DlgMan;
  gwRenameFile* rename = new gwRenameFile(IF_FILE_SAVED, name);
  // Without a manager CreateDlg is not tried. A dialog that was not pushed is still owned here and
  // must be deleted; after Push it is not touched again.
  if (!man || !rename->CreateDlg(GetDisplay(), m_input, m_lang, this)) {
    delete rename;
    return;
  }
  man->Push(rename, kRequestRename);
}

void gwLoadOnline::OnDelete() {
  // The name is kept in m_pending because the answer arrives later, when another row may be
  // selected.
  if (!*ListText(m_files, m_files ? m_files->GetCurSel() : -1, m_pending, sizeof(m_pending))) return;
  char body[360];
  std::snprintf(body, sizeof(body), IFText("Are you sure you want to DELETE %s?"), m_pending);
  IFMessageBox(nullptr, 0, "Confirm Delete", body, "Delete", "Cancel", nullptr, false, false, kRequestDelete,
               true, false, 1);
}

void gwLoadOnline::OnDeleteConfirmed(int result) {
  char name[260];
  // The pending name is taken out and cleared before the result is tested, so a cancelled request
  // leaves nothing for a later message to delete.
  std::snprintf(name, sizeof(name), "%s", m_pending);
  m_pending[0] = 0;
  if (result != UI_RESULT_OK || !*name) return;
  DeleteGameFile(IF_FILE_SAVED, name);
  FillList(nullptr);
}

void gwLoadOnline::OnOK() {
  char name[260];
  if (!*ListText(m_files, m_files ? m_files->GetCurSel() : -1, name, sizeof(name))) return;
  if (m_error) m_error->SetWindowText("");
  ProfileDialogsLink& link = links::ProfileDialogs();
  char path[260];
  if (!IFIsFolderMemberName(name) ||
      !IFFormatPath(path, sizeof(path), "%s/%s", IFGetDataFolder(IF_FILE_SAVED), name)) {
    ShowError(IFText("The file is corrupt and can not be loaded"));
    return;
  }
  const OnlineSaveInfo info = link.ReadOnlineSave(path);
  // A negative type is a refusal: -1 means the save belongs to another player, and other negatives
  // are reported as corrupt.
  if (info.type < 0) {
    ShowError(IFText(info.type == -1 ? "You are not the player who saved this game and cannot load it."
                                     : "The file is corrupt and can not be loaded"));
    return;
  }
  char text[512];
  // Types 3 to 5 must match the session's event and room; type 1 sets the match name instead.
  // Other values, such as 0, 2 or 6, are logged and end the load.
  if (info.type >= 3 && info.type <= 5) {
    // Both sides of a comparison are cut to the same length, 48 for the event and 64 for the room,
    // so event names that share their first 48 characters count as equal.
    const std::string event = link.EventName().substr(0, 48), room = link.RoomName().substr(0, 64);
    if (event != info.event.substr(0, 48)) {
      std::snprintf(text, sizeof(text),
                    IFText("The event you are in (%s) does not match the event in the saved file (%s)"),
                    event.c_str(), info.event.substr(0, 48).c_str());
      ShowError(text);
      return;
    }
    if (room != info.room.substr(0, 64)) {
      std::snprintf(text, sizeof(text),
                    IFText("The online event room (%s) is not a match for the saved file (%s)"), room.c_str(),
                    info.room.substr(0, 64).c_str());
      ShowError(text);
      return;
    }
  } else if (info.type == 1) {
    link.SetMatchOnlineName(link.ClientName().substr(0, 32));
  } else {
    geLogPrintf(g_MessageLogger, 0, 0, "gwLoadOnline::OnOK - Whut Whoa - invalid file type = %d", info.type);
    return;
  }
  // Identities are the session's user ids; display names are only shown.
  auto roomUser = [&](int32_t id) -> const OnlineRoomUser* {
    // A negative id matches nobody. The result points into m_room and holds until RoomListCallback
    // next assigns it.
    for (const OnlineRoomUser& u : m_room)
      if (id >= 0 && u.userId == id) return &u;
    return nullptr;
  };
  std::string missing;
  // Collects the absent players so that one message can name them together: with ids 4, 7 and 9 in
  // the file and 7 in the room, it holds the names of 4 and 9 with a comma between them.
  for (const OnlineRoomUser& p : info.players)
    if (!roomUser(p.userId)) missing += (missing.empty() ? "" : ", ") + p.name;
  if (!missing.empty()) {
    std::snprintf(text, sizeof(text), IFText("The following players are not present in the room: %s"),
                  missing.c_str());
    ShowError(text);
    return;
  }
  if (!IFLoadGameFile(IF_FILE_SAVED, name, false)) {
    ShowError(IFText("The file is corrupt and can not be loaded"));
    return;
  }
  const int count = g_Game ? (int)g_Game->h_PlayerCount : 0;
  // The loop below uses i for both info.players and g_UIPlayers, so the count must equal the size
  // of the first and fit the second. A null g_Game counts as 0 players.
  if (count != (int)info.players.size() || count > kUIPlayerSlots) {
    ShowError(IFText("The file is corrupt and can not be loaded"));
    return;
  }
  for (int i = 0; i < count; ++i) {
    const OnlineRoomUser* u = roomUser(info.players[(size_t)i].userId);
    if (!u) {
      geLogPrintf(g_MessageLogger, 0, 0,
                  "gwLoadOnline::OnOK - Whut Whoa - player in load file did not match a current player");
      return;
    }
    g_UIPlayers[i].onlineId = u->userId;
    g_UIPlayers[i].onlineTag = u->tag;
    UI_SetPlayerPicture(&g_UIPlayers[i], true);
  }
  link.SendGameState();
  uiDlgMan* man = m_manager ? m_manager : g_DlgMan;
  if (man) man->PopAll(true);
  EndDialog(UI_RESULT_OK);
}
