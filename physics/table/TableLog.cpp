/*
 * Formats printf-style messages for the sink held in the table state, dropping them when none is
 * set and cutting text past 511 characters.
 */
#include "physics/table/TableLog.h"

#include <cstdio>

#include "physics/table/TableState.h"

void SetTableLogSink(TableLogSink sink) { GetTableState().logSink = sink; }

void TableLog(int level, const char* format, ...) {
  const TableLogSink sink = GetTableState().logSink;
  if (!sink) return;
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  sink(level, text);
}
