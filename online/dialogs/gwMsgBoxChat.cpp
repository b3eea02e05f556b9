/*
 * Builds a message box with a working chat beneath it and turns clicks into answers or chat
 * actions. CreateDlg makes the controls, SetMessage then stores the texts and places the answer
 * buttons, and WM_INITDIALOG puts the texts on the controls and creates the ChatWindow over the
 * area and input pictures. Until that message m_chat is null, so key handling, resizing and
 * painting test it first. NotifyMsg tries a click as an answer, then as a chat link, then as a tab
 * action, and leaves the rest to the base class.
 */
#include "online/dialogs/gwMsgBoxChat.h"

#include "online/chat/Chat.h"
#include "online/dialogs/ChatDialogsLink.h"
#include "online/dialogs/ChatWindow.h"
#include "ui/frontend/FrontEndHost.h"
#include "ui/frontend/feBuild.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiMessages.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiText.h"

using fe::Frac;
using fe::Make;

namespace {
// The box's size in the same fractions as its children's rectangles, so kW - 0.035 is a margin
// from the box's right edge.
constexpr double kW = 0.719, kH = 0.66;
const uint32_t kPanelShades[5] = {0x100FFF, 0xC8C8B8, 0x909080, 0x787868, 0x101000};
const uint32_t kButtonShades[5] = {0xFFFFFF, 0xE0E0E0, 0xD3D3D3, 0x7F7F7F, 0x3F3F3F};
const uint32_t kTextShades[5] = {0xFFFFFF, 0xB8B8B8, 0x808080, 0x686868, 0};
}  // namespace

gwMsgBoxChat::gwMsgBoxChat(uint8_t flag) : m_flag(flag) { FEHost().ClearHeldButtons(); }

// Defined here, where ChatWindow.h is included: the header only forward-declares ChatWindow, and
// unique_ptr needs the full type to delete it.
gwMsgBoxChat::~gwMsgBoxChat() = default;

