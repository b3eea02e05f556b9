// Packets through the socket server on 127.0.0.1: round trips of 100-byte
// packets from a client to a server that echoes them (median and 99th
// percentile), and the bulk throughput of 1,430-byte packets one way.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "online/net/gePacket.h"
#include "online/net/geSocketClient.h"
#include "online/net/geSocketServer.h"

namespace {

// The object hands its own address to the server callbacks and to the thread, so it must stay
// where it was built. The thread starts in the constructor body, after stop and received have
// their initial values.
struct Server {
  geSocketServer server;
  std::thread thread;
  std::atomic<bool> stop{false};
  std::atomic<uint64_t> received{0};
  explicit Server(bool echo) {
    server.CreateServer(0, 0, GE_PACKET_MAX_DATA, echo ? Echo : Count, this, 20, false, 0);
    thread = std::thread([this] {
      while (!stop) server.ProcessOnce();
    });
  }
  ~Server() {
    // The loop tests stop only between ProcessOnce calls, so the flag must be set before the join
    // or the join would never return. Joining here also ends the loop before the server member is
    // destroyed.
    stop = true;
    thread.join();
  }
  static void Echo(gePacket* p, uint16_t client, const geSocketAddress*, void* user) {
    if (!p->IsSystem()) static_cast<Server*>(user)->server.SendToClient(client, p);
  }
  static void Count(gePacket* p, uint16_t, const geSocketAddress*, void* user) {
    // WireSize is also what Bulk adds up in sent, so the two totals compare directly; system
    // packets would upset that match and are left out.
    if (!p->IsSystem()) static_cast<Server*>(user)->received += p->WireSize();
  }
};

void RoundTrip(benchmark::State& state) {
  Server s(true);
  geSocketClient client;
  if (client.Connect("127.0.0.1", s.server.Port(), true, 0, 0, 0) != 0) {
    state.SkipWithError("no connection");
    return;
  }
  std::vector<double> us;
  gePacket out(0x0300, 0);
  uint8_t body[100] = {};
  out.Add(body, (uint16_t)sizeof body);
  gePacket in;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    client.Send(0xFFFE, 0, &out);
    // The reply must carry the type out was built with. Anything else ends the run, and the
    // samples taken so far are still reported.
    if (client.Receive(&in, GE_PACKET_MAX_DATA, 5000, 0) != 0x0300) {
      state.SkipWithError("no echo");
      break;
    }
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  if (!us.empty()) {
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    // With 5000 samples the index is 5000 * 99 / 100 = 4950, the 4951st smallest time.
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
  }
  client.Disconnect(true);
}
BENCHMARK(RoundTrip)->Iterations(5000)->UseRealTime();

void Bulk(benchmark::State& state) {
  Server s(false);
  geSocketClient client;
  if (client.Connect("127.0.0.1", s.server.Port(), true, 0, 0, 0) != 0) {
    state.SkipWithError("no connection");
    return;
  }
  gePacket out(0x0300, 0);
  std::vector<uint8_t> body(GE_PACKET_MAX_DATA, 0x5A);
  out.Add(body.data(), (uint16_t)body.size());
  // Each pass sends 20,000 packets and ends when the server has read them all.
  uint64_t sent = 0;
  for (auto _ : state) {
    for (int i = 0; i < 20000; ++i) client.Send(0xFFFE, 0, &out);
    // received is never reset between passes, so sent is a running total as well: after the second
    // pass both stand at 40,000 packets' bytes.
    sent += 20000ull * out.WireSize();
    while (s.received < sent) std::this_thread::yield();
  }
  state.SetBytesProcessed((int64_t)sent);
  client.Disconnect(true);
}
BENCHMARK(Bulk)->Iterations(10)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
