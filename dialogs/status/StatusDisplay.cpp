/*
 * Connects the program to the in-game status display and to the prompts over the table. Installing
 * builds gwStatus, publishes it in g_Status and then installs the link through which the match
 * reaches it; removal goes the opposite way. The resize, tick, paint and dirty hooks do nothing,
 * or return false, while g_Status is null. Prompts are built from a DialogRequest and handed to
 * the dialog manager, and a prompt that fails to build is deleted here.
 */
#include "dialogs/status/StatusDisplay.h"

#include "dialogs/interface/DialogsLink.h"
#include "dialogs/status/StatusLinkImpl.h"
#include "dialogs/status/gwCallShot.h"
#include "dialogs/status/gwPlayChoice.h"
#include "dialogs/status/gwSpotPocket.h"
#include "dialogs/status/gwSpotPocketEB.h"
#include "dialogs/status/gwSpotPocketPub.h"
#include "dialogs/status/gwSpotPocketSnooker.h"
#include "dialogs/status/gwStatus.h"
#include "engine/log/geMessageLogger.h"
#include "ui/toolkit/uiDlgMan.h"

namespace {
StatusLinkImpl g_StatusLink;

// D must provide CreateDlg and kDialogId. The new dialog takes the place of the manager's top one,
// unlike the other prompts, which are pushed.
template <class D>
bool OpenSpot(uiDlgMan* manager, geDisplay* display, geInput* input, geLang* lang) {
  D* d = new D();
  if (!d->CreateDlg(display, input, lang, nullptr)) {
    geLogPrintf(g_MessageLogger, 0, 0, "ball spotting dialog %d cannot be built", (int)D::kDialogId);
    delete d;
    return false;
  }
  manager->ReplaceTop(d, 0);
  return true;
}
}  // namespace

bool InstallStatusDisplay(geDisplay* display, geInput* input, geLang* lang) {
  // Clears an earlier display first, so a second install does not leak it. If the build then
  // fails, no display remains.
  RemoveStatusDisplay();
  gwStatus* s = new gwStatus();
  if (!s->CreateDlg(display, input, lang, nullptr)) {
    geLogPrintf(g_MessageLogger, 0, 0,
                "gwStatus::CreateDlg failed: the match runs without its status display");
    delete s;
    return false;
  }
  g_Status = s;
  s->InitDialog();
  s->DisplayResize();
  // Installed last, once the display has been started and laid out.
  InstallLink<StatusLink>(&g_StatusLink);
  return true;
}

void RemoveStatusDisplay() {
  // A status link that someone else installed is left in place.
  if (LinkSlot<StatusLink>::Installed() == &g_StatusLink) InstallLink<StatusLink>(nullptr);
  gwStatus* s = g_Status;
  // Cleared before the delete, so code that tests g_Status during destruction finds null.
  g_Status = nullptr;
  delete s;
}

void ResizeStatusDisplay(int32_t x, int32_t y, int32_t width, int32_t height, double displayWidth,
                         double displayHeight) {
  if (!g_Status) return;
  int32_t rect[4] = {x, y, width, height};
  const double size[2] = {displayWidth, displayHeight};
  // AdjustClientRect decides whether a new layout is needed; an unchanged view costs no
  // DisplayResize.
  if (g_Status->AdjustClientRect(rect, size)) g_Status->DisplayResize();
}

void TickStatusDisplay(uint32_t timeMs, double nowSeconds) {
  if (g_Status) g_Status->OnTick(0x380, timeMs);
  // Checked apart from g_Status, so an open call prompt can time out even without a status
  // display.
  if (g_CallShot) g_CallShot->CheckTimeout(nowSeconds);
}

bool StatusDisplayDirty() { return g_Status && g_Status->IsDirty(); }

void PaintStatusDisplay(bool shotClockOnly) {
  if (g_Status) g_Status->Paint(shotClockOnly);
}

bool OpenStatusPrompt(const DialogRequest& request, uiDlgMan* manager, geDisplay* display, geInput* input,
                      geLang* lang) {
  if (!manager) return false;
  switch (request.kind) {
    case IFDialog::PlayChoice: {
      gwPlayChoice* p = new gwPlayChoice();
      if (!p->CreateDlg(display, input, lang, nullptr)) {
        delete p;
        return false;
      }
      // Reads texts 2 to 5. An empty text becomes null, and the pointers belong to the request,
      // which must outlive the Setup call.
      auto label = [&](int i) {
        return request.texts[2 + i].empty() ? nullptr : request.texts[2 + i].c_str();
      };
      p->Setup(request.ints[0], request.texts[0].c_str(), request.texts[1].c_str(), label(0), label(1),
               label(2), label(3));
      if (request.atBottom)
        manager->PushBottom(p, 0);
      else
        manager->Push(p, 0);
      // Hidden only after the prompt is with the manager; a failed build leaves the banner
      // showing.
      if (g_Status) g_Status->HideStatusBanner();
      return true;
    }
    case IFDialog::CallShot: {
      gwCallShot* c = new gwCallShot();
      if (!c->CreateDlg(display, input, lang, nullptr)) {
        delete c;
        return false;
      }
      c->Setup(request.ints[0], request.ints[1], request.ints[2], request.flags[0], request.flags[1],
               request.ints[3] != 0);
      if (request.atBottom)
        manager->PushBottom(c, 0);
      else
        manager->Push(c, 0);
      return true;
    }
    case IFDialog::SpotPocket:
      return OpenSpot<gwSpotPocket>(manager, display, input, lang);
    case IFDialog::SpotPocketPub:
      return OpenSpot<gwSpotPocketPub>(manager, display, input, lang);
    case IFDialog::SpotPocketSnooker:
      return OpenSpot<gwSpotPocketSnooker>(manager, display, input, lang);
    case IFDialog::SpotPocketEB:
      return OpenSpot<gwSpotPocketEB>(manager, display, input, lang);
    default:
      return false;
  }
}

bool ToggleFullScreenPromptView(uiDlgMan* manager, bool on) {
  if (!manager) return false;
  auto* box = dynamic_cast<gwFSMsgBox*>(manager->GetTop());
  // Both the type and the id must match, so another box of the same class is not toggled.
  if (!box || box->GetId() != gwFSMsgBox::kDialogId) return false;
  box->Show3DView(on);
  return true;
}
