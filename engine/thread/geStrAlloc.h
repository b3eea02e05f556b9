#pragma once

#include <cstddef>

// Texts on the heap, allocated with malloc so that owning lists and callers
// release them with std::free.

// A new copy of text, or null for null.
char* geStrDup(const char* text);
// Reuses old when its current text is at least as long as text (so the
// copy fits), else frees old and returns a new copy. Null text frees old and
// returns null.
char* geStrReplace(char* old, const char* text);
// A new buffer of size bytes (at least 1) holding the empty text.
char* geStrAlloc(size_t size);
