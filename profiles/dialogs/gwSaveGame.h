#pragma once
// Asks for the name the current game is saved under, beside the saved games
// already there; hands a legal name on to the overwrite question, whose answer
// saves under the opener's request id.
#include <cstdint>

#include "ui/toolkit/uiDlg.h"

class geInput;
class geLang;
class uiEditBox;
class uiListBox;
class uiPictureButton;

class gwSaveGame : public uiDlg {
 public:
  static constexpr int32_t kDialogId = 1018;
  static constexpr int32_t ID_SAVE = 3;
  static constexpr int32_t ID_CANCEL = 5;
  static constexpr int32_t ID_LIST = 12;
  static constexpr int32_t ID_NAME = 25;
  static constexpr int32_t ID_POST = 38;
  static constexpr int32_t kPostRequest = 44;

  using Callback = void (*)(int result, int requestId);
  gwSaveGame(Callback callback, int32_t requestId, bool offerPost)
      : m_callback(callback), m_requestId(requestId), m_offer(offerPost) {}
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;

  virtual void OnInitDialog();
  virtual void OnOK();
  void FillList();
  void OnListSelect();
  void OnNameEdited();
  void OnSaveAndPost();
  void OnCancelButton();

  int32_t RequestId() const { return m_requestId; }
  uiListBox* List() const { return m_list; }
  uiEditBox* Name() const { return m_name; }
  uiPictureButton* SaveButton() const { return m_save; }
  uiPictureButton* PostButton() const { return m_post; }

 private:
  Callback m_callback;
  int32_t m_requestId;
  bool m_offer;
  uiPictureButton* m_save = nullptr;
  uiPictureButton* m_post = nullptr;
  uiListBox* m_list = nullptr;
  uiEditBox* m_name = nullptr;
};
