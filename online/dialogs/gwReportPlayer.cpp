/*
 * Runs two lobby dialogs: one collects a reason and a duration against a player and sends them to
 * the lobby with recent chat, the other is a card describing a room. In each, CreateDlg builds the
 * controls with placeholder text, and WM_INITDIALOG then finishes the set-up. The player dialog
 * closes the chat input while it is up and restores it on both ways out, OK and Cancel. The card
 * is filled on demand by ShowRoomInfo, which overwrites the lines CreateDlg made and so has to run
 * after it.
 */
#include "online/dialogs/gwReportPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "dialogs/interface/IFGameTypes.h"
#include "dialogs/setup/SetupLink.h"
#include "engine/lang/geLang.h"
#include "engine/log/geMessageLogger.h"
#include "engine/strings/geStrings.h"
#include "online/chat/Chat.h"
#include "physics/table/TableSettings.h"
#include "ui/frontend/feBuild.h"
#include "ui/toolkit/uiEditBox.h"
#include "ui/toolkit/uiMessages.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiText.h"
#include "ui/toolkit/uiTextList.h"

using fe::kArtArchive;
using fe::kArtFolder;

namespace {

// In derives the dialog's width of 47104 and height of 34389 from these edges, so changing them
// rescales the child controls as well.
constexpr int32_t kL = 9248, kT = 15573, kR = 56352, kB = 49962;
// Turns fractions of the dialog into offsets from its own top left corner, which is why kL and kT
// are not added. A left edge of 0.05 gives 0.05 * 47104 = 2355 after truncation.
geRect In(double l, double t, double r, double b) {
  const double w = kR - kL, h = kB - kT;
  return geRect{(int32_t)(l * w), (int32_t)(t * h), (int32_t)(r * w), (int32_t)(b * h)};
}

struct ModeText {
  const char *title, *body, *ok;
};
// Indexed by mode - 1, so the rows must keep the order REPORT, MUTE, KICK, TOSS of the enum, which
// starts at 1.
const ModeText kModes[4] = {
    {"Report Player",
     "You are reporting a player to the moderators and a chat log will be included. To continue type in a "
     "reason "
     "and press Report, abort by pressing Cancel.",
     "Report"},
    {"Mute Player",
     "You are muting a player for the specified time period and nobody in the lobby will see their chat. To "
     "continue type in a reason and press Mute, abort by pressing Cancel.",
     "Mute"},
    {"Kick Player",
     "You are kicking a player off the online system for the time period specified below. To continue type "
     "in a "
     "reason and press Kick, abort by pressing Cancel.",
     "Kick"},
    {"Toss Player",
     "You are tossing a player out of a room. To continue press Toss, abort by pressing Cancel.", "Toss"},
};
// Duration computes the seconds from the row number alone, so these rows have to stay five minutes
// apart.
const char* const kMuteRows[6] = {"5 Minutes",  "10 Minutes", "15 Minutes",
                                  "20 Minutes", "25 Minutes", "30 Minutes"};
// Paired by position with kSeconds in Duration: row 3, "6 Hours", is sent as 21600.
const char* const kKickRows[6] = {"1 Hour", "2 Hours", "4 Hours", "6 Hours", "12 Hours", "24 Hours"};
const uint32_t kButtonShades[5] = {0xFFFFFF, 0xE0E0E0, 0xD3D3D3, 0x7F7F7F, 0x3F3F3F};

// Passes over a missing control, so callers can hand in the result of GetDlgItem unchecked.
void Show(uiWnd* w, bool show) {
  if (w) w->ShowWindow(show ? 5 : 0);
}

}  // namespace

// Without a user the fields keep their defaults: key -1, player id 0xFFFF and an empty name. A
// name longer than 31 characters is cut and still terminated.
gwReportPlayer::gwReportPlayer(const LobbyUser* user, int mode) : m_mode(mode) {
  if (user) {
    m_key = user->key;
    m_playerId = user->playerId;
    std::snprintf(m_name, sizeof m_name, "%s", user->name);
  }
}

