/*
 * Runs the settings dialog against a fake program whose state a test can set and whose calls it
 * can read back. SettingsFixture hands its RecordingHost to SetSettingsHost before it builds the
 * dialog, so the pages read from the host's fields and their calls land in its list. A test sets
 * fields, opens a dialog, sends it messages and compares prefs and TakeCalls() with what it
 * expects. The host must stay in place until the dialog is popped, which is why TearDown clears
 * the stack before it removes the host.
 */
#pragma once
// The settings dialog over a recording stand-in for the running program: the
// preferences in an array at their defaults, every call into the camera,
// display, sound, scene and key table kept as a line of text in call order,
// and a small key command table of its own.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tests/ui/toolkit/UiTestSupport.h"
#include "ui/frontend/gwMsgBox.h"
#include "ui/frontend/settings/SettingsHost.h"
#include "ui/frontend/settings/gwSettings2.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiTextList.h"

namespace settingstest {

// The preference defaults the pages read.
inline std::map<int, int> DefaultPrefs() {
  // Slots not listed, 4 for one, are absent from the map, so comparing whole maps also catches a
  // write to a new slot. Each call builds a fresh map, which a test can assign to reset the host.
  return {{1, 0},   {2, 100}, {3, 100}, {6, 50},  {7, 1},   {8, 8},  {9, 8},  {10, 50}, {11, 50},
          {12, 1},  {13, 2},  {14, 0},  {15, 40}, {16, 50}, {18, 1}, {19, 0}, {20, 1},  {21, 1},
          {22, 50}, {23, 4},  {24, 4},  {25, 1},  {26, 0},  {27, 0}, {28, 1}, {29, 1},  {30, 120},
          {31, 0},  {32, 1},  {34, 1},  {35, 0},  {37, 3},  {39, 0}, {40, 1}, {44, 0}};
}

struct TestCommand {
  const char* name;
  // key is the binding in force and defaultKey the one LoadEditKeys(true) loads. A new key goes
  // into edit first and reaches key in SetKeys.
  uint16_t key, defaultKey;
  uint8_t flags;
};

// Preference writes change prefs without leaving a line in calls, so tests check the two
// separately.
class RecordingHost : public SettingsHost {
 public:
  RecordingHost() : prefs(DefaultPrefs()) {
    // Tests address commands by index, so new entries belong at the end. 0xFF means no key: the
    // two spares share it without counting as duplicates.
    commands = {{nullptr, 27, 27, 0},           // Escape: reserved
                {"Aim Mode", 'A', 'A', 0},      //
                {"View Mode", 'V', 'V', 0},     //
                {"Debug View", 'D', 'D', 0x4},  // never shown
                {"Shoot", 0x1000, 0x1000, 0},   // the left mouse button
                {"Zoom", 'Z', 'Z', 0x1},        // takes no mouse button
                {"Spare One", 0xFF, 0xFF, 0},   //
                {"Spare Two", 0xFF, 0xFF, 0}};
    // edit runs parallel to commands and must keep the same length, since LoadEditKeys, SetKeys
    // and FindDuplicateKey index both up to commands.size(). It holds zeros until LoadEditKeys
    // fills it.
    edit.assign(commands.size(), 0);
  }
  // The count check keeps a mere read from adding the slot to prefs, which would upset comparisons
  // of the whole map.
  int GetPref(int slot) override { return prefs.count(slot) ? prefs[slot] : 0; }
  void SetPref(int slot, int value) override { prefs[slot] = value; }
  bool GameRunning() override { return gameRunning; }
  bool IsOnline() override { return online; }
  void RequestInGameMenuClose() override { Call("in-game menu close"); }
  double GameSeconds() override { return seconds; }
  void SetCameraSpeed(int s) override { Call("camera speed " + std::to_string(s)); }
  void SetCameraFov(float f) override { Call("camera fov " + std::to_string((int)f)); }
  void SetupViewFov() override { Call("setup view fov"); }
  bool GetCameraFrame(float t[3], float a[3]) override {
    for (int i = 0; i < 3; ++i) t[i] = target[i], a[i] = axis[i];
    return true;
  }
  // Fills at most capacity entries. The return value is the index of the current mode; the number
  // of entries goes out through count.
  int GetVideoModeList(char (*texts)[64], int capacity, int* codes, int* count) override {
    *count = 0;
    for (size_t i = 0; i < modes.size() && (int)i < capacity; ++i) {
      std::snprintf(texts[i], 64, "%s", modes[i].c_str());
      codes[i] = 100 + (int)i;
      ++*count;
    }
    return currentMode;
  }
  // Returns the full number of types even when maximum cut the copy short.
  int GetMultiSampleTypes(uint32_t* out, int maximum) override {
    for (size_t i = 0; i < multisample.size() && (int)i < maximum; ++i) out[i] = multisample[i];
    return (int)multisample.size();
  }
  int GetMaxAnisotropy() override { return maxAnisotropy; }
  bool HasShaderModel3() override { return true; }
  void SetGamma(int b) override { Call("gamma " + std::to_string(b)); }
  bool IsMaxGraphics() override { return maxGraphics; }
  void ResetDevice(int i) override { Call("reset device " + std::to_string(i)); }
  void RequestVideoMode(int code) override { Call("video mode " + std::to_string(code)); }
  void SetVSync(int m) override { Call("vsync " + std::to_string(m)); }
  void SetFramePeriod(float s) override {
    char t[32];
    // Turns seconds per frame back into a rate and rounds it, because 1/120 is not exact as a
    // float; the line still reads "1/120".
    std::snprintf(t, sizeof t, "frame period 1/%.0f", 1.0 / s);
    Call(t);
  }
  void InvalidateTableGraphics() override { Call("table graphics invalidated"); }
  void RunGraphicsPerformanceTest() override { Call("graphics test"); }
  bool ApplyTableColor(int c) override { return Call("table color " + std::to_string(c)), true; }
  void UpdateHelpLine() override { Call("help line"); }
  void ResetPanels() override { Call("reset panels"); }
  void SetChatFont(int s) override { Call("chat font " + std::to_string(s)); }
  void DisplayResize() override { Call("display resize"); }
  void SetEffectsVolume(int v) override { Call("effects volume " + std::to_string(v)); }
  void SetMusicVolume(int v) override { Call("music volume " + std::to_string(v)); }
  void PlayEffectSound(int e, int v, const float p[3]) override {
    char t[96];
    std::snprintf(t, sizeof t, "sound %d at %d (%.0f, %.0f, %.0f)", e, v, p[0], p[1], p[2]);
    Call(t);
  }
  int KeyCommandCount() override { return (int)commands.size(); }
  SettingsKeyCommand KeyCommand(int i) override {
    SettingsKeyCommand c;
    if (i < 0 || i >= (int)commands.size()) return c;
    c.name = commands[i].name, c.key = commands[i].key, c.flags = commands[i].flags;
    return c;
  }
  int32_t* EditKeys() override { return edit.data(); }
  void LoadEditKeys(bool defaults) override {
    for (size_t i = 0; i < commands.size(); ++i)
      edit[i] = defaults ? commands[i].defaultKey : commands[i].key;
  }
  void SetKeys() override {
    Call("set keys");
    for (size_t i = 0; i < commands.size(); ++i) commands[i].key = (uint16_t)edit[i];
  }
  // Returns the lower index of the first clash, or -1 when there is none: with 'A' on commands 1
  // and 2 it gives 1. Commands with flag 4 and those without a key take no part.
  int FindDuplicateKey() override {
    for (size_t i = 0; i < commands.size(); ++i) {
      if ((commands[i].flags & 4) || edit[i] == 0xFF) continue;
      for (size_t j = 0; j < commands.size(); ++j)
        if (j != i && !(commands[j].flags & 4) && edit[j] == edit[i]) return (int)i;
    }
    return -1;
  }
  // The text lives in keyText, so the pointer holds until the next call. Code 0x241 gives
  // "Ctrl+A": 0x200 adds the prefix and the low byte is the character.
  const char* KeyString(uint16_t code) override {
    if (code == 0xFF)
      keyText = "";
    else if (code == 0x1000)
      keyText = "Mouse L";
    else if (code == 0x4000)
      keyText = "Mouse R";
    else if (code == 27)
      keyText = "Escape";
    else
      keyText = std::string(code & 0x200 ? "Ctrl+" : "") + (char)(code & 0xFF);
    return keyText.c_str();
  }
  bool OpenMouseCalibration(uiDlg* page) override {
    calibrationFor = page;
    Call("mouse calibration");
    return true;
  }

