/*
 * Turns the answer to a question into its effect: each question carries a request id, and a switch
 * on that id does the saving, quitting, turn change or recording. Answers arrive as a message box
 * callback, or by a direct call when nothing needs asking. A save runs in two steps: the name is
 * checked and its full path stored in a global, then the answer writes to that path, so the check
 * has to come first. Some answers do nothing themselves but post a follow-up command in the
 * pending slot. A static flag carries a failed save back to the caller of the check.
 */
#include "dialogs/commands/ProcessResult.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "dialogs/commands/PendingCommand.h"
#include "dialogs/interface/DialogsLink.h"
#include "dialogs/interface/IFFolders.h"
#include "dialogs/interface/IFGameFiles.h"
#include "dialogs/interface/IFMessageBox.h"
#include "dialogs/interface/IFPictures.h"
#include "engine/files/gePaths.h"
#include "engine/log/geMessageLogger.h"
#include "engine/strings/geStrings.h"

// Target of the save in progress, kept here because an answer brings back only a request id and no
// path. Refused names empty it, and SavePosition treats an empty path as a failure, so an older
// target is not written by mistake.
char g_SavePath[260] = "";

namespace {

// Covers one IFCheckOverwrite call, which clears it first and reads it last. It is separate from
// the return value because a name can be confirmed and the write still fail.
bool s_SaveFailed = false;

// "Can't Save Game File <name>", with the system's reason when there is one.
void SaveFailureBox(const char* name, int error) {
  char body[512];
  const std::string why = IFErrorText(error);
  if (why.empty())
    GE_snprintf(body, sizeof(body), "%s %s", IFText("Can't Save Game File"), name);
  else
    GE_snprintf(body, sizeof(body), "%s %s (%s)", IFText("Can't Save Game File"), name, why.c_str());
  IFMessageBox(nullptr, 0, "Save Game", body, "OK", nullptr, nullptr, false, false, 0, true, false, 1);
  s_SaveFailed = true;
}

// A save that failed is told to the player; nothing after it acts as if it had worked.
bool SavePosition(const char* path) {
  // With a null or empty path no write is tried and error stays 0; the box then shows whatever
  // name could be taken from the path.
  int error = 0;
  if (path && *path && IFSavePositionFile(path, &error)) return true;
  char name[260] = "";
  if (path) geGetFileName(path, name);
  SaveFailureBox(name, error);
  return false;
}

void LeaveRoom(const char* log) {
  DialogsLink& link = links::Dialogs();
  link.PopAllDialogs();
  geLogPrintf(g_MessageLogger, 0, 3, "%s", log);
  link.OnlineDisconnect();
}

// userValue comes back to ProcessResult as the request id, so one text serves both confirmations:
// 202 for leaving and 203 for a disconnected opponent.
void LeaveQuestion(int userValue) {
  IFMessageBox(
      ProcessResult, userValue, "Leave Room",
      "Are you sure you want to leave the room? If you do you could forfeit the match. You should stay until "
      "the match times out, then you get the win. If you want to chat in the Lobby or PM someone, press the "
      "Alt key to get the cursor, then click the Lobby tab on the chat.",
      "Yes, Leave", "No, Stay", nullptr, true, false, 0, true, false, 1);
}

void RecordingRefresh() {
  DialogsLink& link = links::Dialogs();
  link.UpdateRecordingIcon();
  link.RequestRedraw();
}

// Builds the path from the slot's online id: folder "pics" and id 42 give "pics/42.png". It does
// not look whether the picture exists, and returns an empty string when there is no folder or the
// path cannot be formatted.
std::string PlayerPicture(const std::string& folder, int slot) {
  char path[260];
  if (folder.empty() ||
      !IFFormatPath(path, sizeof(path), "%s/%d.png", folder.c_str(), links::PlayerSlots().SlotOnlineId(slot)))
    return "";
  return path;
}

// Returns true only when no existing file was opened and the request was carried out at once.
// False means either a refusal, with s_SaveFailed set, or an overwrite question put to the player.
bool CheckOverwrite(const char* name, int requestId) {
  // The name becomes a file of the saved-games folder: a name that could leave it is refused.
  if (!IFIsLegalName(name)) {
    geLogPrintf(g_MessageLogger, 0, 0, "IFCheckOverwrite - Whut Whoa - illegal file name");
    IFMessageBoxOK("Save Game", "Can't Save Game File");
    s_SaveFailed = true;
    g_SavePath[0] = 0;
    return false;
  }
  // A file where the saved-games folder should be (or no folder at all) is no
  // folder to save in: the name would otherwise land at the root.
  const std::string folder = IFGetDataFolder(IF_FILE_SAVED);
  if (folder.empty()) {
    geLogPrintf(g_MessageLogger, 0, 0, "IFCheckOverwrite - Whut Whoa - no saved-games folder (%d)",
                IFLastFolderError());
    // ENOENT stands in when the folder lookup left no error code, so the box still has a reason to
    // give.
    SaveFailureBox(name, IFLastFolderError() ? IFLastFolderError() : ENOENT);
    g_SavePath[0] = 0;
    return false;
  }
  char path[260];
  if (!IFFormatPath(path, sizeof(path), "%s/%s", folder.c_str(), name)) {
    IFMessageBoxOK("Save Game", "Can't Save Game File");
    s_SaveFailed = true;
    g_SavePath[0] = 0;
    return false;
  }
  // A game extension typed by the player is cut off so the save extension added below does not
  // follow it. Only the part after the last dot goes; earlier dots in the name stay.
  if (IFIsGameExtension(geGetFileExtension(path))) *std::strrchr(path, '.') = 0;
  char full[260];
  if (!IFFormatPath(full, sizeof(full), "%s%s", path, IFGetSaveExtension(false))) {
    IFMessageBoxOK("Save Game", "Can't Save Game File");
    s_SaveFailed = true;
    g_SavePath[0] = 0;
    return false;
  }
  // Has to be stored before the question is asked, since the Yes branch of ProcessResult reads the
  // path from here.
  geNormalizePath(full, g_SavePath);
  if (FILE* f = std::fopen(g_SavePath, "rb")) {
    std::fclose(f);
    char body[256];
    GE_snprintf(body, sizeof(body), IFText("File %s Already Exists.\n Press Yes to Overwrite, No to Abort."),
                name);
    IFMessageBox(ProcessResult, requestId, "File Exists!", body, "Yes", "No", nullptr, true, false, 0, true,
                 false, 1);
    return false;
  }
  // Nothing to overwrite, so the request is answered with 1, the same value as a Yes, and takes
  // the same path through ProcessResult.
  ProcessResult(1, requestId);
  return true;
}
}  // namespace

