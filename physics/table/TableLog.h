#pragma once
// Logging for the table model. The physics library has no logger of its own; the
// program installs a sink (the message log) and the tests may install their own.
#include <cstdarg>

using TableLogSink = void (*)(int level, const char* text);

void SetTableLogSink(TableLogSink sink);
void TableLog(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
