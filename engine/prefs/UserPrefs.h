#pragma once
// The player's preferences in memory: 45 integer slots and the values they
// had after the last reset. Read from and written to the preferences store
// by the registry module (Registry.h).
#include <cstdint>

// Slot numbers.
enum UserPrefSlot {
  UP_AUTO_LINEUP = 0,
  UP_AUTO_DISTANCE = 1,
  UP_MUSIC_VOLUME = 2,
  UP_EFFECTS_VOLUME = 3,
  UP_MOVIE_VOLUME = 4,
  UP_UISFX_VOLUME = 5,
  UP_MOUSE_STROKE_SENSITIVITY = 6,
  UP_MOUSE_VELOCITY_COMP = 7,
  UP_MOUSE_ACCUM_TIME = 8,
  UP_MOUSE_FIT_TIME = 9,
  UP_MOUSE_ROTATION_SENSITIVITY = 10,
  UP_ROTATION_SLEW = 11,
  UP_ADVERSARY_CAMERA = 12,
  UP_ACTION_CAMERA = 13,
  UP_REPLAY_CAMERA = 14,
  UP_GRAPHICS_FOV = 15,
  UP_REORIENT_SPEED = 16,
  UP_ALWAYS_RECORD = 17,
  UP_RESTRICT_AIM_EYEPOINT = 18,
  UP_TABLE_COLOR = 19,
  UP_GRAPHICS_FELT_DETAIL = 20,
  UP_GRAPHICS_BACKGROUND = 21,
  UP_GRAPHICS_BRIGHTNESS = 22,
  UP_CHAT_FONT_SIZE = 23,
  UP_GAME_FONT_SIZE = 24,
  UP_HIGH_RES_TEXTURES = 25,
  UP_FSAA = 26,
  UP_ANISOTROPIC = 27,
  UP_VSYNC = 28,
  UP_POLY_COUNT = 29,
  UP_FPS_LIMIT = 30,
  UP_SHADOWS = 31,
  UP_TRAINING = 32,
  UP_UNUSED_33 = 33,
  UP_TRACK_TYPE = 34,
  UP_TRACK_AIMLINE = 35,
  UP_CHAT_WINDOW_HEIGHT = 36,
  UP_STATUS_HUD = 37,
  UP_VIDEO_LESSONS = 38,
  UP_CENTER_HEAD = 39,
  UP_PROMPTS = 40,
  UP_BROWSER = 41,
  UP_SHOOT_DISTANCE = 42,
  UP_THEME = 43,
  UP_SCALE_MENUS = 44,
  UP_SLOT_COUNT = 45
};

class UserPrefs {
 public:
  UserPrefs();
  // Every slot and its reset copy back to the defaults.
  void SetDefaults();
  // The current value, or with fromDefaults the value after the last reset.
  int32_t Get(int slot, bool fromDefaults = false) const;
  int32_t GetValue(int slot) const { return Get(slot, false); }
  // Writers store into a slot directly; nothing here touches the store.
  void Set(int slot, int32_t value);
  void SetDefault(int slot, int32_t value);
  int32_t GetMouseStrokeSensitivity() const { return Get(UP_MOUSE_STROKE_SENSITIVITY); }
  int32_t GetMouseRotationSensitivity() const { return Get(UP_MOUSE_ROTATION_SENSITIVITY); }
  int32_t GetRotationSlew() const { return Get(UP_ROTATION_SLEW); }

  static int32_t DefaultOf(int slot);

 private:
  int32_t m_values[UP_SLOT_COUNT];
  int32_t m_defaults[UP_SLOT_COUNT];
};

extern UserPrefs* g_UserPrefs;