// Makes the controls of all four modes at once; OnInitDialog later hides those the mode has no use
// for and replaces the captions. Returns false if the dialog or any one control could not be made.
bool gwReportPlayer::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  const geRect layout{kL, kT, kR, kB};
  if (!Create(display, parent, &layout, "Message Box", UI_TYPE_DIALOG, 0x10000800, 0x20, kDialogId, 0))
    return false;
  SetInputObjects(input, lang);
  SetFontByName("Verdana11K0_AA", kArtFolder, kArtArchive);
  SetTextColor(0xFFFFFF00);
  SetBkColor(0xFFD3D3D3);
  SetShadowColor(0xFF000000);
  SetShadowOffset(11, 15);
  SetShadowMode(1);
  const uint32_t frame[5] = {0xFFFFFF, 0xB8B8B8, 0x808080, 0x686868, 0};
  SetFrameColors(frame);
  bool ok = true;
  // Folds each control's success into ok and passes the pointer through, so one failure makes the
  // final result false while the remaining controls are still attempted.
  auto make = [&](uiWnd* w) {
    ok = ok && w;
    return w;
  };
  uiWnd* panel = make(fe::Make<uiPicture>(display, this, UI_TYPE_PICTURE, In(0, 0, 1, 1), 0, "", nullptr,
                                          "TournamentMessage_Window.tga", 0x10000241));
  make(fe::Make<uiText>(display, this, UI_TYPE_TEXT, In(0.05, 0.04, 0.95, 0.15), ID_TITLE, "Report Player",
                        "Verdana20K0_AA", nullptr, 0x10000201, 0x200020));
  make(fe::Make<uiText>(
      display, this, UI_TYPE_TEXT, In(0.06, 0.19, 0.94, 0.40), ID_BODY,
      "You are reporting the player shown below to moderators. To continue type in a reason and "
      "press OK, abort by pressing Cancel.",
      "Verdana11K0_AA", nullptr, 0x10001201, 0x20));
  for (int id : {ID_TITLE, ID_BODY})
    if (uiWnd* t = GetDlgItem(id)) t->SetTextColor(0xFFFFFFFF);
  struct Btn {
    int id;
    const char* caption;
    double l, r;
  };
  for (const Btn& btn : {Btn{ID_CANCEL, "Cancel", 0.05, 0.30}, Btn{ID_OK, "Report", 0.70, 0.95}}) {
    const int id = btn.id;
    const char* caption = btn.caption;
    const double l = btn.l, r = btn.r;
    uiWnd* b = make(fe::Make<uiPictureButton>(display, this, UI_TYPE_PICTUREBUTTON, In(l, 0.84, r, 0.96), id,
                                              caption, "Times New Roman18K0_AA", "Glassy_Button.tga",
                                              0x10010841, 0x200000));
    if (b) {
      b->SetTextColor(0xFFFFFFFF);
      b->SetBkColor(0xFFD3D3D3);
      b->SetShadowColor(0x99000000);
      b->SetShadowOffset(11, 22);
      b->SetShadowMode(4);
      b->SetFrameColors(kButtonShades);
    }
  }
  make(fe::Make<uiPicture>(display, this, UI_TYPE_PICTURE, In(0.05, 0.155, 0.95, 0.17), 0, "", nullptr,
                           "Divider.tga", 0x10000311));
  make(fe::Make<uiPicture>(display, this, UI_TYPE_PICTURE, In(0.25, 0.55, 0.95, 0.65), ID_REASON_FRAME, "",
                           nullptr, "OvalTextBox.tga", 0x10000A41, 0x200000));
  uiWnd* reason = make(fe::Make<uiEditBox>(display, this, UI_TYPE_EDITBOX, In(0.27, 0.56, 0.93, 0.64),
                                           ID_REASON, "", "Verdana11K0_AA", nullptr, 0x10018000, 0x900020));
  if (reason) reason->SetTextColor(0xFFFFFFFF), reason->SetBkColor(0xFF000000);
  make(fe::Make<uiPicture>(display, this, UI_TYPE_PICTURE, In(0.05, 0.55, 0.23, 0.65), ID_REASON_LABEL,
                           "Reason", "Verdana11K0_AA", "GreenGlassyTextBox.tga", 0x10000A41, 0x200000));
  make(fe::Make<uiPicture>(display, this, UI_TYPE_PICTURE, In(0.25, 0.69, 0.70, 0.79), ID_DURATION_FRAME, "",
                           nullptr, "QuickPlaySmall_Window.tga", 0x10000A41));
  make(fe::Make<uiPicture>(display, this, UI_TYPE_PICTURE, In(0.05, 0.69, 0.23, 0.79), ID_TIME_LABEL, "Time",
                           "Verdana11K0_AA", "GreenGlassyTextBox.tga", 0x10000A41, 0x200000));
  // Created empty, because its rows depend on the mode; OnInitDialog adds them.
  uiWnd* durations =
      make(fe::Make<uiTextList>(display, this, UI_TYPE_TEXTLIST, In(0.26, 0.70, 0.69, 0.78), ID_DURATIONS, "",
                                "Verdana11K0_AA", nullptr, 0x10010041, 0xA11020));
  if (durations) {
    durations->SetTextColor(0xFFFFFF00);
    durations->SetBitmap("LeftArrow_Button.tga", kArtFolder, kArtArchive, 1);
    durations->SetBitmap("RightArrow_Button.tga", kArtFolder, kArtArchive, 2);
  }
  if (uiWnd* t =
          make(fe::Make<uiText>(display, this, UI_TYPE_TEXT, In(0.05, 0.43, 0.30, 0.51), ID_PLAYER_LABEL,
                                "Player:", "Verdana13K0_AA", nullptr, 0x1000120E, 0x20)))
    t->SetTextColor(0xFFF9BB4A);
  if (uiWnd* t = make(fe::Make<uiText>(display, this, UI_TYPE_TEXT, In(0.32, 0.43, 0.95, 0.51), ID_NAME,
                                       "Player in trouble", "Verdana13K0_AA", nullptr, 0x1000120C, 0x20)))
    t->SetTextColor(0xFFFFFFFF);
  auto w = [&](int id) { return GetDlgItem(id); };
  auto link = [&](int id, int a, int b) {
    if (uiWnd* c = w(id)) c->SetFocusLink(LINK_3, w(a)), c->SetFocusLink(LINK_4, w(b));
  };
  // Following LINK_4 gives the ring reason (40), durations (49), OK (3), Cancel (5) and back to
  // 40, and LINK_3 runs it backwards. A control added to the ring needs the links of both its
  // neighbours changed too.
  link(5, 3, 40), link(3, 49, 5), link(40, 5, 49), link(49, 40, 3);
  // The panel is not part of the ring, but its LINK_4 leads into it at the reason box.
  if (panel) panel->SetFocusLink(LINK_4, w(40));
  return ok;
}

