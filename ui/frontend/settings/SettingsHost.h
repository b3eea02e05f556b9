#pragma once
// What the settings dialog and its pages need of the running program: the
// preferences, the display and video modes, the camera, the sound volumes, the
// key command table and the game's state. These live in layers above the
// front end, so the program installs an implementation at start
// (SetSettingsHost). Until then every service answers as absent: the lists
// that depend on the device offer only their first choice, the key map is
// empty and the calls are logged "not wired" once each.
#include <cstdint>

#include "engine/log/geLinkDefault.h"

class geDisplay;
class geInput;
class geLang;
class uiDlg;
class uiDlgMan;

// One command of the key command table, as the key-map page sees it.
struct SettingsKeyCommand {
  const char* name = nullptr;  // null: a reserved (nameless) command
  uint16_t key = 0xFF;         // the current binding
  uint8_t flags = 0;           // 0x1 takes no mouse button, 0x4 never shown here
  const char* help = nullptr;  // the help text, null: none
};

class SettingsHost {
 public:
  virtual ~SettingsHost() = default;

  // ---- preferences (UserPrefs slots; the base asks FEHost)
  virtual int GetPref(int slot);
  virtual void SetPref(int slot, int value);

  // ---- game state
  // A game is running (the game set is not idle).
  virtual bool GameRunning() { return false; }
  // An online match is in progress (never: this program plays no online match).
  virtual bool IsOnline() {
    LinkNotWired("SettingsHost", "IsOnline");
    return false;
  }
  // Asks the game frame to take the in-game menu down in its next frame.
  virtual void RequestInGameMenuClose();
  // Seconds of the frame application's game timer.
  virtual double GameSeconds();

  // ---- camera
  virtual void SetCameraSpeed(int speed);
  virtual void SetCameraFov(float degrees);
  // Re-derives the game's view from the field of view (while a game runs).
  virtual void SetupViewFov();
  // The camera's look-at point and the third axis of its orientation; false when there is no camera.
  virtual bool GetCameraFrame(float target[3], float axisZ[3]);

  // ---- display and video modes
  // Fills up to capacity mode texts and codes, sets *count; returns the index of the current mode (-1 none).
  virtual int GetVideoModeList(char (*texts)[64], int capacity, int* codes, int* count);
  // The multisample type numbers the device offers (the first is "none"); their count.
  virtual int GetMultiSampleTypes(uint32_t* out, int maximum);
  // The device's largest anisotropy (0: no anisotropic filtering).
  virtual int GetMaxAnisotropy() { return 0; }
  virtual bool HasShaderModel3() { return false; }
  // Brightness 10 to 100 through the gamma ramp.
  virtual void SetGamma(int brightness);
  // Whether the graphics slots just written allow the best shadows.
  virtual bool IsMaxGraphics() { return false; }
  // Sets the display's multisample index and resets the device at once.
  virtual void ResetDevice(int multisampleIndex);
  // The video-mode request the frame carries out in its next frame.
  virtual void RequestVideoMode(int code);
  // 0 off, 1 default, 2 every frame, 3 every other frame.
  virtual void SetVSync(int mode);
  virtual void SetFramePeriod(float seconds);
  virtual void InvalidateTableGraphics() {}
  // Closes every dialog, runs the graphics performance test and reopens the settings on the Graphics page.
  virtual void RunGraphicsPerformanceTest();

  // ---- scene, status display, chat
  // Recolours the table when a location is loaded; false when none is.
  virtual bool ApplyTableColor(int color) {
    (void)color;
    return false;
  }
  // The status display's help line and panels (skipped while there is no status display).
  virtual void UpdateHelpLine() { LinkNotWired("SettingsHost", "UpdateHelpLine"); }
  virtual void ResetPanels() { LinkNotWired("SettingsHost", "ResetPanels"); }
  // The chat font and the display layout after a chat font change.
  virtual void SetChatFont(int size) {
    LinkNotWired("SettingsHost", "SetChatFont");
    (void)size;
  }
  virtual void DisplayResize() { LinkNotWired("SettingsHost", "DisplayResize"); }

  // ---- sound
  virtual void SetEffectsVolume(int volume);
  virtual void SetMusicVolume(int volume);
  // Plays an effect of the effect set at a volume (0 to 100) at a position, scaled by the effects volume.
  virtual void PlayEffectSound(int effect, int volume, const float position[3]);

  // ---- key command table
  virtual int KeyCommandCount() { return 0; }
  virtual SettingsKeyCommand KeyCommand(int command);
  // The edit array: one key code per command (null when there is no table).
  virtual int32_t* EditKeys() { return nullptr; }
  // Loads the edit array from the current keys, or from the default keys.
  virtual void LoadEditKeys(bool defaults);
  // Writes the edit array into the current keys.
  virtual void SetKeys();
  // The first shown command whose edit key (bound) another shown command shares; -1 none.
  virtual int FindDuplicateKey();
  // The display text of a key code.
  virtual const char* KeyString(uint16_t code);

  // ---- mouse calibration
  // Opens the mouse calibration for the mouse page (it sends the page 1037 when done); false when absent.
  virtual bool OpenMouseCalibration(uiDlg* page);

 protected:
  void NotAvailable(const char* what);
};

SettingsHost& StHost();
// Installs the program's host (null: back to the base, whose services are not wired).
void SetSettingsHost(SettingsHost* host);

// Registers the settings dialog's opener with the main menu (call once at start).
void InstallSettingsOpener();
// Opens a new settings dialog with request code 0: Push, or ReplaceTop from the in-game menu;
// onGraphicsPage selects the Graphics page at once (the graphics test's reopening). False when
// it could not be built.
bool OpenSettingsDialog(uiDlgMan* manager, geDisplay* display, geInput* input, geLang* lang, bool replaceTop,
                        bool onGraphicsPage);
