#pragma once
// A player's ways through the running program, shared by the play-through
// tests: where the menus' choices are, how a shot is played and the
// computer's turn watched, and how the boxes the game puts up are answered.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/e2e/ProgramRun.h"
#include "tests/support/TestSupport.h"

namespace play {

inline int Red(uint32_t p) { return (int)(p >> 16 & 0xFF); }
inline int Green(uint32_t p) { return (int)(p >> 8 & 0xFF); }
inline int Blue(uint32_t p) { return (int)(p & 0xFF); }
inline bool Bright(uint32_t p) { return Red(p) > 200 && Green(p) > 200 && Blue(p) > 200; }
// Anything the scene draws, even dark wood in shadow; not the black of an empty frame.
inline bool Drawn(uint32_t p) { return Red(p) + Green(p) + Blue(p) > 30; }
// The default table's cloth is green.
inline bool Cloth(uint32_t p) { return Green(p) > 50 && Green(p) > Red(p) + 20 && Green(p) > Blue(p) + 10; }

// The dialogs are laid out on 1,024 x 768 pixels, centred in the window
// (menus unscaled, the default). The column of the main menu's choices in
// fractions of that layout:
constexpr double kLayoutWidth = 1024.0, kLayoutHeight = 768.0;
constexpr double kMenuLeft = 0.31, kMenuRight = 0.69, kMenuTop = 0.2025, kMenuRow = 0.0677;
inline double MenuRowCentre(int row) { return kMenuTop + kMenuRow * (row + 0.5); }
constexpr int kQuickPlayRow = 0, kExitRow = 10;
// The quick-play set-up's OK and Cancel buttons and the Match Goal row's left arrow.
constexpr double kSetupOkX = (51296 + 59552) / 2 / 65536.0, kSetupOkY = (58496 + 62506) / 2 / 65536.0;
// The main menu's Load Game row, the first row of that dialog's list of files
// and its "Recorded Files" switch.
constexpr int kLoadGameRow = 5;
constexpr double kFirstFileRowY = 190 / kLayoutHeight;
constexpr double kRecordedFilesX = (49312 + 51488) / 2 / 65536.0, kRecordedFilesY = (28000 + 1408) / 65536.0;
constexpr double kSetupCancelX = (31328 + 39584) / 2 / 65536.0;
constexpr double kMatchGoalLessX = 43 / kLayoutWidth, kMatchGoalY = 491 / kLayoutHeight;
// The training offer's Skip, Turn Off button.
constexpr double kOfferTurnOffX = 0.2212 + 0.12, kOfferTurnOffY = 0.192 + 0.575;
// The small message box: its title line, and the band below it that the box
// never covers.
constexpr double kBoxTitleLeft = 0.17, kBoxTitleRight = 0.40, kBoxTitleTop = 0.26, kBoxTitleBottom = 0.31;
constexpr double kBelowBoxTop = 0.76, kBelowBoxBottom = 0.94;
// The record bar's Play button, in the lower right corner over the status display.
constexpr double kRecordPlayX = (46336 + (6752 + 8992) / 2) / 65536.0,
                 kRecordPlayY = (61376 + (213 + 3285) / 2) / 65536.0;
// The small box's first answer (Yes, OK): the right end of its row of buttons.
constexpr double kBoxYesX = 0.7595, kBoxYesY = 0.6775;

// Clocks for ProgramRun::FixClock that give the same rack every run: in
// 9-Ball the computer breaks and misses before the rack is run, in 8-Ball
// the player breaks.
constexpr long long kComputerBreaksClock = 1700000000, kEightBallClock = 1700000000;

// A point of the layout as fractions of the window: the layout is centred in
// the window, grown by the scale when the menus are scaled to it.
struct Layout {
  double sx, sy;
  explicit Layout(const e2e::ProgramRun& run, double scale = 1.0)
      : sx(kLayoutWidth * scale / run.WindowWidth()), sy(kLayoutHeight * scale / run.WindowHeight()) {}
  double X(double f) const { return 0.5 + (f - 0.5) * sx; }
  double Y(double f) const { return 0.5 + (f - 0.5) * sy; }
};

inline int Differing(const e2e::Shot& a, const e2e::Shot& b) {
  if (a.width != b.width || a.height != b.height) return a.width * a.height;
  int n = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i] ? 1 : 0;
  return n;
}

