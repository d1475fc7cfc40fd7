#pragma once
// Commands of other packages that a newcomer types here. Read by their
// first three letters, some are another instruction (PROBIT is
// PROCEDURE, LOGIT is LOG, SUMMARY is SUMMARIZE, FOR is FORECAST, ENDIF
// is END) and some none (OLS, ARIMA, TOBIT, GENR, LM). The table is
// consulted only to say so. Any word longer than three letters that is no
// beginning of the instruction its letters name (LOGS read as LOG) is
// said at once, the table's advice with it; when that instruction writes
// a series, the line stops with it instead of running.
#include <string>

class TextSource;

struct ForeignInstructionWord {
  // When the row is said. What the word is read as may fail (said then),
  // or run without failing and do something else: ENDIF closes more than
  // the IF (said at once); the instruction's own short form takes a number
  // where another package's command takes a series (FREQ 2 16 is
  // FREQUENCY, gretl's freq x), or a unit where a file name goes (OPEN
  // DATA file.csv, gretl's open file.csv): said at once when one follows.
  // A short form of this system's own that is no beginning of the name
  // (STATS, which the statistics dialog writes) is never said.
  enum When { kOnFailure, kAtOnce, kBeforeSeriesName, kBeforeFileName, kOwnShortForm };
  const char* word;    // as typed, compared without regard to case
  const char* advice;  // what to write here, "a probit is PRBIT, ..."
  When when = kOnFailure;
};

// The row of a whole typed word; null for every other word.
const ForeignInstructionWord* FindForeignInstructionWord(const std::string& typed);

// What 301 ends with for a foreign word that names no instruction.
std::string ForeignInstructionHint(const ForeignInstructionWord& row);

// The statement being read began with `typed`, read as instruction `code`
// (0 when it names none; `aliased` when an alias replaced its key). A
// foreign word's row is remembered until the next statement is read at
// the interactive level, so that a failure of the statement, its
// compilation or the block it starts can name the instruction meant
// (warning 3290); a row read at once, and a word that is no beginning of
// its instruction's name, are reported once the statement has been read
// (a word that ends a block at once). The word itself is kept until
// the next statement is read, for the note on an assignment below. The
// source stands after the word.
void NoteForeignInstructionWord(const std::string& typed, const ForeignInstructionWord* row, int code, bool aliased,
                                TextSource& source);

// Whether warning 3290 has been said for the statement being read: an
// error that follows it gives no hints of its own that the warning
// corrects (111's guesses after SCALAR read as SCATTER).
bool InstructionWordExplained();

// After a statement failed, before the rest of its line is skipped: the
// comparison operator that follows its word when that word names no
// instruction (x != 1 as a line), else empty. The characters looked at go
// back to the source; the note (warning 3434, how a value is shown)
// follows the line.
std::string ComparisonFollowsLastWord(TextSource& source);
void ReportComparisonOfLastWord(const std::string& op);

// Before the parameters of the statement are read: a word told once they
// are read, whose instruction writes a series, stops the statement with
// its message (warning 3290 as an error), unless an assignment follows.
// The source stands after the word and its options.
void StopWordThatWouldReplaceSeries(TextSource& source);

void ForgetForeignInstructionWord();
void ReportForeignInstructionWord();
// Says a word noted to be told once its statement's fields are read.
void ReportDueForeignInstructionWord();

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
