#pragma once
// The text of one expression of an option or parameter field, read up to
// where the expression compiler's mode ends it.
#include <string>

#include "language/statements/option_value.h"

class EMemoryHandle;
class TextSource;

// Compiler modes the field parsers use.
enum ExpressionMode : int {
  kExprBlankEnds = 0,    // a parameter: blank, tab, newline, ;
  kExprLineEnds = 1,     // a formula parameter: newline, ;
  kExprOption = 3,       // an option value: , or ) outside brackets
  kExprListItem = 6,     // an item of a list with modifiers: blank, << or >>
  kExprCalendar = 10,    // a calendar value: blank, ; or : outside brackets
};

struct ExpressionTextStyle {
  int mode;
  bool labelText;  // a word taken as text unless it begins with a quote or &
  bool formula;    // { after a series is a lag, not the end
};

// Skips leading blanks, then reads the expression's characters as they
// stand (case kept) and leaves the character that ended it unread. An
// empty result means no expression stands there.
std::string ReadExpressionText(TextSource& source, ExpressionTextStyle style);

// The text as a record in the calling thread's current temporary level.
ExpressionText* MakeExpressionText(int typeId, int mode, const std::string& text);
// The same record in locked permanent memory (MemFreePerm releases it):
// for values kept beyond the full reset.
ExpressionText* MakeKeptExpressionText(int typeId, int mode, const std::string& text);

// Compiles the expression and appends its record to compiled code: type
// id, mode, text length, block length, the text padded to whole words,
// then the block. Returns the block's result type id.
int AppendExpressionText(EMemoryHandle& code, int typeId, int mode, const std::string& text);
