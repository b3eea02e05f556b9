#pragma once
// The front end's view of the program: the shell's window, clock, quit and
// preferences behind the front-end dialogs' host interface.
#include "ui/frontend/FrontEndHost.h"

class ProgramHost : public FrontEndHost {
 public:
  void RenderNow() override;
  void ClearHeldButtons() override;
  double GameSeconds() override;

  std::string ProgramFolder() override;
  bool ShellOpen(const char* target) override;
  void Quit() override;
  void QuitWithSpawn(const char* path) override;
  void CheckForNewVersion(int showUpToDate) override;
  std::string ProductName() override;
  std::string ProductVersion() override;
  // The system and processor the program was built for.
  std::string PrivateBuild() override;

  void FrontEndSounds() override;
  void PlayRackSound() override;
  void StartDemo() override;
  void RaiseWindow() override;
  // The social network (program/ProgramSocial.cpp).
  bool SocialLoggedIn() override;
  bool SocialConnect() override;
  void SocialLogout() override;
  std::string FanPageAddress() override;
  std::string SupportAddress() override;

  int GetPref(int slot) override;
  void SetPref(int slot, int value) override;

  void SetCursorPosition(int x, int y) override;
  void SetGameCursor(bool on) override;
  void StartRawRecording() override;
  void StopRawRecording() override;
  double RawInterval() override;
  bool TakeRawReport(uint32_t* buttons, int32_t* dx, int32_t* dy) override;
};
