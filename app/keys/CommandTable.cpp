/*
 * Keeps the key bindings of the commands and turns key codes into readable text. SetupCommandTable
 * has to run first, because it fills the table and the defaults that everything else reads; stored
 * keys are then laid over it. Changes are made in a separate copy: KM_GetKeys or KM_GetDefaultKeys
 * fills it, KM_FindDuplicateKey looks for clashes in it, and KM_SetKeys writes it back to the
 * table.
 */
#include "app/keys/CommandTable.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/lang/geLang.h"
#include "engine/log/geMessageLogger.h"
#include "platform/window/rhKeyState.h"

namespace {

// Indexed by command number.
CommandEntry g_table[kCommandCount];
// The working copy of the keys, in the same order as g_table. It holds zeros until KM_GetKeys or
// KM_GetDefaultKeys fills it.
int32_t g_edit[kCommandCount];
// Shared by all results of KM_MakeKeyString: the next call overwrites the text, so a caller that
// needs two strings at once must copy the first.
char g_keyString[132];

// The start values of one command. The command number is used as an index into g_table and must
// stay below kCommandCount. For keyboard codes the low byte of the key is the virtual key: 0x054
// is the letter T.
struct Seed {
  int command;
  uint16_t key;
  const char* name;
  const char* help;
  bool hidden;
};

// Commands not listed keep no name and the unbound key.
const Seed kSeeds[] = {
    {0, 0x01B, nullptr, nullptr, false},
    {1, 0x0FF, nullptr, nullptr, false},
    {2, 0x0BB, "Increment Replay Rate", nullptr, false},
    {3, 0x0BD, "Decrement Replay Rate", nullptr, false},
    {4, 0x05A, "End Action", "End Action - zip to end of action", false},
    {5, 0x054, "Toggle Tracking Lines",
     "Toggle Tracking Lines - turn on/off tracking, not available in all play modes", false},
    {6, 0x02D, "Spot/Remove Balls",
     "Spot/Remove Balls - for spotting/removing balls in trick/setup shot mode", false},
    {7, 0x041, "Aim Mode", "Aim Mode, move mouse left and right to aim, back/forward move view up and down",
     false},
    {8, 0x056, "View Mode",
     "View Mode - hold key and move mouse to change view center, lift key and move mouse to change view",
     false},
    {9, 0x04D, "Move Mode", "Move Mode - hold key down and move mouse to move ball", false},
    {10, 0x055, "Undo", nullptr, false},
    {11, 0x052, "Replay", nullptr, false},
    {12, 0x04C, "Toggle Table Lines", nullptr, false},
    {13, 0x0BC, "Fine Tune", "Fine Tune - fine control over mouse movement", false},
    {14, 0x0BE, "Amplify",
     "Amplify - amplify stroke speed, useful for making sure full power is achieved on break", false},
    {15, 0x04F, "Overhead View", "Overhead View - changes view mode and changes view to overhead", false},
    {16, 0x00D, nullptr, nullptr, false},
    {17, 0x0BF, "Chat", nullptr, false},
    {18, 0x244, "Declare Draw", nullptr, false},
    {19, 0x0FF, nullptr, nullptr, false},
    {20, 0x0FF, nullptr, nullptr, false},
    {21, 0x24B, "Kibitz Shot", nullptr, false},
    {22, 0x24C, "Load Saved Game", nullptr, false},
    {23, 0x24D, "Miscall", nullptr, false},
    {24, 0x0FF, nullptr, nullptr, false},
    {25, 0x251, "Quit Match", nullptr, false},
    {26, 0x252, "Resign Game", nullptr, false},
    {27, 0x253, "Save Game", nullptr, false},
    {28, 0x254, "Change Turn", nullptr, false},
    {29, 0x0FF, nullptr, nullptr, false},
    {30, 0x239, "Replay Last Video", nullptr, false},
    {31, 0x0FF, nullptr, nullptr, false},
    {32, 0x058, "Momentary Overhead",
     "Momentary Overhead - hold key to get a momentary overhead view of table", false},
    {33, 0x059, "Momentary User View", nullptr, false},
    {34, 0x046, "Tracking Force", nullptr, false},
    {35, 0x045, "English", "Spin - hold down key and move mouse to move cue tip", false},
    {36, 0x042, "Cue Angle", "Cue Angle - hold key and move mouse back/forth to change cue butt angle",
     false},
    {37, 0x043, "Adjust View Center", nullptr, false},
    {38, 0x048, "Move Hand", "Move Hand - hold key and move hand to new ball, trick/setup shot mode only",
     false},
    {39, 0x053, "Stroke Stick",
     "Shoot, hold down key and move mouse back/forth to stroke cue and shoot, faster hits harder", false},
    {40, 0x020, "Tracking Shoot", nullptr, false},
    {41, 0x026, "Chat Scroll Up", nullptr, false},
    {42, 0x028, "Chat Scroll Down", nullptr, false},
    {43, 0x021, "Chat Page Up", nullptr, false},
    {44, 0x022, "Chat Page Down", nullptr, false},
    {45, 0x226, "Chat Expand", nullptr, false},
    {46, 0x228, "Chat Shrink", nullptr, false},
    {47, 0x1000, "Zoom View", "Zoom View - hold down key and move mouse back/forth to zoom view", false},
    {48, 0x250, "Push Out", nullptr, false},
    {49, 0x241, "Set Adversary Shooting View", nullptr, false},
    {50, 0x257, "Set Momentary User View", nullptr, false},
    {51, 0x243, "Call Shot", nullptr, false},
    {52, 0x2DB, "Safety", nullptr, false},
    {53, 0x07A, "Screen Shot", nullptr, false},
    {54, 0x242, "Spot Lowest Ball", nullptr, false},
    {55, 0x044, "Designate Ball On", nullptr, false},
    {56, 0x04E, "Nominate Free Ball", nullptr, false},
    {57, 0x248, "Setup Artistic Billiard Shot", nullptr, false},
    {58, 0x047, "Toggle Ghost Ball", nullptr, false},
    {59, 0x2DE, nullptr, nullptr, false},
    {60, 0x057, "Walk Back", nullptr, false},
    {61, 0x032, nullptr, nullptr, false},
    {62, 0x033, nullptr, nullptr, false},
    {63, 0x034, nullptr, nullptr, false},
    {64, 0x035, nullptr, nullptr, false},
    {65, 0x036, nullptr, nullptr, false},
    {66, 0x037, nullptr, nullptr, false},
    {67, 0x2BA, "Show Table Settings", nullptr, false},
    {68, 0x249, nullptr, nullptr, false},
    {69, 0x0FF, nullptr, nullptr, false},
    {70, 0x0FF, nullptr, nullptr, false},
    {71, 0x04A, "Toggle Jump Cue", nullptr, false},
    {72, 0x049, "Tracking Interval", nullptr, false},
    {73, 0x4000, "Force Show HUD", nullptr, false},
    {74, 0x24E, "Load Next Shot", nullptr, false},
    {75, 0x209, nullptr, nullptr, false},
    {76, 0x256, nullptr, nullptr, false},
    {77, 0x100, nullptr, nullptr, false},
    {78, 0x078, "Toggle Frame Rate", nullptr, false},
    {79, 0x208, "Re-Rack Balls", nullptr, false},
    {80, 0x24F, "Open Cue Case", nullptr, false},
    {81, 0x247, "Show Rule Options", nullptr, false},
    {82, 0x070, nullptr, nullptr, false},
    {83, 0x237, "Start Recording", nullptr, false},
    {84, 0x238, "End Recording", nullptr, false},
    {85, 0x031, nullptr, nullptr, false},
    {86, 0x2C0, "Save Shot Zoom", nullptr, false},
    {87, 0x0C0, "Restore Shot Zoom", nullptr, false},
    {88, 0x025, nullptr, nullptr, false},
    {89, 0x027, nullptr, nullptr, false},
    {90, 0x25A, "Toggle Browser Visibility", nullptr, true},
    {91, 0x255, "Goto Adversary View", nullptr, true},
    {92, 0x230, "Save Last Shot", nullptr, true},
    {93, 0x235, nullptr, nullptr, false},
    {94, 0x236, nullptr, nullptr, false},
    {95, 0x231, nullptr, nullptr, false},
    {96, 0x234, nullptr, nullptr, false},
    {97, 0x246, nullptr, nullptr, false},
    {98, 0x072, nullptr, nullptr, false},
    {99, 0x071, nullptr, nullptr, false},
    {100, 0x25D, nullptr, nullptr, false},
    {101, 0x232, nullptr, nullptr, false},
    {102, 0x233, nullptr, nullptr, false},
};

// Without a language object the text itself is the answer, so names and key strings still work in
// English.
const char* Lang(const char* text) { return g_LangUI ? g_LangUI->GetText(text) : text; }

bool Hidden(int i) { return (g_table[i].flags & CF_HIDDEN) != 0; }

}  // namespace

