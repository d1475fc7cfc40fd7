#pragma once
// Reading an instruction or option word while keeping it as typed, so
// that a message about it can show the whole word, not its key.
#include <string>

class TextSource;

// As TextSource::ReadWordPrefix: the first three letters or digits,
// upper-cased and NUL-padded, into key (4 bytes) and the whole word
// consumed; the whole word (upper-cased) is also returned.
std::string ReadWordKeepingText(TextSource& source, char* key);

// What 202 adds when the separator read after an option is no comma: an
// option field that runs to the end of its statement lacks its closing
// parenthesis; the rest of the statement is read. Empty otherwise.
std::string OptionSeparatorHint(TextSource& source, int separator);

// The hint 203 and 301 end with: "; LINREG's nearest options are A, B or
// C", empty when there is nothing to propose.
std::string NearestOptionsHint(const std::string& typed, int instructionCode, int firstOption, int optionCount);
std::string NearestInstructionsHint(const std::string& typed);
