#pragma once
// The client end of a packet connection: connects one geSocket, stamps and
// sends engine packets, receives them while handling the system messages,
// counts bytes per message id, and offers an HTTP/1.0 form post and a mail
// sender over its socket.
#include <cstddef>
#include <cstdint>
#include <string>

#include "online/net/geSocket.h"

class gePacket;

struct geMsgBandwidth {
  uint64_t sent = 0;
  uint64_t received = 0;
};

class geSocketClient {
 public:
  geSocketClient();
  virtual ~geSocketClient();
  geSocketClient(const geSocketClient&) = delete;
  geSocketClient& operator=(const geSocketClient&) = delete;

  int Connect(const char* host, uint16_t port, bool blocking, int sendSize, int recvSize, int messageIds);
  int Disconnect(bool quiet);
  int Send(uint16_t destination, int unused, gePacket* packet);
  int Receive(gePacket* packet, uint32_t maxPayload, int timeoutMs, int flags);
  void AddSendMsgBandwidth(const gePacket* packet);
  void AddReceiveMsgBandwidth(const gePacket* packet);
  void ResetMsgBandwidth();
  geSocketAddress* GetOurAddress(geSocketAddress* record);

  bool HttpPost(const char* host, const char* path, const char* form, bool wait, char* answer, int size,
                int* status, const char** body);
  // Refuses to send the credentials unless the connection is encrypted, which
  // a plain socket never is: logs and answers false without sending.
  bool HttpPostBasicAuth(const char* host, const char* path, const char* form, const char* credentials,
                         bool wait, char* answer, int size, int* status, const char** body);
  bool SendMail(const char* greeting, const char* to, const char* from, const char* subject,
                const char* body);
  bool SendMailWithLog(const char* greeting, const char* to, const char* from, const char* subject,
                       const char* body, const void* attachment, int count);

  // The mail exchanger and its port (a setting; none by default).
  static void SetMailHost(const char* host, uint16_t port = 25);
  static const char* MailHost();
  // How long Send keeps trying to get a packet out to a peer that does not
  // read before it counts the connection as lost.
  void SetSendGiveUpMs(int ms) { m_sendGiveUpMs = ms; }

  geSocket* Socket() const { return m_socket; }
  uint16_t SessionId() const { return m_sid; }
  void SetSessionId(uint16_t sid) { m_sid = sid; }
  int State() const { return m_state; }
  bool IsConnected() const { return m_state != 0; }
  const geMsgBandwidth* Bandwidth() const { return m_bandwidth; }

 protected:
  geSocket* m_socket = nullptr;
  uint16_t m_sid = 0;
  int m_state = 0;
  geMsgBandwidth* m_bandwidth = nullptr;
  int m_bandwidthCount = 0;
  char* m_work = nullptr;

 private:
  bool MailDialogue(const char* greeting, const char* to, const char* from, const char* subject,
                    const char* body, const void* attachment, int count, bool withLog);
  bool MailStep(const char* text, char* reply, int size, int expect);
  bool PostRequest(const std::string& request, bool wait, char* answer, int size, int* status,
                   const char** body);

  int m_sendGiveUpMs = 10000;
  bool m_lost = false;
};

// A reply code of a mail server's answer (its first three digits), or -1.
int geMailReplyCode(const char* reply);
// Reads an HTTP answer as the post does: true for "200 OK"; the status and the
// body (inside the answer) when given.
bool geReadHttpAnswer(char* answer, int* status, const char** body);
