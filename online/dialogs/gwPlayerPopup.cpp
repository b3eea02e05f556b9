/*
 * Fills a small player card and turns its buttons into messages to the parent dialog, web links or
 * ignore calls. CreateDlg builds the controls with placeholder captions; SetUser copies a lobby
 * record into m_user and sets texts, pictures and visibility from it, from the local user's rights
 * and from the lobby's options. Commands are ignored until a user is set, and they then act on
 * that copy, not on the lobby's live table. The parent reads the same copy through User() when a
 * message arrives.
 */
#include "online/dialogs/gwPlayerPopup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "online/chat/Chat.h"
#include "online/dialogs/ChatDialogsLink.h"
#include "ui/frontend/feBuild.h"
#include "ui/frontend/gwMsgBox.h"
#include "ui/toolkit/uiComboBox.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiMessages.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiText.h"

using fe::kArtArchive;
using fe::kArtFolder;

namespace {

const uint32_t kCardShades[5] = {0x5EA8BE, 0x88BECC, 0, 0x54A3BA, 0x377688};
const uint32_t kButtonShades[5] = {0x100FFF, 0xF0F0E0, 0xE3E3D3, 0x8F8F7F, 0x4F4F3F};
const uint32_t kLinkShades[5] = {0x6EB8BE, 0xFCC042, 0, 0xC18A12, 0x825E0C};
// The card's layout rectangle on the reference display, in 16.16 fractions.
constexpr int32_t kL = 40736, kT = 38357, kR = 64736, kB = 62677;

// A rectangle given in fractions of the card.
geRect In(double l, double t, double r, double b) {
  // Turns card fractions into 16.16 offsets from the card's own corner, so kL and kT are not
  // added. The card is 24000 wide and 24320 high: a left of 0.03 gives 720, a top of 0.05 gives
  // 1216, and a bottom of 0.42 gives 10214 after truncation.
  const double w = kR - kL, h = kB - kT;
  return geRect{(int32_t)(l * w), (int32_t)(t * h), (int32_t)(r * w), (int32_t)(b * h)};
}

// Accepts null, because CreateDlg passes the result of a creation straight in and goes on after a
// failure.
void Button(uiWnd* b, bool away = false) {
  if (!b) return;
  b->SetTextColor(0xFFFFFFFF);
  b->SetBkColor(0xFFD3D3D3);
  b->SetShadowColor(0xFF000000);
  b->SetShadowOffset(away ? 11 : 15, 15);
  b->SetShadowMode(1);
  b->SetFrameColors(kButtonShades);
}

void LinkLook(uiWnd* b) {
  if (!b) return;
  b->SetTextColor(0xFF9095FF);
  b->SetBkColor(0xFFD3D3D3);
  b->SetShadowMode(0);
  b->SetFrameColors(kLinkShades);
  b->SetMargins(4, 0, 0, 0, 0);
}

void Show(uiWnd* w, bool show) {
  // The toolkit's ShowWindow takes 5 to show and 0 to hide, the values Win32 uses for SW_SHOW and
  // SW_HIDE.
  if (w) w->ShowWindow(show ? 5 : 0);
}

struct Role {
  const char* title;
  const char* icon;
};

// The first match wins, so the order of the tests is the order of precedence: a moderator who is
// also a spectator is titled Moderator.
Role RoleOf(const LobbyUser& u) {
  const int f = u.flags;
  if (f & LOBBY_SUPER_ADMIN) return {"Super Admin", "Admin_Icon.tga"};
  // Needs all three bits. With just two of them, as in 0x30000, the test fails and the later
  // titles are tried.
  if ((f & 0x70000) == 0x70000) return {"Event Director", "Admin_Icon.tga"};
  if (f & LOBBY_TOURNAMENT_DIRECTOR) return {"Tournament Director", "Admin_Icon.tga"};
  if (f & LOBBY_LADDER_DIRECTOR) return {"Ladder Director", "Admin_Icon.tga"};
  if (f & LOBBY_LEAGUE_DIRECTOR) return {"League Director", "Admin_Icon.tga"};
  if (f & LOBBY_MODERATOR) return {"Moderator", "Admin_Icon.tga"};
  if (f & LOBBY_COMPETITOR) return {"Competitor", "Competitor_Icon.tga"};
  if (f & LOBBY_SPECTATOR) return {"Spectator", "Spectator_Icon.tga"};
  // A table of -1 means the player sits at none. A seated player without a matching flag gets an
  // empty title and no icon.
  if (u.table == -1) return {"Chatter", nullptr};
  return {"", nullptr};
}

LobbyC* Lobby() { return GetChatHost().Lobby(); }

// Returns null without a lobby or a user table, or when myIndex is out of range. The result points
// into the lobby's own table, so use it at once and don't keep it.
const LobbyUser* LocalUser() {
  LobbyC* l = Lobby();
  return l && l->users && l->myIndex >= 0 && l->myIndex < l->userCount ? &l->users[l->myIndex] : nullptr;
}

}  // namespace

