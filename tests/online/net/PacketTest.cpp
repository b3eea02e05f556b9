// The engine packet's wire bytes per constructor and Add, and its limits.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "online/net/gePacket.h"
#include "tests/support/LogCapture.h"

namespace {

// Compares whole packets as hex text, then drives the payload to its limit of 1430 bytes, which
// with the 10-byte header makes 1440 bytes on the wire. Hex turns a packet into the text the table
// expects; the later tests read Length, Data and Bytes directly, because only the edges matter
// there. Bytes counts from the header and Data from the payload, so Bytes()[1439] and Data()[1429]
// are the same last byte. Cuts show up in the captured log and in the resulting length.
std::string Hex(const gePacket& p) {
  std::string s;
  // Holds the longest piece: a space, two digits and the terminator.
  char b[4];
  for (uint32_t i = 0; i < p.WireSize(); ++i) {
    std::snprintf(b, sizeof b, i ? " %02X" : "%02X", p.Bytes()[i]);
    s += b;
  }
  return s;
}

struct Case {
  const char* name;
  gePacket packet;
  const char* hex;
};

TEST(Packet, WireBytesOfEachConstructorAndAdd) {
  const uint8_t raw[3] = {0xAA, 0xBB, 0xCC};
  gePacket added(0x0102, 7);
  added.Add("abc");
  gePacket addedBytes(0x0102, 7);
  addedBytes.Add(raw, (uint16_t)3);
  gePacket emptyText(0x0102, 7);
  emptyText.Add("");
  gePacket put(0x0102, 7, raw, 3);
  // Writes two bytes at offset 1 of a three-byte payload, so AA BB CC becomes AA 11 22.
  put.Put("\x11\x22", (uint16_t)2, (uint16_t)1);
  // The expected texts read sender, destination, length and id, low byte first: 07 00, FF FF, 01
  // 00 00 00, 02 01 for sender 7, length 1 and id 0x0102. Text given to the constructor goes in
  // bare with its terminator, so "hi" takes 3 bytes. Add puts a 4-byte count in front that
  // includes the terminator, so "abc" takes 4 + 4 = 8.
  std::vector<Case> cases = {
      {"id alone", gePacket(0x0504), "FE FF FF FF 00 00 00 00 04 05"},
      {"byte", gePacket(0x0102, 7, (uint8_t)0x41), "07 00 FF FF 01 00 00 00 02 01 41"},
      {"u16", gePacket(0x0102, 7, (uint16_t)0x1234), "07 00 FF FF 02 00 00 00 02 01 34 12"},
      {"s16", gePacket(0x0102, 7, (int16_t)-2), "07 00 FF FF 02 00 00 00 02 01 FE FF"},
      {"s32", gePacket(0x0102, 7, (int32_t)-1), "07 00 FF FF 04 00 00 00 02 01 FF FF FF FF"},
      {"float", gePacket(0x0102, 7, 1.0f), "07 00 FF FF 04 00 00 00 02 01 00 00 80 3F"},
      {"u64", gePacket(0x0102, 7, (uint64_t)0x0102030405060708ull),
       "07 00 FF FF 08 00 00 00 02 01 08 07 06 05 04 03 02 01"},
      {"bytes, int count", gePacket(0x0102, 7, raw, 3), "07 00 FF FF 03 00 00 00 02 01 AA BB CC"},
      {"text", gePacket(0x0102, 7, "hi"), "07 00 FF FF 03 00 00 00 02 01 68 69 00"},
      {"text through Add", gePacket(0x0102, 7, "hi", gePacket::AddText{}),
       "07 00 FF FF 07 00 00 00 02 01 03 00 00 00 68 69 00"},
      {"Add abc", added, "07 00 FF FF 08 00 00 00 02 01 04 00 00 00 61 62 63 00"},
      {"Add bytes", addedBytes, "07 00 FF FF 03 00 00 00 02 01 AA BB CC"},
      {"Add empty text", emptyText, "07 00 FF FF 05 00 00 00 02 01 01 00 00 00 00"},
      {"Put keeps the length", put, "07 00 FF FF 03 00 00 00 02 01 AA 11 22"},
  };
  for (const Case& c : cases) EXPECT_EQ(Hex(c.packet), c.hex) << c.name;
  // The two ids differ only in their high byte, 5 against 0.
  EXPECT_FALSE(gePacket(0x0504).IsSystem());
  EXPECT_TRUE(gePacket(0x0004).IsSystem());
}

TEST(Packet, AddCutsAtTheLimitAndLogsTheExcess) {
  rhtest::LogCapture log;
  std::vector<uint8_t> bytes(1000, 0x5A);
  // 600 bytes held and 1000 added would make 1600, which is 170 over 1430, so 830 go in.
  gePacket p(0x0100, 1, bytes.data(), 600);
  p.Add(bytes.data(), (uint16_t)1000);
  EXPECT_EQ(p.Length(), 1430u);
  EXPECT_TRUE(
      log.Contains("gePacket::Add(const void* dat, u16 len) - Whut Whoa data length exceeded by 170 bytes"));

  gePacket t(0x0100, 1);
  // The count takes 4 bytes and leaves 1426 for text: 1425 of the x's and the terminator, which
  // must survive the cut. The logged 571 is 2001, the text with its terminator, less 1430.
  const std::string text(2000, 'x');
  t.Add(text.c_str());
  EXPECT_TRUE(log.Contains("gePacket::Add(const TCHAR* str) - Whut Whoa data length exceeded by 571 bytes"));
  uint32_t count = 0;
  std::memcpy(&count, t.Data(), 4);
  EXPECT_EQ(count, 1426u);
  EXPECT_EQ(t.Length(), 1430u);
  EXPECT_EQ(t.Bytes()[1439], 0);
  EXPECT_EQ(t.Data()[4], 'x');

  gePacket s(0x0100, 1);
  s.Add(text);
  EXPECT_TRUE(
      log.Contains("gePacket::Add(const std::string& str) - Whut Whoa data length exceeded by 571 bytes"));
  EXPECT_EQ(s.Length(), 1430u);
}

// A packet too full for a count and one byte takes no text at all (the cut
// length would be negative); with room for exactly that it takes an empty text.
TEST(Packet, TextAddOnANearlyFullPacketAddsNothingOrAnEmptyText) {
  rhtest::LogCapture log;
  std::vector<uint8_t> bytes(1430, 1);
  for (uint32_t held : {1426u, 1427u, 1430u}) {
    gePacket p(0x0100, 1, bytes.data(), (int)held);
    p.Add("hello");
    EXPECT_EQ(p.Length(), held) << held;
    // The last byte already held must not be overwritten by a refused text.
    EXPECT_EQ(p.Data()[held - 1], 1) << held;
  }
  EXPECT_TRUE(log.Contains("no room left, text not added"));
  // 1425 + 4 + 1 is exactly 1430, so the count of 1 covers the terminator alone.
  gePacket q(0x0100, 1, bytes.data(), 1425);
  q.Add("hello");
  EXPECT_EQ(q.Length(), 1430u);
  uint32_t count = 0;
  std::memcpy(&count, q.Data() + 1425, 4);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(q.Bytes()[1439], 0);
}

TEST(Packet, ConstructorsAndPutKeepToThePayloadArea) {
  rhtest::LogCapture log;
  std::vector<uint8_t> big(2000, 7);
  gePacket p(0x0100, 1, big.data(), 2000);
  EXPECT_EQ(p.Length(), 1430u);
  EXPECT_TRUE(log.Contains("gePacket::gePacket - Whut Whoa data length exceeded by 570 bytes"));
  const std::string longText(1500, 'y');
  gePacket t(0x0100, 1, longText.c_str());
  EXPECT_EQ(t.Length(), 1430u);
  EXPECT_EQ(t.Bytes()[1439], 0);
  gePacket q(0x0100, 1);
  // Offset 1400 plus 100 bytes ends 70 past the area, so 30 bytes land, the last at index 1429.
  // The length stays 0 even so, because it isn't raised to cover them.
  q.Put(big.data(), 100, (uint16_t)1400);
  EXPECT_TRUE(log.Contains("gePacket::Put - Whut Whoa data length exceeded by 70 bytes"));
  EXPECT_EQ(q.Data()[1429], 7);
  EXPECT_EQ(q.Length(), 0u);
}

}  // namespace
