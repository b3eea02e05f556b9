/*
 * Holds one connection at a time and uses it for packets, HTTP posts or a mail dialogue. Connect
 * builds the socket, the work buffer and an optional traffic table, and Disconnect tears them down
 * together; m_state is 0 without a connection, 1 once connected and 2 after the acknowledgement
 * packet. Once m_lost is set, Send and Receive leave the socket alone until a new Connect. The
 * HTTP methods need a connection made beforehand, while the mail methods open and close their own.
 * Mail host and port are shared by all clients.
 */
#include "online/net/geSocketClient.h"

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
constexpr int kWorkBytes = 32768;
std::string g_mailHost;
uint16_t g_mailPort = 25;

int64_t NowMs() {
  // The monotonic clock does not jump when the system time is set, which would distort the give-up
  // time in Send.
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (int64_t)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

void SleepMs(int ms) {
  // tv_nsec must stay below one second, hence the split: 1500 ms becomes 1 s and 500000000 ns.
  timespec t = {ms / 1000, (long)(ms % 1000) * 1000000L};
  nanosleep(&t, nullptr);
}

const char* Text(const char* s) { return s ? s : ""; }

bool HasLineBreak(const char* s) { return s && std::strpbrk(s, "\r\n") != nullptr; }

// Mail body text with CRLF line ends and every line that starts with "."
// doubled, so that no line of it can end the message early.
std::string MailText(const char* text, size_t length) {
  std::string out;
  out.reserve(length + length / 16 + 8);
  bool lineStart = true;
  for (size_t i = 0; i < length; ++i) {
    const char c = text[i];
    // Carriage returns are dropped here and written anew with each line feed, so "a\r\n.b\n" and
    // "a\n.b\n" both become "a\r\n..b\r\n".
    if (c == '\r') continue;
    if (lineStart && c == '.') out += '.';
    if (c == '\n') {
      out += "\r\n";
      lineStart = true;
      continue;
    }
    out += c;
    lineStart = false;
  }
  return out;
}
}  // namespace

// "250 OK" gives 250. Null, shorter text or a non-digit among the first three characters gives -1,
// which fails every MailStep that expects a code.
int geMailReplyCode(const char* reply) {
  if (!reply || std::strlen(reply) < 3) return -1;
  for (int i = 0; i < 3; ++i)
    if (reply[i] < '0' || reply[i] > '9') return -1;
  return (reply[0] - '0') * 100 + (reply[1] - '0') * 10 + (reply[2] - '0');
}

geSocketClient::geSocketClient() = default;

geSocketClient::~geSocketClient() {
  // This is the disconnect with a goodbye packet, so destroying a connected client can take as
  // long as that send and the pause after it.
  if (m_state != 0) Disconnect(false);
}

void geSocketClient::SetMailHost(const char* host, uint16_t port) {
  // A null host is stored as empty text, which makes MailDialogue refuse to send.
  g_mailHost = Text(host);
  g_mailPort = port;
}

const char* geSocketClient::MailHost() { return g_mailHost.c_str(); }

// An existing session is closed first, without a goodbye. The new socket becomes a member only
// once it is connected, so a failed attempt leaves m_socket null and m_state 0. The attempt itself
// is a blocking one even for a non-blocking client, whose mode is switched afterwards.
int geSocketClient::Connect(const char* host, uint16_t port, bool blocking, int sendSize, int recvSize,
                            int messageIds) {
  if (m_state != 0) Disconnect(true);
  geSocket* s = new geSocket;
  if (s->Create(0, net::kStream, nullptr, 0, sendSize, recvSize) != 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "ERROR - geSocketClient::Connect - Could not create socket");
    delete s;
    return -1;
  }
  if (s->Connect(host, port, true) != 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "ERROR - geSocketClient::Connect - Could not connect to socket");
    delete s;
    return -1;
  }
  if (!blocking) s->SetNonBlocking();
  delete[] m_bandwidth;
  m_bandwidth = nullptr;
  m_bandwidthCount = 0;
  // The socket's byte statistics are switched together with the table, which counts the ids from 0
  // to messageIds - 1.
  if (messageIds > 0) {
    m_bandwidth = new geMsgBandwidth[(size_t)messageIds]();
    m_bandwidthCount = messageIds;
    s->SetStatistics(true);
  } else {
    s->SetStatistics(false);
  }
  m_socket = s;
  delete[] m_work;
  m_work = new char[kWorkBytes];
  m_lost = false;
  m_state = 1;
  return 0;
}

