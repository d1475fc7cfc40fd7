// GRAPH: one or more series against entries or dates, in one of twelve
// styles, with an optional overlay in a second style on the same or a
// second vertical scale. The handler checks the options and series, fills
// the graph series set and describes the graph to the builder record by
// record.
#include <algorithm>
#include <string>
#include <vector>

#include "core/calendar/calendar_scheme.h"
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
#include "language/interpreter/entry_range.h"
#include "language/interpreter/integer_parameter.h"
#include "language/interpreter/supplementary_cards.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/values/matrix_value.h"
#include "language/values/series_evaluate.h"
#include "language/values/series_table.h"
#include "language/values/series_value.h"
#include "language/values/type_key.h"
#include "language/values/workspace_calendar.h"

namespace {

#define GRAPH_OPTIONS(X) \
  ZOLT_GRAPH_HEADING_OPTIONS(X, kGraphWindow, kGraphSamescale, kGraphHeader, kGraphSubheader, kGraphFooter, kGraphHlabel, \
      kGraphVlabel) \
  X(kGraphPat, "PAT", kSwitchOption, 0) \
  X(kGraphSty, "STY", kChoiceOption, 1, "LIN POL BAR STA OVE VER STE SYM MID FAN DOT SPI") \
  X(kGraphKey, "KEY", kChoiceOption, 1, "NON UPL UPR LOL LOR ABO BEL LEF RIG ATT MAR") \
  GRAPH_KEY_BOX_OPTIONS(X, kGraph) \
  GRAPH_VALUE_AXIS_OPTIONS(X, kGraph) \
  X(kGraphSha, "SHA", typeid_::kFormulaReal, 0) \
  X(kGraphGri, "GRI", typeid_::kFormulaReal, 0) \
  X(kGraphNum, "NUM", typeid_::kInteger, -32766) \
  X(kGraphTic, "TIC", kSwitchOption, 1) \
  X(kGraphDat, "DAT", kSwitchOption, 1) \
  X(kGraphXla, "XLA", typeid_::kVectorString, 0) \
  X(kGraphOve, "OVE", kChoiceOption, 0, "LIN POL BAR STA OVE VER STE SYM MID FAN DOT SPI") \
  GRAPH_OVERLAY_RANGE_OPTIONS(X, kGraph) \
  X(kGraphOvk, "OVK", kSwitchOption, 1) \
  X(kGraphOvr, "OVR", typeid_::kReal, 0) \
  X(kGraphLog, "LOG", typeid_::kReal, 0) \
  X(kGraphPic, "PIC", typeid_::kString, 0) \
  X(kGraphKsa, "KSA", kSwitchOption, 1) \
  X(kGraphBox, "BOX", kSwitchOption, 1) \
  X(kGraphVgr, "VGR", typeid_::kVectorReal, 0) \
  X(kGraphFra, "FRA", kChoiceOption, 1, "FUL NON HAL BOT") \
  X(kGraphSmp, "SMP", typeid_::kFormulaReal, 0) \
  GRAPH_PLACE_OPTIONS(X, kGraph) \
  X(kGraphSer, "SER", typeid_::kMatrixSeriesRealOrInteger, 0) \
  X(kGraphSym, "SYM", typeid_::kMatrixInteger, 0)
ZOLT_OPTION_ENUM(GraphOption, GRAPH_OPTIONS);

using namespace graphstyle;

// Key placements.
enum Key { kKeyNone = 1, kKeyUpperLeft, kKeyUpperRight, kKeyLowerLeft, kKeyLowerRight, kKeyAbove, kKeyBelow,
           kKeyLeft, kKeyRight, kKeyAttached, kKeyMargin };

constexpr std::size_t kLongestKeyName = 32;
// Card fields: the series, its range (two items) and its style.
constexpr int kGraphRangeFieldType = 43;
constexpr int kGraphCardFields[] = {typeid_::kSeriesReal, kGraphRangeFieldType, typeid_::kInteger, 0};

bool BarLike(int style) { return style == kBar || style == kStacked || style == kOverlap || style == kSpike; }
bool FillLike(int style) {
  return style == kPolygon || style == kBar || style == kStacked || style == kOverlap || style == kMid ||
         style == kFan;
}
bool SeveralPerEntry(int style) { return style == kStacked || style == kVertical || style == kFan; }

int SampleKind(int style, bool samples) {
  if (!samples) return 4;
  return GraphBuilder::TimeSeriesSampleKind(style);
}

void StretchToZero(double& low, double& high) {
  if (low >= 0) low = 0;
  if (high <= 0) high = 0;
}

// What the graph series set points to: it describes the last graph until
// the next one, so its arrays outlive the instruction.
struct SetStorage {
  std::vector<GraphSeriesEntry> entries;
  std::vector<std::int32_t> styles;
  std::vector<std::int32_t> mask;
};

SetStorage& GraphStorage() {
  static SetStorage storage;
  return storage;
}

// The series a number of SER names: TO and the pseudo series hold no data
// to draw, and an empty slot has no series at all.
SERIES* GraphedSeries(std::int32_t number) {
  SERIES* series = SeriesByNumber(number);
  if (series == SeriesToMarker() || IsPseudoSeries(series)) RaiseError(504, static_cast<long>(number));
  if (!series) RaiseError(506);
  return series;
}

void WriteSeries(GraphBuilder& b, const GraphSeriesSet& set) {
  if (set.count <= 0) return;
  if (SeveralPerEntry(set.style)) b.WriteBarSeries(set);
  else b.WriteLineSeries(set);
}

}  // namespace

