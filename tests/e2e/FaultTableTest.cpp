// The game as a hostile tester meets it: a second copy started beside it,
// SIGTERM in a match, files in the way of its folders, damaged or newer
// players files, cut-off saves, missing program content. Each row runs the
// real program in folders of its own and checks what the player is told and
// that nothing else was lost (the files compared before and after).
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/PlayHelpers.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/support/Skip.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

using play::Layout;
using play::SaveLog;

void Idle(e2e::ProgramRun& run, int seconds) { run.WaitForLog("never logged", seconds); }

std::string Header(int32_t version, int32_t count) {
  std::string s(8, '\0');
  std::memcpy(&s[0], &version, 4);
  std::memcpy(&s[4], &count, 4);
  return s;
}

// Starts the program and waits for its first menu; false (reported) when it never came.
bool StartToTheMenu(e2e::ProgramRun& run, size_t* menu) {
  std::string why;
  if (!run.Usable(&why)) {
    ADD_FAILURE() << why;
    return false;
  }
  run.SkipFirstStart();
  EXPECT_TRUE(run.Start({"-debug5"}));
  *menu = run.WaitForLog("OpenMainMenu - main menu open", 180);
  EXPECT_NE(*menu, std::string::npos) << "the main menu never opened";
  return *menu != std::string::npos;
}

void CloseAndExpectAClean(e2e::ProgramRun& run) {
  run.Signal(SIGTERM);
  EXPECT_EQ(run.Wait(90), 0) << "the program did not close cleanly";
}

// Two starts a second apart, then a second start while the first cannot
// answer (stopped): the second says so and ends; the first lives on, takes
// the late request without dying of SIGPIPE, and answers the next start.
TEST(FaultTable, ASecondStartNeverEndsTheFirst) {
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  SaveLog keep{run, "e2e-fault-second-start.log"};
  run.SkipFirstStart();
  ASSERT_TRUE(run.Start({"-debug5"}));
  Idle(run, 1);
  const pid_t early = run.Spawn({"-debug5"});
  ASSERT_GT(early, 0);
  int code = e2e::ProgramRun::WaitFor(early, 40);
  if (code == -1000) {
    // The first was still starting: the second said so in a box and waits for OK.
    EXPECT_NE(run.WaitForLog("AppExists - the running instance did not answer", 1), std::string::npos);
    kill(early, SIGKILL);
    code = e2e::ProgramRun::WaitFor(early, 10);
  }
  ASSERT_NE(run.WaitForLog("WinMain - Run", 180), std::string::npos) << "the first copy never ran";
  EXPECT_EQ(run.Wait(3), -1000) << "the first copy ended";

  // Stopped, the first cannot answer within the second's wait.
  run.Signal(SIGSTOP);
  const size_t from = run.Log().size();
  const pid_t late = run.Spawn({});
  ASSERT_GT(late, 0);
  const size_t told = run.WaitForLog("AppExists - the running instance did not answer", 60, from);
  EXPECT_NE(told, std::string::npos) << "the second start did not say why it ends";
  bool boxShown = false;
  // Up to 20 s: the sanitized copy puts its box up late on a busy machine.
  for (int i = 0; i < 400 && !boxShown; ++i, Idle(run, 0)) boxShown = run.HasWindowTitled("Already Running");
  EXPECT_TRUE(boxShown) << "no box for the player";
  // Its OK ends the refused start with a failure status.
  int lateCode = -1000;
  for (int i = 0; i < 10 && lateCode == -1000; ++i) {
    run.KeyInWindowTitled("Already Running", "Return");
    lateCode = e2e::ProgramRun::WaitFor(late, 5);
  }
  EXPECT_EQ(lateCode, 1) << "the refused start did not end with a failure status";
  if (lateCode == -1000) {
    kill(late, SIGKILL);
    e2e::ProgramRun::WaitFor(late, 10);
  }
  run.Signal(SIGCONT);
  // The first takes the request the second left behind, and lives on.
  EXPECT_EQ(run.Wait(5), -1000) << "the first copy ended when it answered a start that gave up";

  // A start it can answer is handed over, and ends without a box.
  const size_t before = run.Log().size();
  const pid_t third = run.Spawn({});
  EXPECT_EQ(e2e::ProgramRun::WaitFor(third, 60), 0);
  EXPECT_NE(run.WaitForLog("AppExists - another copy runs for this user: handing over to it", 1, before),
            std::string::npos);
  EXPECT_EQ(run.Log().find("did not answer", before), std::string::npos);
  CloseAndExpectAClean(run);
}