// Pixels that differ within the rectangle (fractions of the window).
inline int DifferingIn(const e2e::Shot& a, const e2e::Shot& b, double x0, double y0, double x1, double y1) {
  if (a.width != b.width || a.height != b.height) return a.width * a.height;
  int n = 0;
  for (int y = (int)(y0 * a.height); y < (int)(y1 * a.height); ++y)
    for (int x = (int)(x0 * a.width); x < (int)(x1 * a.width); ++x) n += a.At(x, y) != b.At(x, y) ? 1 : 0;
  return n;
}

inline void Nap(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The picture once two taken a second apart agree (or the last after the seconds).
inline e2e::Shot Settled(e2e::ProgramRun& run, const std::string& name, int seconds) {
  e2e::Shot last = run.Screenshot(name);
  for (int i = 0; i < seconds; ++i) {
    Nap(1000);
    e2e::Shot now = run.Screenshot(name);
    if (!now.pixels.empty() && Differing(last, now) == 0) return now;
    last = now;
  }
  return last;
}

// The first picture that differs from the one before in more than the pixels
// (or the last after the seconds).
inline e2e::Shot Changed(e2e::ProgramRun& run, const e2e::Shot& before, int pixels, const std::string& name,
                         int seconds) {
  e2e::Shot now = run.Screenshot(name);
  for (int i = 0; i < seconds * 2 && Differing(before, now) <= pixels; ++i) {
    Nap(100);
    now = run.Screenshot(name);
  }
  return now;
}

// What an action's answer settles to: the window looked at a few times a
// second until, within the rectangle (fractions of the window, all of it by
// default), it differs from the picture before in more than the pixels and
// then stays as it is for a second and a half (the change drawn to its end; a
// sanitized program on a busy machine can take a second over one frame); or
// the last look once the seconds run out. A test checks the change on the result.
struct Area {
  double x0 = 0, y0 = 0, x1 = 1, y1 = 1;
};
inline e2e::Shot ChangedAndSettled(e2e::ProgramRun& run, const e2e::Shot& before, int pixels,
                                   const std::string& name, int seconds = 30, Area area = {}) {
  constexpr int kLookMs = 250, kSteadyLooks = 6;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  e2e::Shot now = run.Screenshot(name);
  e2e::Shot steady = now;  // the look the following ones are compared with
  int agreeing = 0;
  while (std::chrono::steady_clock::now() < until) {
    const bool changed =
        !now.pixels.empty() && DifferingIn(before, now, area.x0, area.y0, area.x1, area.y1) > pixels;
    if (changed && agreeing >= kSteadyLooks) break;
    Nap(kLookMs);
    now = run.Screenshot(name);
    if (!now.pixels.empty() && !steady.pixels.empty() &&
        Differing(steady, now) <= now.width * now.height / 1000) {
      ++agreeing;
    } else {
      agreeing = 0;
      steady = now;
    }
  }
  return now;
}

// Looks at the window a few times a second until the test holds for a look
// (true), or the seconds run out (false); the last look is kept under the name.
template <class Test>
bool ShowsWithin(e2e::ProgramRun& run, const std::string& name, int seconds, Test test,
                 e2e::Shot* last = nullptr) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    e2e::Shot shot = run.Screenshot(name);
    const bool shown = !shot.pixels.empty() && test(shot);
    if (last) *last = std::move(shot);
    if (shown) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    Nap(250);
  }
}

inline bool MatchOver(const e2e::ProgramRun& run, size_t from) {
  const std::string log = run.Log();
  // A money match ends in the career's own box instead.
  return log.find("Message box - MATCH OVER", from) != std::string::npos ||
         log.find("Career box - ", from) != std::string::npos;
}

