/*
 * Carries out the one command waiting in g_PendingCommand. IFSetPendingCommand posts an id, and
 * ProcessCommand later turns it into a direct call on the dialogs link, a dialog to open or a
 * question. Questions go through Ask and carry a command id, under which the answer arrives in
 * ProcessResult; asking and acting are thus separate steps. Ids without a case in ProcessCommand
 * are offered first to PlayChoice, for the choices after fouls and breaks, and then to
 * ProcessOnlineNotice. The slot is emptied at the end of each run, so a command is never repeated.
 */
#include "dialogs/commands/PendingCommand.h"

#include <cctype>
#include <cstring>
#include <string>

#include "dialogs/commands/ProcessResult.h"
#include "dialogs/interface/DialogsLink.h"
#include "dialogs/interface/IFFolders.h"
#include "dialogs/interface/IFGameFiles.h"
#include "dialogs/interface/IFMessageBox.h"
#include "engine/log/geMessageLogger.h"
#include "engine/strings/geStrings.h"

// A single slot, not a queue: -1 means nothing is waiting, and a second post before ProcessCommand
// runs replaces the first.
int g_PendingCommand = -1;
// QuitDecision clears this before it asks about quitting a match and sets it for online matches
// with at least two players in modes other than 1.
bool g_SaveThenQuit = false;