// quiet leaves out the goodbye packet, as is needed when the other side does not speak the packet
// format. The 100 ms pause gives the packet time to leave before the socket is closed. A client
// without a connection gets -1.
int geSocketClient::Disconnect(bool quiet) {
  if (m_state == 0) return -1;
  if (!quiet && !m_lost) {
    gePacket bye(GENET_ID_DISCONNECT_NORMAL, m_sid);
    Send(GE_SID_SYSTEM, 0, &bye);
    SleepMs(100);
  }
  delete[] m_work;
  m_work = nullptr;
  m_state = 0;
  delete m_socket;
  m_socket = nullptr;
  delete[] m_bandwidth;
  m_bandwidth = nullptr;
  m_bandwidthCount = 0;
  m_lost = false;
  return 0;
}

int geSocketClient::Send(uint16_t destination, int unused, gePacket* packet) {
  (void)unused;
  if (!m_socket) {
    geLogPrintf(g_MessageLogger, 0, 0, "geSocketClient::Send - Whut Whoa - Socket is NULL");
    return -1;
  }
  if (packet->Length() > GE_PACKET_MAX_DATA) {
    geLogPrintf(g_MessageLogger, 0, 0, "geSocketClient::Send - Whut Whoa - Packet overrun on sent packet");
    return -1;
  }
  if (m_lost) return -1;
  packet->SetSender(m_sid);
  packet->SetDestination(destination);
  // A full send buffer is waited out from where the last try stopped, so each
  // byte goes out once; a peer that reads nothing for the give-up time is lost.
  const uint8_t* bytes = packet->Bytes();
  int left = (int)packet->WireSize();
  // Taken once, so the give-up time limits the retries of the whole packet. If the socket accepts
  // 600 of 1000 bytes and returns -2, bytes moves on by 600 and left is 400 for the next try.
  const int64_t start = NowMs();
  int r;
  for (;;) {
    int sent = 0;
    r = m_socket->Send(bytes, left, 0, &sent);
    if (r != -2) break;
    bytes += sent;
    left -= sent;
    if (NowMs() - start >= m_sendGiveUpMs) {
      geLogPrintf(g_MessageLogger, 0, 0,
                  "geSocketClient::Send - Whut Whoa - peer takes no data, connection counted as lost");
      r = -1;
      m_lost = true;
      break;
    }
  }
  if (r == -1) {
    geLogPrintf(g_MessageLogger, 0, 0, "geSocketClient::Send - Whut Whoa - socket send failed");
    return -1;
  }
  AddSendMsgBandwidth(packet);
  return 0;
}