// The full-screen choice after a foul or the opponent's push out ("Opp Play" or
// "Pass" / "Play"), put up over the table: answered Play, as a player takes the
// table. True when it was up; the choices answered so far are counted.
inline int g_playChoicesAnswered = 0;
inline bool AnswerPlayChoice(e2e::ProgramRun& run) {
  const e2e::Shot shot = run.Screenshot("e2e-play-choice.png");
  if (shot.pixels.empty()) return false;
  auto blue = [](uint32_t p) { return Blue(p) > 120 && Blue(p) > Red(p) + 50; };
  const Layout l(run);
  const double x0 = l.X(820 / kLayoutWidth), x1 = l.X(980 / kLayoutWidth);
  const double y0 = l.Y(715 / kLayoutHeight), y1 = l.Y(750 / kLayoutHeight);
  // The caption's white letters and the button's dark lower half take nearly
  // half of it: a third of its pixels blue is the button.
  if (shot.Count(x0, y0, x1, y1, blue) * 3 < (x1 - x0) * (y1 - y0) * shot.width * shot.height) return false;
  run.Click((x0 + x1) / 2, (y0 + y1) / 2);
  run.WaitForLog("never logged", 2);
  ++g_playChoicesAnswered;
  return true;
}

// Boxes the game puts up on its own (a warning of fouls, a notice) are read
// and answered with their first button; the log's offset past those seen. The
// play choice takes every key while it is up (the computer's push out puts it
// up between any two shots), so it is answered too.
inline size_t g_boxesSeen = 0;
inline void AnswerOtherBoxes(e2e::ProgramRun& run) {
  const std::string log = run.Log();
  for (size_t at = log.find("Message box - ", g_boxesSeen); at != std::string::npos;
       at = log.find("Message box - ", at + 1)) {
    g_boxesSeen = at + 1;
    if (log.compare(at, 24, "Message box - MATCH OVER") == 0) continue;
    run.Key("Return");
  }
  AnswerPlayChoice(run);
}

// The log's offset of the box with that title once it shows after the offset,
// or npos after the seconds. A play choice put up meanwhile holds the box back
// until it is answered.
inline size_t WaitForBoxInLog(e2e::ProgramRun& run, const std::string& box, int seconds, size_t from) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    const size_t shown = run.WaitForLog("Message box - " + box, 5, from);
    if (shown != std::string::npos || std::chrono::steady_clock::now() >= until) return shown;
    AnswerPlayChoice(run);
  }
}

// The cue's light maple in the table light: not the yellow balls (too little
// blue), the cream diamonds (too much) or the dark rails.
inline bool Maple(uint32_t p) {
  const int r = Red(p), g = Green(p), b = Blue(p);
  return r > 150 && g > r * 7 / 10 && g < r * 9 / 10 && b > r * 4 / 10 && b < r * 65 / 100;
}

// The computer's turn as the player watches it: once its shot is planned it
// carries the cue ball, aims and takes practice strokes before the strike.
// Pictures are taken until one shows the stick (or the strike comes); the
// most stick pixels seen, or -1 when no planned shot came within the time.
inline int g_stickSeen = -1;
inline void WatchTheComputer(e2e::ProgramRun& run, int seconds) {
  size_t planned = std::string::npos;
  for (int wait = 0;; ++wait) {
    const std::string log = run.Log();
    const size_t lastShot = log.rfind("RemoteShoot");
    planned = log.find("Shot variance", lastShot == std::string::npos ? 0 : lastShot);
    if (planned != std::string::npos || wait >= seconds) break;
    run.WaitForLog("never logged", 1);
  }
  if (planned == std::string::npos) return;
  g_stickSeen = std::max(g_stickSeen, 0);
  for (int look = 0; look < 120 && g_stickSeen < 150; ++look) {
    const e2e::Shot shot = run.Screenshot("e2e-computer-stroke.png");
    if (!shot.pixels.empty()) g_stickSeen = std::max(g_stickSeen, shot.Count(0.0, 0.1, 1.0, 0.9, Maple));
    if (run.Log().find("RemoteShoot", planned) != std::string::npos) break;
  }
  // The balls under way after the strike.
  if (run.WaitForLog("RemoteShoot", 5, planned) != std::string::npos) {
    run.WaitForLog("never logged", 0);
    run.Screenshot("e2e-computer-in-flight.png");
  }
}

