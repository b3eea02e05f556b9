// The command table's keys through the preferences store: the value the
// key page's OK leaves for the close, and the read at start.
#include <string>

#include "app/keys/CommandTable.h"
#include "app/keys/KeymapStore.h"
#include "tests/app/AppFixture.h"

namespace {

class KeymapStore : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    SetupCommandTable();
  }
};

TEST_F(KeymapStore, StartPutsEveryKeyBackToItsDefaultThenTakesTheNonZeroStoredCodes) {
  // Three stored entries: 0 keeps command 0's default, command 1 gets F, command 2 is unbound.
  WriteKey(
      "number \"Installed\" 1\nbinary \"Keymap\" 0300"
      "0000"
      "4600"
      "ff00"
      "\n");
  KM_EditKeys()[5] = 0x051;  // a binding of this run that the start replaces
  KM_SetKeys();
  ASSERT_TRUE(ReadPreferencesFromRegistry(nullptr));
  KM_LoadStoredKeys();
  EXPECT_EQ(KM_GetCommandKey(0), 0x01B);
  EXPECT_EQ(KM_GetCommandKey(1), 0x046);
  EXPECT_EQ(KM_GetCommandKey(2), KC_UNBOUND);
  EXPECT_EQ(KM_GetCommandKey(3), 0x0BD);  // not in the value
  EXPECT_EQ(KM_GetCommandKey(5), KM_GetCommand(5).defaultKey);
}

TEST_F(KeymapStore, StoredKeysAreWrittenAtCloseAsCountThenEveryCodeAndReadBack) {
  ASSERT_TRUE(ReadPreferencesFromRegistry(nullptr));  // a first run: no "Keymap" yet
  KM_GetKeys();
  KM_EditKeys()[1] = 0x046;
  KM_EditKeys()[102] = 0x4000 | 0x1000;  // a mouse code keeps all 16 bits
  KM_SetKeys();
  KM_StoreKeys();
  ASSERT_TRUE(WritePreferencesToRegistry());
  std::string expected = "binary \"Keymap\" 6700";
  char hex[8];
  for (int c = 0; c < kCommandCount; ++c) {
    const uint16_t k = KM_GetCommandKey(c);
    std::snprintf(hex, sizeof hex, "%02x%02x", k & 0xFF, k >> 8);
    expected += hex;
  }
  EXPECT_NE(KeyText().find(expected + "\n"), std::string::npos) << KeyText();
  EXPECT_NE(expected.find("1b004600bb00"), std::string::npos);

  ResetRegistryRunState();
  SetupCommandTable();
  ASSERT_TRUE(ReadPreferencesFromRegistry(nullptr));
  KM_LoadStoredKeys();
  EXPECT_EQ(KM_GetCommandKey(1), 0x046);
  EXPECT_EQ(KM_GetCommandKey(102), 0x5000);
  EXPECT_EQ(KM_GetCommandKey(0), 0x01B);
}

}  // namespace
