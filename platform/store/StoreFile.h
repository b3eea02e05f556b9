#pragma once
// The store stand-in's files: its configuration and the user's state, as
// text, one record a line, fields separated by tabs.
//
// State file:
//   rhstore 1
//   user <identity>\t<name>
//   player <identity>\t<friend 0/1>\t<name>        (other users the store knows)
//   achievement <store name>\t<unlocked 0/1>\t<progress>\t<maximum>
//   score <board name>\t<identity>\t<score>\t<detail>
//   end <records>\t<checksum>
// The end record counts the records before it and carries the FNV-1a hash
// of every byte before it, in hexadecimal. A file without a valid end
// record, or with a record that does not read, is damaged; every record that
// reads is still taken. Names of achievements and boards are keys: one with
// control bytes is refused (written, it would read back as another name);
// user and player names with them are taken as they would be written.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct StoreConfig {
  uint32_t appId = 0;
  struct Achievement {
    std::string name, displayName, description;
  };
  std::vector<Achievement> achievements;
  std::vector<std::string> boards;
};

struct StoreScore {
  uint64_t user = 0;
  int32_t score = 0;
  int32_t detail = 0;
};

struct StoreState {
  uint64_t user = 0;
  std::string userName;
  struct Player {
    std::string name;
    bool isFriend = false;
  };
  std::map<uint64_t, Player> players;
  struct Achievement {
    bool unlocked = false;
    uint32_t progress = 0, maximum = 0;
  };
  std::map<std::string, Achievement> achievements;
  std::map<std::string, std::vector<StoreScore>> boards;  // by board name, any order
};

// Unknown records and malformed lines are skipped; messages name them.
StoreConfig ParseStoreConfig(const std::string& text, std::vector<std::string>* messages);

// True when the text is a whole, undamaged state file. Whatever reads is in
// *state either way; messages tell what was wrong.
bool ParseStoreState(const std::string& text, StoreState* state, std::vector<std::string>* messages);
std::string SerialiseStoreState(const StoreState& state);

// Names are kept on one field: tabs, line ends and other control bytes
// become spaces.
std::string StoreFieldText(const std::string& text);
