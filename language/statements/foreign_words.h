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

// What 301 ends with for a foreign word that names no instruction.
std::string ForeignInstructionHint(const ForeignInstructionWord& row);

// The statement being read began with `typed`, read as instruction `code`
// (0 when it names none). A foreign word's row is remembered until the
// next statement is read at the interactive level, so that a failure of
// the statement, its compilation or the block it starts can name the
// instruction meant (warning 3290); a row read at once is reported now.
// The word itself is kept until the next statement is read, for the note
// on an assignment below.
void NoteForeignInstructionWord(const std::string& typed, const ForeignInstructionWord* row, int code);
void ForgetForeignInstructionWord();
void ReportForeignInstructionWord();

// After a statement failed, before the rest of its line is skipped:
// whether its word is followed by = or <-, an assignment as other
// languages write it: k = 1 (a word that names no instruction, the source
// right after it) or logy = log(y) (its parameters began with = or <-).
// The characters looked at go back to the source, so the line is skipped
// and shown as it was; the note (warning 3393, how to assign here)
// follows it.
bool AssignmentFollowsLastWord(TextSource& source);
// The parameter field of the last statement began with = or <- (its word
// read as an instruction): the same note when the statement fails.
void NoteAssignmentWritten();
void ReportAssignmentOfLastWord();

// What 111 adds for a function of other packages that is not defined
// here (MEAN): the ZOLT form, or empty.
std::string ForeignFunctionHint(const std::string& name);
