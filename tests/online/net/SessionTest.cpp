// The online session and the service clients as this program has them: no
// match is online, and every answer is the fixed "nothing online".
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "online/net/LobbyC.h"
#include "online/net/OnlineSession.h"
#include "online/net/gePacket.h"
#include "tests/online/net/NetTestSupport.h"
#include "tests/support/LogCapture.h"

// Calls the static session queries and the lobby, room, assets and LAN clients and pins the fixed
// answers they give. The first two tests work without a connection. The lobby and assets tests
// then make their calls on a live one: ConnectAcknowledged plays the server up to the
// acknowledgement, the test body runs the operations, and StillConnectedThenGoodbye looks at the
// server's end for anything they sent. Only after that does it send a packet of its own and
// destroy the client, so the silence must be checked first.
TEST(OnlineSessionAnswers, EveryQuestionAnswersNothingOnline) {
  EXPECT_EQ(g_OnlineSession, nullptr);
  struct Int {
    const char* name;
    int value, expected;
  };
  // The calls run while the table is built, so all values are stored before the first comparison;
  // the name tells which one failed.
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

// The clients here are freshly built and not connected, so these answers must hold before any
// Connect. The later tests repeat many of the calls on a connection.
TEST(ServiceClients, StartValuesAndAnswersTable) {
  LobbyC lobby;
  EXPECT_EQ(lobby.status, 0);
  EXPECT_TRUE(lobby.localName.empty());
  EXPECT_EQ(lobby.userCount, 0);
  // Starts at -1 while the counts start at 0, so code that uses it as an index has to test it
  // first.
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
  // Sixteen rows of 61 bytes, each with room for 60 characters and a terminator.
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
  // Answers true although both folder texts above are empty, so true here says nothing about a
  // file on disk.
  EXPECT_TRUE(assets.IsAvailable("12.png", 1));
}

namespace {
using namespace nettest;

// A client of the service connected to a server of the test's own on
// 127.0.0.1, acknowledged as the server would; the server's end is peer.
template <class Client>
bool ConnectAcknowledged(Client* client, Listener* server, int* peer) {
  // One thread can play both ends because the listening socket queues the connection, so Connect
  // returns before Accept is called. A result of 0 can't mean that the service has acknowledged,
  // since that packet is sent further down.
  if (client->Connect("127.0.0.1", server->Port(), true, 0, 0, 16) != 0) return false;
  *peer = server->Accept();
  // The length of 2 in the header must match the two bytes pushed next; without them the client
  // would wait for a payload that never comes.
  std::vector<uint8_t> ack = Header(0xFFFE, 0, 2, GENET_ID_CONNECT_ACK);
  ack.push_back(0x0C), ack.push_back(0x00);
  SendAll(*peer, ack.data(), ack.size());
  gePacket in;
  // The state has to be read after Receive has taken in the acknowledgement, and && keeps that
  // order.
  return client->Receive(&in, 1430, 1000, 0) == GENET_ID_CONNECT_ACK && client->State() == 2;
}

// After the operations the connection still carries a packet, and the
// client's end says goodbye.
template <class Client>
void StillConnectedThenGoodbye(std::unique_ptr<Client> client, int peer) {
  // ReadFor gives up after 200 ms of silence. Bytes sent by earlier operations would still be
  // waiting in the peer's buffer, so an empty result covers all of them.
  EXPECT_EQ(ReadFor(peer, 200), "") << "the operations sent nothing";
  // One payload byte after the 10-byte header gives the 11 bytes expected at the peer.
  gePacket out(5, 99, (uint8_t)5);
  ASSERT_EQ(client->Send(0x0003, 0, &out), 0);
  EXPECT_EQ(ReadFor(peer, 200).size(), 11u);
  // The peer must still be open at this point, as the goodbye is read from it afterwards.
  client.reset();  // the destructor disconnects a connected client
  const std::string bye = ReadFor(peer, 300);
  // A header without payload is 10 bytes and has its id at offset 8. The size is asserted first so
  // that this index is in range; only the low byte of the id is compared.
  ASSERT_EQ(bye.size(), 10u);
  EXPECT_EQ((uint8_t)bye[8], GENET_ID_DISCONNECT_NORMAL);
  net::Close(peer);
}

}  // namespace

// Every operation of the lobby client, connected to a lobby of the test's
// own: the answers stay the fixed "nothing online" and nothing is sent.
TEST(ServiceClients, TheLobbyClientsOperationsAnswerNothingAndSendNothing) {
  // Created before the client, so the search for the password near the end covers the log of the
  // whole test.
  rhtest::LogCapture log;
  Listener server;
  // Held by a unique_ptr so that ownership can pass to the closing helper, which destroys the
  // client while the peer is still open.
  auto lobby = std::make_unique<LobbyC>();
  int peer = -1;
  ASSERT_TRUE(ConnectAcknowledged(lobby.get(), &server, &peer));
  LobbyUser user;
  // This user exists only in the test and is never entered in the lobby's list, so FindUser must
  // still answer null for the same name.
  std::snprintf(user.name, sizeof user.name, "Bea");
  lobby->SendChat("hello", 12, 1001, 3, 1);
  lobby->RequestPM(&user);
  EXPECT_EQ(lobby->RequestPMByName("Bea"), "");
  lobby->ClosePM(12, 1001, 0);
  lobby->SendCommand(0, 12, 1001, "reason", 5, "text");
  lobby->SetBanner(0, "banner", 10);
  lobby->ShowBanners(1, 0);
  EXPECT_EQ(lobby->FindUser("Bea", 0), nullptr);
  EXPECT_EQ(lobby->GetMyFlags(), 0);
  lobby->Ignore("Bea");
  lobby->Unignore("Bea");
  lobby->SelectChatLink(3);
  EXPECT_EQ(lobby->FillRoomPlayers(lobby->users, lobby->userCount, false, -1, nullptr, nullptr, nullptr), 0);
  char names[16 * 61] = {};
  EXPECT_EQ(lobby->GetRoomPlayerNames(12, names, 16, 60), 0);
  lobby->MoveToLobby(2);
  EXPECT_EQ(lobby->GetUserFromList(1001), nullptr);
  LobbyListEntry entries[64];
  EXPECT_EQ(lobby->GetUserListEntries(&user, entries, 64), 0);
  EXPECT_FALSE(lobby->HideEmptyUserList());
  EXPECT_FALSE(lobby->UseWhiteCardName());
  EXPECT_EQ(lobby->GetTheme(0), nullptr);
  EXPECT_FALSE(lobby->IsEventRoom());
  EXPECT_FALSE(lobby->OnConfirmation());
  lobby->SetMinimized(true, 0);
  // The session's own steps.
  EXPECT_FALSE(lobby->Login("Me", "pass"));
  lobby->Logout();
  // Login has just answered false, so the steps from here on run as they would for someone who is
  // not logged in.
  EXPECT_FALSE(lobby->JoinRoom(12, ""));
  lobby->LeaveRoom();
  lobby->RequestRoomList(4);
  EXPECT_EQ(lobby->GetRoomCount(), 0);
  EXPECT_EQ(lobby->GetRoom(0), nullptr);
  lobby->SetAway(true);
  lobby->RequestUserInfo(1001);
  // Comes after all the requests, so that anything they might have queued would get its chance to
  // go out before the peer is checked.
  EXPECT_EQ(lobby->Update(), 0);
  EXPECT_EQ(lobby->status, 0) << "nobody logged in";
  // The password passed to Login must not turn up in the log.
  EXPECT_EQ(log.Text().find("pass"), std::string::npos);
  StillConnectedThenGoodbye(std::move(lobby), peer);
}

// The 25 operations of the assets client, in slot order, connected to an
// assets service of the test's own.
TEST(ServiceClients, TheAssetsClientsOperationsAnswerTheirFixedValuesAndSendNothing) {
  Listener server;
  auto assets = std::make_unique<AssetsRh4>();
  int peer = -1;
  ASSERT_TRUE(ConnectAcknowledged(assets.get(), &server, &peer));
  // Refers to the object that assets owns, so it must not be used once the last line has handed
  // that object to the helper.
  AssetsC& a = *assets;  // through the base, as the callers hold it
  // Five values of 7 add up to the 35 checked after GetFileInfo. Together with the known text in
  // owner they show that a call answering false leaves its outputs alone.
  int version = 7, size = 7, date = 7, flags = 7;
  uint32_t crc = 7;
  char owner[64] = "untouched";
  char data[4] = {1, 2, 3, 4};
  a.SetBaseFolder("/tmp/assets");
  EXPECT_FALSE(a.Login("me", "pass"));
  a.Update();
  EXPECT_EQ(a.GetFolder(2), "");
  EXPECT_TRUE(a.IsAvailable("12.png", 1));
  EXPECT_EQ(a.GetPendingCount(), 0);
  EXPECT_EQ(a.GetFolderOfKind(9), "");
  EXPECT_FALSE(a.Download(2, "12.png", 0));
  a.CancelDownload(2, "12.png");
  EXPECT_TRUE(a.HasKind(2));
  // RequestFile and RequestList answer true while Download and UploadFile answer false, yet none
  // of them sends anything. A caller can't take true as a sign that a request went out.
  EXPECT_TRUE(a.RequestFile(2, "12.png", 1, 100, 0, nullptr));
  EXPECT_TRUE(a.RequestList(2, "players", 0, 10, nullptr));
  EXPECT_FALSE(a.UploadFile(2, "/tmp/12.png", "12.png", 0, nullptr));
  EXPECT_TRUE(a.RemoveFile(2, "12.png"));
  EXPECT_EQ(a.GetFileVersion(2, "12.png"), 0);
  EXPECT_FALSE(a.GetFileInfo(2, "12.png", &version, &size, &crc, &date, &flags, owner));
  EXPECT_EQ(version + size + date + flags + (int)crc, 35) << "no out value is written";
  EXPECT_STREQ(owner, "untouched");
  EXPECT_EQ(a.GetQueueLength(), 0);
  EXPECT_FALSE(a.IsBusy());
  a.OnConnected();
  EXPECT_EQ(a.GetProgress(2), 0);
  EXPECT_FALSE(a.CopyToCache(2, "12.png", "/tmp/copy.png"));
  EXPECT_TRUE(a.CheckFile(2, "12.png", 1, 100));
  // Called by hand, because the peer sends no file that could trigger it.
  EXPECT_FALSE(a.OnFileReceived(2, "12.png", data, sizeof data, 0));
  EXPECT_EQ(a.GetErrorCode(2), 0);
  EXPECT_FALSE(a.IsFileCurrent(2, "12.png"));
  StillConnectedThenGoodbye(std::move(assets), peer);
}

// The local-network connection has no socket of its own: none of its
// operations reaches a listener on the local network.
TEST(ServiceClients, TheLocalNetworkConnectionsOperationsDoNothing) {
  Listener server;
  {
    // The inner scope ends the object's life before the listener is tried, so its destructor is
    // covered too.
    LanConnect lan;
    EXPECT_EQ(lan.Start(), 0);
    // Gets the port that the test's own listener already holds, so a real attempt to use it would
    // meet that listener.
    lan.Listen(server.Port());
    const char data[3] = {1, 2, 3};
    lan.Broadcast(data, sizeof data);
    lan.FindGames();
    lan.JoinGame(0);
    lan.SendTo(1, data, sizeof data);
    lan.SetPlayerName("Me");
    lan.Update();
    lan.Poll();
    lan.LeaveGame();
    lan.Stop();
  }
  // The listener's queue takes the connection without an Accept. ConnectTo has already closed its
  // handle when it answers -1, hence the check before Close.
  const int h = ConnectTo(server.Port());
  EXPECT_GE(h, 0) << "the listener still takes connections";
  if (h >= 0) net::Close(h);
}