namespace {

// A Yes/No style question answered through ProcessResult with the command id.
void Ask(int id, const char* title, const char* body, const char* first, const char* second,
         const char* third = nullptr, bool escape = true, bool hideScene = true, bool large = false,
         int align = 1) {
  IFMessageBox(ProcessResult, id, title, body, first, second, third, hideScene, false, 0, escape, large,
               align);
}

// The usual form of a question, with Ask's defaults: escape and hideScene on, the ordinary box
// size and an alignment of 1.
void AskYesNo(int id, const char* title, const char* body) { Ask(id, title, body, "Yes", "No"); }

// userValue tells the save commands apart: 4 for a plain save, 5 for the last shot, 6 for save and
// quit, 44 for save and post. The option is 1 for the last shot and 0 for the others.
void OpenSaveGame(int userValue, int option) {
  DialogRequest request;
  request.kind = IFDialog::SaveGame;
  request.userValue = userValue;
  request.ints[0] = option;
  links::Dialogs().OpenDialog(request);
}

// For dialogs that need nothing but their kind; the rest of the request keeps its defaults.
void Open(IFDialog kind) {
  DialogRequest request;
  request.kind = kind;
  links::Dialogs().OpenDialog(request);
}

// "Category - foul" with the foul's text in lower case; the status display's own text stays.
std::string FoulTitle(const char* category) {
  // Works on its own copy, so lowering the letters does not touch the text held elsewhere. The
  // cast below keeps tolower from getting a negative value. A foul text "No Rail" in the category
  // "Illegal Break" would read "Illegal Break - no rail" if IFText leaves the category unchanged.
  std::string foul = links::Dialogs().FoulText(links::Dialogs().FoulCode());
  for (char& c : foul) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  char title[256];
  GE_snprintf(title, sizeof(title), "%s - %s", IFText(category), foul.c_str());
  return title;
}

// Decides what quitting means now; the first state that applies wins. A money career or pro tour
// ends at once, while training, playback, a match and a trick set-up first ask. If none applies,
// nothing happens.
void QuitDecision() {
  DialogsLink& link = links::Dialogs();
  if (link.MoneyCareerRunning()) {
    // The recording is saved before the career is ended; the pro tour below keeps the same order.
    if (link.RecorderState() == 4) link.RecordSave(3);
    link.EndMoneyCareer();
    return;
  }
  if (link.ProTourRunning()) {
    if (link.RecorderState() == 4) link.RecordSave(3);
    link.EndProTour();
    return;
  }
  if (link.TrainerRunning()) {
    AskYesNo(MENU_OPTIONS_QUIT_MATCH, "Quit Training", "Are you sure you want to quit training?");
    return;
  }
  // Tested before CanQuitMatch, so during a playback the question speaks of the playback and not
  // of a match.
  if (link.IsPlaybackActive()) {
    AskYesNo(MENU_OPTIONS_QUIT_MATCH, "Quit Playback", "Are you sure you want to quit match playback?");
    return;
  }
  if (link.CanQuitMatch()) {
    // Cleared before any of the match questions, so a value left by an earlier quit cannot carry
    // over into an offline match or a room with a single player.
    g_SaveThenQuit = false;
    if (!link.IsOnline()) {
      AskYesNo(MENU_OPTIONS_QUIT_MATCH, "Quit Match?", "Are you sure you want to quit?");
      return;
    }
    const int mode = link.OnlinePlayMode();
    const bool event = mode >= 2 && mode <= 4;
    // With fewer than two players there is no opponent, so no branch offers a forfeit or a return
    // to the queue, and g_SaveThenQuit stays false.
    if (link.PlayerCount() < 2) {
      if (mode == 0)
        AskYesNo(MENU_OPTIONS_QUIT_MATCH, "Quit Match?", "Are you sure you want to quit?");
      else if (event)
        Ask(MENU_OPTIONS_QUIT_MATCH_SF, "Quit Match?",
            "\n\x02"
            "FFF4B040Leaving could cause you to forfeit!\x03\n\nIt is best to wait until your opponent shows "
            "up or the match times out and you win. If you wish to speak to an admin about this, press ALT "
            "to get a "
            "cursor, select the Lobby tab, select an admin (in red) and select Private Chat",
            "Leave Room", "Cancel");
      else
        Ask(MENU_OPTIONS_QUIT_MATCH_QUEUE, "Quit Match?", "Are you sure you want to quit?", "Leave Room",
            "Cancel");
      return;
    }
    // Mode 1 offers a third way out, back to the queue, and is the one mode with two or more
    // players that leaves g_SaveThenQuit false.
    if (mode == 1) {
      Ask(MENU_OPTIONS_QUIT_MATCH_QUEUE, "Quit Match?",
          "Do you want to quit and leave the room or quit or quit and be put back on the challenge queue.",
          "Leave Room", "Cancel", "Quit & Queue");
    } else if (event) {
      // The id differs from the plain quit, so ProcessResult can tell the answers of this
      // three-button box from those of a simple Yes/No.
      Ask(MENU_OPTIONS_QUIT_MATCH_SF, "Quit Match?",
          "This is a event match, you can Forfeit and Quit the match for a loss, or leave the room and come "
          "back to "
          "continue play. Leaving can get you DQed. If you wish to speak to an admin about this, press ALT "
          "to get a "
          "cursor, select the Lobby tab, select an admin (in red) and select Private Chat",
          "Leave Room", "Cancel", "Forfeit & Quit");
      g_SaveThenQuit = true;
    } else {
      AskYesNo(MENU_OPTIONS_QUIT_MATCH, "Quit Match?", "Are you sure you want to quit?");
      g_SaveThenQuit = true;
    }
    return;
  }
  if (link.CanQuitTrickSetup())
    AskYesNo(MENU_OPTIONS_QUIT_MATCH, "Quit Trick/Setup?", "Are you sure you want to quit?");
}

void JumpCueCheck() {
  DialogsLink& link = links::Dialogs();
  PlayerSlotsLink& slots = links::PlayerSlots();
  // Without players there is no shooter to ask for, so -1 is passed as the slot.
  const int slot = link.PlayerCount() > 0 ? link.Shooter() : -1;
  std::string cue;
  // When the cue cannot be read the command ends silently. Only a successful read with an empty
  // result leads to the message below.
  if (!slots.SlotCue(slot, 2, &cue)) return;
  if (!cue.empty()) {
    link.ToggleJumpCue();
    return;
  }
  // The advice depends on where a cue can be bought: in the money career only from the map,
  // otherwise through the cue case.
  IFMessageBoxOK(
      "No Jump Cue",
      link.MoneyCareerRunning()
          ? "You do not currently have a jump cue. To get a jump cue you must travel to the Cue Shop and "
            "buy it. The Cue Shop is only accessible from the Career Map which is available when you are "
            "not in a match or tournament."
          : "You do not currently have a jump cue. You can get one by selecting Open Cue Case from the In "
            "Game Menu, press Swap This Cue for the jump cue, and select a jump cue from the Cue Shop.");
}

// Both partners must be present, otherwise the result is empty. Each name is cut to 16 characters,
// so the joined name with its slash has at most 33.
std::string TeamName(int a, int b) {
  PlayerSlotsLink& slots = links::PlayerSlots();
  if (!slots.HasPlayer(a) || !slots.HasPlayer(b)) return "";
  return slots.SlotName(a).substr(0, 16) + "/" + slots.SlotName(b).substr(0, 16);
}

void RulesDialog() {
  DialogsLink& link = links::Dialogs();
  PlayerSlotsLink& slots = links::PlayerSlots();
  DialogRequest request;
  request.kind = IFDialog::GameRules;
  link.FillGameSettings(&request.settings);
  // In team play slots 0 and 1 form the first side, 2 and 3 the second. Otherwise the first two
  // slots are used, and a missing player leaves the text at its default.
  if (link.TeamPlay()) {
    request.texts[0] = TeamName(0, 1);
    request.texts[1] = TeamName(2, 3);
  } else {
    if (slots.HasPlayer(0)) request.texts[0] = slots.SlotName(0).substr(0, 127);
    if (slots.HasPlayer(1)) request.texts[1] = slots.SlotName(1).substr(0, 127);
  }
  // Counts sides rather than people in team play, so it is 2 there even with four players.
  request.ints[0] = link.TeamPlay() ? 2 : link.PlayerCount();
  request.flags[0] = true;  // handicaps allowed
  request.flags[1] = true;  // read only
  link.OpenDialog(request);
}

// Restores the present table from where it came: a loaded game is read again from its file, a
// practice lesson is restarted, and only otherwise is a new rack set up. The file is tested first,
// so it wins over a lesson.
void Rerack() {
  DialogsLink& link = links::Dialogs();
  const int type = IFGetFileType();
  if (type != 0) {
    // The last argument is true only if the stored name is a full path.
    IFLoadGameFile(type, IFGetLastFileName(), type == IF_FILE_FULL_PATH);
  } else if (link.LessonPracticeActive()) {
    link.RestartLessonPractice();
  } else {
    // The rack has to be set before the game is put into the aiming state.
    link.RackNewGame(link.GameType());
    link.SetGameStateAim();
  }
}

// Opens the prompt for a choice after a foul, break or miscall, and returns false for ids that are
// not such choices so that ProcessCommand can try further. The order of the answers depends on the
// id: "In Place" comes first for ID_FOUL_KITCHEN but second for ID_ILLEGAL_BREAK_BAULK.
bool PlayChoice(int id) {
  DialogsLink& link = links::Dialogs();
  const uint32_t flags = link.ShotFlags();
  switch (id) {
    case ID_EIGHT_BALL_ON_BREAK:
      IFOpenPlayChoice(id, "Eight Ball On Break",
                       "You can re-rack and break again or spot the 8-ball and play this table.", "Play",
                       "Re-Rack", nullptr, nullptr);
      return true;
    case ID_BALL_OFF_TABLE:
      IFOpenPlayChoice(id, "Ball Hit Off Table",
                       "You can take cue ball in hand behind the headstring or play this table.", "Play",
                       "In Hand", nullptr, nullptr);
      return true;
    case ID_ILLEGAL_BREAK_REBREAK:
      // The temporary string from FoulTitle lives until the call returns, which is long enough
      // because IFOpenPlayChoice uses the title only while it runs.
      IFOpenPlayChoice(id, FoulTitle("Illegal Break").c_str(),
                       "You can play this table, re-rack and you break, or have your opponent re-break.",
                       "Play", "Re-Rack", "Re-break", nullptr);
      return true;
    case ID_ILLEGAL_BREAK_IN_HAND:
      IFOpenPlayChoice(
          id, FoulTitle("Illegal Break").c_str(),
          "You can re-rack and break or take ball in hand behind the headstring and play this table.", "Play",
          "Re-Rack", nullptr, nullptr);
      return true;
    case ID_FOUL_PUB: {
      // Only types 20, 26 and 28 have a prompt. For any other type nothing opens, yet the id still
      // counts as handled.
      const int type = link.GameType();
      if (type == 20)
        IFOpenPlayChoice(
            id, FoulTitle("FOUL").c_str(),
            "You can play the ball in place or from the D. You get one free shot before your visit.", "In D",
            "In Place", nullptr, nullptr);
      else if (type == 26)
        IFOpenPlayChoice(
            id, FoulTitle("FOUL").c_str(),
            "You can play the ball in place or from the baulk. You get two visits with the first shot a "
            "free ball may be played.",
            "In Baulk", "In Place", nullptr, nullptr);
      else if (type == 28)
        IFOpenPlayChoice(
            id, FoulTitle("FOUL").c_str(),
            "You can play the ball in place or from the baulk. The first shot a free ball may be played.",
            "In Baulk", "In Place", nullptr, nullptr);
      return true;
    }
    case ID_ILLEGAL_BREAK_BAULK:
      // With the cue ball off the table it cannot be played in place, so the second answer is
      // null. "Re-break" still stays third, because IFOpenPlayChoice stores an empty text and does
      // not close the gap.
      IFOpenPlayChoice(
          id, FoulTitle("Illegal Break").c_str(),
          "You can play the table as is, play from baulk, or re-rack and break. You also get a free ball.",
          "In Baulk", link.CueBallOffTable() ? nullptr : "In Place", "Re-break", nullptr);
      return true;
    case ID_FOUL_OPP_PLAY:
      // The third answer and the longer explanation appear together, only when the lowest ball can
      // be spotted.
      if (link.CanSpotLowestBall())
        IFOpenPlayChoice(
            id, FoulTitle("FOUL").c_str(),
            "You can play this table or make your opponent shoot again. The lowest ball is behind the "
            "headstring so you also have an option of spotting the low ball and shooting again.",
            "Play", "Opp Play", "Play/Spot Low", nullptr);
      else
        IFOpenPlayChoice(
            id, FoulTitle("FOUL").c_str(),
            "You can play this table or make your opponent shoot again. A scratch is ball in hand behind "
            "the headstring.",
            "Play", "Opp Play", nullptr, nullptr);
      return true;
    case ID_ILLEGAL_BREAK_OPP_BREAK:
      IFOpenPlayChoice(id, FoulTitle("Illegal Break").c_str(),
                       "You can make your opponent break again or play the current table", "Play", "Re-Rack",
                       nullptr, nullptr);
      return true;
    case ID_ILLEGAL_BREAK_RERACK_OPP:
      IFOpenPlayChoice(id, FoulTitle("Illegal Break").c_str(),
                       "You can re-rack and break or make your opponent break again.", "Re-Rack", "Opp Break",
                       nullptr, nullptr);
      return true;
    case ID_ILLEGAL_BREAK_RERACK:
      IFOpenPlayChoice(id, FoulTitle("Illegal Break").c_str(),
                       "You can re-rack and break or play this table.", "Play", "Re-Rack", nullptr, nullptr);
      return true;
    case ID_FOUL_AND_SNOOKERED:
      IFOpenPlayChoice(
          id, FoulTitle("Foul and Snookered").c_str(),
          "You can play cue ball where it is and optionally nominate a free ball, or you can play from "
          "baulk.",
          "In Baulk", "Free Ball", "In Place", nullptr);
      return true;
    case ID_FOUL_FREE_BALL:
      // The two bits act independently: 0x100 adds the fourth answer and changes the text, 0x200
      // adds the third. With 0x100 alone the answers are "Play", "Opp Play", an empty one and
      // "Free Ball", which keeps the fourth place.
      IFOpenPlayChoice(id, FoulTitle("FOUL").c_str(),
                       (flags & 0x100)
                           ? "You can play the current table, or let your opponent shoot again, or select "
                             "a Free Ball. Scratch is ball in the D."
                           : "You can play the current table, or let your opponent shoot.",
                       "Play", "Opp Play", (flags & 0x200) ? "Opp Re-Shoot" : nullptr,
                       (flags & 0x100) ? "Free Ball" : nullptr);
      return true;
    case ID_FOUL_KITCHEN:
      IFOpenPlayChoice(id, FoulTitle("FOUL").c_str(),
                       "You can play the cue ball in place or from the Kitchen.", "In Place", "Kitchen",
                       nullptr, nullptr);
      return true;
    case ID_FOUL_IN_D:
      IFOpenPlayChoice(id, FoulTitle("FOUL").c_str(),
                       "You can play the cue ball in place or from the D with red and white spotted.",
                       "In Place", "In D", nullptr, nullptr);
      return true;
    case ID_MISCALL:
      // The bit changes only the explanation; both cases offer the same two answers.
      IFOpenPlayChoice(id, "Miscall",
                       (flags & 0x400)
                           ? "A safety was called but the ball on was pocketed. You can play the table as "
                             "is or pass it back to your opponent."
                           : "The nominated ball was not made into the called pocket. You can play the "
                             "table as is or pass it back to your opponent.",
                       "Play", "Opp Play", nullptr, nullptr);
      return true;
    case ID_PUSH_OUT_CHOICE:
      IFOpenPlayChoice(id, "Push Out",
                       "Your opponent pushed out. You can play the table as it lies or pass it back to your "
                       "opponent.",
                       "Play", "Pass", nullptr, nullptr);
      return true;
    default:
      return false;
  }
}

}  // namespace

