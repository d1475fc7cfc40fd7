/*
 * Completes a unit by appending its trailing sections to the code and noting in the header where
 * they begin. The rest-text pair writes and reads one word format, so their size arithmetic must
 * stay equal.
 */
#include "language/compiler/unit_layout.h"

#include <cstring>

#include "language/compiler/compiler_status.h"

std::vector<std::int32_t> FinishUnitLayout(CompilerStatus& status) {
  status.Word(unitword::kFirstStatement) = status.firstStatement;
  // Taken before the data is appended, so this position is also where the data area starts.
  status.Word(unitword::kCodeEnd) = status.Position();
  const auto* data = status.data.WordAddress(0);
  status.code.AppendInts(data, status.data.Count());
  status.Word(unitword::kLineTable) = status.Position();
  for (const LineRecord& line : status.lineTable) status.EmitWords({line.position, line.line});
  status.EmitWords({-1, 0});
  status.Word(unitword::kSourcePosition) = status.Position();
  status.code.AppendInts(status.sourcePosition, kSourcePositionWords);
  const std::int32_t* words = status.code.WordAddress(0);
  return std::vector<std::int32_t>(words, words + status.code.Count());
}

void AppendRestText(std::vector<std::int32_t>& words, const std::string& text) {
  words.push_back(static_cast<std::int32_t>(text.size()));
  const std::size_t at = words.size();
  // Adds 1 for the NUL, then rounds up to words: 7 characters take 2 words, 8 take 3.
  words.resize(at + (text.size() + 1 + 3) / 4, 0);
  std::memcpy(words.data() + at, text.c_str(), text.size() + 1);
}

std::string ReadRestText(const std::int32_t*& p) {
  const std::int32_t length = *p++;
  std::string text(reinterpret_cast<const char*>(p), static_cast<std::size_t>(length));
  // The same rounding as in AppendRestText; a difference would leave p inside the text or past the
  // next item.
  p += (length + 1 + 3) / 4;
  return text;
}

