#pragma once
// What the Pro Tour data tests share: a store that records what it hears, a
// program folder with the Pro Tour data files of a test, and the log lines
// of the season readers.
#include <string>
#include <vector>

#include "careers/protour/ProTourStore.h"
#include "dialogs/interface/IFFolders.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestSupport.h"

namespace protourtest {

class RecordingStore : public ProTourStore {
 public:
  RecordingStore() : m_previous(SetProTourStore(this)) {}
  ~RecordingStore() override { SetProTourStore(m_previous); }
  void SetAchievement(const char* name) override { calls.push_back(std::string("unlock ") + name); }
  void IndicateAchievementProgress(const char* name, int32_t current, int32_t maximum) override {
    calls.push_back(std::string("progress ") + name + " " + std::to_string(current) + "/" +
                    std::to_string(maximum));
  }
  void CreateAchievements(const StoreAchievementEntry* e, int32_t count) override {
    entries.clear();
    for (int32_t i = 0; i < count; ++i) {
      entries.push_back(e[i]);
      names.push_back(e[i].apiName);
    }
    ++registrations;
  }
  std::vector<std::string> calls;
  std::vector<StoreAchievementEntry> entries;
  std::vector<std::string> names;
  int registrations = 0;

 private:
  ProTourStore* m_previous;
};

// A program folder whose "dezoriv/protour" holds the files a test writes.
class DataFolder {
 public:
  DataFolder() {
    std::filesystem::create_directories(m_dir.path() / "dezoriv" / "protour");
    IFSetProgramFolder((m_dir.str() + "/").c_str());
  }
  ~DataFolder() { IFSetProgramFolder(""); }
  void Write(const std::string& name, const std::string& text) {
    rhtest::WriteWholeFile((m_dir.path() / "dezoriv" / "protour" / name).string(), text);
  }
  const rhtest::TempDir& Dir() const { return m_dir; }

 private:
  rhtest::TempDir m_dir;
};

// The records logged since the last call, one per line, without the end of line.
inline std::vector<std::string> Lines(rhtest::LogCapture& log) {
  std::vector<std::string> out;
  const std::string text = log.Logged();
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

}  // namespace protourtest
