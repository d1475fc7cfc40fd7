/*
 * Maps between series, their table numbers, and the rows and names that dialogs show.
 * IsListedSeries is the one test behind the snapshot list, the row lookup and the position lookup,
 * so a combo row filled by SeriesNameEnumerator can be turned back into its series by
 * ListedSeriesAt. Typed names go through ReadListFieldName and then CheckSeriesIdentifier, which
 * alerts on a name it refuses. Chosen variables are remembered as numbers and looked up again
 * through TableSeries.
 */
#include "wizards/framework/series_lists.h"

#include <cctype>
#include <string>

#include "core/app/window_requests.h"
#include "core/text/format.h"
#include "gui/framework/string_array.h"
#include "language/values/equation_value.h"
#include "language/values/model_value.h"
#include "language/values/series_table.h"
#include "language/values/symbols.h"
#include "wizards/framework/wizard_state.h"

namespace {

// Type ids of the names a series field takes.
constexpr int kRealSeriesType = 23;
constexpr int kIntegerType = 12;
// How much of a typed name is kept.
constexpr std::size_t kListNameLength = 32;

bool IsListedSeries(const SERIES* s) { return s && !s->deleted && !s->hidden; }

// The walk ListedSeriesAt continues when rows come one after another.
struct ListedWalk {
  int row = -1;
  std::int32_t slot = 0;
};
ListedWalk& LastListedWalk() {
  static ListedWalk walk;
  return walk;
}

void CopyToComboBuffer(char* buffer, const char* text) {
  std::snprintf(buffer, 256, "%s", text);
}

}  // namespace

SERIES* TableSeries(std::int32_t n) { return n >= 0 && n < SeriesTableCount() ? SeriesByNumber(n) : nullptr; }

// The walk is one static shared by all callers. If row 4 was found at slot 9, a request for row 5
// resumes at slot 10 with row at 4; a search that finds nothing leaves the walk as it was.
// Starting at slot + 1 is also what keeps series 0 out of a fresh search.
SERIES* ListedSeriesAt(int k) {
  if (k < 0) return nullptr;
  ListedWalk& walk = LastListedWalk();
  int row = -1;
  std::int32_t slot = 0;
  // Only the next row of a fill continues the walk; any other starts anew.
  if (walk.row >= 0 && walk.row == k - 1) {
    row = walk.row;
    slot = walk.slot;
  }
  const std::int32_t count = SeriesTableCount();
  for (std::int32_t n = slot + 1; n < count; ++n) {
    SERIES* s = SeriesByNumber(n);
    if (!IsListedSeries(s)) continue;
    if (++row == k) {
      walk = {row, n};
      return s;
    }
  }
  return nullptr;
}

// Counts the listed series with lower numbers: series 3 is at position 1 when series 1 is listed
// and series 2 is hidden. The final lookup gives -1 for an object that is not the one the table
// holds under that number.
int ListedSeriesPosition(const SERIES* series) {
  if (!IsListedSeries(series) || series->number < 1) return -1;
  int position = 0;
  for (std::int32_t n = 1; n < series->number && n < SeriesTableCount(); ++n)
    if (IsListedSeries(SeriesByNumber(n))) ++position;
  return TableSeries(series->number) == series ? position : -1;
}

SeriesList::SeriesList(bool withConstant) {
  const std::int32_t count = SeriesTableCount();
  // Sized first: setting items past the count would clear flags from 0 on
  // every call.
  Resize(count, 0);
  int i = 0;
  for (std::int32_t n = withConstant ? 0 : 1; n < count; ++n) {
    SERIES* s = SeriesByNumber(n);
    if (IsListedSeries(s)) SetItem(i++, reinterpret_cast<EList::Value>(s));
  }
  Resize(i, 1);
}

// The new list has to reach both the base class and own_, which the private constructor does. With
// a caller's list own_ stays null, and the destructor deletes nothing.
SeriesSelectList::SeriesSelectList() : SeriesSelectList(new SeriesList(false), kWizardListStyle, true) {}

SeriesSelectList::SeriesSelectList(SeriesList* own, int style, bool owned)
    : DialogSelectList(style, own), own_(owned ? own : nullptr) {}

SeriesSelectList::SeriesSelectList(EList* list, int style) : DialogSelectList(style, list) {}

SeriesSelectList::~SeriesSelectList() { delete own_; }

int SeriesSelectList::FormatItem(EList::Value value, std::string& text) {
  const auto* s = reinterpret_cast<const SERIES*>(value);
  text = s ? s->DisplayName() : "";
  return 1;
}

