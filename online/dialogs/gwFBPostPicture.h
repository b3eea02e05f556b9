#pragma once
// The social post: a comment with an uploaded file (a screenshot, or a
// recording or saved position with its thumbnail as the post's picture) to
// the player's wall, the product's page or both. The work is the frame's
// (SocialPoster): the uploads, then the posts, each with its own log-in,
// re-login, retry and failure box.
#include <cstdint>
#include <string>

#include "ui/toolkit/uiDlg.h"

class geDisplay;
class geInput;
class geLang;
class uiDlgMan;
class uiEditBox;
class uiPictureButton;
class uiText;

// The frame application's social operations, installed by the program.
class SocialPoster {
 public:
  virtual ~SocialPoster() = default;
  virtual std::string MakeUploadName(const char* path) = 0;
  virtual int UpLoadFile(const char* path, const char* uploadName) = 0;  // 0 success
  virtual bool PostToFeed(const char* target, const char* message, const char* upload,
                          const char* upload2) = 0;
  virtual std::string PageId() = 0;
  // The information box is shown and one frame drawn before the blocking requests.
  virtual void ShowBusy(bool busy) = 0;
  virtual void FailureBox() = 0;
};

class gwFBPostPicture : public uiDlg {
 public:
  static constexpr int32_t kDialogId = 1070;
  static constexpr int32_t ID_POST = 3;
  static constexpr int32_t ID_CANCEL = 5;
  static constexpr int32_t ID_EXPLAIN = 7;
  static constexpr int32_t ID_TITLE = 8;
  static constexpr int32_t ID_COMMENT = 51;
  static constexpr int32_t ID_MY_WALL = 53;
  static constexpr int32_t ID_PAGE = 56;
  static constexpr int kCommentLimit = 420;

  gwFBPostPicture(const char* file, int mode, const char* file2, SocialPoster* poster);
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;
  void OnInitDialog();
  void OnOK();

 private:
  uiText* m_title = nullptr;
  uiText* m_explain = nullptr;
  uiPictureButton* m_post = nullptr;
  uiEditBox* m_comment = nullptr;
  uiPictureButton* m_myWall = nullptr;
  uiPictureButton* m_page = nullptr;
  std::string m_file, m_file2;
  int m_mode;
  SocialPoster* m_poster;
};

// Pushes the post dialog (replacing the top dialog when replaceTop); false (logged) when it cannot be built.
bool OpenPostPicture(uiDlgMan* manager, geDisplay* display, geInput* input, geLang* lang,
                     SocialPoster* poster, const char* file, int mode, const char* file2, bool replaceTop);
