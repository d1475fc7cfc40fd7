#include "language/statements/foreign_words.h"

#include <strings.h>

#include <cctype>
#include <cstring>
#include <vector>

#include "core/messages/errors.h"
#include "core/text/char_source.h"
#include "language/statements/field_forms.h"
#include "language/statements/instruction_def.h"
#include "language/statements/option_vocabulary.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"
#include "language/values/type_relations.h"
#include "language/values/type_table.h"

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
    {"ENDLOOP", "LOOP ... END LOOP repeats until a BREAK; a counted loop is DO i = 1,3 ... END DO",
     ForeignInstructionWord::kAtOnce},
    {"ENDFOR", "a counted loop is DO i = 1,3 ... END DO, and DOFOR s = a b c ... END DOFOR runs over a list",
     ForeignInstructionWord::kAtOnce},
    {"ENDIF",
     "an IF governs the one statement after it, several when { } enclose them, and outside a block END must follow: "
     "IF k > 1 { ... } then END",
     ForeignInstructionWord::kAtOnce},
    {"ENDWHILE",
     "a WHILE repeats the one statement after it, several when { } enclose them, and outside a block END must "
     "follow: WHILE k < 3 { ... } then END",
     ForeignInstructionWord::kAtOnce},
    {"STATS", "", ForeignInstructionWord::kOwnShortForm},
    {"LOGS", "gretl's logs x is SET l_x = log(x) here; LOG x replaces x by its logarithm"},
    {"POISSON", "a Poisson regression is DDV(TYPE=COUNT) y, then # CONSTANT x on the next line"},
    {"NEGBIN",
     "a Poisson regression is DDV(TYPE=COUNT) y; a negative binomial (NB2) is a MAXIMIZE of its log likelihood, "
     "as the help page \"Coming from gretl or R\" shows"},
    {"PLOT", "a graph over time is GRAPH, then # y on the next line; an x-y plot is SCATTER, then # x y"},
    {"GNUPLOT", "a graph over time is GRAPH, then # y on the next line; an x-y plot is SCATTER, then # x y"},
    {"STORE",
     "STORE copies series onto the ZOLT data file open for editing; series are written to a text or spreadsheet "
     "file by OPEN COPY file.csv, then COPY(FORMAT=CDF,ORG=COLUMNS) / y x",
     ForeignInstructionWord::kBeforeFileName},
    {"SETOBS", "gretl's setobs 12 2010:01 is CALENDAR(M) 2010:1 (CALENDAR(Q) for quarters, CALENDAR(A) for years)"},
    {"OPEN", "a data file is read by OPEN DATA file.csv, then DATA(FORMAT=CDF,ORG=COLUMNS) / y x z (the names)",
     ForeignInstructionWord::kBeforeFileName},
    {"MATRIX", "an array is given by COMPUTE A = ||1,2|3,4||, with | between rows and commas between columns"},
    {"PRINTF", "text and values are shown by DISPLAY \"x is\" x"},
    {"VAR",
     "a VAR is SYSTEM(MODEL=v), then VARIABLES y x, LAGS 1 2, DETERMINISTIC CONSTANT and END(SYSTEM) on lines of "
     "their own, then ESTIMATE"},
    {"LAGS",
     "LAGS lists the lags of a VAR between SYSTEM and END(SYSTEM): SYSTEM(MODEL=v), VARIABLES y x, LAGS 1 2, "
     "DETERMINISTIC CONSTANT, END(SYSTEM), then ESTIMATE; a lagged series is SET x1 = x{1}",
     ForeignInstructionWord::kBeforeSeriesName},
    {"FREQ",
     "FREQ is FREQUENCY, which sets up complex series; a table of a series' fractiles is STATISTICS(FRACTILES) x, "
     "its density DENSITY x",
     ForeignInstructionWord::kBeforeSeriesName},
    {"MEAN", "the mean of a series is %AVG(y): DISPLAY %AVG(y), or STATISTICS y with the other statistics"},
};

struct ForeignFunction {
  const char* name;
  const char* advice;
};