// Returns the id of the packet, system packets included. -1 stands for no complete packet yet as
// well as for a time-out or a failed wait. A lost connection is delivered as a packet made up
// here, so callers can handle it like any message, and later calls repeat it until a new Connect.
int geSocketClient::Receive(gePacket* packet, uint32_t maxPayload, int timeoutMs, int flags) {
  if (!m_socket) {
    geLogPrintf(g_MessageLogger, 0, 0, "geSocketClient::Receive - Whut Whoa - Socket is NULL");
    return -1;
  }
  int r;
  if (m_lost) {
    r = -2;
  } else if (m_socket->IsBlocking()) {
    r = m_socket->ReadPacket(packet, maxPayload, timeoutMs, flags);
  } else {
    // Asking first keeps an idle socket from reaching ReadPacket, which would log an incomplete
    // header at every poll.
    if (m_socket->IsReadable() != 1) return -1;
    r = m_socket->ReadPacket(packet, maxPayload);
  }
  // A payload too large for the room stays in the stream, where it would be
  // read as headers: the connection is dropped, as the server does.
  if (r == -2 || r == -4) {
    m_lost = true;
    packet->SetSender(GE_SID_SYSTEM);
    packet->SetId(GENET_ID_DISCONNECT_LOST);
    packet->SetLength(0);
    return GENET_ID_DISCONNECT_LOST;
  }
  if (r <= 0) return -1;
  if (packet->IsSystem()) {
    switch (packet->Id()) {
      case GENET_ID_CONNECT_REQ:
        geLogPrintf(g_MessageLogger, 0, 2, "GENET_ID_CONNECT_REQ");
        break;
      case GENET_ID_CONNECT_ACK: {
        uint16_t sid = 0;
        // The first two payload bytes are this client's id, in the machine's byte order. A shorter
        // payload gives id 0, and the state becomes 2 all the same.
        if (packet->Length() >= 2) std::memcpy(&sid, packet->Data(), 2);
        m_sid = sid;
        m_state = 2;
        geLogPrintf(g_MessageLogger, 0, 2, "GENET_ID_CONNECT_ACK - m_Sid = %d", m_sid);
        break;
      }
      case GENET_ID_DISCONNECT_NORMAL:
        geLogPrintf(g_MessageLogger, 0, 2, "GENET_ID_DISCONNECT_NORMAL");
        break;
      case GENET_ID_DISCONNECT_LOST:
        geLogPrintf(g_MessageLogger, 0, 1, "GENET_ID_DISCONNECT_LOST");
        break;
      case GENET_ID_DISCONNECT_SLOW:
        geLogPrintf(g_MessageLogger, 0, 1, "GENET_ID_DISCONNECT_SLOW");
        break;
      default:
        geLogPrintf(g_MessageLogger, 0, 0, "Unknown system message identifier %d", packet->Id());
        break;
    }
  }
  AddReceiveMsgBandwidth(packet);
  return packet->Id();
}

// The 10 header bytes are added to the payload, so 50 bytes of data count as 60. An id at or above
// the table size is logged and left out.
void geSocketClient::AddSendMsgBandwidth(const gePacket* packet) {
  if (!m_bandwidth) return;
  if (packet->Id() >= m_bandwidthCount) {
    geLogPrintf(
        g_MessageLogger, 0, 0,
        "geSocketClient::AddSendMsgBandwidth - Whut Whoa - message out of bounds for tracking, id = %d, "
        "limit = %d",
        packet->Id(), m_bandwidthCount);
    return;
  }
  m_bandwidth[packet->Id()].sent += packet->Length() + 10;
}

// Receive comes here only with packets that were read whole; the one it makes up for a lost
// connection returns earlier and is not counted.
void geSocketClient::AddReceiveMsgBandwidth(const gePacket* packet) {
  if (!m_bandwidth) return;
  if (packet->Id() >= m_bandwidthCount) {
    geLogPrintf(
        g_MessageLogger, 0, 0,
        "geSocketClient::AddReceiveMsgBandwidth - Whut Whoa - message out of bounds for tracking, id = %d, "
        "limit = %d",
        packet->Id(), m_bandwidthCount);
    return;
  }
  m_bandwidth[packet->Id()].received += packet->Length() + 10;
}

void geSocketClient::ResetMsgBandwidth() {
  for (int i = 0; i < m_bandwidthCount; ++i) m_bandwidth[i] = geMsgBandwidth{};
}

geSocketAddress* geSocketClient::GetOurAddress(geSocketAddress* record) {
  *record = geSocketAddress{};
  // The record is already zeroed, so address 0 and port 0 tell the caller that nothing could be
  // read.
  if (!m_socket) return record;
  uint32_t a = 0;
  uint16_t p = 0;
  if (net::GetSockName(m_socket->Handle(), &a, &p) != 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "geSocketClient::GetOurAddress - Whut Whoa - getsockname failed");
    return record;
  }
  record->address = a;
  record->port = p;
  return record;
}

