#pragma once
// Peers on 127.0.0.1 for the socket tests: a raw listener the test scripts
// byte by byte, and a raw connection to a server under test.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/PlatformNet.h"

namespace nettest {
namespace net = platform::net;

inline uint32_t Loopback() { return 0x7F000001u; }

// A listening socket on an ephemeral port of 127.0.0.1.
class Listener {
 public:
  Listener() {
    m_handle = net::Open(net::kStream);
    net::SetReuseAddress(m_handle);
    EXPECT_EQ(net::Bind(m_handle, Loopback(), 0), 0);
    EXPECT_EQ(net::Listen(m_handle, 8), 0);
    uint32_t a;
    uint16_t p;
    net::GetSockName(m_handle, &a, &p);
    m_port = __builtin_bswap16(p);
  }
  ~Listener() { net::Close(m_handle); }
  uint16_t Port() const { return m_port; }
  // The next connection (waits up to 5 s), -1 when none.
  int Accept() {
    if (net::Wait(m_handle, net::kReadable, 5000) <= 0) return -1;
    return net::Accept(m_handle, nullptr, nullptr);
  }

 private:
  int m_handle;
  uint16_t m_port = 0;
};

inline int ConnectTo(uint16_t port) {
  const int h = net::Open(net::kStream);
  if (net::Connect(h, Loopback(), port) != 0) {
    net::Close(h);
    return -1;
  }
  return h;
}

inline void SendAll(int h, const void* data, size_t n) {
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    const long r = net::Send(h, p, n, 0);
    if (r <= 0) return;
    p += r;
    n -= (size_t)r;
  }
}
inline void SendText(int h, const std::string& s) { SendAll(h, s.data(), s.size()); }

// What arrives on h within ms after the last byte (or until the peer closes).
inline std::string ReadFor(int h, int ms) {
  std::string out;
  char buf[4096];
  while (net::Wait(h, net::kReadable, ms) > 0) {
    const long n = net::Recv(h, buf, sizeof buf, 0);
    if (n <= 0) break;
    out.append(buf, (size_t)n);
  }
  return out;
}

// Reads up to and including the first "\n" (waits up to 5 s).
inline std::string ReadLine(int h) {
  std::string out;
  char c;
  while (net::Wait(h, net::kReadable, 5000) > 0 && net::Recv(h, &c, 1, 0) == 1) {
    out += c;
    if (c == '\n') break;
  }
  return out;
}

inline std::vector<uint8_t> Header(uint16_t sender, uint16_t dest, uint32_t length, uint16_t id) {
  std::vector<uint8_t> h(10);
  std::memcpy(&h[0], &sender, 2);
  std::memcpy(&h[2], &dest, 2);
  std::memcpy(&h[4], &length, 4);
  std::memcpy(&h[8], &id, 2);
  return h;
}

inline void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace nettest
