#include "wizards/data/data_wizard.h"

#include <cstdio>
#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/app/window_requests.h"
#include "core/calendar/calendar_conversion.h"
#include "core/io/unit_table.h"
#include "core/text/format.h"
#include "core/text/name16.h"
#include "core/text/string_sink.h"
#include "core/text/string_helpers.h"
#include "dataio/base_read.h"
#include "dataio/data_factories.h"
#include "dataio/format_registry.h"
#include "dataio/shared_text.h"
#include "dataio/table_headings.h"
#include "dataio/table_read.h"
#include "gui/framework/alert_errors.h"
#include "gui/framework/file_dialogs.h"
#include "gui/import/get_name_dialog.h"
#include "gui/framework/help_pages.h"
#include "gui/import/import_dialog.h"
#include "gui/framework/string_array.h"
#include "gui/window_dialogs/date_dialog.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"
#include "language/values/workspace_calendar.h"
#include "wizards/data/calendar_wizard.h"
#include "wizards/framework/paste_and_execute.h"
#include "wizards/framework/text_window_sink.h"
#include "wizards/framework/wizard_text.h"

namespace {

constexpr const char* kCompactionKeywords[] = {"AVERAGE", "GEOMETRIC", "SUM", "MAXIMUM", "MINUMUM", "FIRST", "LAST"};

// The name is bound to something other than a series: the message, else "".
std::string NameInUseText(const char* name) {
  char upper[kSeriesNameRoom] = {};
  std::snprintf(upper, sizeof upper, "%s", name);
  for (char* p = upper; *p; ++p) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  SymbolEntry entry;
  if (!LookupSymbol(upper, &entry, symbolscope::kGlobal) ||
      IsVariableOfType(entry.code, entry.typeId, typeid_::kSeriesReal))
    return {};
  char text[300];
  FormatToBuffer(text, sizeof text, "%s is already in use as a %s.\n", name,
                 DescribeSymbolType(entry.code, entry.typeId).c_str());
  return text;
}

bool IsSeriesName(const std::string& text) {
  char copy[kSharedTextBytes];
  std::snprintf(copy, sizeof copy, "%s", text.c_str());
  return CheckIdentifierText(copy) != 0;
}

// The name a heading gives beside the names given before it: its own, or
// the one the reader gives a heading whose name an earlier column already
// gives (X_2), so that no two columns read into one series.
std::string DistinctFrom(const std::vector<std::string>& given, const std::string& name) {
  std::vector<Name16> names(given.size() + 1);
  for (std::size_t i = 0; i < given.size(); ++i) NameFromString(names[i], given[i].c_str());
  NameFromString(names.back(), name.c_str());
  const std::vector<std::string> renamed = DistinctNames(names);
  return renamed.empty() || renamed.back().empty() ? name : renamed.back();
}

// The DATA line's parameter: the name, tied to the file's heading when the
// heading is not the name itself.
std::string NameParameter(const std::string& name, const std::string& heading) {
  if (heading.empty()) return name;
  return name + "<<" + QuotedText(heading, '"');
}

// The date form is repeated only when it reads date texts otherwise than
// DATA does without one: year, then period, then day.
bool DateFormNeeded(const EBaseRead& reader) {
  if (!reader.dateOrderSet || !*DateOrderText() || !reader.hasDateColumn) return false;
  const bool natural = reader.yearRank == 1 && reader.periodRank == 2 && (reader.dayRank == 3 || reader.dayRank == 0);
  return !natural;
}

// The layout options of the read, in the DATA instruction's order.
void AddLayoutOptions(StringArray& options, EBaseRead& reader) {
  std::string format = std::string("FORMAT=") + reader.FormatKeyword();
  if (reader.labelMode == 0 || reader.labelMode == -1) format += ",NOLABELS";
  options.Add(format.c_str());
  if (reader.CanOrganizeByRows()) {
    const int organization = reader.GetOrganization();
    options.Add(organization == kOrganizeColumns ? "ORG=COLUMNS"
                : organization == kOrganizeRows  ? "ORG=ROWS"
                                                 : "ORG=MULTIPLEROWS");
  }
  if (reader.selectByName && !reader.sheetName.empty()) options.Add(("SHEET=\"" + reader.sheetName + "\"").c_str());
  if (reader.topRow > 0) options.AddFormat("TOP=%ld", static_cast<long>(reader.topRow + 1));
  if (reader.leftColumn > 0) options.AddFormat("LEFT=%ld", static_cast<long>(reader.leftColumn + 1));
  if (reader.bottomRow != kLastRowOrColumn) options.AddFormat("BOTTOM=%ld", static_cast<long>(reader.bottomRow + 1));
  if (reader.rightColumn != kLastRowOrColumn) options.AddFormat("RIGHT=%ld", static_cast<long>(reader.rightColumn + 1));
  if (reader.conversionMode >= kCompactAverage && reader.conversionMode <= kCompactLast)
    options.Add((std::string("COMPACT=") + CompactionKeyword(reader.conversionMode)).c_str());
  if (DateFormNeeded(reader)) options.Add((std::string("DATEFORM=\"") + DateOrderText() + "\"").c_str());
}

// What is printed while the file is read (the reader's note that the file
// holds dates) is held, so that it can follow the lines the wizard writes.
class HeldOutput {
 public:
  explicit HeldOutput(StringSink& held) : previous_(CurrentOutputSink()) { SetOutputSink(&held); }
  ~HeldOutput() { SetOutputSink(previous_); }
  HeldOutput(const HeldOutput&) = delete;
  HeldOutput& operator=(const HeldOutput&) = delete;

