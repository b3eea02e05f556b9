/*
 * Keeps one geSocket per client in m_clients, indexed by its socket handle, so the handle doubles
 * as the client id that callers pass and the handler receives. CreateServer must succeed first;
 * ProcessOnce then waits on the handles in m_readSet, accepts or reads, and passes packets to the
 * handler, while Notify wraps idle, connect and disconnect events in system packets for that same
 * handler. Entry 0 of m_readSet is the listener and the clients follow it. The handler runs inside
 * these calls and may remove clients, which is why peer addresses are copied and slots are tested
 * for null.
 */
#include "online/net/geSocketServer.h"

#include <cerrno>
#include <cstring>

#include "engine/log/geMessageLogger.h"
#include "online/net/gePacket.h"
#include "online/net/geSocket.h"
#include "platform/net/PlatformNet.h"

namespace net = platform::net;

// Has 65537 slots, so every uint16_t client id is a valid index and the methods taking one test
// only for a null slot.
geSocketServer::geSocketServer() : m_clients((size_t)GE_MAX_CONNECTIONS + 1, nullptr) {}

geSocketServer::~geSocketServer() { Term(); }

int geSocketServer::CreateServer(uint16_t port, int unused, uint32_t maxPayload, Handler handler, void* user,
                                 int timeoutMs, bool blockingClients, int messageIds) {
  (void)unused;
  // A second call starts over: the old listener, clients and counters go before new ones are made.
  Term();
  m_handler = handler;
  m_user = user;
  m_listen = new geSocket;
  if (m_listen->Create(port, net::kStream, nullptr, 1, m_sendSize, 524288) != 0) {
    geLogPrintf(g_MessageLogger, 0, 1,
                "geSocketServer::CreateServer - Whut Whoa, could not create socket port %d", port);
    delete m_listen;
    m_listen = nullptr;
    return -1;
  }
  if (m_listen->Listen(32) != 0) {
    geLogPrintf(g_MessageLogger, 0, 1,
                "geSocketServer::CreateServer - Whut Whoa, could not listen on port %d", port);
    delete m_listen;
    m_listen = nullptr;
    return -1;
  }
  uint32_t a = 0;
  uint16_t p = 0;
  // Reads back the port really bound, which matters when port 0 lets the system choose. It arrives
  // in network byte order: 8080 is 0x1F90, read as 0x901F on a little-endian machine, and the swap
  // restores it. If the query fails, the requested port is kept.
  m_port = net::GetSockName(m_listen->Handle(), &a, &p) == 0 ? __builtin_bswap16(p) : port;
  geLogPrintf(g_MessageLogger, 0, 1, "gSocketServer::CreateServer - Server Created, Listening on %d", m_port);
  // The listener must stay at index 0: the loops over clients start at 1 and would otherwise miss
  // a client or treat the listener as one.
  m_readSet.assign(1, m_listen->Handle());
  m_highest = m_listen->Handle();
  m_timeoutMs = timeoutMs;
  if (maxPayload > GE_PACKET_MAX_DATA) maxPayload = GE_PACKET_MAX_DATA;  // the packet's own room
  m_maxPayload = maxPayload;
  m_capacity = maxPayload + 10;
  m_receive = new gePacket;
  m_blockingClients = blockingClients;
  // With messageIds below 1 no table is made, and both Add...MsgBandwidth methods return at once.
  if (messageIds >= 1) {
    m_bandwidth = new geMsgBandwidth[(size_t)messageIds]();
    m_bandwidthCount = messageIds;
  }
  m_stop = false;
  return 0;
}

// The packet lives on this stack frame, so a handler must not keep its pointer after returning.
void geSocketServer::Notify(uint16_t id, uint16_t client, const geSocketAddress* peer) {
  gePacket p(id, GE_SID_SYSTEM);
  if (m_handler) m_handler(&p, client, peer, m_user);
}

geSocket* geSocketServer::Client(uint16_t client) const { return m_clients[client]; }

int geSocketServer::Process() {
  for (;;) {
    if (m_stop) return 0;
    if (ProcessOnce() < 0) return -1;
  }
}

