// roomgen --out DIR
//
// Writes the catalogue's rooms (DIR/art/rooms/<Room>.ark/) and the pick
// meshes and gradient of DIR/art/misc/misc.ark/.
#include <cstdio>
#include <string>

#include "content/tools/roomgen/RoomArt.h"

int main(int argc, char** argv) {
  std::string out;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--out") out = argv[i + 1];
  if (out.empty()) {
    std::fprintf(stderr, "usage: roomgen --out DIR\n");
    return 2;
  }
  const bool ok = roomart::WriteRooms(out) && roomart::WriteMisc(out);
  return ok ? 0 : 1;
}