 private:
  OutputSink* previous_;
};

// The import chose target dates other than the workspace's.
bool CalendarsDiffer(const CalendarScheme& a, const CalendarScheme& b) {
  return a.scheme != b.scheme || a.periods != b.periods || a.panelKind != b.panelKind ||
         a.panelSize != b.panelSize || a.base != b.base || a.startYear != b.startYear ||
         a.startPeriod != b.startPeriod || a.startDay != b.startDay;
}

}  // namespace

const char* CompactionKeyword(int code) {
  return code >= 1 && code <= 7 ? kCompactionKeywords[code - 1] : "";
}

void SetRangePlaceholders(StringArray& parameters, int first, int last, const CalendarScheme& calendar) {
  const std::string a = calendar.EntryToText(first, true), b = calendar.EntryToText(last, true);
  parameters.Set(0, TrimBoth(a.c_str(), 0).c_str());
  parameters.Set(1, TrimBoth(b.c_str(), 0).c_str());
}

const std::vector<int>& DataWizardFileTypes() {
  static const std::vector<int> types = {2, kFormatXLS, kFormatXLSX, kFormatWKS, kFormatPRN, kFormatCDF,
                                         kFormatWF1, kFormatDTA, kFormatMatlab, kFormatDBF, kFormatDIF};
  return types;
}

int IsDataWizTextType(int type) {
  static const int kTextTypes[] = {2, 3, 4, 122, 123, 124, 129, 121, 202, 203, 204, 205, 304, 306, 130};
  for (const int t : kTextTypes)
    if (t == type) return 1;
  return 0;
}

int& SavedDataWizardFileType() {
  static int type = 2;
  return type;
}

int DataWiz::ConfirmImport() {
  return RunImportDialog(host_, *this, kImportWizardHelpTopic);
}

int DataWiz::ConfirmDates() {
  if (!reader) return 0;
  CalendarScheme dates = reader->fileDates;
  if (!RunDateDialog(host_, "Data File", &dates, 1)) return 0;
  reader->fileDates = dates;
  if (reader->targetDates.IsUndated() && !dates.IsUndated()) {
    reader->targetDates = dates;
  }
  return 1;
}

int DataWiz::BeginTable() {
  given_.clear();
  parameters_.Add("");
  parameters_.Add("");
  return 1;
}

