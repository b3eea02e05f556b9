#pragma once
// Installs and removes the frame's movie link (career and lesson movies).
void InstallProgramMovies();
void RemoveProgramMovies();