// SIGTERM (logout, shut-down) in a match: no "Quit Match?" nobody would
// answer; the match ends as a quit ends it, the files are written, and the
// program exits.
TEST(FaultTable, SigtermDuringAMatchQuitsItAndExits) {
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  SaveLog keep{run, "e2e-fault-sigterm.log"};
  run.SkipFirstStart();
  ASSERT_TRUE(run.Start({"-debug5"}));
  const size_t game = play::StartDefaultQuickGame(run);
  ASSERT_NE(game, std::string::npos);
  const size_t from = run.Log().size();
  run.Signal(SIGTERM);
  EXPECT_EQ(run.Wait(90), 0) << "the program did not end on SIGTERM";
  const std::string log = run.Log();
  EXPECT_NE(log.find("WM_CLOSE - the session ends", from), std::string::npos);
  EXPECT_NE(log.find("WM_CLOSE - end", from), std::string::npos);
  EXPECT_EQ(log.find("Message box - Quit Match?", from), std::string::npos);
  // What a quit keeps: the players and the preferences, written on the way out.
  EXPECT_TRUE(fs::exists(run.DataFolder() + "/players.sts"));
}

// A file where the saved-games folder should be: Save Game says why and
// stays open; the file in the way is untouched and nothing lands elsewhere.
TEST(FaultTable, AFileInPlaceOfTheSaveFolderFailsTheSaveWithABox) {
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  SaveLog keep{run, "e2e-fault-save-folder.log"};
  const std::string blocked = run.DocumentsFolder() + "/Brennick/Rackhall 4/dezoriv/user";
  fs::create_directories(fs::path(blocked).parent_path());
  rhtest::WriteWholeFile(blocked, "in the way");
  run.SkipFirstStart();
  ASSERT_TRUE(run.Start({"-debug5"}));
  ASSERT_NE(play::StartDefaultQuickGame(run), std::string::npos);
  ASSERT_TRUE(play::OpenSaveDialog(run, "e2e-fault-save-00-dialog.png")) << "Save Game never opened";
  Idle(run, 2);
  for (const char* key : {"p", "r", "o", "b", "e"}) run.Key(key);
  Idle(run, 1);
  const size_t from = run.Log().size();
  const Layout l(run);
  run.Click(l.X(play::kSetupOkX), l.Y(play::kSetupOkY));
  EXPECT_NE(
      run.WaitForLog("Message box - Save Game - Can't Save Game File probe (Not a directory)", 30, from),
      std::string::npos);
  run.Key("Return");
  Idle(run, 2);
  // The dialog is still up over the table, ready for another name.
  const e2e::Shot shot = run.Screenshot("e2e-fault-save-01-kept.png");
  ASSERT_FALSE(shot.pixels.empty());
  EXPECT_LT(shot.Count(0.2, 0.45, 0.8, 0.8, play::Cloth), shot.width * shot.height / 20)
      << "the save dialog closed: " << shot.path;
  EXPECT_EQ(rhtest::ReadWholeFile(blocked), "in the way");
  EXPECT_FALSE(fs::exists("/probe.rhg"));
  EXPECT_EQ(play::FindFile(run.DocumentsFolder(), "probe.rhg"), "");
  CloseAndExpectAClean(run);
}

