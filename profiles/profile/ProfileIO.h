#pragma once
// The file work of the profiles: the list of ".ppf" files in the profile
// folder, reading, writing (atomically), backups and deleting.
#include <string>
#include <vector>

class ProfileIO {
 public:
  virtual ~ProfileIO() = default;

  // The profile folder ("<local data>/Brennick/Rackhall 4/dezoriv/profile"), created when missing.
  static std::string Folder();
  // The path of a profile's file; "" when the name cannot be a file name in the folder.
  static std::string PathOf(const std::string& name);

  void Scan();
  int count() const { return static_cast<int>(m_names.size()); }
  bool GetName(int i, std::string* out) const;
  const std::string& Name(int i) const;
  int Find(const std::string& name) const;
  // Reads come from profile i's file, or from its backup k (0 the newest) while
  // ReadFromBackup(k) holds; ReadFromBackup(-1) goes back to the file.
  void ReadFromBackup(int k) { m_backup = k; }
  bool ReadHeader(int i, int* version, int* careerKind) const;
  // Up to size bytes; *got receives how many were read.
  bool Read(int i, void* buffer, int size, int* got = nullptr) const;
  // The size in bytes of profile i (of the backup being read from), -1 when it cannot be found.
  long long FileSize(int i) const;
  bool Write(const std::string& name, const void* buffer, int size);
  bool Backup(const std::string& name);
  bool BackupByIndex(int i);
  // Profile i's damaged file moved aside under a name of its own ("X.ppf.damaged",
  // "-2" ... when taken) and its backup k copied into its place; the name it
  // was kept under, or "" when that failed (then nothing changed).
  std::string RestoreBackup(int i, int k);
  void Delete(int i);
  static void DeleteFile(const std::string& path);
  void FreeList() { m_names.clear(); }

 private:
  std::vector<std::string> m_names;
  int m_backup = -1;
};
