// The online notices of ProcessCommand. Only the online layer posts them; with
// no session every query of the link reads as false, empty or -1.
#include <string>

#include "dialogs/commands/PendingCommand.h"
#include "dialogs/commands/ProcessResult.h"
#include "dialogs/interface/DialogsLink.h"
#include "dialogs/interface/IFMessageBox.h"
#include "engine/log/geMessageLogger.h"
#include "engine/strings/geStrings.h"

// PendingCommand.cpp repeats this declaration and calls the function for ids it does not handle
// itself, so a changed signature must be changed in both places.
bool ProcessOnlineNotice(int id);

namespace {

// Opens a box whose answer goes to ProcessResult under the given id. Unless the caller says
// otherwise it has one button, the escape argument off and an alignment of 1.
void Notice(int id, const char* title, const char* body, const char* first, const char* second = nullptr,
            bool large = false, int align = 1, bool escape = false) {
  IFMessageBox(ProcessResult, id, title, body, first, second, nullptr, true, false, 0, escape, large, align);
}

// An index of 0 or below, or a slot with an empty name, yields "Unknown", so the sentences built
// from it never have a hole where the name belongs.
std::string SlotName(int index) {
  if (index <= 0) return "Unknown";
  const std::string name = links::PlayerSlots().SlotName(index);
  return name.empty() ? "Unknown" : name;
}

// Chooses among three texts for a broken connection. The plain one serves when no match is at
// stake: not in a match, mode 1, or an event mode with a single player. Mode 3 with two players in
// a match gets the event text; mode 0 in a match gets the last one, whose button is "Save&Exit"
// instead of "OK".
void Connection(int id, const char* plain, const char* event, const char* other) {
  DialogsLink& link = links::Dialogs();
  const int mode = link.OnlinePlayMode();
  const bool eventMode = mode >= 2 && mode <= 4;
  // This flag outranks everything else, so it is tested before the match and the mode.
  if (link.ShotFlags() & 0x100000)
    Notice(id, "Warning", plain, "OK");
  else if (!link.OnlineInMatch() || mode == 1 || (eventMode && link.PlayerCount() == 1))
    Notice(id, "Connect Fail", plain, "OK");
  else if (eventMode)
    Notice(id, "Connect Fail", event, "OK");
  else
    Notice(id, "Connect Fail", other, "Save&Exit");
}

}  // namespace