// The save dialog's Cancel (on the row of the set-up's OK, where the dialog
// has its Save).
constexpr double kSaveCancelX = (23008 + 31264) / 2 / 65536.0;

// The save dialog is up: both its buttons along the foot (Cancel and Save)
// show their blue. A frame without the table (the scene still being made on a
// busy machine) shows no cloth either, and is not the dialog.
inline bool SaveDialogShows(const e2e::ProgramRun& run, const e2e::Shot& shot) {
  if (shot.pixels.empty()) return false;
  const Layout l(run);
  auto blue = [](uint32_t p) { return Blue(p) > 120 && Blue(p) > Red(p) + 50; };
  // Save stands greyed until a name is typed.
  auto blueOrGrey = [&](uint32_t p) {
    const int r = Red(p), g = Green(p), b = Blue(p);
    return blue(p) || (std::abs(r - g) < 14 && std::abs(g - b) < 14 && r > 24 && r < 120);
  };
  const double y0 = l.Y(kSetupOkY - 0.024), y1 = l.Y(kSetupOkY + 0.024);
  for (double x : {kSaveCancelX, kSetupOkX}) {
    const double x0 = l.X(x - 0.06), x1 = l.X(x + 0.06);
    // The captions and the buttons' dark lower halves take over half of them.
    const int n =
        x == kSaveCancelX ? shot.Count(x0, y0, x1, y1, blue) : shot.Count(x0, y0, x1, y1, blueOrGrey);
    if (n * 4 < (x1 - x0) * (y1 - y0) * shot.width * shot.height) return false;
  }
  return true;
}

// The quick-play set-up (or a dialog over it with the same foot) is up: its
// Cancel and OK along the foot show their blue.
inline bool SetupButtonsShow(const e2e::ProgramRun& run, const e2e::Shot& shot) {
  if (shot.pixels.empty()) return false;
  const Layout l(run);
  auto blue = [](uint32_t p) { return Blue(p) > 120 && Blue(p) > Red(p) + 50; };
  const double y0 = l.Y(kSetupOkY - 0.024), y1 = l.Y(kSetupOkY + 0.024);
  for (double x : {kSetupCancelX, kSetupOkX}) {
    const double x0 = l.X(x - 0.06), x1 = l.X(x + 0.06);
    if (shot.Count(x0, y0, x1, y1, blue) * 4 < (x1 - x0) * (y1 - y0) * shot.width * shot.height) return false;
  }
  return true;
}

// Ctrl+S (Save Game) until the dialog shows: the key is refused while the
// computer plays, and a prompt of the game's own may take its place. Whether
// it opened; each look is saved as the named picture.
inline bool OpenSaveDialog(e2e::ProgramRun& run, const std::string& picture) {
  bool opened = false;
  for (int attempt = 0; attempt < 40 && !opened; ++attempt) {
    AnswerOtherBoxes(run);
    WatchTheComputer(run, 1);
    run.Key("s", true);
    for (int look = 0; look < 4 && !opened; ++look) {
      run.WaitForLog("never logged", 1);
      opened = SaveDialogShows(run, run.Screenshot(picture));
    }
  }
  return opened;
}

// Presses Ctrl+key until the game takes the command: while the computer plays
// (it may break first) or the balls move, the command is not available and
// the key is refused; on a busy machine the frame reads keys late. Then the
// question goes up by itself (once the balls stop, when they moved); its
// offset in the log, or npos when the match ended first. A case that does
// not look at the computer's strokes (watch false) takes no pictures of them:
// on a busy machine and under the sanitizers those pictures cost the program
// the time it needs to play its racks.
inline size_t PressWhenAvailable(e2e::ProgramRun& run, const char* key, int code, int command,
                                 const std::string& box, bool watch = true) {
  const std::string taken = "Control, key = " + std::to_string(code);
  const std::string refused = "command " + std::to_string(command) + " not available";
  const size_t start = run.Log().size();
  for (int attempt = 0; attempt < 60; ++attempt) {
    if (MatchOver(run, start)) return std::string::npos;
    AnswerOtherBoxes(run);
    if (watch)
      WatchTheComputer(run, 1);
    else
      run.WaitForLog("never logged", 1);
    const size_t from = run.Log().size();
    run.Key(key, true);
    // A box of the game's own may have taken the key.
    const size_t at = run.WaitForLog(taken, 20, from);
    if (at == std::string::npos) {
      // The full-screen choice after a foul takes every key but its own.
      AnswerPlayChoice(run);
      continue;
    }
    // A refusal is logged right after the key.
    if (run.WaitForLog(refused, 2, at) == std::string::npos) {
      const size_t shown = WaitForBoxInLog(run, box, 180, at);
      EXPECT_NE(shown, std::string::npos) << "no " << box << " box";
      // The caller answers it.
      if (shown != std::string::npos) g_boxesSeen = shown + 1;
      return shown;
    }
    run.WaitForLog("never logged", 3);
  }
  ADD_FAILURE() << "the command never became available";
  return std::string::npos;
}

