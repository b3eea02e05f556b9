#pragma once
// The rooms of the catalogue: each room's mesh with light maps baked from
// its lights (soft shadows and ambient occlusion), the highlight quads its
// balls reflect, the lamp over the table, its pictures, icon and
// description; and the shared pick meshes and gradient of "misc.ark".
#include <string>

#include "content/tools/tablemesh/SceneStore.h"

namespace roomart {

// Writes every room under outDir/art/rooms and the misc archive under
// outDir/art/misc; false with messages on stderr when a file cannot be written.
bool WriteRooms(const std::string& outDir);
bool WriteMisc(const std::string& outDir);

// What a room's scene says of it besides its files.
struct RoomLook {
  std::string name, display, table;  // the table's measurements' name
  float width, length, height;       // inches
  float lampHeight;                  // ball radii over the bed
  float light[3];                    // the lamp's colour
  float brightness;
};
// The files of the room whose name, without blanks and in lower case, is key
// ("hawgpen"): "<Room>.dae" (the room, in inches, the floor at height 0 and
// the bed 32 inches over it), "<Room>_Tablelight.dae" and their pictures.
// False when there is no such room.
bool BuildRoomScene(const std::string& key, sceneart::SceneStore* store, RoomLook* look);

}  // namespace roomart
