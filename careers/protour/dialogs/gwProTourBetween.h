#pragma once
// The choice of tour between two seasons (and before the first): the tour
// the player is qualified on or a harder one through its qualifier, with a
// description and icon of each, the player's nickname and picture.
#include <cstdint>
#include <string>

#include "ui/toolkit/uiDlg.h"

class geInput;
class geLang;
class geTexture;
class uiEditBox;
class uiPicture;
class uiPictureButton;
class uiText;
class uiTextList;

class gwProTourBetween : public uiDlg {
 public:
  static constexpr int32_t kDialogId = 1061;
  enum : int32_t {
    ID_PLAY = 8,
    ID_HOLD = 9,
    ID_CHOOSER = 32,
    ID_ICON = 33,
    ID_INFO = 34,
    ID_PICTURE = 35,
    ID_NICKNAME = 37,
    ID_QUALIFIED = 38,
  };

  explicit gwProTourBetween(int qualifiedTour) : m_qualified(qualifiedTour) {}
  ~gwProTourBetween() override;
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;

  virtual void OnInitDialog();
  virtual void OnPlay();
  virtual void UpdateChoice();
  virtual void OnChooserFocus() { UpdateChoice(); }
  virtual void OnCareerOnHold();

  static const char* TourIcon(int tour);

  uiTextList* Chooser() const { return m_chooser; }
  uiPictureButton* PlayButton() const { return m_play; }
  uiPictureButton* HoldButton() const { return m_hold; }
  uiText* Info() const { return m_info; }
  uiPicture* Icon() const { return m_icon; }
  uiPicture* Picture() const { return m_picture; }
  uiEditBox* Nickname() const { return m_nickname; }
  uiText* Qualified() const { return m_line; }
  // The file of the player's own picture shown, "" for the silhouette.
  const std::string& PictureFile() const { return m_pictureFile; }

 private:
  void ReleasePicture();

  int m_qualified = 0;
  uiTextList* m_chooser = nullptr;
  uiPicture* m_icon = nullptr;
  uiText* m_info = nullptr;
  uiEditBox* m_nickname = nullptr;
  uiPicture* m_picture = nullptr;
  uiText* m_line = nullptr;
  uiPictureButton* m_play = nullptr;
  uiPictureButton* m_hold = nullptr;
  std::string m_descriptions[4];
  geTexture* m_texture = nullptr;
  std::string m_pictureFile;
};
