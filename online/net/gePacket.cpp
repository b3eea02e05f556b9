/*
 * Fills a packet's header and payload. The constructors that take an id go through Init, the Add
 * family appends at m_length and moves it on, and Put overwrites bytes at a given offset. Data
 * that would pass the end of the payload area is logged and cut, so m_data is never overrun.
 */
#include "online/net/gePacket.h"

#include <cstring>

#include "engine/log/geMessageLogger.h"

// The header is cleared as well: a packet read before it is filled shows no payload.
gePacket::gePacket() : m_sender(GE_SID_SYSTEM), m_destination(GE_SID_NONE), m_length(0), m_id(0) {}

// The destination starts as GE_SID_NONE, to be set separately. data may be null only with a count
// of 0, and payload bytes past count are left unset.
void gePacket::Init(uint16_t id, uint16_t sender, const void* data, uint32_t count) {
  m_sender = sender;
  m_destination = GE_SID_NONE;
  m_id = id;
  if (count > GE_PACKET_MAX_DATA) {
    geLogPrintf(g_MessageLogger, 0, 0, "gePacket::gePacket - Whut Whoa data length exceeded by %u bytes",
                (unsigned)(count - GE_PACKET_MAX_DATA));
    count = GE_PACKET_MAX_DATA;
  }
  m_length = count;
  if (count) std::memcpy(m_data, data, count);
}

gePacket::gePacket(uint16_t id, uint16_t sender) { Init(id, sender, nullptr, 0); }
// In these value constructors the count must equal the size of the value's type, as Init copies
// that many raw bytes.
gePacket::gePacket(uint16_t id, uint16_t sender, uint8_t value) { Init(id, sender, &value, 1); }
gePacket::gePacket(uint16_t id, uint16_t sender, int16_t value) { Init(id, sender, &value, 2); }
gePacket::gePacket(uint16_t id, uint16_t sender, uint16_t value) { Init(id, sender, &value, 2); }
gePacket::gePacket(uint16_t id, uint16_t sender, char16_t value) { Init(id, sender, &value, 2); }
gePacket::gePacket(uint16_t id, uint16_t sender, int32_t value) { Init(id, sender, &value, 4); }
gePacket::gePacket(uint16_t id, uint16_t sender, uint32_t value) { Init(id, sender, &value, 4); }
gePacket::gePacket(uint16_t id, uint16_t sender, float value) { Init(id, sender, &value, 4); }
gePacket::gePacket(uint16_t id, uint16_t sender, uint64_t value) { Init(id, sender, &value, 8); }
gePacket::gePacket(uint16_t id, uint16_t sender, const void* data, uint16_t count) {
  Init(id, sender, data, count);
}
gePacket::gePacket(uint16_t id, uint16_t sender, const void* data, int count) {
  // A negative count becomes 0; converted to unsigned as it stands, it would turn into a huge
  // length.
  Init(id, sender, data, count < 0 ? 0u : (uint32_t)count);
}
gePacket::gePacket(uint16_t id, uint16_t sender, const char* text) {
  // The length includes the zero: "abc" gives 4 bytes, a null text 1.
  Init(id, sender, text ? text : "", (uint32_t)std::strlen(text ? text : "") + 1);
  // A text cut at the limit still ends in a zero.
  if (m_length == GE_PACKET_MAX_DATA) m_data[GE_PACKET_MAX_DATA - 1] = 0;
}
gePacket::gePacket(uint16_t id, uint16_t sender, const char* text, AddText) {
  // Starts with an empty payload, then Add writes count and text: "abc" takes 8 bytes.
  Init(id, sender, nullptr, 0);
  Add(text);
}

void gePacket::Add(const void* data, uint16_t count) {
  uint32_t n = count;
  if (m_length + n > GE_PACKET_MAX_DATA) {
    geLogPrintf(g_MessageLogger, 0, 0,
                "gePacket::Add(const void* dat, u16 len) - Whut Whoa data length exceeded by %d bytes",
                (int)(m_length + n - GE_PACKET_MAX_DATA));
    // At length 1400, adding 50 bytes keeps 30. SetLength can put m_length past the limit, where
    // the subtraction would wrap, so that case adds nothing.
    n = m_length >= GE_PACKET_MAX_DATA ? 0 : GE_PACKET_MAX_DATA - m_length;
  }
  if (n) std::memcpy(m_data + m_length, data, n);
  m_length += n;
}