// True means the id is used up, even where no box was opened; false lets ProcessCommand report it
// as unknown. An id that belongs to a notice is therefore never passed on, whether or not a
// session exists.
bool ProcessOnlineNotice(int id) {
  DialogsLink& link = links::Dialogs();
  // The test relies on the numeric order of the ids. The two exceptions have their own cases in
  // ProcessCommand. A new id placed inside this range counts as a notice and needs a case below.
  const bool notice =
      (id >= ID_ROOM_NOTICE && id <= ID_STALEMATE_REQUESTED && id != 177 && id != ID_LAG_FOR_BREAK);
  if (!notice) return false;
  // Without an online session there is nobody to give notice of: the id is dropped.
  if (!link.IsOnline()) return true;
  // Modes 2 to 4 are treated alike as event play; 0 and 1 are told apart case by case.
  const int mode = link.OnlinePlayMode();
  const bool eventMode = mode >= 2 && mode <= 4;
  char text[1024];
  switch (id) {
    case ID_ROOM_NOTICE: {
      // The room notice takes the place of an open match-over box instead of piling up on it.
      if (link.TopIsMessageBox(ID_MATCH_OVER)) link.PopTopDialog();
      DialogRequest request;
      request.kind = IFDialog::MessageBoxChat;
      request.texts[0] = IFText("Notice");
      request.texts[1] = link.OnlineNotice().substr(0, 511);
      request.texts[2] = IFText("Leave Room");
      // Asked after the pop above, so it looks at the box that is on top now. A pending question
      // about posting the recording stays in front and the notice waits beneath it.
      request.atBottom = link.TopIsMessageBox(ID_POST_RECORDING);
      link.OpenDialog(request);
      return true;
    }
    case ID_MATCH_OVER:
      link.OnlineShowRatings();
      // The question comes up only in mode 0, and not again while it is already the top box.
      if (mode == 0 && link.OnlineCanPostRecording() && !link.TopIsMessageBox(ID_POST_RECORDING))
        IFMessageBox(ProcessResult, ID_POST_RECORDING, "Post Recording",
                     "Do you want to post your recording for others to view?", "Yes", "No", nullptr, true,
                     false, 0, true, false, 1);
      // Modes 0 and 1 pass no button text; the other modes get "OK". The notice is cut to 511
      // characters.
      Notice(id, "Notice", link.OnlineNotice().substr(0, 511).c_str(),
             mode != 0 && mode != 1 ? "OK" : nullptr);
      return true;
    case ID_REMOTE_PLAYER_LEFT: {
      geLogPrintf(g_MessageLogger, 0, 0, "ID_REMOTE_PLAYER_LEFT");
      // In mode 1 the event is logged and used up without a box.
      if (mode == 1) return true;
      const std::string name = SlotName(link.OnlineSlotIndex());
      // This text promises a win if the player stays away; the next one only says that the match
      // will continue. The first is used solely in an event mode outside the event room, while
      // matches in other modes get the second.
      const char* wait =
          "Player %s has left voluntarily, most likely for a brief period, please wait for them to return "
          "and "
          "continue your match. If they don't, the match will time out and you win.";
      const char* eventText =
          "Player %s has left voluntarily, most likely for a brief period, please wait for them to return "
          "and the "
          "match will continue.";
      if (eventMode) {
        GE_snprintf(text, 512, IFText(link.InEventRoom() ? eventText : wait), name.c_str());
        Notice(id, "Player Disconnect", text, "Leave Room");
      } else {
        GE_snprintf(text, 512, IFText(eventText), name.c_str());
        Notice(id, "Notice", text, link.InEventRoom() ? "Leave Room" : "Quit Match");
      }
      return true;
    }
    case ID_REMOTE_PLAYER_DISCONNECTED: {
      char name[64];
      GE_strcpy_s(name, sizeof(name), SlotName(link.OnlineSlotIndex()).c_str());
      // The order of these tests matters: the flag comes first, then the absence of a match, and
      // only then the mode. Mode 1 during a match deliberately ends in an empty branch and shows
      // nothing.
      if (link.ShotFlags() & 0x100000) {
        GE_snprintf(
            text, sizeof(text),
            IFText("Player %s has disconnected abnormally. You must re-enter the room to restart the match."),
            name);
        Notice(id, "Player Disconnect", text, "OK", nullptr, true);
      } else if (!link.OnlineInMatch()) {
        GE_snprintf(
            text, sizeof(text),
            IFText("Player %s has disconnected abnormally.  If they return, this menu will automatically be "
                   "taken down and play will continue.\n\nWaiting..."),
            name);
        Notice(id, "Player Disconnect", text, "OK");
      } else if (mode == 1) {
      } else if (eventMode) {
        // The literals are split after \x02 because a hex escape takes in every hex digit that
        // follows; joined to "FFF4B040" it would be read as one oversized number.
        GE_snprintf(
            text, sizeof(text),
            IFText("Player %s has disconnected abnormally.  If they return, this menu will automatically be "
                   "taken down and play will continue.\n\n\x02"
                   "FFF4B040DO NOT LEAVE THE ROOM\x03\n\nYou win "
                   "if they don't return within 10 minutes.\n\n\x02"
                   "FFF4B040Waiting..."),
            name);
        // Opened without a callback, an id or buttons, so there is no answer to process. Because
        // the id is 0, this box cannot be looked up by the id of the notice.
        IFMessageBox(nullptr, 0, "Player Disconnect", text, nullptr, nullptr, nullptr, true, false, 0, false,
                     false, 1);
      } else {
        GE_snprintf(
            text, sizeof(text),
            IFText(
                "Player %s has disconnected abnormally.  You may do one of the following:\n\n\t\x95 wait "
                "for them to return\n\t\x95 abandon the game\n\t\x95 or auto save the game for later "
                "resumption.\n\n\x02"
                "FFF4B040To Wait\x03, do nothing and when they return, this menu "
                "will automatically be taken down and play will continue.\n\x02"
                "FFF4B040To Abandon the "
                "game\x03, click on Abandon Game and a new game master will setup the next game.\n\x02"
                "FFF4B040To Auto-Save\x03, click AutoSave and the game will save and the room will be "
                "closed.\n\nIf you choose to AutoSave, a new room can be created later and the game loaded "
                "to continue play."),
            name);
        // The one notice here with two real choices for an ordinary match. It uses the large box
        // and an alignment of 0 for its long list of options.
        Notice(id, "Player Disconnect", text, "AutoSave Game", "Abandon Game", true, 0);
      }
      return true;
    }
    case ID_MATCH_RESTORED:
      // Both texts ask the player to wait. Outside the event room the text also warns about
      // quitting, and the button reads "Quit Match" instead of "Leave Room".
      if (link.InEventRoom())
        Notice(id, "Notice",
               "The match has been restored by the game server. You must wait for all participating players "
               "to return "
               "before play resumes.",
               "Leave Room");
      else
        Notice(
            id, "Notice",
            "Your match has been restored by the game server. You must wait for all participating players to "
            "return to resume play. If you quit, the match cannot complete and an admin will most likely DQ "
            "you.",
            "Quit Match");
      return true;
    case ID_CONNECTION_LOST:
      // The three texts are passed in the order plain, event, other; Connection shows exactly one
      // of them.
      Connection(
          id, "The connection to the game server has been lost. You need to exit and re-login.",
          "The connection to the game server has been lost. The match is automatically saved by the server. "
          "Please exit and re-login. Come back into the event room when it appears, and the server will "
          "restore your match.",
          "The connection to the game server has been lost. The match is automatically saved with the room "
          "name and player names. Please exit and re-login. One player needs to re-create the room, all "
          "players need to enter, then the game master can load the game.");
      return true;
    case ID_CONNECTION_SLOW:
      Connection(
          id,
          "The connection to the game server has been terminated because your connection is too slow. This "
          "may "
          "be a temporary condition. You need to exit and re-login.",
          "The connection to the game server has been terminated because your connection is too slow. This "
          "may "
          "be a temporary condition. The match is automatically saved by the server. Please exit and "
          "re-login. "
          "Come back into the event room when it appears, and the server will restore your match.",
          "The connection to the game server has been terminated because your connection is too slow. This "
          "may "
          "be a temporary condition. The match is automatically saved with the room name and player names. "
          "Please exit and re-login. One player needs to re-create the room, all players need to enter, then "
          "the game master can load the game.");
      return true;
    case ID_ROOM_KILLED:
      // Unlike the room and match-over notices, this one passes the text on at its full length.
      Notice(id, "Room Kill", link.OnlineNotice().c_str(), "Save&Exit");
      return true;
    case ID_LOBBY_CONNECTION_LOST:
      // Called directly because it differs from Notice in the argument after the buttons, which is
      // false here, and it also turns the escape argument on.
      IFMessageBox(
          ProcessResult, id, "Connect Fail",
          "The connection to the lobby server has been lost. Click Relogin to attempt connecting to lobby "
          "again, and cancel to exit to main menu.",
          "Relogin", "Cancel", nullptr, false, false, 0, true, false, 1);
      return true;
    case ID_STALEMATE_REQUESTED: {
      const int index = link.OnlineSlotIndex();
      // A negative index means there is no player to name, so the request is dropped but still
      // counts as handled.
      if (index < 0) return true;
      GE_snprintf(text, 256, IFText("Player %s is requesting a stalemate"),
                  links::PlayerSlots().SlotName(index).c_str());
      Notice(id, "Stalemate Request", text, "Accept", "Reject", false, 1, true);
      return true;
    }
    default:
      // Reached by an id that lies inside the range above but has no case; the caller then treats
      // it as unknown.
      return false;
  }
}