// Characters past the 32nd are dropped but still stepped over, so the tail of a long name is not
// read as another name.
std::string ReadListFieldName(const char*& p) {
  std::string name;
  for (const char* start = p;
       std::isalnum(static_cast<unsigned char>(*p)) || *p == '%' || (p > start && (*p == '_' || *p == '$')); ++p)
    if (name.size() < kListNameLength) name += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  return name;
}

SERIES* CheckSeriesIdentifier(const char* name) {
  SymbolEntry entry;
  if (!LookupSymbol(name, &entry, symbolscope::kGlobal)) {
    char text[300];
    FormatToBuffer(text, sizeof text, "Identifier %s Isn't Recognizable", name);
    Requests().Alert(text);
    return nullptr;
  }
  if (IsVariableCode(entry.code) && entry.typeId == kRealSeriesType) return static_cast<SERIES*>(entry.object);
  // An INTEGER constant holds its number in place of an object (CONSTANT
  // is series 0).
  if (IsVariableCode(entry.code) && entry.typeId == kIntegerType) {
    const auto number = static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(entry.object));
    if (SERIES* s = TableSeries(number)) return s;
  }
  char text[300];
  FormatToBuffer(text, sizeof text, "%s is a(n) %s, not a SERIES", name,
                 DescribeSymbolType(entry.code, entry.typeId).c_str());
  Requests().Alert(text);
  return nullptr;
}

// The list is emptied first and filled as names are read, so a refused name leaves the ones before
// it in the list.
int DepvarList::ParseNames(const char* text) {
  Resize(0, 0);
  const char* p = text ? text : "";
  for (;;) {
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == ';') ++p;
    if (!*p) return 1;
    SERIES* s = CheckSeriesIdentifier(ReadListFieldName(p).c_str());
    if (!s) return 0;
    AddUnique(reinterpret_cast<EList::Value>(s));
  }
}

void DepvarList::AppendNamesTo(StringArray& names) const {
  for (int i = 0; i < Count(); ++i) names.Add(SeriesAt(i) ? SeriesAt(i)->DisplayName() : "");
}

// Adds to the items already there, and skips numbers for which the table has no series.
int DepvarList::FillFromSeriesWindow() {
  std::vector<std::int32_t> numbers = SeriesWindowSelection();
  if (numbers.empty() && LastVariableList()) numbers = *LastVariableList();
  int added = 0;
  for (const std::int32_t n : numbers) {
    if (SERIES* s = TableSeries(n)) added += AddUnique(reinterpret_cast<EList::Value>(s));
  }
  return added > 0;
}

// Numbers outlive the objects they stand for: a series deleted later fails the lookup in
// FillFromSeriesWindow, where a stored pointer would dangle.
void DepvarList::Remember() const {
  if (!LastVariableList()) LastVariableList() = new std::vector<std::int32_t>;
  std::vector<std::int32_t>& numbers = *LastVariableList();
  numbers.clear();
  for (int i = 0; i < Count(); ++i) numbers.push_back(SeriesAt(i) ? SeriesAt(i)->number : kSeriesNoNumber);
}

std::string JoinWithBlanks(const StringArray& strings) {
  std::string text;
  for (int i = 0; i < strings.Count(); ++i) {
    text += strings.Get(i);
    text += ' ';
  }
  return text;
}

int SeriesNameEnumerator(int row, void*, char* buffer) {
  SERIES* s = ListedSeriesAt(row);
  if (!s) return 0;
  CopyToComboBuffer(buffer, s->DisplayName());
  return 1;
}

// The blank row shifts the others by one: combo row 3 is ListedSeriesAt(2).
int OptionalSeriesNameEnumerator(int row, void* context, char* buffer) {
  if (row == 0) {
    buffer[0] = 0;
    return 1;
  }
  return SeriesNameEnumerator(row - 1, context, buffer);
}

int EquationNameEnumerator(int row, void*, char* buffer) {
  if (row == 0) {
    CopyToComboBuffer(buffer, "Last Regression");
    return 1;
  }
  // Row 0 is taken, so the row is itself the equation's number. Models have no such extra row and
  // are looked up with row + 1.
  EQUATION* e = row <= EquationCount() ? EquationByNumber(row) : nullptr;
  if (!e) return 0;
  CopyToComboBuffer(buffer, e->Name());
  return 1;
}

int ModelNameEnumerator(int row, void*, char* buffer) {
  MODEL* m = row >= 0 && row < ModelCount() ? ModelByNumber(row + 1) : nullptr;
  if (!m) return 0;
  CopyToComboBuffer(buffer, m->Name());
  return 1;
}