void gePacket::AddCountedText(const char* text, size_t len, const char* who) {
  // n counts the text and its zero. The 64-bit sum keeps a very long text from wrapping past the
  // test below.
  int64_t n = (int64_t)len + 1;
  if ((int64_t)m_length + n + 4 > GE_PACKET_MAX_DATA) {
    geLogPrintf(g_MessageLogger, 0, 0, "gePacket::Add(%s) - Whut Whoa data length exceeded by %d bytes", who,
                (int)((int64_t)m_length + n - GE_PACKET_MAX_DATA));
    // Four bytes are kept back for the count. At length 1400 a 40-character text has n = 41 and
    // needs 45 bytes; n becomes 26, so 25 characters and a zero are stored and the packet is
    // exactly full.
    n = (int64_t)(GE_PACKET_MAX_DATA - 4) - (int64_t)m_length;
    // No room for the count and one byte of text: nothing is added.
    if (n < 1) {
      geLogPrintf(g_MessageLogger, 0, 0, "gePacket::Add(%s) - Whut Whoa no room left, text not added", who);
      return;
    }
    const uint32_t count = (uint32_t)n;
    // The stored count is the shortened one, so it matches the bytes that follow. memcpy is used
    // because the position need not be aligned.
    std::memcpy(m_data + m_length, &count, 4);
    m_length += 4;
    std::memcpy(m_data + m_length, text, (size_t)n);
    m_length += (uint32_t)n;
    m_data[GE_PACKET_MAX_DATA - 1] = 0;
    return;
  }
  const uint32_t count = (uint32_t)n;
  std::memcpy(m_data + m_length, &count, 4);
  m_length += 4;
  std::memcpy(m_data + m_length, text, len);
  m_data[m_length + len] = 0;
  m_length += (uint32_t)n;
}

void gePacket::Add(const char* text) {
  if (!text) text = "";
  AddCountedText(text, std::strlen(text), "const TCHAR* str");
}

void gePacket::Add(const std::string& text) {
  // size() is used rather than strlen, so zeros inside the string are kept.
  AddCountedText(text.c_str(), text.size(), "const std::string& str");
}

void gePacket::AddUnchecked(const void* data, int count) {
  // Rejecting counts of 0 and below makes the unsigned casts that follow valid.
  if (count <= 0) return;
  if (m_length + (uint32_t)count > GE_PACKET_MAX_DATA) {
    // The caller measured wrong; writing on would run past the packet.
    geLogPrintf(g_MessageLogger, 0, 0, "gePacket::AddUnchecked - Whut Whoa data length exceeded by %d bytes",
                (int)(m_length + (uint32_t)count - GE_PACKET_MAX_DATA));
    count = m_length >= GE_PACKET_MAX_DATA ? 0 : (int)(GE_PACKET_MAX_DATA - m_length);
  }
  if (count) std::memcpy(m_data + m_length, data, (size_t)count);
  m_length += (uint32_t)count;
}

void gePacket::AddUnchecked(const char* text) { Add(text ? text : ""); }

void gePacket::AddUnchecked(const std::string& text) { Add(text); }

void gePacket::Put(const void* data, int count, uint16_t offset) {
  if (count <= 0) return;
  if ((uint32_t)offset + (uint32_t)count > GE_PACKET_MAX_DATA) {
    geLogPrintf(g_MessageLogger, 0, 0, "gePacket::Put - Whut Whoa data length exceeded by %d bytes",
                (int)((uint32_t)offset + (uint32_t)count - GE_PACKET_MAX_DATA));
    count = offset >= GE_PACKET_MAX_DATA ? 0 : (int)(GE_PACKET_MAX_DATA - offset);
  }
  // m_length stays as it was, so bytes written past it are not part of WireSize until the length
  // is raised. At offset 1428, four bytes are cut to two.
  if (count) std::memcpy(m_data + offset, data, (size_t)count);
}

// The cast selects the int overload; without it this function would call itself.
void gePacket::Put(const void* data, uint16_t count, uint16_t offset) { Put(data, (int)count, offset); }
