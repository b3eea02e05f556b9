#pragma once
// The small card the in-game chat opens beside its player list: the player's
// picture, name, role, rating class, location, country, ladders, and the
// actions the local user may take (private chat, ignore, report; for
// moderators mute, kick and toss), or on the local user's own card the away
// switch. Every action but the web links, the ignore switch and the ladder
// notice is a message to its owner, which reads the card's user.
#include <cstdint>

#include "online/net/LobbyC.h"
#include "ui/toolkit/uiDlg.h"

class geInput;
class geLang;

// The class a rating belongs to ("Unrated" to "Champion").
const char* RatingClassName(int rating);

class gwPlayerPopup : public uiDlg {
 public:
  static constexpr int32_t kDialogId = 1039;
  enum : int32_t {
    ID_NAME = 2,
    ID_PICTURE = 3,
    ID_RATING = 5,
    ID_LOCATION = 6,
    ID_PRIVATE_CHAT = 13,
    ID_DIVIDER = 15,
    ID_ROLE_ICON = 16,
    ID_ROLE = 18,
    ID_REPORT = 23,
    ID_MUTE = 24,
    ID_KICK = 25,
    ID_FLAG = 26,
    ID_AWAY = 30,
    ID_AWAY_LABEL = 31,
    ID_LADDERS = 32,
    ID_IGNORE = 35,
    ID_COUNTRY = 36,
    ID_TOSS = 38,
    ID_RANK_LABEL = 39,
    ID_LOCATION_LABEL = 40,
  };
  // Messages to the owner.
  enum : uint32_t {
    MSG_PRIVATE_CHAT = 1029,
    MSG_LOST_FOCUS = 1030,
    MSG_MOVE_TO_LOBBY = 1033,
    MSG_AWAY = 1034,
    MSG_REPORT = 1039,
    MSG_MUTE = 1040,
    MSG_KICK = 1041,
    MSG_TOSS = 1042,
  };
  static constexpr int32_t kJoinLadderRequest = 768;

  gwPlayerPopup();
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  // Fills the card from a copy of the record (the lobby may replace its table meanwhile).
  void SetUser(const LobbyUser* user);
  const LobbyUser* User() const { return m_hasUser ? &m_user : nullptr; }
  void ApplyFontSize();
  void SetScale(float scale);
  void ApplyTheme(const LobbyTheme* theme);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;

  // The texts the card shows, for the tests: the role's title and icon file.
  const char* RoleIcon() const { return m_icon; }

 private:
  void OnInitDialog();
  void Tell(uint32_t message, uint32_t argument = 0);
  bool OwnCard() const;

  LobbyUser m_user;
  bool m_hasUser = false;
  const char* m_icon = nullptr;
  LobbyListEntry m_entries[64];
};
