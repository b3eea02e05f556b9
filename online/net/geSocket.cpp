/*
 * Wraps one platform socket handle and turns its partial transfers into calls that finish, time
 * out or return a negative code. Create opens the handle, or Accept wraps a new one; the send and
 * read methods then loop over the platform calls until their own end condition is met. The untimed
 * ReadPacket is the one reader that keeps its place between calls: its counters and holding buffer
 * let it resume where the socket ran dry, and Close wipes them. The byte counters grow only while
 * statistics are switched on.
 */
#include "online/net/geSocket.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "engine/log/geMessageLogger.h"
#include "online/net/gePacket.h"
#include "platform/net/PlatformNet.h"

namespace net = platform::net;

namespace {
int g_startupCount = 0;
geSocketClock g_clock = nullptr;

void Log(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Log(int level, const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  // The finished text is passed through "%s" so that a percent sign in it, from a host name for
  // instance, is not read as another conversion.
  geLogPrintf(g_MessageLogger, 0, level, "%s", text);
}

// Host text to an address: dotted form, else the first address of the lookup.
bool HostAddress(const char* host, uint32_t* address) {
  if (net::ParseDotted(host, address)) return true;
  uint32_t found[1];
  if (net::ResolveHost(host, found, 1, nullptr, 0) < 1) return false;
  *address = found[0];
  return true;
}

bool WouldBlock(int error) { return error == net::kErrWouldBlock; }
}  // namespace

char* geSocketAddress::ToText(char* out, size_t size) const { return net::FormatDotted(address, out, size); }

int geSocketStartup() {
  // POSIX sockets need no start-up; the count is kept for the interface.
  ++g_startupCount;
  return 1;
}

void geSocketCleanup() {
  if (g_startupCount > 0) --g_startupCount;
}

void geSocketSetClock(geSocketClock clock) { g_clock = clock; }
int64_t geSocketNow() { return g_clock ? g_clock() : (int64_t)std::time(nullptr); }

char* geSocketResolveHostnameToIP(const char* host, char* out) {
  uint32_t address = 0;
  if (!host || !HostAddress(host, &address)) {
    Log(0, "geSocketResolveHostnameToIP - ERROR - Could not resolve %s", host ? host : "");
    return nullptr;
  }
  return net::FormatDotted(address, out, 16);
}

geSocket::geSocket() : m_handle(net::kInvalidSocket) { geSocketStartup(); }

geSocket::geSocket(int handle) : m_handle(handle) { geSocketStartup(); }

geSocket::~geSocket() { Close(); }

// Buffer size trouble is only logged; the result depends on opening the handle and, with bind
// non-zero, on the reuse option, the bind and the group. A failure after opening leaves the handle
// in m_handle, where Close, the destructor or the next Create releases it.
int geSocket::Create(uint16_t port, int type, const char* group, int bind, int sendSize, int recvSize) {
  m_multicast = false;
  uint32_t groupAddress = 0;
  if (group && *group) {
    int a = 0, b = 0, c = 0, d = 0;
    if (std::sscanf(group, "%d.%d.%d.%d", &a, &b, &c, &d) == 4) {
      m_multicast = a >= 224 && a <= 239;
      groupAddress = ((uint32_t)a << 24) | ((uint32_t)(b & 255) << 16) | ((uint32_t)(c & 255) << 8) |
                     (uint32_t)(d & 255);
    } else {
      Log(0, "Couldn't determine type from %s, default to unicast", group);
    }
  }
  Close();
  m_handle = net::Open(type);
  if (m_handle == net::kInvalidSocket) return -1;
  int size = 0;
  // Each branch runs only if the calls above it worked, and a request of 0 keeps the system's
  // size. The size is read back because the system may grant another: a request of 40000 answered
  // with 32768 ends in the warning, and Create carries on.
  if (net::GetRecvBuffer(m_handle, &size) != 0) {
    Log(0, "geSocket::Create - ERROR: Failed to get recv buffer size");
  } else if (recvSize == 0) {
    Log(5, "geSocket::Create - Using default recv buffer size of %d", size);
  } else if (net::SetRecvBuffer(m_handle, recvSize) != 0) {
    Log(0, "geSocket::Create - ERROR: Failed to set recv buffer of %d", recvSize);
  } else if (net::GetRecvBuffer(m_handle, &size) != 0) {
    Log(0, "geSocket::Create - ERROR: Failed to get recv buffer of %d", recvSize);
  } else if (size == recvSize) {
    Log(5, "geSocket::Create - Recv buffer size set to %d", size);
  } else {
    Log(0, "geSocket::Create - WARNING: Recv buffer size set to %d, requested size was %d", size, recvSize);
  }
  if (net::GetSendBuffer(m_handle, &size) != 0) {
    Log(0, "geSocket::Create - ERROR: Failed to get send buffer size");
  } else if (sendSize == 0) {
    Log(5, "geSocket::Create - Using default send buffer size of %d", size);
  } else if (net::SetSendBuffer(m_handle, sendSize) != 0) {
    Log(0, "geSocket::Create - ERROR: Failed to set send buffer of %d", sendSize);
  } else if (net::GetSendBuffer(m_handle, &size) != 0) {
    Log(0, "geSocket::Create - ERROR: Failed to get send buffer of %d", sendSize);
  } else if (size == sendSize) {
    Log(5, "geSocket::Create - Send buffer size set to %d", size);
  } else {
    Log(0, "geSocket::Create - WARNING: Send buffer size set to %d, requested size was %d", size, sendSize);
  }
  if (m_multicast) {
    net::SetMulticastTtl(m_handle, 10);
    net::SetMulticastInterfaceAny(m_handle);
  }
  if (!bind) return 0;
  // Reuse has to be set before the bind it is meant for. Without it a restarted server can be
  // refused its port while old connections linger.
  if (net::SetReuseAddress(m_handle) != 0) {
    Log(0, "Couldn't set socket options\n");
    return -1;
  }
  if (!m_multicast) return net::Bind(m_handle, 0, port);
  if (net::Bind(m_handle, 0, port) != 0) return -1;
  return net::JoinGroup(m_handle, groupAddress);
}

// Both modes return only when the outcome is known. A blocking attempt waits as long as the system
// does and is retried once. Otherwise the handle is non-blocking just for the attempt, which caps
// the wait at 10 seconds, and is blocking again on success.
int geSocket::Connect(const char* host, uint16_t port, bool blockingConnect) {
  uint32_t address = 0;
  if (!host || !HostAddress(host, &address)) {
    Log(0, "geSocket::Connect - ERROR - Could not resolve %s", host ? host : "");
    net::SetLastError(net::kErrInvalid);
    return -1;
  }
  if (!blockingConnect) net::SetNonBlocking(m_handle, true);
  char text[16];
  Log(5, "Connect to ip = %s:%d", net::FormatDotted(address, text, sizeof text), port);
  if (net::Connect(m_handle, address, port) != 0) {
    const int error = net::LastError();
    if (blockingConnect) {
      Log(0, "Connect failed on blocking socket, return code = %d", error);
      // A refused attempt leaves the socket unusable: the retry takes a fresh one.
      int recvSize = 0, sendSize = 0;
      // Both sizes are read while the old handle is still open, so that its replacement can be
      // given the same ones.
      net::GetRecvBuffer(m_handle, &recvSize);
      net::GetSendBuffer(m_handle, &sendSize);
      struct timespec ten = {0, 10 * 1000 * 1000};
      nanosleep(&ten, nullptr);
      net::Close(m_handle);
      m_handle = net::Open(net::kStream);
      if (m_handle != net::kInvalidSocket) {
        net::SetRecvBuffer(m_handle, recvSize);
        net::SetSendBuffer(m_handle, sendSize);
      }
      if (m_handle == net::kInvalidSocket || net::Connect(m_handle, address, port) != 0) {
        Log(0, "SECOND TRY Connect failed on blocking socket, return code = %d", error);
        return -1;
      }
    } else if (WouldBlock(error) || error == net::kErrInProgress) {
      Log(1, "Connect in progress on non-blocking socket ..., return code = %d", error);
      // Readiness in either direction means that the attempt is over, not that it succeeded: a
      // refused connection makes the socket ready too. The pending error fetched below tells the
      // two apart.
      const int ready = net::Wait(m_handle, net::kReadable | net::kWritable, 10000);
      if (ready == 0) {
        net::Close(m_handle);
        m_handle = net::kInvalidSocket;
        Log(0, "Connect Timeout");
        return -1;
      }
      if (ready < 0) {
        Log(0, "Strange bug");
        return -1;
      }
      int pending = 0;
      if (net::GetPendingError(m_handle, &pending) != 0) {
        Log(0, "getsockopt failed");
        return -1;
      }
      net::SetNonBlocking(m_handle, false);
      if (pending != 0) {
        Log(0, "Connect failed");
        net::Close(m_handle);
        m_handle = net::kInvalidSocket;
        return -1;
      }
    } else {
      Log(0, "Connect failed on non-blocking socket, return code = %d", error);
      return -1;
    }
  } else if (!blockingConnect) {
    net::SetNonBlocking(m_handle, false);
  }
  Log(5, "Connect success");
  return 0;
}

// A null or empty address leaves a at 0, which binds to all interfaces. Other text must be in
// dotted form, since no name lookup is made here.
int geSocket::Bind(uint16_t port, const char* address) {
  uint32_t a = 0;
  if (address && *address && !net::ParseDotted(address, &a)) {
    net::SetLastError(net::kErrInvalid);
    return 0;
  }
  return net::Bind(m_handle, a, port);
}

int geSocket::Listen(int backlog) {
  const int r = net::Listen(m_handle, backlog);
  if (r != 0) {
    const int error = net::LastError();
    Log(0, "Socket error: %d", error);
    if (error == net::kErrInvalid) Log(0, "Socket error: WSAEINVAL");
  }
  return r;
}

// The caller owns the returned object and must delete it. It starts out marked as blocking, like a
// newly made geSocket, and null means that the platform delivered no connection.
geSocket* geSocket::Accept() {
  uint32_t address = 0;
  uint16_t port = 0;
  const int h = net::Accept(m_handle, &address, &port);
  if (h == net::kInvalidSocket) return nullptr;
  geSocket* s = new geSocket(h);
  s->m_peer.address = address;
  s->m_peer.port = port;
  net::FormatDotted(address, s->m_peerText, sizeof s->m_peerText);
  return s;
}

int geSocket::SetNonBlocking() {
  if (net::SetNonBlocking(m_handle, true) != 0) {
    Log(0, "gSocket::SetNonBlocking - Whut Whoa - could not set socket as non-blocking");
    return -1;
  }
  // Changed only after the handle has changed, because ReadPacket decides from this flag how to
  // treat a call that would block.
  m_blocking = false;
  return 0;
}

// The first two refusals in a row are each followed by a wait of up to 100 ms, and the third gives
// -2; any accepted piece resets the count. If 600 of 1000 bytes go out before the buffer stays
// full, *sent is 600 and the caller can continue from there. A length of zero or less succeeds
// without sending.
int geSocket::Send(const void* buffer, int length, int flags, int* sent) {
  const uint8_t* p = static_cast<const uint8_t*>(buffer);
  int done = 0;
  if (sent) *sent = 0;
  int retries = 0;
  while (length > 0) {
    // Never blocks: a full send buffer is waited out in bounded steps below,
    // on blocking sockets as well, so a peer that stops reading cannot hold
    // the caller for ever.
    const long n = net::Send(m_handle, p, (size_t)length, flags | net::kSendNoWait);
    if (n < 0) {
      const int error = net::LastError();
      if (!WouldBlock(error)) {
        Log(0, "geSocket::Send - Whut Whoa socket error = %d", error);
        return -1;
      }
      if (retries == 0) {
        ++m_wouldBlockCount;
        Log(0, "geSocket::Send - send would block!, block count = %d", m_wouldBlockCount);
      } else if (retries == 1) {
        Log(0, "geSocket::Send - send would block, retry!");
      } else {
        Log(0, "geSocket::Send - send would block, 2nd retry, aborting with socket error!");
        return -2;
      }
      ++retries;
      net::Wait(m_handle, net::kWritable, 100);
      continue;
    }
    retries = 0;
    if (m_statistics) m_bytesSent += (uint64_t)n;
    p += n;
    length -= (int)n;
    done += (int)n;
    if (sent) *sent = done;
  }
  return 0;
}

// Returns a count only when all length bytes have come, over as many receive calls as that takes.
// A close or an error part way gives -1, as does a non-blocking socket that runs empty, and the
// bytes already stored are not reported.
int geSocket::Recv(void* buffer, int length, int flags) {
  uint8_t* p = static_cast<uint8_t*>(buffer);
  int total = 0;
  while (total < length) {
    const long n = net::Recv(m_handle, p + total, (size_t)(length - total), flags);
    if (n <= 0) {
      Log(0, "geSocket::Recv - Whut Whoa socket error = %d", n < 0 ? net::LastError() : 0);
      return -1;
    }
    total += (int)n;
    if (m_statistics) m_bytesReceived += (uint64_t)n;
  }
  return total;
}

// Takes what a single receive call delivers and counts the terminator in the result, so "hello"
// gives 6. A size of 1 leaves no room for text and fails with an empty string.
int geSocket::RecvText(char* buffer, int size, int flags) {
  if (size < 1) return -1;
  const long n = size > 1 ? net::Recv(m_handle, buffer, (size_t)(size - 1), flags) : 0;
  if (n <= 0) {
    buffer[0] = 0;
    Log(0, "geSocket::Recv - Whut Whoa socket error = %d", n < 0 ? net::LastError() : 0);
    return -1;
  }
  buffer[n] = 0;
  if (m_statistics) m_bytesReceived += (uint64_t)n;
  return (int)n + 1;
}

int geSocket::WaitReadable(int timeoutMs, const char* who) {
  const int r = net::Wait(m_handle, net::kReadable, timeoutMs);
  if (r < 0) Log(0, "geSocket:%s - select error", who);
  return r;
}

// expected is the least that satisfies the caller, size the most that is taken. With size 100 and
// expected 10, pieces of 4 and 8 bytes need one further wait and return 12. If expected exceeds
// size, the full buffer ends the read. An expected of zero or less only tests for data: it gives 0
// and leaves the bytes in the socket.
int geSocket::Read(void* buffer, int size, int timeoutMs, int flags, int expected) {
  const int ready = WaitReadable(timeoutMs, "Read");
  if (ready < 0) return -1;
  Log(5, "geSocket::Read");
  if (ready == 0) return -3;
  if (expected <= 0) return 0;
  uint8_t* p = static_cast<uint8_t*>(buffer);
  int total = 0;
  while (total < size) {
    const long n = net::Recv(m_handle, p + total, (size_t)(size - total), flags);
    Log(5, "Read socket bytes = %d", (int)n);
    if (n < 0) {
      Log(0, "geSocket:Read - recv error");
      return -2;
    }
    if (n == 0) {
      Log(0, "geSocket:Read - recv returned 0");
      return -2;
    }
    total += (int)n;
    if (m_statistics) m_bytesReceived += (uint64_t)n;
    if (total >= expected) break;
    Log(1, "geSocket::Read - need %d more", expected - total);
    // Later pieces wait as long as the first did, so a stalled peer ends the read.
    const int more = net::Wait(m_handle, net::kReadable, timeoutMs);
    // A time-out here gives -3 although earlier pieces have already left the socket, so -3 does
    // not mean that the stream is untouched.
    if (more <= 0) return more < 0 ? -1 : -3;
  }
  return total;
}

// Collects text until the peer closes or size - 1 characters are in. A close after some data is
// success, a close at once is -2. Silence on an open connection gives -3 even when text has
// arrived, so this suits peers that close when they are done.
int geSocket::ReadBlock(char* buffer, int size, int timeoutMs, int flags) {
  if (size < 1) return -1;
  buffer[0] = 0;
  const int ready = WaitReadable(timeoutMs, "ReadBlock");
  if (ready < 0) return -1;
  Log(5, "geSocket::ReadBlock");
  if (ready == 0) return -3;
  int total = 0;
  for (;;) {
    // Tested before receiving, since a request for zero bytes would return 0 and look like a
    // close.
    if (total >= size - 1) {
      Log(0, "geSocket:ReadBlock - Warning! - buffer too small");
      break;
    }
    const long n = net::Recv(m_handle, buffer + total, (size_t)(size - 1 - total), flags);
    Log(5, "ReadBlock socket bytes = %d", (int)n);
    if (n < 0) {
      Log(0, "geSocket:ReadBlock - recv error");
      return -2;
    }
    if (n == 0) {
      if (total == 0) {
        Log(0, "geSocket:ReadBlock - recv returned 0");
        return -2;
      }
      break;
    }
    total += (int)n;
    if (m_statistics) m_bytesReceived += (uint64_t)n;
    // A peer that stops sending without closing ends the wait after the time-out.
    const int more = net::Wait(m_handle, net::kReadable, timeoutMs);
    if (more < 0) return -1;
    if (more == 0) return -3;
  }
  buffer[total] = 0;
  return total;
}

void geSocket::FreePending() {
  std::free(m_pending);
  m_pending = nullptr;
}

// The counters choose where to resume: missing payload bytes mean that the header is done, missing
// header bytes that it is partly read, and neither that a new packet begins. A call that would
// block keeps them and returns 0; other failures clear them. The packet is complete only on a
// positive result, and it lands in whichever packet that last call was given.
int geSocket::ReadPacket(gePacket* packet, uint32_t maxPayload) {
  uint8_t* out = packet->Bytes();
  bool payload = false;
  if (m_readCount > 0) {
    if (m_blocking) {
      Log(0, "geSocket::ReadPacket - Whut Whoa - have a non zero m_ReadCount for a blocking socket");
      return -2;
    }
    payload = true;
  } else if (m_readHeaderMissing > 0) {
    if (m_blocking) {
      Log(0, "geSocket::ReadPacket - Whut Whoa - have a non zero m_ReadHeaderCnt for a blocking socket");
      return -2;
    }
  } else {
    m_readHeaderCount = 0;
    m_readHeaderMissing = 10;
  }
  if (!payload) {
    while (m_readHeaderMissing > 0) {
      // Stamped before every attempt until the first byte is in, so the stamp ends up at the
      // attempt that brought it and can show the age of a partial packet.
      if (m_readHeaderCount == 0) m_headerStart = geSocketNow();
      const long n = net::Recv(m_handle, m_header + m_readHeaderCount, (size_t)m_readHeaderMissing, 0);
      if (m_blocking) {
        if (n < 0) {
          Log(0, "geSocket::ReadPacket header - recv error = %d", net::LastError());
          m_readHeaderMissing = m_readHeaderCount = 0;
          return -2;
        }
        if (n == 0) {
          Log(0, "geSocket:ReadPacket header - recv returned 0");
          m_readHeaderMissing = m_readHeaderCount = 0;
          return -2;
        }
      } else {
        if (n < 0) {
          if (WouldBlock(net::LastError())) {
            Log(0,
                "geSocket::ReadPacket header - incomplete packet header read, bytes left to read = %d, out "
                "of %d",
                m_readHeaderMissing, 10);
            // With 4 header bytes in, the counters hold 4 and 6, and the next call asks for 6
            // bytes at m_header + 4.
            return 0;
          }
          Log(3, "geSocket::ReadPacket header - error on read header for non blocking socket");
          m_readHeaderMissing = m_readHeaderCount = 0;
          return -2;
        }
        if (n == 0) {
          Log(0, "geSocket::ReadPacket header - peer closed socket");
          m_readHeaderMissing = m_readHeaderCount = 0;
          return -2;
        }
      }
      m_readHeaderCount += (int)n;
      m_readHeaderMissing -= (int)n;
      if (m_statistics) m_bytesReceived += (uint64_t)n;
      if (m_readHeaderMissing > 0) Log(0, "geSocket::ReadPacket header read, partial bytes = %d", (int)n);
    }
    uint32_t length = 0;
    // The payload length is the 32-bit value at byte 4 of the 10-byte header, in the machine's own
    // byte order. memcpy spares the code an aligned pointer.
    std::memcpy(&length, m_header + 4, 4);
    m_readHeaderCount = m_readHeaderMissing = 0;
    // Tested once per packet, before any payload is stored, so a resuming call must bring a packet
    // with the same room. After -4 the payload is still in the stream and would be taken for the
    // next header, so the caller has to drop the connection.
    if (length > maxPayload) {
      Log(0,
          "geSocket::ReadPacket - Whut Whoa, data exceeds max packet storage, datasize = %d, packet datasize "
          "= %d",
          (int)length, (int)maxPayload);
      return -4;
    }
    std::memcpy(out, m_header, 10);
    m_packetBytes = 10;
    m_readCount = length;
  }
  while (m_readCount > 0) {
    uint8_t* target = (m_pending ? m_pending : out) + m_packetBytes;
    const long n = net::Recv(m_handle, target, m_readCount, 0);
    if (m_blocking) {
      if (n <= 0) {
        if (n < 0)
          Log(0, "geSocket::ReadPacket data - recv error = %d", net::LastError());
        else
          Log(0, "geSocket:ReadPacket data - recv returned 0");
        m_readCount = 0;
        FreePending();
        return -2;
      }
    } else if (n < 0) {
      if (WouldBlock(net::LastError())) {
        if (!m_pending) {
          // The first stall falls in the same call that copied the header to out, so the length
          // can be read back from there. If 200 of 500 payload bytes have come, 510 bytes are
          // allocated and 210 copied, and the next call writes the other 300 from offset 210.
          uint32_t length = 0;
          std::memcpy(&length, out + 4, 4);
          m_pending = static_cast<uint8_t*>(std::malloc(10 + (size_t)length));
          std::memcpy(m_pending, out, m_packetBytes);
        }
        return 0;
      }
      Log(0, "geSocket::ReadPacket data - recv error = %d", net::LastError());
      m_readCount = 0;
      FreePending();
      return -2;
    } else if (n == 0) {
      Log(0, "geSocket::ReadPacket data - peer closed socket");
      m_readCount = 0;
      FreePending();
      return -2;
    }
    m_packetBytes += (uint32_t)n;
    m_readCount -= (uint32_t)n;
    if (m_statistics) m_bytesReceived += (uint64_t)n;
  }
  if (m_pending) {
    if (m_blocking) Log(0, "geSocket:ReadPacket - Whut Whoa - have a buffer, but socket is blocking");
    std::memcpy(out, m_pending, m_packetBytes);
    FreePending();
  }
  m_readCount = 0;
  return (int)m_packetBytes;
}

// Keeps no place between calls. -3 is possible only before the first byte; a time-out after that
// is -2. timeoutMs applies to each wait separately, so the whole call can last longer.
int geSocket::ReadPacket(gePacket* packet, uint32_t maxPayload, int timeoutMs, int flags) {
  const int ready = WaitReadable(timeoutMs, "Read");
  if (ready < 0) return -1;
  if (ready == 0) return -3;
  uint8_t* out = packet->Bytes();
  // Each piece of a packet waits as long as the first; a peer that stalls
  // mid-packet leaves the stream out of step, which counts as a lost connection.
  auto exact = [&](uint8_t* into, uint32_t count, bool header) -> int {
    uint32_t got = 0;
    while (got < count) {
      // The first pass does not wait because the code before each use of exact has just done so.
      if (got > 0 && net::Wait(m_handle, net::kReadable, timeoutMs) <= 0) return -2;
      const long n = net::Recv(m_handle, into + got, count - got, flags);
      if (n < 0) {
        Log(0,
            header ? "geSocket::ReadPacket header - recv error = %d"
                   : "geSocket::ReadPacket data - recv error = %d",
            net::LastError());
        return -2;
      }
      if (n == 0) {
        Log(0, header ? "geSocket:ReadPacket header - recv returned 0"
                      : "geSocket:ReadPacket data - recv returned 0");
        return -2;
      }
      got += (uint32_t)n;
    }
    return 0;
  };
  if (exact(out, 10, true) < 0) return -2;
  uint32_t length = 0;
  std::memcpy(&length, out + 4, 4);
  if (length > maxPayload) {
    Log(0,
        "geSocket::ReadPacket - Whut Whoa, data exceeds max packet storage, datasize = %d, packet datasize = "
        "%d",
        (int)length, (int)maxPayload);
    return -4;
  }
  // An empty payload has to skip the wait, which would otherwise hold a finished packet back until
  // the next one arrives.
  if (length > 0) {
    if (net::Wait(m_handle, net::kReadable, timeoutMs) <= 0) return -2;
    if (exact(out + 10, length, false) < 0) return -2;
  }
  if (m_statistics) m_bytesReceived += length;
  return (int)(10 + length);
}

// Takes one datagram, and an empty one gives -1 just as an error does.
int geSocket::RecvFrom(geSocketAddress* from, void* buffer, int size, int flags) {
  (void)from;  // the sender is not reported
  const long n = net::RecvFrom(m_handle, buffer, (size_t)size, flags, nullptr, nullptr);
  if (n <= 0) return -1;
  if (m_statistics) m_bytesReceived += (uint64_t)n;
  return (int)n;
}

int geSocket::IsReadable() {
  const int r = net::Wait(m_handle, net::kReadable, 0);
  return r < 0 ? -1 : (r ? 1 : 0);
}

// The partial packet state is cleared even without a handle, so an object opened again with Create
// starts at a header. A second call finds no handle and returns 0, which lets the destructor
// follow an explicit Close.
int geSocket::Close() {
  FreePending();
  m_readCount = 0;
  m_readHeaderCount = m_readHeaderMissing = 0;
  if (m_handle == net::kInvalidSocket) return 0;
  const int r = net::Close(m_handle);
  m_handle = net::kInvalidSocket;
  return r;
}

int geSocket::GetName(geSocketAddress* record, const char* host, uint16_t port) {
  uint32_t address = 0;
  if (host && !HostAddress(host, &address)) {
    Log(0, "geSocket::GetName - ERROR - Could not resolve %s", host);
    net::SetLastError(net::kErrInvalid);
    return -1;
  }
  // Network byte order.
  record->address = __builtin_bswap32(address);
  record->port = __builtin_bswap16(port);
  return 0;
}

// Stores host byte order and port 0. Up to 16 addresses are logged but only the first is kept; a
// null host passes both branches and succeeds with 0.0.0.0.
int geSocket::ResolveHostName(geSocketAddress* record, const char* host) {
  Log(0, "geSocket::ResolveHostName - calling gethostbyname with %s", host ? host : "(null)");
  uint32_t address = 0;
  char text[16];
  if (host && net::ParseDotted(host, &address)) {
    Log(6, "geSocket::ResolveHostName - inet_addr result = %x", address);
  } else if (host) {
    uint32_t found[16];
    char official[256];
    const int n = net::ResolveHost(host, found, 16, official, sizeof official);
    if (n < 1) {
      Log(0, "geSocket::ResolveHostName - ERROR - Could not resolve %s", host);
      net::SetLastError(net::kErrInvalid);
      return -1;
    }
    Log(0, "Function returned:");
    Log(0, "\tOfficial name: %s", official);
    Log(0, "\tAddress type: AF_INET");
    Log(0, "\tAddress length: %d", 4);
    for (int i = 0; i < n; ++i)
      Log(0, "\tIP Address #%d: %s", i + 1, net::FormatDotted(found[i], text, sizeof text));
    address = found[0];
  }
  record->address = address;
  record->port = 0;
  Log(5, "Connect to ip = %s:%d", net::FormatDotted(address, text, sizeof text), 0);
  return 0;
}

// *port is rewritten only on a match, and the result is 0 either way, so it does not tell whether
// a service was found.
int geSocket::GetServiceByPort(uint16_t* port, char* name, int size) {
  uint16_t found = *port;
  if (net::ServiceByPort(*port, name, (size_t)size, &found)) *port = found;
  return 0;
}