// Upper bounds are exclusive: 1199 is a Rookie and 1200 a D Player, while 2000 and above is
// Champion. Zero and negative ratings count as unrated.
const char* RatingClassName(int rating) {
  if (rating <= 0) return "Unrated";
  if (rating < 1200) return "Rookie";
  if (rating < 1350) return "D Player";
  if (rating < 1550) return "C Player";
  if (rating < 1750) return "B Player";
  if (rating < 1900) return "A Player";
  if (rating < 2000) return "Professional";
  return "Champion";
}

gwPlayerPopup::gwPlayerPopup() = default;

// Returns false if the dialog or one of its controls can't be made, but a failed control doesn't
// stop the others from being built. The captions are samples that SetUser replaces for the name,
// role, rating, location and country.
bool gwPlayerPopup::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  const geRect layout{kL, kT, kR, kB};
  if (!Create(display, parent, &layout, "", UI_TYPE_DIALOG, 0x10040000, 0, kDialogId, 0)) return false;
  SetInputObjects(input, lang);
  SetFontByName("Verdana9K0_AA", kArtFolder, kArtArchive);
  SetTextColor(0xFFFFFFFF);
  SetBkColor(0xFFD3D3D3);
  SetFrameColors(kCardShades);
  bool ok = true;
  // These helpers clear ok on a null control and still return it, so a caller that styles the
  // result must accept null.
  auto picture = [&](int id, const char* file, const geRect& r, uint32_t style, const char* caption = "",
                     const char* font = nullptr, uint32_t ex = 0) {
    uiWnd* w = fe::Make<uiPicture>(display, this, UI_TYPE_PICTURE, r, id, caption, font, file, style, ex);
    ok = ok && w;
    return w;
  };
  auto button = [&](int id, const char* caption, const geRect& r, uint32_t style, const char* file,
                    const char* font = "Verdana9K0_AA", uint32_t ex = 0) {
    uiWnd* w = fe::Make<uiPictureButton>(display, this, UI_TYPE_PICTUREBUTTON, r, id, caption, font, file,
                                         style, ex);
    ok = ok && w;
    return w;
  };
  auto text = [&](int id, const char* caption, const geRect& r, uint32_t style, const char* font) {
    uiWnd* w = fe::Make<uiText>(display, this, UI_TYPE_TEXT, r, id, caption, font, nullptr, style, 0x20);
    if (w) w->SetTextColor(0xFFFFFFFF);
    ok = ok && w;
    return w;
  };
  picture(ID_PICTURE, "DefaultPlayerLogo.tga", In(0.03, 0.05, 0.30, 0.42), 0x10000311);
  picture(ID_DIVIDER, "FadeDivider.tga", In(0.03, 0.545, 0.97, 0.56), 0x10000211);
  Button(button(ID_MUTE, "Mute", In(0.03, 0.84, 0.33, 0.95), 0x10000811, "Small_Button.tga"));
  Button(button(ID_TOSS, "Toss", In(0.67, 0.84, 0.97, 0.95), 0x10000811, "Small_Button.tga"));
  LinkLook(button(ID_NAME, "012345678901234567890", In(0.33, 0.04, 0.97, 0.16), 0x10000A10, nullptr,
                  "Verdana12K0_AA", 0x20));
  picture(ID_FLAG, "united-states.tga", In(0.03, 0.445, 0.13, 0.525), 0x10000211);
  auto* ladders = fe::Make<uiComboBox>(display, this, UI_TYPE_COMBOBOX, In(0.03, 0.58, 0.60, 0.67),
                                       ID_LADDERS, "Ladder Challenge", "Verdana9K0_AA",
                                       "QuickPlaySmall_Window.tga", 0x10010011, 0x220);
  ok = ok && ladders;
  if (ladders) {
    ladders->SetTextColor(0xFFFFFFFF);
    ladders->SetBkColor(0xFFC0C0C0);
    ladders->SetMargins(5, 5, 5, 5, 0);
  }
  Button(button(ID_REPORT, "Report", In(0.35, 0.71, 0.65, 0.82), 0x10000811, "Small_Button.tga"));
  Button(button(ID_PRIVATE_CHAT, "Private Chat", In(0.03, 0.71, 0.33, 0.82), 0x10000811, "Small_Button.tga"));
  Button(button(ID_IGNORE, "Ignore", In(0.67, 0.71, 0.97, 0.82), 0x10001811, "Small_Button.tga"));
  text(ID_COUNTRY, "United States of America Land of the Free", In(0.15, 0.445, 0.97, 0.525), 0x10000202,
       "Verdana8K0_AA");
  Button(button(ID_KICK, "Kick", In(0.35, 0.84, 0.65, 0.95), 0x10000811, "Small_Button.tga"));
  text(ID_AWAY_LABEL, "Away", In(0.62, 0.58, 0.82, 0.67), 0x10000202, "Verdana9K0_AA");
  Button(button(ID_AWAY, "", In(0.84, 0.58, 0.95, 0.67), 0x10011811, "Chalk_Button.tga", "Verdana11K0_AA",
                0x300000),
         true);
  if (uiWnd* role =
          text(ID_ROLE, "Tournament Director", In(0.33, 0.17, 0.82, 0.25), 0x10000200, "Verdana9K0_AA"))
    role->SetTextColor(0xFFE6AC5A);
  picture(ID_ROLE_ICON, "Admin_Icon.tga", In(0.85, 0.16, 0.95, 0.27), 0x10000241);
  text(ID_RATING, "World Champion", In(0.52, 0.275, 0.97, 0.345), 0x10000200, "Verdana9K0_AA");
  if (uiWnd* rank = picture(ID_RANK_LABEL, "GreenGlassyTextBoxSmall.tga", In(0.33, 0.27, 0.50, 0.35),
                            0x10000A11, "Rank", "Verdana8K0_AA", 0x200000))
    rank->SetShadowColor(0x66000000);
  LinkLook(button(ID_LOCATION, "One Pocket Room, With a long name", In(0.52, 0.365, 0.97, 0.435), 0x10000A10,
                  nullptr, "Verdana9K0_AA", 0x20));
  if (uiWnd* loc = picture(ID_LOCATION_LABEL, "GreenGlassyTextBoxSmall.tga", In(0.33, 0.36, 0.50, 0.44),
                           0x10000A11, "Location", "Verdana8K0_AA", 0x200000))
    loc->SetShadowColor(0x66000000);
  auto w = [&](int id) { return GetDlgItem(id); };
  auto link = [&](int id, int a, int b) {
    if (uiWnd* c = w(id)) c->SetFocusLink(LINK_3, w(a)), c->SetFocusLink(LINK_4, w(b));
  };
  // LINK_4 leads from Mute through Kick, Toss, Away, Private Chat, Ignore, Report and the ladders
  // back to Mute, and LINK_3 goes the other way. The name and location links are not in the ring.
  // The ids are looked up here, so the controls must already exist.
  link(24, 32, 25), link(38, 25, 30), link(32, 23, 24), link(23, 35, 32), link(13, 30, 35), link(35, 13, 23),
      link(25, 24, 38), link(30, 38, 13);
  return ok;
}