// Fits the controls to the mode, then resets the reason box, shows the player's name and closes
// the chat input. A mode outside 1 to 4 skips the first step and leaves the placeholder captions
// and all controls as created.
void gwReportPlayer::OnInitDialog() {
  const bool known = m_mode >= REPORT && m_mode <= TOSS;
  if (known) {
    const ModeText& t = kModes[m_mode - 1];
    if (uiWnd* w = GetDlgItem(ID_TITLE)) w->SetWindowText(t.title);
    if (uiWnd* w = GetDlgItem(ID_BODY)) w->SetWindowText(t.body);
    if (uiWnd* w = GetDlgItem(ID_OK)) w->SetWindowText(t.ok);
    const bool timed = m_mode == MUTE || m_mode == KICK;
    for (int id : {ID_TIME_LABEL, ID_DURATION_FRAME, ID_DURATIONS}) Show(GetDlgItem(id), timed);
    if (auto* list = dynamic_cast<uiTextList*>(GetDlgItem(ID_DURATIONS)); list && timed) {
      list->ResetContent();
      for (const char* row : m_mode == MUTE ? kMuteRows : kKickRows) list->AddString(row);
      // Selecting the first row gives Duration a valid row even if the user never touches the
      // list: 300 seconds for a mute, 3600 for a kick.
      list->SetCurSel(0);
    }
    // For a toss the reason box is hidden but still exists, so OnOK reads it like any other and
    // gets the empty text set below.
    for (int id : {ID_REASON_LABEL, ID_REASON_FRAME, ID_REASON}) Show(GetDlgItem(id), m_mode != TOSS);
  }
  if (auto* reason = dynamic_cast<uiEditBox*>(GetDlgItem(ID_REASON))) {
    reason->Click();
    reason->SetLimitWidth(0);
    // Has to agree with the buffer in OnOK, which holds kReasonMax characters plus the terminator.
    reason->SetLimitText(kReasonMax);
    reason->SetText("");
    reason->SetStyle((reason->GetStyle() & ~0x800u) | 0x400u);
  }
  if (uiWnd* w = GetDlgItem(ID_NAME)) w->SetWindowText(m_name);
  // The state must be saved before the input is closed; read afterwards, it would say closed and
  // ReopenInput would have nothing to restore.
  m_inputWasOpen = g_CurrentChat && g_CurrentChat->IsInputOpen();
  if (g_CurrentChat) g_CurrentChat->SetInputOpen(false);
  SetStyle(GetStyle() | UI_DS_ESCAPECANCELS);
}

