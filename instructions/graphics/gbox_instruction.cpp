// GBOX: box plots of series, one box per series or, with a grouping
// expression, per series and distinct value of the grouping.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/messages/errors.h"
#include "core/messages/range_errors.h"
#include "core/text/na_value.h"
#include "estimation/panel/value_groups.h"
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
#include "language/interpreter/entry_range.h"
#include "language/interpreter/integer_parameter.h"
#include "language/interpreter/supplementary_cards.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/values/matrix_value.h"
#include "language/values/series_evaluate.h"
#include "language/values/series_value.h"
#include "language/values/type_key.h"
#include "numerics/order/ranks.h"

namespace {

// GBOX: box plots.
#define GBOX_OPTIONS(X) \
  ZOLT_GRAPH_HEADING_OPTIONS(X, kGboxWindow, kGboxSamescale, kGboxHeader, kGboxSubheader, kGboxFooter, kGboxHlabel, \
      kGboxVlabel) \
  GRAPH_VALUE_AXIS_OPTIONS(X, kGbox) \
  X(kGboxLog, "LOG", typeid_::kReal, 0) \
  X(kGboxPic, "PIC", typeid_::kString, 0) \
  X(kGboxVgr, "VGR", typeid_::kVectorReal, 0) \
  X(kGboxFra, "FRA", kChoiceOption, 1, "FUL NON HAL BOT") \
  X(kGboxSmp, "SMP", typeid_::kFormulaReal, 0) \
  X(kGboxGro, "GRO", typeid_::kFormulaReal, 0) \
  X(kGboxLab, "LAB", typeid_::kVectorString, 0) \
  GRAPH_PLACE_OPTIONS(X, kGbox)
// Draws box plots in one pass: it reads a card per series, evaluates the optional grouping, sorts
// the values of each box, and then writes titles, axis, labels and boxes to the graph builder.
// Boxes are numbered series by series and, inside a series, group by group, and the values, labels
// and positions all rely on that numbering. The entries and mask live in a static store because
// the shared graph series set keeps pointers to them. The set must be filled before its value
// range is computed, and the axis must be rounded before anything is placed by its scale.
ZOLT_OPTION_ENUM(GboxOption, GBOX_OPTIONS);

// Longer names are cut to this many characters, which also keeps a name with its group value well
// inside the 300-byte label buffer.
constexpr std::size_t kLongestName = 32;
// Card fields: the series, its range (two items), and an INTEGER not used.
constexpr int kRangeFieldType = 43;
// The range type fills two cells, so these three types fill the four cells read per card: 0 the
// series, 1 and 2 the range ends, 3 the unused INTEGER.
constexpr int kCardFields[] = {typeid_::kSeriesReal, kRangeFieldType, typeid_::kInteger, 0};

// What the graph series set points to outlives the instruction.
struct BoxStorage {
  std::vector<GraphSeriesEntry> entries;
  std::vector<std::int32_t> mask;
};

// One store serves all runs. A new run replaces both vectors, which ends the life of the arrays
// the set pointed to, so the set's pointers have to be assigned again each time.
BoxStorage& Storage() {
  static BoxStorage storage;
  return storage;
}

// The sorted drawable values of one series over the range, where the
// box's mask (null: all of the range) is on.
std::vector<double> BoxValues(const GraphSeriesEntry& e, std::int32_t first, std::int32_t last,
                              std::vector<std::int32_t>& mask) {
  std::vector<double> values;
  // Clips the graph range to the series' own entries: a graph over 1..100 and a series over
  // 20..120 give 20..100. A series without data, or without overlap, yields an empty box.
  const std::int32_t from = std::max(first, e.first), to = std::min(last, e.last);
  if (!e.data || from > to) return values;
  SampleRange range;
  range.first = from;
  range.last = to;
  range.mask = mask.data();
  // The mask starts at the graph's first entry, not at the clipped one: with first 10 and from 15,
  // the flag of entry 15 is element 5.
  range.maskBase = first;
  std::int64_t included = 0, valid = 0;
  const double** sorted = SortEntryPointers(e.data, range, 1, &included, &valid);
  for (std::int64_t i = 0; i < valid; ++i) values.push_back(*sorted[i]);
  return values;
}

}  // namespace

constexpr InstructionDeclaration kGboxDeclaration{
    kCodeGbox, "GBOX", {typeid_::kInteger, typeid_::kInteger, typeid_::kInteger}, ZOLT_OPTION_ROWS(GBOX_OPTIONS), {},
    {},        {"SAM"}};

