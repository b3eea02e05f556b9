// geSocket against peers on 127.0.0.1 that send byte by byte, stall or close.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/net/gePacket.h"
#include "online/net/geSocket.h"
#include "tests/online/net/NetTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {
using namespace nettest;

// A connected pair: the socket under test and the raw peer.
struct Pair {
  Listener listener;
  geSocket socket;
  int peer = -1;
  // Connects while the socket still blocks, so the connection is complete when Connect returns and
  // Accept finds it in the queue. Switching to non-blocking only afterwards spares the tests from
  // waiting for a connect in progress.
  explicit Pair(bool nonBlocking = false) {
    EXPECT_EQ(socket.Create(0, net::kStream, nullptr, 0, 0, 0), 0);
    EXPECT_EQ(socket.Connect("127.0.0.1", listener.Port(), true), 0);
    peer = listener.Accept();
    if (nonBlocking) {
      EXPECT_EQ(socket.SetNonBlocking(), 0);
    }
  }
  // A test that closes peer itself sets it to -1, so that this line doesn't close the old handle
  // number, which the system may have given to another socket by then.
  ~Pair() { net::Close(peer); }
};

TEST(Socket, GroupAddressDecidesMulticast) {
  rhtest::LogCapture log;
  struct Case {
    const char* group;
    bool multicast;
  };
  for (const Case& c :
       {Case{"239.1.2.3", true}, Case{"224.0.0.1", true}, Case{"10.0.0.1", false}, Case{"240.0.0.1", false},
        Case{"", false}, Case{nullptr, false}, Case{"abc", false}}) {
    geSocket s;
    ASSERT_EQ(s.Create(0, net::kDatagram, c.group, 0, 0, 0), 0);
    EXPECT_EQ(s.IsMulticast(), c.multicast) << (c.group ? c.group : "null");
  }
  EXPECT_TRUE(log.Contains("Couldn't determine type from abc, default to unicast"));
  // Bound with the group joined.
  geSocket joined;
  EXPECT_EQ(joined.Create(0, net::kDatagram, "239.1.2.3", 1, 0, 0), 0);
}

TEST(Socket, BufferSizesLogWhatTheSystemGranted) {
  rhtest::LogCapture log;
  // Raised before Create, so that its debug messages about the sizes can be captured.
  log.Logger().SetDebugLevel(6);
  geSocket s;
  ASSERT_EQ(s.Create(0, net::kStream, nullptr, 0, 65536, 65536), 0);
  EXPECT_TRUE(log.Contains("geSocket::Create - Recv buffer size set to 65536"));
  EXPECT_TRUE(log.Contains("geSocket::Create - Send buffer size set to 65536"));
  geSocket small;
  // Shows the argument order: the fifth is the send size, where 0 keeps the system's default, and
  // the sixth is the receive size.
  ASSERT_EQ(small.Create(0, net::kStream, nullptr, 0, 0, 16), 0);
  EXPECT_TRUE(log.Contains("geSocket::Create - Using default send buffer size of"));
  // The size actually granted is up to the system, so only the text on either side of the number
  // is compared.
  EXPECT_TRUE(log.Contains("geSocket::Create - WARNING: Recv buffer size set to "));
  EXPECT_TRUE(log.Contains(", requested size was 16"));
}

TEST(Socket, ConnectFailuresReportMinusOne) {
  rhtest::LogCapture log;
  geSocket s;
  ASSERT_EQ(s.Create(0, net::kStream, nullptr, 0, 0, 0), 0);
  // Names under .invalid are reserved and don't resolve, so this fails in the lookup, before any
  // connection is tried.
  EXPECT_EQ(s.Connect("no.such.host.invalid", 1, true), -1);
  EXPECT_TRUE(log.Contains("geSocket::Connect - ERROR - Could not resolve no.such.host.invalid"));
  uint16_t closedPort;
  {
    // Takes a free port and gives it up at the end of the block, so that the connect below finds
    // nobody listening.
    Listener l;
    closedPort = l.Port();
  }
  EXPECT_EQ(s.Connect("127.0.0.1", closedPort, true), -1);
  EXPECT_TRUE(log.Contains("SECOND TRY Connect failed on blocking socket"));
}

