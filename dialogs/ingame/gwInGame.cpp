/*
 * Builds the in-game menu and carries out the item chosen. CreateDlg takes one snapshot of the
 * items from BuildItems, computes every row's top, sizes the window from them and then makes one
 * button per item, whose id is the item's index plus one. A click arrives in NotifyMsg and goes on
 * to OnCommand, which turns the id back into the item's code through m_items. The code either
 * posts a prompt or calls a link function, and the menu is then asked to close. The list must
 * therefore stay unchanged while the buttons exist.
 */
#include "dialogs/ingame/gwInGame.h"

#include <algorithm>
#include <cmath>

#include "dialogs/ingame/InGameLink.h"
#include "dialogs/interface/DialogsLink.h"
#include "dialogs/interface/IFGameFiles.h"
#include "dialogs/interface/IFMessageBox.h"
#include "dialogs/setup/SetupBuild.h"
#include "engine/display/geDisplay.h"
#include "match/aids/CommandAvailability.h"
#include "match/aids/CommandContextLink.h"
#include "match/game/Game.h"
#include "match/links/StatusLink.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"

namespace {

// Codes of the items whose action is not a posted prompt.
enum : int {
  // These codes must give 0 in PromptOf, or OnCommand would post a prompt and never reach its
  // switch.
  CODE_CALL_SHOT = 3,
  CODE_SETTINGS = 8,
  // Must stay equal to gwInGame::kResumeCode, by which CloseWithResume finds the item.
  CODE_RESUME = 9,
  CODE_TOURNAMENT = 15,
  CODE_MOVIE = 32,
  CODE_LEAVE_ROOM = 33,
  CODE_ORIENT = 45,
  CODE_NEXT_SHOT = 48,
  CODE_ACHIEVEMENTS = 49,
  CODE_PROFILE = 53,
  CODE_STORE = 55,
};

// The prompt an item's code posts (0: none).
int PromptOf(int code) {
  // Three numberings meet in this menu: key command, item code and prompt. "Miscall" is command
  // 23, gets code 4 in BuildItems and posts prompt 22 from here.
  switch (code) {
    case 2:
      return 23;
    case 4:
      return 22;
    case 5:
      return 24;
    case 14:
      return 26;
    case 13:
      return 30;
    case 12:
      return 31;
    case 40:
      return 16;
    case 44:
      return 17;
    case 11:
      return 27;
    case 41:
      return 25;
    case 42:
      return 18;
    case 37:
      return 4;
    case 17:
      return 3;
    case 18:
      return 28;
    case 19:
      return 41;
    case 43:
      return 36;
    case 16:
      return 37;
    case 39:
      return 35;
    case 47:
      return 40;
    case 46:
      return 38;
    case 31:
      return 39;
    case 50:
      return 42;
    case 51:
      return 43;
    // Putting a career on hold, quitting a match, quitting playback and quitting a trick set-up
    // all post the same prompt; only their captions differ.
    case 10:
    case 35:
    case 36:
      return 12;
    case 34:
      return 15;
    default:
      return 0;
  }
}

// An item without a predicate counts as unavailable, so it stays hidden.
bool Shown(InGameMenuItem item) {
  const CommandPredicate can = InGameMenuPredicate(item);
  return can && can();
}

}  // namespace

std::string gwInGame::MakeCommandLabel(int command, bool* hasKey) {
  std::string label = IFText(links::InGame().CommandName(command).c_str());
  std::string key = links::InGame().CommandKeyText(command);
  *hasKey = !key.empty();
  // The tab parts the name from the key; CreateDlg gives such labels a second column. Only the key
  // text is cut, never the name.
  if (*hasKey) label += "\t" + key.substr(0, 8);
  return label;
}

int gwInGame::FontIndex(int gameFontSize) {
  // Two preference steps make one font step, counted from preference 4 at index 4. Truncation goes
  // towards zero, so 3, 4 and 5 all give index 4, while 6 gives 5 and 2 gives 3. A value of 30
  // would give 17 and is held at 11.
  const int index = (int)std::trunc((gameFontSize - 4) * 0.5) + 4;
  return std::clamp(index, 0, 11);
}

