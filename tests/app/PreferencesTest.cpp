/*
 * Writes the text of a registry key to its file, runs the start-up read or the write at close on
 * it, and compares the settings, the carried values, the log, the message boxes and the text
 * written back. A full start is RegCheckCopyOnlineToOffline and then ReadPreferencesFromRegistry;
 * tests that need only the reading go straight to the second. What was read lives in globals
 * shared by reader and writer, so a test that plays a second start calls ResetRegistryRunState in
 * between. Views and keys have owners of their own, which must exist before the stored values are
 * applied to them.
 */
#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Registry.h"
#include "app/WinMain.h"
#include "app/keys/CommandTable.h"
#include "app/keys/KeymapStore.h"
#include "engine/prefs/UserPrefs.h"
#include "match/control/AdversaryControl.h"
#include "match/control/Control.h"
#include "platform/registry/rhRegistryKey.h"
#include "render/camera/ViewControl.h"
#include "tests/app/AppFixture.h"

namespace {

using Preferences = AppFixture;

// The newline is part of the match, so a value of 1 is not found in a line that ends in 10. The
// start of the line is not checked.
bool Has(const std::string& text, const std::string& line) {
  return text.find(line + "\n") != std::string::npos;
}

TEST_F(Preferences, AFirstRunKeepsTheDefaultsAndTheFirstCloseWritesEveryValue) {
  // Neither key exists: both are made, the online one copied (empty).
  EXPECT_TRUE(RegCheckCopyOnlineToOffline());
  ASSERT_TRUE(ReadPreferencesFromRegistry(nullptr));
  EXPECT_TRUE(IsFirstRun());
  EXPECT_EQ(g_UserPrefs->Get(UP_FPS_LIMIT), 120);
  EXPECT_EQ(g_UserPrefs->Get(UP_SHOOT_DISTANCE), 35);
  ASSERT_TRUE(WritePreferencesToRegistry());
  const std::string key = KeyText();
  EXPECT_TRUE(Has(key, "number \"Installed\" 1")) << key;
  EXPECT_TRUE(Has(key, "binary \"Game Running\" 00000000"));
  EXPECT_TRUE(Has(key, "number \"Music Volume\" 100"));
  // Binary values are written byte by byte, lowest first, so 01000000 is a four-byte 1.
  EXPECT_TRUE(Has(key, "binary \"Auto Lineup\" 01000000"));
  EXPECT_TRUE(Has(key, "binary \"Ansiotropic\" 00000000"));
  EXPECT_TRUE(Has(key, "number \"FPS Limit\" 120"));
  EXPECT_TRUE(Has(key, "string \"Window Rect\" \"0 0 1040 800\""));
  EXPECT_TRUE(Has(key, "string \"Client Rect\" \"0 0 1024 768\""));
  EXPECT_TRUE(Has(key, "number \"Full Screen Bit Depth\" 16"));
  EXPECT_TRUE(Has(key, "number \"UISFX Volume\" 100"));
}

TEST_F(Preferences, EachValueIsReadByItsTypeAndAMistypedOneKeepsItsDefault) {
  // Good and bad entries are mixed on purpose: each bad one must fall back alone while its
  // neighbours are still read.
  WriteKey(
      "number \"Installed\" 1\n"
      "number \"Mouse Velocity Comp\" 2\n"
      "binary \"Music Volume\" 1e000000\n"  // stored as the wrong type
      "number \"Effects Volume\" 30\n"
      "binary \"Table Color\" 03000000\n"
      "binary \"VSync\" 0000\n"  // too short
      "number \"Full Screen Refresh\" 75\n"
      "string \"Window Rect\" \"10 20 1210 900\"\n"
      "string \"Client Rect\" \"garbage\"\n");
  log.Logged();
  ReadPreferencesFromRegistry(nullptr);
  EXPECT_FALSE(IsFirstRun());
  EXPECT_FALSE(IsMouseVelocityCompMissing());
  EXPECT_EQ(g_UserPrefs->Get(UP_MUSIC_VOLUME), 100);
  EXPECT_EQ(g_UserPrefs->Get(UP_EFFECTS_VOLUME), 30);
  EXPECT_EQ(g_UserPrefs->Get(UP_TABLE_COLOR), 3);
  // Two bytes are no four-byte value, so the default of 1 stays rather than the stored zeros.
  EXPECT_EQ(g_UserPrefs->Get(UP_VSYNC), 1);
  EXPECT_EQ(g_UserPrefs->Get(UP_MOUSE_VELOCITY_COMP), 2);
  EXPECT_EQ(g_VideoSettings.fullScreenRefresh, 75);
  EXPECT_EQ(g_VideoSettings.windowRect.right, 1210);
  EXPECT_EQ(g_VideoSettings.clientRect.right, 1024);
  EXPECT_NE(log.Logged().find("Warning, registry field missing"), std::string::npos);
  // The refresh rate is always stored as 0.
  WritePreferencesToRegistry();
  EXPECT_TRUE(Has(KeyText(), "number \"Full Screen Refresh\" 0"));
}

// A stored rectangle is used only when its corners are on the screens and in
// order; anything else keeps the default, and the window's size never overflows.
TEST_F(Preferences, DamagedRectanglesKeepTheDefaults) {
  // In turn: a width that overflows 32 bits, a number too large for 32 bits, a corner beyond
  // 32767, left and right swapped, top and bottom swapped, a number short, and text in place of
  // the last number.
  const char* bad[] = {"-2147483648 0 2147483647 800",
                       "0 0 99999999999 800",
                       "0 0 40000 800",
                       "1200 0 100 800",
                       "0 900 1040 100",
                       "0 0 1040",
                       "0 0 1040 +x"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    WriteKey(std::string("number \"Installed\" 1\nstring \"Window Rect\" \"") + text +
             "\"\nstring \"Client Rect\" \"" + text + "\"\n");
    // Each round starts from the defaults again, so that a rectangle kept from the round before
    // cannot pass for a default.
    ResetPreferences();
    log.Logged();
    ReadPreferencesFromRegistry(nullptr);
    EXPECT_EQ(g_VideoSettings.windowRect.right, 1040);
    EXPECT_EQ(g_VideoSettings.clientRect.right, 1024);
    EXPECT_NE(log.Logged().find("is not a rectangle on the screens"), std::string::npos);
    // The client area worked out from the two defaults must still be at least 1024 wide.
    const PrefRect client = StartupClientRect(g_VideoSettings.windowRect, g_VideoSettings.clientRect);
    EXPECT_GE(client.Width(), 1024);
  }
  // The outermost corners that are accepted: the width is 32767 + 32767 = 65534.
  WriteKey("number \"Installed\" 1\nstring \"Window Rect\" \"-32767 -100 32767 700\"\n");
  ReadPreferencesFromRegistry(nullptr);
  EXPECT_EQ(g_VideoSettings.windowRect.Width(), 65534);
}

TEST_F(Preferences, AMissingVelocityCompensationAsksForTheMouseCalibration) {
  // The key is installed but has no "Mouse Velocity Comp", so the two questions get different
  // answers: no first run, yet a calibration is due.
  WriteKey("number \"Installed\" 1\n");
  ReadPreferencesFromRegistry(nullptr);
  EXPECT_FALSE(IsFirstRun());
  EXPECT_TRUE(IsMouseVelocityCompMissing());
}

TEST_F(Preferences, StoredCountsAndDivisorsAreHeldToTheirRanges) {
  // The key map starts with a 16-bit count, low byte first: c800 is 0x00c8, or 200. Only 103 codes
  // follow, each 4100 for 0x0041, so the count claims more than there is.
  std::string keymap = "c800";  // 200 commands claimed
  for (int i = 0; i < 103; ++i) keymap += "4100";
  std::string players;
  for (int n = 0; n < 9; ++n)
    players += "string \"Player Name " + std::to_string(n) + "\" \"P" + std::to_string(n) + "\"\n";
  WriteKey(
      "number \"Installed\" 1\n"
      "number \"Mouse Velocity Comp\" 1\n"
      "number \"FPS Limit\" 5\n"
      "number \"Mouse Fit Time\" 0\n"
      "number \"Mouse Accum Time\" 100\n"
      "number \"Rotation Slew\" 4294967295\n"
      "number \"Game Num Players\" 9\n" +
      players + "binary \"Keymap\" " + keymap + "\n");
  ReadPreferencesFromRegistry(nullptr);
  // Values below the range go up to its lower end and values above it come down: 5 becomes 30, 0
  // becomes 4, and 100 becomes 8.
  EXPECT_EQ(g_UserPrefs->Get(UP_FPS_LIMIT), 30);
  EXPECT_EQ(g_UserPrefs->Get(UP_MOUSE_FIT_TIME), 4);
  EXPECT_EQ(g_UserPrefs->Get(UP_MOUSE_ACCUM_TIME), 8);
  EXPECT_EQ(g_UserPrefs->Get(UP_ROTATION_SLEW), 1);  // -1 as stored
  const std::vector<uint8_t>* count = GetCarriedValue("Game Num Players");
  ASSERT_NE(count, nullptr);
  // Nine players are held to six, so the names 0 to 5 are kept and "Player Name 6" is not carried
  // at all.
  EXPECT_EQ((*count)[0], 6);
  EXPECT_NE(GetCarriedValue("Player Name 5"), nullptr);
  EXPECT_EQ(GetCarriedValue("Player Name 6"), nullptr);
  uint16_t codes[200] = {};
  // The buffer has room for 200, so the 103 comes from the reader's own limit and not from the
  // caller's.
  EXPECT_EQ(GetStoredKeymap(codes, 200), 103);
  EXPECT_EQ(codes[102], 0x41);
  WritePreferencesToRegistry();
  // The corrected count goes back to the file: 6700 is 0x0067, or 103.
  EXPECT_NE(KeyText().find("binary \"Keymap\" 6700"), std::string::npos);
  EXPECT_TRUE(Has(KeyText(), "number \"Game Num Players\" 6"));
}

TEST_F(Preferences, ValuesOfOwnersStillToComeAreWrittenBackAsRead) {
  // a000 is 0x00a0, or 160, and the 320 hex digits after it are that many bytes.
  const std::string views = std::string("a000") + std::string(320, 'b');
  WriteKey(
      "number \"Installed\" 1\n"
      "binary \"User Views\" " +
      views +
      "\n"
      "string \"Game Room\" \"" +
      std::string(40, 'r') +
      "\"\n"
      "number \"Remote Game\" 7\n"
      "number \"Table Choice\" 3\n");
  ReadPreferencesFromRegistry(nullptr);
  // The file is removed and an empty key made in its place, so whatever the write puts there can
  // come only from the values held in memory since the read.
  std::filesystem::remove(KeyFile());
  rhRegistryKey* k = nullptr;
  ASSERT_EQ(rhRegistryKey::Create("Software\\Brennick\\Rackhall 4\\Current Version", &k), RH_ERROR_SUCCESS);
  delete k;
  ASSERT_TRUE(WritePreferencesToRegistry());
  const std::string key = KeyText();
  EXPECT_TRUE(Has(key, "binary \"User Views\" " + views));
  // The one value here that does not come back as it was: a room name of 40 characters is cut to
  // 31.
  EXPECT_TRUE(Has(key, "string \"Game Room\" \"" + std::string(31, 'r') + "\""));
  EXPECT_TRUE(Has(key, "number \"Remote Game\" 7"));
  EXPECT_TRUE(Has(key, "number \"Table Choice\" 3"));
}

TEST_F(Preferences, AnInstalledOfZeroLeavesTheLocalTableValuesUnread) {
  WriteKey(
      "number \"Installed\" 0\n"
      "number \"Table Choice\" 3\n"
      "string \"Table Name\" \"Oak\"\n"
      "number \"Remote Table Choice\" 2\n");
  ReadPreferencesFromRegistry(nullptr);
  // Of the three table values only "Table Choice" depends on "Installed"; the name and the remote
  // choice are read all the same.
  EXPECT_EQ(GetCarriedValue("Table Choice"), nullptr);
  EXPECT_NE(GetCarriedValue("Table Name"), nullptr);
  EXPECT_NE(GetCarriedValue("Remote Table Choice"), nullptr);
}

// A damaged line resets only its own setting, and the player is told which.
TEST_F(Preferences, ADamagedStoreKeepsWhatParsesAndTellsWhatWasReset) {
  // Taking the notice also clears it, so this throws away one that might be waiting from before.
  TakePreferencesNotice();
  // The two kinds of damage are told differently. The "loud" line still has a readable name and is
  // reported by it; the last line has none and is only counted. The frame limit stands after the
  // first damage and must still be read.
  WriteKey("number \"Installed\" 1\nnumber \"Music Volume\" loud\nnumber \"FPS Limit\" 90\n\x01\x02\n");
  ReadPreferencesFromRegistry(nullptr);
  EXPECT_TRUE(std::filesystem::exists(KeyFile() + ".bad"));
  EXPECT_FALSE(IsFirstRun());
  EXPECT_EQ(g_UserPrefs->Get(UP_MUSIC_VOLUME), 100);
  EXPECT_EQ(g_UserPrefs->Get(UP_FPS_LIMIT), 90);
  EXPECT_EQ(TakePreferencesNotice(),
            "The preferences file \"Current Version\" was damaged. The setting \"Music Volume\" could not be "
            "read and is back to its default. 1 line could not be read at all. Every other setting was kept, "
            "and the damaged file as \"Current Version.bad\".");
  EXPECT_EQ(TakePreferencesNotice(), "") << "told once";
}

// A file the close wrote, then damaged: every line that parses is kept, a
// lost "Installed" makes no first run, and the notice names exactly what went
// back to its default (or counts it, the names in the log).
TEST_F(Preferences, ADamagedFileCostsOnlyWhatItLostAndSaysExactlyWhat) {
  // The program's close stores the key map too: the command table is set up
  // here, not left to whichever test ran before.
  SetupCommandTable();
  RegCheckCopyOnlineToOffline();
  ReadPreferencesFromRegistry(nullptr);
  // Each of the four differs from its default (100, 100, 1 and 0), so a kept setting can be told
  // from one that was reset.
  g_UserPrefs->Set(UP_MUSIC_VOLUME, 40);
  g_UserPrefs->Set(UP_EFFECTS_VOLUME, 20);
  g_UserPrefs->Set(UP_TRAINING, 0);
  g_UserPrefs->Set(UP_SCALE_MENUS, 2);
  ASSERT_TRUE(WritePreferencesToRegistry());
  const std::string good = KeyText();
  // Goes back from the quoted name to the newline before it. On the first line there is none:
  // rfind gives npos, and adding 1 wraps to 0, the start of the file. The name has to be in the
  // text.
  auto lineStart = [&good](const std::string& name) {
    const size_t at = good.find("\"" + name + "\"");
    return good.rfind('\n', at) + 1;
  };
  // Only the line's own text is swapped. Its newline stays, so the lines around it are untouched.
  auto replaced = [&good, &lineStart](const std::string& name, const std::string& with) {
    const size_t from = lineStart(name), to = good.find('\n', from);
    return good.substr(0, from) + with + good.substr(to);
  };
  struct Case {
    const char* what;
    std::string text;
    const char* notice;  // its middle, after "was damaged."; null when counted
  };
  const std::string cut = good.substr(0, good.size() * 7 / 10);
  // The cut in a number leaves "4" where 40 stood. It would parse, but the line has lost its end,
  // so the setting has to go back to 100 and not become 4. A lost "Installed" is no setting of the
  // player's, so its notice names nothing. The unreadable "Effects Volume" line has no name left
  // in it, yet the notice must still give one.
  const Case cases[] = {
      {"cut at 70%", cut, nullptr},
      {"cut in a number",
       good.substr(0, lineStart("Music Volume") + std::strlen("number \"Music Volume\" 4")), nullptr},
      {"Installed flipped", replaced("Installed", "number \"Installed\" 1\x01"), ""},
      {"Installed unreadable", replaced("Installed", "\x01\x02\x03"), ""},
      {"Music Volume flipped", replaced("Music Volume", "number \"Music Volume\" 4O"),
       " The setting \"Music Volume\" could not be read and is back to its default."},
      {"Effects Volume unreadable", replaced("Effects Volume", "nu\x7f\x01"),
       " The setting \"Effects Volume\" could not be read and is back to its default."},
      {"empty", "", nullptr},
  };
  // A setting is kept when its line came through whole.
  auto whole = [&good, &lineStart](const std::string& text, const std::string& name) {
    const size_t from = lineStart(name);
    // The newline is compared too, which is what makes a line cut short count as lost.
    return text.find(good.substr(from, good.find('\n', from) + 1 - from)) != std::string::npos;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case is a new start of the program, and the kept copy of the last case is removed so
    // that the comparison below sees this one's.
    ResetRegistryRunState();
    std::filesystem::remove(KeyFile() + ".bad");
    WriteKey(c.text);
    log.Logged();
    EXPECT_TRUE(RegCheckCopyOnlineToOffline());
    ReadPreferencesFromRegistry(nullptr);
    // Holds for the empty file as well: a file that exists, whatever is in it, means the program
    // has run before.
    EXPECT_FALSE(IsFirstRun());
    EXPECT_EQ(rhtest::ReadWholeFile(KeyFile() + ".bad"), c.text) << "kept aside as it was";
    const bool musicKept = whole(c.text, "Music Volume"), trainingKept = whole(c.text, "Training");
    EXPECT_EQ(g_UserPrefs->Get(UP_MUSIC_VOLUME), musicKept ? 40 : 100);
    EXPECT_EQ(g_UserPrefs->Get(UP_EFFECTS_VOLUME), whole(c.text, "Effects Volume") ? 20 : 100);
    EXPECT_EQ(g_UserPrefs->Get(UP_TRAINING), trainingKept ? 0 : 1);
    EXPECT_EQ(g_UserPrefs->Get(UP_SCALE_MENUS), whole(c.text, "Scale Menus") ? 2 : 0);
    const std::string logged = log.Logged();
    const std::string notice = TakePreferencesNotice();
    const std::string head = "The preferences file \"Current Version\" was damaged.";
    const std::string tail = ", and the damaged file as \"Current Version.bad\".";
    // Finding the head at position 0 makes this a test of how the notice begins.
    ASSERT_EQ(notice.rfind(head, 0), 0u) << notice;
    // Without this the subtraction in the next line would wrap around on a short notice.
    ASSERT_GT(notice.size(), tail.size());
    EXPECT_EQ(notice.substr(notice.size() - tail.size()), tail) << notice;
    if (c.notice) {
      // An empty middle means that nothing was lost, and the wording changes from "Every other
      // setting" to "Every setting".
      const std::string kept = *c.notice ? " Every other setting was kept" : " Every setting was kept";
      EXPECT_EQ(notice, head + c.notice + kept + tail);
    } else {
      // Counted: the box gives the number, the log every name.
      const size_t n = std::strtoul(notice.c_str() + head.size() + 1, nullptr, 10);
      // One lost setting is named in the box, as in the cases above; these files lose more than
      // six and get a number instead.
      EXPECT_GT(n, 6u) << notice;
      EXPECT_NE(
          notice.find(" settings could not be read and were reset to their defaults (the log names them)."),
          std::string::npos)
          << notice;
      EXPECT_NE(logged.find("values back at their defaults"), std::string::npos);
      // A cut may fall after a setting's line, so the log is searched only for names that were
      // really lost.
      if (!musicKept) {
        EXPECT_NE(logged.find("Music Volume"), std::string::npos);
      }
      if (!trainingKept) {
        EXPECT_NE(logged.find("Training"), std::string::npos);
      }
    }
    // The close writes back what was kept and the defaults of what was lost.
    ASSERT_TRUE(WritePreferencesToRegistry());
    EXPECT_TRUE(Has(KeyText(), std::string("number \"Music Volume\" ") + (musicKept ? "40" : "100")));
    EXPECT_EQ(rhtest::ReadWholeFile(KeyFile() + ".bad"), c.text);
  }
  // A file that is really absent is still a first run.
  ResetRegistryRunState();
  std::filesystem::remove(KeyFile());
  RegCheckCopyOnlineToOffline();
  ReadPreferencesFromRegistry(nullptr);
  EXPECT_TRUE(IsFirstRun());
  EXPECT_EQ(TakePreferencesNotice(), "");
}

// A close that cannot write says so in a box, once however many writes fail;
// the file stays as it was.
TEST_F(Preferences, AWriteThatFailsIsToldOnce) {
  WriteKey("number \"Installed\" 1\nnumber \"FPS Limit\" 90\n");
  ReadPreferencesFromRegistry(nullptr);
  g_UserPrefs->Set(UP_FPS_LIMIT, 60);
  const size_t before = Boxes().size();
  {
    // A full disk: no write past 64 bytes.
    const sighandler_t handler = signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit full = old;
    // Only the soft limit is lowered, so it can be raised again afterwards. With SIGXFSZ ignored,
    // a write past the limit fails with EFBIG, the "File too large" in the box, where the signal
    // would otherwise end the process.
    full.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &full);
    // Two failed writes, to show that the second adds no box.
    EXPECT_FALSE(WritePreferencesToRegistry());
    EXPECT_FALSE(WritePreferencesToRegistry());
    // The limit and the signal handler belong to the whole process, so both are put back before
    // anything else writes a file.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, handler);
  }
  ASSERT_EQ(Boxes().size(), before + 1);
  EXPECT_EQ(Boxes().back().caption, "Preferences Not Saved");
  EXPECT_EQ(Boxes().back().text, "The settings could not be saved: \"" + KeyFile() +
                                     "\" cannot be written (File too large). The changes made in this "
                                     "session will not be there at the next start.");
  // The stored 90 is still there, not the 60 set in memory and not a half-written file.
  EXPECT_TRUE(Has(rhtest::ReadWholeFile(KeyFile()), "number \"FPS Limit\" 90"));
}