  void Call(const std::string& what) { calls.push_back(what); }
  // Hands over the lines and leaves the list empty, so the next take holds just what came after
  // this one.
  std::vector<std::string> TakeCalls() {
    std::vector<std::string> out;
    out.swap(calls);
    return out;
  }

  std::map<int, int> prefs;
  std::vector<std::string> calls;
  std::vector<TestCommand> commands;
  std::vector<int32_t> edit;
  std::string keyText;
  std::vector<std::string> modes = {"Desktop Window", "1024 x 768 x 32", "1280 x 720 x 32"};
  int currentMode = 0;
  std::vector<uint32_t> multisample = {0, 2, 4};
  int maxAnisotropy = 16;
  bool maxGraphics = true;
  bool gameRunning = false, online = false;
  double seconds = 10.0;
  float target[3] = {1, 2, 3}, axis[3] = {0, 0, 1};
  uiDlg* calibrationFor = nullptr;
};

// The text a value selector shows.
inline std::string Shown(const uiTextList* l) {
  if (!l) return "<no list>";
  char t[128] = {};
  l->GetText(l->GetCurSel(), t, sizeof t);
  return t;
}

class SettingsFixture : public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    SetSettingsHost(&host);
    Open();
  }
  void Open() {
    dlg = new gwSettings2();
    ASSERT_TRUE(dlg->CreateDlg(&display, nullptr, nullptr, nullptr)) << log.Text();
    man.Push(dlg, 0);
    // Drops the calls made while opening, so that a test sees the results of its own actions
    // alone.
    host.TakeCalls();
  }
  void TearDown() override {
    man.PopAll(true);
    uiInputEvent e;
    man.Tick(&e);
    SetSettingsHost(nullptr);
    UiFixture::TearDown();
  }
  // The settings dialog left the stack (its pages were deleted by its handler).
  bool Closed() { return dlg->m_result != 0; }
  void Focus(uiWnd* w) { w->OnSetFocus(nullptr, false); }
  void Unfocus(uiWnd* w) { w->OnKillFocus(); }
  // Joins title and body so that one comparison checks both; the result is empty when the top
  // window is not a message box.
  std::string TopBox() {
    auto* box = dynamic_cast<gwMsgBox*>(man.GetTop());
    return box ? std::string(box->Title()) + " / " + box->Body() : "";
  }

  RecordingHost host;
  uiDlgMan man{nullptr};
  gwSettings2* dlg = nullptr;
};

}  // namespace settingstest
