#pragma once
// The profile dialogs' tests: the headless display with the program folder's
// fonts and art, the user's folders in a temporary folder, a dialogs link that
// records the message boxes, a clean players database and a profile store, and
// a dialog manager of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "profiles/dialogs/ProfileDialogsLink.h"
#include "profiles/players/UIDatabase.h"
#include "profiles/players/UIPlayer.h"
#include "profiles/profile/PlayerProfile.h"
#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/ui/toolkit/UiTestSupport.h"
#include "ui/toolkit/uiDlgMan.h"

namespace profdlgtest {

class FakeProfileDialogsLink : public ProfileDialogsLink {
 public:
  bool ProTourExists() override { return proTour; }
  std::string CueName(const char* code) override {
    for (auto& [c, n] : cues)
      if (c == code) return n;
    return "";
  }
  void RequestRooms() override { ++roomRequests; }
  std::string EventName() override { return event; }
  std::string RoomName() override { return room; }
  OnlineSaveInfo ReadOnlineSave(const char* path) override {
    reads.push_back(path);
    return save;
  }
  bool SendGameState() override { return ++sent, true; }

  bool proTour = false;
  std::vector<std::pair<std::string, std::string>> cues;
  std::string event, room;
  OnlineSaveInfo save;
  std::vector<std::string> reads;
  int sent = 0, roomRequests = 0;
  ScopedLink<ProfileDialogsLink> installed{this};
};

class DialogFixture : public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    UI_Free_Database();
    UI_ResetPlayers();
    g_PlayerProfile = new PlayerProfile;
  }
  void TearDown() override {
    man.PopAll(true);
    uiInputEvent e;
    man.Tick(&e);
    man.DeleteDeferred();
    delete g_PlayerProfile;
    g_PlayerProfile = nullptr;
    UI_ResetPlayers();
    UI_Free_Database();
    UiFixture::TearDown();
  }
  // Builds the dialog on the headless display and pushes it (which starts it).
  template <class D>
  D* Open(D* dialog) {
    EXPECT_TRUE(dialog->CreateDlg(&display, nullptr, nullptr, nullptr)) << log.Text();
    man.Push(dialog, 0);
    return dialog;
  }
  std::vector<std::string> BoxTitles() const {
    std::vector<std::string> out;
    for (const MessageBoxSpec& b : dialogs.boxes) out.push_back(b.title);
    return out;
  }
  std::string ProfileFolder() const { return folders.Product(folders.Local()) + "/dezoriv/profile"; }
  static void Write(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

  rhtest::UserFolders folders;
  rhtest::RecordingDialogsLink dialogs;
  FakeProfileDialogsLink profileLink;
  uiDlgMan man{nullptr};
};

}  // namespace profdlgtest
