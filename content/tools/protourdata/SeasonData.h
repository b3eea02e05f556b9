#pragma once
// The season file the game ships: four tours (Local, Regional, National,
// World), their tour qualifiers, events, event qualifiers, match lengths and
// payouts, laid over the 52 weeks so that no two events share a week.
#include <string>
#include <vector>

namespace protourdata {

// rooms: the scene loader's room names the events are played in.
std::string SeasonXml(const std::vector<std::string>& rooms);

}  // namespace protourdata
