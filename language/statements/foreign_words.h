#pragma once
// Commands of other packages that a newcomer types here. Read by their
// first three letters, some are another instruction (PROBIT is
// PROCEDURE, LOGIT is LOG, SUMMARY is SUMMARIZE, FOR is FORECAST, ENDIF
// is END) and some none (OLS, ARIMA, TOBIT, GENR, LM). The table is
// consulted only to say so; it never changes what runs.
#include <string>

class TextSource;

struct ForeignInstructionWord {
  const char* word;    // as typed, compared without regard to case
  const char* advice;  // what to write here, "a probit is PRBIT, ..."
  // Said as soon as the word is read: what it is read as runs without
  // failing and does something else (ENDIF closes more than the IF).
  bool atOnce = false;
};

// The row of a whole typed word; null for every other word.
const ForeignInstructionWord* FindForeignInstructionWord(const std::string& typed);

// What 301 ends with for a word that names no instruction: the foreign
// word's advice, or for a word followed by = or <- (an assignment of
// other languages) how to assign here; empty otherwise.
std::string ForeignInstructionHint(const ForeignInstructionWord* row, const std::string& typed, TextSource& source);

// The statement being read began with a foreign word (or an assignment)
// that was read as an instruction: remembered until the next statement is
// read at the interactive level, so that a failure of the statement, its
// compilation or the block it starts can name the instruction meant
// (warning 3290). A row read at once is reported here and now.
void NoteForeignInstructionWord(const std::string& typed, const ForeignInstructionWord* row, int code,
                                TextSource& source);
void ForgetForeignInstructionWord();
void ReportForeignInstructionWord();

// What 111 adds for a function of other packages that is not defined
// here (MEAN): the ZOLT form, or empty.
std::string ForeignFunctionHint(const std::string& name);
