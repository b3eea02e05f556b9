/*
 * Shows the main menu and sends its clicks to whatever each entry leads to. Game screens are
 * reached through a table of opener functions that other code installs with SetMainMenuOpener, so
 * the menu needs no knowledge of them. A click travels from NotifyMsg to OnControl, and for those
 * entries on to Open, which may let the training offer step in first. The remaining buttons call
 * the front-end host, open the about box or check for the online program directly.
 */
#include "ui/frontend/gwMainMenu.h"

#include <sys/stat.h>

#include <string>

#include "engine/log/geMessageLogger.h"
#include "engine/prefs/UserPrefSlot.h"
#include "ui/frontend/FrontEndHost.h"
#include "ui/frontend/feBuild.h"
#include "ui/frontend/feMessageBox.h"
#include "ui/frontend/gwAbout.h"
#include "ui/toolkit/uiButton.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiMessages.h"
#include "ui/toolkit/uiPicture.h"

namespace {
// Indexed by MainMenuEntry and null at first, so an entry does nothing until its opener is
// installed. Installing null takes an opener out again.
MainMenuOpener g_openers[MM_ENTRY_COUNT] = {};
TrainingOfferOpener g_trainingOffer = nullptr;
constexpr int32_t kCaptionShadowBlur = 4;
}  // namespace

void SetMainMenuOpener(MainMenuEntry entry, MainMenuOpener opener) {
  if (entry >= 0 && entry < MM_ENTRY_COUNT) g_openers[entry] = opener;
}

void SetTrainingOfferOpener(TrainingOfferOpener opener) { g_trainingOffer = opener; }

bool HasMainMenuOpener(MainMenuEntry entry) {
  return entry >= 0 && entry < MM_ENTRY_COUNT && g_openers[entry] != nullptr;
}

// Runs the opener directly, without the training offer and the log line of Open. False means a bad
// entry, no opener, or an opener that returned false.
bool OpenMainMenuEntry(MainMenuEntry entry, uiDlg* menu) {
  return entry >= 0 && entry < MM_ENTRY_COUNT && g_openers[entry] && g_openers[entry](menu);
}

const char* MainMenuEntryName(MainMenuEntry entry) {
  // Looked up by enum value, so the order must follow MainMenuEntry and not the order of the
  // buttons on screen.
  static const char* const names[MM_ENTRY_COUNT] = {
      "Quick Play", "Pro Tour Career Play", "Zararor Career Play", "Video Lessons", "Settings", "Load Game"};
  return entry >= 0 && entry < MM_ENTRY_COUNT ? names[entry] : "";
}

