// The incremental packet reader on a stream cut at places the input chooses:
// the first byte of each piece is its length, the rest goes on the wire.
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "online/net/gePacket.h"
#include "online/net/geSocket.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return 0;
  geSocket reader(fds[0]);
  reader.SetNonBlocking();
  gePacket packet;
  size_t at = 0;
  int packets = 0;
  while (at < size && packets < 64) {
    const size_t piece = data[at] % 64 + 1;
    ++at;
    const size_t n = piece < size - at ? piece : size - at;
    if (n > 0 && write(fds[1], data + at, n) < 0) break;
    at += n;
    for (int tries = 0; tries < 4; ++tries) {
      const int r = reader.ReadPacket(&packet, GE_PACKET_MAX_DATA);
      if (r > 0) {
        ++packets;
        if (packet.Length() > GE_PACKET_MAX_DATA || (uint32_t)r != packet.WireSize()) __builtin_trap();
        continue;
      }
      if (r < 0) {
        // A refused or failed packet leaves the stream out of step: the
        // connection is dropped, as the client and the server do.
        at = size;
      }
      break;
    }
  }
  close(fds[1]);
  reader.ReadPacket(&packet, GE_PACKET_MAX_DATA);  // the peer closed: -2, never a hang
  return 0;
}