void gwPlayerPopup::OnInitDialog() {
  if (auto* ladders = dynamic_cast<uiComboBox*>(GetDlgItem(ID_LADDERS))) {
    if (uiListBox* list = ladders->GetList()) {
      list->SetStyle(list->GetStyle() | 0x800800);
      list->SetExStyle(list->GetExStyle() & ~0x20u);
      list->SetTextColor(0xFF7A6EFF);
    }
    ladders->SetStyle(ladders->GetStyle() | 1);
  }
}

// Compares the session's player id, not the key. Without a user or a lobby the answer is false,
// and the card is then treated as somebody else's.
bool gwPlayerPopup::OwnCard() const {
  LobbyC* l = Lobby();
  return m_hasUser && l && m_user.playerId == l->SessionId();
}

// Can be called again for another player, so whatever depends on the user has to be set in both
// directions, shown as well as hidden. Null leaves the card unchanged.
void gwPlayerPopup::SetUser(const LobbyUser* user) {
  if (!user) return;
  m_user = *user;
  m_hasUser = true;
  LobbyC* lobby = Lobby();
  const bool own = OwnCard();
  if (uiWnd* name = GetDlgItem(ID_NAME)) name->SetWindowText(m_user.name);
  // Hidden first and shown again further down only when the local user has moderation rights and
  // the card is not their own.
  for (int id : {ID_MUTE, ID_KICK, ID_TOSS}) Show(GetDlgItem(id), false);
  const Role role = RoleOf(m_user);
  // Points at a string literal from RoleOf, so it stays valid without a copy.
  m_icon = role.icon;
  if (uiWnd* t = GetDlgItem(ID_ROLE)) t->SetWindowText(role.title);
  if (auto* away = dynamic_cast<uiPictureButton*>(GetDlgItem(ID_AWAY)))
    away->SetCheck(own && (m_user.flags & LOBBY_AWAY) ? 1 : 0);
  Show(GetDlgItem(ID_AWAY), own);
  Show(GetDlgItem(ID_AWAY_LABEL), own);
  if (uiWnd* icon = GetDlgItem(ID_ROLE_ICON)) {
    // Without an icon the old bitmap stays loaded and the control is merely hidden.
    if (role.icon) icon->SetBitmap(role.icon, kArtFolder, kArtArchive, 0);
    Show(icon, role.icon != nullptr);
  }
  const LobbyUser* me = LocalUser();
  if (me && (me->flags & LOBBY_MODERATION) && !own) {
    Show(GetDlgItem(ID_MUTE), true);
    Show(GetDlgItem(ID_KICK), true);
    // Tossing applies to a player at a table, so the button stays hidden for a table of -1.
    Show(GetDlgItem(ID_TOSS), m_user.table != -1);
  }
  // The player's logo from the online assets; without an asset folder the default.
  if (uiWnd* pic = GetDlgItem(ID_PICTURE)) {
    char file[32];
    std::snprintf(file, sizeof file, "%d.png", m_user.key);
    // The file is named after the player's key, such as 1234.png. An empty folder stands for a
    // logo that isn't available; that case and a failed load both fall back to the default
    // picture, which also replaces the previous player's logo.
    const std::string folder = g_Assets && g_Assets->IsAvailable(file, 1) ? g_Assets->GetFolder(1) : "";
    if (folder.empty() || !pic->SetBitmap(file, folder.c_str(), "logo", 0))
      pic->SetBitmap("DefaultPlayerLogo.tga", kArtFolder, kArtArchive, 0);
  }
  if (uiWnd* flag = GetDlgItem(ID_FLAG)) {
    char file[32];
    std::snprintf(file, sizeof file, "flags/%d.tga", m_user.country);
    // SetBitmap's result decides the visibility, so a country without a flag file shows no flag
    // rather than the last player's.
    Show(flag, flag->SetBitmap(file, kArtFolder, kArtArchive, 0));
  }
  if (uiWnd* t = GetDlgItem(ID_COUNTRY)) t->SetWindowText(m_user.countryName);
  if (uiWnd* t = GetDlgItem(ID_RATING)) t->SetWindowText(RatingClassName(m_user.rating));
  if (uiWnd* loc = GetDlgItem(ID_LOCATION)) {
    loc->SetWindowText(m_user.location);
    const bool white = lobby && lobby->UseWhiteCardName() && m_user.table != -1;
    loc->SetTextColor(white ? 0xFFFFFFFF : 0xFFA0A5FF);
  }
  // No private chat is offered while one with this player is open. This is decided here and not
  // kept up to date, so the button changes at the next SetUser.
  Show(GetDlgItem(ID_PRIVATE_CHAT), !own && !FindPMChat(m_user.playerId, m_user.key));
  Show(GetDlgItem(ID_REPORT), !own);
  if (auto* ladders = dynamic_cast<uiComboBox*>(GetDlgItem(ID_LADDERS))) {
    if (own) {
      Show(ladders, false);
    } else {
      Show(ladders, true);
      ladders->ResetContent();
      // The limit of 64 is the length of m_entries; the two must change together. Without a lobby
      // the list stays empty.
      const int n = lobby ? lobby->GetUserListEntries(&m_user, m_entries, 64) : 0;
      int added = 0;
      for (int i = 0; i < n; ++i) {
        if (!m_entries[i].active) continue;
        // Inactive entries are skipped, so a row need not equal i; the ladder's id is stored under
        // the row AddString returned, and NotifyMsg reads it back from there.
        const int row = ladders->AddString(m_entries[i].name);
        ladders->SetItemData(row, m_entries[i].id);
        ++added;
      }
      // Starts with no selection, so the row NotifyMsg reads stays negative until the user picks a
      // ladder.
      ladders->SetCurSel(-1);
      if (uiListBox* list = ladders->GetList()) list->SetTextColor(0xFF7A6EFF), list->SetBkColor(0xFF7A6EFF);
      // An empty list disappears only if the lobby asks for it. Otherwise it stays, and leaving it
      // brings up the notice about joining a ladder.
      if (added == 0 && lobby && lobby->HideEmptyUserList()) Show(ladders, false);
    }
  }
  if (auto* ignore = dynamic_cast<uiPictureButton*>(GetDlgItem(ID_IGNORE))) {
    // Staff can't be ignored, nor can the local user. The check mark is looked up by name, the
    // same value that Ignore and Unignore are given.
    const bool offered = !(m_user.flags & LOBBY_STAFF) && !own;
    Show(ignore, offered);
    if (offered) ignore->SetCheck(Chat::IsIgnored(m_user.name) ? 1 : 0);
  }
}

