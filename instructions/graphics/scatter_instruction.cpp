// SCATTER: pairs of series as x-y graphs, in one of nine styles, with an
// optional overlay on the same or a separate vertical scale, shaded
// bands, reference lines, straight lines and the curve of a function.
#include <algorithm>
#include <string>
#include <vector>

#include "core/messages/errors.h"
#include "core/messages/range_errors.h"
#include "core/text/na_value.h"
#include "graphics/builder/graph_builder.h"
#include "graphics/builder/graph_series_set.h"
#include "graphics/window/graph_content.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/graphics/graph_frame.h"
#include "instructions/graphics/graph_option_rows.h"
#include "instructions/graphics/graph_settings_access.h"
#include "instructions/graphics/graphics_instructions.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/field_values.h"
#include "language/expressions/user_function_call.h"
#include "language/interpreter/entry_range.h"
#include "language/interpreter/integer_parameter.h"
#include "language/interpreter/supplementary_cards.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/values/matrix_value.h"
#include "language/values/series_value.h"
#include "language/values/type_key.h"
#include "language/values/type_relations.h"
#include "language/values/type_table.h"

namespace {

#define SCATTER_OPTIONS(X) \
  ZOLT_GRAPH_HEADING_OPTIONS(X, kScatterWindow, kScatterSamescale, kScatterHeader, kScatterSubheader, kScatterFooter, kScatterHlabel, \
      kScatterVlabel) \
  X(kScatterPat, "PAT", kSwitchOption, 0) \
  X(kScatterSty, "STY", kChoiceOption, 2, "DOT SYM LIN BAR POL FIL SPI STE NON") \
  X(kScatterKey, "KEY", kChoiceOption, 1, "NON UPL UPR LOL LOR ABO BEL LEF RIG") \
  GRAPH_KEY_BOX_OPTIONS(X, kScatter) \
  GRAPH_XY_AXES_OPTIONS(X, kScatter) \
  X(kScatterOve, "OVE", kChoiceOption, 0, "DOT SYM LIN BAR POL FIL SPI STE NON") \
  GRAPH_OVERLAY_RANGE_OPTIONS(X, kScatter) \
  GRAPH_XY_SCALE_OPTIONS(X, kScatter) \
  X(kScatterKsa, "KSA", kSwitchOption, 1) \
  X(kScatterOvk, "OVK", kSwitchOption, 1) \
  GRAPH_XY_GRID_OPTIONS(X, kScatter) \
  X(kScatterSmp, "SMP", typeid_::kFormulaReal, 0) \
  GRAPH_PLACE_OPTIONS(X, kScatter) \
  X(kScatterFun, "FUN", typeid_::kFunctionRealToReal, 0) \
  X(kScatterSort, "SOR", kSwitchOption, 0)
ZOLT_OPTION_ENUM(ScatterOption, SCATTER_OPTIONS);

// Styles and placements, numbered as the choices.
enum Style { kDot = 1, kSymbols, kLines, kBars, kPolygon, kFill, kSpikes, kSteps, kNoStyle };
// The order follows the KEY choices. The four inside corners must stay next to each other, because
// ExecuteSCATTER tells inside from outside keys by a range test from upper left to lower right.
enum ScatterKey { kScatterKeyNone = 1, kScatterKeyUpperLeft, kScatterKeyUpperRight, kScatterKeyLowerLeft, kScatterKeyLowerRight, kScatterKeyAbove, kScatterKeyBelow,
           kScatterKeyLeft, kScatterKeyRight };
// Used for both the extension and the zero line choices, where each direction's setting is applied
// to the other direction's axis.
enum ScatterSides { kScatterNoAxis = 1, kScatterVerticalOnly, kScatterHorizontalOnly, kScatterBothAxes };

constexpr std::size_t kScatterLongestKeyName = 16;
// 1001 points make 1000 equal steps, which matches the factor 0.001 in the curve loop; change both
// together.
constexpr int kFunctionPoints = 1001;
// Card fields: x series, y series, their range (two items), style, label.
constexpr int kScatterRangeFieldType = 43;
// Five field types fill six cells, because the range takes two: cells 2 and 3 hold its ends, 4 the
// style and 5 the label. The zero ends the list.
constexpr int kScatterCardFields[] = {typeid_::kSeriesReal, typeid_::kSeriesReal, kScatterRangeFieldType, typeid_::kInteger,
                               typeid_::kString, 0};

// What the graph series set points to outlives the instruction.
struct ScatterStorage {
  // These entries hold only pointers into the series' own data; the vectors own the entries, not
  // the numbers behind them.
  std::vector<GraphSeriesEntry> x, y;
  std::vector<std::int32_t> styles;
  std::vector<std::int32_t> mask;
  std::vector<double> curveX, curveY;
  // The x entry and the y entry of the function's curve, pointing into curveX and curveY.
  GraphSeriesEntry curve[2];
};

// One static instance serves every SCATTER, so the pointers in the current series set stay good
// until the next SCATTER replaces the vectors.
ScatterStorage& ScatterStorageOf() {
  static ScatterStorage storage;
  return storage;
}

// The function option, evaluated to its value cell; type 0 when absent.
ValueCell FunctionOption(int index) {
  ValueCell cell{};
  const OptionValue& o = Interpreter().optionValues[index];
  // Only a given option with a negative type goes to the evaluator; otherwise the zeroed cell is
  // returned, and its type 0 tells the caller to draw no curve.
  if (!o.given || o.type >= 0) return cell;
  if (EvaluateFieldText(o.type, reinterpret_cast<const void*>(o.value)) <= 0) return cell;
  cell = EvaluationResult();
  cell.ForgetOwner();
  // The curve calls it with one REAL: a function of other arguments is
  // refused before it is called.
  const TypeTable& table = CurrentTypeTable();
  // References are followed first, so a reference to a function is judged by the function type
  // behind it.
  const int type = DereferenceType(cell.typeId);
  const bool function = table.IsValid(type) && table.Key(type).kind == typekind::kFunction;
  // A type that is no function, or a function without arguments, leaves the list at 0 and so fails
  // the test below.
  const int list = function ? table.Key(type).sub2 : 0;
  // An argument pair means more than one argument, so only a single REAL argument passes. The
  // result type is not tested here; CallAt deals with it for each point.
  const bool one = list > 0 && table.Key(DereferenceType(list)).kind != typekind::kArgumentPair &&
                   ArgumentType(list, 0) == typeid_::kReal;
  if (!one) RaiseError(122, table.TypeName(type), "FUNCTION(REAL)-->REAL", "");
  return cell;
}

double CallAt(const ValueCell& function, double x) {
  // Cell 0 carries the function into the call and its result out of it; cell 1 carries the
  // argument. The cells are built afresh for each point because the call overwrites the function.
  ValueCell cells[2] = {};
  cells[0] = function;
  cells[1].typeId = typeid_::kReal;
  cells[1].value.real = x;
  // The called function may move the evaluator's current entry, so it is put back after each
  // point.
  const std::int32_t saved = Evaluator().entry;
  CallUserFunction(cells, 1, 1);
  Evaluator().entry = saved;
  // An INTEGER result is widened to a real; a result that is neither INTEGER nor REAL becomes NA
  // at that point.
  if (cells[0].typeId == typeid_::kInteger) return cells[0].value.integer;
  return cells[0].typeId == typeid_::kReal ? cells[0].value.real : NAValue;
}

}  // namespace

