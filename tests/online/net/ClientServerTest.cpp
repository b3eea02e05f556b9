// geSocketClient and geSocketServer on 127.0.0.1: stamping, acknowledgement,
// lost connections, slow clients, stalled peers, HTTP answers and mail.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "online/net/gePacket.h"
#include "online/net/geSocketClient.h"
#include "online/net/geSocketServer.h"
#include "tests/online/net/NetTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {
using namespace nettest;

// Copies of the header fields, so nothing refers to the packet once the handler has returned.
struct Seen {
  uint16_t id, sender, client;
  uint32_t length;
};

// Called from within ProcessOnce, on whichever thread runs it; the user pointer has to be a vector
// of Seen.
void Record(gePacket* p, uint16_t client, const geSocketAddress*, void* user) {
  static_cast<std::vector<Seen>*>(user)->push_back({p->Id(), p->Sender(), client, p->Length()});
}

bool Has(const std::vector<Seen>& seen, uint16_t id) {
  for (const Seen& s : seen)
    if (s.id == id) return true;
  return false;
}

TEST(SocketClient, AcknowledgementSetsTheSessionIdAndStampsLaterPackets) {
  rhtest::LogCapture log;
  Listener server;
  geSocketClient client;
  // The last argument is the size of the bandwidth table, here for the ids 0 to 15.
  ASSERT_EQ(client.Connect("127.0.0.1", server.Port(), true, 0, 0, 16), 0);
  // State 1 is connected but not yet acknowledged; the acknowledgement raises it to 2.
  EXPECT_EQ(client.State(), 1);
  const int peer = server.Accept();
  std::vector<uint8_t> ack = Header(0xFFFE, 0, 2, GENET_ID_CONNECT_ACK);
  // The payload is the session id, low byte first: 0x0C 0x00 is 12.
  ack.push_back(0x0C), ack.push_back(0x00);
  SendAll(peer, ack.data(), ack.size());
  gePacket in;
  EXPECT_EQ(client.Receive(&in, 1430, 1000, 0), GENET_ID_CONNECT_ACK);
  EXPECT_EQ(client.SessionId(), 12);
  EXPECT_EQ(client.State(), 2);
  // The packet names 99 as its sender. Send writes the session id over it, which is why the first
  // two bytes on the wire are those of 12.
  gePacket out(0x0201, 99, (uint8_t)5);
  ASSERT_EQ(client.Send(0x0003, 0, &out), 0);
  const std::string wire = ReadFor(peer, 200);
  // 10 bytes of header and 1 of payload. The sender is at offset 0, the receiver at 2, the length
  // at 4 and the id at 8.
  ASSERT_EQ(wire.size(), 11u);
  EXPECT_EQ((uint8_t)wire[0], 0x0C);
  EXPECT_EQ((uint8_t)wire[1], 0x00);
  EXPECT_EQ((uint8_t)wire[2], 0x03);
  // The acknowledgement with its header: 10 + 2 bytes.
  EXPECT_EQ(client.Bandwidth()[1].received, 12u);
  // The table counts ids below its count only.
  gePacket outside(16, 0);
  client.Send(0xFFFE, 0, &outside);
  EXPECT_TRUE(
      log.Contains("geSocketClient::AddSendMsgBandwidth - Whut Whoa - message out of bounds for tracking, id "
                   "= 16, limit = 16"));
  // 15 is the last id the table holds. With a payload of 4 bytes the packet counts as 14.
  gePacket counted(15, 0, (uint32_t)1);
  client.Send(0xFFFE, 0, &counted);
  EXPECT_EQ(client.Bandwidth()[15].sent, 14u);
  client.ResetMsgBandwidth();
  EXPECT_EQ(client.Bandwidth()[15].sent, 0u);
  // Takes the earlier packets out of the stream, so that what is read next is only the goodbye.
  ReadFor(peer, 100);
  // The goodbye of a connected client: one 10-byte packet to the system.
  client.Disconnect(false);
  const std::string bye = ReadFor(peer, 300);
  ASSERT_EQ(bye.size(), 10u);
  EXPECT_EQ((uint8_t)bye[2], 0xFE);
  EXPECT_EQ((uint8_t)bye[3], 0xFF);
  EXPECT_EQ((uint8_t)bye[8], GENET_ID_DISCONNECT_NORMAL);
  net::Close(peer);
}