void ExecuteGBO() {
  GraphBuilderTrace() = GraphDebugSwitch();
  // 1. The series and the union of their ranges.
  const std::int32_t n = std::max(IntegerParameter(1, 1), 0);
  // A slot is kept for each card, drawn or not, so that box numbers can be turned back into series
  // numbers by division.
  std::vector<GraphSeriesEntry> entries(static_cast<std::size_t>(n));
  std::vector<SERIES*> drawn(static_cast<std::size_t>(n), nullptr);
  std::vector<std::string> names(static_cast<std::size_t>(n));
  std::int32_t first = kEntryNotGiven, last = kEntryNotGiven;
  for (std::int32_t i = 0; i < n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    ValueCell cells[4] = {};
    ReadCardFields(i, kCardFields, cells);
    if (cells[0].typeId == 0 || !cells[0].value.object) RaiseError(702, "series", 1);
    auto* series = static_cast<SERIES*>(cells[0].value.object);
    EntryRange range;
    range.Init();
    if (cells[1].typeId != 0) range.first = cells[1].value.integer;
    if (cells[2].typeId != 0) range.last = cells[2].value.integer;
    // The card's own ends are set before this call, which takes the series into account for the
    // defaults.
    range.DefaultFromSeries(series, 0);
    names[k] = std::string(series->DisplayName()).substr(0, kLongestName);
    GraphSeriesEntry& e = entries[k];
    // A series with an empty or reversed range keeps a null data pointer and does not widen the
    // graph range, but it still counts in n and so keeps its place and label.
    if (range.first != kEntryEmpty && range.last != kEntryEmpty && range.first <= range.last) {
      series->MakeRangeAvailable({range.first, range.last}, "Using");
      drawn[k] = series;
      e.first = range.first;
      e.last = range.last;
      WidenGraphRange(first, last, e.first, e.last);
    }
  }
  // The data pointers are fetched in a second pass, so none is held across the MakeRangeAvailable
  // call of a later card.
  for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k)
    if (drawn[k]) entries[k].data = drawn[k]->RealData();
  EntryRange range;
  // When no series gave a range, n = 0 included, this raises the empty-range error, so the length
  // and the later division by the box count never see zero series.
  SetGraphRange(range, first, last, kGboxSmp);
  const std::int32_t length = range.last - range.first + 1;
  // One flag per entry, element 0 standing for range.first. All entries are on unless the SMPL
  // option supplies flags.
  std::vector<std::int32_t> mask(static_cast<std::size_t>(length), 1);
  if (range.mask) mask.assign(&range.Flag(range.first), &range.Flag(range.first) + length);

  // 2. The groups: the distinct values of GRO where it is not NA.
  std::vector<double> groups;
  const double* grouping = nullptr;
  if (std::int32_t* words = CompileOption(kGboxGro)) {
    SampleRange whole{};
    whole.first = range.first;
    whole.last = range.last;
    // The result is indexed by entry number, while the mask is indexed by the offset from
    // range.first.
    grouping = EvaluateOverRange(whole, words, evalmode::kKeepAll);
    if (grouping) {
      // Entries whose grouping is NA leave the common mask, so they count neither for the groups
      // nor for the value range of step 3.
      for (std::int32_t t = range.first; t <= range.last; ++t)
        if (IsNA(grouping[t])) mask[static_cast<std::size_t>(t - range.first)] = 0;
      SampleRange admitted{};
      admitted.first = range.first;
      admitted.last = range.last;
      admitted.mask = mask.data();
      admitted.maskBase = range.first;
      const std::unique_ptr<ValueGroupTable> table(BuildValueGroupTable(grouping, admitted));
      const ValueGroupRecord* records = ValueGroupRecords(*table);
      for (long g = 0; g < table->Count(); ++g) groups.push_back(records[g].value);
    }
  }
  // Without groups there is one box per series. If GRO is NA everywhere the mask is all zero, and
  // those boxes get labels but no values.
  const auto g = static_cast<std::int32_t>(std::max<std::size_t>(groups.size(), 1));
  const bool grouped = !groups.empty();

  // 3. The set and its value range.
  BoxStorage& storage = Storage();
  // The local vector is moved from here on, so later steps read the entries through the set.
  storage.entries = std::move(entries);
  // The mask is copied, not moved, because step 4 still starts each box's mask from the local one.
  storage.mask = mask;
  GraphSeriesSet& set = CurrentGraphSeriesSet();
  set = GraphSeriesSet{};
  set.colour = 0;
  set.count = n;
  set.first = range.first;
  set.last = range.last;
  set.mask = storage.mask.data();
  set.entries = storage.entries.data();
  set.barLayout = 2;
  ValueAxis axis;
  ComputeSeriesSetRange(set, axis.low, axis.high);
  GraphBuilder::WidenForBoxCaps(axis.low, axis.high);
  // MAX and MIN are applied after the widening for the caps, so an end the user gives is not moved
  // by it.
  ReplaceEnd(kGboxMax, axis.high);
  ReplaceEnd(kGboxMin, axis.low);

  // 4. Each box's values, sorted: series by series, group by group.
  const std::int32_t boxes = n * g;
  std::vector<std::vector<double>> values(static_cast<std::size_t>(boxes));
  for (std::int32_t i = 0; i < boxes; ++i) {
    // With n = 2 and g = 3 there are 6 boxes, and box 4 is series 4 / 3 = 1, group 4 % 3 = 1.
    const GraphSeriesEntry& e = set.entries[i / g];
    // A fresh copy for each box, since the group test below clears flags that the next group
    // needs.
    std::vector<std::int32_t> own = mask;
    if (grouped) {
      if (e.first > e.last) RaiseReversedRange(e.first, e.last);
      const double value = groups[static_cast<std::size_t>(i % g)];
      for (std::int32_t t = range.first; t <= range.last; ++t)
        if (grouping[t] != value) own[static_cast<std::size_t>(t - range.first)] = 0;
    }
    values[static_cast<std::size_t>(i)] = BoxValues(e, range.first, range.last, own);
  }

  // 5. Window, cell, plot area, titles.
  const TextOption window(kGboxWindow), header(kGboxHeader), subheader(kGboxSubheader), footer(kGboxFooter);
  const char* title = GraphTitle(window, header, footer);
  // The column is the second parameter and the row the third, each falling back on its option.
  GraphContent* doc = BeginGraph(title, kGboxWid, kGboxHei, IntegerParameter(3, OptionInteger(kGboxRow)),
                              IntegerParameter(2, OptionInteger(kGboxCol)));
  GraphBuilder& b = *doc->Builder();
  b.WriteTitles(header.Get(), subheader.Get(), footer.Get());
  const TextOption hlabel(kGboxHlabel), vlabel(kGboxVlabel);
  const int side = OptionChoice(kGboxSca);
  b.WriteAxisTitles(hlabel.Get(), vlabel.Get(), nullptr, side);

  // 6. The value axis.
  const Ticks ticks = ReadTickOption(kGboxVti);
  const int extension = OptionSwitch(kGboxExt) ? 3 : 1;
  const std::string format = PictureOption(kGboxPic);
  // Points into `format`, which must stay alive until the axis record is written in step 8.
  const char* picture = format.empty() ? nullptr : format.c_str();
  RoundAxis(b, axis, ticks, 0, side, extension, b.IsPanelGridActive() ? 1 : 0, picture, LogBaseOption(kGboxLog), 0,
            1);
  set.vertical = axis.scale;

  // 7. A label under each box: LAB's first, then series names (with the
  // group value).
  b.WriteCategoryLabelsHeader(1, 3, 0, 1, boxes, boxes);
  auto* labels = static_cast<MATRIX*>(OptionField(kGboxLab));
  std::int32_t given = 0;
  if (labels) {
    std::int32_t rows, cols;
    ArrayShape(labels, rows, cols);
    given = labels->ElementCount();
  }
  for (std::int32_t i = 0; i < boxes; ++i) {
    // LAB may be shorter than the boxes: with 4 labels for 6 boxes, boxes 4 and 5 get the built
    // label. Surplus labels are ignored.
    if (i < given) {
      b.WriteString(StringElement(labels, i));
    } else if (grouped) {
      char text[300];
      std::snprintf(text, sizeof text, "%s(%g)", names[static_cast<std::size_t>(i / g)].c_str(),
                    groups[static_cast<std::size_t>(i % g)]);
      b.WriteString(text);
    } else {
      // Ungrouped, g is 1, so the box number is the series number.
      b.WriteString(names[static_cast<std::size_t>(i)]);
    }
  }

  // 8. The value axis record, plot box, frame and reference lines.
  WriteValueAxis(b, axis, ticks, 0, side, extension, OptionSwitch(kGboxAxi) ? 1 : 0, picture);
  b.AppendOpcode(graphop::kEnterPlotBox);
  b.WriteFrameRecord(OptionChoice(kGboxFra));
  const std::vector<double> lines = RealValues(kGboxVgr);
  b.WriteReferenceLines(false, lines.data(), static_cast<int>(lines.size()), axis.scale);

  // 9. The boxes; a box without values is left out, its label stays.
  const double w = 1.0 / boxes;
  // The margin on each side of a box in its slot of width w. Up to three boxes are 2 / (boxes + 8)
  // wide: for 2, w = 0.5 and m = 0.15, so box 0 spans 0.15 to 0.35. From four on a box takes two
  // thirds of its slot; at 4 both formulas give the same margin.
  const double m = boxes < 4 ? (w - 2.0 / (boxes + 8)) / 2 : w / 6;
  for (std::int32_t i = 0; i < boxes; ++i) {
    const std::vector<double>& v = values[static_cast<std::size_t>(i)];
    if (v.empty()) continue;
    b.WriteBoxPlot(v.data(), static_cast<int>(v.size()), i * w + m, (i + 1) * w - m, axis.scale);
  }
  EndGraph(*doc);
}
