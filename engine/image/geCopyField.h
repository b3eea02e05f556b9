#pragma once

// Copies length bytes from source to destination, or for length -1 the
// zero-terminated text with its zero; returns the source position just after
// what was copied.
const char* geCopyField(const char* source, int length, char* destination);
