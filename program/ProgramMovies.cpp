// The movies in the game window: the frame's movie link, and the money
// career told when its movie has ended.
#include "program/ProgramMovies.h"

#include "careers/hustler/CareerPlay.h"
#include "video/movie/MovieFrame.h"

namespace {
void MovieEnded() {
  if (g_CareerPlay) g_CareerPlay->BackerFound();
}
bool MoneyCareerRuns() { return g_CareerPlay != nullptr; }
}  // namespace

void InstallProgramMovies() {
  MovieFrame::Get().SetCareerHooks(MovieEnded, MoneyCareerRuns);
  InstallLink<MovieLink>(&MovieFrame::Get());
}

void RemoveProgramMovies() {
  InstallLink<MovieLink>(nullptr);
  MovieFrame::Get().SetCareerHooks(nullptr, nullptr);
}
