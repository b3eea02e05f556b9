#pragma once
// A modal message box (title, body, up to three buttons) with the chat under
// it: the chat tabs, the message area and an input line, so that the user can
// keep chatting while the box waits. The first button closes every modal
// dialog, the second cancels, the third ends the box with result 11.
#include <cstdint>
#include <memory>

#include "ui/frontend/feMsgLayout.h"
#include "ui/toolkit/uiDlg.h"

class ChatWindow;
class geInput;
class geLang;

class gwMsgBoxChat : public uiDlg {
 public:
  static constexpr int32_t kDialogId = 1077;
  enum : int32_t { ID_BODY = 7, ID_TITLE = 8, ID_CHAT_AREA = 39, ID_INPUT = 40, ID_CHAT_LABEL = 41 };
  static constexpr int32_t kResultThird = 11;

  explicit gwMsgBoxChat(uint8_t flag);
  ~gwMsgBoxChat() override;
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  // Before the push: the texts, the labels (null hides a button), the body's
  // alignment and whether Escape cancels.
  void SetMessage(const char* title, const char* body, const char* first, const char* third,
                  const char* second, int align, bool escape);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;
  void DisplayResize() override;
  bool OnPaint(const geRect* update, bool erase) override;

  ChatWindow* GetChat() const { return m_chat.get(); }
  const fe::MsgBoxControls& Controls() const { return m_c; }
  const char* Title() const { return m_title; }
  const char* Body() const { return m_body; }

 private:
  void OnInitDialog();

  uint8_t m_flag;
  char m_title[65] = {};
  char m_body[513] = {};
  fe::MsgBoxControls m_c;
  uiWnd* m_area = nullptr;
  uiWnd* m_input = nullptr;
  std::unique_ptr<ChatWindow> m_chat;
};