constexpr InstructionDeclaration kGraphDeclaration{
    kCodeGraph, "GRAPH", {typeid_::kInteger, typeid_::kInteger, typeid_::kInteger}, ZOLT_OPTION_ROWS(GRAPH_OPTIONS), {},
    {},         {"SAM"}};

void ExecuteGRAPH() {
  GraphBuilderTrace() = GraphDebugSwitch();
  // 1. The series: from SER, else one card each.
  auto* seriesArray = static_cast<MATRIX*>(OptionField(kGraphSer));
  std::int32_t n = 1;
  if (seriesArray) {
    std::int32_t rows, cols;
    ArrayShape(seriesArray, rows, cols);
    n = seriesArray->ElementCount();
  } else {
    n = std::max(IntegerParameter(1, 1), 0);
  }
  // 2. The overlay: the last u series.
  const int overlayStyle = OptionChoice(kGraphOve);
  const std::int32_t u = OverlayCount(n, overlayStyle, kGraphOvc);
  const bool overlay = u > 0;
  const bool overlayInKey = OptionSwitch(kGraphOvk);
  const std::int32_t keyCount = overlayInKey ? n : n - u;
  // 3. Array options.
  auto* keyLabels = static_cast<MATRIX*>(OptionField(kGraphKla));
  if (keyLabels) RequireRows(keyLabels, keyCount);
  auto* styleArray = static_cast<MATRIX*>(OptionField(kGraphSym));
  if (styleArray) RequireRows(styleArray, n);

  // 4. Each series, its range and style; the graph range is their union.
  // The lists grow as cards are read: the count on the instruction is only
  // a claim until its cards are there.
  std::vector<GraphSeriesEntry> entries;
  std::vector<std::int32_t> styles;
  std::vector<SERIES*> drawn;
  std::vector<std::string> names;
  std::int32_t first = kEntryNotGiven, last = kEntryNotGiven;
  for (std::int32_t i = 0; i < n; ++i) {
    SERIES* series = nullptr;
    EntryRange range;
    range.Init();
    std::int32_t style = styleArray ? IntegerElement(styleArray, i) : i + 1;
    if (seriesArray) {
      void* element = static_cast<char*>(seriesArray->Data()) + static_cast<std::size_t>(i) * seriesArray->Stride();
      series = seriesArray->ElementType() == typeid_::kInteger ? GraphedSeries(*static_cast<std::int32_t*>(element))
                                                               : static_cast<SERIES*>(element);
    } else {
      ValueCell cells[4] = {};
      ReadCardFields(i, kGraphCardFields, cells);
      if (cells[0].typeId == 0 || !cells[0].value.object) RaiseError(702, "series", 1);
      series = static_cast<SERIES*>(cells[0].value.object);
      if (cells[1].typeId != 0) range.first = cells[1].value.integer;
      if (cells[2].typeId != 0) range.last = cells[2].value.integer;
      if (cells[3].typeId == typeid_::kInteger) style = cells[3].value.integer;
    }
    range.DefaultFromSeries(series, 0);
    GraphSeriesEntry& e = entries.emplace_back();
    drawn.push_back(nullptr);
    if (range.first != kEntryEmpty && range.last != kEntryEmpty && range.first <= range.last) {
      series->MakeRangeAvailable({range.first, range.last}, "Using");
      drawn.back() = series;
      e.first = range.first;
      e.last = range.last;
      WidenGraphRange(first, last, e.first, e.last);
    }
    styles.push_back(style);
    names.push_back(keyLabels && i < keyCount ? StringElement(keyLabels, i)
                                              : std::string(series->DisplayName()).substr(0, kLongestKeyName));
  }

  // The data once every series has its range: making one series' range
  // available may move the storage of the same series named before.
  for (std::int32_t i = 0; i < n; ++i)
    if (SERIES* series = drawn[static_cast<std::size_t>(i)]) entries[static_cast<std::size_t>(i)].data = series->RealData();

  // 5. The sample mask over the graph range.
  EntryRange range;
  SetGraphRange(range, first, last, kGraphSmp);

  // 6. The series set.
  SetStorage& storage = GraphStorage();
  storage.entries = std::move(entries);
  storage.styles = std::move(styles);
  storage.mask = GraphRangeMask(range);
  GraphSeriesSet& set = CurrentGraphSeriesSet();
  set = GraphSeriesSet{};
  set.colour = OptionSwitch(kGraphPat) ? 0 : 1;
  set.count = n;
  set.first = range.first;
  set.last = range.last;
  set.mask = storage.mask.empty() ? nullptr : storage.mask.data();
  set.styles = storage.styles.data();
  set.entries = storage.entries.data();
  set.scatter = 0;
  set.style = OptionChoice(kGraphSty);
  set.barLayout = 2;

  // 7. Ranges. The overlay has a scale of its own unless OVS puts it on
  // the main one with the full height.
  double ratio = OptionRealValue(kGraphOvr, 1.0);
  if (!(ratio >= 0 && ratio <= 1)) ratio = 1;
  const bool separate = overlay && (!OptionSwitch(kGraphOvs) || ratio != 1);
  GraphSeriesSet over = set;
  over.count = u;
  over.entries = set.entries + (n - u);
  over.styles = set.styles + (n - u);
  over.style = overlayStyle;
  ValueAxis main, second;
  if (separate) set.count = n - u;
  ComputeSeriesSetRange(set, main.low, main.high);
  ReplaceEnd(kGraphMax, main.high);
  ReplaceEnd(kGraphMin, main.low);
  if (BarLike(set.style) || (overlay && !separate && BarLike(overlayStyle))) StretchToZero(main.low, main.high);
  if (separate) {
    ComputeSeriesSetRange(over, second.low, second.high);
    ReplaceEnd(kGraphOma, second.high);
    ReplaceEnd(kGraphOmi, second.low);
    if (BarLike(overlayStyle)) StretchToZero(second.low, second.high);
  }
  set.count = n - u;

  // 8. The window, the cell and the plot area.
  const TextOption window(kGraphWindow), header(kGraphHeader), subheader(kGraphSubheader), footer(kGraphFooter);
  const char* title = GraphTitle(window, header, footer);
  GraphContent* doc = BeginGraph(title, kGraphWid, kGraphHei, IntegerParameter(3, OptionInteger(kGraphRow)),
                              IntegerParameter(2, OptionInteger(kGraphCol)));
  GraphBuilder& b = *doc->Builder();

  // 9. Key samples and placement.
  const bool samples = OptionSwitch(kGraphKsa);
  const int mainKind = SampleKind(set.style, samples), overlayKind = SampleKind(overlayStyle, samples);
  int placement = OptionChoice(kGraphKey);
  if (placement == kKeyAttached && set.style != kLine && set.style != kSymbols && set.style != kStep)
    placement = kKeyBelow;
  std::vector<const char*> labels(static_cast<std::size_t>(n), nullptr);
  for (std::int32_t i = 0; i < keyCount; ++i) labels[static_cast<std::size_t>(i)] = names[static_cast<std::size_t>(i)].c_str();
  const double keyHeight = OptionRealValue(kGraphKhe, NAValue), keyWidth = OptionRealValue(kGraphKwi, NAValue);
  GraphKeyArgs key;
  key.labels = labels.data();
  key.styles = set.styles;
  key.colour = set.colour;
  key.placement = placement;
  key.count = keyCount;
  key.overlayCount = overlayInKey ? u : 0;
  key.sampleKind = mainKind;
  key.overlaySampleKind = overlayKind;
  key.heightLimit = IsNA(keyHeight) ? nullptr : &keyHeight;
  key.widthLimit = IsNA(keyWidth) ? nullptr : &keyWidth;
  key.box = OptionSwitch(kGraphKbo) ? 1 : 0;

  // 10-12. Titles, an outside key, axis titles.
  b.WriteTitles(header.Get(), subheader.Get(), footer.Get());
  const bool keyOutside = placement == kKeyNone || (placement >= kKeyAbove && placement <= kKeyRight);
  if (keyOutside) b.WriteKey(key);
  const TextOption hlabel(kGraphHlabel), vlabel(kGraphVlabel), olabel(kGraphOvl);
  const int scaleSide = OptionChoice(kGraphSca);
  b.WriteAxisTitles(hlabel.Get(), vlabel.Get(), olabel.Get(), separate && olabel.given ? 3 : scaleSide);

  // 13-15. The vertical scales.
  const double logOption = OptionRealValue(kGraphLog, NAValue);
  const double logBase = !IsNA(logOption) && logOption >= 1 ? logOption : 1;
  const Ticks ticks = ReadTickOption(kGraphVti);
  const int sides = separate ? 257 : (scaleSide & 0xFFF);
  const int extension = OptionSwitch(kGraphExt) ? 3 : 1;
  const std::string format = PictureOption(kGraphPic);
  const char* picture = format.empty() ? nullptr : format.c_str();
  // Inside a page of graphs on one scale the range labels are marked wide.
  const int extra = b.IsPanelGridActive() ? 1 : 0;
  RoundAxis(b, main, ticks, 0, sides, extension, extra, picture, logBase, 0, separate ? ratio : 1);
  set.vertical = main.scale;
  const int overlaySides = (scaleSide & 0xFFF) == 4 ? 4 : 258;
  if (separate) {
    RoundAxis(b, second, Ticks{}, 0, overlaySides, extension, extra, picture, logBase, 1 - ratio, 1);
    over.vertical = second.scale;
  } else {
    over.vertical = main.scale;
  }

  // 16. The horizontal axis: dates, entry numbers or category labels.
  CalendarScheme calendar = WorkspaceCalendar();
  const std::int32_t number = OptionInteger(kGraphNum);
  const bool undated = calendar.scheme == kSchemeUndated || calendar.scheme == kSchemeUndatedAlt ||
                       (calendar.scheme == kSchemeIrregular && !calendar.dayTable);
  if (!OptionSwitch(kGraphDat) || number != kEntryNotGiven || undated) {
    const std::int32_t firstNumber = number != kEntryNotGiven ? number : set.first;
    const CalendarScheme workspace = calendar;
    calendar = CalendarScheme{};
    calendar.base = firstNumber - set.first + 1;
    // An undated panel's entries are still labelled by individual, and
    // numbered by period within one, unless numbers were asked for.
    if (OptionSwitch(kGraphDat) && number == kEntryNotGiven && workspace.panelKind == kPanelIndividuals) {
      calendar.panelKind = workspace.panelKind;
      calendar.panelSize = workspace.panelSize;
    }
  }
  const bool ticksOn = OptionSwitch(kGraphTic);
  if (auto* categories = static_cast<MATRIX*>(OptionField(kGraphXla))) {
    std::int32_t rows, cols;
    ArrayShape(categories, rows, cols);
    const std::int32_t count = categories->ElementCount();
    b.WriteCategoryLabelsHeader(1, 2, ticksOn ? 1 : 0, 1, set.last - set.first + 1, count);
    for (std::int32_t i = 0; i < count; ++i) b.WriteString(StringElement(categories, i));
  } else {
    b.WriteDateAxis(calendar, ticksOn ? 1 : 2, set.first, set.last);
  }

  // 17. Shading and grid entries.
  SampleRange whole{};
  whole.first = set.first;
  whole.last = set.last;
  const double* shading = nullptr;
  const double* grid = nullptr;
  if (std::int32_t* words = CompileOption(kGraphSha)) {
    if (const double* v = EvaluateOverRange(whole, words, evalmode::kKeepAll)) shading = v + set.first;
  }
  if (std::int32_t* words = CompileOption(kGraphGri)) {
    if (const double* v = EvaluateOverRange(whole, words, evalmode::kKeepAll)) grid = v + set.first;
  }
  b.WriteEntryShading(shading, grid, set.first, set.last);

  // 18. The vertical axes.
  const int zeroLine = OptionSwitch(kGraphAxi) ? 1 : 0;
  WriteValueAxis(b, main, ticks, 0, sides, extension, zeroLine, picture);
  if (separate) WriteValueAxis(b, second, Ticks{}, 0, overlaySides, extension, zeroLine, picture);

  // 19-20. The plot box, the frame and reference lines.
  b.AppendOpcode(graphop::kEnterPlotBox);
  b.WriteFrameRecord(OptionSwitch(kGraphBox) ? OptionChoice(kGraphFra) : 2);
  const std::vector<double> lines = RealValues(kGraphVgr);
  b.WriteReferenceLines(false, lines.data(), static_cast<int>(lines.size()), main.scale);

  // 21. The series: a filled overlay under plain main series.
  const bool overlayBelow = overlay && FillLike(overlayStyle) && !FillLike(set.style);
  if (overlayBelow) WriteSeries(b, over);
  WriteSeries(b, set);
  if (overlay && !overlayBelow) WriteSeries(b, over);

  // 22. A key inside the plot, or labels at the series.
  if (placement >= kKeyUpperLeft && placement <= kKeyLowerRight) b.WriteKey(key);
  if (placement == kKeyAttached) b.WriteAttachedLabels(set, labels.data());

  // 23. Done, unless a page of graphs is open.
  EndGraph(*doc);
}