// One players-file record (version 6): a local player, ratings 1500, no career.
std::string Record(const char* name, int16_t kind) {
  std::string r(4580, '\0');
  std::memcpy(&r[0], name, std::strlen(name));
  std::memcpy(&r[128], &kind, 2);
  const int16_t noCareer = -1;
  std::memcpy(&r[234], &noCareer, 2);
  for (int b = 0; b < 31; ++b) {
    const int32_t rating = 1500;
    std::memcpy(&r[240 + 140 * b], &rating, 4);
  }
  return r;
}

struct PlayersRow {
  const char* name;                                         // also names the row's log and picture
  std::string main, backup;                                 // empty: no such file
  std::string notice;                                       // the box's text
  std::vector<std::pair<std::string, std::string>> keptAs;  // file -> the bytes it must hold
};

// The players file and its backup as the start finds them: what cannot be
// read is set aside under a name that says why (never overwritten), the
// backup is tried, and the player is told which copy was used.
TEST(FaultTable, PlayersFilesThatCannotBeReadAreSetAsideAndTold) {
  const std::string good = Header(6, 0);
  const std::string newer = Header(7, 1) + std::string(4580, 'n');
  const std::string sound = Header(6, 2) + Record("Ann", 0) + Record("Bob", 0);
  const std::string oneDamaged = Header(6, 2) + Record("Ann", 0) + Record("Bob", 0x7700);
  const std::string four =
      Header(6, 4) + Record("Ann", 0) + Record("Bob", 0) + Record("Cy", 0) + Record("Di", 0);
  const std::string countCut = Header(6, 1) + four.substr(8);
  const std::vector<PlayersRow> rows = {
      {"count",
       countCut,
       four,
       "The players file could not be read (it is damaged). It was kept as \"players.sts.damaged\" and the "
       "players were read from the backup \"players.sts.bak\".",
       {{"players.sts.damaged", countCut}}},
      {"record",
       oneDamaged,
       sound,
       "The record of the player \"Bob\" in the players file is damaged: it was read from the backup "
       "\"players.sts.bak\". The other players were kept, and the damaged file as \"players.sts.damaged\".",
       {{"players.sts.damaged", oneDamaged}}},
      {"newer",
       newer,
       good,
       "The players file could not be read (it was written by a newer version of Rackhall 4). It was kept as "
       "\"players.sts.newer\" and the players were read from the backup \"players.sts.bak\".",
       {{"players.sts.newer", newer}}},
      {"both-damaged",
       "junk",
       "junk2",
       "Neither the players file (it is damaged) nor its backup (it is damaged) could be read. They were "
       "kept as "
       "\"players.sts.damaged\" and \"players.sts.bak.damaged\"; the game starts with the default players.",
       {{"players.sts.damaged", "junk"}, {"players.sts.bak.damaged", "junk2"}}},
  };
  for (const PlayersRow& row : rows) {
    SCOPED_TRACE(row.name);
    e2e::ProgramRun run;
    std::string why;
    if (!run.Usable(&why)) RH_SKIP() << why;
    SaveLog keep{run, std::string("e2e-fault-players-") + row.name + ".log"};
    fs::create_directories(run.DataFolder());
    rhtest::WriteWholeFile(run.DataFolder() + "/players.sts", row.main);
    rhtest::WriteWholeFile(run.DataFolder() + "/players.sts.bak", row.backup);
    size_t menu = 0;
    if (!StartToTheMenu(run, &menu)) continue;
    EXPECT_NE(run.WaitForLog("Message box - Players - " + row.notice, 30), std::string::npos);
    if (run.FindWindow()) {
      const e2e::Shot shot = run.Screenshot(std::string("e2e-fault-players-") + row.name + ".png");
      EXPECT_FALSE(shot.pixels.empty());
    }
    for (const auto& [file, bytes] : row.keptAs)
      EXPECT_TRUE(rhtest::ReadWholeFile(run.DataFolder() + "/" + file) == bytes) << file;
    // A sound backup is never replaced by the damaged file (the close's own
    // saves rotate a sound file of theirs into it afterwards).
    if (row.backup.size() > 8) {
      EXPECT_TRUE(rhtest::ReadWholeFile(run.DataFolder() + "/players.sts.bak") == row.backup);
    }
    CloseAndExpectAClean(run);
    // The close wrote a players file of its own beside the kept ones, which stay as they were.
    EXPECT_TRUE(fs::exists(run.DataFolder() + "/players.sts"));
    for (const auto& [file, bytes] : row.keptAs)
      EXPECT_TRUE(rhtest::ReadWholeFile(run.DataFolder() + "/" + file) == bytes)
          << file << " after the close";
  }
}

