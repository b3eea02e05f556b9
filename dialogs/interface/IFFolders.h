#pragma once
// The program's folders, the game-file types with their folders and
// extensions, legal file and player names, and the atomic file writer that
// every file the player keeps goes through.
#include <cstddef>
#include <cstdint>
#include <string>

// Game-file types.
enum : int {
  IF_FILE_NONE = 0,       // a game started from the set-up dialogs
  IF_FILE_SAVED = 1,      // ".rhg" in the documents folder
  IF_FILE_TRICK = 2,      // ".rhp", supplied
  IF_FILE_ARTISTIC = 3,   // ".rhp", supplied
  IF_FILE_PRACTICE = 4,   // ".rhp", supplied
  IF_FILE_PATH = 5,       // ".pth", supplied
  IF_FILE_RECORDING = 6,  // ".rhr" in the documents folder
  IF_FILE_SCREENSHOT = 8,
  IF_FILE_FULL_PATH = 10,  // loaded by its full path
  IF_FILE_CLINIC = 11,
};

// The product's sub folder of the user's folders.
extern const char* const kIFProductFolder;  // "Brennick/Rackhall 4"

// The players' pictures ("%s.jpg" by player name) under the local data folder.
extern const char* const kIFPicturesSubFolder;  // "dezoriv/local/images/pictures/"
// A newly chosen picture waits under this name in the pictures folder: its
// title is no legal name, so no player's own picture can be taken for it.
extern const char* const kIFTemporaryPictureName;  // "tmp~.jpg"

// The program folder (kind 0); the program sets it at start (default: the working folder).
void IFSetProgramFolder(const char* folder);

// Kind 0 program folder, 1 documents, 2 common data, 3 local data. Kinds 1 to
// 3 with create: the product folder there with subPath, created when missing.
// Empty (logged) when the lookup fails. A static buffer the next call overwrites.
const char* IFGetFolderPath(int kind, bool create, int unused, const char* subPath);
// The folder of a file type (created when missing); "" for types without one.
// Does not change the current file type.
const char* IFGetDataFolder(int type);
// The errno value of the last IFGetFolderPath or IFGetDataFolder that gave
// an empty folder (ENOTDIR: a file stands where a folder should be); 0 after one that worked.
int IFLastFolderError();
int IFGetFileType();
void IFSetFileType(int type);
const char* IFGetFileExtension(int type);  // null for types without one
const char* IFGetSaveExtension(bool pattern);
int IFGetFileTypeFromExt(const char* name);
bool IFIsGameFile(const char* name);
bool IFIsGameExtension(const char* extension);

// Removes leading and trailing blanks in place; returns text.
char* IFTrimSpaces(char* text);
// Letters and digits of ASCII, ' ', '-', '.' and '_' only, not empty and not
// ending in '.': such a name never leaves the folder it is joined to.
bool IFIsLegalName(const char* name);
// A name that can only be one file of the folder it is joined to: not empty,
// not "." or "..", not hidden, no separator or control byte. The check for
// names of files already there (the game's own recordings hold commas and
// other characters a new name may not), where IFIsLegalName checks new names.
bool IFIsFolderMemberName(const char* name);
// What makes a name not legal, for the player ("A name can not hold \"ë\".");
// empty for a legal name.
std::string IFNameFault(const char* name);
// The "Illegal Name" box's text: the fault, then the rule.
std::string IFIllegalNameText(const char* name);
// What a nickname field says when a typed character no longer fits it.
const char* IFNicknameFullText();
// The name with every character IFIsLegalName refuses replaced by '_' (and a
// final '.' too); "_" for an empty name.
std::string IFMakeLegalName(const char* name);

const char* IFGetLastFileName();
const char* IFGetLastShotFileName();
void IFSetLastFileName(const char* name);
void IFSetLastShotFileName(const char* name);

// Formats into out; false (out emptied) when the result does not fit: a path
// is refused, never cut.
bool IFFormatPath(char* out, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Writes data to a temporary file in the folder of path, checks every write,
// the flush and the close, then renames it over path. On any failure the
// temporary file is removed, the old file is untouched and false is returned
// (errno value in *error).
bool IFWriteFileAtomic(const char* path, const void* data, size_t size, int* error = nullptr);
// The same for several pieces written one after the other.
struct IFWritePiece {
  const void* data;
  size_t size;
};
bool IFWriteFileAtomic(const char* path, const IFWritePiece* pieces, int count, int* error = nullptr);
// Reads a whole file; false when it cannot be opened or read completely.
bool IFReadWholeFile(const char* path, std::string* out);
// Removes the temporaries IFWriteFileAtomic leaves when the program is killed
// between the write and the rename ("<file>.tmp-XXXXXX", regular files of
// this user) under the game's folders of the personal and the local data
// folder; creates nothing. Only while no other copy of the program runs.
// Returns how many went.
int IFRemoveStaleTemporaries();
// The system's reason for an errno value, for the player's message.
std::string IFErrorText(int error);