bool gwMainMenu::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  const geRect all = fe::Frac(0, 0, 1, 1);
  if (!Create(display, parent, &all, "Main Menu", UI_TYPE_DIALOG, UI_WS_VISIBLE | UI_DS_CENTER, 0, 1000, 0))
    return false;
  SetInputObjects(input, lang);
  SetFontByName("Verdana11K0_AA", fe::kArtFolder, fe::kArtArchive);
  SetBitmap("Beachhouse02.tga", fe::kArtFolder, fe::kArtArchive, 0);
  bool ok = fe::Make<uiPicture>(display, this, UI_TYPE_PICTURE, fe::Frac(0.02, 0.02, 0.38, 0.25), 0, "",
                                nullptr, "rh4.tga") != nullptr;
  struct Row {
    int id;
    const char* caption;
  };
  // The ids are the ones OnControl switches on, and they don't follow the order on screen: the
  // second row is 24 and the third is 3.
  const Row rows[11] = {{2, "Quick Play"},
                        {24, "Pro Tour Career Play"},
                        {3, "Zararor Career Play"},
                        {20, "Video Lessons"},
                        {6, "Settings"},
                        {14, "Load Game"},
                        {12, "Play Online"},
                        {18, "Demo"},
                        {15, "Help"},
                        {17, "About"},
                        {5, "Exit"}};
  uiWnd* cycle[16] = {};
  for (int i = 0; i < 11; ++i) {
    // Each row begins where the one above ends. The last one, Exit, runs from 0.8795 to 0.9472 of
    // the height.
    const double top = 0.2025 + 0.0677 * i;
    // Flat, unfilled and shadowed: the caption shows in the background colour
    // and lights up in the text colour under the pointer.
    uiWnd* b = fe::Make<uiButton>(display, this, UI_TYPE_BUTTON, fe::Frac(0.31, top, 0.69, top + 0.0677),
                                  rows[i].id, rows[i].caption, "Iskoola Pota28K0_AAB", nullptr,
                                  UI_WS_VISIBLE | UI_BS_FLAT | 0x300 | 0xC00,
                                  UI_WSX_NOBACKGROUND | UI_WSX_SHADOW | (i == 0 ? UI_WSX_TABSTOP : 0));
    if (b) {
      b->SetTextColor(0xFFFFD870);
      b->SetBkColor(0xFFF4EEDC);
      // A soft dark shadow under the whole caption: the cream captions stay
      // readable where they cross the lit lamp shades of the room.
      b->SetShadowColor(0xF0000000);
      b->SetShadowOffset(2, 2);
      b->SetShadowMode(kCaptionShadowBlur);
    }
    // A button that could not be made leaves a null in the cycle and turns the result false, but
    // the loop goes on with the others.
    ok = ok && b;
    cycle[i] = b;
  }
  // The log-in and log-out pictures share one rectangle; UpdateLoginButtons shows one and hides
  // the other.
  m_login = fe::Make<uiPicture>(display, this, UI_TYPE_PICTURE, fe::Frac(0.72, 0.75, 0.90, 0.78), 28, "",
                                nullptr, "fblogin.tga");
  m_logout = fe::Make<uiPicture>(display, this, UI_TYPE_PICTURE, fe::Frac(0.72, 0.75, 0.90, 0.78), 30, "",
                                 nullptr, "fblogout.tga");
  auto link = [&](int id, const char* caption, double t, double b) {
    uiWnd* w = fe::Make<uiButton>(display, this, UI_TYPE_BUTTON, fe::Frac(0.72, t, 0.98, b), id, caption,
                                  "Iskoola Pota16K0_AA", nullptr, UI_WS_VISIBLE | UI_BS_FLAT | 0x100 | 0xC00,
                                  UI_WSX_NOBACKGROUND | UI_WSX_SHADOW);
    if (w) {
      w->SetTextColor(0xFFFFFFFF);
      w->SetBkColor(0xFFE8D8A0);
      w->SetShadowColor(0xD0000000);
      w->SetShadowOffset(1, 1);
    }
    return w;
  };
  uiWnd* fan = link(26, "RH4 Facebook Fan Page", 0.81, 0.84);
  m_update = link(21, "Check For Update", 0.85, 0.89);
  uiWnd* support = link(31, "Support", 0.90, 0.93);
  cycle[11] = m_login, cycle[12] = m_logout, cycle[13] = fan, cycle[14] = m_update;
  fe::LinkCycle(cycle, 15);
  if (support) support->SetFocusLinks(fan, cycle[0]);
  return ok && m_login && m_logout && fan && m_update && support;
}

// Reads the log-in state afresh on each call, so it must be called again after anything that may
// change that state.
void gwMainMenu::UpdateLoginButtons() {
  const bool in = FEHost().SocialLoggedIn();
  if (m_logout) m_logout->ShowWindow(in ? 5 : 0);
  if (m_login) m_login->ShowWindow(in ? 0 : 5);
}

void gwMainMenu::Information(const std::string& body) {
  feMessageBoxArgs a;
  a.title = "Information";
  // Points into the caller's string without copying it. A temporary passed as body lives until
  // this call returns.
  a.body = body.c_str();
  a.first = "OK";
  feMessageBox(m_manager ? m_manager : g_DlgMan, GetDisplay(), a);
}

