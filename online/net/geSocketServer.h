#pragma once
// The accept-and-dispatch loop of the packet protocol: listens on a port,
// accepts clients, reads their packets and hands every event to one handler.
// Process() blocks in its wait; a server runs it on a thread of its own, and
// SendToClient and the removals belong on that thread too.
#include <cstdint>
#include <vector>

#include "online/net/geSocketClient.h"

class gePacket;
class geSocket;

constexpr int GE_MAX_CONNECTIONS = 65536;

class geSocketServer {
 public:
  using Handler = void (*)(gePacket* packet, uint16_t client, const geSocketAddress* peer, void* user);

  geSocketServer();
  ~geSocketServer();
  geSocketServer(const geSocketServer&) = delete;
  geSocketServer& operator=(const geSocketServer&) = delete;

  int CreateServer(uint16_t port, int unused, uint32_t maxPayload, Handler handler, void* user, int timeoutMs,
                   bool blockingClients, int messageIds);
  // Loops until it cannot go on (-1). With a stop request (RequestStop, from
  // any thread) it returns 0 after the wait it is in.
  int Process();
  // One pass: one wait and the dispatch of what it found; 0, or -1 when the
  // loop cannot go on.
  int ProcessOnce();
  void RequestStop() { m_stop = true; }
  int SendToClient(uint16_t client, gePacket* packet);
  int RemoveClient(uint16_t client);
  int RemoveClientByAddress(uint16_t port, uint32_t address);
  int GetClientBandwidth(uint16_t client, geMsgBandwidth* out, bool reset);
  int GetTotalBandwidth(geMsgBandwidth* out, bool reset);
  void SetClientStatistics(uint16_t client, bool on);
  void AddSendMsgBandwidth(const gePacket* packet);
  void AddReceiveMsgBandwidth(const gePacket* packet);
  void ResetMsgBandwidth();
  void Term();

  uint16_t Port() const { return m_port; }
  geSocket* Client(uint16_t client) const;
  int ClientCount() const { return (int)m_readSet.size() - (m_listen ? 1 : 0); }
  const geMsgBandwidth* Bandwidth() const { return m_bandwidth; }
  void SetSendSize(int size) { m_sendSize = size; }
  // Seconds a packet may stay incomplete before its client is dropped.
  static constexpr int kSlowSeconds = 60;

 private:
  void Notify(uint16_t id, uint16_t client, const geSocketAddress* peer);

  int m_sendSize = 524288;
  int m_timeoutMs = -1;
  Handler m_handler = nullptr;
  void* m_user = nullptr;
  int m_highest = 0;
  geSocket* m_listen = nullptr;
  bool m_blockingClients = true;
  uint32_t m_capacity = 0;
  uint32_t m_maxPayload = 0;
  gePacket* m_receive = nullptr;
  std::vector<geSocket*> m_clients;
  std::vector<int> m_readSet;
  std::vector<uint8_t> m_ready;
  geMsgBandwidth* m_bandwidth = nullptr;
  int m_bandwidthCount = 0;
  uint16_t m_port = 0;
  volatile bool m_stop = false;
};
