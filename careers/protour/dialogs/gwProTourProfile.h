#pragma once
// The profile card of one player of the roster: picture, name, nickname,
// home town and flag, web links, tour and biography; Next and Prev leaf
// through the roster. The human's card carries his own picture and a line
// with his tour and rank.
#include <cstdint>
#include <string>

#include "ui/toolkit/uiDlg.h"

class geInput;
class geLang;
class geTexture;
class uiPicture;
class uiPictureButton;
class uiScrollBar;
class uiText;

class gwProTourProfile : public uiDlg {
 public:
  static constexpr int32_t kDialogId = 1067;
  enum : int32_t {
    ID_OK = 5,
    ID_NAME = 66,
    ID_NICKNAME = 70,
    ID_HOMETOWN = 72,
    ID_LINK1 = 74,
    ID_TOUR = 75,
    ID_PICTURE = 78,
    ID_BIOGRAPHY = 81,
    ID_FLAG = 82,
    ID_BIO_SCROLL = 83,
    ID_LINK2 = 85,
    ID_NEXT = 92,
    ID_PREV = 94,
  };

  explicit gwProTourProfile(int id) : m_shown(id) {}
  ~gwProTourProfile() override;
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;
  void OnTick(uint32_t wParam, uint32_t time) override;

  virtual void OnInitDialog();
  virtual void OnOK();
  virtual void OnWebLink1();
  virtual void OnWebLink2();
  virtual void OnNextPlayer();
  virtual void OnPrevPlayer();
  void ShowPlayer();

  int Shown() const { return m_shown; }
  // The picture file the card shows ("" for none).
  const std::string& PictureFile() const { return m_pictureFile; }
  uiScrollBar* BiographyBar() const { return m_bioScroll; }
  uiText* Biography() const { return m_biography; }

 private:
  void ReleasePicture();
  void OpenLink(uiWnd* button);
  void ShowLinks(const std::string& first, const std::string& second);

  uiPicture* m_picture = nullptr;
  uiText* m_biography = nullptr;
  uiPicture* m_flag = nullptr;
  uiScrollBar* m_bioScroll = nullptr;
  uiPictureButton* m_link2 = nullptr;
  uiText* m_tour = nullptr;
  uiText* m_hometown = nullptr;
  uiPictureButton* m_link1 = nullptr;
  uiText* m_nickname = nullptr;
  uiText* m_name = nullptr;
  int m_shown = -1;
  geTexture* m_texture = nullptr;
  int m_bioOffset = 0;
  std::string m_pictureFile;
};