int geSocketServer::ProcessOnce() {
  if (!m_listen) return -1;
  // Bytes are used because std::vector<bool> has no data() to pass on. The array is resized on
  // each pass to run parallel to m_readSet.
  m_ready.assign(m_readSet.size(), 0);
  const int count = net::WaitReadable(m_readSet.data(), (int)m_readSet.size(),
                                      reinterpret_cast<bool*>(m_ready.data()), m_timeoutMs);
  if (count < 0) {
    const int e = net::LastError();
    // With a timeout set, a failed wait is only logged and the next pass tries again. Without one,
    // just an interrupted wait is forgiven; other errors end Process with -1.
    if (m_timeoutMs >= 0 || e == net::kErrInterrupted) {
      geLogPrintf(g_MessageLogger, 0, 0,
                  "geSocketServer::Process - ERROR on select with time out = %d, %x, %s, sock max = %d", e, e,
                  net::ErrorText(e), m_highest);
      return 0;
    }
    geLogPrintf(g_MessageLogger, 0, 0,
                "geSocketServer::Process - ERROR on select with no timeout = %d %x, %s, sock max = %d", e, e,
                net::ErrorText(e), m_highest);
    return -1;
  }
  if (count == 0) {
    Notify(GENET_ID_IDLE, GE_SID_SYSTEM, nullptr);
    return 0;
  }
  // The set may change while it is served: the handles found ready are taken first.
  std::vector<int> ready;
  for (size_t i = 0; i < m_readSet.size(); ++i)
    if (m_ready[i]) ready.push_back(m_readSet[i]);
  for (int h : ready) {
    // An earlier handler call in this pass may have run Term, which leaves m_listen null and all
    // client slots empty, so the remaining handles are skipped.
    if (m_listen && h == m_listen->Handle()) {
      geSocket* s = m_listen->Accept();
      if (!s) {
        const int e = net::LastError();
        geLogPrintf(g_MessageLogger, 0, 0,
                    "geSocketServer::Process - ERROR Accept failed with error %d, x=%x, %s", e, e,
                    net::ErrorText(e));
        return -1;
      }
      const int nh = s->Handle();
      // The handle must fit the slot table. The set also counts the listener, so it is full at
      // 65535 clients.
      if (nh > GE_MAX_CONNECTIONS || m_readSet.size() >= (size_t)GE_MAX_CONNECTIONS) {
        geLogPrintf(g_MessageLogger, 0, 0,
                    "geSocketServer::Process - Whut Whoa - socket number > MAXCONNECTIONS");
        delete s;
        // A full table turns newcomers away; the clients already here go on.
        continue;
      }
      m_readSet.push_back(nh);
      if (nh > m_highest) m_highest = nh;
      m_clients[(size_t)nh] = s;
      geLogPrintf(g_MessageLogger, 0, 1,
                  "geSocketServer::Process - new connection from %s on port %d, handle = %d", s->m_peerText,
                  s->m_peer.port, nh);
      int size = 0;
      if (net::GetRecvBuffer(nh, &size) != 0)
        geLogPrintf(g_MessageLogger, 0, 0, "*************Failed to getrecv buffer of %d", size);
      if (net::GetSendBuffer(nh, &size) != 0)
        geLogPrintf(g_MessageLogger, 0, 0, "*************Failed to get snd buffer of %d", size);
      if (net::SetSendBuffer(nh, m_sendSize) != 0)
        geLogPrintf(g_MessageLogger, 0, 0, "*************Failed to set snd buffer of %d", m_sendSize);
      // The system may adjust the requested size (Linux doubles it), so the value in force is read
      // back for the log.
      net::GetSendBuffer(nh, &size);
      geLogPrintf(g_MessageLogger, 0, 2, "*************Send buffer size set to %d", size);
      if (m_blockingClients) {
        geLogPrintf(g_MessageLogger, 0, 2, "*************Socket is blocking");
      } else if (s->SetNonBlocking() != 0) {
        geLogPrintf(g_MessageLogger, 0, 0,
                    "geSocketServer::Process - Whut Whoa - could not set socket as non-blocking");
      } else {
        geLogPrintf(g_MessageLogger, 0, 2, "*************Socket is non-blocking");
      }
      // Sent after the socket is registered, so the handler can already answer or remove the
      // client. The socket is not touched afterwards, as it may be gone.
      Notify(GENET_ID_CONNECT_REQ, (uint16_t)nh, &s->m_peer);
      continue;
    }
    geSocket* s = m_clients[(size_t)h];
    // A handler may have removed this client earlier in the pass, while its handle was still
    // waiting in the ready list.
    if (!s) continue;
    // Below zero means the connection is lost, zero that the packet is still incomplete, and above
    // zero that m_receive holds a whole one.
    const int r = s->ReadPacket(m_receive, m_maxPayload);
    if (r < 0) {
      // Copied because the handler may remove the client itself, freeing the socket and its
      // m_peer; RemoveClient then finds an empty slot and does nothing.
      geSocketAddress peer = s->m_peer;
      Notify(GENET_ID_DISCONNECT_LOST, (uint16_t)h, &peer);
      RemoveClient((uint16_t)h);
    } else if (r == 0) {
      if (geSocketNow() - s->HeaderStartTime() > kSlowSeconds) {
        geLogPrintf(g_MessageLogger, 0, 1, "geSocketServer::Process - read timeout on sid %d", h);
        geSocketAddress peer = s->m_peer;
        Notify(GENET_ID_DISCONNECT_SLOW, (uint16_t)h, &peer);
        RemoveClient((uint16_t)h);
      }
    } else {
      // The sender is the connection's own session id, whatever the client wrote.
      m_receive->SetSender((uint16_t)h);
      AddReceiveMsgBandwidth(m_receive);
      // The same m_receive is filled again for the next packet, so a handler must copy what it
      // wants to keep.
      if (m_handler) m_handler(m_receive, (uint16_t)h, &s->m_peer, m_user);
    }
  }
  return 0;
}