// A message box up over the running game: its title is there, and the table
// stays drawn around it.
inline void ExpectBoxOverTheTable(const e2e::Shot& shot, const Layout& l) {
  ASSERT_FALSE(shot.pixels.empty());
  EXPECT_GT(
      shot.Count(l.X(kBoxTitleLeft), l.Y(kBoxTitleTop), l.X(kBoxTitleRight), l.Y(kBoxTitleBottom), Bright),
      150)
      << "no box title: " << shot.path;
  const double band = (l.Y(kBelowBoxBottom) - l.Y(kBelowBoxTop)) * shot.height * shot.width;
  EXPECT_GT(shot.Count(0.0, l.Y(kBelowBoxTop), 1.0, l.Y(kBelowBoxBottom), Drawn), band / 4)
      << "the scene is not drawn behind the box: " << shot.path;
}

// The window once a box's title shows (the frame draws it a little after it opens).
inline e2e::Shot WaitForBox(e2e::ProgramRun& run, const Layout& l, const std::string& name) {
  e2e::Shot shot;
  for (int look = 0; look < 20; ++look) {
    run.WaitForLog("never logged", 1);
    shot = run.Screenshot(name);
    if (!shot.pixels.empty() && shot.Count(l.X(kBoxTitleLeft), l.Y(kBoxTitleTop), l.X(kBoxTitleRight),
                                           l.Y(kBoxTitleBottom), Bright) > 150)
      break;
  }
  return shot;
}

// With the stroke key held, the cue drawn back and pushed through by the
// mouse until it strikes (the log offset of "ShootTheBall", or npos after 20
// strokes): the stroke reads the motion once its state has begun, so a stroke
// drawn too early is not seen. The computer's play shown first when asked.
inline size_t DrawCueUntilStruck(e2e::ProgramRun& run, size_t at, bool watchComputer) {
  size_t struck = std::string::npos;
  for (int stroke = 0; stroke < 20 && struck == std::string::npos; ++stroke) {
    if (watchComputer) WatchTheComputer(run, 0);
    for (int i = 0; i < 6; ++i) run.MoveBy(0, 8);
    for (int i = 0; i < 6; ++i) run.MoveBy(0, -40, 20);
    struck = run.WaitForLog("ShootTheBall", 3, at);
    // The pointer back where it was for the next stroke (the cue only goes further back).
    if (struck == std::string::npos)
      for (int i = 0; i < 6; ++i) run.MoveBy(0, 32);
  }
  return struck;
}

// One shot of the player's as a person plays it: a turn of the view to aim,
// then the stroke key held while the mouse draws the cue back and pushes it
// through. False when it was not the player's turn (the key is refused) or
// the match ended meanwhile. The view turns by the pixels given, to the right
// on odd shots and to the left on even ones.
inline bool PlayShot(e2e::ProgramRun& run, int number, size_t matchStart, e2e::Shot* aim, e2e::Shot* flight,
                     int turn = 15) {
  run.MoveTo(0.5, 0.5);
  for (int left = turn; left > 0; left -= 40) run.MoveBy((number % 2 ? 1 : -1) * std::min(left, 40), 0);
  const std::string name = "e2e-shot" + std::to_string(number);
  *aim = run.Screenshot(name + "-aim.png");
  const size_t from = run.Log().size();
  run.KeyDown("s");
  const size_t at = run.WaitForLog("Control, key = 83", 20, from);
  if (at == std::string::npos || run.WaitForLog("command 39 not available", 2, at) != std::string::npos ||
      MatchOver(run, matchStart)) {
    run.KeyUp("s");
    return false;
  }
  // The key may have been read while the computer plays: its stroke is shown meanwhile.
  const size_t struck = DrawCueUntilStruck(run, at, true);
  run.KeyUp("s");
  EXPECT_NE(struck, std::string::npos) << "the stroke never struck the ball";
  if (struck == std::string::npos) return false;
  *flight = run.Screenshot(name + "-in-flight.png");
  return true;
}

