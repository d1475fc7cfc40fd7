/*
 * Decides whether an open file may go into a text window, cheapest test first: the size comes from
 * fstat without reading the text, and only a file that passes is read through for its longest
 * line. Each refusal shows its alert and returns at once.
 */
#include "gui/text/editable_text.h"

#include <sys/stat.h>

#include <vector>

#include "core/messages/numbered_alert.h"

namespace {

constexpr int kTextTooLargeMessage = 3265;
constexpr int kLineTooLongMessage = 3266;
// The pass over the file reads it in blocks of this many bytes.
constexpr std::size_t kScanBlock = std::size_t{1} << 20;

std::int64_t StreamSize(std::FILE* stream) {
  struct stat info {};
  // A size that can't be told stays under the limit as -1, so such a file is judged by its lines
  // alone.
  if (fstat(fileno(stream), &info) != 0) return -1;
  return static_cast<std::int64_t>(info.st_size);
}

}  // namespace

TextExtent MeasureTextLines(std::FILE* stream) {
  TextExtent extent;
  std::vector<char> block(kScanBlock);
  std::int64_t line = 0, lineNumber = 1;
  // Kept from block to block, so that a CR ending one block and the LF opening the next still
  // count as one line end.
  bool afterCR = false;
  std::rewind(stream);
  for (;;) {
    const std::size_t got = std::fread(block.data(), 1, block.size(), stream);
    if (got == 0) break;
    extent.bytes += static_cast<std::int64_t>(got);
    for (std::size_t i = 0; i < got; ++i) {
      const char c = block[i];
      if (c == '\n' || c == '\r') {
        // The LF of a CR LF pair ends nothing more.
        if (!(c == '\n' && afterCR)) {
          if (line > extent.longestLine) {
            extent.longestLine = line;
            extent.longestLineNumber = lineNumber;
          }
          line = 0;
          ++lineNumber;
        }
        afterCR = c == '\r';
      } else {
        ++line;
        afterCR = false;
      }
    }
  }
  // A last line without a line end is not closed in the loop.
  if (line > extent.longestLine) {
    extent.longestLine = line;
    extent.longestLineNumber = lineNumber;
  }
  std::rewind(stream);
  return extent;
}

bool CheckEditableText(std::FILE* stream, const std::string& path) {
  const std::int64_t size = StreamSize(stream);
  if (size > kEditableTextBytes) {
    ShowNumberedAlert(kTextTooLargeMessage, path, size, kEditableTextBytes);
    return false;
  }
  const TextExtent extent = MeasureTextLines(stream);
  if (extent.longestLine > kEditableLineBytes) {
    ShowNumberedAlert(kLineTooLongMessage, path, extent.longestLineNumber, extent.longestLine, kEditableLineBytes);
    return false;
  }
  return true;
}
