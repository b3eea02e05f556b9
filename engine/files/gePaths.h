#pragma once
// Path texts (at most 260 characters; '/' and '\' both separate folders).
// Every destination holds 260 characters; source and destination may be the
// same buffer.

// The path cut at its last '.', then reduced to what follows its last '\'
// and its last '/'.
char* geGetFileTitle(const char* path, char* dst);
// What follows the path's last '\', then its last '/'.
char* geGetFileName(const char* path, char* dst);
// Just behind the path's last '.', or null when there is none.
const char* geGetFileExtension(const char* path);
char* geGetFileExtension(char* path);
// The path cut at its last '.', then at its last '\' (else its last '/').
char* geGetFileDirectory(const char* path, char* dst);
// '\' to '/', runs of separators to one '/', no trailing '/'.
char* geNormalizePath(const char* path, char* dst);
// '/' to '\', runs of separators to one '\'; with trailing the text ends in
// one '\', without it has none at its end. An empty path stays empty.
char* geToBackslashPath(const char* path, char* dst, bool trailing);
// In place: every '/' and '\' among the first 260 characters becomes ch.
char* geSetPathSeparator(char* path, char ch);

// Copies the line at start (up to a line feed, end, or count - 1 characters)
// into dst and terminates it. Returns where the next line starts, or null
// when that lies at or beyond end.
const char* geReadLineCounted(char* dst, int count, const char* start, const char* end);