// An unknown client or an oversized packet gives -1 and changes nothing. A failed send also gives
// -1, but first reports the loss and removes the client, so a handler that sends can be entered
// again before this returns.
int geSocketServer::SendToClient(uint16_t client, gePacket* packet) {
  geSocket* s = m_clients[client];
  if (!s) return -1;
  if (packet->Length() > GE_PACKET_MAX_DATA) return -1;
  const int r = s->Send(packet->Bytes(), (int)packet->WireSize(), 0);
  if (r == 0) {
    AddSendMsgBandwidth(packet);
    return 0;
  }
  geSocketAddress peer = s->m_peer;
  Notify(GENET_ID_DISCONNECT_LOST, client, &peer);
  RemoveClient(client);
  return -1;
}

// Sends no event. Removing an unknown client also answers 0, so a repeated removal does no harm.
int geSocketServer::RemoveClient(uint16_t client) {
  geSocket* s = m_clients[client];
  if (!s) return 0;
  for (size_t i = 1; i < m_readSet.size(); ++i) {
    if (m_readSet[i] == (int)client) {
      m_readSet.erase(m_readSet.begin() + (long)i);
      break;
    }
  }
  delete s;
  m_clients[client] = nullptr;
  return 0;
}

int geSocketServer::RemoveClientByAddress(uint16_t port, uint32_t address) {
  // m_highest is not lowered when clients leave; it is an upper bound for the scan, and empty
  // slots are passed over.
  for (int h = 0; h <= m_highest && h <= GE_MAX_CONNECTIONS; ++h) {
    geSocket* s = m_clients[(size_t)h];
    if (s && s->m_peer.port == port && s->m_peer.address == address) return RemoveClient((uint16_t)h);
  }
  return -1;
}

int geSocketServer::GetClientBandwidth(uint16_t client, geMsgBandwidth* out, bool reset) {
  *out = geMsgBandwidth{};
  geSocket* s = m_clients[client];
  if (!s || !s->Statistics()) return 1;
  out->sent = s->BytesSent();
  out->received = s->BytesReceived();
  if (reset) s->ResetCounts();
  return 1;
}

// Returns how many clients were summed, not how many are connected: with three clients and
// statistics on for two, it answers 2. A reset also clears the counts GetClientBandwidth reads.
int geSocketServer::GetTotalBandwidth(geMsgBandwidth* out, bool reset) {
  *out = geMsgBandwidth{};
  int n = 0;
  for (size_t i = 1; i < m_readSet.size(); ++i) {
    geSocket* s = m_clients[(size_t)m_readSet[i]];
    if (!s || !s->Statistics()) continue;
    ++n;
    out->sent += s->BytesSent();
    out->received += s->BytesReceived();
    if (reset) s->ResetCounts();
  }
  return n;
}

void geSocketServer::SetClientStatistics(uint16_t client, bool on) {
  if (geSocket* s = m_clients[client]) s->SetStatistics(on);
}

void geSocketServer::AddSendMsgBandwidth(const gePacket* packet) {
  if (!m_bandwidth) return;
  if (packet->Id() >= m_bandwidthCount) {
    geLogPrintf(
        g_MessageLogger, 0, 0,
        "geSocketServer::AddSendMsgBandwidth - Whut Whoa - message out of bounds for tracking, id = %d, "
        "limit = %d",
        packet->Id(), m_bandwidthCount);
    return;
  }
  // Counts 10 bytes on top of the payload, as m_capacity does: a payload of 100 adds 110.
  m_bandwidth[packet->Id()].sent += packet->Length() + 10;
}

void geSocketServer::AddReceiveMsgBandwidth(const gePacket* packet) {
  if (!m_bandwidth) return;
  if (packet->Id() >= m_bandwidthCount) {
    geLogPrintf(
        g_MessageLogger, 0, 0,
        "geSocketServer::AddReceiveMsgBandwidth - Whut Whoa - message out of bounds for tracking, id = %d, "
        "limit = %d",
        packet->Id(), m_bandwidthCount);
    return;
  }
  m_bandwidth[packet->Id()].received += packet->Length() + 10;
}

void geSocketServer::ResetMsgBandwidth() {
  for (int i = 0; i < m_bandwidthCount; ++i) m_bandwidth[i] = geMsgBandwidth{};
}

// Clients are deleted through m_readSet, so it is cleared only afterwards. No disconnect events
// are sent. Pointers and counts are reset, so the destructor can run it again, and ProcessOnce
// answers -1 until the next CreateServer.
void geSocketServer::Term() {
  for (size_t i = 1; i < m_readSet.size(); ++i) {
    delete m_clients[(size_t)m_readSet[i]];
    m_clients[(size_t)m_readSet[i]] = nullptr;
  }
  m_readSet.clear();
  delete m_listen;
  m_listen = nullptr;
  delete m_receive;
  m_receive = nullptr;
  delete[] m_bandwidth;
  m_bandwidth = nullptr;
  m_bandwidthCount = 0;
}