// The three integers are the number of pairs, the column and the row, in that order; the last two
// take precedence over COL and ROW.
constexpr InstructionDeclaration kScatterDeclaration{kCodeScatter,
                                                     "SCATTER",
                                                     {typeid_::kInteger, typeid_::kInteger, typeid_::kInteger},
                                                     ZOLT_OPTION_ROWS(SCATTER_OPTIONS),
                                                     {},
                                                     {},
                                                     {"SAM", "SOR"}};

void ExecuteSCATTER() {
  GraphBuilderTrace() = GraphDebugSwitch();
  // 1. Pairs, the overlay (the last u pairs) and the key entries.
  const std::int32_t n = std::max(IntegerParameter(1, 1), 0);
  const int overlayStyle = OptionChoice(kScatterOve);
  const std::int32_t u = OverlayCount(n, overlayStyle, kScatterOvc);
  const bool overlay = u > 0;
  const bool overlayInKey = OptionSwitch(kScatterOvk);
  // The overlay pairs come last, so dropping them from the key only shortens the count: with n = 5
  // and u = 2, OVK off leaves labels for pairs 0 to 2.
  const std::int32_t keyCount = overlayInKey ? n : n - u;
  auto* keyLabels = static_cast<MATRIX*>(OptionField(kScatterKla));
  if (keyLabels) RequireRows(keyLabels, keyCount);

  // 2. Each pair over the x series' range; the graph range is their union.
  std::vector<GraphSeriesEntry> xs(static_cast<std::size_t>(n)), ys(static_cast<std::size_t>(n));
  std::vector<std::int32_t> styles(static_cast<std::size_t>(n));
  std::vector<std::string> names(static_cast<std::size_t>(n));
  std::vector<SERIES*> xSeries(static_cast<std::size_t>(n), nullptr), ySeries(static_cast<std::size_t>(n), nullptr);
  // No range is known yet; each pair with a usable range widens these two.
  std::int32_t first = kEntryNotGiven, last = kEntryNotGiven;
  for (std::int32_t i = 0; i < n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    ValueCell cells[6] = {};
    ReadCardFields(i, kScatterCardFields, cells);
    if (cells[0].typeId == 0 || !cells[0].value.object) RaiseError(702, "series", 1);
    if (cells[1].typeId == 0 || !cells[1].value.object) RaiseError(702, "series", 2);
    auto* x = static_cast<SERIES*>(cells[0].value.object);
    auto* y = static_cast<SERIES*>(cells[1].value.object);
    EntryRange range;
    range.Init();
    // Ends written on the card go in before the series are asked for defaults, x first and then y.
    if (cells[2].typeId != 0) range.first = cells[2].value.integer;
    if (cells[3].typeId != 0) range.last = cells[3].value.integer;
    range.DefaultFromSeries(x, 0);
    range.DefaultFromSeries(y, 0);
    // Without a style on the card the pair takes its own number, counted from 1.
    styles[k] = cells[4].typeId == typeid_::kInteger ? cells[4].value.integer : i + 1;
    // The label on the card wins, then the KLA element, then the name of the y series cut to 16
    // characters. KLA is read only below keyCount, the number of rows that was checked.
    if (cells[5].typeId == typeid_::kString && cells[5].value.string)
      names[k] = std::string(cells[5].value.string).substr(0, 255);
    else if (keyLabels && i < keyCount)
      names[k] = StringElement(keyLabels, i);
    else
      names[k] = std::string(y->DisplayName()).substr(0, kScatterLongestKeyName);
    // A pair with an empty or reversed range keeps its place in the arrays but gets no data
    // pointer and does not widen the graph range. Removing it would shift the styles, the names
    // and the start of the overlay.
    if (range.first != kEntryEmpty && range.last != kEntryEmpty && range.first <= range.last) {
      x->MakeRangeAvailable({range.first, range.last}, "Using");
      y->MakeRangeAvailable({range.first, range.last}, "Using");
      xSeries[k] = x;
      ySeries[k] = y;
      xs[k].first = ys[k].first = range.first;
      xs[k].last = ys[k].last = range.last;
      WidenGraphRange(first, last, range.first, range.last);
    }
  }
  // The data once every series has its range: making one range available
  // may move the storage of a series named before.
  for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) {
    if (xSeries[k]) xs[k].data = xSeries[k]->RealData();
    if (ySeries[k]) ys[k].data = ySeries[k]->RealData();
  }

  // 3. Array options.
  const XYMarks marks = ReadXYMarks({kScatterXla, kScatterHgr, kScatterVgr, kScatterHsh, kScatterVsh, kScatterLin});

  // 4. The sample mask over the graph range.
  EntryRange range;
  range.Init();
  std::vector<std::int32_t> mask;
  // Without pairs there is no range to settle and no mask; the set then gets a last entry one
  // below its first, which loops read as empty.
  if (n > 0) {
    SetGraphRange(range, first, last, kScatterSmp);
    mask = GraphRangeMask(range);
  }
  ScatterStorage& storage = ScatterStorageOf();
  // The vectors move into storage before the set takes their addresses, since the locals end with
  // the instruction while the set is still read afterwards, by GRTEXT for example.
  storage.x = std::move(xs);
  storage.y = std::move(ys);
  storage.styles = std::move(styles);
  storage.mask = std::move(mask);
  GraphSeriesSet& set = CurrentGraphSeriesSet();
  set = GraphSeriesSet{};
  set.colour = OptionSwitch(kScatterPat) ? 0 : 1;
  set.count = n;
  set.first = range.first;
  set.last = n > 0 ? range.last : range.first - 1;
  set.mask = storage.mask.empty() ? nullptr : storage.mask.data();
  set.styles = storage.styles.data();
  set.entries = storage.x.data();
  set.yEntries = storage.y.data();
  set.scatter = 1;
  set.style = OptionChoice(kScatterSty);

  // 5. Ranges; a separate overlay scale has its own vertical range.
  const bool bars = set.style == kBars || overlayStyle == kBars;
  const bool separate = overlay && !OptionSwitch(kScatterOvs);
  // The overlay starts as a copy and is then shifted past the main pairs: with n = 5 and u = 2 it
  // begins at index 3 and the main set keeps indices 0 to 2. Both share the same arrays.
  GraphSeriesSet over = set;
  over.count = u;
  over.entries = set.entries + (n - u);
  over.yEntries = set.yEntries + (n - u);
  over.styles = set.styles + (n - u);
  over.style = overlayStyle;
  ValueAxis vertical, horizontal, second;
  // For a separate scale the count drops before the ranges are computed, so the overlay does not
  // stretch the main vertical scale. On a shared scale the count is still n here, so the overlay
  // is covered too.
  if (separate) set.count = n - u;
  ComputeScatterSetRanges(set, horizontal.low, horizontal.high, vertical.low, vertical.high, bars);
  if (separate) {
    double xl, xh;
    if (ComputeScatterSetRanges(over, xl, xh, second.low, second.high, bars)) {
      // Both vertical scales stand over one horizontal scale, which must therefore span the x
      // values of the main pairs and the overlay.
      horizontal.low = std::min(horizontal.low, xl);
      horizontal.high = std::max(horizontal.high, xh);
    }
    ReplaceEnd(kScatterOma, second.high);
    ReplaceEnd(kScatterOmi, second.low);
  }
  // From here on the set stands for the main pairs only; the overlay is written from its own copy,
  // so no pair is drawn twice.
  set.count = n - u;
  ReplaceEnd(kScatterVmax, vertical.high);
  ReplaceEnd(kScatterVmin, vertical.low);
  ReplaceEnd(kScatterHmax, horizontal.high);
  ReplaceEnd(kScatterHmin, horizontal.low);

  // The window, the cell and the plot area.
  const TextOption window(kScatterWindow), header(kScatterHeader), subheader(kScatterSubheader), footer(kScatterFooter);
  const char* title = GraphTitle(window, header, footer);
  GraphContent* doc = BeginGraph(title, kScatterWid, kScatterHei, IntegerParameter(3, OptionInteger(kScatterRow)),
                              IntegerParameter(2, OptionInteger(kScatterCol)));
  GraphBuilder& b = *doc->Builder();

  // 6. The key: outside ones after the titles, inside ones after the series.
  const bool samples = OptionSwitch(kScatterKsa);
  const int placement = OptionChoice(kScatterKey);
  std::vector<const char*> labels(static_cast<std::size_t>(n), nullptr);
  // The labels point into names, so names must not change until the key is written, which for an
  // inside key is near the end.
  for (std::int32_t i = 0; i < keyCount; ++i) labels[static_cast<std::size_t>(i)] = names[static_cast<std::size_t>(i)].c_str();
  const double keyHeight = OptionRealValue(kScatterKhe, NAValue), keyWidth = OptionRealValue(kScatterKwi, NAValue);
  GraphKeyArgs key;
  key.labels = labels.data();
  key.styles = set.styles;
  key.colour = set.colour;
  key.placement = placement;
  key.count = keyCount;
  key.overlayCount = overlayInKey ? u : 0;
  key.sampleKind = samples ? GraphBuilder::ScatterSampleKind(set.style) : 4;
  key.overlaySampleKind = samples ? GraphBuilder::ScatterSampleKind(overlayStyle) : 4;
  // The key keeps the addresses of these two locals, so they must live until the key is written; a
  // null pointer stands for a limit not given.
  key.heightLimit = IsNA(keyHeight) ? nullptr : &keyHeight;
  key.widthLimit = IsNA(keyWidth) ? nullptr : &keyWidth;
  key.box = OptionSwitch(kScatterKbo) ? 1 : 0;
  b.WriteTitles(header.Get(), subheader.Get(), footer.Get());
  const bool keyInside = placement >= kScatterKeyUpperLeft && placement <= kScatterKeyLowerRight;
  // NON also passes through here, since its placement lies outside the inside range.
  if (!keyInside) b.WriteKey(key);

  // 7. Axis titles.
  const TextOption hlabel(kScatterHlabel), vlabel(kScatterVlabel), olabel(kScatterOvl);
  const int verticalSide = OptionChoice(kScatterVsc);
  b.WriteAxisTitles(hlabel.Get(), vlabel.Get(), olabel.Get(), separate && olabel.given ? 3 : verticalSide);

  // 8-9. The scales: the vertical range labels are written, the horizontal
  // range is only rounded (not at all under category labels).
  const int extensions = OptionChoice(kScatterExt);
  // The directions cross: the horizontal choice sets the extension of the vertical axis and the
  // vertical choice that of the horizontal axis, as extended ticks run at right angles to their
  // axis.
  const int verticalExtension = extensions == kScatterHorizontalOnly || extensions == kScatterBothAxes ? 3 : 1;
  const int horizontalExtension = extensions == kScatterVerticalOnly || extensions == kScatterBothAxes ? 3 : 1;
  const int verticalSides = separate ? 257 : verticalSide;
  const std::string verticalFormat = PictureOption(kScatterVpi), horizontalFormat = PictureOption(kScatterHpi);
  // The pictures point into the strings above, which must outlive the last axis written.
  const char* vpic = verticalFormat.empty() ? nullptr : verticalFormat.c_str();
  const char* hpic = horizontalFormat.empty() ? nullptr : horizontalFormat.c_str();
  const Ticks verticalTicks = ReadTickOption(kScatterVti), horizontalTicks = ReadTickOption(kScatterHti);
  const double verticalBase = LogBaseOption(kScatterVlo), horizontalBase = LogBaseOption(kScatterHlo);
  const int extra = b.IsPanelGridActive() ? 1 : 0;
  const int horizontalCode = bars ? 2 : 1;
  const int horizontalSide = OptionChoice(kScatterHsc);
  RoundAxis(b, vertical, verticalTicks, 0, verticalSides, verticalExtension, extra, vpic, verticalBase, 0, 1);
  // Bars need room for their width at the ends: the lowest x maps to 0.05 and the highest to 0.95
  // instead of 0 and 1.
  const double hStart = bars ? 0.05 : 0, hEnd = bars ? 0.95 : 1;
  // Category labels keep the unrounded range, with a logarithmic scale only when the base exceeds
  // 1 and the low end is positive, as zero and below have no logarithm.
  if (marks.categories)
    horizontal.scale.Set(hStart, hEnd, horizontal.low, horizontal.high, horizontalBase > 1 && horizontal.low > 0);
  else
    RoundAxis(b, horizontal, horizontalTicks, horizontalCode, horizontalSide, horizontalExtension, extra, hpic,
              horizontalBase, hStart, hEnd);
  const int overlaySides = verticalSide == 4 ? 4 : 258;
  // The overlay scale has no tick options of its own but shares the vertical picture and logarithm
  // base.
  if (separate) RoundAxis(b, second, Ticks{}, 0, overlaySides, 1, extra, vpic, verticalBase, 0, 1);
  // Copied only after rounding, so that the points agree with the axes. GRTEXT later maps its X
  // and Y through these same scales.
  set.vertical = vertical.scale;
  set.horizontal = horizontal.scale;
  over.vertical = separate ? second.scale : vertical.scale;
  over.horizontal = horizontal.scale;

  // 10-11. The axes; each carries the other direction's zero line.
  const int zeroLines = OptionChoice(kScatterAxi);
  // Crossed like the extensions: verticalZero goes with the horizontal axis and horizontalZero
  // with the vertical axes.
  const int verticalZero = zeroLines == kScatterVerticalOnly || zeroLines == kScatterBothAxes ? 1 : 0;
  const int horizontalZero = zeroLines == kScatterHorizontalOnly || zeroLines == kScatterBothAxes ? 1 : 0;
  if (marks.categories) {
    b.WriteCategoryLabelsHeader(horizontalSide, horizontalCode, horizontalExtension, 0, marks.categoryCount,
                                marks.categoryCount);
    for (std::int32_t i = 0; i < marks.categoryCount; ++i) b.WriteString(StringElement(marks.categories, i));
  } else {
    WriteValueAxis(b, horizontal, horizontalTicks, horizontalCode, horizontalSide, horizontalExtension, verticalZero,
                   hpic);
  }
  WriteValueAxis(b, vertical, verticalTicks, 0, verticalSides, verticalExtension, horizontalZero, vpic);
  if (separate) WriteValueAxis(b, second, Ticks{}, 0, overlaySides, 1, horizontalZero, vpic);

  // 12-13. The plot box, frame, bands, reference lines and straight lines.
  b.AppendOpcode(graphop::kEnterPlotBox);
  b.WriteFrameRecord(OptionSwitch(kScatterBox) ? OptionChoice(kScatterFra) : 2);
  WriteXYMarks(b, marks, horizontal.scale, vertical.scale);

  // 14. The pairs, then the overlay.
  if (set.count > 0) b.WriteScatterSeries(set);
  if (overlay) b.WriteScatterSeries(over);

  // 15. The function's curve over the rounded horizontal scale.
  const ValueCell function = FunctionOption(kScatterFun);
  if (function.typeId != 0) {
    const double low = horizontal.scale.minimum, high = horizontal.scale.maximum;
    // The extra element is slot 0, which stays NA because the curve's entries count from 1 to
    // 1001.
    storage.curveX.assign(kFunctionPoints + 1, NAValue);
    storage.curveY.assign(kFunctionPoints + 1, NAValue);
    for (int i = 1; i <= kFunctionPoints; ++i) {
      // The first point falls on low and the last on high: from 0 to 10, i = 1 gives 0, i = 501
      // gives 5 and i = 1001 gives 10.
      const double x = low + (i - 1) * (high - low) * 0.001;
      storage.curveX[static_cast<std::size_t>(i)] = x;
      storage.curveY[static_cast<std::size_t>(i)] = CallAt(function, x);
    }
    storage.curve[0] = GraphSeriesEntry{storage.curveX.data(), 1, kFunctionPoints};
    storage.curve[1] = GraphSeriesEntry{storage.curveY.data(), 1, kFunctionPoints};
    GraphSeriesSet curve;
    curve.colour = set.colour;
    curve.count = 1;
    curve.first = 1;
    curve.last = kFunctionPoints;
    curve.entries = &storage.curve[0];
    curve.yEntries = &storage.curve[1];
    curve.scatter = 1;
    curve.style = kLines;
    // The curve follows the main vertical scale even when the overlay has one of its own.
    curve.vertical = vertical.scale;
    curve.horizontal = horizontal.scale;
    b.WriteScatterSeries(curve);
  }

  // 16. An inside key, then done unless a page is open.
  if (keyInside) b.WriteKey(key);
  EndGraph(*doc);
}