// False with *failed also false means the overwrite question was asked. failed may be null; option
// has no effect.
bool IFCheckOverwrite(const char* name, int requestId, int option, bool* failed) {
  (void)option;
  s_SaveFailed = false;
  const bool confirmed = CheckOverwrite(name, requestId);
  if (failed) *failed = s_SaveFailed;
  return confirmed;
}

// Answer 1 is the Yes throughout; two quit requests also know 11 as a second choice. Ids without a
// case are ignored.
void ProcessResult(int answer, int requestId) {
  DialogsLink& link = links::Dialogs();
  switch (requestId) {
    case MENU_FILE_SAVE_GAME:
      // The last file name and type change only after the write succeeded. Saving the last shot,
      // below, leaves both alone.
      if (answer == 1 && SavePosition(g_SavePath)) {
        char name[260];
        IFSetLastFileName(geGetFileName(g_SavePath, name));
        IFSetFileType(IF_FILE_SAVED);
      }
      break;
    case MENU_FILE_SAVE_LAST_SHOT:
      if (answer == 1) SavePosition(g_SavePath);
      break;
    case MENU_FILE_SAVE_GAME_QUIT:
      if (answer == 1) {
        // Quits only after a save that worked: a failed save keeps the match.
        const bool saved = SavePosition(g_SavePath);
        // Without the flag this is a plain save and the match goes on. It is cleared after
        // quitting so a later save under this id does not quit too.
        if (saved && g_SaveThenQuit) {
          link.QuitGame(255, 0);
          link.PopAllDialogs();
          geLogPrintf(g_MessageLogger, 0, 3, "ProcessResult::MENU_FILE_SAVE_GAME_QUIT - Removed all dialogs");
          g_SaveThenQuit = false;
        }
      } else {
        IFSetPendingCommand(ID_REMOTE_PLAYER_DISCONNECTED);
      }
      break;
    case MENU_OPTIONS_QUIT_MATCH:
      if (answer == 1) link.QuitGame(255, link.IsOnline() ? 1 : 0);
      break;
    // Answer 1 leaves the room and disconnects; 11 quits the match but keeps the connection.
    case MENU_OPTIONS_QUIT_MATCH_SF:
      if (answer == 1)
        LeaveRoom("ProcessResult::MENU_OPTIONS_QUIT_MATCH_SF - room disconnect");
      else if (answer == 11)
        link.QuitGame(255, 1);
      break;
    case MENU_OPTIONS_QUIT_MATCH_QUEUE:
      if (answer == 1) {
        if (link.OnlineInMatch()) link.QuitGame(255, 1);
        link.PopAllDialogs();
      } else if (answer == 11) {
        link.QuitGame(255, 1);
      }
      break;
    case MENU_OPTIONS_CHANGE_TURN:
      if (answer == 1) link.ChangeTurn(1, 0, 0, 0);
      break;
    case MENU_OPTIONS_GIVE_SHOT_TO_PARTNER:
      if (answer == 1) link.ChangeTurn(1, 51, 0, 1);
      break;
    case MENU_OPTIONS_MISCALL:
      if (answer == 1) link.PassTurn();
      break;
    case MENU_OPTIONS_DECLARE_DRAW:
      if (answer != 1) break;
      // Offline there is nobody to ask, so the balls are reracked at once. Online the request is
      // sent and a box without buttons waits for the opponent, whose side answers under
      // ID_STALEMATE_REQUESTED.
      if (!link.IsOnline()) {
        link.Rerack(0);
      } else {
        link.OnlineStalemateRequest();
        IFMessageBox(nullptr, 0, "Stalemate Request",
                     "Waiting for opponent to respond to your stalemate request...", nullptr, nullptr,
                     nullptr, true, false, 0, false, false, 1);
      }
      break;
    case MENU_OPTIONS_RESIGN:
      if (answer == 1) link.Resign(0);
      break;
    case MENU_OPTIONS_START_RECORDING:
      if (answer != 1) break;
      // State 4 is set before the first RecordSave and put back to 0 if that fails, so a recording
      // that could not start does not leave the recorder in state 4.
      link.SetRecorderState(4);
      if (!link.RecordSave(0)) {
        link.SetRecorderState(0);
        break;
      }
      link.RecordSave(1);
      RecordingRefresh();
      break;
    case MENU_OPTIONS_STOP_RECORDING:
      if (answer != 1) break;
      link.RecordSave(5);
      RecordingRefresh();
      break;
    case MENU_FILE_SAVE_GAME_POST: {
      // The position is saved first; without it no picture is taken. A missing thumbnail becomes
      // an empty text and the dialog still opens.
      if (answer != 1 || !SavePosition(g_SavePath)) break;
      link.RenderSceneOnly();
      const std::string shot = link.ScreenShot();
      const char* thumb = shot.empty() ? nullptr : IFMakeThumbnailFile(shot.c_str(), nullptr);
      DialogRequest request;
      request.kind = IFDialog::PostPicture;
      request.texts[0] = g_SavePath;
      request.ints[0] = 2;
      request.texts[1] = thumb ? thumb : "";
      link.OpenDialog(request);
      break;
    }
    case ID_POST_RECORDING: {
      if (answer != 1) break;
      char title[260];
      geGetFileTitle(link.RecordFileName().c_str(), title);
      const std::string recordings = link.OnlineAssetFolder(9), pictures = link.OnlineAssetFolder(2);
      char out[260];
      if (recordings.empty() || !IFFormatPath(out, sizeof(out), "%s/%s_thumb.jpg", recordings.c_str(), title))
        break;
      // Two players are shown side by side from slots 0 and 1, in team play from slots 0 and 2,
      // one from each team. Otherwise the local player's picture alone is used, if the index is
      // not negative. A recording titled "final" gets "final_thumb.jpg".
      if (link.PlayerCount() == 2 || link.TeamPlay()) {
        IFMakeVersusPicture(PlayerPicture(pictures, 0).c_str(),
                            PlayerPicture(pictures, link.TeamPlay() ? 2 : 1).c_str(), out);
      } else if (link.OnlineMyPlayerIndex() >= 0) {
        IFMakeThumbnailFile(PlayerPicture(pictures, link.OnlineMyPlayerIndex()).c_str(), out);
      }
      break;
    }
    case ID_MOUSE_CALIBRATION: {
      DialogRequest request;
      request.kind = IFDialog::MouseSet;
      link.OpenDialog(request);
      break;
    }
    case ID_ROOM_NOTICE:
    case ID_MATCH_RESTORED:
      link.PopAllDialogs();
      break;
    case ID_MATCH_OVER: {
      const int mode = link.OnlinePlayMode();
      if (mode != 0 && mode != 1) link.PopAllDialogs();
      break;
    }
    case ID_REMOTE_PLAYER_LEFT: {
      const int mode = link.OnlinePlayMode();
      // Only modes 2 to 4 outside an event room ask first; the rest go straight to the confirmed
      // branch.
      if (!link.InEventRoom() && mode >= 2 && mode <= 4)
        LeaveQuestion(ID_LEAVE_EVENT_ROOM_CONFIRMATION);
      else
        ProcessResult(1, ID_LEAVE_EVENT_ROOM_CONFIRMATION);
      break;
    }
    case ID_REMOTE_PLAYER_DISCONNECTED: {
      if (!link.OnlineInMatch()) break;
      const int mode = link.OnlinePlayMode();
      // Tested before the mode, so this flag ends the match without a question in every mode.
      if (link.ShotFlags() & 0x100000) {
        geLogPrintf(g_MessageLogger, 0, 3, "ProcessResult::ID_REMOTE_PLAYER_DISCONNECTED - quitting match");
        link.QuitGame(255, 0);
        link.PopAllDialogs();
        break;
      }
      if (mode == 1) break;
      if (mode >= 2 && mode <= 4) {
        LeaveQuestion(ID_DISCONNECT_EVENT_ROOM_CONFIRMATION);
        break;
      }
      if (answer == 1)
        SavePosition(IFGetOnlineSaveName());
      else
        link.QuitGame(255, 0);
      link.PopAllDialogs();
      geLogPrintf(g_MessageLogger, 0, 3,
                  "ProcessResult::ID_REMOTE_PLAYER_DISCONNECTED - Removed all dialogs");
      link.OnlineDisconnect();
      break;
    }
    case ID_CONNECTION_LOST:
    case ID_CONNECTION_SLOW:
    case ID_ROOM_KILLED: {
      const int mode = link.OnlinePlayMode();
      // The position is saved before QuitGame, and only for a running match in a mode outside 1 to
      // 4: mode 0 or 5 saves, mode 3 does not. The answer plays no part.
      if ((mode < 1 || mode > 4) && link.OnlineInMatch()) SavePosition(IFGetOnlineSaveName());
      link.QuitGame(255, 0);
      link.PopAllDialogs();
      break;
    }
    case ID_LAG_FOR_BREAK:
      if (answer == 1) {
        const bool remote = links::PlayerSlots().SlotKind(link.Shooter()) == 3;
        // The pocket call is posted, not opened here, and only for game type 7 when the shooter's
        // slot kind is not 3.
        if (link.GameType() == 7 && link.PlayerCount() > 0 && !remote) IFSetPendingCommand(ID_CALL_POCKET);
      } else {
        link.ChangeTurn(1, 50, 0, 0);
      }
      break;
    case ID_LOBBY_CONNECTION_LOST:
      if (answer == 1) link.LobbyRelogin();
      break;
    case ID_STALEMATE_REQUESTED:
      if (answer == 1)
        link.Rerack(1);
      else
        link.OnlineStalemateRefuse();
      break;
    case ID_SOCIAL_LOGIN_WAIT:
      if (answer != 1) break;
      if (link.SocialVerify()) {
        if (link.MainMenuOpen()) link.UpdateLoginButtons();
      } else {
        IFMessageBox(
            nullptr, 0, "Facebook Error",
            "You do not seem to be logged into Facebook or you have not given permission to the Facebook App "
            "Rackhall4Share which is required for connection.",
            "OK", nullptr, nullptr, true, false, 0, true, false, 1);
      }
      break;
    case ID_LEAVE_EVENT_ROOM_CONFIRMATION:
      if (answer == 1)
        LeaveRoom("ProcessResult::ID_LEAVE_EVENT_ROOM_CONFIRMATION - room disconnect");
      else
        IFSetPendingCommand(ID_REMOTE_PLAYER_LEFT);
      break;
    case ID_DISCONNECT_EVENT_ROOM_CONFIRMATION:
      if (answer == 1)
        LeaveRoom("ProcessResult::ID_DISCONNECT_EVENT_ROOM_CONFIRMATION - room disconnect");
      else
        IFSetPendingCommand(ID_REMOTE_PLAYER_DISCONNECTED);
      break;
    default:
      break;
  }
}
