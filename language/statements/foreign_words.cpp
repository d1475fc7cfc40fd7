#include "language/statements/foreign_words.h"

#include <strings.h>

#include <vector>

#include "core/messages/errors.h"
#include "core/text/char_source.h"
#include "language/statements/instruction_def.h"

namespace {

// The instructions named were checked against the models the other
// packages fit (gretl's arima estimates by exact likelihood with a
// constant; its tobit is censored at zero from below).
constexpr ForeignInstructionWord kForeignWords[] = {
    {"PROBIT", "a probit is PRBIT, or DDV(DISTRIBUTION=PROBIT)"},
    {"LOGIT", "a logit is LGT, or DDV(DISTRIBUTION=LOGIT)"},
    {"SUMMARY", "summary statistics are TABLE (of several series) or STATISTICS (of one)"},
    {"OLS", "least squares is LINREG"},
    {"ARIMA", "gretl's arima p d q is BOXJENK(AR=p,DIFFS=d,MA=q,CONSTANT,MAXL)"},
    {"TOBIT", "a Tobit model is LDV(CENSOR=LOWER,LOWER=0.0)"},
    {"SCALAR", "a scalar is given its value by COMPUTE k = 1"},
    {"GENR", "a series is made by SET z = log(y), a scalar by COMPUTE k = 1"},
    {"SERIES", "a series is made by SET z = log(y)"},
    {"LM", "a linear model is LINREG y, then the regressors on a line that begins with #: # CONSTANT x"},
    {"FOR", "a counted loop is DO i = 1,3 ... END DO, and DOFOR s = a b c ... END DOFOR runs over a list"},
    {"QUIT", "QUIT closes the data file open for editing; a program ends at its last line, or at HALT"},
    {"ENDLOOP", "LOOP ... END LOOP repeats until a BREAK; a counted loop is DO i = 1,3 ... END DO", true},
    {"ENDFOR", "a counted loop is DO i = 1,3 ... END DO, and DOFOR s = a b c ... END DOFOR runs over a list",
     true},
    {"ENDIF",
     "an IF governs the one statement after it, several when { } enclose them, and outside a block END must follow: "
     "IF k > 1 { ... } then END",
     true},
    {"ENDWHILE",
     "a WHILE repeats the one statement after it, several when { } enclose them, and outside a block END must "
     "follow: WHILE k < 3 { ... } then END",
     true},
};

struct ForeignFunction {
  const char* name;
  const char* advice;
};

constexpr ForeignFunction kForeignFunctions[] = {
    {"MEAN", "the mean of a series is %AVG(y), and STATISTICS y prints it with the other statistics"},
};

struct PendingForeignWord {
  std::string typed;
  const ForeignInstructionWord* row = nullptr;
  int code = 0;
  bool assignment = false;  // its parameters began with = or <-
};

PendingForeignWord& Pending() {
  static PendingForeignWord pending;
  return pending;
}

constexpr std::size_t kMostBlanksLookedAt = 64;

// The word of the last statement read, and the instruction it was read as.
PendingForeignWord& LastWord() {
  static PendingForeignWord last;
  return last;
}

}  // namespace

const ForeignInstructionWord* FindForeignInstructionWord(const std::string& typed) {
  for (const ForeignInstructionWord& row : kForeignWords)
    if (strcasecmp(row.word, typed.c_str()) == 0) return &row;
  return nullptr;
}

std::string ForeignInstructionHint(const ForeignInstructionWord& row) { return std::string("; ") + row.advice; }

void NoteForeignInstructionWord(const std::string& typed, const ForeignInstructionWord* row, int code) {
  LastWord() = PendingForeignWord{typed, row, code, false};
  if (!row) return;
  if (row->atOnce) {
    const char* word = InstructionWord(code);
    ReportWarning(3290, typed, word ? word : "another instruction", row->advice);
    return;
  }
  Pending() = PendingForeignWord{typed, row, code, false};
}

void ForgetForeignInstructionWord() {
  Pending() = PendingForeignWord();
  LastWord() = PendingForeignWord();
}

void ReportForeignInstructionWord() {
  const PendingForeignWord pending = Pending();
  Pending() = PendingForeignWord();
  if (!pending.row) return;
  const char* word = InstructionWord(pending.code);
  // A word that is the instruction's own (QUIT) means something else here.
  if (word && strcasecmp(word, pending.typed.c_str()) == 0) ReportWarning(3391, pending.typed, pending.row->advice);
  else ReportWarning(3290, pending.typed, word ? word : "another instruction", pending.row->advice);
}

bool AssignmentFollowsLastWord(TextSource& source) {
  const PendingForeignWord& last = LastWord();
  // A foreign word's own advice says what to write.
  if (last.typed.empty() || last.row) return false;
  if (last.assignment) return true;
  // Only a word that names no instruction stopped the statement where the
  // source still stands right after it.
  if (last.code > 0) return false;
  const SourceFlagScope asTyped(source, 0, SourceFlagScope::kKeep);
  std::vector<int> read;
  int c = source.GetChar();
  read.push_back(c);
  // What is read goes back onto the source's push-back stack, which holds
  // a few hundred characters: a longer run of blanks is no assignment.
  while ((c == ' ' || c == '\t') && read.size() < kMostBlanksLookedAt) {
    c = source.GetChar();
    read.push_back(c);
  }
  bool assignment = false;
  if (c == '=' || c == '<') {
    const int next = source.GetChar();
    read.push_back(next);
    assignment = c == '=' ? next != '=' : next == '-';
  }
  for (auto it = read.rbegin(); it != read.rend(); ++it) source.UngetChar(*it);
  return assignment;
}

void NoteAssignmentWritten() { LastWord().assignment = true; }

void ReportAssignmentOfLastWord() {
  const PendingForeignWord last = LastWord();
  LastWord() = PendingForeignWord();
  if (last.typed.empty()) return;
  const char* word = last.code > 0 ? InstructionWord(last.code) : nullptr;
  ReportWarning(3393, last.typed, word ? std::string("the instruction ") + word : std::string("an instruction word"),
                last.typed, last.typed);
}

std::string ForeignFunctionHint(const std::string& name) {
  for (const ForeignFunction& row : kForeignFunctions)
    if (strcasecmp(row.name, name.c_str()) == 0) return row.advice;
  return {};
}
