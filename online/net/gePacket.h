#pragma once
// The engine's one message unit on a TCP stream: a 10-byte header (sender,
// destination, payload length, message id; little-endian) and at most 1,430
// payload bytes. Only 10 + length bytes go on the wire.
#include <cstdint>
#include <string>

constexpr uint32_t GE_PACKET_HEADER = 10;
constexpr uint32_t GE_PACKET_MAX_DATA = 1430;
constexpr uint16_t GE_SID_SYSTEM = 0xFFFE;
constexpr uint16_t GE_SID_ALL = 0xFFFD;
constexpr uint16_t GE_SID_NONE = 0xFFFF;

// System message ids (high byte 0).
enum : uint16_t {
  GENET_ID_CONNECT_REQ = 0,
  GENET_ID_CONNECT_ACK = 1,
  GENET_ID_DISCONNECT_NORMAL = 2,
  GENET_ID_DISCONNECT_LOST = 3,
  GENET_ID_DISCONNECT_SLOW = 4,
  GENET_ID_IDLE = 5,
};

#pragma pack(push, 1)
class gePacket {
 public:
  // Only the sender (0xFFFE); the rest is left as it is.
  gePacket();
  explicit gePacket(uint16_t id, uint16_t sender = GE_SID_SYSTEM);
  gePacket(uint16_t id, uint16_t sender, uint8_t value);
  gePacket(uint16_t id, uint16_t sender, int16_t value);
  gePacket(uint16_t id, uint16_t sender, uint16_t value);
  gePacket(uint16_t id, uint16_t sender, char16_t value);
  gePacket(uint16_t id, uint16_t sender, int32_t value);
  gePacket(uint16_t id, uint16_t sender, uint32_t value);
  gePacket(uint16_t id, uint16_t sender, float value);
  gePacket(uint16_t id, uint16_t sender, uint64_t value);
  gePacket(uint16_t id, uint16_t sender, const void* data, uint16_t count);
  gePacket(uint16_t id, uint16_t sender, const void* data, int count);
  // The text and its zero, no count in front.
  gePacket(uint16_t id, uint16_t sender, const char* text);
  // The text as Add gives it (a u32 count, the text and its zero).
  struct AddText {};
  gePacket(uint16_t id, uint16_t sender, const char* text, AddText);

  // Append at the current length, cut to the room left (logged).
  void Add(const void* data, uint16_t count);
  void Add(const char* text);
  void Add(const std::string& text);
  // Append without the limit test; the caller has measured. A count that
  // would still overrun the payload area is cut all the same (logged).
  void AddUnchecked(const void* data, int count);
  void AddUnchecked(const char* text);
  void AddUnchecked(const std::string& text);
  // Write at a payload offset; the length does not change. Parts beyond the
  // payload area are not written (logged).
  void Put(const void* data, uint16_t count, uint16_t offset);
  void Put(const void* data, int count, uint16_t offset);

  uint16_t Sender() const { return m_sender; }
  uint16_t Destination() const { return m_destination; }
  uint32_t Length() const { return m_length; }
  uint16_t Id() const { return m_id; }
  bool IsSystem() const { return (m_id >> 8) == 0; }
  const uint8_t* Data() const { return m_data; }
  uint8_t* Data() { return m_data; }
  uint32_t WireSize() const { return GE_PACKET_HEADER + m_length; }
  const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(this); }
  uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(this); }

  void SetSender(uint16_t v) { m_sender = v; }
  void SetDestination(uint16_t v) { m_destination = v; }
  void SetLength(uint32_t v) { m_length = v; }
  void SetId(uint16_t v) { m_id = v; }

  uint16_t m_sender;
  uint16_t m_destination;
  uint32_t m_length;
  uint16_t m_id;
  uint8_t m_data[GE_PACKET_MAX_DATA];

 private:
  void Init(uint16_t id, uint16_t sender, const void* data, uint32_t count);
  void AddCountedText(const char* text, size_t n, const char* who);
};
#pragma pack(pop)

static_assert(sizeof(gePacket) == GE_PACKET_HEADER + GE_PACKET_MAX_DATA, "the wire layout has no padding");
