/*
 * Answers date questions from the reader in progress; without one, the caller's scheme stays
 * unchanged.
 */
#include "dataio/data_target.h"

#include "dataio/base_read.h"

void EDataTarget::GetFileDates(CalendarScheme& scheme) {
  if (reader) scheme = reader->fileDates;
}

void EDataTarget::GetTargetDates(CalendarScheme& scheme) {
  if (reader) scheme = reader->targetDates;
}

int EDataTarget::FileHasDates() { return reader && !reader->fileDates.IsUndated() ? 1 : 0; }