bool gwMsgBoxChat::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  const geRect layout = Frac(0, 0, kW, kH);
  if (!Create(display, parent, &layout, "Message Box", UI_TYPE_DIALOG, 0x10000800, 0x20, kDialogId, 0))
    return false;
  SetInputObjects(input, lang);
  SetFontByName("Verdana11K0_AA", fe::kArtFolder, fe::kArtArchive);
  SetTextColor(0xFFFFFF00);
  SetBkColor(0xFFD3D3D3);
  SetShadowColor(0xFF000000);
  SetShadowOffset(11, 15);
  SetShadowMode(1);
  SetFrameColors(kTextShades);
  auto* panel = Make<uiPicture>(display, this, UI_TYPE_PICTURE, Frac(0, 0, kW, kH), 0, "", nullptr,
                                "MessageBox_Window.tga", UI_WS_VISIBLE);
  if (panel) panel->SetFrameColors(kPanelShades);
  // Must be set before the ids table below is filled, and before NotifyMsg can map a click to an
  // answer.
  m_c.ids = fe::kMsgBoxIds;
  // Answers on one row: second at the left, third in the middle, first at the right.
  const double sw = 133.0 / 1024, lw = 184.0 / 1024, top = 0.265, bottom = 0.325;
  struct Place {
    int answer, size;
    double l, r;
    const char* caption;
  };
  const double mid = kW / 2;
  // Both sizes of an answer share an anchor: the first keeps its right edge, the second its left
  // edge, the third its centre. The first answer ends at 0.684 and starts at about 0.504 when
  // large or 0.554 when small.
  const Place places[] = {
      {0, 1, kW - 0.035 - lw, kW - 0.035, "Yes"},
      {1, 1, 0.035, 0.035 + lw, "No"},
      {1, 0, 0.035, 0.035 + sw, "No"},
      {0, 0, kW - 0.035 - sw, kW - 0.035, "Yes"},
      {2, 1, mid - lw / 2, mid + lw / 2, "No, Ask Later"},
      {2, 0, mid - sw / 2, mid + sw / 2, "Maybe"},
  };
  const int ids[3][2] = {{m_c.ids.firstSmall, m_c.ids.firstLarge},
                         {m_c.ids.secondSmall, m_c.ids.secondLarge},
                         {m_c.ids.thirdSmall, m_c.ids.thirdLarge}};
  bool ok = panel != nullptr;
  m_c.title = Make<uiText>(display, this, UI_TYPE_TEXT, Frac(0.04, 0.025, kW - 0.04, 0.085), ID_TITLE,
                           "Message Box Title", "Verdana20K0_AA", nullptr, 0x10000201, 0x200020);
  m_c.body = Make<uiText>(display, this, UI_TYPE_TEXT, Frac(0.05, 0.11, kW - 0.05, 0.255), ID_BODY,
                          "This is the message box 'body' of text. Many sentences must be able to fit within "
                          "this window.",
                          "Verdana11K0_AA", nullptr, 0x10001201, 0x820);
  for (uiText* t : {m_c.title, m_c.body})
    if (t)
      t->SetTextColor(0xFFFFFFFF), t->SetShadowColor(0xFF000000), t->SetShadowMode(1),
          t->SetFrameColors(kTextShades);
  if (m_c.title) m_c.title->SetShadowOffset(15, 15);
  if (m_c.body) m_c.body->SetShadowOffset(11, 15);
  // The divider is made on the left of the && so that it is still created when an earlier control
  // has failed.
  ok = Make<uiPicture>(display, this, UI_TYPE_PICTURE, Frac(0.04, 0.09, kW - 0.04, 0.10), 0, "", nullptr,
                       "Divider.tga", 0x10000211) != nullptr &&
       ok;
  for (const Place& p : places) {
    auto* b = Make<uiPictureButton>(display, this, UI_TYPE_PICTUREBUTTON, Frac(p.l, top, p.r, bottom),
                                    ids[p.answer][p.size], p.caption, "Times New Roman18K0_AA",
                                    p.size ? "GlassyLarge_Button.tga" : "Glassy_Button.tga", 0x10010841,
                                    p.answer == 0 && p.size == 0 ? 0x300000 : 0x200000);
    if (b) {
      b->SetTextColor(0xFFFFFFFF);
      b->SetBkColor(0xFFD3D3D3);
      b->SetShadowColor(0x99000000);
      b->SetShadowOffset(11, 22);
      b->SetShadowMode(4);
      b->SetFrameColors(kButtonShades);
    }
    m_c.buttons[p.answer][p.size] = b;
    ok = ok && b;
  }
  // The chat: tabs on the area's top edge, the input line with its label below.
  m_area = Make<uiPicture>(display, this, UI_TYPE_PICTURE, Frac(0.03, 0.385, kW - 0.03, 0.575), ID_CHAT_AREA,
                           "", "Verdana11K0_AA", nullptr, 0x10800211, 0x80000);
  if (m_area) {
    const uint32_t shades[5] = {0x5EA8BE, 0, 0, 0x8F8F7F, 0x4F4F3F};
    m_area->SetTextColor(0xFFFFFF00);
    m_area->SetBkColor(0xFF000000);
    m_area->SetFrameColors(shades);
  }
  m_input = Make<uiPicture>(display, this, UI_TYPE_PICTURE, Frac(0.125, 0.59, kW - 0.03, 0.635), ID_INPUT, "",
                            nullptr, "blackback.tga", 0x10810A11, 0x200000);
  if (m_input) m_input->SetMargins(20, 0, 0, 0, 0);
  auto* label =
      Make<uiPicture>(display, this, UI_TYPE_PICTURE, Frac(0.03, 0.59, 0.12, 0.635), ID_CHAT_LABEL, "Chat",
                      "Verdana11K0_AA", "GreenGlassyTextBoxSmall.tga", 0x10000A11, 0x200000);
  if (label) {
    label->SetTextColor(0xFFFFFFFF);
    label->SetShadowColor(0x99000000);
    label->SetShadowOffset(11, 18);
    label->SetShadowMode(2);
  }
  // Focus neighbours.
  auto w = [&](int id) { return GetDlgItem(id); };
  // Looks the neighbours up by id, so it must run after the controls exist. LINK_4 runs 36, 34,
  // 30, 40, 32, 31, 38 and back to 36, and LINK_3 runs the same ring backwards; 40 is the input
  // line. A new control has to be spliced into both directions.
  auto link = [&](int id, int a, int b) {
    if (uiWnd* c = w(id)) c->SetFocusLink(LINK_3, w(a)), c->SetFocusLink(LINK_4, w(b));
  };
  link(36, 38, 34), link(34, 36, 30), link(31, 32, 38), link(32, 40, 31), link(30, 34, 40), link(38, 31, 36),
      link(40, 30, 32);
  if (panel) panel->SetFocusLink(LINK_4, w(32));
  return ok && m_c.title && m_c.body && m_area && m_input && label;
}

