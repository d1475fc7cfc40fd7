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
  std::string advice;
  int code = 0;
};

PendingForeignWord& Pending() {
  static PendingForeignWord pending;
  return pending;
}

// Whether the word just read is followed by = (not ==) or <-: an
// assignment as other languages write it. The characters looked at go
// back to the source as they were.
bool AssignmentFollows(TextSource& source) {
  const SourceFlagScope asTyped(source, 0, SourceFlagScope::kKeep);
  std::vector<int> read;
  int c = source.GetChar();
  read.push_back(c);
  while (c == ' ' || c == '\t') {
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

std::string AssignmentAdvice(const std::string& typed) {
  return "a value is given by COMPUTE " + typed + " = ..., a series by SET " + typed + " = ...";
}

}  // namespace

const ForeignInstructionWord* FindForeignInstructionWord(const std::string& typed) {
  for (const ForeignInstructionWord& row : kForeignWords)
    if (strcasecmp(row.word, typed.c_str()) == 0) return &row;
  return nullptr;
}

std::string ForeignInstructionHint(const ForeignInstructionWord* row, const std::string& typed, TextSource& source) {
  if (row) return std::string("; ") + row->advice;
  if (!typed.empty() && AssignmentFollows(source)) return "; " + AssignmentAdvice(typed);
  return {};
}

void NoteForeignInstructionWord(const std::string& typed, const ForeignInstructionWord* row, int code,
                                TextSource& source) {
  if (row && row->atOnce) {
    const char* word = InstructionWord(code);
    ReportWarning(3290, typed, word ? word : "another instruction", row->advice);
    return;
  }
  if (row) Pending() = PendingForeignWord{typed, row->advice, code};
  else if (AssignmentFollows(source)) Pending() = PendingForeignWord{typed, AssignmentAdvice(typed), code};
}

void ForgetForeignInstructionWord() { Pending() = PendingForeignWord(); }

void ReportForeignInstructionWord() {
  const PendingForeignWord pending = Pending();
  ForgetForeignInstructionWord();
  if (pending.advice.empty()) return;
  const char* word = InstructionWord(pending.code);
  // A word that is the instruction's own (QUIT) means something else here.
  if (word && strcasecmp(word, pending.typed.c_str()) == 0) ReportWarning(3391, pending.typed, pending.advice);
  else ReportWarning(3290, pending.typed, word ? word : "another instruction", pending.advice);
}

std::string ForeignFunctionHint(const std::string& name) {
  for (const ForeignFunction& row : kForeignFunctions)
    if (strcasecmp(row.name, name.c_str()) == 0) return row.advice;
  return {};
}
