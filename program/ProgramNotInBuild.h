#pragma once
// The one list of the services this build does not have (ProgramNotInBuild.cpp).
void InstallNotInBuild();
void RemoveNotInBuild();