void gwMainMenu::Open(MainMenuEntry entry) {
  // Comes first because it also checks the range of entry, which the call through g_openers below
  // relies on. It also keeps the training offer from appearing for an entry that leads nowhere.
  if (!HasMainMenuOpener(entry)) {
    geLogPrintf(g_MessageLogger, 0, 0, "gwMainMenu - %s - not wired: no opener was installed",
                MainMenuEntryName(entry));
    return;
  }
  // Settings and Load Game are left out, so they open without the offer.
  const bool offered = entry == MM_QUICK_PLAY || entry == MM_PRO_TOUR_CAREER || entry == MM_ZARAROR_CAREER ||
                       entry == MM_VIDEO_LESSONS;
  // The offer is made only while bit 0 of the preference is set: a value of 3 allows it, 2 does
  // not. If the offer function returns true it has taken over, and the entry's own opener is not
  // run.
  if (offered && g_trainingOffer && (FEHost().GetPref(UP_TRAINING) & 0x1) && g_trainingOffer(entry, this))
    return;
  // An opener that fails says why itself.
  g_openers[entry](this);
}

void gwMainMenu::OpenAbout() {
  auto* about = new gwAbout();
  uiDlgMan* man = m_manager ? m_manager : g_DlgMan;
  // The box belongs to this function until Push. With no manager or a failed CreateDlg it is never
  // pushed and has to be deleted here.
  if (man && about->CreateDlg(GetDisplay(), m_input, m_lang, nullptr)) {
    man->Push(about, 0);
    return;
  }
  geLogPrintf(g_MessageLogger, 0, 0, "gwMainMenu - the about box cannot be opened");
  delete about;
}

void gwMainMenu::OpenLink(const std::string& address, const char* what) {
  // Only web addresses: a setting must never start a program or open a local file.
  if (address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0) {
    FEHost().ShellOpen(address.c_str());
    return;
  }
  Information(std::string("The address of the ") + what + " is not set.");
}

// Returns true for the ids it handles, and NotifyMsg then stops there. Other ids return false and
// go on to the base class.
bool gwMainMenu::OnControl(int id) {
  switch (id) {
    case 2:
      Open(MM_QUICK_PLAY);
      break;
    case 3:
      Open(MM_ZARAROR_CAREER);
      break;
    case 24:
      Open(MM_PRO_TOUR_CAREER);
      break;
    case 20:
      Open(MM_VIDEO_LESSONS);
      break;
    case 6:
      Open(MM_SETTINGS);
      break;
    case 14:
      Open(MM_LOAD_GAME);
      break;
    case 17:
      OpenAbout();
      break;
    case 15: {
      char path[1024];
      fe::ProgramPath("help/re4zovu.rud", path, sizeof(path));
      FEHost().ShellOpen(path);
      break;
    }
    case 18:
      FEHost().StartDemo();
      break;
    case 12: {
      char path[1024];
      fe::ProgramPath("zu4diruvoD.exe", path, sizeof(path));
      struct stat st {};
      // The program must exist as a regular file before the game quits for it; a folder of that
      // name gets the message too, and the menu stays open.
      if (stat(path, &st) == 0 && S_ISREG(st.st_mode))
        FEHost().QuitWithSpawn(path);
      else
        Information("Online play needs the separate online program, which is not installed.");
      break;
    }
    case 5:
      // The menu is cancelled before the host is asked to quit.
      uiDlg::OnCancel();
      FEHost().Quit();
      break;
    case 21:
      FEHost().CheckForNewVersion(1);
      break;
    case 26:
      OpenLink(FEHost().FanPageAddress(), "fan page");
      break;
    case 31:
      OpenLink(FEHost().SupportAddress(), "support page");
      break;
    case 28:
      // Blocks until the log-in is verified (or refused, or not set up).
      FEHost().SocialConnect();
      // The attempt may have failed, so the buttons follow the state the host now reports instead
      // of assuming success.
      UpdateLoginButtons();
      FEHost().RaiseWindow();
      break;
    case 30:
      FEHost().SocialLogout();
      UpdateLoginButtons();
      break;
    default:
      return false;
  }
  return true;
}

int32_t gwMainMenu::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    FEHost().FrontEndSounds();
    // Picks the right one of the two overlapping log-in pictures as the menu starts. The message
    // then still reaches the base class.
    UpdateLoginButtons();
  }
  if (message == WM_COMMAND && (wParam >> 16) == UI_CODE_CLICKED && OnControl((int)(wParam & 0xFFFF)))
    return 1;
  return uiDlg::NotifyMsg(message, wParam, lParam);
}
