// GSAVE: every graph finished from now on is also saved to a file named
// from a template, in a chosen format.
#include "core/messages/errors.h"
#include "core/text/string_helpers.h"
#include "graphics/settings/graph_save_settings.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/graphics/graphics_instructions.h"
#include "language/interpreter/field_text.h"
#include "language/statements/instruction_declaration.h"

namespace {

#define GSAVE_OPTIONS(X) \
  X(kOptFor, "FOR", typeid_::kStringWord, 0) \
  X(kOptFoo, "FOO", kSwitchOption, 1) \
  X(kOptHea, "HEA", kSwitchOption, 1) \
  X(kOptPat, "PAT", kSwitchOption, 0)
ZOLT_OPTION_ENUM(GsaveOption, GSAVE_OPTIONS);

constexpr int kZgfFormat = 201;

}  // namespace

constexpr InstructionDeclaration kGsaveDeclaration{
    kCodeGsave, "GSAVE", {typeid_::kStringWord}, ZOLT_OPTION_ROWS(GSAVE_OPTIONS), {}};

void ExecuteGSAVE() {
  GraphSaving& saving = GraphSaveSettings();
  saving.suppress = (OptionSwitch(kOptHea) ? 0 : 1) | (OptionSwitch(kOptFoo) ? 0 : 2);
  if (OptionWritten(kOptPat)) saving.colourMode = OptionSwitch(kOptPat) ? 0 : 1;
  const std::string pattern = ParameterText(1);
  if (pattern.empty()) {
    saving.fileFormat = 0;
    return;
  }
  // The format is checked before anything changes; without FORMAT a name
  // ending in a graph format's extension asks for that format.
  const int named = GraphSaveFormatForName(pattern);
  const int format = OptionWritten(kOptFor) ? GraphSaveFormatCode(OptionWord(kOptFor)) : named ? named : kZgfFormat;
  // FORMAT=PDF into "fig.png" writes a PDF no viewer of PNG files opens.
  const std::string extension = GraphSaveExtension(format);
  const std::string namedExtension = GraphSaveExtension(named);
  if (named && !extension.empty() && namedExtension != extension)
    ReportWarning(3433, UpperCaseCopy(extension.c_str()), pattern, namedExtension,
                  UpperCaseCopy(namedExtension.c_str()), extension);
  SetGraphSavePattern(pattern);
  saving.fileFormat = format;
}