// Works from the selected row and the mode. A mute on row 2, "15 Minutes", gives 300 * 3 = 900,
// and with no row selected 0. A toss ignores the list, which is hidden for it, and gives 3600. The
// cast is needed to call GetDlgItem from a const method; the list is only read.
int gwReportPlayer::Duration() const {
  auto* list = dynamic_cast<uiTextList*>(const_cast<gwReportPlayer*>(this)->GetDlgItem(ID_DURATIONS));
  const int row = list ? list->GetCurSel() : -1;
  switch (m_mode) {
    case MUTE:
      return row >= 0 ? 300 * (row + 1) : 0;
    case KICK:
    case TOSS: {
      static const int kSeconds[6] = {3600, 7200, 14400, 21600, 43200, 86400};
      // Rows 0 and -1 both end in the 3600 branch, so kSeconds is indexed with 1 to 5 only.
      return m_mode == KICK && row >= 1 && row <= 5 ? kSeconds[row] : 3600;
    }
    default:
      return 0;  // a report carries no duration
  }
}

// An input that was closed before the dialog opened stays closed. g_CurrentChat is tested again
// because it may have changed while the dialog was up.
void gwReportPlayer::ReopenInput() {
  if (m_inputWasOpen && g_CurrentChat) g_CurrentChat->SetInputOpen(true);
}

// Ends with UI_RESULT_OK on either branch, so that result tells the caller which button was
// pressed, not that a command went out.
void gwReportPlayer::OnOK() {
  char reason[kReasonMax + 1] = {};
  if (auto* box = dynamic_cast<uiEditBox*>(GetDlgItem(ID_REASON))) box->GetText(reason, sizeof reason);
  LobbyC* lobby = GetChatHost().Lobby();
  // The log is sent as a fixed block of 16384 bytes, whatever the chat's length, so a lobby whose
  // packetMax is smaller gets no command.
  if (lobby && lobby->packetMax >= kLogBytes) {
    // Zero filled, so that without a current chat the log is an empty string.
    std::vector<char> log(kLogBytes, 0);
    if (g_CurrentChat) g_CurrentChat->CopyRecentText(log.data(), kLogBytes);
    // The mode number itself is the first argument, so renumbering the Mode enum would change what
    // the lobby receives.
    lobby->SendCommand(m_mode, m_playerId, m_key, reason, Duration(), log.data());
  } else {
    geLogPrintf(g_MessageLogger, 0, 0, "gwReportPlayer::OnOK - Whut Whoa - report text > packet maximum");
  }
  ReopenInput();
  EndDialog(UI_RESULT_OK);
}

// Restores the chat input first, then leaves the rest of cancelling to the base class.
bool gwReportPlayer::OnCancel() {
  ReopenInput();
  return uiDlg::OnCancel();
}

int32_t gwReportPlayer::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    OnInitDialog();
    return 1;
  }
  // The high 16 bits of wParam carry the notification code and the low 16 the control's id. Clicks
  // on other controls go on to uiDlg.
  if (message == WM_COMMAND && (wParam >> 16) == UI_CODE_CLICKED) {
    const int id = (int)(wParam & 0xFFFF);
    if (id == ID_OK) return OnOK(), 1;
    if (id == ID_CANCEL) return OnCancel(), 1;
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

// ---- the room card

bool gwRoomPopup::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  // The card is 35200 wide and 17067 high; the lambda below scales fractions by that size, so
  // children are placed relative to the card's corner.
  constexpr int32_t l = 21792, t = 28885, r = 56992, b = 45952;
  const geRect layout{l, t, r, b};
  if (!Create(display, parent, &layout, "", UI_TYPE_DIALOG, 0x10040000, 0, kDialogId, 0)) return false;
  SetInputObjects(input, lang);
  SetFontByName("Verdana9K0_AA", kArtFolder, kArtArchive);
  SetTextColor(0xFFFFFFFF);
  SetBkColor(0xFFD3D3D3);
  const uint32_t shades[5] = {0x5EA8BE, 0x86BECE, 0, 0x54A3BA, 0x377688};
  SetFrameColors(shades);
  auto in = [&](double a, double c, double e, double f) {
    return geRect{(int32_t)(a * (r - l)), (int32_t)(c * (b - t)), (int32_t)(e * (r - l)),
                  (int32_t)(f * (b - t))};
  };
  bool ok = fe::Make<uiPicture>(display, this, UI_TYPE_PICTURE, in(0.03, 0.20, 0.97, 0.23), ID_DIVIDER, "",
                                nullptr, "FadeDivider.tga", 0x10000211) != nullptr;
  uiWnd* name =
      fe::Make<uiPictureButton>(display, this, UI_TYPE_PICTUREBUTTON, in(0.03, 0.03, 0.97, 0.19), ID_NAME,
                                "My 9-Ball Palace", "Verdana12K0_AA", nullptr, 0x10000A10, 0x20);
  if (name) name->SetMargins(4, 0, 0, 0, 0);
  ok = ok && name;
  // Lines are 0.10 high and 0.105 apart: id 31 starts at 0.25 and id 37 at 0.25 + 6 * 0.105 =
  // 0.88, ending at 0.98. There is no room for an eighth line at this spacing.
  for (int id = ID_FIRST_TEXT; id <= ID_LAST_TEXT; ++id) {
    const double top = 0.25 + (id - ID_FIRST_TEXT) * 0.105;
    uiWnd* text = fe::Make<uiText>(display, this, UI_TYPE_TEXT, in(0.04, top, 0.96, top + 0.10), id,
                                   "Free Format Text", "Verdana9K0_AA", nullptr, 0x10000000, 0x820);
    if (text) text->SetTextColor(0xFFFFFFFF);
    ok = ok && text;
  }
  return ok;
}

