/* The fake client libraries write one line per call to the file that the
   variable ZOLT_FAKE_LOG names (nothing when unset), for the tests to read
   back. */
#ifndef ZOLT_TESTS_FAKE_LOG_H
#define ZOLT_TESTS_FAKE_LOG_H

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>

static void FakeLog(const char* format, ...) {
  const char* path = getenv("ZOLT_FAKE_LOG");
  if (!path || !*path) return;
  FILE* file = fopen(path, "a");
  if (!file) return;
  va_list args;
  va_start(args, format);
  vfprintf(file, format, args);
  va_end(args);
  fputc('\n', file);
  fclose(file);
}

#endif