constexpr ForeignFunction kForeignFunctions[] = {
    {"MEAN", "the mean of a series is %AVG(y), and STATISTICS y prints it with the other statistics"},
    {"CONST", "the constant of a regression is CONSTANT, as in # CONSTANT x"},
};

struct PendingForeignWord {
  std::string typed;
  const ForeignInstructionWord* row = nullptr;
  int code = 0;
  bool assignment = false;  // its parameters began with = or <-
  // What warning 3290 (or 3391) will say; empty when nothing is to be
  // said. Due: said once the statement's fields are read, or when it fails
  // before; otherwise only when it fails.
  std::string advice;
  bool due = false;
  // Run as what its letters name, the line could replace a series' values
  // in place (gretl's logs x read as LOG x): it stops instead.
  bool stops = false;
};

PendingForeignWord& Pending() {
  static PendingForeignWord pending;
  return pending;
}

constexpr std::size_t kMostBlanksLookedAt = 64;
constexpr std::size_t kLongestWordLookedAt = 64;

// The instructions are known by their first three letters.
constexpr std::size_t kKeyLetters = 3;

bool& Explained() {
  static bool explained = false;
  return explained;
}

// Whether `typed` is the start of `word`, without regard to case.
bool IsBeginningOf(const std::string& typed, const char* word) {
  return std::strlen(word) >= typed.size() && strncasecmp(typed.c_str(), word, typed.size()) == 0;
}

// What 3290 says for a word that no row of the table knows.
std::string WordAdvice(const char* word) {
  return std::string("an instruction is written as its name or a beginning of it; write ") + word +
         " if it is meant";
}

// Warning 3290 for a word read as another instruction; 3391 for a word
// that is the instruction's own (QUIT) but means something else here.
void SayWord(const std::string& typed, const char* word, const std::string& advice) {
  if (word && strcasecmp(word, typed.c_str()) == 0) ReportWarning(3391, typed, advice);
  else ReportWarning(3290, typed, word ? word : "another instruction", advice);
}

// The next word on the line, letters, digits and the characters of
// names and file names; what is read goes back to the source.
std::string NextWordOnLine(TextSource& source) {
  const SourceFlagScope asTyped(source, 0, SourceFlagScope::kKeep);
  std::vector<int> read;
  std::string word;
  int c = source.GetChar();
  read.push_back(c);
  while ((c == ' ' || c == '\t') && read.size() < kMostBlanksLookedAt) {
    c = source.GetChar();
    read.push_back(c);
  }
  while (word.size() < kLongestWordLookedAt && c > 0 && (std::isalnum(c) || std::strchr("%_$.", c))) {
    word += static_cast<char>(c);
    c = source.GetChar();
    read.push_back(c);
  }
  for (auto it = read.rbegin(); it != read.rend(); ++it) source.UngetChar(*it);
  return word;
}