// A preferences file the close wrote, then damaged: every line that parses is
// kept, a lost "Installed" is no first run (no graphics test), the box names
// (or counts) exactly what went back to its default, and the damaged file is
// kept as it was, before and after the close.
TEST(FaultTable, ADamagedPreferencesFileKeepsWhatParsesAndTellsWhatWasReset) {
  struct Row {
    const char* name;
    std::string (*damage)(const std::string& good);
    const char* notice;  // the box's whole text; null: counted ("N settings could not be read")
    bool musicKept;
  };
  const Row rows[] = {
      {"lines",
       [](const std::string& good) { return good + "number \"Music Volume\" loud\n\x01\x02 cut off"; },
       "The preferences file \"Current Version\" was damaged. The setting \"Music Volume\" could not be read "
       "and is back to its default. 1 line could not be read at all. Every other setting was kept, and the "
       "damaged file as \"Current Version.bad\".",
       true},
      {"installed",
       [](const std::string& good) {
         std::string d = good;
         const size_t at = d.find("number \"Installed\" 1");
         d.insert(at + std::strlen("number \"Installed\" 1"), "\x01");
         return d;
       },
       "The preferences file \"Current Version\" was damaged. Every setting was kept, and the damaged file "
       "as "
       "\"Current Version.bad\".",
       true},
      {"cut",
       [](const std::string& good) { return good.substr(0, good.find("number \"Music Volume\" 4") + 22); },
       nullptr, false},
      {"empty", [](const std::string&) { return std::string(); }, nullptr, false},
  };
  // The file as a close writes it, every value in name order, with the
  // player's own music volume.
  std::string good;
  {
    e2e::ProgramRun first;
    std::string why;
    if (!first.Usable(&why)) RH_SKIP() << why;
    SaveLog keep{first, "e2e-fault-preferences-first.log"};
    first.SkipFirstStart();
    ASSERT_TRUE(first.Start({"-debug5"}));
    ASSERT_NE(first.WaitForLog("OpenMainMenu - main menu open", 180), std::string::npos);
    CloseAndExpectAClean(first);
    good = rhtest::ReadWholeFile(first.PreferencesFile());
    const size_t at = good.find("number \"Music Volume\" 100\n");
    ASSERT_NE(at, std::string::npos) << good;
    good.replace(at, std::strlen("number \"Music Volume\" 100"), "number \"Music Volume\" 40");
  }
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    e2e::ProgramRun run;
    std::string why;
    if (!run.Usable(&why)) RH_SKIP() << why;
    SaveLog keep{run, std::string("e2e-fault-preferences-") + row.name + ".log"};
    run.SkipFirstStart();
    const std::string damaged = row.damage(good);
    rhtest::WriteWholeFile(run.PreferencesFile(), damaged);
    ASSERT_TRUE(run.Start({"-debug5"}));
    ASSERT_NE(run.WaitForLog("OpenMainMenu - main menu open", 180), std::string::npos);
    const std::string head =
        "Message box - Preferences - The preferences file \"Current Version\" was damaged.";
    const size_t box = run.WaitForLog(head, 30);
    ASSERT_NE(box, std::string::npos);
    const size_t begin = run.Log().rfind(head, box);
    const std::string shown = run.Log().substr(begin, run.Log().find('\n', begin) - begin);
    if (row.notice) {
      EXPECT_EQ(shown, std::string("Message box - Preferences - ") + row.notice);
    } else {
      EXPECT_NE(
          shown.find(" settings could not be read and were reset to their defaults (the log names them)."),
          std::string::npos)
          << shown;
      EXPECT_NE(run.Log().find("values back at their defaults"), std::string::npos);
    }
    EXPECT_EQ(run.Log().find("GPF Setting"), std::string::npos) << "a damaged file is no first run";
    EXPECT_TRUE(rhtest::ReadWholeFile(run.PreferencesFile() + ".bad") == damaged);
    CloseAndExpectAClean(run);
    EXPECT_TRUE(rhtest::ReadWholeFile(run.PreferencesFile() + ".bad") == damaged);
    const std::string after = rhtest::ReadWholeFile(run.PreferencesFile());
    EXPECT_NE(after.find("number \"Installed\" 1"), std::string::npos);
    EXPECT_NE(after.find(row.musicKept ? "number \"Music Volume\" 40\n" : "number \"Music Volume\" 100\n"),
              std::string::npos);
  }
}

