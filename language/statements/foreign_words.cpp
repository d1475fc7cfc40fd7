#include "language/statements/foreign_words.h"

#include <strings.h>

#include "core/messages/errors.h"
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
};

struct PendingForeignWord {
  std::string typed;
  const ForeignInstructionWord* row = nullptr;
  int code = 0;
};

PendingForeignWord& Pending() {
  static PendingForeignWord pending;
  return pending;
}

}  // namespace

const ForeignInstructionWord* FindForeignInstructionWord(const std::string& typed) {
  for (const ForeignInstructionWord& row : kForeignWords)
    if (strcasecmp(row.word, typed.c_str()) == 0) return &row;
  return nullptr;
}

std::string ForeignInstructionHint(const ForeignInstructionWord& row) { return std::string("; ") + row.advice; }

void NoteForeignInstructionWord(const std::string& typed, const ForeignInstructionWord* row, int code) {
  if (!row) return;
  Pending() = PendingForeignWord{typed, row, code};
}

void ForgetForeignInstructionWord() { Pending() = PendingForeignWord(); }

void ReportForeignInstructionWord() {
  const PendingForeignWord pending = Pending();
  ForgetForeignInstructionWord();
  if (!pending.row) return;
  const char* word = InstructionWord(pending.code);
  ReportWarning(3290, pending.typed, word ? word : "another instruction", pending.row->advice);
}
