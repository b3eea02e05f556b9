/*
 * Wraps the system's IPv4 socket calls so that callers deal in plain integers instead of system
 * structures. The caller owns a handle from Open or Accept until it passes it to Close. Addresses
 * and ports change between host and network order at this border, except in GetSockName, which
 * passes network order through. A failing system call leaves its reason in errno, so LastError has
 * to be read before another call replaces it.
 */
#include "platform/net/PlatformNet.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace platform::net {

const int kErrWouldBlock = EWOULDBLOCK;
const int kErrInProgress = EINPROGRESS;
const int kErrInvalid = EINVAL;
const int kErrInterrupted = EINTR;
const int kSendNoWait = MSG_DONTWAIT;
const int kPeek = MSG_PEEK;

namespace {
sockaddr_in Address(uint32_t address, uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(address);
  a.sin_port = htons(port);
  return a;
}

int Option(int handle, int level, int name, int value) {
  return setsockopt(handle, level, name, &value, sizeof value) == 0 ? 0 : -1;
}

int ReadOption(int handle, int level, int name, int* value) {
  socklen_t len = sizeof *value;
  return getsockopt(handle, level, name, value, &len) == 0 ? 0 : -1;
}
}  // namespace

int LastError() { return errno; }
void SetLastError(int error) { errno = error; }
const char* ErrorText(int error) { return std::strerror(error); }

int Open(int type) {
  const int t = type == kDatagram ? SOCK_DGRAM : SOCK_STREAM;
  // Close-on-exec keeps the descriptor out of programs started with exec.
  const int fd = socket(AF_INET, t | SOCK_CLOEXEC, type == kDatagram ? IPPROTO_UDP : 0);
  return fd < 0 ? kInvalidSocket : fd;
}

int Close(int handle) { return handle < 0 ? -1 : close(handle); }

int SetNonBlocking(int handle, bool on) {
  // The current flags are read first so that only O_NONBLOCK changes and the others stay as they
  // are.
  const int flags = fcntl(handle, F_GETFL, 0);
  if (flags < 0) return -1;
  return fcntl(handle, F_SETFL, on ? flags | O_NONBLOCK : flags & ~O_NONBLOCK) == 0 ? 0 : -1;
}

// Linux doubles a requested buffer size for its bookkeeping and reports the
// doubled value; the halved value is what was asked for.
int GetRecvBuffer(int handle, int* size) {
  const int r = ReadOption(handle, SOL_SOCKET, SO_RCVBUF, size);
  if (r == 0) *size /= 2;
  return r;
}
int SetRecvBuffer(int handle, int size) { return Option(handle, SOL_SOCKET, SO_RCVBUF, size); }
int GetSendBuffer(int handle, int* size) {
  const int r = ReadOption(handle, SOL_SOCKET, SO_SNDBUF, size);
  // Halved like the receive size: a reading of 131072 gives 65536.
  if (r == 0) *size /= 2;
  return r;
}
int SetSendBuffer(int handle, int size) { return Option(handle, SOL_SOCKET, SO_SNDBUF, size); }
int SetReuseAddress(int handle) { return Option(handle, SOL_SOCKET, SO_REUSEADDR, 1); }
int SetMulticastTtl(int handle, int ttl) { return Option(handle, IPPROTO_IP, IP_MULTICAST_TTL, ttl); }

int SetMulticastInterfaceAny(int handle) {
  in_addr any{};
  any.s_addr = htonl(INADDR_ANY);
  return setsockopt(handle, IPPROTO_IP, IP_MULTICAST_IF, &any, sizeof any) == 0 ? 0 : -1;
}

// INADDR_ANY leaves the choice of interface to the system. The membership ends when the socket is
// closed.
int JoinGroup(int handle, uint32_t group) {
  ip_mreq m{};
  m.imr_multiaddr.s_addr = htonl(group);
  m.imr_interface.s_addr = htonl(INADDR_ANY);
  return setsockopt(handle, IPPROTO_IP, IP_ADD_MEMBERSHIP, &m, sizeof m) == 0 ? 0 : -1;
}

// Reading SO_ERROR also clears it, so the caller should keep the value it gets.
int GetPendingError(int handle, int* error) { return ReadOption(handle, SOL_SOCKET, SO_ERROR, error); }

int Bind(int handle, uint32_t address, uint16_t port) {
  const sockaddr_in a = Address(address, port);
  return bind(handle, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0 ? 0 : -1;
}

int Listen(int handle, int backlog) { return listen(handle, backlog) == 0 ? 0 : -1; }

int Accept(int handle, uint32_t* address, uint16_t* port) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  // On Linux an accepted socket doesn't inherit these flags: close-on-exec is asked for again
  // here, and a caller that wants non-blocking mode must set it on the new handle.
  const int fd = accept4(handle, reinterpret_cast<sockaddr*>(&a), &len, SOCK_CLOEXEC);
  if (fd < 0) return kInvalidSocket;
  if (address) *address = ntohl(a.sin_addr.s_addr);
  if (port) *port = ntohs(a.sin_port);
  return fd;
}

// On a non-blocking handle, -1 with kErrInProgress means the attempt is still running: wait for
// kWritable, then take the result from GetPendingError.
int Connect(int handle, uint32_t address, uint16_t port) {
  const sockaddr_in a = Address(address, port);
  return connect(handle, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0 ? 0 : -1;
}

int GetSockName(int handle, uint32_t* addressNet, uint16_t* portNet) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  if (getsockname(handle, reinterpret_cast<sockaddr*>(&a), &len) != 0) return -1;
  *addressNet = a.sin_addr.s_addr;
  *portNet = a.sin_port;
  return 0;
}

