#pragma once
// One IPv4 socket (TCP as a rule; UDP and multicast at creation) with the
// engine's read disciplines. Results: 0 success, -1 failure; reads give a byte
// count, 0 (nothing yet), -1, -2 (connection error or closed by the peer),
// -3 (nothing within the time-out) or -4 (a payload larger than the room).
#include <cstddef>
#include <cstdint>

class gePacket;

struct geSocketAddress {
  uint32_t address = 0;
  uint16_t port = 0;
  // The dotted form of the address (read as host byte order) into out.
  char* ToText(char* out, size_t size = 16) const;
};

int geSocketStartup();
void geSocketCleanup();
// The dotted first address of the host into out (16 characters), or null.
char* geSocketResolveHostnameToIP(const char* host, char* out);
// The clock of the incremental reader's header stamps (whole seconds); the
// tests put their own in. Null restores the calendar clock.
using geSocketClock = int64_t (*)();
void geSocketSetClock(geSocketClock clock);
int64_t geSocketNow();

class geSocket {
 public:
  geSocket();
  // Wraps a handle already connected (the server's accepted sockets).
  explicit geSocket(int handle);
  ~geSocket();
  geSocket(const geSocket&) = delete;
  geSocket& operator=(const geSocket&) = delete;

  // type: platform::net::kStream or kDatagram.
  int Create(uint16_t port, int type, const char* groupAddress, int bind, int sendSize, int recvSize);
  int Connect(const char* host, uint16_t port, bool blockingConnect);
  int Bind(uint16_t port, const char* address);
  int Listen(int backlog);
  geSocket* Accept();
  int SetNonBlocking();
  bool IsBlocking() const { return m_blocking; }
  // Sends the whole buffer; 0, -1 on a socket error, -2 when the send buffer
  // stayed full (then *sent, when given, tells how much went out).
  int Send(const void* buffer, int length, int flags, int* sent = nullptr);
  int Recv(void* buffer, int length, int flags);
  int RecvText(char* buffer, int size, int flags);
  int Read(void* buffer, int size, int timeoutMs, int flags, int expected);
  int ReadBlock(char* buffer, int size, int timeoutMs, int flags);
  // Incremental: resumable on a non-blocking socket.
  int ReadPacket(gePacket* packet, uint32_t maxPayload);
  int ReadPacket(gePacket* packet, uint32_t maxPayload, int timeoutMs, int flags);
  int RecvFrom(geSocketAddress* from, void* buffer, int size, int flags);
  int IsReadable();
  int Close();
  int GetName(geSocketAddress* record, const char* host, uint16_t port);
  int ResolveHostName(geSocketAddress* record, const char* host);
  int GetServiceByPort(uint16_t* port, char* name, int size);

  int Handle() const { return m_handle; }
  bool IsMulticast() const { return m_multicast; }
  int64_t HeaderStartTime() const { return m_headerStart; }
  // Whether a packet is partly read.
  bool ReadPending() const { return m_readHeaderCount > 0 || m_readCount > 0; }
  void SetStatistics(bool on) { m_statistics = on; }
  bool Statistics() const { return m_statistics; }
  uint64_t BytesSent() const { return m_bytesSent; }
  uint64_t BytesReceived() const { return m_bytesReceived; }
  void ResetCounts() { m_bytesSent = m_bytesReceived = 0; }

  // Filled by the server for accepted connections.
  char m_peerText[16] = {};
  geSocketAddress m_peer;

 private:
  int WaitReadable(int timeoutMs, const char* who);
  void FreePending();

  int m_handle;
  bool m_multicast = false;
  bool m_blocking = true;
  int m_wouldBlockCount = 0;
  // Incremental packet read.
  int m_readHeaderCount = 0;    // header bytes read so far
  int m_readHeaderMissing = 0;  // header bytes still missing
  uint32_t m_packetBytes = 0;   // packet bytes read so far, header included
  uint32_t m_readCount = 0;     // payload bytes still missing
  int64_t m_headerStart = 0;
  uint8_t m_header[10] = {};
  uint8_t* m_pending = nullptr;  // 10 + payload, while a payload read stalls
  bool m_statistics = true;
  uint64_t m_bytesSent = 0;
  uint64_t m_bytesReceived = 0;
};
