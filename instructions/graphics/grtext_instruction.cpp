// GRTEXT: a text placed on the graph being built, at a fixed position, at
// data coordinates of its scales or set off from a point in a direction.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "core/text/na_value.h"
#include "graphics/builder/graph_builder.h"
#include "graphics/builder/graph_series_set.h"
#include "graphics/styles/font_faces.h"
#include "graphics/styles/graph_font_spec.h"
#include "graphics/transforms/entry_axis.h"
#include "graphics/window/graph_content.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/graphics/graphics_instructions.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/field_values.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/parameter_field.h"
#include "language/values/type_key.h"

namespace {

// GRTEXT: a text at a position on the graph being built.
#define GRTEXT_OPTIONS(X) \
  X(kGrtextAli, "ALI", kChoiceOption, 1, "CEN RIG LEF") \
  X(kGrtextVal, "VAL", kChoiceOption, 1, "CEN TOP BOT") \
  X(kGrtextSiz, "SIZ", typeid_::kInteger, 14) \
  X(kGrtextFon, "FON", typeid_::kStringWord, 0) \
  X(kGrtextEnt, "ENT", typeid_::kInteger, -32766) \
  X(kGrtextX, "X", typeid_::kReal, 0) \
  X(kGrtextY, "Y", typeid_::kReal, 0) \
  X(kGrtextBol, "BOL", kSwitchOption, 0) \
  X(kGrtextIta, "ITA", kSwitchOption, 0) \
  X(kGrtextPos, "POS", kChoiceOption, 0, "UPL UPR LOL LOR RIG BOT LEF TOP") \
  X(kGrtextBox, "BOX", kSwitchOption, 0) \
  X(kGrtextDir, "DIR", typeid_::kReal, 0) \
  X(kGrtextTra, "TRA", kSwitchOption, 0)
ZOLT_OPTION_ENUM(GrtextOption, GRTEXT_OPTIONS);

// Numbered from 1 in the order of the POS choices, so a new choice must go into both lists at the
// same place. POS defaults to 0, which matches no name here and takes the default branch of the
// switch.
enum Position { kUpperLeft = 1, kUpperRight, kLowerLeft, kLowerRight, kRight, kBottom, kLeft, kTop };
enum Alignment { kCentre = 1, kRightAligned, kLeftAligned };

// Fixed positions lie in plot fractions from 0 to 1; the two margins mirror each other, since
// 0.008125 + 0.991875 = 1.
constexpr double kNear = 0.008125, kFar = 0.991875;
constexpr double kOffset = 0.01625;
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr std::int32_t kEntryNotGivenValue = -32766;

// The text parameter; empty when omitted.
std::string TextParameter() {
  // Parameters count from 1, and type 0 marks one left out. Each failure below also gives an empty
  // string, which makes ExecuteGRT return without writing a record.
  if (Interpreter().parameterCount < 1 || Parameter(1).type == 0) return {};
  const ParameterRecord& record = Parameter(1);
  if (EvaluateFieldText(record.type, record.value.pointer) <= 0) return {};
  const ValueCell& result = EvaluationResult();
  if (result.typeId == typeid_::kString) return result.value.string ? result.value.string : "";
  // A label may fill all 16 characters without a terminating zero, so its length is bounded rather
  // than left to a plain string copy.
  if (result.typeId == typeid_::kLabel) return std::string(result.value.label, strnlen(result.value.label, 16));
  return {};
}

// A direction code from a cosine or sine: 3 towards positive, 2 towards
// negative, 1 across.
int DirectionCode(double v) { return v > 0.49999999 ? 3 : v < -0.4999999 ? 2 : 1; }

// x of a row-aligned fixed position.
double AlignedX(int alignment) {
  if (alignment == kCentre) return 0.5;
  return alignment == kRightAligned ? kFar : kNear;
}

}  // namespace

constexpr InstructionDeclaration kGrtextDeclaration{
    kCodeGrtext, "GRTEXT", {typeid_::kString}, ZOLT_OPTION_ROWS(GRTEXT_OPTIONS), {}};

