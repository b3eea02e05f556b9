#pragma once
// The rooms of the catalogue: each room's mesh with light maps baked from
// its lights (soft shadows and ambient occlusion), the highlight quads its
// balls reflect, the lamp over the table, its pictures, icon and
// description; and the shared pick meshes and gradient of "misc.ark".
#include <string>

namespace roomart {

// Writes every room under outDir/art/rooms and the misc archive under
// outDir/art/misc; false with messages on stderr when a file cannot be written.
bool WriteRooms(const std::string& outDir);
bool WriteMisc(const std::string& outDir);

}  // namespace roomart