// The online notices (online play is a later subsystem; they run against whatever session the link reports).
bool ProcessOnlineNotice(int id);

// Overwrites whatever is waiting and returns the id unchanged, so a caller can post and pass it on
// in one expression.
int IFSetPendingCommand(int id) {
  g_PendingCommand = id;
  return id;
}

// Passes its arguments into the request unchanged. In this file a true flag goes with a ball or
// pocket to be chosen, a false one with a value fixed by the caller or with -2.
void IFOpenCallShot(int type, int first, int second, bool firstFlag, bool secondFlag, bool atBottom) {
  DialogRequest request;
  request.kind = IFDialog::CallShot;
  request.ints[0] = type;
  request.ints[1] = first;
  request.ints[2] = second;
  request.flags[0] = firstFlag;
  request.flags[1] = secondFlag;
  request.atBottom = atBottom;
  links::Dialogs().OpenDialog(request);
}

void IFOpenPlayChoice(int commandId, const char* title, const char* body, const char* a1, const char* a2,
                      const char* a3, const char* a4) {
  DialogsLink& link = links::Dialogs();
  DialogRequest request;
  request.kind = IFDialog::PlayChoice;
  request.ints[0] = commandId;
  request.texts[0] = IFText(title);
  request.texts[1] = IFText(body);
  const char* answers[4] = {a1, a2, a3, a4};
  // A null or empty answer becomes an empty text in its own place, so the position of each answer
  // is the same whether or not its neighbours are offered.
  for (int i = 0; i < 4; ++i) request.texts[2 + i] = answers[i] && *answers[i] ? IFText(answers[i]) : "";
  // The prompt never covers an open message box or the in-game menu: it waits beneath them.
  request.atBottom = link.MessageBoxOrMenuOpen();
  link.OpenDialog(request);
  // Hidden once the prompt has been requested, also when the prompt waits beneath another box.
  link.HideStatusBanner();
}

