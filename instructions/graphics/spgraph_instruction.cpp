// SPGRAPH: pages of graphs on a grid of cells, nested up to the builder's
// depth, with page titles, a common key, row and column labels; DONE
// closes a page, and a saved graph file can be pasted into a cell.
#include <cstdio>
#include <string>
#include <vector>

#include "core/io/unit_settings.h"
#include "core/messages/errors.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "core/text/paths.h"
#include "graphics/builder/graph_builder.h"
#include "graphics/picture/zgf_picture.h"
#include "graphics/stream/graph_record_walk.h"
#include "graphics/window/graph_content.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/graphics/graph_frame.h"
#include "instructions/graphics/graph_option_rows.h"
#include "instructions/graphics/graph_settings_access.h"
#include "instructions/graphics/graphics_instructions.h"
#include "language/interpreter/integer_parameter.h"
#include "language/statements/instruction_declaration.h"
#include "language/values/matrix_value.h"

namespace {

// SPGRAPH: a page of graphs on a grid; DONE shows it.
#define SPGRAPH_OPTIONS(X) \
  X(kSpgraphTwo, "TWO", kSwitchOption, 0) \
  X(kSpgraphVfi, "VFI", typeid_::kInteger, 1) \
  X(kSpgraphHfi, "HFI", typeid_::kInteger, 1) \
  X(kSpgraphHea, "HEA", typeid_::kString, 0) \
  X(kSpgraphSub, "SUB", typeid_::kString, 0) \
  X(kSpgraphFoo, "FOO", typeid_::kString, 0) \
  X(kSpgraphVla, "VLA", typeid_::kString, 0) \
  X(kSpgraphHla, "HLA", typeid_::kString, 0) \
  X(kSpgraphWin, "WIN", typeid_::kString, 0) \
  X(kSpgraphXla, "XLA", typeid_::kVectorString, 0) \
  X(kSpgraphYla, "YLA", typeid_::kVectorString, 0) \
  X(kSpgraphXpo, "XPO", kChoiceOption, 2, "LOW UPP BOT NON") \
  X(kSpgraphYpo, "YPO", kChoiceOption, 1, "LEF RIG BOT NON") \
  X(kSpgraphDon, "DON", kSwitchOption, 0) \
  X(kSpgraphSam, "SAM", kSwitchOption, 0) \
  X(kSpgraphRow, "ROW", typeid_::kInteger, 0) \
  X(kSpgraphCol, "COL", typeid_::kInteger, 0) \
  X(kSpgraphZgf, "ZGF", typeid_::kString, 0) \
  X(kSpgraphFil, "FIL", kChoiceOption, 1, "COL ROW") \
  X(kSpgraphHei, "HEI", typeid_::kReal, 0) \
  X(kSpgraphWid, "WID", typeid_::kReal, 0) \
  X(kSpgraphPat, "PAT", kSwitchOption, 0) \
  X(kSpgraphSty, "STY", kChoiceOption, 1, "LIN POL BAR STA OVE VER STE SYM MID FAN DOT SPI") \
  X(kSpgraphKey, "KEY", kChoiceOption, 1, "NON ABO BEL LEF RIG") \
  GRAPH_KEY_BOX_OPTIONS(X, kSpgraph) \
  X(kSpgraphSym, "SYM", typeid_::kVectorInteger, 0) \
  X(kSpgraphYro, "YRO", kSwitchOption, 0)
ZOLT_OPTION_ENUM(SpgraphOption, SPGRAPH_OPTIONS);

// Common-key placements (the choices after NON) take the key record's
// codes 6 to 9.
constexpr int kKeyCodeOffset = 4;
constexpr long kLargestPaste = 1L << 30;

// The bytes of a saved graph file after its header, when it has one and
// they are whole records; else a warning naming the file and nothing.
bool ReadPaste(const std::string& path, std::vector<unsigned char>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    ReportWarning(1803, path, "");
    return false;
  }
  PictureFile picture(file);
  long position = 0;
  if (!picture.ReadHeader(position)) {
    ReportWarning(1261, path);
    return false;
  }
  unsigned char block[4096];
  for (long n; (n = picture.Read(sizeof block, block, position)) > 0;) {
    bytes.insert(bytes.end(), block, block + n);
    if (static_cast<long>(bytes.size()) > kLargestPaste) break;
  }
  if (static_cast<long>(bytes.size()) > kLargestPaste || !GraphRecordsAreWhole(bytes.data(), bytes.size())) {
    ReportWarning(1260, path);
    return false;
  }
  return true;
}

}  // namespace

constexpr InstructionDeclaration kSpgraphDeclaration{
    kCodeSpgraph, "SPGRAPH", {typeid_::kInteger, typeid_::kInteger}, ZOLT_OPTION_ROWS(SPGRAPH_OPTIONS), {}};

