#include "physics/table/TableLog.h"

#include <cstdio>

namespace {
TableLogSink g_sink = nullptr;
}

void SetTableLogSink(TableLogSink sink) { g_sink = sink; }

void TableLog(int level, const char* format, ...) {
  if (!g_sink) return;
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  g_sink(level, text);
}
