#pragma once
// The career map: the six pool rooms and the cue shop. Rooms open in
// sequence; a locked room can be looked at but not entered.
#include <cstdint>
#include <string>

#include "ui/toolkit/uiDlg.h"

class geInput;
class geLang;
class uiPicture;
class uiPictureButton;
class uiText;

class gwCareerPlay : public uiDlg {
 public:
  static constexpr int32_t kDialogId = 1001;
  static constexpr int32_t ID_ENTER = 2;
  static constexpr int32_t ID_ON_HOLD = 15;
  static constexpr int32_t ID_PREVIEW = 33;
  static constexpr int32_t ID_PREVIEW_NAME = 59;
  static constexpr int kShop = 6;
  // The buttons of the entries 0 to 6 (the rooms, then the cue shop).
  static constexpr int32_t kEntryIds[7] = {52, 54, 50, 56, 48, 58, 46};
  // Button looks.
  enum : int32_t { LOOK_NORMAL = 0, LOOK_SELECTED = 1, LOOK_LOCKED = 2 };

  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;

  void OnInitDialog();
  void OnEnter();
  void OnCareerOnHold();
  void SelectRoom(int entry);
  // Every button normal, the rooms above the highest open one locked; returns that room's index.
  int UpdateRoomButtons();

  int Selection() const { return m_selection; }
  int32_t Look(int entry) const;
  bool EnterShown() const;
  const std::string& PreviewPicture() const { return m_previewPicture; }
  const std::string& PreviewName() const { return m_previewTitle; }
  static const char* EntryName(int entry);

 private:
  uiPictureButton* m_entries[7] = {};
  uiPictureButton* m_enter = nullptr;
  uiPicture* m_preview = nullptr;
  uiText* m_previewName = nullptr;
  int m_selection = 0;
  int m_highest = 0;
  std::string m_previewPicture, m_previewTitle;
};