TEST_F(Preferences, ANewProgramKeyStartsFromTheOnlineProgramsWholeKey) {
  WriteKey("number \"Installed\" 1\nnumber \"Music Volume\" 30\n", "Rackhall 4 Online");
  // Sub-keys are files in a directory named after the key's file with ".d" added. One is made here
  // to show that the copy goes below the top level.
  std::filesystem::create_directories(KeyFile("Rackhall 4 Online") + ".d");
  rhtest::WriteWholeFile(KeyFile("Rackhall 4 Online") + ".d/Sub", "number \"Deep\" 5\n");
  EXPECT_TRUE(RegCheckCopyOnlineToOffline());
  ReadPreferencesFromRegistry(nullptr);
  EXPECT_FALSE(IsFirstRun());
  EXPECT_EQ(g_UserPrefs->Get(UP_MUSIC_VOLUME), 30);
  EXPECT_TRUE(Has(rhtest::ReadWholeFile(KeyFile() + ".d/Sub"), "number \"Deep\" 5"));
}

TEST_F(Preferences, AKeyWithoutRemoteSetUpsTakesTheOnlineProgramsOnes) {
  WriteKey("number \"Installed\" 1\nnumber \"Music Volume\" 40\n");
  WriteKey("number \"Installed\" 1\nnumber \"Remote Game\" 7\nnumber \"Music Volume\" 30\n",
           "Rackhall 4 Online");
  // False here although nothing failed: the key had to be completed first. The same call gives
  // true once the remote values are there.
  EXPECT_FALSE(RegCheckCopyOnlineToOffline());
  EXPECT_TRUE(Has(KeyText(), "number \"Remote Game\" 7"));
  // Only what is missing is taken over. The key's own 40 stays although the online key has 30.
  EXPECT_TRUE(Has(KeyText(), "number \"Music Volume\" 40"));
  ReadPreferencesFromRegistry(nullptr);
  EXPECT_EQ(g_UserPrefs->Get(UP_MUSIC_VOLUME), 40);
  // Nothing more to do on the next start.
  EXPECT_TRUE(RegCheckCopyOnlineToOffline());
}