// answer must be terminated. Success needs exactly "200 OK" from index 9 on: in "HTTP/1.0 200 OK"
// the version takes 8 characters and the blank one. "HTTP/1.1 404 Not Found" stores 404 and gives
// false. *body points into answer, so it lasts only as long as that buffer, and is left as it was
// when there is no body.
bool geReadHttpAnswer(char* answer, int* status, const char** body) {
  int dummyStatus = 0;
  const char* dummyBody = nullptr;
  if (!status) status = &dummyStatus;
  if (!body) body = &dummyBody;
  *status = 0;
  const char* p = answer;
  // One line: up to a CR (the CR and the character after it are skipped) or
  // the end; at most 511 characters kept.
  auto nextLine = [&p](char* line) {
    int n = 0;
    while (*p && *p != '\r') {
      if (n < 511) line[n++] = *p;
      ++p;
    }
    line[n] = 0;
    if (*p == '\r') {
      ++p;
      if (*p) ++p;
    }
    return n;
  };
  char line[512];
  const int n = nextLine(line);
  if (std::strncmp(line, "HTTP/", 5) != 0) {
    geLogPrintf(g_MessageLogger, 0, 0,
                "geSocketClient::httpPost - Whut Whoa, HTTP header not correct, got %s", line);
    return false;
  }
  // At least 10 characters also keep line + 9 within the text just read.
  if (n < 10) {
    geLogPrintf(g_MessageLogger, 0, 0,
                "geSocketClient::httpPost - Whut Whoa, HTTP header not correct, not long enough, got %s",
                line);
    return false;
  }
  if (std::strcmp(line + 9, "200 OK") != 0) {
    geLogPrintf(g_MessageLogger, 0, 1, "geSocketClient::httpPost - Whut Whoa, post not successful = %s",
                line);
    const char* blank = std::strchr(line, ' ');
    *status = blank ? std::atoi(blank + 1) : 0;
    return false;
  }
  *status = 200;
  for (;;) {
    if (!*p) return true;  // no empty line: no body
    const int len = nextLine(line);
    if (len == 0) break;
    geLogPrintf(g_MessageLogger, 0, 5, "geSocketClient::httpPost - line = %s", line);
  }
  geLogPrintf(g_MessageLogger, 0, 5, "geSocketClient::httpPost - Blank Line");
  if (*p) {
    geLogPrintf(g_MessageLogger, 0, 5, "geSocketClient::httpPost - body line = %s", p);
    *body = p;
  }
  return true;
}

// Without wait, true means only that the request was handed to the socket, and status is left
// alone. With wait, ReadBlock succeeds when the server closes the connection or answer is full,
// which fits HTTP/1.0, where the close ends the answer. The 5000 ms limit applies to each silence.
bool geSocketClient::PostRequest(const std::string& request, bool wait, char* answer, int size, int* status,
                                 const char** body) {
  if (!m_socket) {
    geLogPrintf(g_MessageLogger, 0, 0, "geSocketClient::HttpPost - Whut Whoa - Socket is NULL");
    return false;
  }
  if (body) *body = "";
  if (m_socket->Send(request.data(), (int)request.size(), 0) != 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "geSocketClient::httpPost - Error, code = %d, for post %.512s", -1,
                request.c_str());
    return false;
  }
  if (!wait) return true;
  if (!answer || size < 1) return false;
  const int r = m_socket->ReadBlock(answer, size, 5000, 0);
  if (r < 0) {
    if (r == -3)
      geLogPrintf(g_MessageLogger, 0, 0, "geSocketClient::httpPost - timeout on response for post %.512s",
                  request.c_str());
    else
      geLogPrintf(g_MessageLogger, 0, 0, "geSocketClient::httpPost - Error, code = %d, for post %.512s", r,
                  request.c_str());
    return false;
  }
  return geReadHttpAnswer(answer, status, body);
}