// Running this again puts every key back to its seed and drops the player's own bindings. The
// names are translated here once, so the language object should be in place before the call.
void SetupCommandTable() {
  for (CommandEntry& e : g_table) e = CommandEntry{nullptr, nullptr, KC_UNBOUND, KC_UNBOUND, 0};
  for (const Seed& s : kSeeds) {
    CommandEntry& e = g_table[s.command];
    e.key = s.key;
    e.name = s.name ? Lang(s.name) : nullptr;
    e.help = s.help ? Lang(s.help) : nullptr;
    e.flags = s.hidden ? CF_HIDDEN : 0;
  }
  // Comes after the seeds, so that the default is the seeded key, and before any stored keys are
  // applied, so that these never become defaults.
  for (CommandEntry& e : g_table) e.defaultKey = e.key;
}

// A number out of range gets a shared hidden, unbound entry without a name, so callers can read
// the result without checking the number first.
const CommandEntry& KM_GetCommand(int command) {
  static const CommandEntry none{nullptr, nullptr, KC_UNBOUND, KC_UNBOUND, CF_HIDDEN};
  return command >= 0 && command < kCommandCount ? g_table[command] : none;
}

// Returns kCommandCount, not -1, when nothing matches. If two commands share a key, the lower
// number wins. Hidden commands are passed over: with the seeded keys 0x054 gives 5, while 0x25A,
// which only hidden command 90 has, gives kCommandCount.
int KM_FindCommand(uint32_t code) {
  // Key codes are 16 bits wide, so a larger code cannot match.
  if (code > 0xFFFF) return kCommandCount;
  for (int i = 0; i < kCommandCount; ++i)
    if (g_table[i].key == code && !Hidden(i)) return i;
  return kCommandCount;
}