TEST_F(Preferences, AnInstalledKeyWithoutRemoteSetUpsIsNoFirstRunWhenTheOnlineKeyIsEmpty) {
  // A key of an earlier close that left the remote set-ups out; the online
  // program never ran. Its defaults are written and the key is read in full.
  SetDefaultCarriedValue("Remote Game", RH_REG_DWORD, {2, 0, 0, 0});
  // "Remote Game" is left out, which is what makes the check look to the online key and, finding
  // nothing there, to the default registered above.
  WriteKey("number \"Installed\" 1\nnumber \"Mouse Velocity Comp\" 1\nnumber \"Music Volume\" 40\n");
  EXPECT_FALSE(RegCheckCopyOnlineToOffline());
  EXPECT_TRUE(Has(KeyText(), "number \"Remote Game\" 2")) << KeyText();
  ReadPreferencesFromRegistry(nullptr);
  EXPECT_FALSE(IsFirstRun());
  EXPECT_FALSE(IsMouseVelocityCompMissing());
  EXPECT_EQ(g_UserPrefs->Get(UP_MUSIC_VOLUME), 40);
  EXPECT_TRUE(RegCheckCopyOnlineToOffline());
}

TEST_F(Preferences, TheFirstCloseWritesTheSetUpsDefaultsSoTheSecondStartReadsEveryValue) {
  // These defaults are registered before the first read, since neither key has a value for them
  // and the close would otherwise have nothing to write. The bytes 2, 0, 0, 0 are the number 2,
  // low byte first.
  for (const char* name : {"Game", "Remote Game", "Remote Challenge Game"})
    SetDefaultCarriedValue(name, RH_REG_DWORD, {2, 0, 0, 0});
  SetDefaultCarriedValue("Remote Room", RH_REG_SZ, {'G', 0});
  RegCheckCopyOnlineToOffline();
  ReadPreferencesFromRegistry(nullptr);
  ASSERT_TRUE(IsFirstRun());
  g_UserPrefs->Set(UP_FPS_LIMIT, 60);
  ASSERT_TRUE(WritePreferencesToRegistry());
  EXPECT_TRUE(Has(KeyText(), "number \"Remote Challenge Game\" 2"));
  EXPECT_TRUE(Has(KeyText(), "string \"Remote Room\" \"G\""));
  // Six default aim distances of 30 (0x41f00000) with no shot control to ask.
  EXPECT_TRUE(Has(
      KeyText(), "binary \"View Distance\" " + [] {
        // The float's four bytes, lowest first: 0x41f00000 becomes 0000f041.
        std::string s;
        for (int i = 0; i < 6; ++i) s += "0000f041";
        return s;
      }()));

  // From here on it is the second start, which must find in the file all that the first close
  // wrote.
  ResetRegistryRunState();
  EXPECT_TRUE(RegCheckCopyOnlineToOffline());
  ReadPreferencesFromRegistry(nullptr);
  EXPECT_FALSE(IsFirstRun());
  EXPECT_FALSE(IsMouseVelocityCompMissing());
  EXPECT_EQ(g_UserPrefs->Get(UP_FPS_LIMIT), 60);
}