void ExecuteGRT() {
  // 1. Only on a graph being built, and only with a text.
  GraphContent* doc = CurrentGraphWindow();
  if (!doc || !doc->Builder()) return;
  const std::string text = TextParameter();
  if (text.empty()) return;

  // 2. The font.
  GraphFontSpec font;
  // Sizes are forced into 4 to 127, so SIZ=200 is drawn as 127 and SIZ=0 as 4.
  font.SetSize(std::clamp(OptionInteger(kGrtextSiz), 4, 127));
  font.SetBold(OptionSwitch(kGrtextBol));
  font.SetItalic(OptionSwitch(kGrtextIta));
  if (OptionWritten(kGrtextFon)) font.SetFaceIndex(FindOrAddFontFace(OptionText(kGrtextFon).c_str()));

  // 3. The point: data coordinates through the current graph's scales.
  const GraphSeriesSet& set = CurrentGraphSeriesSet();
  // The middle of the plot is the fallback for each coordinate separately: a value the scale does
  // not contain leaves that coordinate at 0.5 and the text is still written.
  double x = 0.5, y = 0.5;
  const double yValue = OptionRealValue(kGrtextY, NAValue);
  if (set.vertical.Contains(yValue)) y = set.vertical.Map(yValue);
  // The series set is the one the latest graph left behind. A scatter graph has a numeric
  // horizontal scale and reads X; other graphs place the text by the entry number in ENT.
  if (set.scatter) {
    const double xValue = OptionRealValue(kGrtextX, NAValue);
    if (set.horizontal.Contains(xValue)) x = set.horizontal.Map(xValue);
  } else {
    const std::int32_t entry = OptionInteger(kGrtextEnt);
    // The sentinel equals ENT's default in the option table, and the two must stay equal. An entry
    // outside the graph's range is ignored, leaving x at 0.5.
    if (entry != kEntryNotGivenValue && entry >= set.first && entry <= set.last) {
      EntryAxis axis;
      axis.Init(set.first, set.last);
      x = axis.Position(entry);
    }
  }

  // 4. The placement code: alignments and flags.
  const int alignment = OptionChoice(kGrtextAli);
  int horizontal = alignment, vertical = OptionChoice(kGrtextVal);
  // The parts share one decimal number: units for horizontal, tens for vertical, hundreds for the
  // switches. Centred both ways with BOX and TRA on gives 1 + 10 + 300 = 311.
  int flags = 100 * ((OptionSwitch(kGrtextBox) ? 1 : 0) + 2 * (OptionSwitch(kGrtextTra) ? 1 : 0));
  const int position = OptionChoice(kGrtextPos);
  const double direction = OptionRealValue(kGrtextDir, NAValue);
  switch (position) {
    // A corner replaces the data point and both alignments but keeps the BOX and TRA hundreds:
    // without them this one packs to 3 + 20 = 23.
    case kUpperLeft: x = kNear, y = kFar, horizontal = 3, vertical = 2; break;
    case kUpperRight: x = kFar, y = kFar, horizontal = 4, vertical = 2; break;
    case kLowerLeft: x = kNear, y = kNear, horizontal = 3, vertical = 3; break;
    case kLowerRight: x = kFar, y = kNear, horizontal = 4, vertical = 3; break;
    // The four side positions overwrite the flags, so BOX and TRA do not reach the record. TOP
    // with centred alignment packs to 1 + 20 + 10000 = 10021.
    case kRight: x = kFar, y = 0.5, horizontal = 4, vertical = 1, flags = 1000; break;
    case kLeft: x = kNear, y = 0.5, horizontal = 3, vertical = 1, flags = 1000; break;
    case kBottom: x = AlignedX(alignment), y = kNear, vertical = 3, flags = 10000; break;
    case kTop: x = AlignedX(alignment), y = kFar, vertical = 2, flags = 10000; break;
    default:
      // DIR counts only when POS is absent, and then its codes replace ALI and VAL.
      if (!IsNA(direction)) {
        // DIR runs clockwise from straight up, while cosine and sine count anticlockwise from the
        // right. DIR=90 gives a = 0, so x grows by 0.01625, y stays, and the codes are 3 and 1.
        const double a = (90 - direction) * kRadiansPerDegree;
        const double c = std::cos(a), s = std::sin(a);
        horizontal = DirectionCode(c);
        vertical = DirectionCode(s);
        x += kOffset * c;
        y += kOffset * s;
      }
  }

  // 5. The record.
  doc->Builder()->WritePlacedText(text, static_cast<std::uint16_t>(font.Get()), horizontal + 10 * vertical + flags, x,
                                  y);
}