uint16_t KM_GetCommandKey(int command) { return KM_GetCommand(command).key; }

// Gives out the working copy itself, with kCommandCount entries. What is written through the
// pointer does not change a binding until KM_SetKeys.
int32_t* KM_EditKeys() { return g_edit; }

// Only the working copy goes back to the defaults; the bindings in use stay until KM_SetKeys.
void KM_GetDefaultKeys() {
  for (int i = 0; i < kCommandCount; ++i) g_edit[i] = g_table[i].defaultKey;
}

void KM_GetKeys() {
  for (int i = 0; i < kCommandCount; ++i) g_edit[i] = g_table[i].key;
}

// Overwrites the key of every command, hidden ones included, without looking for clashes. The
// working copy must have been filled before, and KM_FindDuplicateKey is of use only if asked
// first.
void KM_SetKeys() {
  for (int i = 0; i < kCommandCount; ++i) g_table[i].key = (uint16_t)g_edit[i];
}

// A stored 0 means that there is no key for that command, which then keeps the one it has. A short
// list leaves the later commands alone: with a count of 3 only commands 0 to 2 can change. A
// longer one is cut to the table's size.
void KM_ApplyStoredKeys(const uint16_t* codes, int count) {
  if (!codes) return;
  if (count > kCommandCount) count = kCommandCount;
  for (int i = 0; i < count; ++i)
    if (codes[i] != 0) g_table[i].key = codes[i];
}