// The first start's mouse question may stand over the menu: Escape answers
// it, and the calibration follows as a player does it: the cursor moved from
// the left edge onto OK, clicked, and the hand's distance typed in.
inline void AnswerFirstStart(e2e::ProgramRun& run, const Layout& l) {
  if (!run.FirstStart()) return;
  const bool calibrate = run.WaitForLog("Message box - Mouse Calibration", 10) != std::string::npos;
  run.Key("Escape");
  run.WaitForLog("never logged", 2);
  if (!calibrate) return;
  // The measurement starts with the pointer at the left edge, not on OK.
  int px = -1, py = -1;
  EXPECT_TRUE(run.PointerAt(&px, &py));
  EXPECT_LT(px, run.WindowWidth() / 20) << "the calibration's pointer starts at x " << px;
  for (int i = 0; i < 20; ++i) run.MoveBy(static_cast<int>(l.X(0.845) * run.WindowWidth() / 20), 0, 50);
  const size_t from = run.Log().size();
  run.Click(l.X(0.845), l.Y(0.55));
  EXPECT_NE(run.WaitForLog("Moved cursor", 20, from), std::string::npos) << "no calibration measured";
  run.WaitForLog("never logged", 2);
  run.Key("2");
  run.Key("Return");
  EXPECT_NE(run.WaitForLog("Stroke = ", 20, from), std::string::npos) << "the calibration stored nothing";
  run.WaitForLog("never logged", 2);
}

// The program's log beside the screenshots, for people to read, however the run ends.
struct SaveLog {
  e2e::ProgramRun& run;
  std::string name;
  ~SaveLog() { rhtest::WriteWholeFile(rhtest::BinaryDir() + "/test-output/" + name, run.Log()); }
};

// Quick Play from the main menu. A first start offers training before it:
// Skip, Turn Off passes the offer (and it is not offered again).
inline void ClickQuickPlay(e2e::ProgramRun& run, const Layout& l) {
  const size_t from = run.Log().size();
  run.Click(l.X(0.5), l.Y(MenuRowCentre(kQuickPlayRow)));
  if (run.WaitForLog("gwTrain - the training offer is open", 10, from) == std::string::npos) return;
  run.WaitForLog("never logged", 1);
  run.Click(l.X(kOfferTurnOffX), l.Y(kOfferTurnOffY));
  EXPECT_NE(run.WaitForLog("gwTrain - Skip to Quick Play", 10, from), std::string::npos)
      << "Skip, Turn Off did not pass the training offer";
}

// From the first start to the quick-play set-up on screen; the log offset of
// the main menu's opening, or npos (reported) when a step never came.
inline size_t OpenQuickPlaySetup(e2e::ProgramRun& run) {
  const size_t at = run.WaitForLog("OpenMainMenu - main menu open", 180);
  if (at == std::string::npos) {
    ADD_FAILURE() << "the main menu never opened";
    return at;
  }
  if (!run.FindWindow()) {
    ADD_FAILURE() << "no window titled Rackhall 4";
    return std::string::npos;
  }
  const Layout l(run);
  AnswerFirstStart(run, l);
  ClickQuickPlay(run, l);
  run.WaitForLog("never logged", 3);
  return at;
}

