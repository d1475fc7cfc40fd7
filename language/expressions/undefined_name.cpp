// The report of a name that is not defined where it cannot be created:
// where it was read when that explains it, a foreign function's form
// here, the nearest defined names and the usual causes.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/memory/ehandle.h"
#include "core/messages/errors.h"
#include "core/messages/message_mode.h"
#include "core/text/format.h"
#include "language/expressions/expression_compiler.h"
#include "language/expressions/undefined_name_note.h"
#include "language/statements/foreign_words.h"
#include "language/values/hash_table.h"
#include "language/values/symbol_context.h"

void ExpressionCompiler::ReportUndefinedName(const char* name) {
  // Where the name was read may say why it is not defined.
  const std::string note = UndefinedNameNoteFor(name);
  ReportInputMessage(111, name, note.empty() ? note : "; " + note);
  if (IsNormalMessageMode()) {
    // A function of other packages (mean) first: its form here.
    const std::string foreign = ForeignFunctionHint(name);
    if (!foreign.empty()) PrintOutput("%s of other packages is not defined here: %s\n", name, foreign.c_str());
    // The guesses below would mislead where the cause is known: the line
    // was read as something else (SCALAR as SCATTER), or the note says.
    if (!note.empty() || InstructionWordExplained()) AbortAfterError();
    ETempHandle similar(sizeof(SimilarName));
    const SymbolContext& symbols = Symbols();
    if (symbols.global) symbols.global->FindSimilarNames(name, similar);
    if (symbols.mode == interpmode::kCompiling && symbols.local)
      symbols.local->FindSimilarNames(name, similar);
    if (similar.Count() > 0) {
      auto* names = reinterpret_cast<SimilarName*>(similar.Buffer());
      std::qsort(names, static_cast<std::size_t>(similar.Count()), sizeof(SimilarName), CompareSimilarity);
      PrintOutput("Is it possible you meant\n");
      for (long i = 0; i < similar.Count(); ++i) PrintOutput("  %s\n", names[i].name);
    }
    PrintOutput("If the name isn't mistyped, it's possible that you have a poorly formatted instruction\n");
    PrintOutput("Common errors are\n");
    PrintOutput(" * a space before the ( in an option field\n");
    PrintOutput(" * a missing space before = in a SET or FRML\n");
    PrintOutput(" * a missing $ at the end of a long line which continues to the next\n");
  }
  AbortAfterError();
}