bool geSocketClient::HttpPost(const char* host, const char* path, const char* form, bool wait, char* answer,
                              int size, int* status, const char** body) {
  char* request = m_work;
  char local[1];
  int room = kWorkBytes;
  // Without a connection there is no work buffer. One byte gives snprintf a valid target, and the
  // empty request then fails in PostRequest, which logs the missing socket.
  if (!request) request = local, room = 1;
  const int n =
      std::snprintf(request, (size_t)room,
                    "POST %s HTTP/1.0\r\nHost: %s\r\nContent-type: application/x-www-form-urlencoded\r\n"
                    "Content-length: %d\r\n\r\n%s\r\n",
                    Text(path), Text(host), (int)std::strlen(Text(form)), Text(form));
  if (!m_work) return PostRequest("", wait, answer, size, status, body);
  // snprintf returns the length the full text needs even when it had to cut it, so n at or above
  // room marks an incomplete request, which is not sent.
  if (n >= room) {
    geLogPrintf(g_MessageLogger, 0, 0,
                "geSocketClient::HttpPost - Whut Whoa - request of %d bytes does not fit", n);
    return false;
  }
  return PostRequest(std::string(request, (size_t)n), wait, answer, size, status, body);
}

bool geSocketClient::HttpPostBasicAuth(const char* host, const char* path, const char* form,
                                       const char* credentials, bool wait, char* answer, int size,
                                       int* status, const char** body) {
  (void)host, (void)path, (void)form, (void)credentials, (void)wait, (void)answer, (void)size;
  if (status) *status = 0;
  if (body) *body = "";
  // Basic credentials are the password in plain text; this socket has no
  // encryption, so they are never put on it.
  geLogPrintf(
      g_MessageLogger, 0, 0,
      "geSocketClient::HttpPostBasicAuth - refused: credentials are not sent over an unencrypted connection");
  return false;
}

// Null text only listens, as for the line with which the server opens. Just the first digit is
// compared: when 250 is expected, 251 passes and 550 fails. An expect of 0 accepts any reply.
bool geSocketClient::MailStep(const char* text, char* reply, int size, int expect) {
  if (text && m_socket->Send(text, (int)std::strlen(text), 0) != 0) {
    geLogPrintf(g_MessageLogger, 0, 4, "geSocketClient::SendMail failed");
    return false;
  }
  // A reply may come in pieces and over several lines ("250-..."); it is
  // complete with a line whose code is followed by a blank.
  int len = 0;
  reply[0] = 0;
  for (;;) {
    const int r = m_socket->Read(reply + len, size - 1 - len, 10000, 0, 1);
    if (r <= 0) {
      geLogPrintf(g_MessageLogger, 0, 4, "geSocketClient::SendMail failed");
      return false;
    }
    len += r;
    reply[len] = 0;
    const char* last = reply;
    bool complete = false;
    // The scan restarts at the beginning because a line may have been split between pieces. In
    // "250-a\r\n250 b\r\n" the first line has '-' at index 3 and leaves the reply open; the second
    // has a blank there, so it completes the reply and supplies the code.
    for (const char* p = reply; *p;) {
      const char* eol = std::strchr(p, '\n');
      if (!eol) break;
      last = p;
      complete = eol - p >= 3 && (eol - p == 3 || p[3] == ' ' || p[3] == '\r');
      p = eol + 1;
    }
    // A full buffer ends the wait too, with the code taken from the last whole line; another Read
    // would have no room left.
    if (complete || len >= size - 1) {
      geLogPrintf(g_MessageLogger, 0, 4, "Response: %s", reply);
      const int code = geMailReplyCode(last);
      if (expect > 0 && code / 100 != expect / 100) {
        geLogPrintf(g_MessageLogger, 0, 0, "geSocketClient::SendMail - refused with reply %d", code);
        return false;
      }
      return true;
    }
  }
}

