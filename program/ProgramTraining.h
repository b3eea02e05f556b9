#pragma once
// The trainer's link, the training offer of the main menu and its Skip.
void InstallProgramTraining();
void RemoveProgramTraining();
