#pragma once
// The download box: a message box without buttons saying which online asset
// is coming down, with a wheel that turns one image per dialog tick. It never
// ends itself; whoever opened it pops it.
#include <cstdint>
#include <string>

#include "ui/toolkit/uiDlg.h"

class geInput;
class geLang;
class geTexture;

class gwDownload : public uiDlg {
 public:
  static constexpr int32_t kDialogId = 1046;
  enum : int32_t { ID_BODY = 7, ID_TITLE = 8, ID_SPINNER = 39 };
  static constexpr int kFrames = 8;
  static constexpr size_t kMaxAsset = 260;

  explicit gwDownload(const char* asset);
  ~gwDownload() override;
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;
  void OnTick(uint32_t wParam, uint32_t time) override;
  // Replaces the asset's name and rewrites the body; the wheel keeps turning.
  void SetAsset(const char* asset);

  const std::string& Asset() const { return m_asset; }
  int NextFrame() const { return m_frame; }
  // The wheel's images, shared by every download box (null until one opens).
  static geTexture* Frame(int index);

 private:
  void OnInitDialog();
  void UpdateBody();

  uiWnd* m_title = nullptr;
  uiWnd* m_body = nullptr;
  uiWnd* m_spinner = nullptr;
  geTexture* m_spinnerOwn = nullptr;  // the picture's own image, put back before the frames go
  std::string m_asset;
  int m_frame = 0;
  bool m_loaded = false;  // this box holds a reference on each frame it loaded
};