TEST(Socket, IncrementalHeaderAndStalledPayloadComplete) {
  rhtest::LogCapture log;
  Pair pair(true);
  gePacket packet;
  EXPECT_EQ(pair.socket.ReadPacket(&packet, 1430), 0);  // nothing yet
  // A 10-byte header announcing 6 payload bytes, 16 in all, which go out in pieces of 4, 9 and 3.
  std::vector<uint8_t> bytes = Header(9, 0xFFFE, 6, 0x0201);
  for (uint8_t b : {1, 2, 3, 4, 5, 6}) bytes.push_back(b);
  SendAll(pair.peer, bytes.data(), 4);
  // A non-blocking read doesn't wait, so the bytes need time to arrive; the logged count of 6 left
  // out of 10 relies on all 4 being there.
  Pause(20);
  EXPECT_EQ(pair.socket.ReadPacket(&packet, 1430), 0);
  EXPECT_TRUE(log.Contains("bytes left to read = 6, out of 10"));
  SendAll(pair.peer, bytes.data() + 4, 6 + 3);  // the rest of the header, half the payload
  Pause(20);
  EXPECT_EQ(pair.socket.ReadPacket(&packet, 1430), 0);
  EXPECT_TRUE(pair.socket.ReadPending());
  gePacket other;  // the call that completes it may pass another packet
  SendAll(pair.peer, bytes.data() + 13, 3);
  Pause(20);
  // The header and the first three payload bytes were read by calls that passed the first packet,
  // yet this one must come out whole. The result counts header and payload, 10 + 6.
  ASSERT_EQ(pair.socket.ReadPacket(&other, 1430), 16);
  EXPECT_EQ(other.Sender(), 9);
  EXPECT_EQ(other.Id(), 0x0201);
  EXPECT_EQ(other.Length(), 6u);
  EXPECT_EQ(std::vector<uint8_t>(other.Data(), other.Data() + 6), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_FALSE(pair.socket.ReadPending());
  // Adds up over the partial reads: 4 + 9 + 3.
  EXPECT_EQ(pair.socket.BytesReceived(), 16u);
}

TEST(Socket, IncrementalReadErrorsTable) {
  rhtest::LogCapture log;
  {  // the peer closes in the middle of a header
    Pair pair(true);
    SendAll(pair.peer, "\x01\x02", 2);
    Pause(20);
    gePacket p;
    // A header cut short is no error while the peer is open; the same state becomes -2 once it has
    // closed.
    EXPECT_EQ(pair.socket.ReadPacket(&p, 1430), 0);
    net::Close(pair.peer);
    pair.peer = -1;
    Pause(20);
    EXPECT_EQ(pair.socket.ReadPacket(&p, 1430), -2);
    EXPECT_TRUE(log.Contains("geSocket::ReadPacket header - peer closed socket"));
  }
  {  // a payload larger than the room
    Pair pair(true);
    // Only the header is sent, so the refusal must come from the announced 2000 against the 1430
    // allowed, before any payload is there.
    std::vector<uint8_t> h = Header(1, 2, 2000, 0x0100);
    SendAll(pair.peer, h.data(), h.size());
    Pause(20);
    gePacket p;
    EXPECT_EQ(pair.socket.ReadPacket(&p, 1430), -4);
    EXPECT_TRUE(log.Contains("data exceeds max packet storage, datasize = 2000, packet datasize = 1430"));
  }
  {  // closed in the middle of a payload
    Pair pair(true);
    // Announces 8 bytes but 3 follow, so the first read stays pending. After the close the
    // unfinished packet is dropped, and ReadPending turns false.
    std::vector<uint8_t> h = Header(1, 2, 8, 0x0100);
    SendAll(pair.peer, h.data(), h.size());
    SendAll(pair.peer, "abc", 3);
    Pause(20);
    gePacket p;
    EXPECT_EQ(pair.socket.ReadPacket(&p, 1430), 0);
    net::Close(pair.peer);
    pair.peer = -1;
    Pause(20);
    EXPECT_EQ(pair.socket.ReadPacket(&p, 1430), -2);
    EXPECT_TRUE(log.Contains("geSocket::ReadPacket data - peer closed socket"));
    EXPECT_FALSE(pair.socket.ReadPending());
  }
}

TEST(Socket, TimedReadsTable) {
  rhtest::LogCapture log;
  Pair pair;
  gePacket p;
  // With the peer connected but silent, the timed calls answer -3, which keeps a timeout apart
  // from the -2 for a closed peer.
  EXPECT_EQ(pair.socket.ReadPacket(&p, 1430, 50, 0), -3);
  char buf[64];
  EXPECT_EQ(pair.socket.Read(buf, sizeof buf, 50, 0, 4), -3);
  SendText(pair.peer, "wxyz");
  Pause(20);
  // An expected count of 0 answers 0 after the wait, data or not.
  EXPECT_EQ(pair.socket.Read(buf, sizeof buf, 50, 0, 0), 0);
  // Still gets all four letters, so the call before it took nothing out of the socket.
  EXPECT_EQ(pair.socket.Read(buf, sizeof buf, 50, 0, 4), 4);
  std::vector<uint8_t> h = Header(3, 4, 2, 0x0300);
  h.push_back('o'), h.push_back('k');
  SendAll(pair.peer, h.data(), h.size());
  EXPECT_EQ(pair.socket.ReadPacket(&p, 1430, 1000, 0), 12);
  EXPECT_EQ(p.Data()[1], 'k');
  std::vector<uint8_t> big = Header(3, 4, 2000, 0x0300);
  SendAll(pair.peer, big.data(), big.size());
  // Answers -4 as the incremental read does, again from the header alone.
  EXPECT_EQ(pair.socket.ReadPacket(&p, 1430, 1000, 0), -4);
}

TEST(Socket, ReadBlockAndRecvText) {
  rhtest::LogCapture log;
  {
    Pair pair;
    // Closing before any byte is sent gives -2; further down, a close after "answer" still
    // delivers the 6 bytes.
    net::Close(pair.peer);
    pair.peer = -1;
    char buf[16];
    EXPECT_EQ(pair.socket.ReadBlock(buf, sizeof buf, 1000, 0), -2);
    EXPECT_TRUE(log.Contains("geSocket:ReadBlock - recv returned 0"));
  }
  {
    Pair pair;
    // Twenty characters for a buffer of 16: 15 are kept and the last place goes to the terminator,
    // so the result equals the text's length.
    SendText(pair.peer, "0123456789abcdefghij");
    char buf[16];
    EXPECT_EQ(pair.socket.ReadBlock(buf, sizeof buf, 1000, 0), 15);
    EXPECT_STREQ(buf, "0123456789abcde");
    EXPECT_TRUE(log.Contains("geSocket:ReadBlock - Warning! - buffer too small"));
  }
  {
    Pair pair;
    SendText(pair.peer, "answer");
    net::Close(pair.peer);
    pair.peer = -1;
    char buf[64];
    EXPECT_EQ(pair.socket.ReadBlock(buf, sizeof buf, 1000, 0), 6);
    EXPECT_STREQ(buf, "answer");
  }
  {
    Pair pair;
    // More than the buffer holds, so RecvText fills it. Its result is then 4096, the buffer's
    // size, though the last place is the terminator and 4095 characters remain; ReadBlock above
    // answers without the terminator.
    const std::string lots(5000, 'r');
    SendText(pair.peer, lots);
    Pause(50);
    std::vector<char> buf(4096);
    EXPECT_EQ(pair.socket.RecvText(buf.data(), 4096, 0), 4096);
    EXPECT_EQ(buf[4095], 0);
  }
}

TEST(Socket, ResolvesNamesAndAddresses) {
  rhtest::LogCapture log;
  geSocket s;
  geSocketAddress a;
  ASSERT_EQ(s.ResolveHostName(&a, "127.0.0.1"), 0);
  EXPECT_EQ(a.address, 0x7F000001u);
  // Fits the longest dotted address, 15 characters and a terminator.
  char text[16];
  EXPECT_STREQ(a.ToText(text), "127.0.0.1");
  EXPECT_EQ(s.ResolveHostName(&a, "no.such.host.invalid"), -1);
  // Unlike ResolveHostName, which gives the address in host order, GetName gives address and port
  // in network order: port 80 is 0x0050 and reads as 0x5000 on a little-endian machine.
  ASSERT_EQ(s.GetName(&a, "127.0.0.1", 80), 0);
  EXPECT_EQ(a.address, 0x0100007Fu);  // network byte order
  EXPECT_EQ(a.port, 0x5000);
  EXPECT_STREQ(geSocketResolveHostnameToIP("127.0.0.1", text), "127.0.0.1");
  // Failure is a null pointer here and not -1, so the result must be tested before it is used as
  // text.
  EXPECT_EQ(geSocketResolveHostnameToIP("no.such.host.invalid", text), nullptr);
}

}  // namespace