const char* gwInGame::FontName(int index) {
  // Ordered by size, since FontIndex counts steps along this table; from index 8 on the size grows
  // by two per step.
  static const char* const fonts[12] = {"Verdana7K0_AA",  "Verdana8K0_AA",  "Verdana9K0_AA",
                                        "Verdana10K0_AA", "Verdana11K0_AA", "Verdana12K0_AA",
                                        "Verdana13K0_AA", "Verdana14K0_AA", "Verdana16K0_AA",
                                        "Verdana18K0_AA", "Verdana20K0_AA", "Verdana22K0_AA"};
  // Clamped again because callers may pass an index that did not come from FontIndex.
  return fonts[std::clamp(index, 0, 11)];
}

std::vector<gwInGame::Item> gwInGame::BuildItems() {
  std::vector<Item> items;
  // A pending divider: add stamps it on the next item and clears it. Groups that turn out empty
  // therefore never produce two dividers in a row, nor one after the last item.
  bool divider = false;
  auto add = [&](const std::string& label, bool hasKey, int code) {
    items.push_back(Item{label, hasKey, code, divider});
    divider = false;
  };
  // A key command's item, with its name replaced by a caption of the situation.
  auto keyed = [&](InGameMenuItem item, int command, int code, const char* caption = nullptr) {
    // The result tells whether the item was added, which decides about the divider after its
    // group.
    if (!Shown(item)) return false;
    bool hasKey = false;
    std::string label = MakeCommandLabel(command, &hasKey);
    if (caption) {
      // Only the part before the tab is replaced, so the key stays: "Push Out\tP" becomes "Pass
      // Push Out\tP".
      const size_t tab = label.find('\t');
      label = std::string(IFText(caption)) + (tab == std::string::npos ? "" : label.substr(tab));
    }
    add(label, hasKey, code);
    return true;
  };
  auto fixed = [&](bool shown, const char* label, int code) {
    if (shown) add(IFText(label), false, code);
    return shown;
  };
  DialogsLink& d = links::Dialogs();
  const bool proTour = d.ProTourRunning(), money = d.MoneyCareerRunning(), training = d.TrainerRunning();
  // The push-out choice the rules left for the player now at the table.
  const bool pushPass = g_Game && (g_Game->h_Flags & GF_TWO_VISITS) != 0;
  // Changes the save caption and takes part in choosing the quit item below.
  const bool trick = g_Game && (g_Game->h_ModeFlags & 1u) != 0;

  bool any = false;
  // The |= matters: it calls keyed every time, whereas || would stop adding items after the first
  // one shown.
  any |= keyed(IGM_PUSH_OUT, 48, 2, pushPass ? "Pass Push Out" : nullptr);
  any |= keyed(IGM_CALL_SHOT, 51, 3);
  any |= keyed(IGM_MISCALL, 23, 4);
  any |= keyed(IGM_SAFETY, 52, 5);
  any |= keyed(IGM_SPOT_LOWEST_BALL, 54, 14);
  any |= keyed(IGM_DESIGNATE_BALL_ON, 55, 13);
  any |= keyed(IGM_NOMINATE_FREE_BALL, 56, 12);
  any |= keyed(IGM_CHANGE_TURN, 28, 40);
  any |= fixed(Shown(IGM_PARTNER_SHOOTS), "Partner Shoots", 44);
  any |= keyed(IGM_RESIGN_GAME, 26, 11);
  any |= keyed(IGM_DECLARE_DRAW, 18, 41);
  any |= keyed(IGM_KIBITZ_SHOT, 21, 42);
  divider = any;

  // Open while loading is not locked. The four items in the block below need this as well as their
  // own predicates; "Load Saved Game" depends on its predicate alone.
  const bool loading = !links::CommandContext().IsLoadLocked();
  const bool save = keyed(IGM_SAVE_GAME, 27, 37, trick ? "Save Trick" : nullptr);
  keyed(IGM_LOAD_SAVED_GAME, 22, 17);
  if (loading) {
    if (!d.IsOnline()) keyed(IGM_LOAD_NEXT_SHOT, 74, 48);
    keyed(IGM_SPOT_REMOVE_BALLS, 6, 18);
    keyed(IGM_RERACK_BALLS, 79, 19);
    fixed(Shown(IGM_ORIENT_BALLS), "Orient Balls", 45);
  }
  if (loading || save) divider = true;

  // Plain assignment starts the count afresh for the new group.
  any = keyed(IGM_OPEN_CUE_CASE, 80, 43);
  any |= keyed(IGM_TOGGLE_JUMP_CUE, 71, 16);
  if (any) divider = true;

  any = keyed(IGM_SHOW_TABLE_SETTINGS, 67, 39);
  any |= fixed(Shown(IGM_SHOW_STATISTICS), "Show Statistics", 47);
  any |= fixed(Shown(IGM_TOURNAMENT_SHEET), "Tournament Sheet", 15);
  any |= fixed(money, "Play Last Movie", 32);
  // These two appear exactly when proTour is set, so the divider test uses proTour instead of
  // their results.
  fixed(proTour, "Show Opponent Profile", 53);
  fixed(proTour, "Show Achievements", 49);
  if (proTour || any) divider = true;

  keyed(IGM_SHOW_RULE_OPTIONS, 81, 46);
  fixed(true, "Settings", 8);
  fixed(true, "Help", 31);
  divider = true;

  any = keyed(IGM_START_RECORDING, 83, 50);
  any |= keyed(IGM_END_RECORDING, 84, 51);
  if (any) divider = true;

  fixed(true, "Steam", 55);
  // At most one quit item is added, and the order decides which: a career wins over training,
  // training over playback, playback over a trick set-up, and a plain match comes last.
  if (money || proTour)
    fixed(true, "Put Career on Hold", 10);
  else if (training)
    fixed(true, "Quit Training", 34);
  else if (d.IsPlaybackActive())
    fixed(true, "Quit Playback", 35);
  else if (trick && CMD_CanQuitTrickSetup())  // the trick set-up is quit as such, never as a match
    fixed(true, "Quit Trick/Setup", 36);
  else if (CMD_CanQuitMatch())
    fixed(true, "Quit Match", 10);
  fixed(CMD_CanLeaveRoom(), "Leave Room", 33);
  // Added in every situation, so a menu that has been built can always be closed by
  // CloseWithResume.
  fixed(true, training ? "Continue Training" : "Resume", 9);
  return items;
}

