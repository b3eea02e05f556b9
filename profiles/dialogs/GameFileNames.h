#pragma once
// The name rules of the save and rename dialogs and the file work of the load
// dialog: renaming without ever replacing a file, deleting, and keeping each
// game file's thumbnail ("<title>_thumb.jpg" beside it) with its file.
#include <string>
#include <vector>

#include "dialogs/interface/IFGameFiles.h"

enum class NameCheck { Ok, Empty, Illegal };
// The (trimmed) name of a game file: not empty, and a legal name.
NameCheck CheckGameFileName(const char* name);
// The "Illegal Name" box, saying what is wrong with the name.
void ShowIllegalName(const char* name);

// "<folder>/<title>_thumb.jpg" of a file path ("" when it does not fit).
std::string ThumbnailOf(const std::string& path);

enum class RenameResult { Renamed, Exists, Failed };
// Renames a file of a type's folder to newTitle with the old name's extension;
// an existing file of the new name is never replaced. The thumbnail moves too
// when it can. *newName receives the new file name.
RenameResult RenameGameFile(int type, const char* oldName, const char* newTitle, std::string* newName);
// Deletes a file of the type's folder and its thumbnail; false when the file stays.
bool DeleteGameFile(int type, const char* name);

// The type's folder listing for the load dialogs: only game files (no
// thumbnails or pictures beside them), sorted by date when asked.
std::vector<IFFileEntry> ListGameFiles(int type, const char* pattern, bool byDate);
