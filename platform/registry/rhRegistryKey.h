#pragma once
// The preferences store: keys of typed values, kept as text files under the
// user's configuration folder ($XDG_CONFIG_HOME, else ~/.config). The key
// "Software\Brennick\Rackhall 4\Current Version" is the file
// "<config>/Brennick/Rackhall 4/Current Version"; a subkey S of a key in file
// F is the file "F.d/S".
//
// One record a line, after a "# " comment line:
//   number "Music Volume" 100                     (REG_DWORD, unsigned decimal)
//   string "Window Rect" "0 0 1040 800"            (REG_SZ)
//   multi-string "Chat Macros" "gg" "good game"    (REG_MULTI_SZ; none for an empty list)
//   binary "Keymap" 6700a000...                    (REG_BINARY, hex)
// Texts are quoted; '\\', '"' and control bytes are escaped (\\ \" \n \t \xHH).
//
// A key is read whole when opened and written whole by Flush and when the
// handle is deleted after a change: a temporary file, fsync, rename. A file
// with lines that do not parse keeps every line that does: the damaged file is
// renamed aside with ".bad" added (".bad-2" ... when that is taken), the key
// is written back from the lines that parsed, and what was lost is reported
// (TakeLoadReports) for the player to be told. The writer ends every line,
// last included, with a newline: a last line without one was cut off (a value
// that still parses there may have lost digits), and so were the values after
// it in name order, the order the writer stores them in.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

constexpr uint32_t RH_REG_NONE = 0;
constexpr uint32_t RH_REG_SZ = 1;
constexpr uint32_t RH_REG_BINARY = 3;
constexpr uint32_t RH_REG_DWORD = 4;
constexpr uint32_t RH_REG_MULTI_SZ = 7;

constexpr int RH_ERROR_SUCCESS = 0;
constexpr int RH_ERROR_FILE_NOT_FOUND = 2;
constexpr int RH_ERROR_ACCESS_DENIED = 5;
constexpr int RH_ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr int RH_ERROR_WRITE_FAULT = 29;
constexpr int RH_ERROR_INVALID_PARAMETER = 87;
constexpr int RH_ERROR_MORE_DATA = 234;
constexpr int RH_ERROR_NO_MORE_ITEMS = 259;

class rhRegistryKey {
 public:
  // Opens the key, creating it (and its folders) when missing.
  static int Create(const char* path, rhRegistryKey** out);
  // Opens an existing key; RH_ERROR_FILE_NOT_FOUND when there is none.
  static int Open(const char* path, rhRegistryKey** out);
  // Writes a changed key (as Flush) and releases the handle.
  ~rhRegistryKey();
  rhRegistryKey(const rhRegistryKey&) = delete;
  rhRegistryKey& operator=(const rhRegistryKey&) = delete;

  // As the system call: data may be null to learn the size; a buffer too
  // small gives RH_ERROR_MORE_DATA with *size the size needed. type may be null.
  int QueryValue(const char* name, uint32_t* type, void* data, uint32_t* size) const;
  int SetValue(const char* name, uint32_t type, const void* data, uint32_t size);
  // Values and subkeys by index; RH_ERROR_NO_MORE_ITEMS past the end.
  int EnumValue(int index, std::string* name, uint32_t* type, std::vector<uint8_t>* data) const;
  int EnumSubKey(int index, std::string* name) const;
  int ValueCount() const { return (int)m_values.size(); }
  int CreateSubKey(const char* name, rhRegistryKey** out);
  int OpenSubKey(const char* name, rhRegistryKey** out);
  // Writes the key now when it changed.
  int Flush();

  const std::string& FilePath() const { return m_file; }
  // The errno value of the last write that failed (0 after one that worked).
  int LastWriteError() const { return m_writeError; }

  // A damaged file met by a load: its path, where the damaged copy was kept
  // (empty when it could not be moved), the names of the values whose lines
  // were lost (in file order) and the number of lines whose name could not be read.
  // Each unnamed line held one value whose name lies between the good lines
  // around it (gaps: after first, before second; empty for the file's start or
  // end). A cut file lost every value named after cutFrom as well ("" when
  // the cut left no line whole).
  struct Gap {
    std::string after, before;
  };
  struct LoadReport {
    std::string file, keptAs;
    std::vector<std::string> lost;
    int unnamed = 0;
    std::vector<Gap> gaps;
    bool cut = false, cutNamed = false;  // cutNamed: the cut line's name is in lost
    std::string cutFrom;
  };
  // The reports since the last call, oldest first.
  static std::vector<LoadReport> TakeLoadReports();
  // The report of a load of this file not yet taken, or null.
  static const LoadReport* PendingLoadReport(const std::string& file);
  // "<config>" for key paths; a leading "Software\" is dropped.
  static std::string FileOfKey(const char* path);
  // Where the store's failures are reported (standard error when none).
  using LogHook = void (*)(const char* text);
  static void SetLogHook(LogHook hook);

 private:
  struct Value {
    uint32_t type = RH_REG_NONE;
    std::vector<uint8_t> data;
  };
  explicit rhRegistryKey(std::string file) : m_file(std::move(file)) {}
  static int OpenFile(const std::string& file, bool create, rhRegistryKey** out);
  bool Load();
  // Takes every line that parses; false when any did not (reported in *report).
  bool Parse(const std::string& text, LoadReport* report);
  // One record line: 2 when it parses, 1 when only its name does, 0 otherwise.
  static int ParseLine(const std::string& line, std::string* name, Value* v);
  std::string Serialise() const;

  std::string m_file;
  std::map<std::string, Value> m_values;  // in name order, as enumerated
  bool m_dirty = false;
  int m_writeError = 0;
};