bool gwInGame::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  m_items = BuildItems();
  // A missing display or a height of zero falls back to 768, which also keeps the next division
  // valid.
  const int displayH = display && display->m_height > 0 ? display->m_height : 768;
  const int h = (int)(30.0 * 768 / displayH);
  const int pitch = h + 5;
  int y = h + 4;
  std::vector<int> tops;
  // The tops are worked out before the window exists because its height depends on them. At a
  // display height of 768, h is 30 and the pitch 35: the first two items start at 34 and 69, and a
  // third with a divider at 104 + 8 = 112.
  for (const Item& item : m_items) {
    if (item.dividerBefore) y += pitch / 4;
    tops.push_back(y);
    y += pitch;
  }
  // The menu is 400 of 1024 display units wide and holds everything up to two
  // pitches below the last item, centred on the status display (which covers it).
  const int width = 400 * 65536 / 1024;
  // After the loop y is already one pitch past the last top. With the three items above it is 147,
  // so the height is 182 of 768 rows, or 15530; the cap keeps the menu within the display.
  const int height = std::min(65536, (int)((int64_t)(y + pitch) * 65536 / 768));
  const geRect rect{(65536 - width) / 2, (65536 - height) / 2, (65536 + width) / 2, (65536 + height) / 2};
  if (!Create(display, parent, &rect, "Dialog", UI_TYPE_DIALOG, 0x10000800, 0x200000, kDialogId, 0))
    return false;
  SetInputObjects(input, lang);
  SetBitmap("transback.tga", setup::kArtFolder, setup::kArtArchive, 0);
  // Children are placed in 1/65,536 of the display from the menu's corner.
  auto rows = [](double pixels) { return (int)(pixels * 65536 / 768); };
  // The title is a button too, but OnCommand ignores its id. Item ids count up from 1 and must
  // stay below kTitleId.
  bool ok = setup::MakeButton(display, this, kTitleId, "In Game Menu", {0, 0, width, rows(h)},
                              "ChatTabs_Button.tga", "Verdana11K0_AA", 0x10000811, 0x200000) != nullptr;
  // Must be set before the loop, which makes every item button with this font.
  m_fontIndex = FontIndex(links::InGame().GameFontSize());
  std::vector<uiWnd*> ring;
  for (size_t i = 0; i < m_items.size(); ++i) {
    const Item& item = m_items[i];
    if (item.dividerBefore) {
      // Stretched across the whole menu at the picture's own height, centred
      // in the gap between the last item's bottom (30.5 below its top) and
      // this item's top: fitted to the picture's aspect it would shrink
      // towards the menu's left edge.
      const int centre = tops[i] - (pitch + pitch / 4 - 31) / 2;
      // With pitch 35 and a top of 112 the centre is 112 - 6 = 106, midway between the previous
      // bottom at 99.5 and this button's top at 112.5. The picture then covers rows 103 to 109.
      ok = ok && setup::Make<uiPicture>(display, this, UI_TYPE_PICTURE,
                                        {0, rows(centre - 3), width, rows(centre + 3)}, 0, "", nullptr,
                                        "FadeDivider.tga", 0x10000A01);
    }
    // Across, this is 40.5 to 360.5 of the menu's 400 units, with the same half-unit offset as the
    // rows.
    const geRect r{2592, rows(tops[i] + 0.5), 23072, rows(tops[i] + 30.5)};
    // Ids start at 1 because OnCommand ignores 0. Only the first item is given the tab stop.
    uiPictureButton* b =
        setup::MakeButton(display, this, (int)i + 1, item.label.c_str(), r, "HyperLongOval_Button.tga",
                          FontName(m_fontIndex), item.hasKey ? 0x10000810 : 0x10000811,
                          (item.hasKey ? 0x200800u : 0x200000u) | (i == 0 ? UI_WSX_TABSTOP : 0u));
    ok = ok && b;
    // A button that could not be made turns the result false but does not end the loop; it is left
    // out of the ring, which thus holds no null entries.
    if (b) {
      b->SetTextColor(0xFFFFFFFF);
      b->SetMargins(15, 15, 0, 0, 0);
      if (item.hasKey) {
        const float split[1] = {0.72f};
        b->SetColumnFractions(1, split);
      }
      ring.push_back(b);
    }
  }
  setup::LinkRing(ring.data(), (int)ring.size());
  SetScaleFlags(UI_SCALE_OVERRIDE);
  links::Dialogs().InvalidateTopDialog();
  // The frame turned the cursor on for the menu: the help line says how to
  // give the mouse back to the game.
  links::Status().UpdateHelpText();
  return ok;
}

