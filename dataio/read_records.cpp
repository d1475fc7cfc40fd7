/*
 * Appends comment lines to a series header until its slots are full.
 */
#include "dataio/read_records.h"

#include "core/text/string_helpers.h"

bool SeriesHeader::AddComment(const char* text) {
  if (commentCount >= kMaxComments) return false;
  CopyAtMost(comments[commentCount++], kCommentBytes - 1, text);
  return true;
}