// Looks at the working copy, not at the bindings in use. Returns the lowest command whose key
// another one also has, or -1: if commands 5 and 11 both hold 0x054, the answer is 5. Unbound and
// hidden commands may share keys freely.
int KM_FindDuplicateKey() {
  for (int i = 0; i < kCommandCount; ++i) {
    if (Hidden(i) || g_edit[i] == KC_UNBOUND) continue;
    for (int j = 0; j < kCommandCount; ++j)
      if (j != i && !Hidden(j) && g_edit[j] == g_edit[i]) return i;
  }
  return -1;
}

// Compares the whole code, so a mouse code with any further bit set does not count as one.
bool IsMouseCode(uint16_t code) {
  return code == KC_MOUSE_X2 || code == KC_MOUSE_L || code == KC_MOUSE_M || code == KC_MOUSE_R ||
         code == KC_MOUSE_X1;
}

// The result lies in g_keyString. Modifiers are written in the fixed order Alt, Ctl, Sht, each
// followed by a dash: a code with KC_ALT and KC_CTRL over the low byte 0x54 reads "Alt-Ctl-T" when
// the texts are untranslated.
const char* KM_MakeKeyString(uint16_t code) {
  // Mouse codes are matched whole and first, because the steps below would split them into
  // modifier bits and a virtual key.
  switch (code) {
    case KC_MOUSE_X2:
      std::snprintf(g_keyString, sizeof g_keyString, "%s", Lang("Mouse X2"));
      return g_keyString;
    case KC_MOUSE_L:
      std::snprintf(g_keyString, sizeof g_keyString, "%s", Lang("Mouse L"));
      return g_keyString;
    case KC_MOUSE_M:
      std::snprintf(g_keyString, sizeof g_keyString, "%s", Lang("Mouse M"));
      return g_keyString;
    case KC_MOUSE_R:
      std::snprintf(g_keyString, sizeof g_keyString, "%s", Lang("Mouse R"));
      return g_keyString;
    case KC_MOUSE_X1:
      std::snprintf(g_keyString, sizeof g_keyString, "%s", Lang("Mouse X1"));
      return g_keyString;
    default:
      break;
  }
  g_keyString[0] = 0;
  std::string prefixText;
  if (code & KC_ALT) prefixText += std::string(Lang("Alt")) + "-";
  if (code & KC_CTRL) prefixText += std::string(Lang("Ctl")) + "-";
  if (code & KC_SHIFT) prefixText += std::string(Lang("Sht")) + "-";
  // The prefix holds at most 63 characters and the name at most 64. Together that is 127, which
  // with the closing zero fits the 132 bytes of g_keyString.
  char prefix[64];
  std::snprintf(prefix, sizeof prefix, "%s", prefixText.c_str());
  const uint16_t vk = code & 0xFF;
  if (vk == 0 && prefix[0]) {
    // A modifier alone ("Alt"): no key name to follow the dash.
    prefix[std::strlen(prefix) - 1] = 0;
    std::snprintf(g_keyString, sizeof g_keyString, "%s", prefix);
    return g_keyString;
  }
  char name[65] = {};
  // A key without a name is logged and shown as "Unknown", still with its modifiers, so the caller
  // gets a text in this case too.
  if (!rhVirtualKeyName(vk, name, sizeof name)) {
    geLogPrintf(g_MessageLogger, 0, 0, "KM_MakeKeyString - ERROR - %s, %x, %s", name, (unsigned)vk,
                "the key has no name");
    std::snprintf(name, sizeof name, "%s", "Unknown");
  }
  std::snprintf(g_keyString, sizeof g_keyString, "%s%s", prefix, name);
  return g_keyString;
}

const char* KM_MakeCommandKeyString(int command) { return KM_MakeKeyString(KM_GetCommandKey(command)); }
