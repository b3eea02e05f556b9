#pragma once
// The settings dialog: a column of seven categories, each showing one page;
// an info area the pages fill with help texts; OK applies every page (after
// the key map's check), Cancel reverts the previews, and the graphics test
// applies every page before it runs.
#include <cstdint>
#include <string>

#include "ui/toolkit/uiDlg.h"

class geDisplay;
class geInput;
class geLang;
class gwCameraSettings;
class gwControlSettings;
class gwGraphicSettings;
class gwKeyMap;
class gwMouseSettings;
class gwSettingsPage;
class gwSoundSettings;
class gwTrackSettings;

// Dialog-private messages between the settings dialog and its pages. (The info
// texts go to SetInfo directly: a 32-bit message parameter cannot carry a text.)
constexpr uint32_t UIM_SETTINGS_GRAPHICS_TEST = 1035;
constexpr uint32_t UIM_SETTINGS_MOUSE_REFRESH = 1037;

// A category's info text and icon, which its page also posts when it gets the focus.
const char* SettingsCategoryText(int page);
const char* SettingsCategoryIcon(int page);

class gwSettings2 : public uiDlg {
 public:
  enum Page {
    PAGE_NONE,
    PAGE_CAMERA,
    PAGE_GRAPHICS,
    PAGE_MOUSE,
    PAGE_SOUND,
    PAGE_MISC,
    PAGE_TRACKING,
    PAGE_KEYMAP
  };

  gwSettings2() = default;
  ~gwSettings2() override;
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;

  void SelectPage(int page);
  void ShowCategoryInfo(int page);
  void OnOK();
  void OnCancelButton();
  // The info area: the text, and the icon when one is given (none leaves it).
  void SetInfo(const char* icon, const char* text);
  void RunGraphicsTest();

  // The page shown (0 none).
  int VisiblePage() const;
  const std::string& InfoText() const { return m_infoText; }
  const std::string& InfoIcon() const { return m_infoIcon; }
  gwCameraSettings* CameraPage() const { return m_camera; }
  gwGraphicSettings* GraphicsPage() const { return m_graphics; }
  gwMouseSettings* MousePage() const { return m_mouse; }
  gwSoundSettings* SoundPage() const { return m_sound; }
  gwControlSettings* MiscPage() const { return m_misc; }
  gwTrackSettings* TrackingPage() const { return m_tracking; }
  gwKeyMap* KeyMapPage() const { return m_keyMap; }
  // The page of a category button id (PAGE_NONE for none).
  static int PageOfCategory(int id);

 private:
  int32_t OnInitDialog();
  gwSettingsPage* PageAt(int page) const;
  void DeletePages();

  uiWnd* m_cancel = nullptr;
  uiWnd* m_ok = nullptr;
  uiWnd* m_info = nullptr;
  uiWnd* m_icon = nullptr;
  gwCameraSettings* m_camera = nullptr;
  gwGraphicSettings* m_graphics = nullptr;
  gwMouseSettings* m_mouse = nullptr;
  gwSoundSettings* m_sound = nullptr;
  gwControlSettings* m_misc = nullptr;
  gwTrackSettings* m_tracking = nullptr;
  gwKeyMap* m_keyMap = nullptr;
  std::string m_infoText, m_infoIcon;
};
