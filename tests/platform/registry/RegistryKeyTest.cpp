/*
 * Checks a registry-like store that keeps a key's values in a text file under the configuration
 * folder. The fixture points XDG_CONFIG_HOME at a temporary folder before a key is opened and
 * gathers log text in a static string. Some tests write through a key, delete it and open it
 * again; the damage tests put raw text at the key's path and let Create load it. What a load lost
 * is held in static reports, so those tests take the reports once beforehand to clear them and
 * again afterwards to check them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/registry/rhRegistryKey.h"
#include "tests/support/TestSupport.h"

namespace {

// The store under a private configuration folder.
class RegistryKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_env.Set("XDG_CONFIG_HOME", m_dir.str());
    // The unary plus turns the lambda into a plain function pointer. It can capture nothing, so
    // the text has to go to the static Logged() and not to a member of the fixture.
    rhRegistryKey::SetLogHook(+[](const char* text) { Logged() += std::string(text) + "\n"; });
    // The string outlives a single test, so what the previous one logged is dropped here.
    Logged().clear();
  }
  void TearDown() override {
    rhRegistryKey::SetLogHook(nullptr);
    m_env.Restore();
  }
  static std::string& Logged() {
    static std::string s;
    return s;
  }
  // Create also loads a file that already stands at the path, which the damage tests rely on. The
  // caller owns the key and deletes it. A failure is only recorded by EXPECT, so a null pointer
  // can come back.
  rhRegistryKey* Make(const char* path = "Software\\Brennick\\Rackhall 4\\Current Version") {
    rhRegistryKey* k = nullptr;
    EXPECT_EQ(rhRegistryKey::Create(path, &k), RH_ERROR_SUCCESS);
    return k;
  }
  // Spelled out by hand, without FileOfKey, so that a wrong mapping cannot hide by being used on
  // both sides of a comparison.
  std::string File() const { return m_dir.str() + "/Brennick/Rackhall 4/Current Version"; }
  rhtest::TempDir m_dir;
  rhtest::ScopedEnv m_env;
};

TEST_F(RegistryKeyTest, KeyPathsMapToFilesInsideTheStore) {
  EXPECT_EQ(rhRegistryKey::FileOfKey("Software\\Brennick\\Rackhall 4 Online\\Current Version"),
            m_dir.str() + "/Brennick/Rackhall 4 Online/Current Version");
  // The two ".." parts must not climb out of the store: the result still lies under the
  // configuration folder.
  EXPECT_EQ(rhRegistryKey::FileOfKey("Software\\..\\..\\etc\\passwd"), m_dir.str() + "/etc/passwd");
  rhRegistryKey* k = nullptr;
  // Open does not create: a key with no file is an error, and the pointer stays null.
  EXPECT_EQ(rhRegistryKey::Open("Software\\Nobody", &k), RH_ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(k, nullptr);
}

TEST_F(RegistryKeyTest, EveryTypeSurvivesTheFileUnchanged) {
  // The bytes of 0x12345678, lowest first.
  const uint8_t dword[4] = {0x78, 0x56, 0x34, 0x12};
  // The quote, backslash, tab, newline and control byte would each upset a format of quoted text,
  // one value to a line, unless the writer escapes them.
  const char text[] = "quote \" back\\slash\ttab\nline \x01 end";
  // Two strings, "gg" and "well played", each with its own terminator, then one more zero that
  // ends the list: 16 bytes.
  const uint8_t multi[] = {'g', 'g', 0, 'w', 'e', 'l', 'l', ' ', 'p', 'l', 'a', 'y', 'e', 'd', 0, 0};
  std::vector<uint8_t> bin(208);
  // 37 is odd, so i * 37 modulo 256 does not repeat within 208 bytes: a lost, doubled or swapped
  // byte changes the comparison.
  for (size_t i = 0; i < bin.size(); ++i) bin[i] = (uint8_t)(i * 37);
  const uint8_t empty[] = {0};
  {
    rhRegistryKey* k = Make();
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->SetValue("Music Volume", RH_REG_DWORD, dword, 4), RH_ERROR_SUCCESS);
    EXPECT_EQ(k->SetValue("Window \"Rect\"", RH_REG_SZ, text, sizeof text), RH_ERROR_SUCCESS);
    EXPECT_EQ(k->SetValue("Chat Macros", RH_REG_MULTI_SZ, multi, sizeof multi), RH_ERROR_SUCCESS);
    EXPECT_EQ(k->SetValue("Empty Macros", RH_REG_MULTI_SZ, empty, 1), RH_ERROR_SUCCESS);
    EXPECT_EQ(k->SetValue("Keymap", RH_REG_BINARY, bin.data(), (uint32_t)bin.size()), RH_ERROR_SUCCESS);
    // A DWORD is exactly four bytes. The refused value must leave nothing behind, which the query
    // for "Bad" at the end confirms after reopening.
    EXPECT_EQ(k->SetValue("Bad", RH_REG_DWORD, dword, 3), RH_ERROR_INVALID_PARAMETER);
    delete k;
  }
  struct stat st;
  ASSERT_EQ(stat(File().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // No temporary file may be left beside the finished one.
  EXPECT_FALSE(std::filesystem::exists(File() + ".tmp"));

  rhRegistryKey* k = nullptr;
  ASSERT_EQ(rhRegistryKey::Open("Software\\Brennick\\Rackhall 4\\Current Version", &k), RH_ERROR_SUCCESS);
  // size goes both ways: the buffer's capacity on the way in, the value's length in bytes on the
  // way out. It is therefore set again before a query into a buffer of another size.
  uint32_t type = 0, size = 4;
  uint8_t b4[4];
  ASSERT_EQ(k->QueryValue("Music Volume", &type, b4, &size), RH_ERROR_SUCCESS);
  EXPECT_EQ(type, RH_REG_DWORD);
  EXPECT_EQ(std::memcmp(b4, dword, 4), 0);

  char got[128] = {};
  size = sizeof got;
  ASSERT_EQ(k->QueryValue("Window \"Rect\"", &type, got, &size), RH_ERROR_SUCCESS);
  EXPECT_EQ(type, RH_REG_SZ);
  // The stored length includes the terminating zero, as sizeof does.
  EXPECT_EQ(size, sizeof text);
  EXPECT_STREQ(got, text);

  uint8_t m[64] = {};
  size = sizeof m;
  ASSERT_EQ(k->QueryValue("Chat Macros", &type, m, &size), RH_ERROR_SUCCESS);
  EXPECT_EQ(type, RH_REG_MULTI_SZ);
  ASSERT_EQ(size, sizeof multi);
  EXPECT_EQ(std::memcmp(m, multi, sizeof multi), 0);
  size = sizeof m;
  ASSERT_EQ(k->QueryValue("Empty Macros", &type, m, &size), RH_ERROR_SUCCESS);
  EXPECT_EQ(size, 1u);

  // Too small a buffer tells the size; no buffer only asks for it.
  std::vector<uint8_t> back(208);
  size = 100;
  EXPECT_EQ(k->QueryValue("Keymap", &type, back.data(), &size), RH_ERROR_MORE_DATA);
  EXPECT_EQ(size, 208u);
  size = 0;
  EXPECT_EQ(k->QueryValue("Keymap", &type, nullptr, &size), RH_ERROR_SUCCESS);
  EXPECT_EQ(size, 208u);
  // size still holds the 208 that the size query returned, which is just what the buffer takes.
  ASSERT_EQ(k->QueryValue("Keymap", &type, back.data(), &size), RH_ERROR_SUCCESS);
  EXPECT_EQ(type, RH_REG_BINARY);
  EXPECT_EQ(back, bin);
  EXPECT_EQ(k->QueryValue("Bad", &type, b4, &size), RH_ERROR_FILE_NOT_FOUND);
  delete k;
}

// The writer ends every line: a last line without its end was cut (a number
// there may have lost digits) and is not used; the report says where the cut
// fell, so that the values after it are known lost. An empty file was cut
// before its first line; a line with no readable name leaves a gap between
// the good lines around it.
TEST_F(RegistryKeyTest, ACutFileIsDamagedFromItsCutOn) {
  struct Case {
    const char* text;
    int values;
    bool cut;
    // The name on the cut line if it can be read, otherwise the last good name before it, or empty
    // if there is none.
    const char* cutFrom;
    std::vector<std::string> lost;
    int unnamed;
  };
  // In the first case the name is whole but its number may not be, so "Music Volume" is lost by
  // name. In the second the name itself is broken off: the cut is placed after "A" and the loss is
  // counted as unnamed.
  const Case cases[] = {
      {"number \"A\" 1\nnumber \"Music Volume\" 4", 1, true, "Music Volume", {"Music Volume"}, 0},
      {"number \"A\" 1\nnumber \"Mus", 1, true, "A", {}, 1},
      {"", 0, true, "", {}, 0},
      {"number \"A\" 1\n", 1, false, "", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    rhRegistryKey::TakeLoadReports();
    std::filesystem::create_directories(m_dir.str() + "/Brennick/Rackhall 4");
    // The last case's copy has to go, or the next one would be kept under a numbered name and the
    // check below would read the old text.
    std::filesystem::remove(File() + ".bad");
    rhtest::WriteWholeFile(File(), c.text);
    rhRegistryKey* k = Make();
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->ValueCount(), c.values);
    const std::vector<rhRegistryKey::LoadReport> reports = rhRegistryKey::TakeLoadReports();
    ASSERT_EQ(reports.size(), c.cut ? 1u : 0u);
    if (c.cut) {
      EXPECT_TRUE(reports[0].cut);
      EXPECT_EQ(reports[0].cutFrom, c.cutFrom);
      EXPECT_EQ(reports[0].lost, c.lost);
      EXPECT_EQ(reports[0].unnamed, c.unnamed);
      EXPECT_EQ(rhtest::ReadWholeFile(File() + ".bad"), c.text);
    }
    delete k;
  }
  // One unreadable line lies between A and C, the other after C. The second gap has an empty
  // "before", since no good line follows it.
  rhtest::WriteWholeFile(File(), "number \"A\" 1\n\x01\x02\nnumber \"C\" 3\n\x03\n");
  rhRegistryKey* k = Make();
  const std::vector<rhRegistryKey::LoadReport> reports = rhRegistryKey::TakeLoadReports();
  ASSERT_EQ(reports.size(), 1u);
  ASSERT_EQ(reports[0].gaps.size(), 2u);
  EXPECT_EQ(reports[0].gaps[0].after, "A");
  EXPECT_EQ(reports[0].gaps[0].before, "C");
  EXPECT_EQ(reports[0].gaps[1].after, "C");
  EXPECT_EQ(reports[0].gaps[1].before, "");
  delete k;
}

// A damaged line costs only its own value: the lines that parse stay, the
// damaged file is kept aside word for word (an earlier copy is never
// replaced), the key is written back whole, and what was lost is reported.
TEST_F(RegistryKeyTest, ADamagedFileKeepsEveryLineThatParses) {
  struct Case {
    const char* damage;
    const char* lost;  // the value's name, or none when the line has no readable name
  };
  // Trailing letters, an unclosed quote, a malformed binary value, 4294967296 (one more than 32
  // bits hold), an unknown type word and plain garbage. Where the quoted name is complete the loss
  // is reported by name, even if the type is unknown.
  const Case cases[] = {{"number \"Music Volume\" 12x\n", "Music Volume"},
                        {"string \"Open\n", nullptr},
                        {"binary \"B\" abc\n", "B"},
                        {"number \"Big\" 4294967296\n", "Big"},
                        {"colour \"X\" 1\n", "X"},
                        {"\x01\xfe\x7f garbage\n", nullptr}};
  rhRegistryKey::TakeLoadReports();
  int copies = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    std::filesystem::create_directories(m_dir.str() + "/Brennick/Rackhall 4");
    // The damage sits between two good lines, so a loader that gave up at the first bad line would
    // miss "Name" and count one value instead of two.
    const std::string text =
        std::string("number \"Installed\" 1\n") + c.damage + "string \"Name\" \"after the damage\"\n";
    rhtest::WriteWholeFile(File(), text);
    Logged().clear();
    rhRegistryKey* k = Make();
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->ValueCount(), 2);
    char name[32] = {};
    uint32_t size = sizeof name;
    EXPECT_EQ(k->QueryValue("Name", nullptr, name, &size), RH_ERROR_SUCCESS);
    EXPECT_STREQ(name, "after the damage");
    EXPECT_NE(Logged().find("do not parse"), std::string::npos) << Logged();
    // Copies from earlier cases stay in the folder, so the names run ".bad", ".bad-2", ".bad-3"
    // and so on up to ".bad-6".
    const std::string kept = File() + ".bad" + (copies == 0 ? "" : "-" + std::to_string(copies + 1));
    ++copies;
    EXPECT_EQ(rhtest::ReadWholeFile(kept), text);
    const std::vector<rhRegistryKey::LoadReport> reports = rhRegistryKey::TakeLoadReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].keptAs, kept);
    EXPECT_EQ(reports[0].lost, c.lost ? std::vector<std::string>{c.lost} : std::vector<std::string>{});
    EXPECT_EQ(reports[0].unnamed, c.lost ? 0 : 1);
    delete k;
    // Written back whole: the next open finds nothing damaged.
    k = Make();
    EXPECT_EQ(k->ValueCount(), 2);
    EXPECT_TRUE(rhRegistryKey::TakeLoadReports().empty());
    delete k;
  }
}

TEST_F(RegistryKeyTest, SubkeysAreListedOpenedAndCreated) {
  rhRegistryKey* k = Make();
  rhRegistryKey* sub = nullptr;
  ASSERT_EQ(k->CreateSubKey("Views", &sub), RH_ERROR_SUCCESS);
  const uint8_t one[4] = {1, 0, 0, 0};
  sub->SetValue("A", RH_REG_DWORD, one, 4);
  delete sub;
  // A subkey name is a single folder level: neither a step upwards nor a separator is accepted.
  EXPECT_EQ(k->CreateSubKey("..", &sub), RH_ERROR_INVALID_PARAMETER);
  EXPECT_EQ(k->CreateSubKey("a/b", &sub), RH_ERROR_INVALID_PARAMETER);
  std::string name;
  ASSERT_EQ(k->EnumSubKey(0, &name), RH_ERROR_SUCCESS);
  EXPECT_EQ(name, "Views");
  EXPECT_EQ(k->EnumSubKey(1, &name), RH_ERROR_NO_MORE_ITEMS);
  ASSERT_EQ(k->OpenSubKey("Views", &sub), RH_ERROR_SUCCESS);
  uint32_t type = 0, size = 4, v = 0;
  EXPECT_EQ(sub->QueryValue("A", &type, &v, &size), RH_ERROR_SUCCESS);
  // The bytes 1, 0, 0, 0 read straight into an integer give 1 on a little-endian machine.
  EXPECT_EQ(v, 1u);
  delete sub;
  delete k;
}

}  // namespace
