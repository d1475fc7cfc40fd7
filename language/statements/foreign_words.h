#pragma once
// Commands of other packages that a newcomer types here. Read by their
// first three letters, some are another instruction (PROBIT is
// PROCEDURE, LOGIT is LOG, SUMMARY is SUMMARIZE) and some none (OLS,
// ARIMA, TOBIT). The table is consulted only to say so when the
// statement fails; it never changes what runs.
#include <string>

struct ForeignInstructionWord {
  const char* word;    // as typed, compared without regard to case
  const char* advice;  // what to write here, "a probit is PRBIT, ..."
};

// The row of a whole typed word; null for every other word.
const ForeignInstructionWord* FindForeignInstructionWord(const std::string& typed);

// What 301 ends with for a foreign word that names no instruction.
std::string ForeignInstructionHint(const ForeignInstructionWord& row);

// The statement being read began with a foreign word that was read as an
// instruction: remembered until the next statement is read at the
// interactive level, so that a failure of the statement, its compilation
// or the block it starts can name the instruction meant (warning 3290).
void NoteForeignInstructionWord(const std::string& typed, const ForeignInstructionWord* row, int code);
void ForgetForeignInstructionWord();
void ReportForeignInstructionWord();