// On the quick-play set-up, a race to one game: the Match Goal row stepped
// down twice from its default 3 Games. Each click is waited for until the
// row's caption changes (a busy machine may read two quick clicks as one).
inline void SetRaceToOne(e2e::ProgramRun& run) {
  const Layout l(run);
  auto caption = [&]() { return run.Screenshot("e2e-match-goal.png"); };
  for (int step = 0; step < 2; ++step) {
    const e2e::Shot before = caption();
    run.Click(l.X(kMatchGoalLessX), l.Y(kMatchGoalY));
    for (int look = 0; look < 20; ++look) {
      run.WaitForLog("never logged", 0);
      const e2e::Shot after = caption();
      if (after.pixels.empty() || before.pixels.empty()) break;
      // The caption's row only: the pointer moves over the arrow meanwhile.
      const int y0 = (int)(l.Y(kMatchGoalY - 0.012) * after.height),
                y1 = (int)(l.Y(kMatchGoalY + 0.012) * after.height);
      const int x0 = (int)(l.X(100 / kLayoutWidth) * after.width),
                x1 = (int)(l.X(260 / kLayoutWidth) * after.width);
      int changed = 0;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) changed += before.At(x, y) != after.At(x, y) ? 1 : 0;
      if (changed > 50) break;
      run.WaitForLog("never logged", 1);
    }
  }
}

// From the first start to a quick-play game of the default set-up, its table on
// screen; the log offset of the game's start, or npos (reported) when a step
// never came.
inline size_t StartDefaultQuickGame(e2e::ProgramRun& run) {
  size_t at = OpenQuickPlaySetup(run);
  if (at == std::string::npos) return at;
  const Layout l(run);
  run.Click(l.X(kSetupOkX), l.Y(kSetupOkY));
  at = run.WaitForLog("GameProc::NewGame - game type", 120, at);
  if (at == std::string::npos) {
    ADD_FAILURE() << "no game started from quick play";
    return at;
  }
  run.WaitForLog("never logged", 5);
  return at;
}

// The in-game menu's items in the picture: rows of the window (top, bottom)
// where the buttons' right ends show their blue, from the top down.
inline std::vector<std::pair<int, int>> MenuItemRows(const e2e::Shot& shot) {
  std::vector<std::pair<int, int>> rows;
  if (shot.pixels.empty()) return rows;
  const int x0 = (int)(0.63 * shot.width), x1 = (int)(0.645 * shot.width);
  int top = -1;
  for (int y = 0; y <= shot.height; ++y) {
    int blue = 0;
    for (int x = x0; y < shot.height && x < x1; ++x) {
      const uint32_t p = shot.At(x, y);
      blue += Blue(p) > 100 && Blue(p) > Red(p) + 50 ? 1 : 0;
    }
    const bool on = blue * 2 > x1 - x0;
    if (on && top < 0) top = y;
    if (!on && top >= 0) {
      if (y - top >= 10) rows.push_back({top, y});
      top = -1;
    }
  }
  return rows;
}

// The saved-game file of that name anywhere under the folder, or "".
inline std::string FindFile(const std::string& folder, const std::string& name) {
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->path().filename() == name) return it->path().string();
  return "";
}

// From the main menu, Load Game's first row of the saved or the recorded
// files chosen and its OK clicked: the log offset before the OK.
inline size_t LoadFirstFileClicked(e2e::ProgramRun& run, const Layout& l, bool recorded) {
  run.Click(l.X(0.5), l.Y(MenuRowCentre(kLoadGameRow)));
  run.WaitForLog("never logged", 3);
  if (recorded) {
    run.Click(l.X(kRecordedFilesX), l.Y(kRecordedFilesY));
    run.WaitForLog("never logged", 2);
  }
  run.Click(l.X(0.2), l.Y(kFirstFileRowY));
  run.WaitForLog("never logged", 1);
  const size_t from = run.Log().size();
  run.Click(l.X(kSetupOkX), l.Y(kSetupOkY));
  return from;
}