TEST(SocketClient, SendLimitsAndDisconnectWithoutConnection) {
  rhtest::LogCapture log;
  geSocketClient idle;
  EXPECT_EQ(idle.Disconnect(false), -1);
  gePacket p(0x0100, 0);
  EXPECT_EQ(idle.Send(1, 0, &p), -1);
  EXPECT_TRUE(log.Contains("geSocketClient::Send - Whut Whoa - Socket is NULL"));
  Listener server;
  geSocketClient client;
  ASSERT_EQ(client.Connect("127.0.0.1", server.Port(), true, 0, 0, 0), 0);
  const int peer = server.Accept();
  gePacket full(0x0100, 0);
  // 1430 bytes of payload are the most a packet may carry. One more is refused before anything is
  // sent, and the connection stays usable for the next packet.
  full.SetLength(1431);
  EXPECT_EQ(client.Send(1, 0, &full), -1);
  EXPECT_TRUE(log.Contains("geSocketClient::Send - Whut Whoa - Packet overrun on sent packet"));
  full.SetLength(1430);
  EXPECT_EQ(client.Send(1, 0, &full), 0);
  // The largest payload and the 10-byte header.
  EXPECT_EQ(ReadFor(peer, 200).size(), 1440u);
  net::Close(peer);
}

TEST(SocketClient, LostConnectionAndOversizedPayloadBecomeMessageThree) {
  rhtest::LogCapture log;
  // A closed connection and a header with a length over the limit must look the same to the
  // caller.
  for (bool oversized : {false, true}) {
    Listener server;
    geSocketClient client;
    ASSERT_EQ(client.Connect("127.0.0.1", server.Port(), true, 0, 0, 0), 0);
    const int peer = server.Accept();
    if (oversized) {
      // The payload would stay in the stream and be read as headers.
      std::vector<uint8_t> h = Header(1, 0, 1500, 0x0100);
      SendAll(peer, h.data(), h.size());
      std::vector<uint8_t> junk(1500, 0x01);
      SendAll(peer, junk.data(), junk.size());
    } else {
      net::Close(peer);
    }
    // Starts with an id and a sender of its own, so the checks show that Receive overwrites both.
    gePacket in(0x0777, 5);
    EXPECT_EQ(client.Receive(&in, 1430, 1000, 0), GENET_ID_DISCONNECT_LOST) << oversized;
    EXPECT_EQ(in.Sender(), GE_SID_SYSTEM);
    EXPECT_EQ(in.Length(), 0u);
    // It stays lost: the owner disconnects.
    EXPECT_EQ(client.Receive(&in, 1430, 100, 0), GENET_ID_DISCONNECT_LOST);
    if (oversized) net::Close(peer);
  }
}