// The commands follow the SMTP order, and ok turns false at the first refusal, which skips
// everything up to QUIT. True means that the server accepted the message after its closing dot,
// not that the mail was delivered.
bool geSocketClient::MailDialogue(const char* greeting, const char* to, const char* from, const char* subject,
                                  const char* body, const void* attachment, int count, bool withLog) {
  // A line break in a header field would let its text start new header lines
  // or commands of its own.
  if (HasLineBreak(greeting) || HasLineBreak(to) || HasLineBreak(from) || HasLineBreak(subject)) {
    geLogPrintf(g_MessageLogger, 0, 0,
                "geSocketClient::SendMail - line break in a header field, mail not sent");
    return false;
  }
  if (MailHost()[0] == 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "SendMail - ERROR could not connect");
    return false;
  }
  // Connect closes any session this client still has, so sending mail ends a running packet
  // connection.
  if (Connect(MailHost(), g_mailPort, true, 32768, 32768, 0) != 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "SendMail - ERROR could not connect");
    return false;
  }
  if (!m_socket) {
    geLogPrintf(g_MessageLogger, 0, 0, "geSocketClient::SendMail - Whut Whoa - Socket is NULL");
    return false;
  }
  char reply[4096];
  char line[1200];
  bool ok = MailStep(nullptr, reply, sizeof reply, 220);
  if (ok) {
    std::snprintf(line, sizeof line, "HELO %s\r\n", Text(greeting));
    ok = MailStep(line, reply, sizeof reply, 250);
  }
  if (ok) {
    std::snprintf(line, sizeof line, "MAIL FROM:<%s>\r\n", Text(from));
    ok = MailStep(line, reply, sizeof reply, 250);
  }
  if (ok) {
    std::snprintf(line, sizeof line, "RCPT TO:<%s>\r\n", Text(to));
    ok = MailStep(line, reply, sizeof reply, 250);
  }
  if (ok) ok = MailStep("DATA\r\n", reply, sizeof reply, 354);
  if (ok) {
    std::string message;
    const std::string text = MailText(Text(body), std::strlen(Text(body)));
    if (!withLog) {
      // The empty line divides the headers from the text, and the line with a single dot ends the
      // message. The line break before that dot is needed because the text may lack a final one.
      message = std::string("To: ") + Text(to) + "\r\nFrom: " + Text(from) + "\r\nSubject: " + Text(subject) +
                "\r\n\r\n" + text + "\r\n.\r\n";
    } else {
      // The same message as two MIME parts, the body and then the log. A null attachment or a
      // count of zero or less still gives a second part, with nothing in it.
      message = std::string("To: ") + Text(to) + "\r\nFrom: " + Text(from) + "\r\nSubject: " + Text(subject) +
                "\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=rh4messagelog\r\n\r\n"
                "This is a message with multiple parts in MIME format.\r\n--rh4messagelog\r\n"
                "Content-Type: text/plain\r\n\r\n" +
                text +
                "\r\n--rh4messagelog\r\nContent-Type: text/plain; \r\n name=\"message.log\"\r\n"
                "Content-Transfer-Encoding: 7bit\r\nContent-Disposition: attachment; \r\n"
                " filename=\"message.log\"\r\n\r\n" +
                MailText(static_cast<const char*>(attachment), attachment && count > 0 ? (size_t)count : 0) +
                "\r\n--rh4messagelog\r\n\r\n.\r\n";
    }
    ok = MailStep(message.c_str(), reply, sizeof reply, 250);
  }
  // QUIT ends the dialogue whatever came before; its answer decides nothing.
  MailStep("QUIT\r\n", reply, sizeof reply, 0);
  // Quiet, because a mail server could not make sense of the goodbye packet.
  Disconnect(true);
  return ok;
}

bool geSocketClient::SendMail(const char* greeting, const char* to, const char* from, const char* subject,
                              const char* body) {
  return MailDialogue(greeting, to, from, subject, body, nullptr, 0, false);
}

bool geSocketClient::SendMailWithLog(const char* greeting, const char* to, const char* from,
                                     const char* subject, const char* body, const void* attachment,
                                     int count) {
  return MailDialogue(greeting, to, from, subject, body, attachment, count, true);
}