// Save Game's field typed with the name, one key a letter, and its OK
// clicked: the saved file's path once it shows under the documents, or "".
inline std::string SaveGameTyped(e2e::ProgramRun& run, const Layout& l, const std::string& name) {
  run.WaitForLog("never logged", 2);
  for (char c : name) run.Key(std::string(1, c).c_str());
  run.WaitForLog("never logged", 1);
  run.MoveTo(l.X(kSetupOkX) - 0.01, l.Y(kSetupOkY));
  run.Click(l.X(kSetupOkX), l.Y(kSetupOkY));
  std::string saved;
  for (int wait = 0; wait < 20 && saved.empty(); ++wait) {
    run.WaitForLog("never logged", 1);
    saved = FindFile(run.DocumentsFolder(), name + ".rhg");
  }
  return saved;
}

// The quick-play set-up's game list: its box, and the rows of the games in it.
constexpr double kGameBoxX = 0.17, kGameBoxY = 0.435;
// Rows take the height of their strip picture, "QuickPlayGameSelect_Button.tga".
constexpr double kGameListTop = 350 / kLayoutHeight, kGameListRow = 24 / kLayoutHeight;
constexpr int kGameListRows = 16;
// The set-up's Play Mode row and its left arrow.
constexpr double kPlayModeLessX = 43 / kLayoutWidth, kPlayModeY = 176 / kLayoutHeight;

// From the first start through the quick-play set-up with the game of that
// row of the list (against the computer unless the play mode is stepped back,
// a race to one game where the game has games), not yet started; the log
// offset of the main menu's opening, or npos.
inline size_t ChooseQuickGame(e2e::ProgramRun& run, int gameRow, const std::string& shots,
                              int playModeSteps) {
  size_t at = OpenQuickPlaySetup(run);
  if (at == std::string::npos) return at;
  const Layout l(run);
  // The list drops down and a click picks its row (the arrow keys only move
  // the caret, scrolling the rows below the first sixteen into view at the
  // bottom). A key read before the list is open would step the closed box
  // instead, so the keys wait for the open list, and the click for the rows
  // to stop moving.
  const e2e::Shot closed = Settled(run, shots + "-00-game-list.png", 10);
  run.Click(l.X(kGameBoxX), l.Y(kGameBoxY));
  ChangedAndSettled(run, closed, closed.width * closed.height / 50, shots + "-00-game-list.png", 30,
                    {l.X(0.03), l.Y(0.46), l.X(0.32), l.Y(0.95)});
  for (int i = 0; i < gameRow && gameRow >= kGameListRows; ++i) {
    run.Key("Down");
    run.WaitForLog("never logged", 0);
  }
  Settled(run, shots + "-00-game-list.png", 10);
  const int shown = gameRow < kGameListRows ? gameRow : kGameListRows - 1;
  run.Click(l.X(kGameBoxX), l.Y(kGameListTop + kGameListRow * (shown + 0.5)));
  run.WaitForLog("never logged", 2);
  SetRaceToOne(run);
  // The Play Mode row steps back from "Computer Opponent" ("Play Another Human" one step back).
  for (int i = 0; i < playModeSteps; ++i) {
    run.Click(l.X(kPlayModeLessX), l.Y(kPlayModeY));
    run.WaitForLog("never logged", 1);
  }
  run.WaitForLog("never logged", 1);
  run.Screenshot(shots + "-01-setup.png");
  return at;
}

// The same set-up, then OK: the log offset of the game's start, or npos. A
// game type other than the one expected (when one is given) is reported: a
// step the program read late would pick a neighbouring row.
inline size_t StartQuickGame(e2e::ProgramRun& run, int gameRow, const std::string& shots,
                             int playModeSteps = 0, int gameType = -1) {
  size_t at = ChooseQuickGame(run, gameRow, shots, playModeSteps);
  if (at == std::string::npos) return at;
  const Layout l(run);
  run.Click(l.X(kSetupOkX), l.Y(kSetupOkY));
  const std::string started = "GameProc::NewGame - game type ";
  at = run.WaitForLog(started, 120, at);
  if (at == std::string::npos) {
    ADD_FAILURE() << "no game started from quick play";
    return at;
  }
  const int type = std::atoi(run.Log().c_str() + at);
  if (gameType >= 0 && type != gameType)
    ADD_FAILURE() << "quick play started game type " << type << ", not " << gameType << " (row " << gameRow
                  << "): " << shots << "-00-game-list.png, " << shots << "-01-setup.png";
  return at;
}

}  // namespace play