// A damaged high-score table and a damaged store file: each told in a box
// naming the file, each kept aside as it was, the entries that read kept.
TEST(FaultTable, DamagedScoresAndStoreFilesAreKeptAsideAndTold) {
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  SaveLog keep{run, "e2e-fault-scores-store.log"};
  // Two entries, the second cut off by its last 40 bytes.
  std::string scores = Header(1, 2);
  for (const char* name : {"Ann! Zararor Career! 9-Ball! Easy", "Bob! Zararor Career! 8-Ball! Hard"}) {
    std::string e(140, '\0');
    std::memcpy(&e[0], name, std::strlen(name));
    const int32_t money = 5000, game = 2, difficulty = 0;
    std::memcpy(&e[128], &money, 4);
    std::memcpy(&e[132], &game, 4);
    std::memcpy(&e[136], &difficulty, 4);
    scores += e;
  }
  scores.resize(scores.size() - 40);
  fs::create_directories(run.DataFolder() + "/dezoriv/profile");
  rhtest::WriteWholeFile(run.DataFolder() + "/dezoriv/profile/scores.bin", scores);
  fs::create_directories(run.DataFolder() + "/store");
  const std::string store = "garbage that is no store state\n";
  rhtest::WriteWholeFile(run.DataFolder() + "/store/user.txt", store);
  size_t menu = 0;
  if (!StartToTheMenu(run, &menu)) return;
  EXPECT_NE(
      run.WaitForLog("Message box - High Scores - The high scores file \"scores.bin\" could not be read "
                     "(it is damaged). It was kept as \"scores.bin.damaged\". The 1 score that could be "
                     "read was kept.",
                     30),
      std::string::npos);
  EXPECT_NE(run.WaitForLog("Message box - Store - The store file \"user.txt\" is damaged", 30),
            std::string::npos);
  EXPECT_TRUE(rhtest::ReadWholeFile(run.DataFolder() + "/dezoriv/profile/scores.bin.damaged") == scores);
  EXPECT_TRUE(rhtest::ReadWholeFile(run.DataFolder() + "/store/user.txt.damaged") == store);
  CloseAndExpectAClean(run);
  EXPECT_TRUE(rhtest::ReadWholeFile(run.DataFolder() + "/dezoriv/profile/scores.bin.damaged") == scores);
  EXPECT_TRUE(rhtest::ReadWholeFile(run.DataFolder() + "/store/user.txt.damaged") == store);
}

