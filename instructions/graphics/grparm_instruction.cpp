// GRPARM: the graph settings every later graph uses (role fonts, default
// size and orientation, colour or patterns, background, grid and shading
// styles), style definitions and the month labels of date axes.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/io/unit.h"
#include "core/messages/errors.h"
#include "core/text/char_source_unit.h"
#include "graphics/settings/graph_settings.h"
#include "graphics/settings/month_labels.h"
#include "graphics/stream/graph_value_encoding.h"
#include "graphics/styles/font_faces.h"
#include "graphics/styles/graph_font_spec.h"
#include "graphics/styles/parse_graph_style.h"
#include "instructions/fields/data_units.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/field_values_text.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/graphics/graphics_instructions.h"
#include "language/executor/reset_session.h"
#include "language/interpreter/dispatch.h"
#include "language/interpreter/field_text.h"
#include "language/interpreter/integer_parameter.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/parameter_field.h"
#include "language/values/matrix_value.h"

namespace {

#define GRPARM_OPTIONS(X) \
  X(kGrparmPor, "POR", kSwitchOption, 0) \
  X(kGrparmIta, "ITA", kSwitchOption, 0) \
  X(kGrparmBol, "BOL", kSwitchOption, 0) \
  X(kGrparmFon, "FON", typeid_::kStringWord, 0) \
  X(kGrparmPat, "PAT", kSwitchOption, 0) \
  X(kGrparmRec, "REC", typeid_::kVectorInteger, 0) \
  X(kGrparmImp, "IMP", typeid_::kLabelWord, 0) \
  X(kGrparmHei, "HEI", typeid_::kReal, 0) \
  X(kGrparmWid, "WID", typeid_::kReal, 0) \
  X(kGrparmBac, "BAC", typeid_::kInteger, 0) \
  X(kGrparmCml, "CML", typeid_::kVectorString, 0) \
  X(kGrparmSml, "SML", typeid_::kVectorString, 0) \
  X(kGrparmLml, "LML", typeid_::kVectorString, 0) \
  X(kGrparmGri, "GRI", typeid_::kInteger, 0) \
  X(kGrparmSha, "SHA", typeid_::kInteger, 0) \
  X(kGrparmDef, "DEF", typeid_::kString, 0)
ZOLT_OPTION_ENUM(GrparmOption, GRPARM_OPTIONS);
// Pairs of a role name and a REAL size.
constexpr InstructionDeclaration kGrparmDeclaration{kCodeGrparm,
                                                    "GRPARM",
                                                    {typeid_::kPairs, typeid_::kLabelWord, typeid_::kReal},
                                                    ZOLT_OPTION_ROWS(GRPARM_OPTIONS),
                                                    {}};

void RecallSettings() {
  MATRIX& m = RequireMatrix(OptionArray(kGrparmRec));
  std::int32_t rows = 0, cols = 0;
  const void* data = m.GetData(&rows, &cols);
  if (rows != GraphSettings::kWords || cols > 1) RaiseError(605, 16, 1, rows, cols);
  std::memcpy(TheGraphSettings().words, data, sizeof TheGraphSettings().words);
}

// Each non-blank line of the unit is a style definition. A unit that
// cannot be opened is error 1803 in batch mode; interactively the user
// who cancelled the file request ends the instruction here.
bool ImportStyles() {
  UNIT* unit = OpenDataUnit(OptionWord(kGrparmImp), 0, 0);
  if (!unit) return false;
  // Closed on every way out, also when a line is refused; a standard
  // unit in use stays open.
  struct Closer {
    UNIT* unit;
    ~Closer() {
      if (!unit->InUse()) unit->Close();
    }
  } closer{unit};
  UnitSourceTemp source(unit);
  // A fresh source first gives its start marker.
  const int first = source.GetChar();
  if (first != TextSource::kStartMarker) source.UngetChar(first);
  for (;;) {
    char line[256];
    source.ReadRestOfLine(line, 255);
    std::size_t n = std::strlen(line);
    // Carriage returns and trailing blanks are no part of a definition;
    // blank lines are skipped.
    while (n > 0 && (line[n - 1] == '\r' || line[n - 1] == ' ' || line[n - 1] == '\t')) line[--n] = '\0';
    if (n > 0) ParseGraphStyle(line);
    // The newline that ended the line, or the end of the file.
    if (source.GetChar() != '\n') return true;
  }
}

void SetRoleFonts() {
  const int count = Interpreter().parameterCount;
  const bool faceGiven = OptionWritten(kGrparmFon);
  const bool bold = OptionSwitch(kGrparmBol), italic = OptionSwitch(kGrparmIta);
  for (int k = 1; k <= count; k += 2) {
    if (Parameter(k).type == 0) continue;
    std::string name = ParameterText(k);
    if (name.size() > 16) name.resize(16);
    const int word = GraphRoleWord(name.c_str());
    if (word < 0) continue;
    GraphFontSpec spec(TheGraphSettings()[word]);
    const double size = RealParameter(k + 1, NAN);
    if (!std::isnan(size)) {
      const double points = std::trunc(size);
      spec.SetSize(points < 4 ? 4 : points > 127 ? 127 : static_cast<int>(points));
    }
    if (faceGiven) spec.SetFaceIndex(FindOrAddFontFace(OptionWord(kGrparmFon).c_str()));
    spec.SetBold(bold);
    spec.SetItalic(italic);
    TheGraphSettings()[word] = spec.Get();
  }
}

void SetPageSettings() {
  GraphSettings& s = TheGraphSettings();
  if (OptionWritten(kGrparmPor)) {
    const std::int32_t portrait = OptionSwitch(kGrparmPor) ? 1 : 0;
    if (portrait != s[GraphSettings::kPortrait]) {
      std::swap(s[GraphSettings::kDefaultWidth], s[GraphSettings::kDefaultHeight]);
      s[GraphSettings::kPortrait] = portrait;
    }
  }
  if (OptionWritten(kGrparmPat)) s[GraphSettings::kColor] = OptionSwitch(kGrparmPat) ? 0 : 1;
  if (OptionWritten(kGrparmBac)) s[GraphSettings::kBackground] = OptionInteger(kGrparmBac);
  if (OptionWritten(kGrparmGri)) s[GraphSettings::kGrid] = OptionInteger(kGrparmGri);
  if (OptionWritten(kGrparmSha)) s[GraphSettings::kShading] = OptionInteger(kGrparmSha);
  if (OptionWritten(kGrparmHei) && OptionWritten(kGrparmWid)) {
    s[GraphSettings::kDefaultHeight] = graphstream::ClampToInt32(OptionReal(kGrparmHei) * 720);
    s[GraphSettings::kDefaultWidth] = graphstream::ClampToInt32(OptionReal(kGrparmWid) * 720);
  }
}

// False when the labels are not twelve (warning 605, table unchanged).
bool SetLabels(int option, MonthLabelKind kind) {
  if (!OptionWritten(option)) return true;
  std::vector<std::string> labels = OptionStrings(option);
  if (labels.size() != static_cast<std::size_t>(kMonthLabelCount)) {
    ReportWarning(605, kMonthLabelCount, 1, static_cast<std::int32_t>(labels.size()), 1);
    return false;
  }
  SetMonthLabels(kind, std::move(labels));
  return true;
}

}  // namespace

void ExecuteGRPARM() {
  if (OptionWritten(kGrparmRec)) RecallSettings();
  if (OptionWritten(kGrparmImp) && !ImportStyles()) return;
  if (OptionWritten(kGrparmDef)) ParseGraphStyle(OptionText(kGrparmDef).c_str());
  SetRoleFonts();
  SetPageSettings();
  SetLabels(kGrparmCml, MonthLabelKind::kFull);
  SetLabels(kGrparmSml, MonthLabelKind::kShort);
  SetLabels(kGrparmLml, MonthLabelKind::kLetter);
}

void RegisterGrparmInstruction() {
  RegisterInstruction(kGrparmDeclaration, ExecuteGRPARM);
  AddSessionResetHook(ClearMonthLabels);
}