// Retries when a signal interrupts it before any data is sent. The count can be less than length,
// and sending the rest is up to the caller.
long Send(int handle, const void* data, size_t length, int flags) {
  long n;
  do n = (long)send(handle, data, length, flags | MSG_NOSIGNAL);
  while (n < 0 && errno == EINTR);
  return n;
}

long Recv(int handle, void* data, size_t length, int flags) {
  long n;
  do n = (long)recv(handle, data, length, flags);
  while (n < 0 && errno == EINTR);
  return n;
}

long RecvFrom(int handle, void* data, size_t length, int flags, uint32_t* address, uint16_t* port) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  long n;
  do n = (long)recvfrom(handle, data, length, flags, reinterpret_cast<sockaddr*>(&a), &len);
  while (n < 0 && errno == EINTR);
  // Zero counts as success here, since an empty datagram still has a sender.
  if (n >= 0) {
    if (address) *address = ntohl(a.sin_addr.s_addr);
    if (port) *port = ntohs(a.sin_port);
  }
  return n;
}

int Wait(int handle, int events, int timeoutMs) {
  pollfd p{};
  p.fd = handle;
  if (events & kReadable) p.events |= POLLIN;
  if (events & kWritable) p.events |= POLLOUT;
  const int r = poll(&p, 1, timeoutMs < 0 ? -1 : timeoutMs);
  // Unlike Send and Recv, a signal ends the wait with -1 and kErrInterrupted; simply polling again
  // would start the full time over.
  if (r <= 0) return r < 0 ? -1 : 0;
  int out = 0;
  // poll counts a handle that isn't open as a result, not a failure, so errno is set by hand for
  // LastError.
  if (p.revents & POLLNVAL) {
    errno = EBADF;
    return -1;
  }
  // A hang-up or error counts as ready for whatever was asked, so the caller's next socket call
  // meets the condition instead of waiting on.
  if ((events & kReadable) && (p.revents & (POLLIN | POLLHUP | POLLERR))) out |= kReadable;
  if ((events & kWritable) && (p.revents & (POLLOUT | POLLHUP | POLLERR))) out |= kWritable;
  return out;
}

int WaitReadable(const int* handles, int count, bool* ready, int timeoutMs) {
  // Kept per thread, so repeated calls reuse the storage and threads waiting at the same time
  // don't share it.
  thread_local std::vector<pollfd> fds;
  fds.resize((size_t)count);
  for (int i = 0; i < count; ++i) fds[(size_t)i] = pollfd{handles[i], POLLIN, 0};
  const int r = poll(fds.data(), (nfds_t)count, timeoutMs < 0 ? -1 : timeoutMs);
  if (r < 0) return -1;
  // A handle that isn't open is marked ready here, where Wait returns -1. A time-out sets the
  // entries to false; a failed poll leaves them untouched.
  for (int i = 0; i < count; ++i)
    ready[i] = (fds[(size_t)i].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0;
  return r;
}

bool ParseDotted(const char* text, uint32_t* address) {
  if (!text) return false;
  in_addr a{};
  // On failure *address keeps its old value.
  if (inet_pton(AF_INET, text, &a) != 1) return false;
  *address = ntohl(a.s_addr);
  return true;
}

// The highest byte is written first: 0x01020304 starts with 1 and ends with 4.
char* FormatDotted(uint32_t address, char* out, size_t size) {
  std::snprintf(out, size, "%u.%u.%u.%u", (address >> 24) & 255u, (address >> 16) & 255u,
                (address >> 8) & 255u, address & 255u);
  return out;
}

int ResolveHost(const char* name, uint32_t* addresses, int max, char* canonical, size_t canonicalSize) {
  if (!name || !*name) return 0;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  // Naming one socket type keeps getaddrinfo from listing the same address once for each type.
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_CANONNAME;
  addrinfo* list = nullptr;
  if (getaddrinfo(name, nullptr, &hints, &list) != 0 || !list) return 0;
  if (canonical && canonicalSize) {
    std::snprintf(canonical, canonicalSize, "%s", list->ai_canonname ? list->ai_canonname : name);
  }
  int n = 0;
  for (addrinfo* a = list; a && n < max; a = a->ai_next) {
    const uint32_t v = ntohl(reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr.s_addr);
    // Repeats don't use up room: a list of A, A, B with max 2 gives A and B.
    bool seen = false;
    for (int i = 0; i < n; ++i) seen = seen || addresses[i] == v;
    if (!seen) addresses[n++] = v;
  }
  freeaddrinfo(list);
  return n;
}

bool ServiceByPort(uint16_t port, char* name, size_t size, uint16_t* servicePort) {
  servent entry{};
  servent* found = nullptr;
  char buffer[1024];
  // The null protocol matches an entry of any protocol. A zero return with found still null means
  // there is no entry, so both are tested. The entry's strings lie in buffer, which is why the
  // name is copied out before returning.
  if (getservbyport_r(htons(port), nullptr, &entry, buffer, sizeof buffer, &found) != 0 || !found)
    return false;
  std::snprintf(name, size, "%s", found->s_name);
  *servicePort = ntohs((uint16_t)found->s_port);
  return true;
}

}  // namespace platform::net