// Preferences that cannot be written at the close (the file's temporary name
// taken by a folder): a box says so before the program ends; the file stays
// as it was.
TEST(FaultTable, PreferencesThatCannotBeWrittenAreToldAtTheClose) {
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  SaveLog keep{run, "e2e-fault-preferences-unwritten.log"};
  run.SkipFirstStart();
  fs::create_directories(run.PreferencesFile() + ".tmp");
  const std::string before = rhtest::ReadWholeFile(run.PreferencesFile());
  ASSERT_TRUE(run.Start({"-debug5"}));
  ASSERT_NE(run.WaitForLog("OpenMainMenu - main menu open", 180), std::string::npos);
  run.Signal(SIGTERM);
  bool boxShown = false;
  for (int i = 0; i < 60 && !boxShown; ++i, Idle(run, 1))
    boxShown = run.HasWindowTitled("Preferences Not Saved");
  EXPECT_TRUE(boxShown) << "no box at the close";
  int code = -1000;
  for (int i = 0; i < 10 && code == -1000; ++i) {
    run.KeyInWindowTitled("Preferences Not Saved", "Return");
    code = run.Wait(10);
  }
  EXPECT_EQ(code, 0);
  if (code == -1000) {
    run.Signal(SIGKILL);
    run.Wait(10);
  }
  EXPECT_NE(run.Log().find("cannot be written (Is a directory)"), std::string::npos);
  EXPECT_TRUE(rhtest::ReadWholeFile(run.PreferencesFile()) == before);
}

// What a save killed between its temporary's write and the rename leaves
// behind goes at the next start; the files themselves are as they were.
TEST(FaultTable, TemporariesOfACutOffSaveGoAtTheNextStart) {
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  SaveLog keep{run, "e2e-fault-temporaries.log"};
  const std::string saves = run.DocumentsFolder() + "/Brennick/Rackhall 4/dezoriv/user";
  fs::create_directories(saves);
  fs::create_directories(run.DataFolder());
  const std::string game(4096, 'g');
  rhtest::WriteWholeFile(saves + "/kept.rhg", game);
  const std::vector<std::string> stale = {saves + "/kept.rhg.tmp-Qw3rT9",
                                          run.DataFolder() + "/players.sts.tmp-a1B2c3"};
  for (const std::string& f : stale) rhtest::WriteWholeFile(f, "cut off");
  size_t menu = 0;
  ASSERT_TRUE(StartToTheMenu(run, &menu));
  for (const std::string& f : stale) EXPECT_FALSE(fs::exists(f)) << f;
  EXPECT_EQ(rhtest::ReadWholeFile(saves + "/kept.rhg"), game);
  EXPECT_NE(run.Log().find("temporary file(s) of a cut-off save removed"), std::string::npos);
  CloseAndExpectAClean(run);
}

// A program folder of the test's own: the build's content linked in, one
// archive left out, the executable copied (it finds its folder through its own path).
std::string ProgramFolderWithout(const std::string& game, const std::string& root,
                                 const std::string& missing) {
  for (auto it = fs::recursive_directory_iterator(game); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path rel = fs::relative(it->path(), game);
    const fs::path to = fs::path(root) / rel;
    if (rel == missing) {
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    if (it->is_directory()) {
      fs::create_directories(to);
    } else if (rel == "rackhall4") {
      fs::copy_file(it->path(), to);
    } else {
      fs::create_symlink(it->path(), to);
    }
  }
  return root + "/rackhall4";
}

// Without the front end's or the table's archives, or with one damaged, the
// start shows the re-install box (not a black window or an invisible table),
// and its OK closes the program with a status that says the start failed.
TEST(FaultTable, MissingProgramContentGetsTheReinstallBoxAndEndsTheStart) {
  const std::string game = rhtest::BinaryDir() + "/game";
  struct Row {
    const char* archive;
    bool damaged;  // a file of junk in its place, else none at all
  };
  const Row rows[] = {{"art/ui/res.ark", false},
                      {"shader/shader.ark", false},
                      {"art/misc/misc.ark", false},
                      {"art/balls/balls.ark", false},
                      {"shader/shader.ark", true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.archive) + (row.damaged ? " damaged" : " missing"));
    e2e::ProgramRun run;
    std::string why;
    if (!run.Usable(&why)) RH_SKIP() << why;
    if (!fs::exists(fs::path(game) / row.archive)) RH_SKIP() << "no built program folder";
    rhtest::TempDir folder;
    run.UseProgram(ProgramFolderWithout(game, folder.str(), row.archive));
    if (row.damaged) rhtest::WriteWholeFile(folder.str() + "/" + row.archive, std::string(4096, 'j'));
    SaveLog keep{run, std::string("e2e-fault-") + (row.damaged ? "damaged-" : "missing-") +
                          fs::path(row.archive).filename().string() + ".log"};
    run.SkipFirstStart();
    ASSERT_TRUE(run.Start({"-debug5"}));
    const std::string line =
        std::string("Program content - ") + row.archive + " is " + (row.damaged ? "damaged" : "missing");
    EXPECT_NE(run.WaitForLog(line, 180), std::string::npos);
    bool boxShown = false;
    for (int i = 0; i < 60 && !boxShown; ++i, Idle(run, 1))
      boxShown = run.HasWindowTitled("File Read Failed");
    EXPECT_TRUE(boxShown) << "no re-install box";
    int code = -1000;
    for (int i = 0; i < 10 && code == -1000; ++i) {
      run.KeyInWindowTitled("File Read Failed", "Return");
      code = run.Wait(10);
    }
    EXPECT_EQ(code, 1) << "the start did not end with a failure status after the box";
    EXPECT_NE(run.Log().find("the start was refused: ending with a failure status"), std::string::npos);
    if (code == -1000) {
      run.Signal(SIGKILL);
      run.Wait(10);
    }
  }
}