int DataWiz::SetColumnName(const char* name, int column) {
  // A quoted heading ("air", as R writes it) names the series without its
  // quotes; a heading that is no name gets one, tied to the heading.
  std::string chosen = name ? SeriesNameOfLabel(name) : "";
  std::string heading;
  if (!chosen.empty() && !IsSeriesName(chosen)) {
    heading = chosen;
    chosen = NameForHeading(heading);
  }
  if (!chosen.empty()) chosen = DistinctFrom(given_, chosen);
  if (chosen.empty() && column >= 1 && static_cast<int>(names_.size()) >= column)
    chosen = names_[static_cast<std::size_t>(column - 1)];
  for (;;) {
    if (chosen.empty()) {
      char asked[kSeriesNameRoom] = {};
      if (!RunGetNameDialog(host_, asked, column, names_)) {
        stopped_ = 1;
        return 2;
      }
      chosen = asked;
      heading.clear();
      // The DATA line names its columns itself from now on.
      if (reader) reader->labelMode = -1;
      if (chosen.empty()) continue;
    }
    const std::string inUse = NameInUseText(chosen.c_str());
    if (inUse.empty()) break;
    // Skipping the column would shift the later names onto wrong columns:
    // the name is asked again.
    Requests().Alert((inUse + "Please try again.").c_str());
    chosen.clear();
  }
  parameters_.Add(NameParameter(chosen, heading).c_str());
  given_.push_back(chosen);
  return 0;
}

int RunDataWizard(WindowHost& host, int noCheckData) {
  std::FILE* slot = nullptr;
  std::string path;
  const int opened = RunFileDialog(slot, path, "Select Data File", DataWizardFileTypes(), SavedDataWizardFileType(), 0,
                                   [&host] { ShowHelpTopic(host, kImportWizardHelpTopic); });
  if (slot) std::fclose(slot);
  if (opened < 0) return 0;
  const int type = GetLastFileType();
  SavedDataWizardFileType() = type;

  int written = 0;
  StringSink held;
  RunShowingErrors([&] {
    const int mode = IsDataWizTextType(type) ? 0 : unitmode::kBinary;
    UNIT* unit = OpenUnit("DATA", path, mode);
    if (unit && unit->Open(mode, type) < 1) unit = nullptr;
    std::unique_ptr<EBaseRead> reader(type >= 2 && type <= kFormatMatlab ? MakeDataReader(type) : nullptr);
    if (!reader) return;
    reader->topRow = reader->leftColumn = 0;
    reader->bottomRow = reader->rightColumn = kLastRowOrColumn;
    const CalendarScheme workspace = WorkspaceCalendar();
    reader->targetDates = workspace;
    reader->SetUnit(unit);
    StringArray options, parameters;
    DataWiz target(host, parameters);
    int result;
    {
      HeldOutput holding(held);
      result = reader->ReadTable(target);
    }
    if (result == 1) {
      char text[300];
      FormatToBuffer(text, sizeof text, "File isn't %s\nDid you choose the correct file type?",
                     reader->FormatDescription());
      Requests().Alert(text);
      return;
    }
    // A table reader ends its columns early at a stop and still answers 0.
    if (result != 0 || target.Stopped()) return;
    AddLayoutOptions(options, *reader);
    ETextDocument* input = WizardInputWindow(host);
    if (!input) return;
    TextWindowSink sink(*input);
    // What the read printed goes before the lines where output lands in
    // the same window (an output window of its own gets it as before);
    // lines run at once print it again themselves, so it is said once.
    ETextDocument* output = host.OutputTextWindow();
    if (PasteAndExecute()) held.Take();
    else if (!output || output == input) sink.SetNote(held.Take());
    WizardText text(&sink);
    text.BeginInsertion();
    sink.Insert("OPEN DATA \"" + path + "\"\n");
    const CalendarScheme& dates = reader->targetDates;
    if (!dates.IsUndated() && CalendarsDiffer(dates, workspace)) WriteCalendarInstruction(text, dates);
    const int first = std::max(ConvertEntry(1, reader->fileDates, dates, true), 1);
    const int last = reader->LastTargetEntry();
    SetRangePlaceholders(parameters, first, last, dates);
    text.WriteInstructionLine("DATA", &options, &parameters, 0);
    if (!noCheckData) text.WriteCheckDataLines();
    text.EndInsertion();
    written = 1;
  });
  // A read that wrote nothing still shows what it printed.
  if (!held.Text().empty()) PrintOutput("%s", held.Take().c_str());
  return written;
}

void OpenDataWizard(WindowHost& host) { RunDataWizard(host, 1); }