// Returns 0 if nothing is waiting or nobody knows the id, and 1 otherwise. A 1 does not promise
// that anything opened: a case whose condition fails still counts as handled.
int ProcessCommand() {
  const int id = g_PendingCommand;
  if (id == -1) return 0;
  DialogsLink& link = links::Dialogs();
  int result = 1;
  switch (id) {
    case MENU_FILE_LOAD_GAME:
      // Loading is ignored during an online session, but the command is used up.
      if (!link.IsOnline()) Open(IFDialog::LoadGame);
      break;
    case MENU_FILE_SAVE_GAME:
      OpenSaveGame(4, 0);
      break;
    case MENU_FILE_SAVE_LAST_SHOT:
      if (link.HasLastShot()) OpenSaveGame(5, 1);
      break;
    case MENU_FILE_SAVE_GAME_QUIT:
      OpenSaveGame(6, 0);
      break;
    case MENU_FILE_SAVE_GAME_POST:
      OpenSaveGame(44, 0);
      break;
    case MENU_OPTIONS_QUIT_MATCH:
      QuitDecision();
      break;
    case MENU_OPTIONS_QUIT_TRAINING:
    case ID_TRAINING_PASSED:
    case ID_TRAINING_RESULT:
      // The three ids share a case; the id is passed along so the trainer can tell them apart.
      if (link.TrainerRunning()) link.TrainerProcessResult(id);
      break;
    case MENU_OPTIONS_CHANGE_TURN:
      // Asks only. The change itself belongs to the answer, which reaches ProcessResult under the
      // same id; the other confirmations here work alike.
      AskYesNo(id, "Confirmation", "Change Turn?");
      break;
    case MENU_OPTIONS_GIVE_SHOT_TO_PARTNER:
      AskYesNo(id, "Confirmation", "Give Shot to Partner?");
      break;
    case MENU_OPTIONS_KIBITZ:
      link.Kibitz();
      break;
    case MENU_OPTIONS_CALL_SHOT:
      // Ball and pocket are both open to choice, starting from the present call. The next two
      // cases fix the ball, to 8 and 0, and leave only the pocket open.
      IFOpenCallShot(0, link.CalledBall(), link.CalledPocket(), true, true, false);
      break;
    case MENU_OPTIONS_CALL_EIGHT_BALL:
      IFOpenCallShot(0, 8, link.CalledPocket(), false, true, false);
      break;
    case MENU_OPTIONS_CALL_POCKET:
      IFOpenCallShot(0, 0, link.CalledPocket(), false, true, false);
      break;
    case MENU_OPTIONS_MISCALL:
      AskYesNo(id, "Confirmation", "Declare Your Last Shot a Miscall?");
      break;
    case MENU_OPTIONS_PUSH_OUT:
      link.TogglePushOut();
      break;
    case MENU_OPTIONS_SAFETY:
      link.ToggleSafety();
      break;
    case MENU_OPTIONS_DECLARE_DRAW:
      AskYesNo(id, "Confirmation", "Declare Game a Draw?");
      break;
    case MENU_OPTIONS_SPOT_LOWEST_BALL:
      link.SpotBall(link.FindLowestBall());
      break;
    case MENU_OPTIONS_RESIGN:
      AskYesNo(id, "Confirmation", "Resign Game?");
      break;
    case MENU_OPTIONS_SPOT_BALLS: {
      const int type = link.GameType();
      // These five game types have no dialog for spotting balls, so the command does nothing for
      // them.
      if (type == 16 || type == 17 || type == 23 || type == 24 || type == 25) break;
      // Picks the dialog by game type: 15 gets the snooker form, 27 the pub form, 22 its own and a
      // type not named here, such as 2, the general one.
      Open(type == 15                                               ? IFDialog::SpotPocketSnooker
           : (type == 20 || type == 26 || type == 27 || type == 28) ? IFDialog::SpotPocketPub
           : type == 22                                             ? IFDialog::SpotPocketEB
                                                                    : IFDialog::SpotPocket);
      break;
    }
    case MENU_OPTIONS_DESIGNATE_BALL_ON:
      // Here the ball is to be chosen; the -2 and the false flag stand in the pocket's places.
      IFOpenCallShot(2, link.CalledBall(), -2, true, false, false);
      break;
    case MENU_OPTIONS_NOMINATE_FREE_BALL:
      IFOpenCallShot(1, link.CalledPocket(), -2, true, false, false);
      break;
    case MENU_OPTIONS_CALL_GAME_BALL:
      if (link.IsGameBallLast()) {
        const int type = link.GameType();
        // When the game ball comes last its number is fixed by the game type: 9 for type 2, 10 for
        // type 4, 6 for type 5. Any other type gives 0 and no dialog opens.
        const int ball = type == 2 ? 9 : type == 4 ? 10 : type == 5 ? 6 : 0;
        if (ball) IFOpenCallShot(0, ball, link.CalledPocket(), false, true, false);
      } else {
        IFOpenCallShot(0, link.CalledBall(), link.CalledPocket(), true, true, false);
      }
      break;
    case MENU_OPTIONS_NOMINATE_COLOUR:
      IFOpenCallShot(3, link.CalledBall(), -2, true, false, false);
      break;
    case MENU_OPTIONS_CUSTOM_TABLE: {
      DialogRequest request;
      request.kind = IFDialog::CustomTable;
      // Fills the request with the settings now in use, so the dialog starts from the present
      // table.
      link.GetCurrentTableSettings(&request.table);
      request.ints[0] = link.CurrentRoomIndex();
      request.ints[1] = link.GameType();
      request.flags[0] = true;
      link.OpenDialog(request);
      break;
    }
    case MENU_OPTIONS_CUE_CASE:
      Open(IFDialog::CueCase);
      break;
    case MENU_OPTIONS_JUMP_CUE:
      JumpCueCheck();
      break;
    case MENU_OPTIONS_RULES:
      RulesDialog();
      break;
    case MENU_OPTIONS_QUICK_REF:
      // Works as a switch: the same command opens the quick reference and closes it again.
      link.ShowQuickRef(!link.QuickRefOpen());
      break;
    case MENU_OPTIONS_STATISTICS:
      Open(IFDialog::ProfileStats);
      break;
    case MENU_OPTIONS_RERACK:
      Rerack();
      break;
    case MENU_OPTIONS_START_RECORDING:
      AskYesNo(id, "Recording", "Do you want to start recording this match?");
      break;
    case MENU_OPTIONS_STOP_RECORDING:
      AskYesNo(id, "Recording", "Do you want to stop the recording?");
      break;
    case MENU_VIEW_ADVERSARY_VIEW:
      link.ApplyAdversaryView();
      break;
    case MENU_VIEW_STORE_USER_VIEW:
      link.StoreUserView();
      break;
    case ID_MOUSE_CALIBRATION:
      Ask(id, "Mouse Calibration",
          "It is important to calibrate your mouse for use with RH4. This calibration will set reasonable "
          "values for "
          "your mouse. You can always do further adjustment in Settings/Mouse, including re-running this "
          "calibration.",
          "OK", nullptr, nullptr, true, false);
      // Done after the question has been opened, so the top dialog invalidated next is normally
      // that question. hideScene is off for this box.
      link.SetMouseCapture(false);
      link.InvalidateTopDialog();
      break;
    case ID_SOCIAL_LOGIN_WAIT:
      Ask(id, "Facebook Info",
          "Waiting for you to login to Facebook via the browser window that popped up. After logging into "
          "Facebook, "
          "press OK and RH4 will be connected to Facebook. If you are already logged in the you will see a "
          "Hello "
          "'your facebook name' and you can just press OK. Press Cancel to abort.",
          "OK", "Cancel", nullptr, true, false);
      // The player has to work in a browser window while this box is open, so the mouse must not
      // stay captured by the game.
      link.SetMouseCapture(false);
      link.InvalidateTopDialog();
      break;
    case ID_CALL_POCKET:
      // Opened at the bottom, unlike the menu's call dialogs, and skipped during playback, where
      // there is no shot to call.
      if (!link.IsPlaybackActive()) IFOpenCallShot(0, -2, link.CalledPocket(), false, true, true);
      break;
    case ID_LAG_FOR_BREAK:
      // The escape argument is off here, unlike in the other questions of this function, since the
      // choice between breaking and passing has to be made.
      Ask(id, "Lag For Break",
          "You have won the lag for the break. You have your choice of breaking or passing the break to your "
          "opponent.",
          "Break", "Pass Break", nullptr, false);
      break;
    case ID_LAG_WON:
      AskYesNo(id, "Lag Result", "You have won the lag. Do you want to break?");
      break;
    // These ids are accepted and do nothing. Without this case they would go on to the default
    // branch; 177 is also left out of the online notices by name.
    case 34:
    case 177:
    case 195:
    case 196:
    case 200:
      break;
    default:
      // PlayChoice is asked first, and the online notices only if it declines. The result becomes
      // 0 only when both decline.
      if (!PlayChoice(id) && !ProcessOnlineNotice(id)) result = 0;
      break;
  }
  // A post made by the handler itself is overwritten: each id is carried out once.
  g_PendingCommand = -1;
  return result;
}