// A saved game damaged on disk and loaded from Load Game: the box names the
// file and the reader's reason (the same the log gives), the file is left as
// it was, and the main menu takes the next load. One row a kind of damage.
TEST(FaultTable, ADamagedSavedGameIsToldWithItsReasonAndKept) {
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  run.SkipFirstStart();
  ASSERT_TRUE(run.Start({"-debug5"}));
  SaveLog saveLog{run, "e2e-fault-savedgame-message.log"};
  // Against another player at this computer: no computer's turn refuses the save.
  ASSERT_NE(play::StartQuickGame(run, 0, "e2e-fault-savedgame", 1), std::string::npos);
  const Layout l(run);
  ASSERT_TRUE(play::OpenSaveDialog(run, "e2e-fault-savedgame-00-save.png"));
  const std::string saved = play::SaveGameTyped(run, l, "keepme");
  ASSERT_FALSE(saved.empty()) << "no keepme.rhg under " << run.DocumentsFolder();
  Idle(run, 2);
  const size_t asked = play::PressWhenAvailable(run, "q", 593, 25, "Quit Match?");
  ASSERT_NE(asked, std::string::npos);
  run.Key("Return");
  ASSERT_NE(run.WaitForLog("OpenMainMenu - main menu open", 120, asked), std::string::npos);
  Idle(run, 3);
  run.Click(l.X(play::kSetupCancelX), l.Y(play::kSetupOkY));
  Idle(run, 2);
  const std::string good = rhtest::ReadWholeFile(saved);
  ASSERT_GT(good.size(), 200u);

  struct Row {
    const char* kind;
    std::string bytes;
    const char* reason;  // null: whatever the reader logged
  };
  std::string newer = good;
  newer[2] = 0x3A;  // the version word past the newest this reader knows
  std::string flipped = good;
  for (size_t i = good.size() * 6 / 10; i < good.size() * 7 / 10; ++i) flipped[i] = char(0xFF);
  const Row rows[] = {
      {"cut", good.substr(0, good.size() * 7 / 10), nullptr},
      {"flipped", flipped, nullptr},
      {"newer", newer, "unknown format or version"},
      {"empty", "", "the file is empty"},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    rhtest::WriteWholeFile(saved, row.bytes);
    const size_t from = play::LoadFirstFileClicked(run, l, false);
    const std::string head =
        "Message box - Load Game - Can't Load Game File keepme.rhg: it could not be read (";
    const size_t box = run.WaitForLog(head, 60, from);
    ASSERT_NE(box, std::string::npos) << "no box naming the file and a reason";
    const std::string log = run.Log();
    const std::string reason = log.substr(box, log.find(')', box) - box);
    const std::string refusal = "Match state record refused - ";
    const size_t logged = log.rfind(refusal, box);
    ASSERT_NE(logged, std::string::npos);
    EXPECT_EQ(reason, log.substr(logged + refusal.size(), reason.size()))
        << "the box tells the reader's reason";
    if (row.reason) {
      EXPECT_EQ(reason, row.reason);
    }
    EXPECT_NE(log.find(". The file was left as it is.", box), std::string::npos);
    run.Screenshot("e2e-fault-savedgame-" + std::to_string(++n) + "-" + row.kind + ".png");
    run.Key("Return");
    Idle(run, 2);
    EXPECT_EQ(rhtest::ReadWholeFile(saved), row.bytes) << "the file was changed";
    EXPECT_EQ(run.Log().find("GameProc::NewGame", from), std::string::npos) << "a game started";
  }
  // The good file again: it loads, from the same menu.
  rhtest::WriteWholeFile(saved, good);
  const size_t from = play::LoadFirstFileClicked(run, l, false);
  EXPECT_NE(run.WaitForLog("(loaded game) - tableIdx", 120, from), std::string::npos)
      << "the menu took no load";
  CloseAndExpectAClean(run);
}

}  // namespace