int32_t gwRoomPopup::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_KILLFOCUS) {
    // The parent is told first, and the message then still reaches uiDlg below.
    if (GetParent()) GetParent()->NotifyMsg(MSG_LOST_FOCUS, 0, 0);
  } else if (message == WM_INITDIALOG) {
    const float half = 0.5f;
    // Ids 31 to 36 get a column stop at half the width for text after a tab. Id 37 is left out: it
    // takes the list of players, which has no tab.
    for (int id = ID_FIRST_TEXT; id <= 36; ++id)
      if (uiWnd* w = GetDlgItem(id)) w->SetColumnFractions(1, &half);
    return 1;
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

void gwRoomPopup::ApplyFontSize() {
  const int d = GetChatHost().GetPref(23) - 4;
  // From preference 4 upwards each step is one font: 4 gives 2 and 5 gives 3. Below 4 two steps
  // make one font: 3 and 2 give 1, 1 and 0 give 0. floor is needed because integer division would
  // round -1 / 2 to 0 and leave 3 at the same font as 4.
  const int k = std::max(0, d >= 0 ? d + 2 : (int)std::floor(d / 2.0) + 2);
  for (int id = ID_FIRST_TEXT; id <= ID_LAST_TEXT; ++id)
    if (uiWnd* w = GetDlgItem(id))
      w->SetFontByName(ChatFontName(std::min(k, CHAT_FONT_COUNT - 1)), kArtFolder, kArtArchive);
  // The room's name is three fonts up from the lines, held to the last font like them.
  if (uiWnd* w = GetDlgItem(ID_NAME))
    w->SetFontByName(ChatFontName(std::min(k + 3, CHAT_FONT_COUNT - 1)), kArtFolder, kArtArchive);
}

void gwRoomPopup::SetScale(float scale) {
  // Goes by child index and not by id, so the divider and the name are scaled along with the text
  // lines.
  for (uint32_t i = 0; i < GetChildCount(); ++i) PlaceChild(GetChild(i), scale, scale, 17, 17, scale, scale);
}

void gwRoomPopup::ShowRoomInfo(const LobbyRoom* room) {
  // Stored even when null, so Room() reports that no room is set, while the old text stays on the
  // card.
  m_room = room;
  if (!room) return;
  // Without a language object the English text is used as it stands.
  auto tr = [this](const char* text) { return m_lang ? m_lang->GetText(text) : text; };
  auto put = [this](int id, const char* text) {
    if (uiWnd* w = GetDlgItem(id)) w->SetWindowText(text);
  };
  const uint32_t white = 0xFFFFFFFFu;  // "-1" in the colour markup
  char line[128];
  // 1. The players at the room's table.
  constexpr int kNames = 16, kNameSize = 60;
  char names[kNames * (kNameSize + 1)] = {};
  // Each name has a slot of 61 bytes, 60 characters and a terminator, so name i starts at i * 61.
  // The count is needed by the play mode line too, which is why the card's last line is filled
  // first.
  const int count = g_Lobby ? g_Lobby->GetRoomPlayerNames((int)room->id, names, kNames, kNameSize) : 0;
  char players[256] = {};
  GE_strcat_s(players, sizeof players, tr("Players: "));
  for (int i = 0; i < count; ++i) {
    GE_strcat_s(players, sizeof players, names + i * (kNameSize + 1));
    GE_strcat_s(players, sizeof players, i + 1 < count ? "\x03, " : "\x03");
  }
  put(37, players);
  // 2. The play mode.
  static const char* const kModes[5] = {"Match", "Challenge", "Tournament", "Ladder", "League"};
  const char* mode = room->playMode < 5 ? kModes[room->playMode] : "Unknown";
  GE_snprintf(line, sizeof line, tr("Play Mode: \x02%x%s\x03\tEligible Players: \x02%x%d\x03"), white,
              tr(mode), white, count);
  put(31, line);
  // 3. The game and the location.
  const char* game = room->gameType == 0 ? tr("In Setup") : IFGetGameNameOrUnknown(room->gameType);
  char location[33];
  // The precision stops the read after 32 bytes, so the field need not be terminated; the 33rd
  // byte of the buffer takes the terminator. The table's name and the room's title are copied the
  // same way.
  std::snprintf(location, sizeof location, "%.32s", room->location);
  GE_snprintf(line, sizeof line, tr("Game: \x02%x%s\x03\tLocation: \x02%x%s\x03"), white, game, white,
              location);
  put(32, line);
  // 4. The table the room's set-up resolves to in its location, and the set-up's kind.
  const LobbyRoomTable& t = room->table;
  char tableName[33];
  std::snprintf(tableName, sizeof tableName, "%.32s", t.name);
  const TableSettings requested(tableName, t.tableChoice, t.cloth, t.tableSpeed, t.cushionSpeed,
                                t.pocketWidth, t.cushionCut, t.cushionGrab, t.slip);
  TableSettings resolved;
  int roomIndex = -1;
  SetupRoom r;
  // Stops at the first set-up room named like the location. If none matches, roomIndex stays -1
  // and is passed on as such.
  for (int i = 0, n = links::Setup().RoomCount(); i < n && roomIndex < 0; ++i)
    if (links::Setup().Room(i, &r) && r.name == location) roomIndex = i;
  links::Setup().ResolveTable(roomIndex, room->gameType, requested, &resolved);
  static const char* const kSetups[4] = {"Novice Table", "Club Table", "Tournament Table", "Custom Table"};
  const char* setup = t.tableChoice >= 0 && t.tableChoice < 4 ? kSetups[t.tableChoice] : "Unknown";
  // Shows the resolved table's name, which may differ from the one in the room record, while the
  // kind of set-up comes from the record's tableChoice.
  GE_snprintf(line, sizeof line, tr("Table: \x02%x%s\x03\tTable Setup: \x02%x%s\x03"), white,
              resolved.tableName, white, tr(setup));
  put(33, line);
  // 5. The shot clock.
  if (room->shotClock == 0)
    GE_snprintf(line, sizeof line, tr("Shot Clock: \x02%x%s\x03"), white, tr("Off"));
  else
    GE_snprintf(line, sizeof line,
                tr("Shot Clock \x02%x%d\x03,  Extensions: \x02%x%d\x03, Ext Time: \x02%x%d\x03"), white,
                room->shotClock, white, room->extensions, white, room->extensionTime);
  put(34, line);
  // 6. The queue of a challenge room; the privacy of the room beside it.
  if (room->playMode == 1)
    GE_snprintf(line, sizeof line, "Queue Length: %d\n", room->queueLength);
  else
    line[0] = 0;
  // Written even when empty, so a card that last showed a challenge room does not keep its queue
  // length.
  put(35, line);
  GE_snprintf(line, sizeof line, tr("Private: \x02%x%s\x03\n"), white,
              room->access[0] ? tr("Yes") : tr("No"));
  put(36, line);
  char title[65];
  std::snprintf(title, sizeof title, "%.64s", room->name);
  put(ID_NAME, title);
}

// Changes only the third of the five frame shades. The name button's shades are read separately,
// so its other four are not replaced by the card's.
void gwRoomPopup::ApplyTheme(const LobbyTheme* theme) {
  if (!theme) return;
  uint32_t shades[5];
  GetFrameColors(shades);
  shades[2] = theme->cardShade;
  SetFrameColors(shades);
  if (uiWnd* name = GetDlgItem(ID_NAME)) {
    name->GetFrameColors(shades);
    shades[2] = theme->cardShade;
    name->SetFrameColors(shades);
  }
}