TEST_F(Preferences, TheRecordValuesReadAsFlags) {
  // 256 has its low byte at zero, so a reader that looked at that byte alone would take it for
  // off. Any number other than 0 is stored as 1.
  WriteKey(
      "number \"Installed\" 1\nnumber \"Game Record\" 256\nnumber \"Remote Record\" 7\n"
      "number \"Remote Challenge Record\" 0\n");
  ReadPreferencesFromRegistry(nullptr);
  const std::vector<uint8_t> on{1, 0, 0, 0}, off{0, 0, 0, 0};
  ASSERT_NE(GetCarriedValue("Game Record"), nullptr);
  EXPECT_EQ(*GetCarriedValue("Game Record"), on);
  EXPECT_EQ(*GetCarriedValue("Remote Record"), on);
  EXPECT_EQ(*GetCarriedValue("Remote Challenge Record"), off);
}

// The views' and keys' owners as the game has them at close, and again new at
// the next start.
struct ViewOwners {
  Control control;
  AdversaryControl adversary;
  ViewControl view;
  // The reader and writer reach these two objects through the globals, so they have to be set
  // before any views are stored or applied.
  ViewOwners() {
    g_Control = &control;
    g_ViewControl = &view;
  }
  // Clears the globals so that they do not point to dead members. Two of these must not overlap in
  // time, because the end of the first would unhook the second.
  ~ViewOwners() {
    g_Control = nullptr;
    g_ViewControl = nullptr;
  }
};