// Calls the parent's handler directly, so the parent has finished with the message when this
// returns. The argument travels as lParam; without a parent the message is dropped.
void gwPlayerPopup::Tell(uint32_t message, uint32_t argument) {
  if (GetParent()) GetParent()->NotifyMsg(message, 0, argument);
}

int32_t gwPlayerPopup::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_KILLFOCUS) {
    // Does not return, so the base class handles the loss of focus as well.
    Tell(MSG_LOST_FOCUS);
  } else if (message == WM_INITDIALOG) {
    OnInitDialog();
    return 1;
  } else if (message == WM_COMMAND && m_hasUser) {
    const int id = (int)(wParam & 0xFFFF), code = (int)(wParam >> 16);
    LobbyC* lobby = Lobby();
    const std::string base = lobby ? lobby->webBase : "";
    char url[512];
    if (code == UI_CODE_CLICKED) {
      switch (id) {
        case ID_NAME:
          // Web pages use the player's key, while playerId identifies the player within the lobby
          // session.
          std::snprintf(url, sizeof url, "%s/player/view?id=%d", base.c_str(), m_user.key);
          OpenChatLink(url);
          return 1;
        case ID_LOCATION:
          return Tell(MSG_MOVE_TO_LOBBY), 1;
        case ID_PRIVATE_CHAT:
          return Tell(MSG_PRIVATE_CHAT), 1;
        case ID_REPORT:
          return Tell(MSG_REPORT), 1;
        case ID_MUTE:
          return Tell(MSG_MUTE), 1;
        case ID_KICK:
          return Tell(MSG_KICK), 1;
        case ID_TOSS:
          return Tell(MSG_TOSS), 1;
        case ID_AWAY:
          // The check state is sent along: 1 for away, 0 for back.
          if (auto* away = dynamic_cast<uiPictureButton*>(GetDlgItem(ID_AWAY)))
            Tell(MSG_AWAY, away->GetCheck() ? 1 : 0);
          return 1;
        case ID_IGNORE:
          if (auto* ignore = dynamic_cast<uiPictureButton*>(GetDlgItem(ID_IGNORE)); ignore && lobby) {
            // The state read here is the one after the click: a checked button means the player is
            // to be ignored from now on.
            if (ignore->GetCheck())
              lobby->Ignore(m_user.name);
            else
              lobby->Unignore(m_user.name);
          }
          return 1;
        default:
          break;
      }
    } else if (id == ID_LADDERS && code == UI_CODE_SELCHANGE) {
      auto* ladders = dynamic_cast<uiComboBox*>(GetDlgItem(ID_LADDERS));
      const int row = ladders ? ladders->GetCurSel() : -1;
      // A negative row means a missing control or no selection, and no page is opened.
      if (row >= 0) {
        std::snprintf(url, sizeof url, "%s/ladder/view?id=%d&player=%d", base.c_str(),
                      ladders->GetItemData(row), m_user.key);
        OpenChatLink(url);
      }
      return 1;
    } else if (id == ID_LADDERS && code == UI_CODE_KILLFOCUS) {
      auto* ladders = dynamic_cast<uiComboBox*>(GetDlgItem(ID_LADDERS));
      // The notice appears only when the list has no rows at all, that is, when SetUser found no
      // active ladder.
      if (ladders && ladders->GetCount() == 0 && m_manager) {
        auto* box = new gwMsgBox(false);
        if (box->CreateDlg(GetDisplay(), nullptr, nullptr, nullptr)) {
          box->SetMessage(
              "Join Ladder",
              "You are not currently a member of any ladder. Click on Show Ladders to see a list of "
              "ladders which you can click on to view details and join.",
              "Show Ladders", nullptr, "Cancel", 1, true);
          m_manager->Push(box, kJoinLadderRequest);
        } else {
          // A box that could not be created was never pushed, so it is freed here.
          delete box;
        }
      }
      return 1;
    }
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

void gwPlayerPopup::ApplyFontSize() {
  // A setting of 4 or more gives k = setting - 3, and anything lower gives 0. At 4, k is 1: small
  // labels use font 1, most controls font 2 and the name font 7.
  const int d = GetChatHost().GetPref(23) - 4;
  const int k = std::max(0, d >= 0 ? d + 1 : (int)std::floor(d / 2.0) + 1);
  auto font = [&](int id, int index) {
    // The index is capped at the last font, so at large settings the name stops growing before the
    // other texts do.
    if (uiWnd* w = GetDlgItem(id))
      w->SetFontByName(ChatFontName(std::min(index, CHAT_FONT_COUNT - 1)), kArtFolder, kArtArchive);
  };
  for (int id : {ID_LOCATION_LABEL, ID_RANK_LABEL, ID_COUNTRY}) font(id, k);
  for (int id : {ID_LOCATION, ID_RATING, ID_ROLE, ID_MUTE, ID_REPORT, ID_KICK, ID_TOSS, ID_PRIVATE_CHAT,
                 ID_IGNORE, ID_AWAY_LABEL, ID_LADDERS})
    font(id, k + 1);
  font(ID_NAME, k + 6);
}

void gwPlayerPopup::SetScale(float scale) {
  // Applies one factor to the children in both directions; the card's own rectangle is not changed
  // here.
  for (uint32_t i = 0; i < GetChildCount(); ++i) PlaceChild(GetChild(i), scale, scale, 17, 17, scale, scale);
}

void gwPlayerPopup::ApplyTheme(const LobbyTheme* theme) {
  if (!theme) return;
  uint32_t shades[5];
  // Reads the current colours first, so that replacing the third one keeps the other four. The
  // array is filled afresh for the ladder list below, which has frame colours of its own.
  GetFrameColors(shades);
  shades[2] = theme->cardShade;
  SetFrameColors(shades);
  if (uiWnd* ladders = GetDlgItem(ID_LADDERS)) {
    ladders->GetFrameColors(shades);
    shades[2] = theme->cardShade;
    ladders->SetFrameColors(shades);
  }
}
