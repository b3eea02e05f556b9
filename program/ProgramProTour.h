#pragma once
// The Pro Tour career as the running program reaches it: the screens the
// career controller opens.
#include <cstdint>

void InstallProgramProTour();
void RemoveProgramProTour();

// Where the other links meet the Pro Tour.
// The computer's skill: 2 with the career's difficulty while a Pro Tour runs, else 0.
int32_t ProTourCareerLevel(int32_t* level);
// A newly created Pro Tour profile's career: the choice of its first tour opens.
bool StartProTourCareer();
// The profile's stored career record goes to the running Pro Tour.
void RestoreProTourData(const uint8_t* data, int size);
