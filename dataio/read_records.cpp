#include "dataio/read_records.h"

#include <cstring>

bool SeriesHeader::AddComment(const char* text) {
  if (commentCount >= kMaxComments) return false;
  char* line = comments[commentCount++];
  const std::size_t n = text ? strnlen(text, kCommentBytes - 1) : 0;
  if (n) std::memcpy(line, text, n);
  line[n] = '\0';
  return true;
}
