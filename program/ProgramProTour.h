#pragma once
// The Pro Tour career as the running program reaches it: the screens the
// career controller opens.
void InstallProgramProTour();
void RemoveProgramProTour();