int32_t gwInGame::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    SetScaleFlags(UI_SCALE_OVERRIDE);
    return 1;
  }
  // The high word of wParam carries the notification and the low word the id of the button.
  if (message == WM_COMMAND && (wParam >> 16) == UI_CODE_CLICKED) {
    OnCommand((int)(wParam & 0xFFFF));
    return 1;
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

void gwInGame::OnCommand(int id) {
  // These return before the close request, so a click on the title leaves the menu open.
  if (id == 0 || id == kTitleId) return;
  InGameLink& in = links::InGame();
  // An id beyond the items triggers no action, yet still closes the menu below.
  if (id >= 1 && id <= (int)m_items.size()) {
    const int code = m_items[(size_t)id - 1].code;
    if (const int prompt = PromptOf(code)) {
      in.PostPrompt(prompt);
    } else {
      switch (code) {
        case CODE_CALL_SHOT:
          in.CallShot();
          break;
        case CODE_NEXT_SHOT:
          IFLoadNextShotFile(in.NextShotFileType());
          break;
        case CODE_ORIENT:
          // The turn to the aiming state follows whether or not there is a game to reorient.
          if (g_Game) g_Game->RandomizeBallOrientations(false);
          links::Dialogs().SetGameStateAim();
          break;
        case CODE_SETTINGS:
          in.OpenSettings();
          break;
        case CODE_TOURNAMENT:
          in.ShowTournamentSheet();
          break;
        case CODE_MOVIE:
          in.PlayCareerMovie();
          break;
        case CODE_PROFILE:
          in.ShowOpponentProfile();
          break;
        case CODE_ACHIEVEMENTS:
          in.ShowAchievements();
          break;
        case CODE_STORE:
          in.ShowStoreOverlay();
          break;
        default:  // Resume, Leave Room
          break;
      }
    }
  }
  const int recorder = in.RecorderState();
  // In other recorder states the cursor is left as it is.
  if (recorder == 0 || recorder == 4) links::Dialogs().SetGameCursor(false);
  // Only a request: the menu goes on the next frame, so it still exists while its own click is
  // being handled.
  in.SetMenuRequest(1);
}

void gwInGame::CloseWithResume() {
  for (size_t i = 0; i < m_items.size(); ++i)
    if (m_items[i].code == kResumeCode) {
      // Goes through OnCommand as a click would, so the cursor and the close request are treated
      // alike.
      OnCommand((int)i + 1);
      return;
    }
}
