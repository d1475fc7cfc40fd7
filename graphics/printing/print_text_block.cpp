/*
 * Cuts a text at its line and page ends and hands the pieces to the printer, each Write followed
 * by EndOfLine or EjectPage.
 */
#include "graphics/printing/print_text_block.h"

#include <string>

#include "graphics/printing/base_printer.h"

void PrintTextBlock(BasePrinter& printer, std::string_view text) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find_first_of("\r\n\f", start);
    if (end == std::string_view::npos) {
      // A text that stops at a line end has nothing left here, so "a\n" gives one line, not two.
      if (start < text.size() || text.empty()) {
        printer.Write(std::string(text.substr(start)));
        printer.EndOfLine();
      }
      return;
    }
    printer.Write(std::string(text.substr(start, end - start)));
    if (text[end] == '\f') {
      printer.EjectPage();
    } else {
      printer.EndOfLine();
    }
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
}
