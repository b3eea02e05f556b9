#pragma once
// The trainer's link, the training offer of the main menu and its Skip.
void InstallProgramTraining();
void RemoveProgramTraining();
// The trainer's shell the program installs (tests install the same one).
class TrainingHost;
TrainingHost& ProgramTrainingHostLink();
