/*
 * Writes a table as DIF text: a header with the column count under VECTORS and the row count under
 * TUPLES, a BOT record for each row, a two-line record for each cell, and EOD at the end. The text
 * gathers in pending_ and goes out once it reaches 65536 bytes, so EndFile has to run for the rest
 * to be written.
 */
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "core/text/format.h"
#include "core/text/lossless_number.h"
#include "core/text/na_value.h"
#include "core/text/output_sink.h"
#include "core/text/text_encodings.h"
#include "dataio/formats/dif_format.h"

void CopyDIF::Lines(const std::string& first, const std::string& second) {
  pending_ += first;
  pending_ += '\n';
  pending_ += second;
  pending_ += '\n';
  if (pending_.size() >= (1u << 16)) Send();
}

void CopyDIF::Send() {
  if (pending_.empty()) return;
  const bool sent = unit && unit->Target()->PutLine(pending_);
  // Emptied before the error is raised, so refused text is not sent again.
  pending_.clear();
  if (!sent) RaiseRefusedOutput(unit);
}

void CopyDIF::BeginFile(std::int32_t rows, std::int32_t columns) {
  pending_.clear();
  Lines("TABLE", "0,1");
  // A header item has three lines and Lines adds two, so the string line is appended directly.
  pending_ += "\"Quenmark Software\"\n";
  Lines("VECTORS", "0," + std::to_string(columns));
  pending_ += "\"\"\n";
  Lines("TUPLES", "0," + std::to_string(rows));
  pending_ += "\"\"\n";
  Lines("DATA", "0,0");
  pending_ += "\"\"\n";
}

void CopyDIF::BeginRow(std::int32_t) { Lines("-1,0", "BOT"); }

void CopyDIF::WriteLabel(std::int32_t, std::int32_t, const char* text) {
  const std::string_view whole = text ? text : "";
  std::size_t n = Utf8CutLength(whole, 255);
  while (n > 0 && whole[n - 1] == ' ') --n;
  Lines("1,0", "\"" + ValidUtf8(whole.substr(0, n)) + "\"");
}

void CopyDIF::WriteReal(std::int32_t row, std::int32_t column, double value, const char*) {
  if (IsNA(value) || !std::isfinite(value)) return WriteEmpty(row, column);
  // Right-aligned in 22 characters, with every digit the value needs to
  // read back as itself.
  char text[64];
  std::snprintf(text, sizeof text, "0,%22s", LosslessGeneralText(value).c_str());
  Lines(text, "V");
}

void CopyDIF::WriteInteger(std::int32_t, std::int32_t, std::int32_t value) {
  // The value 7 gives the lines "0,7" and "V".
  Lines("0," + std::to_string(value), "V");
}

void CopyDIF::WriteEmpty(std::int32_t, std::int32_t) { Lines("1,0", "\"\""); }

void CopyDIF::EndFile() {
  Lines("-1,0", "EOD");
  Send();
}