// Whether = (not ==) or <- follows, an assignment as other languages
// write it; what is read goes back to the source.
bool AssignmentFollows(TextSource& source) {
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

// Whether instruction `code` takes a series it writes among its
// parameters (LOG x writes x when no other series is named).
bool WritesSeries(int code) {
  const InstructionDef& def = InstructionTable()[code - 1];
  const std::int32_t* types = ParameterTypeTable() + def.firstParam;
  for (std::int32_t i = 0; i < def.paramCount; ++i) {
    if (ReferenceForm(types[i]) != kFormByAddress) continue;
    if (CurrentTypeTable().Key(DereferenceType(types[i])).kind == typekind::kSeries) return true;
  }
  return false;
}

bool SaidAtOnce(const ForeignInstructionWord& row, TextSource& source) {
  switch (row.when) {
    case ForeignInstructionWord::kAtOnce: return true;
    case ForeignInstructionWord::kBeforeSeriesName: return NamesSeries(NextWordOnLine(source));
    case ForeignInstructionWord::kBeforeFileName: return NextWordOnLine(source).find('.') != std::string::npos;
    default: return false;
  }
}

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

void NoteForeignInstructionWord(const std::string& typed, const ForeignInstructionWord* row, int code, bool aliased,
                                TextSource& source) {
  LastWord() = PendingForeignWord{typed, row, code, false, {}, false};
  Explained() = false;
  const char* word = code > 0 ? InstructionWord(code) : nullptr;
  if (row && row->when == ForeignInstructionWord::kOwnShortForm) return;
  const bool abbreviation = !word || aliased || typed.size() <= kKeyLetters || IsBeginningOf(typed, word);
  if (!abbreviation || (row && SaidAtOnce(*row, source))) {
    const std::string advice = row ? std::string(row->advice) : WordAdvice(word);
    Explained() = true;
    // A word that ends a block (ENDIF read as END) is told as it is read:
    // the block may run as soon as it closes. Any other is told once its
    // statement has been read, so that its line is shown whole first.
    if (row && row->when == ForeignInstructionWord::kAtOnce) {
      SayWord(typed, word, advice);
    } else {
      Pending() = PendingForeignWord{typed, row, code, false, advice, true};
      Pending().stops = word && strcasecmp(word, typed.c_str()) != 0 && WritesSeries(code);
    }
    return;
  }
  if (row && row->when == ForeignInstructionWord::kOnFailure)
    Pending() = PendingForeignWord{typed, row, code, false, row->advice, false};
}

void StopWordThatWouldReplaceSeries(TextSource& source) {
  // An assignment (logy = log(y)) is told as one when it fails.
  if (!Pending().due || !Pending().stops || AssignmentFollows(source)) return;
  const PendingForeignWord pending = Pending();
  Pending() = PendingForeignWord();
  RaiseInputError(3290, pending.typed, InstructionWord(pending.code), pending.advice);
}

void ReportDueForeignInstructionWord() {
  if (!Pending().due) return;
  ReportForeignInstructionWord();
}

void ForgetForeignInstructionWord() {
  Pending() = PendingForeignWord();
  LastWord() = PendingForeignWord();
  Explained() = false;
}

bool InstructionWordExplained() { return Explained(); }

std::string ComparisonFollowsLastWord(TextSource& source) {
  const PendingForeignWord& last = LastWord();
  // Only a word that names no instruction stopped the statement where the
  // source still stands right after it.
  if (last.typed.empty() || last.row || last.code > 0) return {};
  const SourceFlagScope asTyped(source, 0, SourceFlagScope::kKeep);
  std::vector<int> read;
  const auto next = [&] {
    read.push_back(source.GetChar());
    return read.back();
  };
  int c = next();
  while ((c == ' ' || c == '\t') && read.size() < kMostBlanksLookedAt) c = next();
  std::string op;
  if (c == '!' || c == '<' || c == '>' || c == '=') {
    op += static_cast<char>(c);
    const int second = next();
    if (second == '=' || (c == '<' && second == '>')) op += static_cast<char>(second);
  }
  for (auto it = read.rbegin(); it != read.rend(); ++it) source.UngetChar(*it);
  // = alone and <- are assignments, told by their own note.
  if (op == "=" || (op == "<" && read.size() >= 2 && read.back() == '-')) return {};
  return op;
}

void ReportComparisonOfLastWord(const std::string& op) {
  const PendingForeignWord last = LastWord();
  LastWord() = PendingForeignWord();
  if (last.typed.empty()) return;
  ReportWarning(3434, last.typed, op, last.typed, op, last.typed, op);
}

void ReportForeignInstructionWord() {
  const PendingForeignWord pending = Pending();
  Pending() = PendingForeignWord();
  if (pending.advice.empty()) return;
  SayWord(pending.typed, InstructionWord(pending.code), pending.advice);
}

bool AssignmentFollowsLastWord(TextSource& source) {
  const PendingForeignWord& last = LastWord();
  // A foreign word's own advice says what to write.
  if (last.typed.empty() || last.row) return false;
  if (last.assignment) return true;
  // Only a word that names no instruction stopped the statement where the
  // source still stands right after it.
  if (last.code > 0) return false;
  return AssignmentFollows(source);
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