void ExecuteSPGRAPH() {
  GraphContent* doc = CurrentGraphWindow();
  // 1. DONE closes one level; the window is finished when none is left.
  if (OptionSwitch(kSpgraphDon)) {
    if (doc && doc->Builder()) {
      GraphBuilder& b = *doc->Builder();
      b.EndPanel();
      if (b.HasOpenPanel() < 0) doc->FinishGraph();
    }
    return;
  }
  // 2. The reminder.
  if (OptionSwitch(kSpgraphTwo)) PrintOutput("*****USE GRAPH(OVERLAY=... TO MAKE TWO SCALE *****\n");
  const bool paste = OptionWritten(kSpgraphZgf);
  // A page beyond the deepest nesting is refused before anything is
  // written, so the pages open stay as they are.
  if (!paste && doc && doc->Builder() && doc->Builder()->CurrentGridLevel() + 1 >= GraphBuilder::kGridLevels)
    RaiseError(1226, static_cast<long>(GraphBuilder::kGridLevels));

  // The common key's arrays are checked before the page is opened.
  const int keyChoice = OptionChoice(kSpgraphKey);
  auto* keyLabels = static_cast<MATRIX*>(OptionField(kSpgraphKla));
  auto* styleArray = static_cast<MATRIX*>(OptionField(kSpgraphSym));
  std::int32_t keyCount = 0;
  if (!paste && keyChoice > 1) {
    if (!keyLabels) RaiseError(615, "VECTOR of STRING for KLA");
    std::int32_t rows, cols;
    ArrayShape(keyLabels, rows, cols);
    keyCount = keyLabels->ElementCount();
    if (styleArray) RequireRows(styleArray, keyCount);
  }

  // 3-4. The window (or record 3 in the one being built), the cell, and
  // the page area around the outermost page.
  const TextOption window(kSpgraphWin), header(kSpgraphHea), subheader(kSpgraphSub), footer(kSpgraphFoo);
  if (doc && doc->Builder()) {
    doc->Builder()->PopTransform();
  } else {
    const char* title = GraphTitle(window, header, footer);
    double width, height;
    int portrait;
    DefaultGraphSize(width, height, portrait);
    doc = OpenGraphWindow(portrait, title, OptionRealValue(kSpgraphWid, width), OptionRealValue(kSpgraphHei, height));
  }
  GraphBuilder& b = *doc->Builder();
  b.BeginPanel(IntegerParameter(2, OptionInteger(kSpgraphRow)), IntegerParameter(1, OptionInteger(kSpgraphCol)));
  if (b.HasOpenPanel() < 0) b.WriteDefaultMargins();

  // 5. A saved graph pasted into the cell; no page is opened.
  if (paste) {
    const std::string name = OptionText(kSpgraphZgf);
    const bool absolute = !name.empty() && name[0] == '/';
    const std::string path = BuildPath(name, CurrentUnitSettings().defaultFolder, absolute ? 1 : -1);
    std::vector<unsigned char> bytes;
    if (!ReadPaste(path, bytes)) return;
    // The file's graph and the cell are closed; the next graph closes the
    // level pushed in their place.
    b.AppendBytes(bytes.data(), bytes.size());
    b.PopTransform();
    b.PopTransform();
    b.PushTransform();
    return;
  }

  // 6-7. The page and its titles.
  b.OpenGridLevel();
  b.SetPageGrid(OptionInteger(kSpgraphVfi), OptionInteger(kSpgraphHfi), OptionSwitch(kSpgraphSam) ? 1 : 0, OptionChoice(kSpgraphFil));
  b.WriteTitles(header.Get(), subheader.Get(), footer.Get());

  // 8. The common key.
  if (keyChoice > 1) {
    std::vector<std::string> texts(static_cast<std::size_t>(keyCount));
    std::vector<const char*> labels(static_cast<std::size_t>(keyCount));
    std::vector<std::int32_t> styles(static_cast<std::size_t>(keyCount));
    for (std::int32_t i = 0; i < keyCount; ++i) {
      const auto k = static_cast<std::size_t>(i);
      texts[k] = StringElement(keyLabels, i);
      labels[k] = texts[k].c_str();
      styles[k] = styleArray ? IntegerElement(styleArray, i) : i + 1;
    }
    const double keyHeight = OptionRealValue(kSpgraphKhe, NAValue), keyWidth = OptionRealValue(kSpgraphKwi, NAValue);
    GraphKeyArgs key;
    key.labels = labels.data();
    key.styles = styles.data();
    key.colour = OptionSwitch(kSpgraphPat) ? 0 : 1;
    key.placement = keyChoice + kKeyCodeOffset;
    key.count = keyCount;
    key.overlayCount = 0;
    key.sampleKind = GraphBuilder::TimeSeriesSampleKind(OptionChoice(kSpgraphSty));
    key.overlaySampleKind = 4;
    key.heightLimit = IsNA(keyHeight) ? nullptr : &keyHeight;
    key.widthLimit = IsNA(keyWidth) ? nullptr : &keyWidth;
    key.box = OptionSwitch(kSpgraphKbo) ? 1 : 0;
    b.WriteKey(key);
  }

  // 9. Page axis titles.
  const TextOption hlabel(kSpgraphHla), vlabel(kSpgraphVla);
  b.WriteAxisTitles(hlabel.Get(), vlabel.Get(), nullptr, 1);

  // 10. Row and column labels.
  auto* columnLabels = static_cast<MATRIX*>(OptionField(kSpgraphXla));
  auto* rowLabels = static_cast<MATRIX*>(OptionField(kSpgraphYla));
  if (columnLabels || rowLabels) {
    std::int32_t rows, cols, rowCount = 0, columnCount = 0;
    if (rowLabels) ArrayShape(rowLabels, rows, cols), rowCount = rowLabels->ElementCount();
    if (columnLabels) ArrayShape(columnLabels, rows, cols), columnCount = columnLabels->ElementCount();
    const int rowPlace = OptionChoice(kSpgraphYpo) + (OptionSwitch(kSpgraphYro) ? 4096 : 0);
    b.WritePageLabelsHeader(rowCount, std::max(OptionInteger(kSpgraphVfi), 1), rowPlace, columnCount,
                            std::max(OptionInteger(kSpgraphHfi), 1), OptionChoice(kSpgraphXpo));
    for (std::int32_t i = 0; i < rowCount; ++i) b.WriteString(StringElement(rowLabels, i));
    for (std::int32_t i = 0; i < columnCount; ++i) b.WriteString(StringElement(columnLabels, i));
  }

  // 11. Graphs inside the page begin with record 3.
  b.PushTransform();
}
