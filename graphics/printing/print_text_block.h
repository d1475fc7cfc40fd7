#pragma once
// Text of several lines onto a printer: line feeds, carriage returns
// (a CR LF counts once) and form feeds end its lines, a form feed also the
// page; a last line without an end is ended too, and an empty text gives
// an empty line.
#include <string_view>

class BasePrinter;

void PrintTextBlock(BasePrinter& printer, std::string_view text);