// A peer that stops reading: the client sends each byte once, keeps trying for
// a bounded time, then counts the connection as lost.
TEST(SocketClient, PeerThatStopsReadingIsLostAfterABoundedWait) {
  rhtest::LogCapture log;
  Listener server;
  geSocketClient client;
  // Small buffers on both sides fill after a few packets, so that Send soon meets a peer that
  // takes nothing.
  ASSERT_EQ(client.Connect("127.0.0.1", server.Port(), true, 4096, 4096, 0), 0);
  // Shortens the time Send keeps trying to 1.2 seconds.
  client.SetSendGiveUpMs(1200);
  const int peer = server.Accept();
  net::SetRecvBuffer(peer, 4096);
  const auto start = std::chrono::steady_clock::now();
  int sent = 0, result = 0;
  for (; sent < 5000; ++sent) {
    gePacket p(0x0100, 0);
    // The payload repeats the low byte of the packet's number, so a lost, doubled or shifted
    // packet shows when the stream is read back.
    std::vector<uint8_t> body(1000, (uint8_t)(sent & 0xFF));
    p.Add(body.data(), (uint16_t)body.size());
    result = client.Send(1, 0, &p);
    // The first failure ends the loop; 5000 is only a limit in case none comes.
    if (result != 0) break;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(result, -1);
  EXPECT_LT(seconds, 10.0);
  EXPECT_TRUE(log.Contains("peer takes no data, connection counted as lost"));
  gePacket in;
  EXPECT_EQ(client.Receive(&in, 1430, 100, 0), GENET_ID_DISCONNECT_LOST);
  // Every packet that went out arrived whole and once, in order; the last may be cut short.
  const std::string wire = ReadFor(peer, 300);
  size_t at = 0;
  int packets = 0;
  // 1010 bytes are a header and its 1000 bytes of payload. A rest shorter than that is the packet
  // cut off at the end and is not counted.
  while (at + 1010 <= wire.size()) {
    uint32_t len = 0;
    std::memcpy(&len, wire.data() + at + 4, 4);
    ASSERT_EQ(len, 1000u) << "packet " << packets;
    for (size_t i = 0; i < 1000; ++i) ASSERT_EQ((uint8_t)wire[at + 10 + i], (uint8_t)(packets & 0xFF));
    at += 1010;
    ++packets;
  }
  // sent counts the packets Send accepted. The one that failed may still have arrived whole, so
  // the peer can hold one more but never fewer.
  EXPECT_GE(packets, sent);
  EXPECT_LE(packets, sent + 1);
  net::Close(peer);
}

// Runs a server's passes on a thread of its own until stopped.
struct RunningServer {
  geSocketServer server;
  std::vector<Seen> seen;
  std::thread thread;
  std::atomic<bool> stop{false};
  void Start(bool blockingClients, geSocketServer::Handler handler = Record, void* user = nullptr) {
    // Port 0 lets the system choose a free one, which Port() then reports. A failed check returns
    // before the thread is started, and Stop copes with that.
    ASSERT_EQ(server.CreateServer(0, 0, 1430, handler, user ? user : &seen, 20, blockingClients, 8), 0);
    thread = std::thread([this] {
      while (!stop) server.ProcessOnce();
    });
  }
  void Stop() {
    // The flag is looked at between two passes, so join waits until the running pass has ended.
    stop = true;
    if (thread.joinable()) thread.join();
  }
  // A std::thread that is destroyed while still joinable ends the program. Stop may run twice, as
  // the second call finds nothing to join.
  ~RunningServer() { Stop(); }
};

TEST(SocketServer, StampsEachPacketWithTheConnectionsSessionId) {
  rhtest::LogCapture log;
  RunningServer rs;
  rs.Start(false);
  const int a = ConnectTo(rs.server.Port());
  ASSERT_GE(a, 0);
  // The header claims the sender 0x1234; the server has to replace it with the id of the
  // connection the packet came in on.
  std::vector<uint8_t> forged = Header(0x1234, 0xFFFD, 1, 0x0201);
  forged.push_back(9);
  SendAll(a, forged.data(), forged.size());
  // Gives the server's thread time to accept the connection and read the packet.
  Pause(150);
  rs.Stop();
  ASSERT_GE(rs.seen.size(), 2u);
  const Seen* packet = nullptr;
  for (const Seen& s : rs.seen)
    if (s.id == 0x0201) packet = &s;
  ASSERT_NE(packet, nullptr);
  EXPECT_EQ(packet->sender, packet->client);
  EXPECT_NE(packet->sender, 0x1234);
  EXPECT_TRUE(Has(rs.seen, GENET_ID_CONNECT_REQ));
  EXPECT_TRUE(Has(rs.seen, GENET_ID_IDLE));
  EXPECT_EQ(rs.server.Bandwidth()[1].received, 0u);
  net::Close(a);
}

// Time in seconds for the server, moved only by the test.
int64_t g_fakeNow = 1000;
int64_t FakeClock() { return g_fakeNow; }

TEST(SocketServer, SlowClientDroppedAfterSixtySeconds) {
  rhtest::LogCapture log;
  log.Logger().SetDebugLevel(1);
  geSocketSetClock(FakeClock);
  geSocketServer server;
  std::vector<Seen> seen;
  ASSERT_EQ(server.CreateServer(0, 0, 1430, Record, &seen, 50, false, 0), 0);
  const int a = ConnectTo(server.Port());
  server.ProcessOnce();  // accept
  ASSERT_EQ(server.ClientCount(), 1);
  // The header has 10 bytes and is sent in pieces, so the packet stays unfinished throughout.
  std::vector<uint8_t> h = Header(1, 2, 4, 0x0100);
  SendAll(a, h.data(), 4);
  // Lets the bytes arrive before the pass that should read them.
  Pause(20);
  server.ProcessOnce();
  g_fakeNow += 60;  // not more than 60 s yet
  SendAll(a, h.data() + 4, 1);
  Pause(20);
  server.ProcessOnce();
  EXPECT_EQ(server.ClientCount(), 1);
  // Now 61 seconds after the first bytes. Another byte came only one second ago, so a single byte
  // does not start the time anew.
  g_fakeNow += 1;
  SendAll(a, h.data() + 5, 1);
  Pause(20);
  server.ProcessOnce();
  EXPECT_EQ(server.ClientCount(), 0);
  EXPECT_TRUE(Has(seen, GENET_ID_DISCONNECT_SLOW));
  EXPECT_TRUE(log.Contains("geSocketServer::Process - read timeout on sid"));
  // The clock is set for all sockets and has to go back before other tests use them.
  geSocketSetClock(nullptr);
  net::Close(a);
}

TEST(SocketServer, LostAndOversizedClientsAreRemoved) {
  rhtest::LogCapture log;
  geSocketServer server;
  std::vector<Seen> seen;
  ASSERT_EQ(server.CreateServer(0, 0, 100, Record, &seen, 50, false, 0), 0);
  const int a = ConnectTo(server.Port());
  const int b = ConnectTo(server.Port());
  // Several passes, so that both connections are accepted whatever a single pass takes on.
  for (int i = 0; i < 3; ++i) server.ProcessOnce();
  ASSERT_EQ(server.ClientCount(), 2);
  net::Close(a);
  // Claims 101 bytes where the server allows 100. The header alone is enough; the payload is never
  // sent.
  std::vector<uint8_t> h = Header(1, 2, 101, 0x0100);
  SendAll(b, h.data(), h.size());
  Pause(30);
  for (int i = 0; i < 3; ++i) server.ProcessOnce();
  EXPECT_EQ(server.ClientCount(), 0);
  int lost = 0;
  // The comparison adds 1 for each match. Both clients are reported with the same id, though one
  // closed and the other broke the limit.
  for (const Seen& s : seen) lost += s.id == GENET_ID_DISCONNECT_LOST;
  EXPECT_EQ(lost, 2);
  net::Close(b);
}

struct Echo {
  geSocketServer* server;
};

void EchoHandler(gePacket* p, uint16_t client, const geSocketAddress*, void* user) {
  // Connecting, idling and losing a client also reach the handler as packets; they are not the
  // client's own and must not go back to it.
  if (p->IsSystem()) return;
  static_cast<Echo*>(user)->server->SendToClient(client, p);
}

TEST(SocketServer, EchoesPacketsToItsOwnClient) {
  rhtest::LogCapture log;
  RunningServer rs;
  Echo echo{&rs.server};
  rs.Start(false, EchoHandler, &echo);
  geSocketClient client;
  ASSERT_EQ(client.Connect("127.0.0.1", rs.server.Port(), true, 0, 0, 0), 0);
  for (int i = 0; i < 20; ++i) {
    // The number in the payload tells the answers apart, so an old or repeated one would be
    // noticed.
    gePacket out(0x0300, 0, (uint32_t)i);
    ASSERT_EQ(client.Send(0xFFFE, 0, &out), 0);
    gePacket in;
    ASSERT_EQ(client.Receive(&in, 1430, 2000, 0), 0x0300);
    uint32_t v = 0;
    std::memcpy(&v, in.Data(), 4);
    EXPECT_EQ(v, (uint32_t)i);
  }
  geMsgBandwidth total;
  // The counters are read only after the server's thread has ended.
  rs.Stop();
  EXPECT_EQ(rs.server.GetTotalBandwidth(&total, true), 1);
  // Each packet has 10 bytes of header and 4 of payload, 280 bytes for the 20. The server's own
  // system messages are not in the sum.
  EXPECT_EQ(total.sent, 20u * 14u);
  EXPECT_EQ(total.received, 20u * 14u);
  client.Disconnect(true);
}

// A scripted HTTP server: reads the request, answers with the text, closes.
struct HttpPeer {
  Listener listener;
  std::string request;
  std::thread thread;
  explicit HttpPeer(std::string answer) {
    thread = std::thread([this, answer] {
      const int h = listener.Accept();
      // The request is not parsed; whatever comes in within this time counts as the whole of it.
      request = ReadFor(h, 200);
      SendText(h, answer);
      // Closing marks the end of an answer that states no length.
      net::Close(h);
    });
  }
  ~HttpPeer() {
    // The test may already have joined the thread to read the request.
    if (thread.joinable()) thread.join();
  }
};

TEST(SocketClient, HttpAnswersTable) {
  rhtest::LogCapture log;
  struct Case {
    const char* answer;
    bool ok;
    int status;
    const char* body;
  };
  // The result is true only for status 200. A header without the blank line behind it still counts
  // and has an empty body, while an answer too short to hold a status gives 0.
  const Case cases[] = {
      {"HTTP/1.0 404 Not Found\r\n\r\n", false, 404, ""},
      {"HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nX: y\r\n\r\nresult=1", true, 200, "result=1"},
      {"HTTP/1.0 200 OK\r\nContent-Type: text/plain", true, 200, ""},
      {"garbage", false, 0, ""},
      {"HTTP/1.0", false, 0, ""},
  };
  for (const Case& c : cases) {
    HttpPeer peer(c.answer);
    geSocketClient client;
    ASSERT_EQ(client.Connect("127.0.0.1", peer.listener.Port(), true, 0, 0, 0), 0);
    char answer[4096];
    // Starts at -1, so a status of 0 must have been written by the call.
    int status = -1;
    const char* body = nullptr;
    EXPECT_EQ(
        client.HttpPost("example.test", "/post.php", "a=1&b=2", true, answer, sizeof answer, &status, &body),
        c.ok)
        << c.answer;
    EXPECT_EQ(status, c.status) << c.answer;
    EXPECT_STREQ(body ? body : "", c.body) << c.answer;
    client.Disconnect(true);
    peer.thread.join();
    // The stated length of 7 covers a=1&b=2 only and not the line break sent after it.
    EXPECT_EQ(
        peer.request,
        "POST /post.php HTTP/1.0\r\nHost: example.test\r\nContent-type: application/x-www-form-urlencoded\r\n"
        "Content-length: 7\r\n\r\na=1&b=2\r\n");
  }
  EXPECT_TRUE(log.Contains("geSocketClient::httpPost - Whut Whoa, HTTP header not correct, got garbage"));
  EXPECT_TRUE(log.Contains("HTTP header not correct, not long enough, got HTTP/1.0"));
}

TEST(SocketClient, BasicAuthNeverSendsCredentialsInTheClear) {
  rhtest::LogCapture log;
  Listener server;
  geSocketClient client;
  ASSERT_EQ(client.Connect("127.0.0.1", server.Port(), true, 0, 0, 0), 0);
  const int peer = server.Accept();
  char answer[256];
  int status = -1;
  // This connection is not encrypted, so the call fails before it writes anything; the peer must
  // not see even the request line.
  EXPECT_FALSE(client.HttpPostBasicAuth("h", "/p", "x=1", "dXNlcjpwYXNz", true, answer, sizeof answer,
                                        &status, nullptr));
  EXPECT_EQ(ReadFor(peer, 100), "");
  EXPECT_TRUE(log.Contains("credentials are not sent over an unencrypted connection"));
  net::Close(peer);
}

// A scripted mail server: answers each command with the code the script gives.
struct MailPeer {
  Listener listener;
  std::string heard;
  std::thread thread;
  explicit MailPeer(int rcptCode) {
    thread = std::thread([this, rcptCode] {
      const int h = listener.Accept();
      if (h < 0) return;
      SendText(h, "220 mail.test ready\r\n");
      for (;;) {
        const std::string line = ReadLine(h);
        // An empty result means that the client has gone, as every line carries its line break.
        if (line.empty()) break;
        heard += line;
        // A reply in two lines: the hyphen after the code announces another. A client that took
        // only the first would read the second as the answer to its next command.
        if (line.rfind("HELO", 0) == 0) SendText(h, "250-mail.test\r\n250 OK\r\n");
        if (line.rfind("MAIL", 0) == 0) SendText(h, "250 OK\r\n");
        if (line.rfind("RCPT", 0) == 0) SendText(h, std::to_string(rcptCode) + " answer\r\n");
        if (line.rfind("DATA", 0) == 0) SendText(h, "354 go on\r\n");
        // Only a line with a single dot ends the message; a doubled dot does not match.
        if (line == ".\r\n") SendText(h, "250 queued\r\n");
        if (line.rfind("QUIT", 0) == 0) {
          SendText(h, "221 bye\r\n");
          break;
        }
      }
      net::Close(h);
    });
  }
  ~MailPeer() {
    if (thread.joinable()) thread.join();
  }
};

TEST(SocketClient, MailDialogueChecksRepliesAndStuffsDots) {
  rhtest::LogCapture log;
  {
    MailPeer peer(250);
    // The mail host is set for the class and not for one client, so each block points it at its
    // own peer before sending.
    geSocketClient::SetMailHost("127.0.0.1", peer.listener.Port());
    geSocketClient client;
    EXPECT_TRUE(client.SendMail("here", "to@x.test", "from@x.test", "Subject", "line one\n.\n.hidden\nend"));
    peer.thread.join();
    EXPECT_NE(peer.heard.find("HELO here\r\n"), std::string::npos);
    EXPECT_NE(peer.heard.find("RCPT TO:<to@x.test>\r\n"), std::string::npos);
    // Each line break is sent as carriage return and line feed, and a line that begins with a dot
    // gets a second one, so that the text cannot end the message early. The single dot at the end
    // is the real one.
    EXPECT_NE(peer.heard.find("line one\r\n..\r\n..hidden\r\nend\r\n.\r\n"), std::string::npos);
    EXPECT_NE(peer.heard.find("QUIT\r\n"), std::string::npos);
  }
  {
    MailPeer peer(550);
    geSocketClient::SetMailHost("127.0.0.1", peer.listener.Port());
    geSocketClient client;
    EXPECT_FALSE(client.SendMail("here", "to@x.test", "from@x.test", "Subject", "body"));
    peer.thread.join();
    // After the refused recipient no message is sent, but the client still takes its leave with
    // QUIT.
    EXPECT_EQ(peer.heard.find("DATA"), std::string::npos);
    EXPECT_NE(peer.heard.find("QUIT\r\n"), std::string::npos);
    EXPECT_TRUE(log.Contains("geSocketClient::SendMail - refused with reply 550"));
  }
  {
    MailPeer peer(250);
    geSocketClient::SetMailHost("127.0.0.1", peer.listener.Port());
    geSocketClient client;
    // The attached log goes through the same doubling of dots as the text of a mail.
    const std::string logText = "a\n.\nb";
    EXPECT_TRUE(client.SendMailWithLog("here", "to@x.test", "from@x.test", "Log", "see log", logText.data(),
                                       (int)logText.size()));
    peer.thread.join();
    EXPECT_NE(peer.heard.find("Content-Type: multipart/mixed; boundary=rh4messagelog\r\n"),
              std::string::npos);
    // The log's last line has no line break of its own; one is added so that the boundary begins
    // on a new line.
    EXPECT_NE(peer.heard.find("filename=\"message.log\"\r\n\r\na\r\n..\r\nb\r\n--rh4messagelog\r\n"),
              std::string::npos);
  }
  {  // a line break in a header field: nothing is sent
    Listener l;
    geSocketClient::SetMailHost("127.0.0.1", l.Port());
    geSocketClient client;
    // Sent as it stands, the line break in the address would put a second RCPT command into the
    // dialogue.
    EXPECT_FALSE(client.SendMail("here", "to@x.test\r\nRCPT TO:<other@x.test>", "f@x.test", "s", "b"));
    // Nobody connected: the fields are checked before the connection is made.
    EXPECT_EQ(l.Accept(), -1);
    // A bare line feed in the subject is enough to be refused.
    EXPECT_FALSE(client.SendMail("here", "to@x.test", "f@x.test", "s\nBcc: other@x.test", "b"));
  }
  geSocketClient::SetMailHost("");
  geSocketClient none;
  EXPECT_FALSE(none.SendMail("here", "to@x.test", "f@x.test", "s", "b"));
  EXPECT_TRUE(log.Contains("SendMail - ERROR could not connect"));
}

}  // namespace
