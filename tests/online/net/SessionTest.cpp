// The online session and the service clients as this program has them: no
// match is online, and every answer is the fixed "nothing online".
#include <gtest/gtest.h>

#include <cstring>

#include "online/net/LobbyC.h"
#include "online/net/OnlineSession.h"

TEST(OnlineSessionAnswers, EveryQuestionAnswersNothingOnline) {
  EXPECT_EQ(g_OnlineSession, nullptr);
  struct Int {
    const char* name;
    int value, expected;
  };
  const Int ints[] = {
      {"GetMyPlayerIndex", OnlineSession::GetMyPlayerIndex(), 0},
      {"GetPlayMode", OnlineSession::GetPlayMode(), 0},
      {"GetRemoteShotState", OnlineSession::GetRemoteShotState(), 0},
      {"GetPanelPlayerA", OnlineSession::GetPanelPlayerA(), 0},
      {"GetPanelPlayerB", OnlineSession::GetPanelPlayerB(), 0},
      {"GetPanelNumberA", OnlineSession::GetPanelNumberA(), 0},
      {"GetPanelNumberB", OnlineSession::GetPanelNumberB(), 0},
      {"GetRemotePlayerIndex", OnlineSession::GetRemotePlayerIndex(), 0},
      {"GetStalemateRequester", OnlineSession::GetStalemateRequester(), 0},
      {"SendStalemateRequest", OnlineSession::SendStalemateRequest(), 0},
  };
  for (const Int& c : ints) EXPECT_EQ(c.value, c.expected) << c.name;
  EXPECT_FALSE(OnlineSession::IsOnline());
  EXPECT_FALSE(OnlineSession::IsRemoteTurn());
  EXPECT_FALSE(OnlineSession::IsRemoteShotActive());
  EXPECT_FALSE(OnlineSession::PollMessage(nullptr, 0));
  EXPECT_FALSE(OnlineSession::Disconnect(0, 0));
  EXPECT_EQ(OnlineSession::GetNoticeText(), nullptr);
}

TEST(ServiceClients, StartValuesAndAnswersTable) {
  LobbyC lobby;
  EXPECT_EQ(lobby.status, 0);
  EXPECT_TRUE(lobby.localName.empty());
  EXPECT_EQ(lobby.userCount, 0);
  EXPECT_EQ(lobby.myIndex, -1);
  EXPECT_EQ(lobby.listVersion, 0);
  EXPECT_FALSE(lobby.ignoreChanged);
  EXPECT_TRUE(lobby.webBase.empty());
  EXPECT_EQ(lobby.lobbyCount, 0);
  EXPECT_EQ(lobby.GetMyFlags(), 0);
  EXPECT_EQ(lobby.FindUser("anyone", 0), nullptr);
  EXPECT_EQ(lobby.GetUserFromList(0), nullptr);
  EXPECT_EQ(lobby.RequestPMByName("anyone"), "");
  EXPECT_EQ(lobby.FillRoomPlayers(lobby.users, lobby.userCount, true, -1, nullptr, nullptr, nullptr), 0);
  char names[16 * 61] = {};
  EXPECT_EQ(lobby.GetRoomPlayerNames(16, names, 16, 60), 0);
  EXPECT_EQ(lobby.GetUserListEntries(nullptr, nullptr, 64), 0);
  EXPECT_FALSE(lobby.HideEmptyUserList());
  EXPECT_FALSE(lobby.UseWhiteCardName());
  EXPECT_EQ(lobby.GetTheme(0), nullptr);
  EXPECT_FALSE(lobby.IsEventRoom());
  EXPECT_FALSE(lobby.OnConfirmation());
  EXPECT_FALSE(lobby.IsConnected());
  RoomC room;
  EXPECT_STREQ(room.Setup().name, "DefaultTable");
  EXPECT_EQ(room.Setup().a, 0);
  EXPECT_EQ(room.Setup().e, 0);
  EXPECT_FLOAT_EQ(room.Setup().c, 25.0f);
  EXPECT_FLOAT_EQ(room.Setup().h, 25.0f);
  AssetsRh4 assets;
  EXPECT_EQ(assets.GetFolder(2), "");
  EXPECT_EQ(assets.GetFolderOfKind(9), "");
  EXPECT_TRUE(assets.IsAvailable("12.png", 1));
  LanConnect lan;
  EXPECT_EQ(lan.Start(), 0);
}