namespace {

// A file dropped on the window that does not load gets the box a load from the
// menu gives, naming the file and the reader's reason, and the file is kept;
// no game starts. The drop comes through the X drag-and-drop protocol.
TEST(FaultTable, ADroppedFileThatDoesNotLoadIsToldAndKept) {
  e2e::ProgramRun run;
  size_t menu = 0;
  if (!StartToTheMenu(run, &menu)) return;
  SaveLog saveLog{run, "e2e-fault-drop-message.log"};
  ASSERT_TRUE(run.FindWindow());
  const Layout l(run);
  Idle(run, 2);
  struct Row {
    const char* file;
    std::string bytes;
    const char* box;  // up to the reason
    const char* reason;
  };
  const Row rows[] = {
      {"dropped game.rhg", "", "Message box - Load Game - Can't Load Game File dropped game.rhg",
       "the file is empty"},
      {"dropped game.rhg", std::string(3000, '\x5A'),
       "Message box - Load Game - Can't Load Game File dropped game.rhg", nullptr},
      {"dropped.rhr", std::string(3000, '\x5A'),
       "Message box - Load Recording - Can't Load Recorded File dropped.rhr", nullptr},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    const std::string path = run.DocumentsFolder() + "/" + row.file;
    rhtest::WriteWholeFile(path, row.bytes);
    const size_t from = run.Log().size();
    std::string why;
    ASSERT_TRUE(run.DropFile(path, &why)) << why;
    const size_t box = run.WaitForLog(row.box, 60, from);
    ASSERT_NE(box, std::string::npos) << "no box naming the dropped file";
    const std::string log = run.Log();
    const std::string line = log.substr(box, log.find('\n', box) - box);
    if (row.reason) {
      EXPECT_NE(line.find(std::string(": it could not be read (") + row.reason + ")"), std::string::npos)
          << line;
      EXPECT_NE(line.find(". The file was left as it is."), std::string::npos) << line;
    }
    const e2e::Shot shot = play::WaitForBox(run, l, "e2e-fault-drop-" + std::to_string(++n) + ".png");
    EXPECT_GT(shot.Count(l.X(play::kBoxTitleLeft), l.Y(play::kBoxTitleTop), l.X(play::kBoxTitleRight),
                         l.Y(play::kBoxTitleBottom), play::Bright),
              150)
        << "no box on the screen: " << shot.path;
    run.Key("Return");
    EXPECT_NE(run.WaitForLog("OpenMainMenu - main menu open", 60, box), std::string::npos)
        << "the menu did not come back";
    Idle(run, 2);
    EXPECT_EQ(rhtest::ReadWholeFile(path), row.bytes) << "the file was changed";
    EXPECT_EQ(run.Log().find("GameProc::NewGame", from), std::string::npos) << "a game started";
    fs::remove(path);
  }
  CloseAndExpectAClean(run);
}

}  // namespace