TEST_F(Preferences, EveryCloseWritesTheViewsAndKeysAndTheNextStartGivesThemBack) {
  const CameraView adversaryView{{1, 2, 3}, {0.5, 0.5, 0.5, 0.5}, 77.0, 0.25, 0.75};
  const CameraView userView{{-4, 5, -6}, {0, 1, 0, 0}, 88.0, 0.5, 0.6};
  const float distances[6] = {12, 13, 14, 15, 16, 17};
  int command = -1;
  {
    SetupCommandTable();
    // Lives only to the end of this block, so the first set of owners is gone before the fresh one
    // is made below.
    ViewOwners owners;
    WriteKey("number \"Installed\" 1\nnumber \"Mouse Velocity Comp\" 1\n");
    ReadPreferencesFromRegistry(nullptr);
    KM_LoadStoredKeys();
    owners.control.SetAimDistances(distances, 6);
    owners.adversary.SetView(adversaryView);
    owners.view.SetUserView(userView);
    // No key page was opened: a key changed by any way is still written.
    for (int i = 0; i < kCommandCount && command < 0; ++i)
      if (KM_GetCommand(i).name && KM_GetCommand(i).key != KC_UNBOUND) command = i;
    ASSERT_GE(command, 0);
    const uint16_t codes[1] = {0x4A};
    // The array reaches just as far as the chosen command, with 0 in the slots ahead of it.
    std::vector<uint16_t> keys((size_t)command + 1, 0);
    keys[(size_t)command] = codes[0];
    KM_ApplyStoredKeys(keys.data(), (int)keys.size());
    ASSERT_TRUE(WritePreferencesToRegistry());
  }
  const std::string key = KeyText();
  // The first distance, 12, is the float 0x41400000, written low byte first as 00004041.
  EXPECT_NE(key.find("binary \"View Distance\" 00004041"), std::string::npos) << key;
  // 160 bytes again: two views of ten eight-byte numbers each, three for the position, four for
  // the rotation and three more.
  EXPECT_NE(key.find("binary \"User Views\" a000"), std::string::npos) << key;
  EXPECT_NE(key.find("binary \"Keymap\" 6700"), std::string::npos) << key;

  ResetRegistryRunState();
  // Sets the command table up anew, so the changed key found at the end has to come from the file.
  SetupCommandTable();
  ViewOwners fresh;
  ReadPreferencesFromRegistry(nullptr);
  KM_LoadStoredKeys();
  ApplyStoredViews();  // as the game does once its view control exists
  float got[6];
  fresh.control.GetAimDistances(got, 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(got[i], distances[i]);
  // The view control takes the first of the six distances as its own.
  EXPECT_EQ(fresh.view.userDistance, 12.0);
  CameraView a;
  fresh.adversary.GetView(&a);
  // Compared byte for byte: the views are stored in binary, so not even the last digit of 0.6 may
  // change.
  EXPECT_EQ(std::memcmp(&a, &adversaryView, sizeof a), 0);
  EXPECT_EQ(std::memcmp(&fresh.view.userView, &userView, sizeof userView), 0);
  EXPECT_EQ(KM_GetCommandKey(command), 0x4A);
}

TEST_F(Preferences, StoredViewsThatAreNotNumbersAreLoggedAndLeaveTheViewsAlone) {
  std::string distances, views = "a000";
  for (int i = 0; i < 6; ++i) distances += "0000c07f";  // NaN
  // Twenty eight-byte numbers with every bit set, which are NaN too; they fill both views.
  for (int i = 0; i < 20; ++i) views += "ffffffffffffffff";
  WriteKey("number \"Installed\" 1\nbinary \"View Distance\" " + distances + "\nbinary \"User Views\" " +
           views + "\n");
  ViewOwners owners;
  // A copy taken before the read, to show that the refused view leaves no trace, not even in part.
  const CameraView before = owners.view.userView;
  ReadPreferencesFromRegistry(nullptr);
  ApplyStoredViews();
  float got[6];
  owners.control.GetAimDistances(got, 6);
  // The default distance of 30 is still in place, as no NaN was let through.
  EXPECT_EQ(got[0], 30.0f);
  EXPECT_EQ(std::memcmp(&owners.view.userView, &before, sizeof before), 0);
  EXPECT_NE(log.Text().find("View Distance not usable"), std::string::npos);
  EXPECT_NE(log.Text().find("a stored view not usable"), std::string::npos);
}

struct Macros {
  std::vector<std::pair<std::string, std::string>> got;
  // Called once for each macro, with the collecting object passed through as the untyped pointer.
  // Both texts are copied into strings, so the reader's buffer need not outlast the call.
  static void Add(void* user, const char* name, const char* text) {
    static_cast<Macros*>(user)->got.emplace_back(name, text);
  }
};

TEST_F(Preferences, ChatMacrosStayWithinTheirSizeBothWays) {
  WriteKey("number \"Installed\" 1\n");
  // An empty list is still written, as a value with no strings, and reads back as no macros rather
  // than as a failure.
  ASSERT_TRUE(WriteChatMacrosToRegistry({}));
  EXPECT_TRUE(Has(KeyText(), "multi-string \"Chat Macros\""));
  Macros none;
  ASSERT_TRUE(ReadChatMacrosFromRegistry(Macros::Add, &none));
  EXPECT_TRUE(none.got.empty());

  std::vector<ChatMacroRecord> many;
  // Names and texts are both longer than allowed and are cut before they are counted. A sixteenth
  // macro would bring the total to 16 * 522 + 1 = 8,353 bytes, so the last five are left out and
  // the log says so.
  for (int i = 0; i < 20; ++i)
    many.push_back({"m" + std::to_string(i) + "toolongname", std::string(600, 'x')});
  log.Logged();
  ASSERT_TRUE(WriteChatMacrosToRegistry(many));
  EXPECT_NE(log.Logged().find("does not fit"), std::string::npos);
  Macros back;
  ASSERT_TRUE(ReadChatMacrosFromRegistry(Macros::Add, &back));
  // Name 8 + text 512 + 2 zeros per macro: 15 of them fit in 8,192 bytes with the final zero.
  ASSERT_EQ(back.got.size(), 15u);
  EXPECT_EQ(back.got[0].first, "m0toolon");
  EXPECT_EQ(back.got[0].second.size(), 512u);

  // A value stored larger than the limit is read up to it, never past it.
  rhRegistryKey* k = nullptr;
  ASSERT_EQ(rhRegistryKey::Open("Software\\Brennick\\Rackhall 4\\Current Version", &k), RH_ERROR_SUCCESS);
  std::vector<uint8_t> big;
  // Set straight through the key, past the writer's own limits. A pair takes 504 bytes, or 505
  // from n10 on: sixteen make 8,070, and the seventeenth would end at 8,575.
  for (int i = 0; i < 20; ++i) {
    const std::string name = "n" + std::to_string(i), text(500, 'y');
    big.insert(big.end(), name.begin(), name.end());
    big.push_back(0);
    big.insert(big.end(), text.begin(), text.end());
    big.push_back(0);
  }
  big.push_back(0);
  k->SetValue("Chat Macros", RH_REG_MULTI_SZ, big.data(), (uint32_t)big.size());
  delete k;
  Macros cut;
  ASSERT_TRUE(ReadChatMacrosFromRegistry(Macros::Add, &cut));
  EXPECT_EQ(cut.got.size(), 16u);  // 16 whole pairs lie within the first 8,192 bytes
  // The last macro has its full text, so the pair cut by the limit was dropped and not handed over
  // in part.
  EXPECT_EQ(cut.got.back().second.size(), 500u);
}

TEST_F(Preferences, WithoutAKeyTheWritersWarnAndFail) {
  // No key was written in this test, so there is nothing to open.
  EXPECT_FALSE(WritePreferencesToRegistry());
  EXPECT_FALSE(StoreRegistryGameRunning());
  // The two failed calls together put up exactly two boxes.
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[0].caption, "Warning");
  EXPECT_EQ(Boxes()[0].text, "Could not write user preferences to registry.");
  EXPECT_EQ(Boxes()[1].text, "Restoring default user preferences.");
  Macros none;
  EXPECT_FALSE(ReadChatMacrosFromRegistry(Macros::Add, &none));
  EXPECT_EQ(Boxes().back().caption, "Fatal Error");
}

TEST_F(Preferences, TheLastLoginAndItsFlagRoundTrip) {
  WriteKey("number \"Installed\" 1\n");
  ASSERT_TRUE(WriteLastLogin("player one", true));
  char name[32];
  // Starts as false, so the true below can only come from the stored value.
  bool flag = false;
  EXPECT_TRUE(ReadLastLogin(name, sizeof name, &flag));
  EXPECT_STREQ(name, "player one");
  EXPECT_TRUE(flag);
}

}  // namespace