// Mind the order: the third label comes before the second here, while PlaceAnswers takes them as
// first, second, third. The texts are only stored; OnInitDialog shows them, so a call after that
// leaves the old title and body on screen. With escape false the style is left as it is.
void gwMsgBoxChat::SetMessage(const char* title, const char* body, const char* first, const char* third,
                              const char* second, int align, bool escape) {
  if (escape) SetStyle(GetStyle() | UI_DS_ESCAPECANCELS);
  fe::CopyCut(m_title, sizeof m_title, title);
  fe::CopyCut(m_body, sizeof m_body, body);
  fe::SetBodyAlignment(m_c.body, align);
  fe::PlaceAnswers(m_c, first, second, third, 0.85, fe::ThresholdRounding::kExact);
}

void gwMsgBoxChat::OnInitDialog() {
  if (m_c.title) m_c.title->SetWindowText(m_title);
  if (m_c.body) m_c.body->SetWindowText(m_body);
  for (uiPictureButton* b : {m_c.buttons[0][0], m_c.buttons[0][1]})
    if (b) b->SetExStyle(b->GetExStyle() | 0x2000000);
  // 130, 160 and 250 are the command ids NotifyMsg tests for selecting a tab, closing a tab and
  // scrolling the tabs; change them in both places.
  m_chat = std::make_unique<ChatWindow>(this, m_area, m_input, 9, 30, 130, 160, 250, 190, 220, 0);
  m_chat->CreateChatTabs(this, true, true, false);
  m_chat->LayoutChatArea(true);
  m_chat->SelectTab(1);
  // Comes last because DisplayResize does nothing for the chat until m_chat exists.
  DisplayResize();
}

int32_t gwMsgBoxChat::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  // The key is passed on without being consumed; the message still reaches the base class below.
  if (message == WM_KEYUP && m_chat) m_chat->OnKey(wParam);
  if (message == WM_INITDIALOG) {
    OnInitDialog();
    return 1;
  }
  if (message == WM_COMMAND) {
    // The control's id is in the low half of wParam and the notification code in the high half.
    const int id = (int)(wParam & 0xFFFF), code = (int)(wParam >> 16);
    if (code == UI_CODE_CLICKED) {
      switch (m_c.AnswerFor(id)) {
        case fe::ANSWER_FIRST:
          if (m_manager) m_manager->PopAll(true);
          return 1;
        case fe::ANSWER_SECOND:
          uiDlg::OnCancel();
          return 1;
        case fe::ANSWER_THIRD:
          uiDlg::EndDialog(kResultThird);
          return 1;
        default:
          break;
      }
      if (id == ID_CHAT_AREA) {
        // The click's point is on the screen, as the chat's areas are.
        if (lParam != 0 && g_CurrentChat) {
          const gePoint p = PointOf(lParam);
          if (const char* url = g_CurrentChat->PickURL(p.x, p.y)) OpenChatLink(url);
        }
        return 1;
      }
      // The tab index is the offset from the base id: 133 selects tab 3, and 163 closes it.
      if (m_chat && id >= 130 && id <= 138) return m_chat->SelectTab(id - 130), 1;
      if (m_chat && id >= 160 && id <= 168)
        return m_chat->CloseChatTab(id - 160, ChatWindow::CLOSED_BY_USER), 1;
      if (m_chat && id == 250) return m_chat->ScrollTabs(), 1;
    } else if (code == UI_CODE_GREYEDPRESS && m_chat && id >= 130 && id <= 138) {
      m_chat->SelectTab(id - 130);
      return 1;
    }
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

void gwMsgBoxChat::DisplayResize() {
  uiWnd::DisplayResize();
  // A resize may come before WM_INITDIALOG, when there is no chat to lay out.
  if (!m_chat) return;
  m_chat->LayoutTabs();
  GetChatHost().RenderSetup(GetChatHost().GetPref(44) ? 4 : 3);
  m_chat->LayoutChatArea(true);
  m_chat->RefreshTabs();
}

bool gwMsgBoxChat::OnPaint(const geRect* update, bool erase) {
  if (!NeedsPaint()) return false;
  const bool painted = uiDlg::OnPaint(update, erase);
  // Painted after the dialog, so that the chat's text lands on top of the area's background. The
  // return value is the dialog's alone.
  if (m_chat) m_chat->PaintChat();
  return painted;
}
